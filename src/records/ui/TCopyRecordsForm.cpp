/*
 * Runs a modal dialog that copies every training record from one place, a folder or a database
 * server, into another. copy() follows a fixed order: it reads both fields into Locations, refuses
 * identical places and a folder without records, reaches each server (asking once for a password),
 * opens the source read-only, and hands both databases to RecordsTransfer::copyRecords with a
 * progress callback. That callback moves the bar, pumps events and returns false once Cancel was
 * pressed. While events are pumped, m_copying (set by setCopying) blocks a second copy, browsing
 * and closing. retranslate sets every text and runs again whenever the interface language changes.
 */
#include "TCopyRecordsForm.h"

#include <algorithm>
#include <climits>

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "TScDataForm.h"
#include "WindowCommands.h"
#include "base/core/InterfaceTexts.h"
#include "base/core/Prompter.h"
#include "base/ui/Hints.h"
#include "base/ui/WaitCursor.h"
#include "records/core/ServerCheck.h"
#include "records/core/TrainingDb.h"

namespace examora::records {

using base::Beep;
using base::BoxKind;
using base::InterfaceTexts;
using base::Prompter;
namespace Text = base::Text;

namespace {

// Picks the English or German text by the interface language and fills its %s slots from values,
// in order.
QString said(const char16_t *english, const char16_t *german, const QStringList &values = {})
{
    return InterfaceTexts::format(InterfaceTexts::byLanguage(english, german), values);
}

// Every refusal in the dialog goes through here: an error box with an error beep.
void refuse(const QString &text)
{
    Prompter::instance().inform(Beep::Error, BoxKind::Error, text);
}

/** Whether two places are the same records: one server's database whoever logs in, or one folder
 *  however it is written. */
bool samePlace(const Location &a, const Location &b)
{
    // A server and a folder are never the same place.
    if (a.isServer() != b.isServer())
        return false;
    // Host case is ignored and the user is not compared, so two logins to one database count as
    // the same place.
    if (a.isServer())
        return a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && a.port() == b.port() &&
               a.database() == b.database();
    // QFileInfo equality compares the files the paths refer to, not the two strings.
    return QFileInfo(a.path()) == QFileInfo(b.path());
}

} // namespace

TCopyRecordsForm::TCopyRecordsForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CopyRecordsForm"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);

    auto *fields = new QGridLayout;
    // Builds one row: a label, a line edit and a trailing folder button. The reference parameters
    // are the member pointers, filled in place, and each call appends its row after the rows the
    // grid already has.
    auto field = [&](const QString &name, QLabel *&label, QLineEdit *&edit, QAction *&action) {
        label = new QLabel(this);
        label->setObjectName(name + QStringLiteral("Label"));
        edit = new QLineEdit(this);
        edit->setObjectName(name + QStringLiteral("Edit"));
        edit->setMinimumWidth(420);
        label->setBuddy(edit);
        action = edit->addAction(style()->standardIcon(QStyle::SP_DirOpenIcon), QLineEdit::TrailingPosition);
        action->setObjectName(name + QStringLiteral("Browse"));
        QLineEdit *target = edit;
        // target is captured by value, so each folder button opens the chooser for its own field.
        connect(action, &QAction::triggered, this, [this, target] { browse(target); });
        const int row = fields->rowCount();
        fields->addWidget(label, row, 0);
        fields->addWidget(edit, row, 1);
    };
    field(QStringLiteral("From"), m_fromLabel, m_from, m_fromBrowse);
    field(QStringLiteral("To"), m_toLabel, m_to, m_toBrowse);
    layout->addLayout(fields);

    m_help = new QLabel(this);
    m_help->setObjectName(QStringLiteral("HelpLabel"));
    m_help->setWordWrap(true);
    layout->addWidget(m_help);

    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("ProgressBar"));
    // A range of 0..1 at value 0 shows an empty bar until the first progress call sets the real
    // maximum.
    m_bar->setRange(0, 1);
    m_bar->setValue(0);
    layout->addWidget(m_bar);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto button = [&](const QString &name) {
        auto *b = new QPushButton(this);
        b->setObjectName(name);
        // With auto-default off, a focused button does not take over Enter; only Copy is the
        // default button.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    m_copy = button(QStringLiteral("CopyButton"));
    m_copy->setDefault(true);
    m_cancel = button(QStringLiteral("CancelButton"));
    // Cancel is visible only while a copy runs; setCopying shows and hides it.
    m_cancel->setVisible(false);
    m_close = button(QStringLiteral("CloseButton"));
    layout->addLayout(buttons);

    connect(m_copy, &QPushButton::clicked, this, [this] { copy(); });
    connect(m_cancel, &QPushButton::clicked, this, &TCopyRecordsForm::cancel);
    connect(m_close, &QPushButton::clicked, this, &TCopyRecordsForm::reject);

    // Where this installation's records are now: the usual thing to copy somewhere else. Working on a
    // server, the usual copy goes the other way: the records this computer kept before, onto the server.
    const Location here = Location::forFolder(TScDataForm::localFolder());
    const Location kept = Location::folder(TScDataForm::localFolder());
    // The pair is turned around only when a server is set up and the folder still holds records;
    // otherwise To stays empty for the user to fill.
    if (here.isServer() && TrainingDb::recordsExist(kept)) {
        m_from->setText(kept.text());
        m_to->setText(here.text());
    } else {
        m_from->setText(here.text());
    }
    // A long address is read from its start.
    m_from->setCursorPosition(0);
    m_to->setCursorPosition(0);
    // retranslate sets every text and sizes the dialog, so it runs after the fields are filled;
    // the connection runs it again when the language is switched.
    retranslate();
    connect(InterfaceTexts::notifier(), &base::TextsNotifier::applied, this, &TCopyRecordsForm::retranslate);
}

TCopyRecordsForm::~TCopyRecordsForm() = default;

void TCopyRecordsForm::retranslate()
{
    setWindowTitle(InterfaceTexts::byLanguage(u"Copy all training records", u"Alle Übungsdaten kopieren"));
    m_fromLabel->setText(InterfaceTexts::byLanguage(u"&From:", u"&Von:"));
    m_toLabel->setText(InterfaceTexts::byLanguage(u"&To:", u"&Nach:"));
    m_from->setAccessibleName(InterfaceTexts::byLanguage(u"Copy the records from", u"Die Übungsdaten kopieren von"));
    m_to->setAccessibleName(InterfaceTexts::byLanguage(u"Copy the records to", u"Die Übungsdaten kopieren nach"));
    const QString choose = InterfaceTexts::byLanguage(u"Choose a folder", u"Einen Ordner wählen");
    for (QAction *browse : {m_fromBrowse, m_toBrowse}) {
        browse->setText(choose);
        browse->setToolTip(choose);
    }
    // The example address is one piece: broken at its colon it reads as two things.
    const QString example = QStringLiteral("<nobr>postgresql://examora@server:5432/examora</nobr>");
    m_help->setTextFormat(Qt::RichText);
    // The sentence is HTML-escaped before the example is inserted, so its quotes show literally
    // while the example's markup still works as rich text.
    m_help->setText(InterfaceTexts::format(
        InterfaceTexts::byLanguage(
            u"Type a folder holding \"Tallyrix\" (or the \"Tallyrix\" folder itself), or the address of a database "
            u"server such as %s. The records are copied only into a place that holds none.",
            u"Geben Sie einen Ordner mit \"Tallyrix\" ein (oder den Ordner \"Tallyrix\" selbst), oder die Adresse "
            u"eines Datenbankservers wie %s. Kopiert wird nur an einen Ort, der noch keine Übungsdaten enthält.")
            .toHtmlEscaped(),
        {example}));
    m_bar->setAccessibleName(InterfaceTexts::byLanguage(u"Progress of the copy", u"Fortschritt des Kopierens"));
    m_copy->setText(InterfaceTexts::byLanguage(u"&Copy", u"&Kopieren"));
    m_cancel->setText(InterfaceTexts::text(Text::Cancel));
    m_close->setText(InterfaceTexts::byLanguage(u"C&lose", u"&Schließen"));
    // Another language's texts can be longer: the dialog grows to hold them at once, never shrinks.
    layout()->activate();
    // Takes the larger of the current size and the size hint, then raises the height to what the
    // word-wrapped help needs at that width.
    QSize wanted = size().expandedTo(sizeHint());
    if (layout()->hasHeightForWidth())
        wanted.setHeight(std::max(wanted.height(), layout()->totalHeightForWidth(wanted.width())));
    resize(wanted);
    // A second activation places the widgets in the new size right away.
    layout()->activate();
}

void TCopyRecordsForm::browse(QLineEdit *field)
{
    // No chooser opens while a copy runs.
    if (m_copying)
        return;
    const QString current = field->text().trimmed();
    // A server address is not a folder to start in; an empty start leaves the starting folder to
    // the chooser.
    const QString start = Location::isAddress(current) ? QString() : current;
    const std::optional<QString> chosen = Prompter::instance().chooseFolder(
        InterfaceTexts::byLanguage(u"Folder of the training records", u"Ordner der Übungsdaten"), start);
    // A cancelled or empty choice leaves the field unchanged; a chosen path is written with the
    // platform's separators.
    if (chosen && !chosen->isEmpty())
        field->setText(QDir::toNativeSeparators(*chosen));
}

std::optional<Location> TCopyRecordsForm::placeOf(Side side)
{
    const QString text = (side == Side::From ? m_from : m_to)->text().trimmed();
    if (text.isEmpty()) {
        refuse(side == Side::From ? said(u"Type where the records are to be copied from.",
                                         u"Geben Sie ein, von wo die Übungsdaten kopiert werden sollen.")
                                  : said(u"Type where the records are to be copied to.",
                                         u"Geben Sie ein, wohin die Übungsdaten kopiert werden sollen."));
        return std::nullopt;
    }
    QString problem;
    // When no Location comes back, problem holds the reason, and the message quotes it after the
    // typed text.
    std::optional<Location> where = Location::ofRecords(text, &problem);
    if (!where)
        refuse(said(u"The address %s cannot be read: %s", u"Die Adresse %s ist nicht lesbar: %s", {text, problem}));
    return where;
}

bool TCopyRecordsForm::reach(Location &server, Side side)
{
    // Each check shows the wait cursor only for its own duration.
    const auto checked = [&server] {
        base::WaitCursor wait;
        return checkServer(server);
    };
    ServerCheck check = checked();
    const auto wantsPassword = [&] {
        return check.outcome == ServerCheck::Outcome::PasswordMissing ||
               check.outcome == ServerCheck::Outcome::PasswordRefused;
    };
    // There is only one password prompt; if the second check is refused as well, it falls through
    // to the error box below.
    if (wantsPassword()) {
        // Asked for this copy only: the network settings are where a password is kept.
        const std::optional<QString> password = Prompter::instance().askText(
            InterfaceTexts::byLanguage(u"Password", u"Kennwort"),
            check.text + u'\n' +
                said(u"Password of the user \"%s\" for %s:", u"Kennwort des Benutzers \"%s\" für %s:",
                     {server.user(), server.text()}),
            {}, true);
        // A cancelled prompt ends quietly, with no box.
        if (!password)
            return false;
        server.setPassword(*password);
        check = checked();
    }
    // Reading needs no right to write: a source the user may only read is still copied.
    if (check.ok() || (side == Side::From && check.outcome == ServerCheck::Outcome::NoRights))
        return true;
    // For the target, NoRights is refused too, with the check's own text.
    refuse(check.text);
    return false;
}

bool TCopyRecordsForm::copy()
{
    // A click arriving while events are pumped during a copy must not start another copy.
    if (m_copying)
        return false;
    std::optional<Location> from = placeOf(Side::From);
    if (!from)
        return false;
    std::optional<Location> to = placeOf(Side::To);
    if (!to)
        return false;
    // This check comes before any server is contacted, so an identical pair never asks for a
    // password.
    if (samePlace(*from, *to)) {
        refuse(said(u"The records cannot be copied into the place they come from: %s",
                    u"Die Übungsdaten können nicht an den Ort kopiert werden, von dem sie kommen: %s", {from->text()}));
        return false;
    }
    // The source is only read: a folder without records must not be given an empty database.
    if (!from->isServer() && !TrainingDb::recordsExist(*from)) {
        refuse(said(u"There are no training records in %s: the file %s is missing there.",
                    u"In %s sind keine Übungsdaten: dort fehlt die Datei %s.", {from->text(), TrainingDb::fileName()}));
        return false;
    }
    // The source is reached first, so a cancelled source password stops the copy before the target
    // server is asked.
    if (from->isServer() && !reach(*from, Side::From))
        return false;
    if (to->isServer() && !reach(*to, Side::To))
        return false;

    TrainingDb source(*from);
    TrainingDb target(*to);
    // Only the target is given the question to try again when its database is busy; the read-only
    // source gets none.
    target.setBusyQuestion(&askTryAgainWhenBusy);
    if (Result<void> opened = source.openReadOnly(); !opened) {
        refuse(opened.error().message);
        return false;
    }
    // For a server, the records are looked for only now, after it was reached and opened as the
    // source.
    if (from->isServer() && !TrainingDb::recordsExist(*from)) {
        refuse(said(u"There are no training records in %s.", u"In %s sind keine Übungsdaten.", {from->text()}));
        return false;
    }

    // setCopying is called in a pair around the transfer, so the controls are enabled again
    // whatever the result.
    setCopying(true);
    const Result<CopyCounts> counts = RecordsTransfer::copyRecords(source, target, progress());
    setCopying(false);
    // When told(counts) is false, the copy ends here without the summary box.
    if (!told(counts))
        return false;
    Prompter::instance().inform(
        Beep::Default, BoxKind::Information,
        said(u"Copied into %s.\r\nLearners: %s, exercises: %s, question rows: %s, wrong "
             u"answers: %s.",
             u"Nach %s kopiert.\r\nLernende: %s, Übungen: %s, Fragezeilen: %s, falsche "
             u"Antworten: %s.",
             {placeText(*to), QString::number(counts->names), QString::number(counts->exercises),
              QString::number(counts->states), QString::number(counts->choices)}));
    // Signals the owner only when the target is the place this installation itself reads from.
    if (samePlace(*to, Location::forFolder(TScDataForm::localFolder())))
        emit installationRecordsChanged();
    return true;
}

void TCopyRecordsForm::cancel()
{
    if (m_copying)
        m_cancelRequested = true;
}

TransferProgress TCopyRecordsForm::progress()
{
    return [this](qint64 done, qint64 total) {
        // The bar counts in int; a larger count is shown in proportion.
        const double scale = total > INT_MAX ? double(INT_MAX) / double(total) : 1.0;
        // The maximum is at least 1, so a total of zero never leaves the bar without a range. done
        // is clamped to 0..total, so the bar never runs past its end.
        m_bar->setMaximum(std::max(1, int(double(total) * scale)));
        m_bar->setValue(int(double(std::clamp<qint64>(done, 0, total)) * scale));
        // Processing events here is what repaints the bar and lets Cancel be clicked while the
        // copy runs on this thread.
        QCoreApplication::processEvents();
        return !m_cancelRequested;
    };
}

void TCopyRecordsForm::setCopying(bool copying)
{
    m_copying = copying;
    // Both the start and the end of a copy clear any leftover cancel request.
    m_cancelRequested = false;
    if (copying) {
        m_bar->setRange(0, 1);
        m_bar->setValue(0);
    }
    // The folder buttons stay enabled, but browse returns at once while copying.
    for (QWidget *w : std::initializer_list<QWidget *>{m_from, m_to, m_copy, m_close})
        w->setEnabled(!copying);
    m_cancel->setVisible(copying);
    m_cancel->setEnabled(copying);
    // Focus goes to whichever button can be used at that moment.
    if (copying)
        m_cancel->setFocus();
    else
        m_copy->setFocus();
}

void TCopyRecordsForm::reject()
{
    // Closing in the middle would take the records the copy works on away under it.
    if (m_copying)
        return;
    QDialog::reject();
}

void TCopyRecordsForm::closeEvent(QCloseEvent *event)
{
    if (m_copying) {
        // The close is ignored so the window stays open until the copy finishes or is cancelled.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace examora::records
