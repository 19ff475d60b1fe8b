/*
 * A modeless find dialog: a line edit for the text, two check boxes for whole word and match case,
 * and Find Next and Cancel buttons. Find Next only emits findNext(); the owner reads findText()
 * and options() in its slot and does the searching itself. The captions come from InterfaceTexts
 * and are set again whenever new texts are applied, so the dialog follows a language change while
 * it is open.
 */
#include "QuestionFindDialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/core/InterfaceTexts.h"
#include "composer/core/QuestionText.h"

namespace examora::composer {

using base::InterfaceTexts;

// Every widget is parented to the dialog, so the dialog deletes them; the label gets its text only
// in retranslate().
QuestionFindDialog::QuestionFindDialog(QWidget *parent)
    : QDialog(parent), FindEdit(new QLineEdit(this)), WholeWord(new QCheckBox(this)), MatchCase(new QCheckBox(this)),
      FindButton(new QPushButton(this)), CancelButton(new QPushButton(this)), m_findLabel(new QLabel(this))
{
    setObjectName(QStringLiteral("FindDialog1"));
    FindEdit->setObjectName(QStringLiteral("FindEdit"));
    WholeWord->setObjectName(QStringLiteral("WholeWord"));
    MatchCase->setObjectName(QStringLiteral("MatchCase"));
    FindButton->setObjectName(QStringLiteral("FindButton"));
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    m_findLabel->setBuddy(FindEdit);
    // As the default button, Find Next is pressed by Return while the text field has the focus.
    FindButton->setDefault(true);
    // The field starts empty, so Find Next starts disabled; the textChanged connection below
    // enables it.
    FindButton->setEnabled(false);

    auto *form = new QFormLayout;
    form->addRow(m_findLabel, FindEdit);
    form->addRow(WholeWord);
    form->addRow(MatchCase);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(FindButton);
    buttons->addWidget(CancelButton);
    buttons->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(form, 1);
    layout->addLayout(buttons);
    FindEdit->setMinimumWidth(220);

    // Not modal, so the teacher can edit the shown question between finds.
    setModal(false);
    // An empty text would match everywhere at once.
    connect(FindEdit, &QLineEdit::textChanged, this,
            [this](const QString &t) { FindButton->setEnabled(!t.isEmpty()); });
    connect(FindButton, &QPushButton::clicked, this, &QuestionFindDialog::findNext);
    // reject() hides the dialog without deleting it, so the owner can show the same dialog again.
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    retranslate();
    connect(InterfaceTexts::notifier(), &base::TextsNotifier::applied, this, &QuestionFindDialog::retranslate);
}

QString QuestionFindDialog::findText() const
{
    return FindEdit->text();
}

FindOptions QuestionFindDialog::options() const
{
    // Brace order follows FindOptions: wholeWord first, then matchCase.
    return {WholeWord->isChecked(), MatchCase->isChecked()};
}

void QuestionFindDialog::retranslate()
{
    // The menu caption carries an ampersand for its accelerator; with it removed the caption
    // serves as the window title.
    setWindowTitle(QString(InterfaceTexts::line(base::Line::EditorEditFindItemCaption)).remove(u'&'));
    m_findLabel->setText(InterfaceTexts::byLanguage(u"Fi&nd what:", u"&Suchen nach:"));
    WholeWord->setText(InterfaceTexts::byLanguage(u"Match &whole word only", u"Nur &ganzes Wort"));
    MatchCase->setText(InterfaceTexts::byLanguage(u"Match &case", u"&Groß-/Kleinschreibung beachten"));
    FindButton->setText(InterfaceTexts::line(base::Line::EditorEditFindNextItemCaption));
    CancelButton->setText(InterfaceTexts::text(base::Text::Cancel));
    // Captions differ in length between languages, so the dialog takes its size again from the new
    // texts.
    adjustSize();
}

} // namespace examora::composer
