#include "TAuswahlForm.h"

#include <functional>

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QTreeView>
#include <QVBoxLayout>

#include "base/core/Clock.h"
#include "base/core/InterfaceTexts.h"
#include "base/ui/Hints.h"
#include "base/ui/WidgetPrompter.h"
#include "quiz/core/QuizTexts.h"

namespace examora::quiz {

using base::setHint;

namespace {

/** Room between the mistakes heading and the date heading. */
constexpr int ColumnGap = 24;

/**
 * The lookup list: two columns, mistakes and date, each under its heading above the box, also in
 * the closed box (which shows the picked row). `dateColumn` tells where the date column starts,
 * counted from the box's left edge.
 */
class LookupBox : public QComboBox
{
public:
    LookupBox(QWidget *parent, std::function<int()> dateColumn) : QComboBox(parent), m_dateColumn(std::move(dateColumn))
    {
    }

    void showPopup() override
    {
        QComboBox::showPopup();
        // The list's frame moves its columns to the right; the first one ends where the date heading starts.
        auto *list = static_cast<QTreeView *>(view());
        const int inset = list->viewport()->mapToGlobal(QPoint(0, 0)).x() - mapToGlobal(QPoint(0, 0)).x();
        list->setColumnWidth(0, qMax(1, m_dateColumn() - inset));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QStylePainter painter(this);
        QStyleOptionComboBox option;
        initStyleOption(&option);
        option.currentText.clear();
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        if (currentIndex() < 0)
            return;
        const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
        const int dateColumn = m_dateColumn();
        const QModelIndex mistakes = model()->index(currentIndex(), 0);
        const QModelIndex date = model()->index(currentIndex(), 1);
        painter.setPen(option.palette.color(QPalette::ButtonText));
        const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, &option, this) + 1;
        painter.drawText(QRect(field.left() + margin, field.top(), dateColumn - field.left() - margin, field.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, mistakes.data().toString());
        const QRect dateRect(dateColumn + margin, field.top(), field.right() - dateColumn - margin, field.height());
        painter.drawText(dateRect, Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(date.data().toString(), Qt::ElideRight, dateRect.width()));
    }

private:
    std::function<int()> m_dateColumn;
};

} // namespace

TAuswahlForm::TAuswahlForm(QWidget *parent)
    : QDialog(parent, base::WidgetPrompter::dialogFlags()), m_ComboBoxLabel1(new QLabel(this)),
      m_FehlerLabel(new QLabel(this)), m_DatumLabel(new QLabel(this)),
      m_DBLookupComboBox1(new LookupBox(this, [this] { return m_DatumLabel->x() - m_DBLookupComboBox1->x(); })),
      m_model(new QStandardItemModel(this)), m_OK(new QPushButton(this)), m_Cancel(new QPushButton(this)),
      m_AllButton(new QPushButton(this))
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
    m_ComboBoxLabel1->setBuddy(m_DBLookupComboBox1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_ComboBoxLabel1);
    layout->addSpacing(8);
    // The headings stand over the list's columns: the box starts where the first heading does.
    auto *heads = new QHBoxLayout;
    heads->setSpacing(0);
    heads->addWidget(m_FehlerLabel);
    heads->addSpacing(ColumnGap);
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

    retranslate();
    connect(base::InterfaceTexts::notifier(), &base::TextsNotifier::applied, this, &TAuswahlForm::retranslate);
}

void TAuswahlForm::retranslate()
{
    using base::InterfaceTexts;
    namespace Line = base::Line;
    setWindowTitle(InterfaceTexts::line(Line::ChoiceWindowCaption));
    // The built-in text breaks its line where it wants; a language file's line has no break and wraps.
    QString explanation = InterfaceTexts::line(Line::ChoiceComboBoxLabel1Caption);
    explanation.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    const bool wraps = !explanation.contains(u'\n');
    m_ComboBoxLabel1->setWordWrap(wraps);
    // As wide as the built-in text's longer line, so that a wrapped text keeps the dialog's shape.
    m_ComboBoxLabel1->setMinimumWidth(wraps ? m_ComboBoxLabel1->fontMetrics().averageCharWidth() * 56 : 0);
    m_ComboBoxLabel1->setText(explanation);
    // The explanation names the list for a screen reader.
    m_DBLookupComboBox1->setAccessibleName(QString(explanation).replace(u'\n', u' '));
    m_FehlerLabel->setText(InterfaceTexts::line(Line::ChoiceFehlerLabelCaption));
    m_DatumLabel->setText(InterfaceTexts::text(Text::Date));
    m_OK->setText(QStringLiteral("&OK"));
    m_Cancel->setText(InterfaceTexts::text(Text::Cancel));
    setHint(m_Cancel, InterfaceTexts::line(Line::ChoiceCancelHint));
    m_AllButton->setText(InterfaceTexts::line(Line::ChoiceAllButtonCaption));
    setHint(m_AllButton, InterfaceTexts::line(Line::ChoiceAllButtonHint));
    // The headings' widths set the list's columns; the dialog takes its new size at once.
    fitColumns();
    layout()->activate();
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
    auto appendRow = [this](qint64 mistakes, const QDateTime &date) {
        m_model->appendRow({new QStandardItem(QString::number(mistakes)), new QStandardItem(exerciseDate(date))});
    };
    for (const RepetitionEntry &entry : exercises)
        appendRow(entry.F, entry.Datum);
    // The exercise about to begin has mistakes 0 and nothing solved, so it belongs to the list; picking
    // it begins a new exercise.
    appendRow(0, base::Clock::instance().now());
    if (auto *view = qobject_cast<QTreeView *>(m_DBLookupComboBox1->view()))
        view->header()->setStretchLastSection(true);
    fitColumns();
    m_DBLookupComboBox1->setCurrentIndex(-1);
    m_chosen = false;
    m_choice = RepetitionChoice{};
}

void TAuswahlForm::fitColumns()
{
    // Wide enough for the headings and every date under the second one.
    int dateWidth = m_DatumLabel->sizeHint().width();
    for (int row = 0; row < m_model->rowCount(); ++row)
        dateWidth = qMax(
            dateWidth, m_DBLookupComboBox1->fontMetrics().horizontalAdvance(m_model->index(row, 1).data().toString()));
    QStyleOptionComboBox option;
    option.initFrom(m_DBLookupComboBox1);
    const int arrow =
        m_DBLookupComboBox1->style()->pixelMetric(QStyle::PM_ScrollBarExtent, &option, m_DBLookupComboBox1) + 24;
    m_DBLookupComboBox1->setMinimumWidth(m_FehlerLabel->sizeHint().width() + ColumnGap + dateWidth + arrow);
}

void TAuswahlForm::showEvent(QShowEvent *event)
{
    fitColumns();
    QDialog::showEvent(event);
}

void TAuswahlForm::DBLookupComboBox1Click(int index)
{
    m_chosen = index >= 0;
}

void TAuswahlForm::OKClick()
{
    // The new exercise's row, last in the list, is no earlier exercise: it is not in m_exercises.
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
