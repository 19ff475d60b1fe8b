/*
 * Exercises the dialog that copies all training records between folders and database servers, both
 * when opened from the maintenance window and on its own. seed fills a place with learners,
 * exercises, question rows and wrong answers. dump and rowCount read them back in a form that
 * either engine gives alike, so a copy is checked by comparing the dumps of source and target. A
 * scripted prompter answers every dialog, file and password question and records each message box
 * and beep. Each test gets a fresh program folder, prompter and scratch folder.
 */
#include <memory>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "base/core/InterfaceTexts.h"
#include "base/core/ScriptedPrompter.h"
#include "common/ProgramFolder.h"
#include "common/WindowChecks.h"
#include "records/core/RecordsTransfer.h"
#include "records/core/RowReader.h"
#include "records/core/ServerCheck.h"
#include "records/core/TrainingDb.h"
#include "records/ui/TCopyRecordsForm.h"
#include "records/ui/TScDataForm.h"
#include "unit/records/RecordsEngines.h"

using namespace examora;
using base::Beep;
using base::BoxKind;
using base::InterfaceTexts;
using records::Counter;
using records::Location;
using records::TCopyRecordsForm;
using records::TrainingDb;
using records::TScDataForm;

namespace {

/**
 * Two learners, three exercises with wrong answers and recorded clicks, and a deleted exercise whose
 * numbers stay used: the counters run ahead of the rows, which a copy must keep. `questions` state
 * rows more in one long exercise make the copy report its progress on the way.
 */
void seed(const Location &where, int questions = 0)
{
    TrainingDb db(where);
    QVERIFY(db.createMissingTables());
    const auto anna = db.findOrCreateName(QStringLiteral("Anna,17"), QStringLiteral("Physics.qzd"));
    const auto ben = db.findOrCreateName(QStringLiteral("Ben,"), QStringLiteral("Chemistry.qze"));
    QVERIFY(anna && ben);
    // The first exercise gets three question rows; its first row has two wrong choices marked
    // before the exercise is finished with 80.
    const auto first = db.newExercise(anna->NameNr, {3, 1, 2});
    QVERIFY(first);
    const auto states = db.states(first->DatNr);
    QVERIFY(states && states->size() == 3);
    QVERIFY(db.markWrong(states->at(0).SpielStandNr, {1, 2}));
    QVERIFY(db.finishExercise(first->DatNr, 80));
    // This exercise is made and then deleted, so its numbers are used up and the counters run
    // ahead of the rows.
    const auto dropped = db.newExercise(ben->NameNr, {1, 2});
    QVERIFY(dropped);
    QVERIFY(db.deleteExercise(dropped->DatNr));
    QList<qint64> many;
    // At least two question rows are made, so open->at(1) below exists; seed(source, 9000) makes
    // 9000.
    for (int i = 1; i <= std::max(questions, 2); ++i)
        many << i;
    const auto repeated = db.newExercise(ben->NameNr, many, records::Ranking::Unranked);
    QVERIFY(repeated);
    const auto open = db.pendingStates(repeated->DatNr);
    QVERIFY(open && !open->isEmpty());
    // With the default this gives 3 + 2 = 5 question rows and 2 + 1 = 3 wrong answers over two
    // remaining exercises, the counts the copy reports.
    QVERIFY(db.markWrong(open->at(1).SpielStandNr, {0}));
}

/** Every row of the records and the three counters, numbers included, as either engine gives them. */
QStringList dump(const Location &where)
{
    // Lines start with N, D, S, C and W for learner, exercise, question row, counter and wrong
    // choice, listed learner by learner. Equal dumps therefore mean equal rows and equal numbers.
    TrainingDb db(where);
    QStringList out;
    const auto names = db.names();
    // If the learners cannot be read, the dump is one line starting with "error: ", and the first
    // copy test looks for that.
    if (!names)
        return {QStringLiteral("error: ") + names.error().message};
    for (const records::NameRow &n : *names) {
        out << QStringLiteral("N %1 %2 %3").arg(n.NameNr).arg(n.Name, n.Datei);
        const auto exercises = db.exercises(n.NameNr);
        for (const records::ExerciseRow &e : *exercises) {
            out << QStringLiteral("D %1 %2 %3 %4 %5 %6 %7 %8")
                       .arg(e.DatNr)
                       .arg(e.NameNr)
                       .arg(e.Datum.toString(Qt::ISODate))
                       .arg(e.Score)
                       .arg(e.Zeit)
                       .arg(e.A)
                       .arg(e.F)
                       .arg(int(e.fertig));
            const auto states = db.states(e.DatNr);
            for (const records::StateRow &s : *states)
                out << QStringLiteral("S %1 %2 %3 %4 %5 %6")
                           .arg(s.SpielStandNr)
                           .arg(s.DatNr)
                           .arg(s.FrageNo)
                           .arg(s.FrZeit)
                           .arg(int(s.falsch))
                           .arg(int(s.notsolved));
        }
    }
    // The three counters end the dump; an empty database gives just three "C 0" lines, as the
    // cancel test expects.
    for (const Counter counter : {Counter::NamenID, Counter::DatID, Counter::SplStandID})
        out << QStringLiteral("C %1").arg(*db.counterValue(counter));
    const auto choices = db.readTables({QStringLiteral("SELECT SpielStandNr, Antwort FROM WrongChoice ORDER BY 1, 2")},
                                       [&](int, const records::RowReader &r) {
                                           out << QStringLiteral("W %1 %2").arg(r.integer(0)).arg(r.text(1));
                                           return true;
                                       });
    if (!choices)
        out << QStringLiteral("error: ") + choices.error().message;
    return out;
}

/** The rows a place holds in its three tables of learners, exercises and questions. */
qint64 rowCount(const Location &where)
{
    TrainingDb db(where);
    // Stays -1 if the query delivers no row.
    qint64 n = -1;
    // One query sums the rows of Namen, Dat, SplStand and WrongChoice.
    db.readTables({QStringLiteral("SELECT (SELECT COUNT(*) FROM Namen) + (SELECT COUNT(*) FROM Dat) + "
                                  "(SELECT COUNT(*) FROM SplStand) + (SELECT COUNT(*) FROM WrongChoice)")},
                  [&](int, const records::RowReader &r) {
                      n = r.integer(0);
                      return true;
                  });
    return n;
}

// Gives "<missing>" for a file that cannot be opened, so a file that never existed differs from an
// empty one.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

class TestCopyRecordsForm : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramFolder> m_program;
    std::unique_ptr<base::ScriptedPrompter> m_prompter;
    // Scratch folder for the places typed into the dialog, made anew for each test.
    std::unique_ptr<QTemporaryDir> m_elsewhere;
    // Config home for the whole run, set as XDG_CONFIG_HOME in initTestCase.
    QTemporaryDir m_config;
    /** A server of this test's own that asks for passwords, made when a test first wants it. */
    std::unique_ptr<enginetest::OwnServer> m_strictServer;

    /** What the test did not expect to be asked; the boxes are checked one by one. */
    QStringList unanswered() const
    {
        // Entries starting with "box: " are dropped, because the tests check the boxes themselves.
        QStringList asked = m_prompter->unexpected;
        asked.removeIf([](const QString &what) { return what.startsWith(QLatin1String("box: ")); });
        return asked;
    }

    // This installation's records: the folder TScDataForm treats as local.
    Location localRecords() const { return Location::folder(TScDataForm::localFolder()); }
    QString elsewhere(const QString &name) const { return m_elsewhere->filePath(name); }

    /** Runs the copy dialog from the maintenance window's button: `fill` types into it before Copy. */
    void copyThroughWindow(TScDataForm &form, const std::function<void(TCopyRecordsForm &)> &fill,
                           QString *fromAtStart = nullptr, int *barValue = nullptr, int *barMaximum = nullptr)
    {
        // The handler captures locals by reference; ran confirms it was called during the click
        // below, while those locals still exist.
        bool ran = false;
        m_prompter->dialogs.enqueue([&](QObject *dialog) {
            auto *copy = qobject_cast<TCopyRecordsForm *>(dialog);
            // Another dialog taking this turn is rejected untouched, and ran stays false.
            if (!copy)
                return int(QDialog::Rejected);
            ran = true;
            if (fromAtStart)
                *fromAtStart = copy->FromEdit()->text();
            fill(*copy);
            // The bar is read once the click returns, then the dialog is rejected to close it.
            copy->CopyButton()->click();
            if (barValue)
                *barValue = copy->ProgressBar()->value();
            if (barMaximum)
                *barMaximum = copy->ProgressBar()->maximum();
            return int(QDialog::Rejected);
        });
        form.CopyRecordsButton()->click();
        QVERIFY(ran);
    }

private slots:
    void initTestCase()
    {
        // Passwords of the user settings stay in this test.
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        // With PGPASSWORD removed, no server password comes from the environment, only from the
        // prompter.
        qunsetenv("PGPASSWORD");
    }
    // The strict server lasts across the rows of the password test and is stopped only after all
    // tests are done.
    void cleanupTestCase() { m_strictServer.reset(); }
    void init()
    {
        m_program = std::make_unique<ProgramFolder>();
        m_prompter = std::make_unique<base::ScriptedPrompter>();
        m_elsewhere = std::make_unique<QTemporaryDir>();
        InterfaceTexts::applyEnglish();
        // No server is in use, so the local folder is where the records are unless a test sets a
        // server.
        Location::setServerInUse(std::nullopt);
    }
    void cleanup()
    {
        Location::setServerInUse(std::nullopt);
        m_prompter.reset();
        m_elsewhere.reset();
        m_program.reset();
        InterfaceTexts::applyEnglish();
    }

    void copiesEveryRowAndCounterBetweenFoldersAndServers_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        // Every pairing except server to server.
        QTest::newRow("folder to folder") << "sqlite"
                                          << "sqlite";
        QTest::newRow("folder to server") << "sqlite"
                                          << "postgresql";
        QTest::newRow("server to folder") << "postgresql"
                                          << "sqlite";
    }
    void copiesEveryRowAndCounterBetweenFoldersAndServers()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        // Source and target are made for the named engine; a folder target is placed under the
        // scratch path.
        enginetest::TestRecords source(from, elsewhere("School/Tallyrix"));
        enginetest::TestRecords target(to, elsewhere("Moved/Tallyrix"));
        QVERIFY(source.ready() && target.ready());
        seed(source.location());
        const QStringList before = dump(source.location());
        // A seeded dump has more than ten lines and no error line, so an empty or unreadable
        // source cannot pass the later comparisons.
        QVERIFY2(before.size() > 10 && !before.join(u'\n').contains(QLatin1String("error")),
                 qPrintable(before.join(u'\n')));

        TScDataForm form;
        form.show();
        QString fromAtStart;
        int barValue = -1, barMaximum = -1;
        copyThroughWindow(
            form,
            [&](TCopyRecordsForm &d) {
                // A folder is typed as a data folder, the one that holds "Tallyrix".
                d.FromEdit()->setText(source.isServer() ? source.location().text() : elsewhere("School"));
                d.ToEdit()->setText(target.isServer() ? target.location().text() : elsewhere("Moved"));
            },
            &fromAtStart, &barValue, &barMaximum);

        // It starts from where this installation's records are.
        QCOMPARE(fromAtStart, localRecords().text());
        QCOMPARE(unanswered(), QStringList());
        QCOMPARE(m_prompter->boxes.size(), 1);
        QCOMPARE(m_prompter->boxes.first().kind, BoxKind::Information);
        // The box's last line gives the counts: 2 learners, 2 exercises because the deleted one is
        // gone, 3 + 2 = 5 question rows, and 2 + 1 = 3 wrong answers.
        QCOMPARE(m_prompter->boxes.first().text.section(QStringLiteral("\r\n"), -1),
                 QStringLiteral("Learners: 2, exercises: 2, question rows: 5, wrong answers: 3."));
        // The place in words: a folder's path, a server's database by name.
        QVERIFY2(
            m_prompter->boxes.first().text.startsWith("Copied into " + records::placeText(target.location()) + "."),
            qPrintable(m_prompter->boxes.first().text));
        // Equal dumps mean the same rows with the same numbers, including counters that run ahead
        // of the rows.
        QCOMPARE(dump(target.location()), before);
        // The bar counted every learner, exercise and question row and ended full.
        QCOMPARE(barMaximum, 2 + 2 + 5);
        QCOMPARE(barValue, barMaximum);
        // The source is as it was.
        QCOMPARE(dump(source.location()), before);
    }

    void copyIntoThisInstallationShowsTheRecordsAtOnce()
    {
        seed(Location::folder(elsewhere("School/Tallyrix")));
        TScDataForm form;
        form.show();
        // No records are local before the copy, so the grid starts empty.
        QCOMPARE(form.DBGrid1()->rowCount(), 0);
        copyThroughWindow(form, [&](TCopyRecordsForm &d) {
            d.FromEdit()->setText(elsewhere("School/Tallyrix"));
            d.ToEdit()->setText(TScDataForm::localFolder());
        });
        QCOMPARE(m_prompter->boxes.size(), 1);
        QCOMPARE(m_prompter->boxes.first().kind, BoxKind::Information);
        // The window's grid lists both copied learners without being reopened.
        QCOMPARE(form.DBGrid1()->rowCount(), 2);
        QCOMPARE(dump(localRecords()), dump(Location::folder(elsewhere("School/Tallyrix"))));
    }

    void refusalsAreSaidAndKeepTheDialogAsTyped_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("said");
        // {seeded}: a folder with records; {full}: another one; {empty}: a folder without records;
        // {server}: a server database with records; {bare}: one without.
        QTest::newRow("same folder twice") << "{seeded}"
                                           << "{seeded}/Tallyrix/"
                                           << "into the place they come from";
        // The same host, port and database under another user is still the same place.
        QTest::newRow("same server, another user") << "{server}"
                                                   << "{server-other-user}"
                                                   << "into the place they come from";
        QTest::newRow("source folder without records") << "{empty}"
                                                       << "{new}"
                                                       << "no training records in";
        QTest::newRow("source server without records") << "{bare}"
                                                       << "{new}"
                                                       << "no training records in";
        QTest::newRow("target folder holds records") << "{seeded}"
                                                     << "{full}"
                                                     << "already holds training records";
        QTest::newRow("target server holds records") << "{seeded}"
                                                     << "{server}"
                                                     << "already holds training records";
        // This address ends after the port, unlike the example in the dialog's help.
        QTest::newRow("unreadable address") << "{seeded}"
                                            << "postgresql://examora@server:5432"
                                            << "cannot be read";
        // Here host is set to the empty scratch folder, where no server listens.
        QTest::newRow("server not running") << "{seeded}"
                                            << "postgresql://examora@localhost:5432/examora?host={empty}"
                                            << "No database server is running";
        QTest::newRow("nothing typed") << "{seeded}"
                                       << "  "
                                       << "Type where the records are to be copied to";
    }
    void refusalsAreSaidAndKeepTheDialogAsTyped()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, said);
        const Location seeded = Location::folder(elsewhere("School/Tallyrix"));
        const Location full = Location::folder(elsewhere("Full/Tallyrix"));
        seed(seeded);
        seed(full);
        QDir().mkpath(elsewhere("Empty/Tallyrix"));
        // server gets seeded records, and bare stays without any.
        enginetest::ServerDatabase server, bare;
        QVERIFY(server.created() && bare.created());
        seed(server.location());
        // otherUser keeps host, port and database and changes only the user, to nobody.
        Location otherUser = server.location();
        otherUser =
            Location::server(otherUser.host(), otherUser.port(), otherUser.database(), QStringLiteral("nobody"));
        const QHash<QString, QString> places{
            {"{seeded}", elsewhere("School")},      {"{full}", elsewhere("Full/Tallyrix")},
            {"{empty}", elsewhere("Empty")},        {"{new}", elsewhere("New")},
            {"{server}", server.location().text()}, {"{server-other-user}", otherUser.text()},
            {"{bare}", bare.location().text()},
        };
        // No key occurs inside another, because "{server}" ends with its brace before
        // "-other-user". The order in which QHash walks its keys therefore does not change the
        // result.
        for (auto it = places.begin(); it != places.end(); ++it) {
            from.replace(it.key(), it.value());
            to.replace(it.key(), it.value());
        }
        // Snapshots of the full folder's file and the server's dump are taken here and compared
        // after the refusal to show nothing was written.
        const QByteArray fullBefore = bytesOf(full.path() + QStringLiteral("/Tallyrix.sqlite"));
        const QStringList serverBefore = dump(server.location());

        TCopyRecordsForm dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.FromEdit()->setText(from);
        dialog.ToEdit()->setText(to);
        dialog.CopyButton()->click();

        QCOMPARE(unanswered(), QStringList());
        QCOMPARE(m_prompter->boxes.size(), 1);
        QCOMPARE(m_prompter->boxes.first().kind, BoxKind::Error);
        // Exactly one error beep comes with the one error box.
        QCOMPARE(m_prompter->beeps, QList<Beep>{Beep::Error});
        QVERIFY2(m_prompter->boxes.first().text.contains(said), qPrintable(m_prompter->boxes.first().text));
        // The dialog stays open with both fields as typed and Copy enabled, so the user can
        // correct them and try again.
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.FromEdit()->text(), from);
        QCOMPARE(dialog.ToEdit()->text(), to);
        QVERIFY(dialog.CopyButton()->isEnabled());
        // Nothing was written anywhere: no database where there was none, the full ones unchanged.
        QCOMPARE(bytesOf(full.path() + QStringLiteral("/Tallyrix.sqlite")), fullBefore);
        QCOMPARE(dump(server.location()), serverBefore);
        // Neither the empty folder nor the new one gained a database file.
        QVERIFY(!QFileInfo::exists(elsewhere("Empty/Tallyrix/Tallyrix.sqlite")));
        QVERIFY(!QFileInfo::exists(elsewhere("New")));
    }

    void cancelStopsTheCopyAndLeavesTheTargetEmpty()
    {
        const Location source = Location::folder(elsewhere("School/Tallyrix"));
        const Location target = Location::folder(elsewhere("Moved/Tallyrix"));
        // Enough question rows for the copy to report its progress before it is done.
        seed(source, 9000);
        TCopyRecordsForm dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.FromEdit()->setText(source.path());
        dialog.ToEdit()->setText(target.path());

        bool pressed = false, cancelShown = false, copyBlocked = false, stayedOpen = false, secondCopyRefused = false;
        // The slot acts once, at the first value strictly between 0 and the maximum, that is while
        // the copy runs; pressed stops later values from repeating it.
        connect(dialog.ProgressBar(), &QProgressBar::valueChanged, &dialog, [&](int value) {
            if (pressed || value <= 0 || value >= dialog.ProgressBar()->maximum())
                return;
            pressed = true;
            cancelShown = dialog.CancelButton()->isVisible() && dialog.CancelButton()->isEnabled();
            copyBlocked = !dialog.CopyButton()->isEnabled() && !dialog.CloseButton()->isEnabled();
            // Neither a second copy nor closing while the first runs.
            secondCopyRefused = !dialog.copy();
            // reject and close are both tried during the copy; stayedOpen records whether the
            // dialog survived them.
            dialog.reject();
            dialog.close();
            stayedOpen = dialog.isVisible();
            // Cancel is clicked from inside the progress signal, so the copy stops while it is
            // running.
            dialog.CancelButton()->click();
        });
        dialog.CopyButton()->click();

        QVERIFY(pressed);
        QVERIFY(cancelShown);
        QVERIFY(copyBlocked);
        QVERIFY(secondCopyRefused);
        QVERIFY(stayedOpen);
        // The only box is the cancellation text, with no error box added.
        QCOMPARE(m_prompter->boxes.size(), 1);
        QCOMPARE(m_prompter->boxes.first().text, records::RecordsTransfer::cancelledText());
        // The four tables are empty, and the target's dump holds only the three counters at 0.
        QCOMPARE(rowCount(target), 0);
        QCOMPARE(dump(target), (QStringList{"C 0", "C 0", "C 0"}));
        QVERIFY(dialog.isVisible());
        QVERIFY(!dialog.CancelButton()->isVisible());
        QVERIFY(dialog.CopyButton()->isEnabled() && dialog.CloseButton()->isEnabled());

        // Closing is possible again, and a second try copies everything.
        m_prompter->boxes.clear();
        dialog.CopyButton()->click();
        QCOMPARE(m_prompter->boxes.size(), 1);
        QCOMPARE(m_prompter->boxes.first().kind, BoxKind::Information);
        // The retry copies into the same target that the cancel left empty.
        QCOMPARE(dump(target), dump(source));
        dialog.CloseButton()->click();
        QVERIFY(!dialog.isVisible());
    }

    void serverPasswordIsAskedForOnce_data()
    {
        // An empty optional stands for a cancelled password question.
        QTest::addColumn<std::optional<QString>>("answer");
        QTest::addColumn<bool>("copied");
        QTest::newRow("right password") << std::optional<QString>("geheim") << true;
        QTest::newRow("wrong password") << std::optional<QString>("falsch") << false;
        QTest::newRow("question cancelled") << std::optional<QString>() << false;
    }
    void serverPasswordIsAskedForOnce()
    {
        QFETCH(std::optional<QString>, answer);
        QFETCH(bool, copied);
        // The server is made on the first row that reaches here and kept for the other rows.
        if (!m_strictServer) {
            m_strictServer = std::make_unique<enginetest::OwnServer>();
            QVERIFY(m_strictServer->running());
            const Location admin = *Location::parse(m_strictServer->url());
            enginetest::Connection c(admin);
            QVERIFY(c.exec("CREATE ROLE copier LOGIN PASSWORD 'geheim'"));
            // The server trusts everybody but this user, who has to give a password.
            const QString hba = c.value("SHOW hba_file");
            // The lines are written in n order because the server uses the first matching
            // pg_hba.conf line, so the copier line must come before the trust line.
            QVERIFY(c.exec(QStringLiteral("COPY (SELECT l FROM (VALUES (1, 'local all copier scram-sha-256'), "
                                          "(2, 'local all all trust')) AS t(n, l) ORDER BY n) TO '%1'")
                               .arg(hba)));
            // pg_reload_conf reports success, read back as "1", once the new rules are signalled.
            QCOMPARE(c.value("SELECT pg_reload_conf()"), QStringLiteral("1"));
        }
        const Location admin = *Location::parse(m_strictServer->url());
        // Each row gets a fresh database on the strict server, so a copy from an earlier row
        // cannot be there.
        enginetest::ServerDatabase database(admin);
        QVERIFY(database.created());
        {
            enginetest::Connection c(database.location());
            // copier owns the public schema, so once logged in it can create the record tables.
            QVERIFY(c.exec("ALTER SCHEMA public OWNER TO copier"));
        }
        // The target names the copier user, the only one who needs a password.
        const Location asCopier =
            Location::server(admin.host(), admin.port(), database.location().database(), QStringLiteral("copier"));
        const Location source = Location::folder(elsewhere("School/Tallyrix"));
        seed(source);
        // One answer is queued for the password question: the password, or nullopt for a cancel.
        if (answer)
            m_prompter->texts.enqueue(answer);
        else
            m_prompter->texts.enqueue(std::nullopt);

        TCopyRecordsForm dialog;
        dialog.show();
        dialog.FromEdit()->setText(source.path());
        dialog.ToEdit()->setText(asCopier.text());
        dialog.CopyButton()->click();

        QCOMPARE(unanswered(), QStringList());
        // Asked once, with the server's reason, and never offered to keep it.
        QCOMPARE(m_prompter->textLabels.size(), 1);
        QVERIFY2(m_prompter->textLabels.first().contains(QLatin1String("copier")),
                 qPrintable(m_prompter->textLabels.first()));
        QVERIFY(dialog.isVisible());
        if (copied) {
            QCOMPARE(m_prompter->boxes.size(), 1);
            QCOMPARE(m_prompter->boxes.first().kind, BoxKind::Information);
            QCOMPARE(dump(database.location()), dump(source));
        } else if (answer) {
            QCOMPARE(m_prompter->boxes.size(), 1);
            QCOMPARE(m_prompter->boxes.first().kind, BoxKind::Error);
            QVERIFY2(m_prompter->boxes.first().text.contains(QLatin1String("password is wrong")),
                     qPrintable(m_prompter->boxes.first().text));
        } else {
            QCOMPARE(m_prompter->boxes.size(), 0);
        }
        if (!copied) {
            // Without a copy, no dat table was made in the database.
            enginetest::Connection c(database.location());
            QCOMPARE(c.value("SELECT to_regclass('dat') IS NULL"), QStringLiteral("1"));
        }
        // Whatever the row, no password is kept for the copier's address afterwards.
        QCOMPARE(Location::passwordFor(asCopier), QString());
    }

    void buttonOnlyInBrowsingWindowsAndItsTextsFollowTheLanguage()
    {
        TScDataForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QToolButton *button = form.CopyRecordsButton();
        QVERIFY(button);
        QVERIFY(button->isVisible());
        QVERIFY(!button->icon().isNull());
        QCOMPARE(button->toolTip(), QStringLiteral("Copy all records"));
        QVERIFY(button->statusTip().startsWith(QLatin1String("Copies all the training records")));
        QVERIFY(!form.ServerLabel()->isVisible());
        // controlsWithoutName lists controls that lack an object name, and there must be none.
        QCOMPARE(controlsWithoutName(&form), QStringList());
        InterfaceTexts::applyGerman();
        QCOMPARE(button->toolTip(), QStringLiteral("Alle Daten kopieren"));
        QVERIFY(button->statusTip().startsWith(QStringLiteral("Kopiert alle Übungsdaten")));

        // The dialog's own texts follow a switch while it is open.
        InterfaceTexts::applyEnglish();
        TCopyRecordsForm dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.CopyButton()->text(), QStringLiteral("&Copy"));
        QVERIFY(dialog.HelpLabel()->text().contains(QLatin1String("postgresql://examora@server:5432/examora")));
        // Copy is the default button, and the target field starts empty.
        QVERIFY(dialog.CopyButton()->isDefault());
        QCOMPARE(dialog.ToEdit()->text(), QString());
        QCOMPARE(controlsWithoutName(&dialog), QStringList());
        QCOMPARE(layoutProblems(&dialog).join(u";"), QString());
        InterfaceTexts::applyGerman();
        QCOMPARE(dialog.CopyButton()->text(), QStringLiteral("&Kopieren"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Alle Übungsdaten kopieren"));
        QVERIFY(dialog.HelpLabel()->text().startsWith(QLatin1String("Geben Sie einen Ordner")));
        QCOMPARE(layoutProblems(&dialog).join(u";"), QString());

        // Restructuring makes no window and so no button: none exists while it runs.
        InterfaceTexts::applyEnglish();
        int buttonsDuringRestructure = -1;
        // The factory runs when restructureDatabase makes its progress dialog. At that moment it
        // counts the CopyRecordsButton widgets other than the form's own.
        TScDataForm::setProgressFactory([&](QWidget *parent) {
            buttonsDuringRestructure = 0;
            for (QWidget *w : QApplication::allWidgets())
                if (w->objectName() == QLatin1String("CopyRecordsButton") && w != button)
                    ++buttonsDuringRestructure;
            return new QProgressDialog(parent);
        });
        QVERIFY(TScDataForm::restructureDatabase());
        // The factory captures this test's locals, so it is cleared before they go out of scope.
        TScDataForm::setProgressFactory({});
        QCOMPARE(buttonsDuringRestructure, 0);
    }

    void browseButtonsChooseAFolder()
    {
        TCopyRecordsForm dialog;
        // A folder is queued as the chosen folder; ToEdit must then show it with native
        // separators.
        m_prompter->files.enqueue(elsewhere("Moved"));
        dialog.ToBrowse()->trigger();
        QCOMPARE(dialog.ToEdit()->text(), QDir::toNativeSeparators(elsewhere("Moved")));
        // nullopt stands for a cancelled folder choice.
        m_prompter->files.enqueue(std::nullopt);
        dialog.FromBrowse()->trigger();
        // Cancelled: the field keeps its text.
        QCOMPARE(dialog.FromEdit()->text(), localRecords().text());
    }

    void windowSaysWhenTheRecordsAreOnAServer()
    {
        enginetest::ServerDatabase database;
        QVERIFY(database.created());
        const Location server = database.location();
        // With a server in use, the window names its database in ServerLabel and gives the full
        // address as the tooltip.
        Location::setServerInUse(server);
        TScDataForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(form.ServerLabel()->isVisible());
        QCOMPARE(form.ServerLabel()->text(),
                 "Records: database \"" + server.database() + "\" on this computer's server");
        QCOMPARE(form.ServerLabel()->toolTip(), server.text());
        QCOMPARE(m_prompter->boxes.size(), 0);
        // inkPixels above 0 shows the label was actually drawn, not only given text.
        QVERIFY(inkPixels(form.ServerLabel()) > 0);
        InterfaceTexts::applyGerman();
        QVERIFY(form.ServerLabel()->text().startsWith(QStringLiteral("Übungsdaten: Datenbank")));
        // Drawn whole: the marks over the first letter were cut off by a line too low for them.
        QTest::qWait(20);
        saveShot(&form, "scdata-server-german");
        // And the copy starts from there.
        TCopyRecordsForm dialog;
        // A dialog made while the server is in use starts from the server's address.
        QCOMPARE(dialog.FromEdit()->text(), server.text());
        QCOMPARE(dialog.ToEdit()->text(), QString());
    }

    void exercisesKeptHereWhileTheServerWasAwayCanBeBroughtOver()
    {
        // The maintenance window on a server names the server; this computer's own file is then another
        // place, whose exercises its import button brings over one by one.
        enginetest::ServerDatabase database;
        QVERIFY(database.created());
        seed(localRecords());
        // The bytes of the local file are compared after the import to show it was only read.
        const QByteArray keptBefore = bytesOf(TScDataForm::localFolder() + "/Tallyrix.sqlite");
        Location::setServerInUse(database.location());
        TScDataForm form;
        form.show();
        // The window opens on the server, which holds nothing yet.
        QCOMPARE(form.ComboEdit1()->text(), database.location().text());
        QCOMPARE(form.DBGrid1()->rowCount(), 0);
        QVERIFY(form.ServerLabel()->isVisible());
        // Typing the local folder with a trailing slash switches the view to the local records, 2
        // learners.
        form.ComboEdit1()->setText(TScDataForm::localFolder() + "/");
        QCOMPARE(form.DBGrid1()->rowCount(), 2);
        // What is shown now is not on the server: the line saying so goes.
        QVERIFY(!form.ServerLabel()->isVisible());
        // The first learner and its first exercise are selected, after which ToolButton3 is
        // enabled.
        form.DBGrid1()->setCurrentCell(0, 0);
        QVERIFY(form.DBGrid3()->rowCount() > 0);
        form.DBGrid3()->setCurrentCell(0, 0);
        QVERIFY(form.ToolButton3()->isEnabled());
        form.ToolButton3()->click();
        QCOMPARE(m_prompter->boxes.size(), 0);
        {
            TrainingDb server(database.location());
            const auto names = server.names();
            QVERIFY(names);
            // The server now holds one learner, the one whose exercise was brought over.
            QCOMPARE(names->size(), 1);
        }
        // Only read: the kept file is as it was.
        QCOMPARE(bytesOf(TScDataForm::localFolder() + "/Tallyrix.sqlite"), keptBefore);
        // SpeedButton1 returns the view to the server, which now lists that one learner.
        form.SpeedButton1()->click();
        QCOMPARE(form.ComboEdit1()->text(), database.location().text());
        QCOMPARE(form.DBGrid1()->rowCount(), 1);
        QVERIFY(form.ServerLabel()->isVisible());
    }

    void recordsKeptHereBeforeTheServerAreOfferedForIt()
    {
        // Moved to a server, the records this computer kept so far are the ones to bring over.
        enginetest::ServerDatabase database;
        QVERIFY(database.created());
        seed(localRecords());
        Location::setServerInUse(database.location());
        TCopyRecordsForm dialog;
        // With local records and a server in use, the dialog offers the local folder as source and
        // the server as target.
        QCOMPARE(dialog.FromEdit()->text(), localRecords().text());
        QCOMPARE(dialog.ToEdit()->text(), database.location().text());
        // The example address is never broken at its colon.
        InterfaceTexts::applyGerman();
        QVERIFY(dialog.findChild<QLabel *>("HelpLabel")
                    ->text()
                    .contains("<nobr>postgresql://examora@server:5432/examora</nobr>"));
    }
};

QTEST_MAIN(TestCopyRecordsForm)
#include "test_copy_records_form.moc"
