/*
 * Drives the statistics window of the training records through Qt Test. Each case builds a fresh
 * window, fills an empty records database with a small fixed set of exercises, picks a
 * questionnaire in the combo box, and checks the grid, the bar chart, the item analysis page,
 * export, printing and the language switch. The helpers read the window back as a user would see
 * it: grid rows as text, chart labels from the graphics scene, and coloured pixels counted in a
 * grab of the chart view. Chart values are mapped to scene and then to view pixels, so counts can
 * be kept to one question's slot. Boxes, file requests and dialog answers go through the shared
 * base's scripted prompter, so each case queues its answers before the command that asks for them.
 */
#include <memory>

#include <QAction>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QHeaderView>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardItemModel>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QValueAxis>

#include "RecordsWindowTest.h"
#include "base/core/Clock.h"
#include "base/core/Folders.h"
#include "base/core/InterfaceTexts.h"
#include "base/core/ScriptedPrompter.h"
#include "base/core/TextFile.h"
#include "common/ProgramFolder.h"
#include "common/SqlConnection.h"
#include "common/WindowChecks.h"
#include "records/core/TrainingDb.h"
#include "records/ui/TStatisticForm.h"
#include "shell/core/DateFormat.h"
#include "shell/ui/TQuizForm.h"

using namespace examora;
using base::Button;
using base::InterfaceTexts;
using records::TStatisticForm;
using shell::DateFormat;
using shell::ProgramDateFormat;

namespace {

// Picked by its combo text; the export later suggests PhysicsS for it.
const QString Physics = QStringLiteral("Physics.qzd");
// The colours a person tells the series by: the ground of the red hatching, the floor of the 3-D look.
const QColor RedGround(255, 190, 119);
const QColor Floor(255, 255, 128);
// The sides of the bars in the 3-D look: the bar colours, darker.
const QColor RedSide = RedGround.darker(140);
const QColor GreenSide = QColor(164, 247, 205).darker(140);

// Catches both forms a cut-short text can take: three dots, and the single ellipsis character
// U+2026 that Qt's eliding writes.
bool elided(const QString &text)
{
    return text.contains(QStringLiteral("...")) || text.contains(QChar(0x2026));
}

// Counts pixels whose RGB equals the colour exactly, so anti-aliased edges and blends don't match
// and a count shows where a solid fill of that colour was drawn; rgb() reports every colour as
// opaque, so alpha plays no part.
int pixelsOf(const QImage &image, const QColor &colour, const QRect &area)
{
    int n = 0;
    // The area is clipped to the image first, so a strip reaching past the picture reads no pixel
    // outside it, and an area wholly outside gives 0.
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            n += QColor(image.pixel(x, y)).rgb() == colour.rgb();
    return n;
}

// The bar set's values in order, so a whole series can be compared with one list.
QList<qreal> values(const QBarSet *set)
{
    QList<qreal> out;
    for (int i = 0; i < set->count(); ++i)
        out << set->at(i);
    return out;
}

} // namespace

// Each case gets a new TStatisticForm in init and loses it in cleanup; the base class supplies the
// records database file, the scripted prompter, the temporary folder, and the screenshot and
// layout checks used here.
class TestStatisticForm : public QObject, RecordsWindowTest
{
    Q_OBJECT

    std::unique_ptr<TStatisticForm> m_form;

    /**
     * Today is Sunday 10 March 2024, so the window starts with 10 January and 11 March. Physics has three
     * ranked exercises over three questions: nobody answered question 1 wrongly, two of three question 2,
     * one question 3. Chemistry's only exercise is from January; an unfinished and an unranked Physics
     * exercise, and one on the end date, stay out; so does Biology, which has only such exercises.
     */
    void makeRecords()
    {
        // Starts from an empty records database; the inserts below rely on the tables it creates.
        QVERIFY(createEmptyRecords());
        SqlConnection sql(databaseFile());
        // The combo offers questionnaire files, so three rows share Physics and one each has
        // Chemistry and Biology.
        QVERIFY(sql.exec("INSERT INTO Namen VALUES (1, 'Anna,1', 'Physics.qzd'), (2, 'Ben,2', 'Physics.qzd'), "
                         "(3, 'Cleo,3', 'Physics.qzd'), (4, 'Dan,4', 'Chemistry.qze'), "
                         "(5, 'Eve,5', 'Biology.qzb')"));
        // Exercises 5 to 7 each add a wrong answer to question 1 in the answer rows below, so if
        // any of them slipped past the range or the ranking filter, question 1 would no longer
        // show an empty wrong count. The Physics exercise of the 9th at 10:00 is the one that a
        // later end date of the 9th drops.
        QVERIFY(sql.exec("INSERT INTO Dat (DatNr, NameNr, Datum, Score, Zeit, A, F, fertig) VALUES "
                         "(1, 1, '2024-03-10 09:00:00', 100, 60, 3, 0, 1),"
                         "(2, 2, '2024-03-09 10:00:00', 67, 70, 3, 1, 1),"
                         "(3, 3, '2024-03-08 10:00:00', 33, 80, 3, 2, 1),"
                         "(4, 4, '2024-01-20 10:00:00', 90, 30, 2, 0, 1),"
                         "(5, 1, '2024-03-10 11:00:00', 0, 10, 3, 1, 0),"
                         "(6, 2, '2024-03-10 11:00:00', -1, 10, 3, 1, 1),"
                         "(7, 3, '2024-03-11 08:00:00', 0, 10, 3, 1, 1),"
                         // Biology has no finished ranked exercise: it is never offered.
                         "(8, 5, '2024-03-10 08:00:00', 50, 10, 3, 1, 0),"
                         "(9, 5, '2024-03-09 08:00:00', -1, 10, 3, 1, 1)"));
        // SpielStandNr, DatNr, FrageNo, FrZeit, falsch, notsolved
        QVERIFY(sql.exec("INSERT INTO SplStand VALUES "
                         "(1, 1, 1, 11, 0, 0), (2, 1, 2, 20, 0, 0), (3, 1, 3, 30, 0, 0),"
                         "(4, 2, 1, 12, 0, 0), (5, 2, 2, 25, 1, 0), (6, 2, 3, 31, 0, 0),"
                         "(7, 3, 1, 14, 0, 0), (8, 3, 2, 27, 1, 0), (9, 3, 3, 35, 1, 0),"
                         "(10, 4, 1, 5, 0, 0), (11, 4, 2, 5, 0, 0),"
                         "(12, 5, 1, 99, 1, 0), (13, 6, 1, 99, 1, 0), (14, 7, 1, 99, 1, 0)"));
    }

    /** The grid's rows as question|time|wrong|percent. */
    QStringList gridRows() const
    {
        // One string per row; an empty cell stays as nothing between two bars, so "1|12.3||0"
        // means question 1 has no wrong-answer figure.
        QStringList out;
        const QStandardItemModel *m = m_form->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < m->columnCount(); ++c)
                cells << m->index(r, c).data().toString();
            out << cells.join(u'|');
        }
        return out;
    }

    // The combo's entries in display order.
    QStringList comboItems() const
    {
        QStringList items;
        for (int i = 0; i < m_form->ComboBox1()->count(); ++i)
            items << m_form->ComboBox1()->itemText(i);
        return items;
    }

    // Setting the index is what makes the window load that questionnaire, as the grid checks after
    // each call show; findText gives -1 for a missing file, and the QCOMPARE then fails.
    void choose(const QString &file)
    {
        m_form->ComboBox1()->setCurrentIndex(m_form->ComboBox1()->findText(file));
        QCOMPARE(m_form->ComboBox1()->currentText(), file);
    }

    /** The chart as drawn, and the band of each question's slot in it. */
    QImage chartPicture() const
    {
        // Lets queued layout and repaints run first, so the grab shows the chart as it now stands
        // and not the frame before the last change.
        QApplication::processEvents();
        return m_form->DBChart1()->viewport()->grab().toImage();
    }
    // Maps the values index - 0.5 and index + 0.5 on the question axis to view pixels, giving the
    // horizontal strip that belongs to one question across the whole plot width.
    QRect questionBand(int index) const
    {
        QChart *chart = m_form->chart();
        QChartView *view = m_form->DBChart1();
        const QRectF plot = chart->plotArea();
        // Only the y of these points matters; x is 0 on the value axis.
        const QPointF a = chart->mapToPosition(QPointF(0, index - 0.5), m_form->redSeries());
        const QPointF b = chart->mapToPosition(QPointF(0, index + 0.5), m_form->redSeries());
        // Questions run upwards (the left labels read 3, 2, 1 top down), so the smaller y of the
        // two is the top; min and max keep the rectangle the right way round.
        const QPoint top = view->mapFromScene(chart->mapToScene(QPointF(plot.left(), std::min(a.y(), b.y()))));
        const QPoint bottom = view->mapFromScene(chart->mapToScene(QPointF(plot.right(), std::max(a.y(), b.y()))));
        // Shrunk by a pixel on every side, so a border row shared with the neighbouring question
        // or the plot edge isn't counted for both.
        return QRect(top, bottom).adjusted(1, 1, -1, -1);
    }

    /** The plot in the chart view's pixels. */
    QRect plotInView() const
    {
        // The plot area goes from chart to scene to view coordinates; the bounding rectangle of
        // the mapped polygon is what pixel counts and width checks use.
        const QRectF plot = m_form->chart()->plotArea();
        return m_form->DBChart1()->mapFromScene(m_form->chart()->mapToScene(plot)).boundingRect();
    }

    // Which edge of the plot a label stands beyond: Left for question numbers, Bottom for the red
    // percentage axis and Top for the green time axis.
    enum Side
    {
        Left,
        Top,
        Bottom
    };
    /** The labels the chart draws beside the plot on one side, titles left out, left to right or top down;
     *  unsettled, as they stand at once, before the events waiting are handled (what a print shows). */
    QList<QGraphicsTextItem *> drawnLabels(Side side, bool settled = true) const
    {
        // Unsettled calls skip this, so they see the scene exactly as a layout done at once left
        // it.
        if (settled)
            QApplication::processEvents();
        QChart *chart = m_form->chart();
        // The plot in scene coordinates, to compare with the text items' scene rectangles.
        const QRectF plot = chart->mapToScene(chart->plotArea()).boundingRect();
        QStringList titles;
        // Axis titles are text items too; their texts are gathered so those items can be skipped
        // by content.
        for (QAbstractAxis *axis : chart->axes())
            titles << axis->titleText();
        QList<QGraphicsTextItem *> out;
        for (QGraphicsItem *item : chart->scene()->items()) {
            auto *text = qgraphicsitem_cast<QGraphicsTextItem *>(item);
            // Hidden, empty and title items are left out, so an axis hidden with its series gives
            // no labels.
            if (!text || !text->isVisible() || text->toPlainText().isEmpty() || titles.contains(text->toPlainText()))
                continue;
            const QRectF r = text->sceneBoundingRect();
            // A one-pixel allowance lets a label touching the plot edge still count for that side;
            // a label inside the plot matches no side.
            if ((side == Left && r.right() <= plot.left() + 1) || (side == Top && r.bottom() <= plot.top() + 1) ||
                (side == Bottom && r.top() >= plot.bottom() - 1))
                out << text;
        }
        // Left labels go top down, top and bottom labels left to right, so the lists read as on
        // screen.
        std::sort(out.begin(), out.end(), [side](QGraphicsTextItem *a, QGraphicsTextItem *b) {
            return side == Left ? a->sceneBoundingRect().top() < b->sceneBoundingRect().top()
                                : a->sceneBoundingRect().left() < b->sceneBoundingRect().left();
        });
        return out;
    }
    QStringList labelTexts(Side side, bool settled = true) const
    {
        QStringList out;
        for (QGraphicsTextItem *text : drawnLabels(side, settled))
            out << text->toPlainText();
        return out;
    }
    /** Where the vertical grid lines stand across the plot, in scene x. */
    QList<int> gridLines() const
    {
        // Vertical grid lines are the visible line items that are vertical to half a pixel and
        // span the plot height within two pixels; short ticks and horizontal lines are left out.
        QChart *chart = m_form->chart();
        const QRectF plot = chart->mapToScene(chart->plotArea()).boundingRect();
        QList<int> xs;
        for (QGraphicsItem *item : chart->scene()->items()) {
            auto *line = qgraphicsitem_cast<QGraphicsLineItem *>(item);
            if (!line || !line->isVisible())
                continue;
            const QLineF l(line->mapToScene(line->line().p1()), line->mapToScene(line->line().p2()));
            // The rounded x both drops a line drawn twice at one place and is compared with label
            // centres.
            if (std::abs(l.dx()) < 0.5 && std::abs(l.dy()) >= plot.height() - 2 && !xs.contains(qRound(l.x1())))
                xs << qRound(l.x1());
        }
        std::sort(xs.begin(), xs.end());
        return xs;
    }
    /** The labels stand at round values, evenly spaced, with the grid's decimals at most. */
    void roundTicks(const QStringList &labels, int decimals)
    {
        // At least two labels are needed to know the step.
        QVERIFY2(labels.size() >= 2, qPrintable(labels.join(u' ')));
        QList<double> ticks;
        for (const QString &label : labels) {
            bool ok = false;
            // Read with the default locale, which initTestCase sets to US English, so "12.5"
            // parses; a label that isn't a number fails here.
            ticks << QLocale().toDouble(label, &ok);
            QVERIFY2(ok, qPrintable(label));
            const qsizetype point = label.indexOf(QLocale().decimalPoint());
            // The digits after the decimal point may not exceed the count allowed: 0 for
            // percentages, 1 for times.
            QVERIFY2(point < 0 || label.size() - point - 1 <= decimals, qPrintable(labels.join(u' ')));
        }
        // The first gap is the step that every other gap must equal within 1e-6.
        const double step = ticks.at(1) - ticks.at(0);
        QVERIFY(step > 0);
        for (int i = 1; i < ticks.size(); ++i)
            QVERIFY2(std::abs(ticks.at(i) - ticks.at(i - 1) - step) < 1e-6, qPrintable(labels.join(u' ')));
        // Multiples of 1, 2 or 5 times a power of ten.
        const double mantissa = step / std::pow(10.0, std::floor(std::log10(step) + 1e-9));
        QVERIFY2(std::abs(mantissa - 1) < 1e-6 || std::abs(mantissa - 2) < 1e-6 || std::abs(mantissa - 2.5) < 1e-6 ||
                     std::abs(mantissa - 5) < 1e-6,
                 qPrintable(labels.join(u' ')));
        // The first label must be a whole number of steps: with step 20, a first label of 40
        // passes and 30 fails.
        const double first = ticks.at(0) / step;
        QVERIFY2(std::abs(first - std::round(first)) < 1e-6, qPrintable(labels.join(u' ')));
    }
    /** Nothing the chart writes is cut short, and no value marks cover each other. */
    void chartReadable(bool settled = true)
    {
        // Checks all three sides for cut texts; settled false looks before pending events run.
        for (Side side : {Left, Top, Bottom})
            for (const QString &label : labelTexts(side, settled))
                QVERIFY2(!elided(label), qPrintable(label));
        // Only pairs of visible marks count; a hidden mark, as after switching its series off, may
        // overlap anything.
        const QList<QGraphicsRectItem *> &marks = m_form->valueMarks();
        for (int i = 0; i < marks.size(); ++i)
            for (int j = i + 1; j < marks.size(); ++j)
                QVERIFY2(!marks.at(i)->isVisible() || !marks.at(j)->isVisible() ||
                             !marks.at(i)->sceneBoundingRect().intersects(marks.at(j)->sceneBoundingRect()),
                         qPrintable(QStringLiteral("marks %1 and %2").arg(i).arg(j)));
    }

    /** The longer titles of another language do not push a column out of the grid's sight. */
    void gridShowsEveryColumn()
    {
        // The header's total length must fit the viewport, so no column lies off to the right.
        QTableView *grid = m_form->DBGrid1();
        QVERIFY2(grid->horizontalHeader()->length() <= grid->viewport()->width(),
                 qPrintable(
                     QStringLiteral("%1 > %2").arg(grid->horizontalHeader()->length()).arg(grid->viewport()->width())));
        const QFontMetrics font(grid->horizontalHeader()->font());
        // Header titles may hold line breaks; each line alone must be narrower than its column.
        for (int c = 0; c < m_form->model()->columnCount(); ++c)
            for (const QString &line : m_form->model()->headerData(c, Qt::Horizontal).toString().split(u'\n'))
                QVERIFY2(font.horizontalAdvance(line) < grid->columnWidth(c), qPrintable(line));
    }

private slots:
    // US English for the whole run: the expected "12.3", "1/10/24" and axis labels all assume its
    // decimal point and short date.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // The form is built after the base class has set up, so it finds the prepared folders and
    // prompter.
    void init()
    {
        setUpWindowTest();
        m_form = std::make_unique<TStatisticForm>();
    }
    // Reversed order from init: the form goes before the base class tears down.
    void cleanup()
    {
        m_form.reset();
        tearDownWindowTest();
    }

    // Covers the first view whole: window flags, default dates and offered files, then grid,
    // chart, marks and title once Physics is chosen.
    void choosingShowsGridAndChart()
    {
        makeRecords();
        m_form->showWindow();
        QVERIFY(!m_form->isModal());
        QVERIFY(m_form->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(m_form->windowFlags() & Qt::WindowMaximizeButtonHint);
        QCOMPARE(m_form->DateEdit1()->date(), QDate(2024, 1, 10));
        QCOMPARE(m_form->DateEdit2()->date(), QDate(2024, 3, 11));
        // Biology, with no finished ranked exercise, is missing; Chemistry comes first.
        QCOMPARE(comboItems(), (QStringList{"Chemistry.qze", Physics}));
        // Nothing is shown until a questionnaire is chosen.
        QCOMPARE(m_form->ComboBox1()->currentIndex(), -1);
        QCOMPARE(m_form->model()->rowCount(), 0);
        // The count is left blank, not 0, while nothing is chosen.
        QCOMPARE(m_form->ChartTitle()->text(), QStringLiteral("Number of exercises: "));
        QCOMPARE(m_form->windowTitle(), QStringLiteral("Statistics"));

        // Averages per question: (11+12+14)/3 = 12.33, shown as 12.3; (20+25+27)/3 = 24;
        // (30+31+35)/3 = 32. Wrong answers 0, 2 and 1 out of three exercises give 0, 66.7 and 33.3
        // %, shown as 0, 67 and 33.
        choose(Physics);
        // Question 1: never wrong, so an empty count and 0 %; two of three are 67 %, half-even rounding aside.
        QCOMPARE(gridRows(), (QStringList{"1|12.3||0", "2|24|2|67", "3|32|1|33"}));
        QCOMPARE(m_form->ChartTitle()->text(), QStringLiteral("Number of exercises: 3"));
        // Read before events run, so the layout made right on choosing already holds all three
        // questions, highest at the top.
        QCOMPARE(labelTexts(Left, false), (QStringList{"3", "2", "1"}));
        chartReadable(false);
        QCOMPARE(m_form->windowTitle(), QStringLiteral("Statistics: Physics.qzd - ") + QApplication::applicationName());
        QCOMPARE(m_form->questionAxis()->categories(), (QStringList{"1", "2", "3"}));
        // The bars carry the rounded percentages and one-decimal times shown in the grid, not 66.7
        // or 12.33.
        QCOMPARE(values(m_form->redBars()), (QList<qreal>{0, 67, 33}));
        QCOMPARE(values(m_form->greenBars()), (QList<qreal>{12.3, 24, 32}));
        // The value marks: red percentages and green times in the grid's format, each beside its bar.
        QStringList marks;
        // Each mark's text is its first child; the marks alternate red then green for each
        // question in turn.
        for (QGraphicsRectItem *mark : m_form->valueMarks())
            marks << qgraphicsitem_cast<QGraphicsSimpleTextItem *>(mark->childItems().first())->text();
        QCOMPARE(marks, (QStringList{"0", "12.3", "67", "24", "33", "32"}));
        // A normal load shows no box.
        QVERIFY(m_prompter->boxes.isEmpty());

        // The chart's title sits left in the chart, whole.
        const QRect title = m_form->ChartTitle()->geometry();
        // The title stays in the left quarter of the chart and is at least as wide as its size
        // hint, so "Number of exercises: 3" isn't clipped.
        QVERIFY(title.left() < m_form->DBChart1()->width() / 4);
        QVERIFY(m_form->ChartTitle()->width() >= m_form->ChartTitle()->sizeHint().width());
        gridShowsEveryColumn();
        // Every control must carry an object name.
        QVERIFY(controlsWithoutName(m_form.get()).isEmpty());
        saveShot(m_form.get(), QStringLiteral("statisticform"));
    }

    // The hatching's ground colour is counted per question slot; question 1, with no wrong
    // answers, has none.
    void redHatchOnlyWhereAnswersWereWrong()
    {
        makeRecords();
        m_form->showWindow();
        choose(Physics);
        QImage picture = chartPicture();
        QCOMPARE(pixelsOf(picture, RedGround, questionBand(0)), 0);
        QVERIFY(pixelsOf(picture, RedGround, questionBand(1)) > 50);
        QVERIFY(pixelsOf(picture, RedGround, questionBand(2)) > 20);
        // The bars of question 2 are longer than those of question 3, as 67 % to 33 %.
        QVERIFY(pixelsOf(picture, RedGround, questionBand(1)) > pixelsOf(picture, RedGround, questionBand(2)));

        for (int i = 0; i < 3; ++i) {
            // Even indices are the red marks, following the red-then-green order of valueMarks.
            QGraphicsRectItem *red = m_form->valueMarks().at(2 * i);
            const QPoint centre = m_form->DBChart1()->mapFromScene(red->sceneBoundingRect().center());
            // The band is widened far sideways so only the height counts: each red mark must sit
            // in its own question's strip.
            QVERIFY(questionBand(i).adjusted(-1000, 0, 1000, 0).contains(centre));
            QVERIFY(red->isVisible());
        }
        // Switching red off hides its series and its marks but leaves the green marks, at odd
        // indices, shown.
        m_form->ToolButtonRed()->click();
        QVERIFY(!m_form->redSeries()->isVisible());
        QVERIFY(!m_form->valueMarks().at(0)->isVisible());
        QVERIFY(m_form->valueMarks().at(1)->isVisible());
        picture = chartPicture();
        // With red hidden, no hatching ground colour is left anywhere in the picture.
        QCOMPARE(pixelsOf(picture, RedGround, picture.rect()), 0);
    }

    void oneSeriesStaysOn_data()
    {
        QTest::addColumn<bool>("redFirst");
        QTest::newRow("red, then green") << true;
        QTest::newRow("green, then red") << false;
    }
    // Run in both orders: turning off the second series while the first is off brings the first
    // back, so the chart never shows neither series.
    void oneSeriesStaysOn()
    {
        QFETCH(bool, redFirst);
        makeRecords();
        m_form->showWindow();
        choose(Physics);
        QToolButton *first = redFirst ? m_form->ToolButtonRed() : m_form->ToolButtonGreen();
        QToolButton *second = redFirst ? m_form->ToolButtonGreen() : m_form->ToolButtonRed();
        QHorizontalBarSeries *firstSeries = redFirst ? m_form->redSeries() : m_form->greenSeries();
        QHorizontalBarSeries *secondSeries = redFirst ? m_form->greenSeries() : m_form->redSeries();
        // Both series start on.
        QVERIFY(first->isChecked() && second->isChecked());
        first->click();
        QVERIFY(!first->isChecked());
        QVERIFY(!firstSeries->isVisible());
        QVERIFY(secondSeries->isVisible());
        second->click();
        // The one switched off first comes back on, its button down.
        QVERIFY(first->isChecked());
        QVERIFY(firstSeries->isVisible());
        QVERIFY(!second->isChecked());
        QVERIFY(!secondSeries->isVisible());
    }

    // The floor colour appears only with the 3-D button down, as it is at start; more than 100
    // pixels counts as drawn.
    void depthSwitchDrawsTheWalls()
    {
        makeRecords();
        m_form->showWindow();
        choose(Physics);
        QVERIFY(m_form->ToolButton6()->isChecked());
        QVERIFY(pixelsOf(chartPicture(), Floor, m_form->DBChart1()->viewport()->rect()) > 100);
        m_form->ToolButton6()->click();
        QVERIFY(!m_form->ToolButton6()->isChecked());
        QCOMPARE(pixelsOf(chartPicture(), Floor, m_form->DBChart1()->viewport()->rect()), 0);
        m_form->ToolButton6()->click();
        QVERIFY(pixelsOf(chartPicture(), Floor, m_form->DBChart1()->viewport()->rect()) > 100);
    }

    // Checks where the 3-D parts are drawn, against the plot rectangle in view pixels.
    void depthLiesBelowThePlotAndBesideTheBars()
    {
        makeRecords();
        m_form->showWindow();
        choose(Physics);
        QImage picture = chartPicture();
        const QRect plot = plotInView();
        // The floor lies under the plot, not as a band over the lowest question.
        QCOMPARE(pixelsOf(picture, Floor, questionBand(0)), 0);
        QCOMPARE(pixelsOf(picture, Floor, plot.adjusted(1, 1, -1, -1)), 0);
        // A 40-pixel strip from the plot's bottom edge down holds the floor.
        QVERIFY(pixelsOf(picture, Floor, QRect(plot.left(), plot.bottom(), plot.width(), 40)) > 100);
        // Every bar shows a side in its own colour, darker; question 1 has no red bar, so no red side.
        QCOMPARE(pixelsOf(picture, RedSide, questionBand(0)), 0);
        // Each strip is extended 12 pixels upward, so a side reaching above its question's slot is
        // still counted; more than 10 pixels of the darker colour counts as a side.
        for (int i = 1; i < 3; ++i)
            QVERIFY2(pixelsOf(picture, RedSide, questionBand(i).adjusted(0, -12, 0, 0)) > 10,
                     qPrintable(QString::number(i)));
        for (int i = 0; i < 3; ++i)
            QVERIFY2(pixelsOf(picture, GreenSide, questionBand(i).adjusted(0, -12, 0, 0)) > 10,
                     qPrintable(QString::number(i)));
        // The marks stay clear of the sides.
        for (QGraphicsRectItem *mark : m_form->valueMarks()) {
            // Each mark's box, in view pixels, must hold no side colour at all.
            const QRect box = m_form->DBChart1()->mapFromScene(mark->sceneBoundingRect()).boundingRect();
            QCOMPARE(pixelsOf(picture, RedSide, box) + pixelsOf(picture, GreenSide, box), 0);
        }
        // Flat again: neither floor nor sides remain anywhere.
        m_form->ToolButton6()->click();
        picture = chartPicture();
        QCOMPARE(pixelsOf(picture, Floor, picture.rect()), 0);
        QCOMPARE(pixelsOf(picture, RedSide, picture.rect()) + pixelsOf(picture, GreenSide, picture.rect()), 0);
    }

    void axisGoesWithItsSeries_data()
    {
        QTest::addColumn<bool>("red");
        QTest::newRow("red series, bottom axis") << true;
        QTest::newRow("green series, top axis") << false;
    }
    // Each series owns one value axis: hiding the series removes that axis's labels and coloured
    // ink, showing it again brings both back, and the other axis stays throughout.
    void axisGoesWithItsSeries()
    {
        QFETCH(bool, red);
        makeRecords();
        m_form->showWindow();
        choose(Physics);
        const Side side = red ? Bottom : Top;
        // The ink of each axis; counting it in the strip beyond the plot tells whether that axis
        // is drawn.
        const QColor ink = red ? QColor(Qt::red) : QColor(Qt::darkGreen);
        auto axisArea = [&] {
            const QRect plot = plotInView();
            const QRect view = m_form->DBChart1()->viewport()->rect();
            // Red looks from two pixels below the plot to the view's bottom; green looks between
            // the chart title's bottom and three pixels above the plot, so the title's own text
            // isn't counted.
            return red ? QRect(view.left(), plot.bottom() + 2, view.width(), view.bottom() - plot.bottom() - 2)
                       : QRect(view.left(), m_form->ChartTitle()->geometry().bottom() + 1, view.width(),
                               plot.top() - m_form->ChartTitle()->geometry().bottom() - 3);
        };
        QVERIFY(!labelTexts(side).isEmpty());
        QVERIFY(pixelsOf(chartPicture(), ink, axisArea()) > 0);
        (red ? m_form->ToolButtonRed() : m_form->ToolButtonGreen())->click();
        // No labels are left on that side once its series is off.
        QCOMPARE(labelTexts(side), QStringList());
        QCOMPARE(pixelsOf(chartPicture(), ink, axisArea()), 0);
        // The other axis stays.
        QVERIFY(!labelTexts(red ? Top : Bottom).isEmpty());
        (red ? m_form->ToolButtonRed() : m_form->ToolButtonGreen())->click();
        QVERIFY(!labelTexts(side).isEmpty());
        QVERIFY(pixelsOf(chartPicture(), ink, axisArea()) > 0);
    }

    // The answer table is dropped after the window has opened, so loading Physics fails inside the
    // database engine.
    void engineErrorIsSaidAndTheWindowStaysEmpty()
    {
        makeRecords();
        m_form->showWindow();
        {
            SqlConnection sql(databaseFile());
            // The connection closes at the block's end, before the window reads the database
            // again.
            QVERIFY(sql.exec("DROP TABLE SplStand"));
        }
        choose(Physics);
        // Exactly one error box, carrying the engine's own message.
        QCOMPARE(m_prompter->boxes.size(), 1);
        QCOMPARE(m_prompter->boxes.first().kind, base::BoxKind::Error);
        QVERIFY2(m_prompter->boxes.first().text.contains(QStringLiteral("no such table")),
                 qPrintable(m_prompter->boxes.first().text));
        // Nothing half-loaded is kept: statistics closed, grid empty, count blank.
        QVERIFY(!m_form->statisticsOpen());
        QCOMPARE(m_form->model()->rowCount(), 0);
        QCOMPARE(m_form->ChartTitle()->text(), QStringLiteral("Number of exercises: "));
    }

    // The chart zooms by a dragged rectangle; the zoom button must return it to the unzoomed view.
    void zoomButtonShowsAllAgain()
    {
        makeRecords();
        m_form->showWindow();
        choose(Physics);
        QCOMPARE(m_form->DBChart1()->rubberBand(), QChartView::RectangleRubberBand);
        // zoomIn with a 20 by 20 rectangle from the plot's centre does what a drag would.
        m_form->chart()->zoomIn(QRectF(m_form->chart()->plotArea().center(), QSizeF(20, 20)));
        QVERIFY(m_form->chart()->isZoomed());
        m_form->ZoomButton()->click();
        QVERIFY(!m_form->chart()->isZoomed());
        // Its picture is a drawn one, not an empty button.
        QVERIFY(!m_form->ZoomButton()->icon().isNull());
        // Drawn at 20 pixels, more than 20 inked pixels shows a real picture, and it must differ
        // from the style's reload icon.
        const QImage zoomOut = m_form->ZoomButton()->icon().pixmap(20).toImage();
        QVERIFY(inkPixels(zoomOut) > 20);
        QVERIFY(zoomOut != m_form->style()->standardIcon(QStyle::SP_BrowserReload).pixmap(20).toImage());
    }

    void axisLabelsAtRoundValues_data()
    {
        QTest::addColumn<QRectF>("zoom"); // a share of the plot, empty for all of it
        QTest::newRow("whole chart") << QRectF();
        // Shares of the plot as x, y, width and height: the middle case covers 17 % by 30 %, the
        // small one 5 % by 5 %.
        QTest::newRow("zoomed into the middle") << QRectF(0.43, 0.4, 0.17, 0.3);
        QTest::newRow("zoomed small") << QRectF(0.2, 0.3, 0.05, 0.05);
    }
    void axisLabelsAtRoundValues()
    {
        QFETCH(QRectF, zoom);
        makeRecords();
        m_form->showWindow();
        choose(Physics);
        if (!zoom.isEmpty()) {
            const QRectF plot = m_form->chart()->plotArea();
            // Turns the shares into plot coordinates: with a plot 500 wide, x 0.43 starts 215
            // pixels in.
            m_form->chart()->zoomIn(QRectF(plot.left() + zoom.x() * plot.width(), plot.top() + zoom.y() * plot.height(),
                                           zoom.width() * plot.width(), zoom.height() * plot.height()));
        }
        // Percentages in whole numbers, times to a tenth at most, as in the grid.
        roundTicks(labelTexts(Bottom), 0);
        // Times may show one decimal, as the grid's 12.3 does; percentages show none.
        roundTicks(labelTexts(Top), 1);
        chartReadable();
    }

    // Reads both value axes and their labels, then reloads the same data and expects the same
    // ranges and labels.
    void axesKeepTheirRangeForTheSameData()
    {
        makeRecords();
        m_form->showWindow();
        choose(Physics);
        // The value axis is taken as the last axis attached to each series, after the question
        // axis.
        auto *percent = qobject_cast<QValueAxis *>(m_form->redSeries()->attachedAxes().constLast());
        auto *time = qobject_cast<QValueAxis *>(m_form->greenSeries()->attachedAxes().constLast());
        QVERIFY(percent && time);
        const QStringList bottom = labelTexts(Bottom);
        const QStringList top = labelTexts(Top);
        const std::pair<qreal, qreal> percentRange{percent->min(), percent->max()};
        const std::pair<qreal, qreal> timeRange{time->min(), time->max()};
        QCOMPARE(percentRange.first, 0.0);
        // The percent axis ends at 100 or somewhat beyond, up to 130.
        QVERIFY2(percentRange.second >= 100 && percentRange.second <= 130,
                 qPrintable(QString::number(percentRange.second)));
        QCOMPARE(timeRange.first, 0.0);
        // The longest time is 32 s.
        QVERIFY2(timeRange.second > 32 && timeRange.second <= 50, qPrintable(QString::number(timeRange.second)));
        // The last bottom label is exactly 100.
        QCOMPARE(labelTexts(Bottom).constLast(), QStringLiteral("100"));

        // Zoomed, emptied by a date change and chosen again: the same axes.
        m_form->chart()->zoomIn(QRectF(m_form->chart()->plotArea().center(), QSizeF(30, 30)));
        // Moving the start date empties the window, and moving it back restores the range without
        // choosing anything.
        m_form->DateEdit1()->setDate(QDate(2024, 3, 1));
        m_form->DateEdit1()->setDate(QDate(2024, 1, 10));
        choose(Physics);
        // Neither the zoom nor the reload leaves a trace: both axes keep the same minimum and
        // maximum.
        QCOMPARE(std::make_pair(percent->min(), percent->max()), percentRange);
        QCOMPARE(std::make_pair(time->min(), time->max()), timeRange);
        QCOMPARE(labelTexts(Bottom), bottom);
        QCOMPARE(labelTexts(Top), top);

        // 100 % fills the plot but for the room of its mark.
        m_form->DateEdit2()->setDate(QDate(2024, 3, 9));
        // Up to the 9th only the exercise of the 8th counts, with 100 % on questions 2 and 3.
        choose(Physics);
        const QRectF plot = m_form->chart()->plotArea();
        // The x of the value 100 on the red series, measured from the plot's left edge.
        const QPointF full = m_form->chart()->mapToPosition(QPointF(100, 1), m_form->redSeries());
        // A full bar reaches at least three quarters of the plot width.
        QVERIFY2(full.x() - plot.left() >= 0.75 * plot.width(), qPrintable(QString::number(full.x() - plot.left())));
    }

    void gridLinesStandAtTheLabels_data()
    {
        QTest::addColumn<bool>("chosen");
        QTest::newRow("empty chart") << false;
        QTest::newRow("Physics") << true;
    }
    // With and without data, the grid lines follow the bottom axis while red is shown and the top
    // axis once red is off.
    void gridLinesStandAtTheLabels()
    {
        QFETCH(bool, chosen);
        makeRecords();
        m_form->showWindow();
        if (chosen)
            choose(Physics);
        // The grid lines are those of the bottom axis, one at each of its labels; the green axis draws none.
        for (bool redShown : {true, false}) {
            // Red is shown on the first pass and hidden on the second.
            const QList<QGraphicsTextItem *> labels = drawnLabels(redShown ? Bottom : Top);
            const QList<int> lines = gridLines();
            QVERIFY(!labels.isEmpty());
            // One line per label, each within two pixels of its label's centre.
            QCOMPARE(lines.size(), labels.size());
            for (int i = 0; i < labels.size(); ++i)
                QVERIFY2(std::abs(labels.at(i)->sceneBoundingRect().center().x() - lines.at(i)) <= 2,
                         qPrintable(labels.at(i)->toPlainText()));
            // Red is switched off only after the first pass, so the second pass checks the green
            // axis's labels.
            if (redShown)
                m_form->ToolButtonRed()->click();
        }
    }

    void chartReadableAtEverySize_data()
    {
        QTest::addColumn<bool>("chosen");
        QTest::newRow("empty chart") << false;
        QTest::newRow("Physics") << true;
    }
    // Both sizes lie below the minimum; the window clamps to its minimum size and must still lay
    // out readable labels.
    void chartReadableAtEverySize()
    {
        QFETCH(bool, chosen);
        makeRecords();
        m_form->showWindow();
        if (chosen)
            choose(Physics);
        for (QSize least : {QSize(652, 260), QSize(1, 1)}) {
            m_form->resize(least);
            // The requested size, widened to the minimum in each direction.
            QCOMPARE(m_form->size(), least.expandedTo(m_form->minimumSize()));
            // Laid out at once, not only once the events waiting are handled.
            chartReadable(false);
            // Checked again after events, so the settled layout must be readable too.
            chartReadable();
        }
        saveShot(m_form.get(), QStringLiteral("statisticform-least-") + QTest::currentDataTag());
        // The smallest window still leaves the chart room for its labels.
        const QList<QGraphicsTextItem *> left = drawnLabels(Left);
        QCOMPARE(left.size(), chosen ? 3 : 0);
        // Back to a large window, to see the chart spread out again.
        m_form->resize(1000, 700);
        QCOMPARE(m_form->width(), 1000);
        chartReadable(false);
        chartReadable();
        // Laid out for the new size: the grid lines spread over a plot that fills most of the chart.
        const QRect plot = plotInView();
        QVERIFY2(plot.width() > m_form->DBChart1()->width() / 2, qPrintable(QString::number(plot.width())));
        QVERIFY2(plot.height() > m_form->DBChart1()->height() / 2, qPrintable(QString::number(plot.height())));
        const QList<int> lines = gridLines();
        // At least three grid lines, spread over more than half the plot width.
        QVERIFY(lines.size() >= 3);
        QVERIFY(lines.constLast() - lines.constFirst() > plot.width() / 2);
        saveShot(m_form.get(), QStringLiteral("statisticform-large-") + QTest::currentDataTag());
    }

    // A date change drops the chosen questionnaire and rebuilds the list from the new range.
    void dateChangeEmptiesAndDropsQuestionnaires()
    {
        makeRecords();
        m_form->showWindow();
        choose(Physics);
        // From 1 March on, Chemistry's January exercise is out.
        m_form->DateEdit1()->setDate(QDate(2024, 3, 1));
        QCOMPARE(m_form->model()->rowCount(), 0);
        QCOMPARE(m_form->redBars()->count(), 0);
        QCOMPARE(m_form->greenBars()->count(), 0);
        QCOMPARE(m_form->ChartTitle()->text(), QStringLiteral("Number of exercises: "));
        QCOMPARE(m_form->windowTitle(), QStringLiteral("Statistics"));
        QVERIFY(!m_form->statisticsOpen());
        QCOMPARE(m_form->ItemGrid()->rowCount(), 0);
        // Chemistry's January exercise is out of the range now.
        QCOMPARE(comboItems(), QStringList{Physics});
        // Nothing is chosen after the list is rebuilt.
        QCOMPARE(m_form->ComboBox1()->currentIndex(), -1);
        // An emptied chart shows no questions.
        QCOMPARE(labelTexts(Left), QStringList());
        // Choosing again loads the same three questions.
        choose(Physics);
        QCOMPARE(gridRows().size(), 3);
        QCOMPARE(labelTexts(Left), (QStringList{"3", "2", "1"}));
        // The end date moves the range as well: up to the 9th, only Cleo's exercise of the 8th counts.
        m_form->DateEdit2()->setDate(QDate(2024, 3, 9));
        // The end date empties the window just as the start date does.
        QCOMPARE(m_form->model()->rowCount(), 0);
        choose(Physics);
        // From the exercise of the 8th alone: times 14, 27 and 35, one wrong answer each on
        // questions 2 and 3, so 100 % each.
        QCOMPARE(gridRows(), (QStringList{"1|14||0", "2|27|1|100", "3|35|1|100"}));
        QCOMPARE(m_form->ChartTitle()->text(), QStringLiteral("Number of exercises: 1"));
        QVERIFY(m_prompter->boxes.isEmpty());
    }

    void narrowChartGivesTheGridsShare_data()
    {
        QTest::addColumn<QList<int>>("widths");
        QTest::addColumn<int>("gridWidth");
        QTest::newRow("wider") << QList<int>{1000} << 390;
        QTest::newRow("narrower, the chart still wide enough") << QList<int>{1000, 720} << 390;
        // Too narrow, the grid keeps its share of 390 in 710: 690 * 390 / 710 = 379 in integer
        // arithmetic, and 700 gives 384.
        QTest::newRow("chart too narrow") << QList<int>{690} << 690 * 390 / 710;
        QTest::newRow("wide, then too narrow") << QList<int>{1000, 700} << 700 * 390 / 710;
    }
    // Wide enough, the grid stays 390 pixels and the chart fills the rest; narrower, the grid
    // shrinks by the same ratio.
    void narrowChartGivesTheGridsShare()
    {
        QFETCH(QList<int>, widths);
        QFETCH(int, gridWidth);
        makeRecords();
        m_form->showWindow();
        choose(Physics);
        for (int w : widths) {
            m_form->resize(w, 500);
            // Waits until the new width has really been applied.
            QTRY_COMPARE(m_form->width(), w);
            QApplication::processEvents();
        }
        QCOMPARE(m_form->DBGrid1()->width(), gridWidth);
        QCOMPARE(m_form->DBChart1()->x(), gridWidth);
        // The chart's right edge is the page's last pixel column.
        QCOMPARE(m_form->DBChart1()->geometry().right(), m_form->StatisticsPage()->width() - 1);
        gridShowsEveryColumn();
        // The close button keeps the right end of the tool bar.
        QVERIFY(m_form->CloseButton()->geometry().right() >= m_form->ToolBar1()->width() - 8);
    }

    // Exports the grid as CSV, with file names and answers taken from the prompter's queues.
    void exportWritesTheRowsAndSaysAFailure()
    {
        makeRecords();
        m_form->showWindow();
        // Before a questionnaire is chosen: an empty file.
        const QString empty = m_folder->path(QStringLiteral("S.csv"));
        // The file name handed back for the next save request.
        m_prompter->files.enqueue(empty);
        m_form->ExportButtonClick();
        // With nothing chosen, the suggested name is just S.
        QCOMPARE(m_prompter->fileRequests.last().fileName, QStringLiteral("S"));
        // With no rows an empty file is written, without even the header.
        QCOMPARE(fileBytes(empty), QByteArray());

        choose(Physics);
        // Given without an extension; the export adds .csv, so the file is read back as
        // PhysicsS.csv.
        const QString out = m_folder->path(QStringLiteral("PhysicsS"));
        m_prompter->files.enqueue(out);
        m_form->ExportButtonClick();
        QCOMPARE(m_prompter->fileRequests.last().fileName, QStringLiteral("PhysicsS"));
        QCOMPARE(m_prompter->fileRequests.last().defaultExtensions, QStringLiteral("csv"));
        // The file keeps full precision (12.3333333333333) where the grid shows 12.3; lines end in
        // CR LF, and question 1's wrong count stays empty.
        QCOMPARE(fileBytes(out + QStringLiteral(".csv")),
                 QByteArray("Question No,Time used Sec,No of wrong answers,in "
                            "%\r\n1,12.3333333333333,,0\r\n2,24,2,67\r\n3,32,1,33\r\n"));

        // Replacing asks; No keeps the old file.
        QVERIFY(base::saveFileSafely(empty, "keep me"));
        // The file exists now, so the export asks before replacing it.
        m_prompter->files.enqueue(empty);
        m_prompter->answers.enqueue(Button::No);
        m_form->ExportButtonClick();
        QCOMPARE(fileBytes(empty), QByteArray("keep me"));
        // A folder that is not there: said, with the file's name, and nothing written.
        const QString nowhere = m_folder->path(QStringLiteral("missing/PhysicsS.csv"));
        m_prompter->files.enqueue(nowhere);
        // The answer for the error box about the missing folder.
        m_prompter->answers.enqueue(Button::Ok);
        m_form->ExportButtonClick();
        QCOMPARE(m_prompter->boxes.last().kind, base::BoxKind::Error);
        QVERIFY(m_prompter->boxes.last().text.contains(QStringLiteral("PhysicsS.csv")));
        QVERIFY(!QFileInfo::exists(nowhere));
        // Cancel ends the command.
        m_prompter->files.enqueue(std::nullopt);
        // Box count before; the cancelled export must add none.
        const qsizetype boxes = m_prompter->boxes.size();
        m_form->ExportButtonClick();
        QCOMPARE(m_prompter->boxes.size(), boxes);
        QVERIFY(m_prompter->unexpected.isEmpty());
    }

    // Printing goes to the file that printIntoFile sets up; the PDF must hold an image, the window
    // drawn as a picture.
    void windowPrintGoesToThePrinter()
    {
        makeRecords();
        m_form->showWindow();
        choose(Physics);
        const QString out = m_folder->path(QStringLiteral("statistics.pdf"));
        printIntoFile(out);
        m_form->PrintButtonClick();
        QVERIFY(fileBytes(out).startsWith("%PDF"));
        QVERIFY(fileBytes(out).contains("/Subtype /Image"));
        // Cancel prints nothing.
        QFile::remove(out);
        // The print dialog is rejected, so no file appears.
        m_prompter->dialogs.enqueue([](QObject *) { return int(QDialog::Rejected); });
        m_form->PrintButtonClick();
        QVERIFY(!QFileInfo::exists(out));
        QVERIFY(m_prompter->unexpected.isEmpty());
    }

    // The item analysis uses the exercises in the same date range and is worked out only once its
    // tab is opened.
    void itemAnalysisOfTheSameExercises()
    {
        makeRecords();
        m_form->showWindow();
        QCOMPARE(m_form->Pages()->count(), 2);
        QCOMPARE(m_form->Pages()->tabText(0), QStringLiteral("Statistics"));
        QCOMPARE(m_form->Pages()->tabText(1), QStringLiteral("Item analysis"));
        choose(Physics);
        QTableWidget *grid = m_form->ItemGrid();
        // Worked out when its page is looked at.
        QCOMPARE(grid->rowCount(), 0);
        // Opening the tab fills the grid.
        m_form->Pages()->setCurrentIndex(1);
        auto row = [&](int r) {
            QStringList cells;
            for (int c = 0; c < grid->columnCount(); ++c)
                cells << grid->item(r, c)->text();
            return cells.join(u'|');
        };
        QCOMPARE(grid->rowCount(), 3);
        // Everyone solved question 1: no discrimination, no correlation, flagged; the wrong answers clicked
        // are not in these records.
        QCOMPARE(row(0), QStringLiteral("1|1.00|0.00|\u2014|||||!"));
        // Difficulty is the share who answered right: 1 of 3 for question 2, 2 of 3 for question
        // 3.
        QCOMPARE(row(1), QStringLiteral("2|0.33|1.00|0.50|||||"));
        QCOMPARE(row(2), QStringLiteral("3|0.67|1.00|0.50|||||"));
        // The flagged row is highlighted: its difficulty cell has the same background as its flag
        // column, while an unflagged row has none.
        QCOMPARE(grid->item(0, 1)->background().color(), grid->item(0, 8)->background().color());
        QVERIFY(grid->item(0, 1)->background().style() != Qt::NoBrush);
        QCOMPARE(grid->item(1, 1)->background().style(), Qt::NoBrush);
        // The scores 100, 67 and 33 give a mean of 66.7, and 27.4 matches their standard deviation
        // over three. With right-answer totals 3, 2 and 1, KR-20 = 3/2 * (1 - (0 + 2/9 + 2/9) /
        // (2/3)) = 0.50.
        QCOMPARE(m_form->ItemSummary()->text(),
                 QStringLiteral("Exercises: 3   Mean score: 66.7 %   Spread: 27.4   KR-20: 0.50"));
        const QString note = m_form->ItemNote()->text();
        // The dates come from the date fields, in US short form.
        QVERIFY2(note.contains(QStringLiteral("from 1/10/24 up to 3/11/24")), qPrintable(note));
        QVERIFY2(note.contains(QStringLiteral("recorded from now on")), qPrintable(note));
        QVERIFY2(note.contains(QStringLiteral("! (highlighted)")), qPrintable(note));

        QCoreApplication::processEvents(); // the page lays itself out again once its texts are in
        saveShot(m_form.get(), QStringLiteral("statisticform-items"));

        // The same range as the statistics: it follows the dates.
        m_form->DateEdit2()->setDate(QDate(2024, 3, 9));
        // The end date clears this grid as it clears the statistics page.
        QCOMPARE(grid->rowCount(), 0);
        choose(Physics);
        QVERIFY(m_form->ItemSummary()->text().startsWith(QStringLiteral("Exercises: 1   Mean score: 33.0 %")));
        // With one exercise the totals don't vary, and KR-20 is shown as a dash.
        QVERIFY(m_form->ItemSummary()->text().endsWith(QStringLiteral("KR-20: \u2014")));
    }

    void itemNoteExplainsEveryFigure_data()
    {
        QTest::addColumn<bool>("german");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("English") << false << QStringList{"Difficulty:", "higher is easier", "Discrimination:",
                                                         "27 %",        "Point-biserial:",  "KR-20:",
                                                         "0.7",         "Wrong A",          "! (highlighted)"};
        QTest::newRow("German")
            << true
            << QStringList{
                   "Schwierigkeit:", "höher ist leichter", "Trennschärfe:", "27 %", "Punktbiserial:", "KR-20:", "0,7",
                   "Falsch A",       "! (hervorgehoben)"};
    }
    // The note names each figure in the current language. The German case sets a German locale
    // before loading, so numbers read 0,7, and switches the texts after the page is shown.
    void itemNoteExplainsEveryFigure()
    {
        QFETCH(bool, german);
        QFETCH(QStringList, lines);
        if (german)
            QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        makeRecords();
        m_form->showWindow();
        choose(Physics);
        m_form->Pages()->setCurrentIndex(1);
        if (german)
            InterfaceTexts::applyGerman();
        const QString note = m_form->ItemNote()->text();
        // Back to US English before any check can fail and leave the locale changed for later
        // cases.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        for (const QString &line : lines)
            QVERIFY2(note.contains(line), qPrintable(line + QStringLiteral(" in ") + note));
        // One line per figure.
        QVERIFY2(note.count(u'\n') >= 6, qPrintable(note));
        // Whole at the smallest size and at the usual one: it wraps, and the page scrolls.
        for (QSize size : {QSize(400, 200), QSize(710, 460)}) {
            // At the smallest and the usual size, the page must lay out without problems and the
            // note must be at least partly in view.
            m_form->resize(size);
            QApplication::processEvents();
            QStringList problems = layoutProblems(m_form->Pages()->widget(1));
            QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
            const QRect shown = m_form->ItemNote()->visibleRegion().boundingRect();
            QVERIFY(!shown.isEmpty());
        }
        // At the usual size the whole note is in sight.
        QCOMPARE(m_form->ItemNote()->visibleRegion().boundingRect().size(), m_form->ItemNote()->size());
    }

    // Switching to German updates every visible text in place, and English then brings them back.
    void textsFollowTheLanguage()
    {
        makeRecords();
        m_form->showWindow();
        choose(Physics);
        m_form->Pages()->setCurrentIndex(1);
        InterfaceTexts::applyGerman();
        QCOMPARE(m_form->Pages()->tabText(0), QStringLiteral("Statistik"));
        QCOMPARE(m_form->Pages()->tabText(1), QStringLiteral("Aufgabenanalyse"));
        QCOMPARE(m_form->windowTitle(), InterfaceTexts::german(base::Text::Statistics) +
                                            QStringLiteral(": Physics.qzd - ") + QApplication::applicationName());
        QCOMPARE(m_form->ChartTitle()->text(), InterfaceTexts::german(base::Text::NumberOfExercises) + u'3');
        QCOMPARE(m_form->ToolButtonRed()->toolTip(), QStringLiteral("Anzahl falsche Antworten in %"));
        QCOMPARE(m_form->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("in %"));
        QVERIFY(m_form->ItemSummary()->text().startsWith(QStringLiteral("Übungen: 3")));
        QVERIFY(m_form->ItemGrid()->horizontalHeaderItem(1)->text() == QStringLiteral("Schwierigkeit"));
        // Each of the three column titles differs from its English line, so each was translated.
        for (int c = 0; c < 3; ++c)
            QVERIFY(m_form->titles().at(c) != InterfaceTexts::englishLine(base::Line::StatisticsColumn0Title + c));
        // The axes take their titles from the same list, and the red axis title matches the red
        // button's tooltip.
        QCOMPARE(m_form->questionAxis()->titleText(), m_form->titles().at(0));
        QCOMPARE(m_form->greenSeries()->attachedAxes().constLast()->titleText(), m_form->titles().at(1));
        QCOMPARE(m_form->redSeries()->attachedAxes().constLast()->titleText(),
                 QStringLiteral("Anzahl falsche Antworten in %"));
        QApplication::processEvents();
        gridShowsEveryColumn();
        saveShot(m_form.get(), QStringLiteral("statisticform-german"));
        // English again, so later cases start with English texts.
        InterfaceTexts::applyEnglish();
        QCOMPARE(m_form->Pages()->tabText(1), QStringLiteral("Item analysis"));
        QCOMPARE(m_form->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Question No"));
        QCOMPARE(m_form->ToolButtonRed()->toolTip(), QStringLiteral("Number of wrong answers in %"));
    }

    // Without a records database nothing is offered and no box or beep appears, and looking
    // creates no database file.
    void withoutRecordsEmptyAndSilent()
    {
        m_form->showWindow();
        QCOMPARE(m_form->ComboBox1()->count(), 0);
        QCOMPARE(m_form->model()->rowCount(), 0);
        m_form->DateEdit1()->setDate(QDate(2024, 2, 1));
        QVERIFY(m_prompter->boxes.isEmpty());
        QVERIFY(m_prompter->beeps.isEmpty());
        QVERIFY(!QFileInfo::exists(databaseFile()));
    }

    // While shown, the window uses the date format captured at startup; hiding puts back the
    // format in use before.
    void dateFormatOfStartupWhileShown()
    {
        makeRecords();
        // The startup format comes from a German locale, so it differs from the MM/dd/yyyy set
        // next.
        ProgramDateFormat::captureStartup(QLocale(QLocale::German, QLocale::Germany));
        const DateFormat startup = ProgramDateFormat::startup();
        const DateFormat maintenance{QStringLiteral("MM/dd/yyyy"), u'/'};
        ProgramDateFormat::setCurrent(maintenance);
        m_form->showWindow();
        // Showing switches to the startup format.
        QCOMPARE(ProgramDateFormat::current(), startup);
        QCOMPARE(m_form->DateEdit1()->text(), QDate(2024, 1, 10).toString(startup.shortDate));
        // The command again while the window is open changes nothing of what hiding puts back.
        m_form->showWindow();
        // A second show while open must not overwrite the format kept for restoring, so hiding
        // still gives back the maintenance format.
        m_form->hide();
        QCOMPARE(ProgramDateFormat::current(), maintenance);
        // Hidden, the statistics are closed; shown again, the list is back and nothing is chosen.
        QCOMPARE(m_form->ComboBox1()->count(), 0);
        m_form->showWindow();
        // Shown again, the list is read anew and holds Chemistry and Physics.
        QCOMPARE(m_form->ComboBox1()->count(), 2);
        QCOMPARE(m_form->model()->rowCount(), 0);
    }

    // The main window's menu command and its tool button lead to one shared statistics window.
    void mainWindowOpensOneStatisticsWindow()
    {
        makeRecords();
        // The case's own form is dropped, so only the main window's form exists.
        m_form.reset();
        m_folder->makeNetworkFolder();
        shell::TQuizForm main;
        // The command is found by its object name.
        auto *command = main.findChild<QAction *>(QStringLiteral("Statistik1"));
        QVERIFY(command);
        command->trigger();
        TStatisticForm *form = main.StatisticForm();
        QVERIFY(form->isVisible());
        QVERIFY(!form->isModal());
        QCOMPARE(form->ComboBox1()->count(), 2);
        form->hide();
        // The tool bar's button is the same command: the same window again.
        main.item("ToolButton15")->trigger();
        // Still one statistics window after the second trigger, and it is shown again.
        QCOMPARE(main.findChildren<TStatisticForm *>().size(), 1);
        QVERIFY(form->isVisible());
        QVERIFY(m_prompter->unexpected.isEmpty());
    }
};

QTEST_MAIN(TestStatisticForm)
#include "test_statistic_form.moc"
