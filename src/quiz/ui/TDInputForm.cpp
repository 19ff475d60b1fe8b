#include "TDInputForm.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/core/MainServices.h"
#include "base/ui/WidgetPrompter.h"

namespace examora::quiz {

TDInputForm::TDInputForm(base::MainServices &services, QWidget *parent)
    : QDialog(parent, base::WidgetPrompter::dialogFlags()), m_services(services), m_ComboBox1(new QComboBox(this)),
      m_Label1(new QLabel(this)), m_Edit1(new QLineEdit(this)), m_Label2(new QLabel(this)),
      m_OK(new QPushButton(QStringLiteral("&OK"), this))
{
    setObjectName(QStringLiteral("DInputForm"));
    m_ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    m_Label1->setObjectName(QStringLiteral("Label1"));
    m_Edit1->setObjectName(QStringLiteral("Edit1"));
    m_Label2->setObjectName(QStringLiteral("Label2"));
    m_OK->setObjectName(QStringLiteral("OK"));

    m_ComboBox1->setEditable(true);
    // What is typed stays exactly as typed: no completion, no new list entries.
    m_ComboBox1->setCompleter(nullptr);
    m_ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    // An editable box takes a typed text that matches an entry for a pick of that entry when editing
    // finishes (Return, Tab), which would fill that learner's ID: a typed name is only a name.
    disconnect(m_ComboBox1->lineEdit(), &QLineEdit::editingFinished, m_ComboBox1, nullptr);
    m_ComboBox1->setMinimumContentsLength(24);
    m_OK->setDefault(true);
    m_OK->setAutoDefault(true);
    m_Label1->setBuddy(m_ComboBox1);
    m_Label2->setBuddy(m_Edit1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_ComboBox1);
    layout->addWidget(m_Label1);
    layout->addSpacing(6);
    layout->addWidget(m_Edit1);
    layout->addWidget(m_Label2);
    layout->addSpacing(6);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_OK);
    buttons->addStretch();
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_ComboBox1, &QComboBox::activated, this, &TDInputForm::ComboBox1Change);
    connect(m_OK, &QPushButton::clicked, this, &QDialog::accept);
}

void TDInputForm::setup(const QString &caption, const QString &nameLabel, const QString &defaultName,
                        const QList<KnownName> &knownNames, const QString &defaultId, const QString &idLabel)
{
    setWindowTitle(caption);
    m_Label1->setText(nameLabel);
    m_Label2->setText(idLabel);
    // Each label names the field above it, for a screen reader too.
    m_ComboBox1->setAccessibleName(nameLabel);
    m_Edit1->setAccessibleName(idLabel);
    m_ComboBox1->clear();
    m_ids.clear();
    for (const KnownName &known : knownNames) {
        m_ComboBox1->addItem(known.name);
        m_ids.append(known.id);
    }
    m_ComboBox1->setCurrentIndex(-1);
    m_ComboBox1->setEditText(defaultName);
    m_Edit1->setText(defaultId);
    m_ComboBox1->setFocus();
    m_ComboBox1->lineEdit()->selectAll();
}

QString TDInputForm::playerKey() const
{
    return quiz::playerKey(m_ComboBox1->currentText(), m_Edit1->text());
}

void TDInputForm::ComboBox1Change(int index)
{
    if (m_services.quizOptions().autoIdNo && index >= 0 && index < m_ids.size())
        m_Edit1->setText(m_ids.at(index));
}

} // namespace examora::quiz
