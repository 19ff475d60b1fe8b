/*
 * Builds the find or the replace dialog: a form with the search text, a replacement text only when
 * replacing, and a case option, beside a column of buttons. The action buttons do not close the
 * dialog; each emits requested with its Result value, so the owner carries out one step at a time
 * while the dialog stays open and the text remains usable. Cancel rejects, and QDialog::Rejected
 * is 0, the same value as Cancelled. All captions are set in retranslate, which runs at
 * construction and again whenever the interface texts are applied.
 */
#include "FindTextDialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/core/InterfaceTexts.h"

namespace examora::richtext {

FindTextDialog::FindTextDialog(bool replacing, QWidget *parent)
    : QDialog(parent), FindEdit(new QLineEdit(this)), ReplaceEdit(new QLineEdit(this)), MatchCase(new QCheckBox(this)),
      FindButton(new QPushButton(this)), ReplaceButton(new QPushButton(this)), ReplaceAllButton(new QPushButton(this)),
      CancelButton(new QPushButton(this)), m_replacing(replacing), m_findLabel(new QLabel(this)),
      m_replaceLabel(new QLabel(this))
{
    // The two modes carry different object names, so each can be found by name.
    setObjectName(replacing ? QStringLiteral("ReplaceDialog") : QStringLiteral("FindDialog"));
    FindEdit->setObjectName(QStringLiteral("FindEdit"));
    ReplaceEdit->setObjectName(QStringLiteral("ReplaceEdit"));
    MatchCase->setObjectName(QStringLiteral("MatchCase"));
    FindButton->setObjectName(QStringLiteral("FindButton"));
    ReplaceButton->setObjectName(QStringLiteral("ReplaceButton"));
    ReplaceAllButton->setObjectName(QStringLiteral("ReplaceAllButton"));
    CancelButton->setObjectName(QStringLiteral("CancelButton"));

    // Return in either edit presses Find, which emits FindNext.
    FindButton->setDefault(true);

    m_findLabel->setBuddy(FindEdit);
    m_replaceLabel->setBuddy(ReplaceEdit);
    auto *form = new QFormLayout;
    form->addRow(m_findLabel, FindEdit);
    // In find mode the replace label is left out of the form; hiding it keeps it from showing as a
    // loose child at the dialog's corner.
    if (replacing)
        form->addRow(m_replaceLabel, ReplaceEdit);
    else
        m_replaceLabel->hide();
    form->addRow(MatchCase);
    // The replace edit and the two replace buttons are created in both modes; hidden ones take no
    // room in their layouts.
    ReplaceEdit->setVisible(replacing);
    ReplaceButton->setVisible(replacing);
    ReplaceAllButton->setVisible(replacing);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(FindButton);
    buttons->addWidget(ReplaceButton);
    buttons->addWidget(ReplaceAllButton);
    buttons->addWidget(CancelButton);
    buttons->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(form, 1);
    layout->addLayout(buttons);

    // Modeless, so the user can go on editing while the dialog is open.
    setModal(false);
    connect(FindButton, &QPushButton::clicked, this, [this] { emit requested(FindNext); });
    connect(ReplaceButton, &QPushButton::clicked, this, [this] { emit requested(Replace); });
    connect(ReplaceAllButton, &QPushButton::clicked, this, [this] { emit requested(ReplaceAll); });
    // Cancel and Escape both go through reject.
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    retranslate();
    // It stays open beside the text: a language switch reaches it at once.
    connect(base::InterfaceTexts::notifier(), &base::TextsNotifier::applied, this, &FindTextDialog::retranslate);
}

void FindTextDialog::retranslate()
{
    using base::InterfaceTexts;
    // The menu captions carry '&' mnemonic markers, which a window title would show literally, so
    // they are removed.
    setWindowTitle(QString(InterfaceTexts::line(m_replacing ? base::Line::EditorEditReplaceItemCaption
                                                            : base::Line::EditorEditFindItemCaption))
                       .remove(u'&'));
    // These captions have no shared line, so each picks between its English and German text; '&'
    // marks the Alt key letter.
    m_findLabel->setText(InterfaceTexts::byLanguage(u"Find what:", u"Suchen nach:"));
    m_replaceLabel->setText(InterfaceTexts::byLanguage(u"Replace with:", u"Ersetzen durch:"));
    MatchCase->setText(InterfaceTexts::byLanguage(u"Match &case", u"&Groß-/Kleinschreibung beachten"));
    FindButton->setText(InterfaceTexts::line(base::Line::EditorEditFindNextItemCaption));
    ReplaceButton->setText(InterfaceTexts::line(base::Line::EditorEditReplaceItemCaption));
    ReplaceAllButton->setText(InterfaceTexts::byLanguage(u"Replace &all", u"&Alle ersetzen"));
    CancelButton->setText(InterfaceTexts::text(base::Text::Cancel));
}

} // namespace examora::richtext
