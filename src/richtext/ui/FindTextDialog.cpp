#include "FindTextDialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/core/InterfaceTexts.h"

namespace examora::richtext {

FindTextDialog::FindTextDialog(bool replacing, QWidget *parent)
    : QDialog(parent), FindEdit(new QLineEdit(this)), ReplaceEdit(new QLineEdit(this)), MatchCase(new QCheckBox(this)),
      FindButton(new QPushButton(this)), ReplaceButton(new QPushButton(this)), ReplaceAllButton(new QPushButton(this)),
      CancelButton(new QPushButton(this)), m_replacing(replacing)
{
    using base::InterfaceTexts;
    setObjectName(replacing ? QStringLiteral("ReplaceDialog") : QStringLiteral("FindDialog"));
    setWindowTitle(QString(InterfaceTexts::line(replacing ? base::Line::EditorEditReplaceItemCaption
                                                          : base::Line::EditorEditFindItemCaption))
                       .remove(u'&'));
    FindEdit->setObjectName(QStringLiteral("FindEdit"));
    ReplaceEdit->setObjectName(QStringLiteral("ReplaceEdit"));
    MatchCase->setObjectName(QStringLiteral("MatchCase"));
    FindButton->setObjectName(QStringLiteral("FindButton"));
    ReplaceButton->setObjectName(QStringLiteral("ReplaceButton"));
    ReplaceAllButton->setObjectName(QStringLiteral("ReplaceAllButton"));
    CancelButton->setObjectName(QStringLiteral("CancelButton"));

    MatchCase->setText(InterfaceTexts::byLanguage(u"Match &case", u"&Groß-/Kleinschreibung beachten"));
    FindButton->setText(InterfaceTexts::line(base::Line::EditorEditFindNextItemCaption));
    ReplaceButton->setText(InterfaceTexts::line(base::Line::EditorEditReplaceItemCaption));
    ReplaceAllButton->setText(InterfaceTexts::byLanguage(u"Replace &all", u"&Alle ersetzen"));
    CancelButton->setText(InterfaceTexts::text(base::Text::Cancel));
    FindButton->setDefault(true);

    auto *form = new QFormLayout;
    form->addRow(InterfaceTexts::byLanguage(u"Find what:", u"Suchen nach:"), FindEdit);
    if (replacing)
        form->addRow(InterfaceTexts::byLanguage(u"Replace with:", u"Ersetzen durch:"), ReplaceEdit);
    form->addRow(MatchCase);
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

    setModal(false);
    connect(FindButton, &QPushButton::clicked, this, [this] { emit requested(FindNext); });
    connect(ReplaceButton, &QPushButton::clicked, this, [this] { emit requested(Replace); });
    connect(ReplaceAllButton, &QPushButton::clicked, this, [this] { emit requested(ReplaceAll); });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

} // namespace examora::richtext
