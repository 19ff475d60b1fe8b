/*
 * Builds and runs a dialog that chooses where the training records live: a folder typed or browsed
 * into the folder field, or a PostgreSQL server described by host, port, database, user and
 * password fields. chooseLocation loads the fields from the current location, runs the dialog
 * through the Prompter and turns the checked radio button into a shell::DataLocation;
 * chooseServerFolder is a folder-only wrapper around it. choiceChanged enables only the half of
 * the form that the checked radio button selects, and editing a server field clears the verdict
 * label. OKClick tests a chosen server and stores its password before accepting. A chosen folder
 * is checked, and optionally probed for file locks, only after the dialog has closed. retranslate
 * runs again whenever the interface texts change.
 */
#include "TNetDialogForm.h"

#include <array>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QVBoxLayout>

#include "base/core/Folders.h"
#include "base/core/InterfaceTexts.h"
#include "base/core/Prompter.h"
#include "base/core/UserSettings.h"
#include "base/ui/Hints.h"
#include "records/core/ServerCheck.h"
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
      m_CheckBox1(new QCheckBox(m_GroupBox1)), m_Label1(new QLabel(m_GroupBox1)),
      m_FolderChoice(new QRadioButton(this)), m_ServerChoice(new QRadioButton(this)), m_ServerFields(new QWidget(this)),
      m_HostEdit(new QLineEdit(m_ServerFields)), m_PortEdit(new QSpinBox(m_ServerFields)),
      m_DatabaseEdit(new QLineEdit(m_ServerFields)), m_UserEdit(new QLineEdit(m_ServerFields)),
      m_PasswordEdit(new QLineEdit(m_ServerFields)), m_TestButton(new QPushButton(m_ServerFields)),
      m_ServerVerdict(new QLabel(m_ServerFields))
{
    // Object names let other code find each child by name. The label helper below also builds each
    // server label's name from its field's name, so renaming a field renames its label.
    setObjectName(QStringLiteral("NetDialogForm"));
    m_ComboEdit1->setObjectName(QStringLiteral("ComboEdit1"));
    m_ComboEdit1Button->setObjectName(QStringLiteral("ComboEdit1Button"));
    m_OK->setObjectName(QStringLiteral("OK"));
    m_Button1->setObjectName(QStringLiteral("Button1"));
    m_Cancel->setObjectName(QStringLiteral("Cancel"));
    m_GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    m_CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    m_Label1->setObjectName(QStringLiteral("Label1"));
    m_FolderChoice->setObjectName(QStringLiteral("FolderChoice"));
    m_ServerChoice->setObjectName(QStringLiteral("ServerChoice"));
    m_ServerFields->setObjectName(QStringLiteral("ServerFields"));
    m_HostEdit->setObjectName(QStringLiteral("HostEdit"));
    m_PortEdit->setObjectName(QStringLiteral("PortEdit"));
    m_DatabaseEdit->setObjectName(QStringLiteral("DatabaseEdit"));
    m_UserEdit->setObjectName(QStringLiteral("UserEdit"));
    m_PasswordEdit->setObjectName(QStringLiteral("PasswordEdit"));
    m_TestButton->setObjectName(QStringLiteral("TestButton"));
    m_ServerVerdict->setObjectName(QStringLiteral("ServerVerdict"));

    // The browse action sits inside the folder field at its trailing end; triggering it runs
    // ComboEdit1ButtonClick.
    m_ComboEdit1Button->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    m_ComboEdit1->addAction(m_ComboEdit1Button, QLineEdit::TrailingPosition);
    // Room for a server path such as "/mnt/school-server/Examora/" without scrolling.
    m_ComboEdit1->setMinimumWidth(m_ComboEdit1->fontMetrics().averageCharWidth() * 56);
    // Because OK is the default button, Enter in any field runs OKClick, which for the server
    // choice starts a connection test.
    m_OK->setDefault(true);
    // The lock test starts ticked; chooseLocation probes the chosen folder only while the box is
    // still ticked at OK.
    m_CheckBox1->setChecked(true);
    m_Label1->setWordWrap(true);

    // The spin box cannot go below 1 or above 65535, so serverOfFields always passes a port in the
    // TCP range.
    m_PortEdit->setRange(1, 65535);
    m_PortEdit->setValue(Location::DefaultPort);
    // Echo mode hides the typed password; the field's text still holds it in full for
    // serverOfFields and storePassword.
    m_PasswordEdit->setEchoMode(QLineEdit::Password);
    m_ServerVerdict->setWordWrap(true);
    // Room for the usual two lines of a finding, so that the window does not jump at each test.
    m_ServerVerdict->setMinimumHeight(m_ServerVerdict->fontMetrics().lineSpacing() * 2);
    // A server's error message can be selected and copied from the label.
    m_ServerVerdict->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Set before choiceChanged is connected; the explicit choiceChanged call further down applies
    // it to the fields.
    m_FolderChoice->setChecked(true);

    // The fields stand under their choice, indented like the explanation under a check box.
    const int indent = style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, m_FolderChoice) +
                       style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, m_FolderChoice);
    // Four columns of label and field pairs: Host and Port, Database and User, Password and the
    // test button, then the verdict spanning all four columns.
    auto *fields = new QGridLayout(m_ServerFields);
    fields->setContentsMargins(indent, 0, 0, 0);
    // Makes a label whose mnemonic moves focus to buddy, and appends it to m_serverLabels in
    // creation order. retranslate depends on that order (Host, Port, Database, User, Password)
    // matching its own list of captions.
    auto label = [this](QWidget *buddy) {
        auto *l = new QLabel(m_ServerFields);
        // chopped(4) drops "Edit": "HostEdit" gives "HostLabel" and "PortEdit" gives "PortLabel".
        l->setObjectName(buddy->objectName().chopped(4) + QStringLiteral("Label"));
        l->setBuddy(buddy);
        m_serverLabels.append(l);
        return l;
    };
    fields->addWidget(label(m_HostEdit), 0, 0);
    fields->addWidget(m_HostEdit, 0, 1);
    fields->addWidget(label(m_PortEdit), 0, 2);
    fields->addWidget(m_PortEdit, 0, 3);
    fields->addWidget(label(m_DatabaseEdit), 1, 0);
    fields->addWidget(m_DatabaseEdit, 1, 1);
    fields->addWidget(label(m_UserEdit), 1, 2);
    fields->addWidget(m_UserEdit, 1, 3);
    fields->addWidget(label(m_PasswordEdit), 2, 0);
    fields->addWidget(m_PasswordEdit, 2, 1);
    fields->addWidget(m_TestButton, 2, 2, 1, 2, Qt::AlignLeft);
    fields->addWidget(m_ServerVerdict, 3, 0, 1, 4);
    // Spare width goes two parts to the host, database and password column and one part to the
    // port and user column.
    fields->setColumnStretch(1, 2);
    fields->setColumnStretch(3, 1);

    // From top to bottom: folder choice, indented folder field, server choice, server fields, the
    // OK/Button1/Cancel row and, below that row, the lock-test group box.
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_FolderChoice);
    auto *folder = new QHBoxLayout;
    folder->setContentsMargins(indent, 0, 0, 0);
    folder->addWidget(m_ComboEdit1);
    layout->addLayout(folder);
    layout->addWidget(m_ServerChoice);
    layout->addWidget(m_ServerFields);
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

    // Each button and the browse action are connected to their handler slot. A toggle of the
    // folder radio button covers both choices, because the two buttons are exclusive.
    connect(m_OK, &QPushButton::clicked, this, &TNetDialogForm::OKClick);
    connect(m_Button1, &QPushButton::clicked, this, &TNetDialogForm::Button1Click);
    connect(m_Cancel, &QPushButton::clicked, this, &TNetDialogForm::CancelClick);
    connect(m_ComboEdit1Button, &QAction::triggered, this, &TNetDialogForm::ComboEdit1ButtonClick);
    connect(m_TestButton, &QPushButton::clicked, this, &TNetDialogForm::TestButtonClick);
    connect(m_FolderChoice, &QRadioButton::toggled, this, &TNetDialogForm::choiceChanged);
    // A whole address pasted into the folder or the host field fills the server's fields.
    for (QLineEdit *edit : {m_ComboEdit1, m_HostEdit})
        connect(edit, &QLineEdit::editingFinished, this, [this, edit] {
            // isAddress is the cheap first test. When parse then rejects the text, the field keeps
            // what was typed.
            const QString text = edit->text().trimmed();
            if (!Location::isAddress(text))
                return;
            const std::optional<Location> server = Location::parse(text);
            if (!server)
                return;
            // Text pasted into the folder field is an address, not a folder, so the field goes
            // back to the folder it held when the dialog opened.
            if (edit == m_ComboEdit1)
                m_ComboEdit1->setText(m_shownFolder);
            showServer(*server);
            // Checking the server choice unchecks the folder choice, and that toggle runs
            // choiceChanged, which enables the fields just filled.
            m_ServerChoice->setChecked(true);
        });
    // textEdited fires only when the user types, not on setText. The port's valueChanged also
    // fires on setValue, so showServer changing the port clears the verdict as well.
    for (QLineEdit *edit : {m_HostEdit, m_DatabaseEdit, m_UserEdit, m_PasswordEdit})
        connect(edit, &QLineEdit::textEdited, this, &TNetDialogForm::serverFieldsEdited);
    connect(m_PortEdit, &QSpinBox::valueChanged, this, &TNetDialogForm::serverFieldsEdited);
    // toggled fires only on a change, and the folder choice was checked before the connection
    // existed; this call makes the enabled state match it now.
    choiceChanged();

    // The texts are set before the window is sized, so the opening size fits the actual captions.
    retranslate();
    connect(InterfaceTexts::notifier(), &base::TextsNotifier::applied, this, &TNetDialogForm::retranslate);
    // Sizeable: it opens at the size its texts need and grows the folder field with the window.
    resize(sizeHint());
}

void TNetDialogForm::retranslate()
{
    namespace Line = base::Line;
    // Each call takes the current text from InterfaceTexts, so a language change applied later is
    // picked up when retranslate runs again.
    setWindowTitle(InterfaceTexts::line(Line::NetworkWindowCaption));
    const QString hint = InterfaceTexts::line(Line::NetworkWindowHint);
    setHint(this, hint);
    setHint(m_ComboEdit1, hint);
    m_ComboEdit1->setAccessibleName(hint);
    // byLanguage picks between the English and the German text given.
    m_ComboEdit1Button->setText(InterfaceTexts::byLanguage(u"Browse", u"Durchsuchen"));
    // The action shows only its icon inside the field, so the tooltip is the only place its
    // caption appears.
    m_ComboEdit1Button->setToolTip(m_ComboEdit1Button->text());
    // The OK caption is the same in both languages.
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

    m_FolderChoice->setText(InterfaceTexts::byLanguage(u"Records in a &folder (this computer or a file server)",
                                                       u"Übungsdaten in einem Ord&ner (dieser Computer oder ein "
                                                       u"Dateiserver)"));
    m_ServerChoice->setText(InterfaceTexts::byLanguage(u"Records on a database &server (PostgreSQL)",
                                                       u"Übungsdaten auf einem Daten&bankserver (PostgreSQL)"));
    // Listed in the order the label helper appended the labels.
    const std::array<QString, 5> labels = {
        InterfaceTexts::byLanguage(u"&Host:", u"&Host:"), InterfaceTexts::byLanguage(u"Po&rt:", u"Po&rt:"),
        InterfaceTexts::byLanguage(u"&Database:", u"&Datenbank:"), InterfaceTexts::byLanguage(u"&User:", u"Ben&utzer:"),
        InterfaceTexts::byLanguage(u"Pass&word:", u"&Kennwort:")};
    // The loop is bounded by both sizes, so a difference in length leaves later labels without
    // text instead of reading past either list.
    for (qsizetype i = 0; i < m_serverLabels.size() && i < qsizetype(labels.size()); ++i)
        m_serverLabels[i]->setText(labels[i]);
    m_HostEdit->setPlaceholderText(
        InterfaceTexts::byLanguage(u"name, or e.g. 192.168.1.10", u"Name, oder z. B. 192.168.1.10"));
    // Examples, not values: an empty field stays empty.
    m_DatabaseEdit->setPlaceholderText(InterfaceTexts::byLanguage(u"e.g. examora", u"z. B. examora"));
    m_UserEdit->setPlaceholderText(InterfaceTexts::byLanguage(u"e.g. examora", u"z. B. examora"));
    // Without a hint of its own the button would show the dialog's, which speaks of the server folder.
    setHint(m_Button1, InterfaceTexts::byLanguage(u"Keep the training records on this computer",
                                                  u"Die Übungsdaten auf diesem Computer halten"));
    // All placeholders must be set before the width loop below, which measures them.
    m_PasswordEdit->setPlaceholderText(InterfaceTexts::byLanguage(u"kept for you alone", u"nur für Sie gespeichert"));
    // A placeholder says what belongs in the field only when it can be read whole.
    for (QLineEdit *edit : {m_HostEdit, m_DatabaseEdit, m_UserEdit, m_PasswordEdit}) {
        // Width of the placeholder text plus 8 pixels, passed through the style's line-edit sizing
        // so that its frame and margins are added. For example, a 120-pixel placeholder gives 128
        // pixels of content before the frame.
        QStyleOptionFrame option;
        option.initFrom(edit);
        const QSize text(edit->fontMetrics().horizontalAdvance(edit->placeholderText()) + 8, edit->sizeHint().height());
        // This runs on every retranslate, because a different language changes each placeholder's
        // width.
        edit->setMinimumWidth(style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, edit).width());
    }
    setHint(m_HostEdit, InterfaceTexts::byLanguage(
                            u"The computer the PostgreSQL server runs on|The name or the network address of the "
                            u"computer the PostgreSQL server runs on; a whole postgresql:// address may be pasted",
                            u"Der Computer, auf dem der PostgreSQL-Server läuft|Name oder Netzwerkadresse des "
                            u"Computers, auf dem der PostgreSQL-Server läuft; eine ganze postgresql://-Adresse "
                            u"kann eingefügt werden"));
    m_TestButton->setText(InterfaceTexts::byLanguage(u"Test co&nnection", u"&Verbindung testen"));
    setHint(m_TestButton, InterfaceTexts::byLanguage(u"Try the server with these settings",
                                                     u"Den Server mit diesen Einstellungen versuchen"));
    // Forces the layout to take the new minimum widths at once, instead of at the next event loop
    // pass.
    if (layout())
        layout()->activate();
}

void TNetDialogForm::showEvent(QShowEvent *event)
{
    // Centred on the main window at every showing, wherever it was moved to before.
    QWidget *over = parentWidget() ? parentWidget()->window() : QApplication::activeWindow();
    // When the active window is this dialog itself, it stays where it is.
    if (over && over != this) {
        QRect frame = frameGeometry();
        frame.moveCenter(over->frameGeometry().center());
        move(frame.topLeft());
    }
    // The move happens before the base class shows the window, so it appears in place.
    QDialog::showEvent(event);
}

// No server is passed, so the folder choice starts checked. If the user switches to a server and
// accepts, the result is the program folder, because that is the dataRoot chooseLocation returns
// with a server.
QString TNetDialogForm::chooseServerFolder(const QString &dataRoot)
{
    return chooseLocation(shell::DataLocation{dataRoot, std::nullopt}).dataRoot;
}

shell::DataLocation TNetDialogForm::chooseLocation(const shell::DataLocation &current,
                                                   const std::optional<Location> &remembered)
{
    // Kept so that an address pasted into the folder field can be replaced by the folder that was
    // shown.
    m_shownFolder = current.dataRoot;
    m_ComboEdit1->setText(current.dataRoot);
    // The current server comes before the remembered one. With neither, the server fields keep
    // whatever this dialog object last held.
    if (const std::optional<Location> &server = current.server ? current.server : remembered)
        showServer(*server);
    (current.server ? m_ServerChoice : m_FolderChoice)->setChecked(true);
    // Clears a verdict left from an earlier showing of the same dialog.
    showVerdict(false, {});
    // Any result other than Accepted, such as Cancel or the close button, leaves the location as
    // it was.
    if (base::Prompter::instance().execDialog(this) != QDialog::Accepted)
        return current;
    // OK has tried the server and kept its password.
    if (m_ServerChoice->isChecked())
        return shell::DataLocation{base::Folders::withSlash(base::Folders::programFolder()), serverOfFields()};

    // A relative path would name a folder below whatever the working folder happens to be.
    const QString typed = m_ComboEdit1->text();
    // An empty field, a relative path or a path that is not an existing directory gives an error
    // box and returns the current location unchanged.
    const QFileInfo info(typed);
    if (typed.isEmpty() || info.isRelative() || !info.isDir()) {
        base::Prompter::instance().inform(base::Beep::Error, base::BoxKind::Error,
                                          InterfaceTexts::text(base::Text::NoValidDirectory));
        return current;
    }
    // Made absolute, cleaned and ended with a slash: "/mnt/share/./Examora" becomes
    // "/mnt/share/Examora/".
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
    // The warning above does not stop the folder from being returned.
    return shell::DataLocation{chosen, std::nullopt};
}

// Host, database and user are trimmed. The password is not trimmed, since spaces may belong to it.
Location TNetDialogForm::serverOfFields() const
{
    QString password = m_PasswordEdit->text();
    // An empty field falls back to PGPASSWORD, the variable the PostgreSQL client library also
    // reads.
    if (password.isEmpty())
        password = qEnvironmentVariable("PGPASSWORD");
    return Location::server(m_HostEdit->text().trimmed(), m_PortEdit->value(), m_DatabaseEdit->text().trimmed(),
                            m_UserEdit->text().trimmed(), password);
}

void TNetDialogForm::showServer(const Location &server)
{
    m_HostEdit->setText(server.host());
    m_PortEdit->setValue(server.port());
    m_DatabaseEdit->setText(server.database());
    m_UserEdit->setText(server.user());
    // A password from the environment is not the user's to keep: OK would store what the field shows.
    const QString password = server.password();
    // If PGPASSWORD holds the same text as the server's password, the field is shown empty and
    // serverOfFields then takes the password from the environment again.
    m_PasswordEdit->setText(password == qEnvironmentVariable("PGPASSWORD") ? QString() : password);
    // New field contents make any earlier finding stale.
    showVerdict(false, {});
}

void TNetDialogForm::showVerdict(bool ok, const QString &text)
{
    m_ServerVerdict->setText(text);
    // A long finding makes the window taller rather than being cut off, and a shorter one gives back
    // what an earlier one took.
    if (isVisible() && layout()) {
        // Activating the layout first makes the label's width current before heightForWidth uses
        // it.
        layout()->activate();
        const int needed =
            std::max(m_ServerVerdict->minimumHeight(), m_ServerVerdict->heightForWidth(m_ServerVerdict->width()));
        const int grow = needed - m_ServerVerdict->height();
        // The window grows by any amount but shrinks only by what earlier findings added. With 30
        // pixels of growth, a shortfall of 20 shrinks it by 20 and leaves 10; a shortfall of 50
        // shrinks it by only 30 and leaves 0.
        if (grow > 0 || (grow < 0 && m_verdictGrowth > 0)) {
            const int change = grow > 0 ? grow : std::max(grow, -m_verdictGrowth);
            m_verdictGrowth += change;
            resize(width(), height() + change);
        }
    }
    // Green for a server that can be used, red for one that cannot: the sentence says why.
    m_ServerVerdict->setStyleSheet(text.isEmpty() ? QString()
                                   : ok           ? QStringLiteral("color: #1b6e20;")
                                                  : QStringLiteral("color: #b3261e;"));
}

void TNetDialogForm::serverFieldsEdited()
{
    showVerdict(false, {});
}

// The lock test concerns folders only, so its box is enabled along with the folder field.
void TNetDialogForm::choiceChanged()
{
    const bool folder = m_FolderChoice->isChecked();
    m_ComboEdit1->setEnabled(folder);
    m_ServerFields->setEnabled(!folder);
    m_GroupBox1->setEnabled(folder);
}

bool TNetDialogForm::testConnection()
{
    // Host, database and user are checked in that order, and the first empty one is reported. The
    // port is always in range, and the password may come from PGPASSWORD.
    QLineEdit *missing = m_HostEdit->text().trimmed().isEmpty()       ? m_HostEdit
                         : m_DatabaseEdit->text().trimmed().isEmpty() ? m_DatabaseEdit
                         : m_UserEdit->text().trimmed().isEmpty()     ? m_UserEdit
                                                                      : nullptr;
    if (missing) {
        showVerdict(false,
                    missing == m_HostEdit
                        ? InterfaceTexts::byLanguage(u"Type the name or the address of the database server.",
                                                     u"Geben Sie den Namen oder die Adresse des Datenbankservers ein.")
                    : missing == m_DatabaseEdit
                        ? InterfaceTexts::byLanguage(u"Type the name of the database on the server.",
                                                     u"Geben Sie den Namen der Datenbank auf dem Server ein.")
                        : InterfaceTexts::byLanguage(u"Type the user name the server knows you by.",
                                                     u"Geben Sie den Benutzernamen ein, unter dem der Server "
                                                     u"Sie kennt."));
        // Focus goes to the missing field so the user can type at once.
        missing->setFocus();
        return false;
    }
    showVerdict(false, InterfaceTexts::byLanguage(u"Trying the server…", u"Der Server wird versucht …"));
    // checkServer returns only when it is done, so the "trying" text is painted now rather than
    // after the result.
    m_ServerVerdict->repaint();
    // A wait cursor for the duration of the check. It is restored before the result is shown.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ServerCheck check = checkServer(serverOfFields());
    QApplication::restoreOverrideCursor();
    showVerdict(check.ok(), check.text);
    return check.ok();
}

void TNetDialogForm::TestButtonClick()
{
    testConnection();
}

void TNetDialogForm::OKClick()
{
    // A folder needs nothing here; it is checked in chooseLocation after the dialog closes.
    if (m_ServerChoice->isChecked()) {
        base::Prompter &prompter = base::Prompter::instance();
        // A server that cannot be used is not taken: every exercise would fail on it.
        if (!testConnection()) {
            // The failed verdict is repeated in a box and the dialog stays open.
            prompter.inform(base::Beep::Error, base::BoxKind::Error, m_ServerVerdict->text());
            return;
        }
        // Only the field's own text is stored, not a PGPASSWORD value that serverOfFields may have
        // used in its place. A failure to store only warns; the server is still accepted.
        if (!Location::storePassword(serverOfFields(), m_PasswordEdit->text()))
            prompter.inform(base::Beep::Warning, base::BoxKind::Warning,
                            InterfaceTexts::format(InterfaceTexts::byLanguage(
                                                       u"The password could not be kept in %s. The server is used "
                                                       u"now; at the next start the password has to be typed again.",
                                                       u"Das Kennwort konnte nicht in %s gespeichert werden. Der "
                                                       u"Server wird jetzt benutzt; beim nächsten Start muss das "
                                                       u"Kennwort neu eingegeben werden."),
                                                   {QDir::toNativeSeparators(base::userSettingsFile())}));
    }
    accept();
}

void TNetDialogForm::Button1Click()
{
    // Only fills in the program folder without closing the dialog; OK still has to be pressed, and
    // chooseLocation adds the trailing slash.
    m_FolderChoice->setChecked(true);
    m_ComboEdit1->setText(base::Folders::programFolder());
}

void TNetDialogForm::CancelClick()
{
    reject();
}

void TNetDialogForm::ComboEdit1ButtonClick()
{
    const QString current = m_ComboEdit1->text();
    // Browsing starts at the typed folder when it exists, otherwise at the data root.
    const QString start = QFileInfo(current).isDir() ? current : base::Folders::dataRoot();
    const std::optional<QString> folder =
        base::Prompter::instance().chooseFolder(InterfaceTexts::line(base::Line::NetworkWindowHint), start);
    // A cancelled or empty choice leaves the field as it was.
    if (folder && !folder->isEmpty())
        m_ComboEdit1->setText(base::Folders::withSlash(*folder));
}

} // namespace examora::records
