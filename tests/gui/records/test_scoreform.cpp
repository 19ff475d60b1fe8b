/*
 * Drives the results window through its browse and quiz modes against a small training database
 * built for each test, and checks the ranked grid, its look and layout, the date formats, error
 * handling, CSV export, the report and data-sheet previews, printing and language switches. Qt
 * Test runs init before every test function and cleanup after it, so each test gets a fresh
 * settings object and form on top of the shared window fixture. makeRecords fills the tables, and
 * choose selects a questionnaire, which makes the grid load. runQuizMode queues a handler that
 * receives the modal form, lets a check look inside, then clicks OK. Dialog answers, chosen files
 * and preview handlers are queued on the prompter before the call that consumes them.
 */
#include <memory>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "RecordsWindowTest.h"
#include "base/core/Clock.h"
#include "base/core/Folders.h"
#include "base/core/InterfaceTexts.h"
#include "base/core/ScriptedPrompter.h"
#include "base/ui/WidgetPrompter.h"
#include "common/ProgramFolder.h"
#include "common/SqlConnection.h"
#include "common/WindowChecks.h"
#include "questionnaire/core/TeacherPassword.h"
#include "questionnaire/ui/TPasswordForm.h"
#include "records/core/TrainingDb.h"
#include "records/ui/ResultsModel.h"
#include "records/ui/TScoreForm.h"
#include "shell/core/DateFormat.h"
#include "shell/core/SettingsFile.h"
#include "shell/ui/TQuizForm.h"

using namespace examora;
using base::Button;
using base::InterfaceTexts;
using records::ResultsModel;
using records::TScoreForm;
using shell::DateFormat;
using shell::ProgramDateFormat;

namespace {

int pdfPages(const QByteArray &pdf)
{
    // The negative lookahead counts page objects but skips the "/Type /Pages" tree node, so a
    // one-page PDF yields 1 and not 2.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
    // Latin-1 maps each byte to one character, so binary stream data cannot break the decoding
    // while the text markers are counted.
    return int(QString::fromLatin1(pdf).count(page));
}

/** What a preview shows, painted into a PDF in memory. */
QByteArray previewPdf(const base::PagePainter &paint)
{
    // The buffer collects the whole PDF in memory, so no file is needed to count its pages.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner scope ends the writer before the buffer is read, so everything it produced is
        // in the bytes returned.
        QPdfWriter writer(&buffer);
        // A painter that reports failure yields an empty array, which pdfPages counts as zero
        // pages.
        if (!paint(writer))
            return {};
    }
    return buffer.data();
}

/** A language file's lines: the English texts, with the given lines in other words. */
QStringList languageLines(const QMap<int, QString> &changed)
{
    // Starts from the English text of every line, so only the lines in `changed` differ from
    // English.
    QStringList lines;
    for (int i = 0; i < InterfaceTexts::LanguageFileLines; ++i) {
        QString text = InterfaceTexts::englishLine(i);
        if (i >= 229 && i - 227 < InterfaceTexts::Count)
            text = InterfaceTexts::english(i - 227);
        // A line named in `changed` replaces the English text; every other line keeps it.
        lines << changed.value(i, text);
    }
    return lines;
}

// Of the five names in makeRecords, four belong to this questionnaire; the other file,
// Chemistry.qze, has one name.
const QString Physics = QStringLiteral("Physics.qzd");

} // namespace

// Each test builds its own records and drives one TScoreForm through the prompter that the fixture
// base provides.
class TestScoreForm : public QObject, RecordsWindowTest
{
    Q_OBJECT

    std::unique_ptr<shell::SettingsFile> m_settings;
    // Created in init from the settings above and dropped in cleanup before those settings.
    std::unique_ptr<TScoreForm> m_form;

    /**
     * Today is Sunday 10 March 2024, so the window starts with 10 January and 11 March. Physics holds two
     * ranked exercises that tie (Anna today, Ben without an ID yesterday) and some that stay out.
     */
    void makeRecords()
    {
        // Every test that calls this starts from empty tables, so the row counts asserted later
        // depend only on these inserts.
        QVERIFY(createEmptyRecords());
        // The connection closes when this function returns, before the form opens the file itself.
        SqlConnection sql(databaseFile());
        QVERIFY(
            sql.exec("INSERT INTO Namen VALUES (1, 'Anna,17', 'Physics.qzd'), (2, 'Ben,', 'Physics.qzd'), "
                     "(3, 'Cleo,5', 'Physics.qzd'), (4, 'Dan,1', 'Chemistry.qze'), (5, 'Smith, J,7', 'Physics.qzd')"));
        // Of the seven exercises, only the first two fall in the starting date range for the
        // Physics file; both score 80 in 125 s, which is what makes them tie.
        QVERIFY(sql.exec("INSERT INTO Dat (DatNr, NameNr, Datum, Score, Zeit, A, F, fertig) VALUES "
                         "(1, 1, '2024-03-10 09:00:00', 80, 125, 5, 1, 1),"
                         "(2, 2, '2024-03-09 10:00:00', 80, 125, 5, 1, 1),"
                         // On the end date, a repetition, unfinished, another file, before the start date.
                         "(3, 3, '2024-03-11 08:00:00', 100, 30, 5, 0, 1),"
                         "(4, 3, '2024-03-08 08:00:00', -1, 30, 5, 0, 1),"
                         "(5, 3, '2024-03-08 08:00:00', 100, 30, 5, 0, 0),"
                         "(6, 4, '2024-03-08 08:00:00', 90, 30, 5, 0, 1),"
                         "(7, 5, '2024-01-09 12:00:00', 50, 61, 5, 2, 1)"));
        // Rows for the data sheet; the data sheet test expects two pages from them.
        QVERIFY(sql.exec("INSERT INTO SplStand VALUES (1, 1, 3, 5, 1, 0), (2, 1, 1, 5, 1, 0), (3, 1, 2, 5, 0, 0), "
                         "(4, 2, 1, 5, 0, 0)"));
    }

    /** The grid's rows as rank|name|score|min|sec. */
    QStringList gridRows() const
    {
        // The Datum column is left out because its text depends on the display format; the tests
        // check it on its own.
        QStringList out;
        const ResultsModel *m = m_form->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList cells;
            // The loop stops before ResultsModel::Datum, so the cells are rank, name, score, min
            // and sec, in that order.
            for (int c = 0; c < ResultsModel::Datum; ++c)
                cells << m->index(r, c).data().toString();
            out << cells.join(u'|');
        }
        return out;
    }

    void choose(const QString &file)
    {
        // findText gives -1 for a name that is not listed, which clears the selection, and the
        // QCOMPARE below then fails instead of loading the wrong file.
        m_form->ComboBox1()->setCurrentIndex(m_form->ComboBox1()->findText(file));
        QCOMPARE(m_form->ComboBox1()->currentText(), file);
    }

    /** Runs the quiz mode; `inside` looks at the shown window before OK closes it. */
    void runQuizMode(const QString &file, const std::function<void()> &inside)
    {
        // The handler captures by reference, which holds because showQuiz returns only after the
        // handler has run; it returns 0 for any dialog that is not a TScoreForm.
        m_prompter->dialogs.enqueue([&](QObject *d) {
            auto *form = qobject_cast<TScoreForm *>(d);
            if (!form)
                return 0;
            // The form is shown and given 20 ms so that the layout and painting have happened
            // before `inside` inspects geometry or grabs pixels.
            form->show();
            QTest::qWait(20);
            inside();
            form->OK()->click();
            // Returns the dialog result that the OK click set.
            return int(form->result());
        });
        // The queued handler must be in place before this call, which opens the modal window.
        m_form->showQuiz(file);
    }

private slots:
    void init()
    {
        // The shared fixture setup comes first, so that the settings and the form are built inside
        // it.
        setUpWindowTest();
        m_settings = std::make_unique<shell::SettingsFile>();
        // The form takes the settings by reference, so the settings must outlive it.
        m_form = std::make_unique<TScoreForm>(*m_settings);
    }
    void cleanup()
    {
        // The form is released first, then the settings it was built on, then the fixture, which
        // reverses the order of init.
        m_form.reset();
        m_settings.reset();
        tearDownWindowTest();
    }

    void browseModeRanksTheChosenQuestionnaire()
    {
        makeRecords();
        // Browse mode opens modeless and with a fixed list; the quiz mode test checks the opposite
        // for both.
        m_form->showBrowse();
        QVERIFY(m_form->isVisible());
        QVERIFY(!m_form->isModal());
        QCOMPARE(m_form->ComboBox1()->isEditable(), false);
        // The two questionnaire files in the records, with Chemistry.qze first; nothing is
        // selected yet, so the grid stays empty.
        QCOMPARE(m_form->ComboBox1()->count(), 2);
        QCOMPARE(m_form->ComboBox1()->itemText(0), QStringLiteral("Chemistry.qze"));
        QCOMPARE(m_form->ComboBox1()->currentText(), QString());
        QCOMPARE(m_form->model()->rowCount(), 0);
        QCOMPARE(m_form->windowTitle(), QStringLiteral("Results table"));
        QCOMPARE(m_form->DateEdit1()->date(), QDate(2024, 1, 10));
        QCOMPARE(m_form->DateEdit2()->date(), QDate(2024, 3, 11));

        // Today is in, the end date is out; the tie gets two ranks; 125 s are 2 min 5 s.
        choose(Physics);
        // 125 s splits into 125 / 60 = 2 min and 125 % 60 = 5 s; both score 80, yet the ranks are
        // 1 and 2, not a shared 1.
        QCOMPARE(gridRows(), (QStringList{"1|Anna,17|80|2|5", "2|Ben,|80|2|5"}));
        // The title gains the chosen file name and the application name once a questionnaire is
        // chosen.
        QCOMPARE(m_form->windowTitle(),
                 QStringLiteral("Results table: Physics.qzd - ") + QApplication::applicationName());
        // The date cell uses the long display form, with the weekday, and two spaces before the
        // time.
        QCOMPARE(m_form->model()->index(0, ResultsModel::Datum).data().toString(),
                 QStringLiteral("Sun, 10. Mar. 2024  09:00"));

        // The dates move the range at once.
        m_form->DateEdit2()->setDate(QDate(2024, 3, 12));
        // Moving the end date to 12 March admits the 100% exercise of 11 March, 30 s being 0 min
        // 30 s, which ranks above the tied pair.
        QCOMPARE(gridRows().value(0), QStringLiteral("1|Cleo,5|100|0|30"));
        m_form->DateEdit1()->setDate(QDate(2024, 1, 9));
        // Moving the start date to 9 January admits the January exercise as the fourth row; the
        // repetition, the unfinished exercise and the Chemistry one still stay out.
        QCOMPARE(gridRows().size(), 4);
        // The name keeps its inner comma, and 61 s shows as 1 min 1 s.
        QCOMPARE(gridRows().last(), QStringLiteral("4|Smith, J,7|50|1|1"));
        // Changing dates raises no message box.
        QVERIFY(m_prompter->boxes.isEmpty());
    }

    void gridLooksAsDesigned()
    {
        makeRecords();
        m_form->showBrowse();
        choose(Physics);
        // The grid is read-only, selects whole rows, allows several rows and lets the user resize
        // the columns.
        QTableView *grid = m_form->DBGrid1();
        QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(grid->selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(grid->selectionMode(), QAbstractItemView::ExtendedSelection);
        QCOMPARE(grid->horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);
        // Designed minimum widths for rank, name, score, min, sec and date, in column order.
        const int widths[] = {42, 295, 75, 42, 42, 150};
        // The designed widths at least, and every title whole in its column in the face drawn here.
        const QFontMetrics titleFont(m_form->model()->headerData(0, Qt::Horizontal, Qt::FontRole).value<QFont>());
        for (int c = 0; c < 6; ++c) {
            QVERIFY(grid->columnWidth(c) >= widths[c]);
            QVERIFY2(grid->columnWidth(c) >= titleFont.horizontalAdvance(m_form->model()->titles().at(c)) + 6,
                     qPrintable(m_form->model()->titles().at(c)));
        }
        // The date column must also fit the longest kind of cell text, measured in the cell's own
        // font.
        const QFontMetrics dateFont(m_form->model()->index(0, ResultsModel::Datum).data(Qt::FontRole).value<QFont>());
        QVERIFY(grid->columnWidth(ResultsModel::Datum) >=
                dateFont.horizontalAdvance(m_form->model()->index(0, ResultsModel::Datum).data().toString()));
        // The whole grid fits the window as it opens.
        QVERIFY(grid->horizontalHeader()->length() <= grid->viewport()->width());
        QCOMPARE(m_form->model()->titles(), (QStringList{"Rank", "Name", "% correct", "Min", "Sec", "Date"}));
        // The colours as a person sees them: a cell's background away from its text.
        grid->clearSelection();
        grid->setCurrentIndex(QModelIndex());
        const QImage picture = grid->viewport()->grab().toImage();
        auto colourAt = [&](int column) {
            // The second row is sampled 3 px in from its top-right corner, where right-aligned or
            // left-aligned text does not reach.
            const QRect cell = grid->visualRect(m_form->model()->index(1, column));
            return QColor(picture.pixel(cell.right() - 3, cell.top() + 3));
        };
        QCOMPARE(colourAt(ResultsModel::Rang), QColor(240, 202, 166));
        QCOMPARE(colourAt(ResultsModel::Name), QColor(192, 220, 192));
        QCOMPARE(colourAt(ResultsModel::Score), QColor(240, 251, 255));
        // The Min column follows the platform palette instead of a fixed colour.
        QCOMPARE(colourAt(ResultsModel::Min), QApplication::palette().color(QPalette::ToolTipBase));
        QCOMPARE(colourAt(ResultsModel::Datum), QColor(192, 220, 192));
        const QModelIndex rank = m_form->model()->index(0, ResultsModel::Rang);
        // Rank cells use a bold 17 px font, name cells 13 px, and the header 15 px.
        QCOMPARE(rank.data(Qt::FontRole).value<QFont>().pixelSize(), 17);
        QVERIFY(rank.data(Qt::FontRole).value<QFont>().bold());
        QCOMPARE(m_form->model()->index(0, ResultsModel::Name).data(Qt::FontRole).value<QFont>().pixelSize(), 13);
        QCOMPARE(m_form->model()->index(0, ResultsModel::Sec).data(Qt::ForegroundRole).value<QBrush>().color(),
                 QColor(0, 0, 128));
        QCOMPARE(m_form->model()->headerData(0, Qt::Horizontal, Qt::FontRole).value<QFont>().pixelSize(), 15);
    }

    void quizModeIsPresetAndModal()
    {
        makeRecords();
        // In quiz mode the list is editable and preset to the file, and OK takes the place of the
        // print button.
        runQuizMode(Physics, [&] {
            QVERIFY(m_form->ComboBox1()->isEditable());
            QCOMPARE(m_form->ComboBox1()->currentText(), Physics);
            QCOMPARE(m_form->ComboBox1()->count(), 2);
            QCOMPARE(gridRows().size(), 2);
            QCOMPARE(m_form->windowTitle(),
                     QStringLiteral("Results table: Physics.qzd - ") + QApplication::applicationName());
            QVERIFY(m_form->OK()->isVisible());
            QVERIFY(!m_form->PrintButton()->isVisible());
        });
        // Clicking OK has closed the modal window.
        QVERIFY(!m_form->isVisible());
        QVERIFY(m_prompter->unexpected.isEmpty());
        // Hidden, the list is emptied; a questionnaire without finished exercises shows its name over an empty grid.
        QCOMPARE(m_form->ComboBox1()->count(), 0);
        // A file with no records still opens, with its name in the title and an empty grid.
        runQuizMode(QStringLiteral("New.qze"), [&] {
            QCOMPARE(m_form->model()->rowCount(), 0);
            QVERIFY(m_form->windowTitle().startsWith(QStringLiteral("Results table: New.qze - ")));
        });
        QVERIFY(m_prompter->boxes.isEmpty());
    }

    void layoutFollowsTheMode_data()
    {
        // An invalid QSize means that the form keeps its designed size; the second row enlarges it
        // before it is shown.
        QTest::addColumn<QSize>("size");
        QTest::newRow("designed") << QSize();
        QTest::newRow("larger") << QSize(1000, 640);
    }
    void layoutFollowsTheMode()
    {
        QFETCH(QSize, size);
        makeRecords();
        if (size.isValid())
            m_form->resize(size);
        auto closeAtTheRightEnd = [&] {
            // The Close button must end within 8 px of the toolbar's right edge, with the first
            // tool button visible and wholly to its left.
            const QRect bar = m_form->ToolBar1()->geometry();
            const QRect close = m_form->CloseButton()->geometry();
            QVERIFY2(close.right() >= bar.width() - 8, qPrintable(QString::number(close.right())));
            QVERIFY(m_form->ToolButton1()->width() > 0);
            QVERIFY(m_form->ToolButton1()->geometry().right() < close.left());
        };
        m_form->showBrowse();
        choose(Physics);
        // In browse mode the grid runs from just below the toolbar to the form's bottom edge.
        const QRect browseGrid = m_form->DBGrid1()->geometry();
        QCOMPARE(browseGrid.bottom() + 1, m_form->height());
        QCOMPARE(browseGrid.top(), m_form->ToolBar1()->geometry().bottom() + 1);
        QVERIFY(!m_form->OK()->isVisible());
        QVERIFY(m_form->PrintButton()->isVisible());
        closeAtTheRightEnd();
        // The screenshot name gains "-large" for the enlarged row, so the two runs do not
        // overwrite each other.
        saveShot(m_form.get(), QStringLiteral("scoreform-browse") + (size.isValid() ? "-large" : ""));
        // The browse window is hidden before the quiz run, which uses the same form.
        m_form->hide();

        runQuizMode(Physics, [&] {
            const QRect grid = m_form->DBGrid1()->geometry();
            const QRect ok = m_form->OK()->geometry();
            // In quiz mode the grid stops 70 px above the bottom, leaving a strip in which OK
            // sits, centred within 1 px.
            QCOMPARE(grid.bottom() + 1, m_form->height() - 70);
            QVERIFY(m_form->OK()->isVisible());
            QVERIFY(ok.top() > grid.bottom());
            QVERIFY(ok.bottom() < m_form->height());
            QVERIFY(qAbs(ok.center().x() - m_form->width() / 2) <= 1);
            closeAtTheRightEnd();
            // The OK button is drawn in the strip below the grid.
            const QImage picture = m_form->grab().toImage();
            // The button rect is shrunk by 2 px per side, so its ink must come from the button
            // itself and not from a neighbouring edge.
            QVERIFY(inkPixels(picture, ok.adjusted(2, 2, -2, -2)) > 0);
            saveShot(m_form.get(), QStringLiteral("scoreform-quiz") + (size.isValid() ? "-large" : ""));
        });
        // The fixture's check for controls without a name must come back empty.
        QVERIFY(controlsWithoutName(m_form.get()).isEmpty());
    }

    void dateFormatOfStartupWhileShown()
    {
        makeRecords();
        // The startup format is taken from a German locale, so it differs from the US-style format
        // set below.
        ProgramDateFormat::captureStartup(QLocale(QLocale::German, QLocale::Germany));
        const DateFormat startup = ProgramDateFormat::startup();
        // A maintenance window put its own format in force.
        const DateFormat maintenance{QStringLiteral("MM/dd/yyyy"), u'/'};
        // Another format is in force before the window opens; showing must switch to the startup
        // format and hiding must put this one back.
        ProgramDateFormat::setCurrent(maintenance);
        m_form->showBrowse();
        QCOMPARE(ProgramDateFormat::current(), startup);
        QCOMPARE(m_form->DateEdit1()->displayFormat(), startup.shortDate);
        // The date editors display in the startup format.
        QCOMPARE(m_form->DateEdit1()->text(), QDate(2024, 1, 10).toString(startup.shortDate));
        m_form->hide();
        QCOMPARE(ProgramDateFormat::current(), maintenance);

        // The quiz mode swaps the format in the same way, only while the window is shown.
        runQuizMode(Physics, [&] { QCOMPARE(ProgramDateFormat::current(), startup); });
        QCOMPARE(ProgramDateFormat::current(), maintenance);
    }

    void withoutRecordsEmptyAndSilent()
    {
        // No records were made, so no database file exists before the window opens.
        m_form->showBrowse();
        QCOMPARE(m_form->ComboBox1()->count(), 0);
        QCOMPARE(m_form->model()->rowCount(), 0);
        runQuizMode(Physics, [&] {
            QCOMPARE(m_form->ComboBox1()->currentText(), Physics);
            QCOMPARE(m_form->model()->rowCount(), 0);
        });
        QVERIFY(m_prompter->boxes.isEmpty());
        // A missing database leads to neither a message box nor a beep.
        QVERIFY(m_prompter->beeps.isEmpty());
        // Looking made no database.
        QVERIFY(!QFileInfo::exists(databaseFile()));
    }

    void engineErrorIsSaidAndTheWindowStaysUsable()
    {
        makeRecords();
        m_form->showBrowse();
        {
            // Dropping the table from a second connection makes the next query of the form fail in
            // the engine.
            SqlConnection sql(databaseFile());
            QVERIFY(sql.exec("DROP TABLE Dat"));
        }
        choose(Physics);
        // One error box carries the engine's own message text.
        QCOMPARE(m_prompter->boxes.size(), 1);
        QCOMPARE(m_prompter->boxes.first().kind, base::BoxKind::Error);
        QVERIFY2(m_prompter->boxes.first().text.contains(QStringLiteral("no such table")),
                 qPrintable(m_prompter->boxes.first().text));
        QVERIFY(m_form->isVisible());
        // After the failure no ranking counts as open, and the grid is empty.
        QVERIFY(!m_form->rankingOpen());
        QCOMPARE(m_form->model()->rowCount(), 0);
        // Still usable: choosing another questionnaire asks the database again.
        choose(QStringLiteral("Chemistry.qze"));
        // The second choice queries again and fails again, so a second box shows that the window
        // did not lock up.
        QCOMPARE(m_prompter->boxes.size(), 2);
    }

    void exportWritesTheRanking_data()
    {
        QTest::addColumn<QString>("set");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("dateTitle");
        // Each row gives the language set, the expected CSV header line and the expected title of
        // the grid's date column.
        QTest::newRow("English") << "English"
                                 << "Rank,Name,ID,% correct,Min,Sec,Date"
                                 << "Date";
        QTest::newRow("German") << "German"
                                << "Rang,Name,ID,% richtig,Min,Sec,Datum"
                                << "Datum";
        // The title "Tag, Zeit" contains a comma, so the CSV header quotes it.
        QTest::newRow("language file") << "file"
                                       << "Platz,Name,ID,Punkte,Min,Sec,\"Tag, Zeit\""
                                       << "Tag, Zeit";
    }
    void exportWritesTheRanking()
    {
        QFETCH(QString, set);
        QFETCH(QString, header);
        QFETCH(QString, dateTitle);
        makeRecords();
        m_form->showBrowse();
        choose(Physics);
        // An earlier start admits the January exercise, giving three rows; the end date stays at
        // 11 March.
        m_form->DateEdit1()->setDate(QDate(2024, 1, 1));
        // The language is switched after choosing, so the export and the grid titles must follow
        // the texts in force at that moment.
        if (set == QLatin1String("German"))
            InterfaceTexts::applyGerman();
        else if (set == QLatin1String("file"))
            InterfaceTexts::applyLanguageLines(languageLines({{71, "Platz"}, {73, "Punkte"}, {253, "Tag, Zeit"}}));
        const QString out = m_folder->path(QStringLiteral("PhysicsR.csv"));
        // The queued path answers the save dialog that the export opens.
        m_prompter->files.enqueue(out);
        m_form->ExportButtonClick();
        const base::FileRequest request = m_prompter->fileRequests.last();
        // The suggested name is the questionnaire's base name plus "R": Physics.qzd gives
        // PhysicsR.
        QCOMPARE(request.fileName, QStringLiteral("PhysicsR"));
        QCOMPARE(request.filter,
                 QStringLiteral("CSV Files (comma separated values)|*.csv|Text Files (*.TXT)|*.txt|All Files|*.*"));
        QCOMPARE(request.defaultExtensions, QStringLiteral("csv"));
        // Each name splits at its first comma into Name and ID: "Anna,17" gives Anna and 17,
        // "Ben," gives an empty ID, and "Smith, J,7" gives Smith and " J,7", quoted because of its
        // comma; dates use MM/dd/yyyy hh:mm:ss and lines end in CRLF.
        const QByteArray expected = (header + QStringLiteral("\r\n"
                                                             "1,Anna,17,80,2,5,03/10/2024 09:00:00\r\n"
                                                             "2,Ben,,80,2,5,03/09/2024 10:00:00\r\n"
                                                             "3,Smith,\" J,7\",50,1,1,01/09/2024 12:00:00\r\n"))
                                        .toLatin1();
        QCOMPARE(fileBytes(out), expected);
        QVERIFY(m_prompter->boxes.isEmpty());
        // The grid's titles followed the language too.
        QCOMPARE(m_form->model()->headerData(5, Qt::Horizontal, Qt::DisplayRole).toString(), dateTitle);
    }

    void exportBeforeChoosingWritesAnEmptyFile()
    {
        makeRecords();
        m_form->showBrowse();
        const QString out = m_folder->path(QStringLiteral("R.csv"));
        m_prompter->files.enqueue(out);
        m_form->ExportButtonClick();
        // With nothing chosen the base name is empty, so only "R" is suggested.
        QCOMPARE(m_prompter->fileRequests.last().fileName, QStringLiteral("R"));
        // Not even the header line is written when no ranking is open.
        QCOMPARE(fileBytes(out), QByteArray());
    }

    void exportAsksBeforeReplacingAndSaysAFailure()
    {
        makeRecords();
        m_form->showBrowse();
        choose(Physics);
        const QString out = m_folder->path(QStringLiteral("old.csv"));
        // The file exists beforehand, so the export must ask before replacing it.
        QVERIFY(base::saveFileSafely(out, "keep me"));
        m_prompter->files.enqueue(out);
        // Answering No leaves the old contents untouched, and the question was a confirmation box.
        m_prompter->answers.enqueue(Button::No);
        m_form->ExportButtonClick();
        QCOMPARE(fileBytes(out), QByteArray("keep me"));
        QCOMPARE(m_prompter->boxes.last().kind, base::BoxKind::Confirmation);

        // A folder that is not there: said, with the file's name.
        const QString nowhere = m_folder->path(QStringLiteral("missing/PhysicsR.csv"));
        m_prompter->files.enqueue(nowhere);
        // An Ok is queued for any question the export asks; the missing folder must then lead to
        // an error box naming the file and must create no file.
        m_prompter->answers.enqueue(Button::Ok);
        m_form->ExportButtonClick();
        QCOMPARE(m_prompter->boxes.last().kind, base::BoxKind::Error);
        QVERIFY(m_prompter->boxes.last().text.contains(QStringLiteral("PhysicsR.csv")));
        QVERIFY(!QFileInfo::exists(nowhere));
        QVERIFY(m_prompter->unexpected.isEmpty());
    }

    void rankingReportInThePreview()
    {
        makeRecords();
        m_form->showBrowse();
        choose(Physics);
        QByteArray pdf;
        QString fileName;
        // The handler keeps the suggested file name and paints the preview into an in-memory PDF.
        m_prompter->previews.enqueue([&](const QString &, const QString &name, const base::PagePainter &paint) {
            fileName = name;
            pdf = previewPdf(paint);
        });
        m_form->ReportButtonClick();
        // The caption joins the title, the file and both dates in short form; the end date shown
        // is 11 March, the editor's date.
        QCOMPARE(m_prompter->previewCaptions,
                 QStringList{QStringLiteral("Results table: Physics.qzd, from 1/10/24 to 3/11/24")});
        QCOMPARE(fileName, QStringLiteral("PhysicsR"));
        QCOMPARE(pdfPages(pdf), 1);
    }

    void dataSheetAsksTheTeacherFirst()
    {
        makeRecords();
        m_form->showBrowse();
        choose(Physics);
        // The scrambled form of the password goes into the in-memory settings, so the window asks
        // for a password to check.
        m_settings->setLine(shell::SettingsLine::PasswordScramble, questionnaire::TeacherPassword::define("secret"));
        const QString stored = m_settings->line(shell::SettingsLine::PasswordScramble);

        // A wrong password: the window says so itself and nothing is shown.
        QWidget *asking = nullptr;
        // The handler types a wrong password and records the password window's parent.
        m_prompter->dialogs.enqueue([&asking](QObject *d) {
            auto *form = qobject_cast<questionnaire::TPasswordForm *>(d);
            form->Edit1()->setText(QStringLiteral("guess"));
            asking = form->parentWidget();
            return int(QDialog::Accepted);
        });
        // A wrong password shows no preview and leaves the stored scramble unchanged.
        m_form->ToolButton3Click();
        QVERIFY(m_prompter->previewCaptions.isEmpty());
        QCOMPARE(m_settings->line(shell::SettingsLine::PasswordScramble), stored);
        // The password window belongs to the results window, which stays on top: it shows above it.
        QCOMPARE(asking, static_cast<QWidget *>(m_form.get()));
        // Cancel: nothing either.
        m_prompter->dialogs.enqueue([](QObject *) { return int(QDialog::Rejected); });
        // A rejected password window shows nothing either.
        m_form->ToolButton3Click();
        QVERIFY(m_prompter->previewCaptions.isEmpty());

        // The right one: a page per exercise, also for Ben, who answered nothing wrongly.
        m_prompter->dialogs.enqueue([](QObject *d) {
            qobject_cast<questionnaire::TPasswordForm *>(d)->Edit1()->setText(QStringLiteral("secret"));
            return int(QDialog::Accepted);
        });
        QByteArray pdf;
        m_prompter->previews.enqueue(
            [&](const QString &, const QString &, const base::PagePainter &paint) { pdf = previewPdf(paint); });
        m_form->ToolButton3Click();
        QCOMPARE(m_prompter->previewCaptions,
                 QStringList{QStringLiteral("Data sheet: Physics.qzd, from 1/10/24 to 3/11/24")});
        // Two pages, one for each ranked exercise in the range.
        QCOMPARE(pdfPages(pdf), 2);
    }

    void dataSheetDefinesAMissingPassword()
    {
        makeRecords();
        m_form->showBrowse();
        choose(Physics);
        // With no password stored, the window asks for a new one in two fields, which must match.
        m_prompter->dialogs.enqueue([](QObject *d) {
            auto *form = qobject_cast<questionnaire::TPasswordForm *>(d);
            form->Edit1()->setText(QStringLiteral("new one"));
            form->Edit2()->setText(QStringLiteral("new one"));
            return int(QDialog::Accepted);
        });
        // An empty preview handler is enough here; only the caption count and the stored password
        // are checked.
        m_prompter->previews.enqueue([](const QString &, const QString &, const base::PagePainter &) {});
        m_form->ToolButton3Click();
        QCOMPARE(m_prompter->previewCaptions.size(), 1);
        // Kept in the list in memory; the settings file is the main window's to write.
        const QString stored = m_settings->line(shell::SettingsLine::PasswordScramble);
        // The stored value verifies against the new password.
        QVERIFY(questionnaire::TeacherPassword::verify(stored, QStringLiteral("new one")).ok);
        // The ini file is not written by this window.
        QVERIFY(!QFileInfo::exists(m_folder->ini()));
    }

    void windowPrintGoesToThePrinterOrAFile()
    {
        makeRecords();
        m_form->showBrowse();
        choose(Physics);
        const QString out = m_folder->path(QStringLiteral("window.pdf"));
        // The fixture's printIntoFile sends the next print to this PDF file.
        printIntoFile(out);
        m_form->PrintButtonClick();
        QCOMPARE(pdfPages(fileBytes(out)), 1);
        // One page containing an image object: the window is printed as a picture.
        QVERIFY(fileBytes(out).contains("/Subtype /Image"));
        // Cancel prints nothing.
        QFile::remove(out);
        // A rejected print dialog leaves no file behind.
        m_prompter->dialogs.enqueue([](QObject *) { return int(QDialog::Rejected); });
        m_form->PrintButtonClick();
        QVERIFY(!QFileInfo::exists(out));
        QVERIFY(m_prompter->unexpected.isEmpty());
    }

    void previewSavesAPdf()
    {
        makeRecords();
        m_form->showBrowse();
        choose(Physics);
        base::PagePainter paint;
        // The handler only keeps the painter, so that the real preview dialog can be built from it
        // below.
        m_prompter->previews.enqueue([&](const QString &, const QString &, const base::PagePainter &p) { paint = p; });
        m_form->ReportButtonClick();
        QVERIFY(paint);
        // The preview dialog is built directly from the captured painter, outside the prompter's
        // queue.
        const std::unique_ptr<QDialog> preview = base::WidgetPrompter::printPreviewDialog("Report", "PhysicsR", paint);
        // The save action is found by its object name, so renaming it would break this test.
        auto *save = preview->findChild<QAction *>(QStringLiteral("SavePdfButton"));
        QVERIFY(save);
        const QString out = m_folder->path(QStringLiteral("PhysicsR.pdf"));
        m_prompter->files.enqueue(out);
        save->trigger();
        // Saving suggests the report's file name with a pdf extension.
        QCOMPARE(m_prompter->fileRequests.last().fileName, QStringLiteral("PhysicsR"));
        QCOMPARE(m_prompter->fileRequests.last().defaultExtensions, QStringLiteral("pdf"));
        QCOMPARE(pdfPages(fileBytes(out)), 1);
        // Into a folder that is not there: said, never taken for a success.
        m_prompter->files.enqueue(m_folder->path(QStringLiteral("missing/x.pdf")));
        m_prompter->answers.enqueue(Button::Ok);
        save->trigger();
        // Only one box in all shows that the first, successful save raised none; the failed one is
        // reported with the file name.
        QCOMPARE(m_prompter->boxes.size(), 1);
        QCOMPARE(m_prompter->boxes.first().kind, base::BoxKind::Error);
        QVERIFY(m_prompter->boxes.first().text.contains(QStringLiteral("x.pdf")));
        // The preview is shown and given 50 ms to paint before the screenshot.
        preview->show();
        QTest::qWait(50);
        saveShot(preview.get(), QStringLiteral("report-preview"));
    }

    void languageSwitchRetitlesTheOpenWindow()
    {
        makeRecords();
        m_form->showBrowse();
        choose(Physics);
        InterfaceTexts::applyLanguageLines(
            languageLines({{71, "Platz"}, {147, " vom "}, {148, " bis "}, {230, "Rangliste"}, {366, "Datenblatt"}}));
        QCOMPARE(m_form->Label2()->text(), QStringLiteral(" vom "));
        QCOMPARE(m_form->model()->titles().at(0), QStringLiteral("Platz"));
        QVERIFY(m_form->windowTitle().startsWith(QStringLiteral("Rangliste: Physics.qzd")));
        QCOMPARE(m_form->ToolButton3()->toolTip(), QStringLiteral("Datenblatt"));
        // The report headings follow.
        QCOMPARE(m_form->reportTitle(QStringLiteral("Rangliste")),
                 QStringLiteral("Rangliste: Physics.qzd, vom 1/10/24 bis 3/11/24"));
        // The fixture's layout check must find no problems with the new texts.
        QVERIFY2(layoutProblems(m_form.get()).isEmpty(), qPrintable(layoutProblems(m_form.get()).join("; ")));
    }

    // Longer column titles of another language widen their columns; the names give up room so that
    // the whole row, the date included, still shows in the window at its size.
    void longTitlesKeepTheWholeRowInSight()
    {
        makeRecords();
        m_form->showBrowse();
        choose(Physics);
        QTableView *grid = m_form->DBGrid1();
        // Before the switch the whole row already fits the viewport.
        QVERIFY(grid->horizontalHeader()->length() <= grid->viewport()->width());
        InterfaceTexts::applyLanguageLines(
            languageLines({{71, "Classement"}, {73, "% de bonnes réponses"}, {253, "Date et heure"}}));
        QVERIFY2(grid->horizontalHeader()->length() <= grid->viewport()->width(),
                 qPrintable(
                     QStringLiteral("%1 > %2").arg(grid->horizontalHeader()->length()).arg(grid->viewport()->width())));
        // The name column's width under the long titles.
        const int wide = grid->columnWidth(1);
        InterfaceTexts::applyEnglish();
        // Back in English the shorter titles free room, and the name column gets at least its
        // earlier width back.
        QVERIFY(grid->columnWidth(1) >= wide);
    }

    void mainWindowOpensTheResultsTable()
    {
        makeRecords();
        // The test's own form is released, so the only TScoreForm left is the one that the main
        // window creates.
        m_form.reset();
        m_folder->makeNetworkFolder();
        shell::TQuizForm main;
        QVERIFY(main.hasResultsTable());
        main.showResultsBrowse();
        TScoreForm *form = main.ScoreForm();
        QVERIFY(form->isVisible());
        // Opened from the main window, the form starts in browse mode with both questionnaire
        // files listed.
        QVERIFY(!form->inQuizMode());
        QCOMPARE(form->ComboBox1()->count(), 2);
        form->hide();
        // The same window again, now modal and preset.
        QString preset;
        // The handler accepts only the form already opened in browse mode, which shows that the
        // main window reuses it.
        m_prompter->dialogs.enqueue([&](QObject *d) {
            auto *shown = qobject_cast<TScoreForm *>(d);
            if (shown != form)
                return 0;
            shown->show();
            preset = shown->ComboBox1()->currentText();
            shown->OK()->click();
            return 1;
        });
        main.showResultsTable(Physics);
        QCOMPARE(preset, Physics);
        // A single TScoreForm child shows that the main window made no second one.
        QCOMPARE(main.findChildren<TScoreForm *>().size(), 1);
        QVERIFY(m_prompter->unexpected.isEmpty());
    }
};

// Creates the application and runs every private slot of the test class in order.
QTEST_MAIN(TestScoreForm)
#include "test_scoreform.moc"
