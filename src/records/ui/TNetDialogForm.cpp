#include "TNetDialogForm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "base/core/Folders.h"
#include "base/core/InterfaceTexts.h"
#include "base/core/Prompter.h"
#include "base/ui/Hints.h"
#include "shell/core/DataRoot.h"

namespace examora::records {

using base::InterfaceTexts;
using base::setHint;

// On the platform this dialog was first made for, OK also made the database engine share its tables
// ("LOCAL SHARE", entry 112), checked the versions of two network system files (entries 122 and 123)
// and tuned the network redirector in the registry. None of that exists here: SQLite shares the
// database file through the file system's own locks, there is no engine setting, no redirector and
// no registry. What matters on this platform is whether the chosen folder takes those locks, and
// that is what the ticked check box now tests.

TNetDialogForm::TNetDialogForm(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_ComboEdit1(new QLineEdit(this)), m_ComboEdit1Button(new QAction(this)), m_OK(new QPushButton(this)),
      m_Button1(new QPushButton(this)), m_Cancel(new QPushButton(this)), m_GroupBox1(new QGroupBox(this)),
      m_CheckBox1(new QCheckBox(m_GroupBox1)), m_Label1(new QLabel(m_GroupBox1))
{
    setObjectName(QStringLiteral("NetDialogForm"));
    m_ComboEdit1->setObjectName(QStringLiteral("ComboEdit1"));
    m_ComboEdit1Button->setObjectName(QStringLiteral("ComboEdit1Button"));
    m_OK->setObjectName(QStringLiteral("OK"));
    m_Button1->setObjectName(QStringLiteral("Button1"));
    m_Cancel->setObjectName(QStringLiteral("Cancel"));
    m_GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    m_CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    m_Label1->setObjectName(QStringLiteral("Label1"));

    m_ComboEdit1Button->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    m_ComboEdit1->addAction(m_ComboEdit1Button, QLineEdit::TrailingPosition);
    // Room for a server path such as "/mnt/school-server/Examora/" without scrolling.
    m_ComboEdit1->setMinimumWidth(m_ComboEdit1->fontMetrics().averageCharWidth() * 56);
    m_OK->setDefault(true);
    m_CheckBox1->setChecked(true);
    m_Label1->setWordWrap(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_ComboEdit1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_OK);
    buttons->addWidget(m_Button1);
    buttons->addWidget(m_Cancel);
    layout->addLayout(buttons);
    auto *box = new QVBoxLayout(m_GroupBox1);
    box->addWidget(m_CheckBox1);
    // The explanation stands under the check box's caption, not under its square.
    m_Label1->setIndent(0);
    m_Label1->setContentsMargins(style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, m_CheckBox1) +
                                     style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, m_CheckBox1),
                                 0, 0, 0);
    box->addWidget(m_Label1);
    layout->addWidget(m_GroupBox1);
    layout->addStretch();

    connect(m_OK, &QPushButton::clicked, this, &TNetDialogForm::OKClick);
    connect(m_Button1, &QPushButton::clicked, this, &TNetDialogForm::Button1Click);
    connect(m_Cancel, &QPushButton::clicked, this, &TNetDialogForm::CancelClick);
    connect(m_ComboEdit1Button, &QAction::triggered, this, &TNetDialogForm::ComboEdit1ButtonClick);

    retranslate();
    connect(InterfaceTexts::notifier(), &base::TextsNotifier::applied, this, &TNetDialogForm::retranslate);
    // Sizeable: it opens at the size its texts need and grows the folder field with the window.
    resize(sizeHint());
}

void TNetDialogForm::retranslate()
{
    namespace Line = base::Line;
    setWindowTitle(InterfaceTexts::line(Line::NetworkWindowCaption));
    const QString hint = InterfaceTexts::line(Line::NetworkWindowHint);
    setHint(this, hint);
    setHint(m_ComboEdit1, hint);
    m_ComboEdit1->setAccessibleName(hint);
    m_ComboEdit1Button->setText(InterfaceTexts::byLanguage(u"Browse", u"Durchsuchen"));
    m_ComboEdit1Button->setToolTip(m_ComboEdit1Button->text());
    m_OK->setText(QStringLiteral("&OK"));
    m_Button1->setText(InterfaceTexts::line(Line::NetworkButton1Caption));
    m_Cancel->setText(InterfaceTexts::text(base::Text::Cancel));
    // The box's catalogue text speaks of registry changes, which have no place here; the check box
    // says what it does now, and the catalogue line (which a language file translates) is its hint.
    m_CheckBox1->setText(InterfaceTexts::byLanguage(u"&Test that the folder takes file locks",
                                                    u"&Prüfen, ob der Ordner Dateisperren zulässt"));
    setHint(m_CheckBox1, InterfaceTexts::line(Line::NetworkLabel1Caption));
    m_Label1->setText(InterfaceTexts::byLanguage(
        u"Training records shared by several workstations need a folder in which the program can lock files.",
        u"Übungsdaten, die mehrere Arbeitsplätze gemeinsam nutzen, brauchen einen Ordner, in dem das Programm "
        u"Dateien sperren kann."));
    if (layout())
        layout()->activate();
}

void TNetDialogForm::showEvent(QShowEvent *event)
{
    // Centred on the main window at every showing, wherever it was moved to before.
    QWidget *over = parentWidget() ? parentWidget()->window() : QApplication::activeWindow();
    if (over && over != this) {
        QRect frame = frameGeometry();
        frame.moveCenter(over->frameGeometry().center());
        move(frame.topLeft());
    }
    QDialog::showEvent(event);
}

QString TNetDialogForm::chooseServerFolder(const QString &dataRoot)
{
    m_ComboEdit1->setText(dataRoot);
    if (base::Prompter::instance().execDialog(this) != QDialog::Accepted)
        return dataRoot;

    // A relative path would name a folder below whatever the working folder happens to be.
    const QString typed = m_ComboEdit1->text();
    const QFileInfo info(typed);
    if (typed.isEmpty() || info.isRelative() || !info.isDir()) {
        base::Prompter::instance().inform(base::Beep::Error, base::BoxKind::Error,
                                          InterfaceTexts::text(base::Text::NoValidDirectory));
        return dataRoot;
    }
    const QString chosen = base::Folders::withSlash(QDir::cleanPath(info.absoluteFilePath()));
    // Only a folder that exists is probed: for any other the message above says all.
    if (m_CheckBox1->isChecked() && !shell::takesFileLocks(chosen))
        base::Prompter::instance().inform(
            base::Beep::Warning, base::BoxKind::Warning,
            InterfaceTexts::format(
                InterfaceTexts::byLanguage(
                    u"The folder \"%s\" does not take file locks.\r\nTraining records shared by several "
                    u"workstations need a folder in which the program can lock files; without them two "
                    u"workstations can spoil each other's results.",
                    u"Der Ordner \"%s\" lässt keine Dateisperren zu.\r\nÜbungsdaten, die mehrere "
                    u"Arbeitsplätze gemeinsam nutzen, brauchen einen Ordner, in dem das Programm Dateien "
                    u"sperren kann; ohne sie können sich zwei Arbeitsplätze die Ergebnisse verderben."),
                {chosen}));
    return chosen;
}

void TNetDialogForm::OKClick()
{
    accept();
}

void TNetDialogForm::Button1Click()
{
    m_ComboEdit1->setText(base::Folders::programFolder());
}

void TNetDialogForm::CancelClick()
{
    reject();
}

void TNetDialogForm::ComboEdit1ButtonClick()
{
    const QString current = m_ComboEdit1->text();
    const QString start = QFileInfo(current).isDir() ? current : base::Folders::dataRoot();
    const std::optional<QString> folder =
        base::Prompter::instance().chooseFolder(InterfaceTexts::line(base::Line::NetworkWindowHint), start);
    if (folder && !folder->isEmpty())
        m_ComboEdit1->setText(base::Folders::withSlash(*folder));
}

} // namespace examora::records
