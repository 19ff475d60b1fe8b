/*
 * Checks the training-record window TScDataForm against real database files built in temporary
 * folders. seed fills the names, exercises and details tables and their counter tables, and the
 * helpers read rows back as text so a slot can compare the database before and after an action.
 * Each slot builds a window, drives its path field, grid selection and buttons, and then checks
 * grids, button states, message boxes and file bytes. A ScriptedPrompter, made anew for each test,
 * hands out queued file names and button answers in order and records the boxes and beeps it was
 * asked for. init and cleanup reset the interface texts, the start-up date format and the static
 * progress factory, so no slot leaves state for the next.
 */
#include <memory>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QProgressDialog>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "base/core/Folders.h"
#include "base/core/InterfaceTexts.h"
#include "base/core/ScriptedPrompter.h"
#include "base/core/TextFile.h"
#include "common/ProgramFolder.h"
#include "common/SqlConnection.h"
#include "common/WindowChecks.h"
#include "records/core/TrainingDb.h"
#include "records/ui/TScDataForm.h"
#include "shell/core/DateFormat.h"
#include "shell/ui/ChildWindowArea.h"
#include "shell/ui/TQuizForm.h"

using namespace examora;
using base::Beep;
using base::BoxKind;
using base::Button;
using base::InterfaceTexts;
using records::TrainingDb;
using records::TScDataForm;
using shell::ProgramDateFormat;

namespace {

QString fileOf(const QString &folder)
{
    // The file name comes from TrainingDb, so the tests follow whatever name the program uses.
    return folder + u'/' + TrainingDb::fileName();
}

void makeTables(const QString &folder)
{
    // QVERIFY inside a void helper returns only from the helper: the test is marked failed, but
    // the caller goes on.
    TrainingDb db(folder);
    QVERIFY(db.createMissingTables());
}

/** Anna (two exercises: 10 with questions 3 and 1 wrong, 11 with none) and Ben (one exercise, 2 wrong). */
void seed(const QString &folder)
{
    // The tables must exist before any row can be inserted.
    makeTables(folder);
    SqlConnection c(fileOf(folder));
    QVERIFY(c.exec("INSERT INTO Namen VALUES (1, 'Anna,17', 'Physics.qzd'), (2, 'Ben,', 'Chemistry.qze')"));
    QVERIFY(c.exec("INSERT INTO Dat VALUES (10, 1, '2024-03-10 09:00:00', 80, 125, 3, 2, 1), "
                   "(11, 1, '2024-03-11 09:30:00', 0, 12, 0, 0, 0), (12, 2, '2024-03-09 10:00:00', 50, 40, 2, 1, 1)"));
    QVERIFY(c.exec("INSERT INTO SplStand VALUES (1, 10, 3, 5, 1, 0), (2, 10, 1, 6, 1, 0), (3, 10, 2, 7, 0, 0), "
                   "(4, 11, 1, 0, 0, 1), (5, 12, 1, 4, 0, 0), (6, 12, 2, 5, 1, 0)"));
    // The counter tables are set to the highest numbers used, so numbers handed out later start
    // above them. In importOfTheSelectedExerciseAddsItLocally the local name counter is 7, so the
    // newly imported Ben becomes name 8.
    QVERIFY(c.exec("UPDATE NamenID SET ID1 = 2"));
    QVERIFY(c.exec("UPDATE DatID SET ID2 = 12"));
    QVERIFY(c.exec("UPDATE SplStandID SET ID3 = 6"));
}

QStringList rows(const QString &folder, const QString &sql)
{
    // Each call opens its own connection, so it reads what the window has committed rather than
    // anything cached in the window.
    SqlConnection c(fileOf(folder));
    return c.rows(sql);
}

/** The whole database, numbers included. */
QStringList everything(const QString &folder)
{
    // The leading 'N', 'D' and 'S' keep rows of different tables apart in one list, and the
    // counter values are included, so a change to any table or counter makes a comparison fail.
    return rows(folder, "SELECT 'N', * FROM Namen ORDER BY NameNr") +
           rows(folder, "SELECT 'D', * FROM Dat ORDER BY DatNr") +
           rows(folder, "SELECT 'S', * FROM SplStand ORDER BY SpielStandNr") + rows(folder, "SELECT ID1 FROM NamenID") +
           rows(folder, "SELECT ID2 FROM DatID") + rows(folder, "SELECT ID3 FROM SplStandID");
}

/** What the records say, without the numbers that an import hands out anew. */
QStringList contents(const QString &folder)
{
    // The row numbers are left out, so a re-import that renumbers still compares equal. The
    // details of each exercise are joined, in SpielStandNr order, into one field of
    // FrageNo:FrZeit:falsch:notsolved. For exercise 10 that is "3:5:1:0,1:6:1:0,2:7:0:0", and for
    // exercise 11, which has one detail, it is "1:0:0:1".
    return rows(folder, "SELECT N.Name, N.Datei, D.Datum, D.Score, D.Zeit, D.A, D.F, D.fertig, "
                        "(SELECT group_concat(FrageNo || ':' || FrZeit || ':' || falsch || ':' || notsolved) "
                        " FROM (SELECT * FROM SplStand S WHERE S.DatNr = D.DatNr ORDER BY SpielStandNr)) "
                        "FROM Namen N JOIN Dat D ON D.NameNr = N.NameNr ORDER BY N.Name, D.Datum");
}

QStringList column(const QTableWidget *grid, int c)
{
    QStringList out;
    // Assumes every cell has an item; item() gives null for an empty cell.
    for (int r = 0; r < grid->rowCount(); ++r)
        out << grid->item(r, c)->text();
    return out;
}

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    // The marker lets a comparison tell a missing file from an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

// Qt Test fixture: each private slot is one test, and init and cleanup run around each of them.
class TestScDataForm : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramFolder> m_program;
    // Made in init and dropped in cleanup, so queued answers and recorded boxes never carry over
    // from one test to the next.
    std::unique_ptr<base::ScriptedPrompter> m_prompter;
    // Holds the other installations' folders and the CSV output. It lives for the whole fixture
    // and is only emptied between tests.
    QTemporaryDir m_elsewhere;

    // The results folder of this installation, as the window itself reports it.
    QString local() const { return TScDataForm::localFolder(); }
    /** Another installation's results folder. */
    QString foreign() const { return m_elsewhere.filePath("School/Tallyrix"); }

    /** Chooses the row of a grid whose column holds text. */
    static void select(QTableWidget *grid, int c, const QString &text)
    {
        // indexOf gives -1 when the text is absent, and QVERIFY2 then fails with the text as its
        // message. Setting the current cell moves the grid's current row, and that row decides
        // what the dependent grid and strip show.
        const int r = int(column(grid, c).indexOf(text));
        QVERIFY2(r >= 0, qPrintable(text));
        grid->setCurrentCell(r, 0);
    }

private slots:
    void init()
    {
        m_program = std::make_unique<ProgramFolder>();
        m_prompter = std::make_unique<base::ScriptedPrompter>();
        // A German start-up locale gives a format the window visibly replaces while it is open.
        // exportAndImportGoRoundThroughTheWindow relies on this to see the window's own format and
        // its later restoration.
        InterfaceTexts::applyEnglish();
        ProgramDateFormat::captureStartup(QLocale(QLocale::German, QLocale::Germany));
        // An empty factory leaves the window's own progress dialog in use. Only the cancelling
        // tests install their own.
        TScDataForm::setProgressFactory({});
    }
    void cleanup()
    {
        // The factory is static, so a cancelling factory from one test would otherwise reach the
        // next test.
        TScDataForm::setProgressFactory({});
        // The folder is emptied and then made again, because m_elsewhere keeps the same path for
        // every test.
        QDir(m_elsewhere.path()).removeRecursively();
        QDir().mkpath(m_elsewhere.path());
        m_prompter.reset();
        m_program.reset();
        InterfaceTexts::applyEnglish();
    }

    void folderDecidesWhatIsShownAndWhatCanBeDone_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QStringList>("names");
        // Together with deletable, this shows that browsing another folder is read-only and only
        // offers copying its exercises here.
        QTest::addColumn<bool>("importable"); // an exercise of another results folder is at hand
        QTest::addColumn<bool>("deletable");
        // Both names appear wherever a seeded database sits in a results folder named with a
        // trailing separator.
        const QStringList both{"Anna,17", "Ben,"};
        QTest::newRow("local") << "local" << both << false << true;
        QTest::newRow("local, other case") << "LOCAL" << both << false << true;
        QTest::newRow("other results folder") << "foreign" << both << true << false;
        QTest::newRow("other results folder, other case") << "FOREIGN" << both << true << false;
        // A seeded database in a folder of any other name is ignored.
        QTest::newRow("a database in a folder of another name") << "other" << QStringList() << false << false;
        // The same foreign folder without its trailing separator shows nothing.
        QTest::newRow("results folder without the separator") << "unseparated" << QStringList() << false << false;
        QTest::newRow("results folder without a database") << "empty" << QStringList() << false << false;
    }
    void folderDecidesWhatIsShownAndWhatCanBeDone()
    {
        QFETCH(QString, which);
        QFETCH(QStringList, names);
        QFETCH(bool, importable);
        QFETCH(bool, deletable);
        seed(local());
        seed(foreign());
        const QString other = m_elsewhere.filePath("Results");
        seed(other);
        // A folder named in capitals is a results folder too.
        seed(m_elsewhere.filePath("Upper/TALLYRIX"));
        const QString empty = m_elsewhere.filePath("Empty/Tallyrix");
        QDir().mkpath(empty);
        // A snapshot of the foreign file's bytes proves that showing it writes nothing to it.
        const QByteArray foreignBefore = bytesOf(fileOf(foreign()));

        TScDataForm form;
        form.show();
        // The field starts at the local folder with a trailing separator.
        QCOMPARE(form.ComboEdit1()->text(), base::Folders::withSlash(local()));
        // Something else first, so that every row is a change of the field.
        form.ComboEdit1()->setText(QDir::rootPath());
        // The root folder holds no database, so the names grid empties.
        QCOMPARE(form.DBGrid1()->rowCount(), 0);
        const QHash<QString, QString> texts{
            {"local", local() + "/"},     {"LOCAL", local().toUpper() + "/"},
            {"foreign", foreign() + "/"}, {"FOREIGN", m_elsewhere.filePath("Upper/TALLYRIX/")},
            {"other", other + "/"},       {"unseparated", foreign()},
            {"empty", empty + "/"}};
        form.ComboEdit1()->setText(texts.value(which));
        QCOMPARE(column(form.DBGrid1(), 0), names);
        QCOMPARE(form.ToolButton3()->isEnabled(), importable);
        QCOMPARE(form.navigatorButton(1, 4)->isVisible(), deletable);
        QCOMPARE(form.navigatorButton(2, 4)->isVisible(), deletable);
        QCOMPARE(form.DBGrid1()->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(form.DBGrid3()->editTriggers(), QAbstractItemView::NoEditTriggers);
        if (names.isEmpty()) {
            QCOMPARE(form.DBGrid3()->rowCount(), 0);
        } else {
            // The exercises are those of the current name.
            QCOMPARE(column(form.DBGrid3(), 2), (QStringList{"80", "0"}));
            select(form.DBGrid1(), 0, "Ben,");
            QCOMPARE(column(form.DBGrid3(), 2), QStringList{"50"});
            // Column 1 shows the exercise time in a long format with the weekday.
            QCOMPARE(column(form.DBGrid3(), 1), QStringList{"Sat 09. Mar 2024, 10:00"});
        }
        QVERIFY(m_prompter->boxes.isEmpty());
        QCOMPARE(bytesOf(fileOf(foreign())), foreignBefore);
        QVERIFY(!QFileInfo::exists(fileOf(empty)));

        // SpeedButton1 returns to the local folder, which disables import again.
        form.SpeedButton1()->click();
        QCOMPARE(form.ComboEdit1()->text(), base::Folders::withSlash(local()));
        QCOMPARE(form.DBGrid1()->rowCount(), 2);
        QVERIFY(!form.ToolButton3()->isEnabled());
    }

    void aDamagedDatabaseElsewhereIsReportedAndShowsNothing()
    {
        seed(local());
        QDir().mkpath(foreign());
        // 4096 bytes of 'x' are not a database. One error box is shown, both grids stay empty, and
        // the file keeps its exact bytes, so the window neither repairs nor overwrites it.
        QVERIFY(base::saveFileSafely(fileOf(foreign()), QByteArray(4096, 'x')));
        TScDataForm form;
        form.show();
        form.ComboEdit1()->setText(foreign() + "/");
        QCOMPARE(m_prompter->boxes.size(), 1);
        QCOMPARE(m_prompter->boxes.first().kind, BoxKind::Error);
        QCOMPARE(form.DBGrid1()->rowCount(), 0);
        QCOMPARE(form.DBGrid3()->rowCount(), 0);
        QCOMPARE(bytesOf(fileOf(foreign())), QByteArray(4096, 'x'));
        // The window stays usable.
        form.SpeedButton1()->click();
        QCOMPARE(form.DBGrid1()->rowCount(), 2);
    }

    void browsingAcceptsOnlyResultsFolders()
    {
        seed(foreign());
        TScDataForm form;
        // The parent folder of a results folder is picked first. It is rejected with
        // NoValidDirectory, the queued Ok closes the box, and the field keeps the local folder.
        m_prompter->files.enqueue(m_elsewhere.filePath("School"));
        m_prompter->answers.enqueue(Button::Ok);
        form.ComboEdit1Browse()->click();
        QCOMPARE(m_prompter->boxes.size(), 1);
        QCOMPARE(m_prompter->boxes.first().text, InterfaceTexts::text(base::Text::NoValidDirectory));
        QCOMPARE(form.ComboEdit1()->text(), base::Folders::withSlash(local()));
        // Picking the results folder itself is accepted, and the window adds the trailing
        // separator.
        m_prompter->files.enqueue(foreign());
        form.ComboEdit1Browse()->click();
        QCOMPARE(form.ComboEdit1()->text(), foreign() + "/");
        QCOMPARE(form.DBGrid1()->rowCount(), 2);
    }

    void namesSortByTheClickedColumnTitle()
    {
        seed(local());
        // Cleo is added with number 3, so the initial order by column 2 reads 1, 2, 3.
        SqlConnection(fileOf(local())).exec("INSERT INTO Namen VALUES (3, 'Cleo,5', 'Biology.qzd')");
        TScDataForm form;
        form.show();
        QCOMPARE(column(form.DBGrid1(), 2), (QStringList{"1", "2", "3"}));
        select(form.DBGrid1(), 0, "Ben,");
        // A point 5 pixels inside the title of column 1, which sorts by questionnaire file when
        // clicked.
        const QPoint title(form.DBGrid1()->horizontalHeader()->sectionViewportPosition(1) + 5, 5);
        QTest::mouseClick(form.DBGrid1()->horizontalHeader()->viewport(), Qt::LeftButton, {}, title);
        QCOMPARE(column(form.DBGrid1(), 1), (QStringList{"Biology.qzd", "Chemistry.qze", "Physics.qzd"}));
        // The current learner stays current.
        QCOMPARE(form.DBGrid1()->item(form.DBGrid1()->currentRow(), 0)->text(), QStringLiteral("Ben,"));
        // sortNames does the same as a title click, from code.
        form.sortNames(0);
        QCOMPARE(column(form.DBGrid1(), 0), (QStringList{"Anna,17", "Ben,", "Cleo,5"}));
        form.sortNames(2);
        QCOMPARE(column(form.DBGrid1(), 2), (QStringList{"1", "2", "3"}));
    }

    void importOfTheSelectedExerciseAddsItLocally()
    {
        seed(foreign());
        makeTables(local());
        {
            // Anna is known here on the same questionnaire; her records go to her.
            SqlConnection c(fileOf(local()));
            // Anna already exists here with the same questionnaire file, so imported exercises
            // attach to her number 7 instead of making a new name.
            QVERIFY(c.exec("INSERT INTO Namen VALUES (7, 'Anna,17', 'Physics.qzd')"));
            QVERIFY(c.exec("UPDATE NamenID SET ID1 = 7"));
        }
        const QByteArray foreignBefore = bytesOf(fileOf(foreign()));
        TScDataForm form;
        form.show();
        form.ComboEdit1()->setText(foreign() + "/");
        select(form.DBGrid1(), 0, "Anna,17");
        select(form.DBGrid3(), 2, "80");
        // Import is clicked twice for the same exercise. No duplicate check stops this, so two
        // copies are made: Dat rows 1 and 2, each with its own copy of the three details.
        form.ToolButton3()->click();
        form.ToolButton3()->click();
        // Ben is unknown here, so importing his current exercise first creates name 8, one past
        // the local counter of 7. His exercise becomes Dat 3 with details 7 and 8.
        select(form.DBGrid1(), 0, "Ben,");
        form.ToolButton3()->click();
        // value(0) yields an empty box when the list is empty, so the failure message is safe to
        // build either way.
        QVERIFY2(m_prompter->boxes.isEmpty(), qPrintable(m_prompter->boxes.value(0).text));
        QCOMPARE(bytesOf(fileOf(foreign())), foreignBefore);

        QCOMPARE(rows(local(), "SELECT * FROM Namen ORDER BY NameNr"),
                 (QStringList{"7|Anna,17|Physics.qzd", "8|Ben,|Chemistry.qze"}));
        QCOMPARE(rows(local(), "SELECT * FROM Dat ORDER BY DatNr"),
                 (QStringList{"1|7|2024-03-10 09:00:00|80|125|3|2|1", "2|7|2024-03-10 09:00:00|80|125|3|2|1",
                              "3|8|2024-03-09 10:00:00|50|40|2|1|1"}));
        QCOMPARE(rows(local(), "SELECT * FROM SplStand ORDER BY SpielStandNr"),
                 (QStringList{"1|1|3|5|1|0", "2|1|1|6|1|0", "3|1|2|7|0|0", "4|2|3|5|1|0", "5|2|1|6|1|0", "6|2|2|7|0|0",
                              "7|3|1|4|0|0", "8|3|2|5|1|0"}));

        // The other installation's records can be exported as they are shown.
        const QString out = m_elsewhere.filePath("csv");
        QDir().mkpath(out);
        // One file name is queued for each table dialog. The window appends ".csv" and writes CRLF
        // line ends, and the shown foreign rows go out unchanged.
        for (const char *name : {"Namen", "Dat", "SplStand"})
            m_prompter->files.enqueue(out + u'/' + QLatin1String(name));
        form.ToolButton6()->click();
        QVERIFY(m_prompter->boxes.isEmpty());
        QCOMPARE(bytesOf(out + "/Namen.csv"),
                 QByteArray("NameNr,Name,IDNumber,Datei\r\n1,Anna,17,Physics.qzd\r\n2,Ben,,Chemistry.qze\r\n"));
        QCOMPARE(bytesOf(fileOf(foreign())), foreignBefore);

        // Back home the copies are there to see.
        form.SpeedButton1()->click();
        QCOMPARE(column(form.DBGrid1(), 0), (QStringList{"Anna,17", "Ben,"}));
        QCOMPARE(form.DBGrid3()->rowCount(), 2);
    }

    void deletingTakesTheDetailsWithIt()
    {
        seed(local());
        TScDataForm form;
        form.show();
        select(form.DBGrid1(), 0, "Anna,17");
        // With Cancel nothing is deleted, but the confirmation box was still shown.
        m_prompter->answers.enqueue(Button::Cancel);
        form.navigatorButton(1, 4)->click();
        QCOMPARE(rows(local(), "SELECT COUNT(*) FROM Dat"), QStringList{"3"});
        QCOMPARE(m_prompter->boxes.last().kind, BoxKind::Confirmation);
        // The question says whom, and that the exercises go too.
        QCOMPARE(m_prompter->boxes.last().text, QStringLiteral("Delete Anna,17 (Physics.qzd) with all 2 exercises?"));

        // With Ok, Anna, her exercises 10 and 11 and their details 1 to 4 go, leaving Ben's
        // exercise 12 with details 5 and 6.
        m_prompter->answers.enqueue(Button::Ok);
        form.navigatorButton(1, 4)->click();
        QCOMPARE(rows(local(), "SELECT NameNr FROM Namen"), QStringList{"2"});
        QCOMPARE(rows(local(), "SELECT DatNr FROM Dat"), QStringList{"12"});
        QCOMPARE(rows(local(), "SELECT SpielStandNr FROM SplStand ORDER BY 1"), (QStringList{"5", "6"}));
        QCOMPARE(column(form.DBGrid1(), 0), QStringList{"Ben,"});
        QCOMPARE(column(form.DBGrid3(), 2), QStringList{"50"});

        m_prompter->answers.enqueue(Button::Ok);
        // Deleting Ben's only exercise removes it and its details but keeps his name row.
        form.navigatorButton(2, 4)->click();
        QVERIFY2(m_prompter->boxes.last().text.startsWith(QStringLiteral("Delete the exercise of Ben, from ")),
                 qPrintable(m_prompter->boxes.last().text));
        QCOMPARE(rows(local(), "SELECT COUNT(*) FROM Dat"), QStringList{"0"});
        QCOMPARE(rows(local(), "SELECT COUNT(*) FROM SplStand"), QStringList{"0"});
        QCOMPARE(rows(local(), "SELECT NameNr FROM Namen"), QStringList{"2"});
        QCOMPARE(form.DBGrid3()->rowCount(), 0);
        QVERIFY(m_prompter->unexpected.isEmpty());
    }

    void navigatorMovesThroughTheRows()
    {
        seed(local());
        TScDataForm form;
        form.show();
        // The first exercise is current when the window opens.
        QCOMPARE(form.DBGrid3()->currentRow(), 0);
        // Exercise 11 has no wrong answers, so the first strip cell is empty.
        form.navigatorButton(2, 3)->click();
        QCOMPARE(form.DBGrid3()->currentRow(), 1);
        QCOMPARE(form.stripTexts().first(), QString());
        // Back on exercise 10, the wrong questions 3 and 1 show in ascending order, followed by
        // empty cells.
        form.navigatorButton(2, 1)->click();
        QCOMPARE(form.stripTexts().mid(0, 3), (QStringList{"1", "3", ""}));
        // Moving to Ben shows his one wrong question, 2.
        form.navigatorButton(1, 2)->click();
        QCOMPARE(form.stripTexts().mid(0, 2), (QStringList{"2", ""}));
        form.navigatorButton(1, 0)->click();
        QCOMPARE(column(form.DBGrid3(), 2), (QStringList{"80", "0"}));
    }

    void stripShowsTheWrongQuestionsAndKeepsAColumn()
    {
        seed(local());
        {
            // More wrong answers than one row holds.
            SqlConnection c(fileOf(local()));
            // Twenty wrong answers with questions 30 down to 11 are added to Ben's exercise 12.
            // Together with his question 2, that makes 21 texts.
            for (int i = 0; i < 20; ++i)
                c.exec("INSERT INTO SplStand VALUES (?, 12, ?, 1, 1, 0)", {100 + i, 30 - i});
        }
        TScDataForm form;
        form.resize(700, 600);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // At this window size the strip holds 15 columns, and with only two wrong answers it fills
        // a single row.
        QCOMPARE(form.stripColumns(), 15);
        QCOMPARE(form.stripTexts().size(), 15);
        QCOMPARE(form.stripTexts().mid(0, 3), (QStringList{"1", "3", ""}));
        QVERIFY(inkPixels(form.strip()) > 0);

        select(form.DBGrid1(), 0, "Ben,");
        QStringList expected{"2"};
        for (int n = 11; n <= 30; ++n)
            expected << QString::number(n);
        // The strip sorts the questions ascending whatever order they were inserted in.
        QCOMPARE(form.stripTexts().mid(0, 21), expected);
        // The last row is padded with empty cells, so the text count is always a whole number of
        // rows.
        QCOMPARE(form.stripTexts().size() % form.stripColumns(), 0);

        // The window keeps a minimum width, so the strip itself is made narrow, step by step down to nothing.
        for (const int width : {300, 120, 40, 5, 1, 0}) {
            form.strip()->resize(width, form.strip()->height());
            // Even at zero width at least one column remains, and no question is dropped.
            QVERIFY2(form.stripColumns() >= 1, qPrintable(QString::number(width)));
            QVERIFY(form.stripTexts().size() >= expected.size());
        }
        form.resize(1000, 600);
        QCoreApplication::processEvents();
        QVERIFY(form.stripColumns() > 1);
        // When wide, each cell is between 30 and 55 pixels.
        QVERIFY(form.strip()->width() / form.stripColumns() <= 55);
        QVERIFY(form.strip()->width() / form.stripColumns() >= 30);
    }

    void exportAndImportGoRoundThroughTheWindow()
    {
        seed(local());
        // The commas in this name and file name check CSV quoting. The export splits the name at
        // its first comma into Name and IDNumber, and quotes any field that still holds a comma.
        SqlConnection(fileOf(local())).exec("INSERT INTO Namen VALUES (3, 'Smith, J,7', 'quiz,one.qzd')");
        SqlConnection(fileOf(local())).exec("INSERT INTO Dat VALUES (13, 3, '2024-01-02 00:00:00', 10, 5, 1, 1, 1)");
        const QStringList before = contents(local());
        const QString out = m_elsewhere.filePath("csv");
        QDir().mkpath(out);
        QFile(out + "/Dat.csv").open(QIODevice::WriteOnly);

        auto form = std::make_unique<TScDataForm>();
        form->show();
        // While the window is open, the program uses the window's own short-date format, and
        // Dat.csv is written in it with a finished flag of 1 shown as True.
        QCOMPARE(ProgramDateFormat::current().shortDate, QStringLiteral("MM/dd/yyyy"));
        m_prompter->files.enqueue(out + "/Namen");
        m_prompter->files.enqueue(out + "/Dat.csv");
        m_prompter->files.enqueue(out + "/SplStand");
        m_prompter->answers.enqueue(Button::Yes); // Dat.csv is there already
        form->ToolButton6()->click();
        // Each save dialog proposes the table name, without an extension.
        QCOMPARE(m_prompter->fileRequests.size(), 3);
        QCOMPARE(m_prompter->fileRequests.at(0).fileName, QStringLiteral("Namen"));
        QCOMPARE(m_prompter->fileRequests.at(1).fileName, QStringLiteral("Dat"));
        QCOMPARE(m_prompter->fileRequests.at(2).fileName, QStringLiteral("SplStand"));
        QCOMPARE(m_prompter->boxes.size(), 1);
        QVERIFY(bytesOf(out + "/Namen.csv").startsWith("NameNr,Name,IDNumber,Datei\r\n1,Anna,17,Physics.qzd\r\n"));
        QVERIFY(bytesOf(out + "/Dat.csv").contains("\r\n13,3,01/02/2024,10,5,1,1,True\r\n"));

        // The names go out in the order of the column last clicked.
        form->sortNames(1);
        m_prompter->files.enqueue(out + "/Sorted");
        m_prompter->files.enqueue(std::nullopt);
        m_prompter->files.enqueue(std::nullopt);
        form->ToolButton6()->click();
        // The file is read back as Windows-1252 text. Rows 1 to 3 after the header follow the
        // file-name sort.
        QCOMPARE(base::decode1252(bytesOf(out + "/Sorted.csv")).split("\r\n").mid(1, 3),
                 (QStringList{"2,Ben,,Chemistry.qze", "1,Anna,17,Physics.qzd", "3,Smith,\" J,7\",\"quiz,one.qzd\""}));
        QCOMPARE(m_prompter->boxes.size(), 1);

        // Empty the database, and take everything back from the files.
        SqlConnection(fileOf(local())).exec("DELETE FROM SplStand");
        SqlConnection(fileOf(local())).exec("DELETE FROM Dat");
        SqlConnection(fileOf(local())).exec("DELETE FROM Namen");
        // Import asks for a folder, not for individual files.
        m_prompter->files.enqueue(out);
        form->ToolButton8()->click();
        QCOMPARE(m_prompter->boxes.size(), 1);
        // Only the contents must match; the record numbers may differ after the re-import.
        QCOMPARE(contents(local()), before);
        // Still in the order of the questionnaire files.
        QCOMPARE(column(form->DBGrid1(), 0), (QStringList{"Ben,", "Anna,17", "Smith, J,7"}));

        // A second window keeps the format; the last to close puts the start-up one back.
        auto second = std::make_unique<TScDataForm>();
        form.reset();
        QCOMPARE(ProgramDateFormat::current().shortDate, QStringLiteral("MM/dd/yyyy"));
        second.reset();
        QCOMPARE(ProgramDateFormat::current(), ProgramDateFormat::startup());
    }

    void brokenCsvFilesChangeNothing_data()
    {
        QTest::addColumn<QString>("file");
        // The message holds %1, which is filled with the file's native path.
        QTest::addColumn<QByteArray>("bytes"); // empty: the file is missing
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << "Dat.csv" << QByteArray() << "Could not find the file:\r\n%1";
        QTest::newRow("too many fields")
            << "SplStand.csv"
            << QByteArray("SpielStandNr,DatNr,FrageNo,FrZeit,falsch,notsolved\r\n1,10,3,5,True,False,extra\r\n")
            << "File %1 is corrupted!\r\n";
        // The field count is taken from the second line (4 fields), so the third line with 5
        // fields marks the file as corrupted.
        QTest::newRow("a single-word header counts the second line")
            << "Namen.csv" << QByteArray("Names\r\n1,Anna,17,Physics.qzd\r\n2,Ben,,Chemistry.qze,x\r\n")
            << "File %1 is corrupted!\r\n";
    }
    void brokenCsvFilesChangeNothing()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        seed(local());
        const QString out = m_elsewhere.filePath("csv");
        TScDataForm form;
        form.show();
        {
            TrainingDb db(local());
            // Fresh CSV files are written first, so exactly one file is then removed or damaged.
            QVERIFY(records::RecordsTransfer::exportTables(db, out));
        }
        const QString path = out + u'/' + file;
        QFile::remove(path);
        if (!bytes.isEmpty())
            QVERIFY(base::saveFileSafely(path, bytes));
        const QStringList before = everything(local());
        m_prompter->files.enqueue(out);
        form.ToolButton8()->click();
        QCOMPARE(m_prompter->boxes.size(), 1);
        QCOMPARE(m_prompter->boxes.first().kind, BoxKind::Error);
        // Each failure gives exactly one error box and one error beep.
        QCOMPARE(m_prompter->beeps, QList<Beep>{Beep::Error});
        const QString expected = message.arg(QDir::toNativeSeparators(path));
        QVERIFY2(m_prompter->boxes.first().text.startsWith(expected), qPrintable(m_prompter->boxes.first().text));
        // The database, counters included, is unchanged, so a failed import leaves nothing
        // half-done.
        QCOMPARE(everything(local()), before);

        // Cancelling the folder dialog does nothing at all.
        m_prompter->files.enqueue(std::nullopt);
        form.ToolButton8()->click();
        // Cancelling the folder dialog adds no second box.
        QCOMPARE(m_prompter->boxes.size(), 1);
    }

    void cancelDuringImportLeavesTheDatabaseUnchanged()
    {
        seed(local());
        const QString out = m_elsewhere.filePath("csv");
        {
            TrainingDb db(local());
            QVERIFY(records::RecordsTransfer::exportTables(db, out));
        }
        const QStringList before = everything(local());
        int made = 0;
        // The person presses Cancel as soon as the bar is there; the first learner has been written by then.
        TScDataForm::setProgressFactory([&](QWidget *parent) {
            ++made;
            auto *dialog = new QProgressDialog(parent);
            QTimer::singleShot(0, dialog, &QProgressDialog::cancel);
            return dialog;
        });
        TScDataForm form;
        form.show();
        m_prompter->files.enqueue(out);
        form.ToolButton8()->click();
        QCOMPARE(made, 1);
        // The first learner had already been written when the cancel came, yet nothing of it
        // remains, counters included.
        QCOMPARE(everything(local()), before);
        QCOMPARE(m_prompter->boxes.size(), 1);
        QCOMPARE(m_prompter->boxes.first().text, records::RecordsTransfer::cancelledText());

        // A cancelled export leaves no file behind.
        const QString none = m_elsewhere.filePath("none");
        QDir().mkpath(none);
        for (const char *name : {"Namen", "Dat", "SplStand"})
            m_prompter->files.enqueue(none + u'/' + QLatin1String(name));
        form.ToolButton6()->click();
        QCOMPARE(made, 2);
        // Hidden files are listed too, so no partial file of any kind is left.
        QVERIFY(QDir(none).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }

    void restructureSaysSoOnlyWhenEverythingWorked()
    {
        seed(local());
        const QStringList before = everything(local());
        // Restructuring returns true, gives one Information box and one default beep, and leaves
        // every row and counter as it was.
        QVERIFY(TScDataForm::restructureDatabase());
        QCOMPARE(m_prompter->boxes.size(), 1);
        QCOMPARE(m_prompter->boxes.first().kind, BoxKind::Information);
        QCOMPARE(m_prompter->boxes.first().text, QStringLiteral("Database is restructured!"));
        QCOMPARE(m_prompter->beeps, QList<Beep>{Beep::Default});
        QCOMPARE(everything(local()), before);
        // The restructuring window leaves the date format alone and goes.
        QCOMPARE(ProgramDateFormat::current(), ProgramDateFormat::startup());

        // Another program holds the database: no success is reported.
        SqlConnection other(fileOf(local()));
        // BEGIN IMMEDIATE takes the write lock on this second connection, so the restructure finds
        // the database busy and fails with the busy text. ROLLBACK then releases the lock and
        // drops the held row.
        QVERIFY(other.exec("BEGIN IMMEDIATE"));
        QVERIFY(other.exec("INSERT INTO Namen VALUES (9, 'Held,', 'x.qzd')"));
        QVERIFY(!TScDataForm::restructureDatabase());
        QCOMPARE(m_prompter->boxes.size(), 2);
        QCOMPARE(m_prompter->boxes.last().kind, BoxKind::Error);
        QCOMPARE(m_prompter->boxes.last().text, InterfaceTexts::text(base::Text::DatabaseBusyCloseApplications));
        QVERIFY(other.exec("ROLLBACK"));

        // Nor when the person cancels it.
        TScDataForm::setProgressFactory([](QWidget *parent) {
            auto *dialog = new QProgressDialog(parent);
            QTimer::singleShot(0, dialog, &QProgressDialog::cancel);
            return dialog;
        });
        QVERIFY(!TScDataForm::restructureDatabase());
        QVERIFY(!m_prompter->boxes.last().text.contains("restructured"));
    }

    void mainWindowCommandsMakeMaintenanceWindows()
    {
        // The network folder is made before the main window is built.
        m_program->makeNetworkFolder();
        shell::TQuizForm w;
        // Each of the two commands opens its own maintenance window; only the first is checked to
        // be a TScDataForm.
        w.item("Uebungsdaten")->trigger();
        w.item("ToolButton7")->trigger();
        QList<QMdiSubWindow *> subs = w.childArea()->subWindowList();
        QCOMPARE(subs.size(), 2);
        QVERIFY(qobject_cast<TScDataForm *>(subs.at(0)->widget()));
        QVERIFY(subs.at(0)->widget() != subs.at(1)->widget());
        QVERIFY(m_prompter->boxes.isEmpty());

        // Pack1 restructures the database directly, opens no further window, and reports success
        // once.
        w.item("Pack1")->trigger();
        QCOMPARE(w.childArea()->subWindowList().size(), 2);
        QCOMPARE(m_prompter->boxes.size(), 1);
        QCOMPARE(m_prompter->boxes.first().text, QStringLiteral("Database is restructured!"));
        QVERIFY(!shell::TQuizForm::restructureAtOnce());
        for (QMdiSubWindow *sub : subs)
            sub->close();
        // Closed subwindows are deleted later; flushing the deferred deletes lets the last window
        // restore the start-up format before the check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(ProgramDateFormat::current(), ProgramDateFormat::startup());
    }

    void windowShowsItsTextsAndNothingClipped()
    {
        seed(local());
        TScDataForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.windowTitle(), QStringLiteral("Memory: trainig record"));
        QCOMPARE(form.GroupBox1()->title(), QStringLiteral("INCORRECTLY ANSWERED QUESTIONS"));
        QCOMPARE(form.DBGrid1()->horizontalHeaderItem(0)->text(), QStringLiteral("Name of trainees"));
        // The first names column is expected at 269 pixels wide.
        QCOMPARE(form.DBGrid1()->columnWidth(0), 269);
        QCOMPARE(form.ToolButton8()->toolTip(), QStringLiteral("Import CSV files."));
        QCOMPARE(form.navigatorButton(1, 4)->toolTip(), QStringLiteral("Delete record"));
        QCOMPARE(form.SpeedButton1()->text(), QStringLiteral("&Local"));
        saveShot(&form, QStringLiteral("scdata"));
        form.grab().save(QStringLiteral("/tmp/scdata-window.png"));
        // Every control is expected to carry a name.
        QCOMPARE(controlsWithoutName(&form), QStringList());

        // A language switch reaches the open window at once.
        InterfaceTexts::applyGerman();
        QVERIFY(form.windowTitle() != QStringLiteral("Memory: trainig record"));
        QCOMPARE(form.windowTitle(), InterfaceTexts::text(base::Text::TrainingRecordMemory));
        QCOMPARE(form.DBGrid3()->horizontalHeaderItem(4)->text(), InterfaceTexts::text(base::Text::NoSolved));
        saveShot(&form, QStringLiteral("scdata-de"));
        form.grab().save(QStringLiteral("/tmp/scdata-window-de.png"));
    }
};

QTEST_MAIN(TestScDataForm)
#include "test_scdata_form.moc"
