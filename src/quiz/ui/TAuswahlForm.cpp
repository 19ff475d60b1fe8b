#include "TAuswahlForm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

#include "base/ui/Hints.h"
#include "base/core/InterfaceTexts.h"
#include "quiz/core/QuizTexts.h"

namespace examora::quiz {

using base::setHint;

TAuswahlForm::TAuswahlForm(QWidget *parent)
    : QDialog(parent), m_ComboBoxLabel1(new QLabel(this)), m_FehlerLabel(new QLabel(this)),
      m_DatumLabel(new QLabel(this)), m_DBLookupComboBox1(new QComboBox(this)), m_model(new QStandardItemModel(this)),
      m_OK(new QPushButton(this)), m_Cancel(new QPushButton(this)), m_AllButton(new QPushButton(this))
{
    setObjectName(QStringLiteral("AuswahlForm"));
    m_ComboBoxLabel1->setObjectName(QStringLiteral("ComboBoxLabel1"));
    m_FehlerLabel->setObjectName(QStringLiteral("FehlerLabel"));
    m_DatumLabel->setObjectName(QStringLiteral("DatumLabel"));
    m_DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    m_OK->setObjectName(QStringLiteral("OK"));
    m_Cancel->setObjectName(QStringLiteral("Cancel"));
    m_AllButton->setObjectName(QStringLiteral("AllButton"));

    // A lookup list of two columns, mistakes and date; the date shows in the box.
    auto *popup = new QTreeView(m_DBLookupComboBox1);
    popup->setRootIsDecorated(false);
    popup->setHeaderHidden(true);
    popup->setAllColumnsShowFocus(true);
    popup->setUniformRowHeights(true);
    m_DBLookupComboBox1->setModel(m_model);
    m_DBLookupComboBox1->setView(popup);
    m_DBLookupComboBox1->setModelColumn(1);
    m_DBLookupComboBox1->setMinimumContentsLength(26);
    m_DBLookupComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);

    m_OK->setDefault(true);
    m_ComboBoxLabel1->setWordWrap(false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_ComboBoxLabel1);
    layout->addSpacing(8);
    auto *heads = new QHBoxLayout;
    heads->addWidget(m_FehlerLabel);
    heads->addSpacing(16);
    heads->addWidget(m_DatumLabel);
    heads->addStretch();
    layout->addLayout(heads);
    layout->addWidget(m_DBLookupComboBox1);
    layout->addSpacing(8);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_OK);
    buttons->addWidget(m_Cancel);
    buttons->addWidget(m_AllButton);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_DBLookupComboBox1, &QComboBox::activated, this, &TAuswahlForm::DBLookupComboBox1Click);
    connect(m_OK, &QPushButton::clicked, this, &TAuswahlForm::OKClick);
    connect(m_Cancel, &QPushButton::clicked, this, &TAuswahlForm::CancelClick);
    connect(m_AllButton, &QPushButton::clicked, this, &TAuswahlForm::AllButtonClick);

    applyEnglishTexts();
}

void TAuswahlForm::applyEnglishTexts()
{
    setWindowTitle(QStringLiteral("Choice"));
    m_ComboBoxLabel1->setText(
        QStringLiteral("If you want to repeat only the questions, you answered \r\nwrong, then choose a lesson here!")
            .replace(QLatin1String("\r\n"), QLatin1String("\n")));
    m_FehlerLabel->setText(QStringLiteral("Number of mistakes"));
    m_DatumLabel->setText(base::InterfaceTexts::text(Text::Date));
    m_OK->setText(QStringLiteral("&OK"));
    m_Cancel->setText(base::InterfaceTexts::text(Text::Cancel));
    setHint(m_Cancel, QStringLiteral("Begin with new Questionnaire"));
    m_AllButton->setText(QStringLiteral("&All"));
    setHint(m_AllButton, QStringLiteral("Solve all available questions plus additionally all, you did ever not know!"));
}

namespace {
TAuswahlForm *g_shared = nullptr;
} // namespace

TAuswahlForm::~TAuswahlForm()
{
    if (g_shared == this)
        g_shared = nullptr;
}

TAuswahlForm *TAuswahlForm::createShared()
{
    g_shared = new TAuswahlForm;
    return g_shared;
}

TAuswahlForm *TAuswahlForm::shared()
{
    return g_shared;
}

void TAuswahlForm::setExercises(const QList<RepetitionEntry> &exercises)
{
    m_exercises = exercises;
    m_model->clear();
    for (const RepetitionEntry &entry : exercises) {
        auto *mistakes = new QStandardItem(QString::number(entry.F));
        mistakes->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_model->appendRow({mistakes, new QStandardItem(exerciseDate(entry.Datum))});
    }
    if (auto *view = qobject_cast<QTreeView *>(m_DBLookupComboBox1->view())) {
        view->resizeColumnToContents(0);
        view->header()->setStretchLastSection(true);
    }
    m_DBLookupComboBox1->setCurrentIndex(-1);
    m_chosen = false;
    m_choice = RepetitionChoice{};
}

void TAuswahlForm::DBLookupComboBox1Click(int index)
{
    m_chosen = index >= 0;
}

void TAuswahlForm::OKClick()
{
    const int index = m_DBLookupComboBox1->currentIndex();
    if (m_chosen && index >= 0 && index < m_exercises.size())
        m_choice = RepetitionChoice{RepetitionChoice::Kind::Exercise, m_exercises.at(index).DatNr};
    else
        m_choice = RepetitionChoice{};
    accept();
}

void TAuswahlForm::CancelClick()
{
    m_choice = RepetitionChoice{};
    QDialog::reject();
}

void TAuswahlForm::AllButtonClick()
{
    m_choice = RepetitionChoice{RepetitionChoice::Kind::All, 0};
    accept();
}

void TAuswahlForm::reject()
{
    // Escape and the close box are the Cancel button.
    CancelClick();
}

} // namespace examora::quiz
