/*
 * Shows, for one questionnaire and a date range, how long each question took and how often it was
 * answered wrongly, as a grid beside a horizontal bar chart, plus an item analysis on a second
 * tab. FormShow opens the database and fills the questionnaire list. Choosing an entry runs
 * chooseQuestionnaire, which reads the rows, and showRows, which refills the grid, the bar sets
 * and the value marks. The marks and the 3-D faces are the form's own graphics items: placeMarks
 * and placeDepth move them again whenever the plot area, an axis range or a series' visibility
 * changes. m_filling keeps changes that the code makes to the list and the dates from counting as
 * the user's. Hiding puts back the date format that showWindow saved, empties everything and drops
 * the database.
 */
#include "TStatisticForm.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGraphicsLayout>
#include <QGraphicsPolygonItem>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QStandardItemModel>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValueAxis>

#include "RangeToolBar.h"
#include "WindowCommands.h"
#include "base/core/Clock.h"
#include "base/core/Folders.h"
#include "base/core/InterfaceTexts.h"
#include "base/core/Prompter.h"
#include "base/core/TextFile.h"
#include "base/ui/Hints.h"
#include "base/ui/WaitCursor.h"
#include "records/core/TrainingDb.h"

namespace examora::records {

using base::Beep;
using base::BoxKind;
using base::Button;
using base::InterfaceTexts;
using base::shortHint;
using base::WaitCursor;
namespace Line = base::Line;
using base::Prompter;
namespace Text = base::Text;

namespace {

// Design sizes: the starting window, and the grid's share of it; layoutStatisticsPage keeps the
// same ratio when it has to narrow the grid (a 900-pixel window gives 900 * 390 / 710 = 494).
constexpr int DesignWidth = 710;
constexpr int DesignHeight = 460;
constexpr int DesignGridWidth = 390;
// The smallest window whose chart, beside the grid's share, keeps its axis labels and titles whole and
// the marks of a question apart.
constexpr int LeastWidth = 680;
constexpr int LeastHeight = 420;
// Below this width the chart no longer shows its bars and labels readably.
constexpr int LeastChartWidth = 325;
// The grid's columns in model order; ColumnCount sizes every per-column array below.
enum Column
{
    FrageNoColumn,
    FrTimeColumn,
    AnzahlFColumn,
    ProzentColumn,
    ColumnCount
};
// Least widths per column; the third is 0 because fitColumns gives that column whatever the grid
// has left.
constexpr int ColumnWidths[ColumnCount] = {76, 114, 0, 37};
// The share of a question's slot taken by bars; placeMarks and placeDepth put each series' bar
// centre a quarter of this above or below the slot centre.
constexpr double BarWidth = 0.85;
// The room beyond 100 % for the mark of a full bar.
constexpr double PercentAxisEnd = 115;
// How far the 3-D look reaches back, in pixels.
constexpr qreal Depth = 8;
// Ticks at least this far apart keep their labels clear of each other.
constexpr qreal LeastTickDistance = 60;

// Fill grounds for the hatched bars and the mark boxes; the red series colour and the green bar
// colour are also the bases that the 3-D faces darken.
const QColor RedSeriesColour(255, 190, 119);
const QColor RedMarkColour(255, 199, 136);
const QColor GreenBarColour(164, 247, 205);
const QColor GreenMarkColour(214, 255, 128);
const QColor BottomWallColour(255, 255, 128);
const QColor FlaggedRowColour(255, 214, 214);
// The bars' tops and sides in the 3-D look: their colours in shadow.
constexpr int TopShade = 115;
// Factors passed to QColor::darker, so the side (brightness divided by 1.4) comes out darker than
// the top (divided by 1.15).
constexpr int SideShade = 140;

// Today as the program's clock gives it; the default date range is built from it.
QDate today()
{
    return base::Clock::instance().now().date();
}

/** A number with thousands grouping and at most `decimals` decimals, trailing zeros left out ("#,##0.#"). */
QString grouped(double value, int decimals)
{
    // QLocale's 'f' format groups thousands by default. Trailing zeros are stripped only when a
    // decimal point is present, so "100" stays whole. With one decimal, 12.0 gives "12.0", then
    // "12.", then "12", and 1234.5 gives "1,234.5".
    QString text = QLocale().toString(value, 'f', decimals);
    const QString point = QLocale().decimalPoint();
    if (decimals > 0 && text.contains(point)) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(point))
            text.chop(point.size());
    }
    return text;
}

/** A bar's fill: the hatch lines drawn over the series colour, so both show as one brush. */
QBrush hatched(const QColor &ground, const QColor &lines, Qt::BrushStyle pattern)
{
    // A 16-pixel tile, first filled with the ground and then with the pattern, tiles seamlessly as
    // a pixmap brush.
    QPixmap tile(16, 16);
    tile.fill(ground);
    QPainter painter(&tile);
    painter.fillRect(tile.rect(), QBrush(lines, pattern));
    painter.end();
    return QBrush(tile);
}

/** A round step, 1, 2 or 5 times a power of ten, no smaller than `least`, that cuts `span` into at most `parts`. */
double roundStep(double span, int parts, double least)
{
    // Worked case: span 115, 4 parts, least 1 give a raw step of 28.75 and a power of 10; 10 and
    // 20 fall short, so 50 is returned. The 1e-9 tolerance keeps a raw step that is round up to
    // floating error, such as 20, from being bumped to 50. A raw step above 5 times the power gets
    // 10 times the power.
    const double raw = std::max(span / std::max(1, parts), least);
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0})
        if (m * power >= raw * (1 - 1e-9))
            return m * power;
    return 10 * power;
}

/** The end of the time axis: a round number a little beyond the longest time, so its mark has room. */
double timeAxisEnd(double longest)
{
    // Worked case: a longest time of 42.3 wants 48.645; with a power of 10 the first candidate
    // reaching it is 50. With no rows, longest is 0 and the floor of 1 keeps log10 finite, giving
    // an end of 1.
    const double wanted = std::max(1.0, longest * 1.15);
    const double power = std::pow(10.0, std::floor(std::log10(wanted)));
    for (double m : {1.0, 1.2, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0, 8.0})
        if (m * power >= wanted * (1 - 1e-9))
            return m * power;
    return 10 * power;
}

/** Zooming out: a magnifier with a minus in its glass. */
QIcon zoomOutIcon()
{
    // Drawn once in 20 units and scaled for both 20- and 40-pixel pixmaps, so QIcon can pick the
    // sharper one on high-density screens.
    QIcon icon;
    for (int size : {20, 40}) {
        QPixmap picture(size, size);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(size / 20.0, size / 20.0);
        painter.setPen(QPen(QColor(90, 60, 30), 3, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(13, 13), QPointF(18.5, 18.5));
        painter.setPen(QPen(QColor(50, 50, 50), 1.6));
        painter.setBrush(QColor(220, 236, 255));
        painter.drawEllipse(QPointF(8.5, 8.5), 6.5, 6.5);
        painter.setPen(QPen(QColor(200, 0, 0), 2, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(5.5, 8.5), QPointF(11.5, 8.5));
        painter.end();
        icon.addPixmap(picture);
    }
    return icon;
}

// An empty optional, as for a point-biserial or KR-20 that could not be worked out, shows as a
// dash.
QString figure(const std::optional<double> &value, int decimals)
{
    return value ? QLocale().toString(*value, 'f', decimals) : QStringLiteral("\u2014");
}

// Columns 0 to 3 are the figures, 8 is the flag, and 4 to 7 fall to the default, where column - 4
// picks the letter (column 6 gives "C").
QString itemTitle(int column)
{
    switch (column) {
    case 0:
        return InterfaceTexts::line(Line::StatisticsColumn0Title);
    case 1:
        return InterfaceTexts::byLanguage(u"Difficulty", u"Schwierigkeit");
    case 2:
        return InterfaceTexts::byLanguage(u"Discrimination", u"Trennschärfe");
    case 3:
        return InterfaceTexts::byLanguage(u"Point-biserial", u"Punktbiserial");
    case 8:
        return QStringLiteral("!");
    default:
        return InterfaceTexts::byLanguage(u"wrong ", u"falsch ") + QChar(u'A' + (column - 4));
    }
}
// Four figures, four wrong-answer columns and the flag; showItems reads nine cells per row, so
// each item is expected to carry four wrongChoices.
constexpr int ItemColumns = 9;

} // namespace

// The grid width is set before buildWindow because building the chart already calls showRows and
// settleChart; fitColumns is skipped until retranslate has filled m_titles.
TStatisticForm::TStatisticForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowMaximizeButtonHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("StatisticForm"));
    m_gridWidth = DesignGridWidth;
    buildWindow();
    // The end date is not included, per the note in showItems, so tomorrow as the end takes in
    // today's exercises. These setDate calls reach dateChanged, which only closes the empty
    // statistics while the window is hidden.
    m_DateEdit1->setDate(today().addDays(-60));
    m_DateEdit2->setDate(today().addDays(1));
    applyDateFormat();
    retranslate();
    // Each language change reruns retranslate, which redoes the titles, column widths, notes and
    // minimum width.
    connect(InterfaceTexts::notifier(), &base::TextsNotifier::applied, this, &TStatisticForm::retranslate);
    // The window starts at the design size, but never narrower than the toolbar's buttons and
    // range need.
    resize(std::max(DesignWidth, m_ToolBar1->minimumSizeHint().width()), DesignHeight);
    applyLayout();
}

TStatisticForm::~TStatisticForm() = default;

void TStatisticForm::buildWindow()
{
    // The toolbar sits on top with no margins, and the tab pages take all the height below it.
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    RangeToolBar toolBar(this);
    m_ToolBar1 = toolBar.widget();
    QHBoxLayout *bar = toolBar.layout();
    outer->addWidget(m_ToolBar1);
    auto toolButton = [&](const char *name, QStyle::StandardPixmap pixmap, const char *themeIcon) {
        return toolBar.addButton(name, pixmap, themeIcon);
    };
    // The switches show their colour, so that a person sees which series each one is for.
    auto switchButton = [&](const char *name, const QString &text, const QColor &colour) {
        auto *b = new QToolButton(m_ToolBar1);
        b->setObjectName(QString::fromLatin1(name));
        b->setCheckable(true);
        b->setChecked(true);
        b->setAutoRaise(true);
        b->setText(text);
        QFont font = b->font();
        font.setBold(true);
        b->setFont(font);
        QPalette palette = b->palette();
        palette.setColor(QPalette::ButtonText, colour);
        b->setPalette(palette);
        b->setMinimumSize(28, 28);
        bar->addWidget(b);
        return b;
    };
    m_PrintButton = toolButton("PrintButton", QStyle::SP_DesktopIcon, "document-print");
    connect(m_PrintButton, &QToolButton::clicked, this, &TStatisticForm::PrintButtonClick);
    m_ExportButton = toolButton("ExportButton", QStyle::SP_DialogSaveButton, "document-save-as");
    connect(m_ExportButton, &QToolButton::clicked, this, &TStatisticForm::ExportButtonClick);
    toolBar.addSeparator();
    m_ZoomButton = toolButton("ZoomButton", QStyle::SP_BrowserReload, "zoom-original");
    m_ZoomButton->setIcon(zoomOutIcon());
    connect(m_ZoomButton, &QToolButton::clicked, this, [this] { m_chart->zoomReset(); });
    // The 3-D switch keeps the normal text colour, since it belongs to no series.
    m_ToolButton6 = switchButton("ToolButton6", QStringLiteral("3D"), palette().color(QPalette::ButtonText));
    connect(m_ToolButton6, &QToolButton::toggled, this, &TStatisticForm::applyDepth);
    m_ToolButtonRed = switchButton("ToolButtonRed", QStringLiteral("%"), Qt::red);
    // The series switches react to clicked, not toggled: seriesSwitched itself calls setChecked on
    // the other button, which emits toggled but not clicked, so it is not re-entered.
    connect(m_ToolButtonRed, &QToolButton::clicked, this, [this] { seriesSwitched(m_ToolButtonRed); });
    m_ToolButtonGreen = switchButton("ToolButtonGreen", QStringLiteral("s"), Qt::darkGreen);
    connect(m_ToolButtonGreen, &QToolButton::clicked, this, [this] { seriesSwitched(m_ToolButtonGreen); });
    toolBar.addSeparator();

    const RangeToolBar::Range range = toolBar.addRange("Label1", "Label2");
    m_ComboBox1 = range.list;
    // clear, addItems and setCurrentIndex(-1) in fillQuestionnaires and FormHide change the index
    // too; under m_filling they open no ranking.
    connect(m_ComboBox1, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling)
            chooseQuestionnaire();
    });
    m_Label1 = range.fromLabel;
    m_DateEdit1 = range.from;
    m_Label2 = range.toLabel;
    m_DateEdit2 = range.to;
    // Either date edit changing goes through dateChanged, which refills the list and closes the
    // statistics.
    for (QDateEdit *edit : {m_DateEdit1, m_DateEdit2})
        connect(edit, &QDateEdit::dateChanged, this, &TStatisticForm::dateChanged);
    m_ToolButton1 = range.gap;
    m_CloseButton = range.close;
    // Rejecting hides the dialog, and the non-spontaneous hide event runs FormHide.
    connect(m_CloseButton, &QToolButton::clicked, this, &QDialog::reject);

    m_Pages = new QTabWidget(this);
    m_Pages->setObjectName(QStringLiteral("Pages"));
    m_Pages->setDocumentMode(true);
    outer->addWidget(m_Pages, 1);

    m_StatisticsPage = new QWidget;
    m_StatisticsPage->setObjectName(QStringLiteral("StatisticsPage"));
    // The statistics page has no layout of its own: the grid and chart are placed by hand, and
    // this filter re-places them on every resize of the page.
    m_StatisticsPage->installEventFilter(this);
    m_Pages->addTab(m_StatisticsPage, QString());

    // The model has all its columns from the start; fitColumns writes the header texts.
    m_model = new QStandardItemModel(0, ColumnCount, this);
    m_DBGrid1 = new QTableView(m_StatisticsPage);
    m_DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    m_DBGrid1->setModel(m_model);
    m_DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    m_DBGrid1->verticalHeader()->hide();
    m_DBGrid1->verticalHeader()->setDefaultSectionSize(22);
    QFont titleFont = m_DBGrid1->horizontalHeader()->font();
    titleFont.setPixelSize(12);
    m_DBGrid1->horizontalHeader()->setFont(titleFont);
    m_DBGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_DBGrid1->horizontalHeader()->setHighlightSections(false);

    // The chart is built before the item page, and the item page adds the second tab, matching the
    // tab indexes that retranslate names.
    buildChart();
    buildItemPage();
    setSizeGripEnabled(true);
    // The smallest window, widened further if the toolbar needs more room.
    setMinimumSize(std::max(LeastWidth, m_ToolBar1->minimumSizeHint().width()), LeastHeight);
}

void TStatisticForm::buildChart()
{
    m_chart = new QChart;
    m_chart->legend()->hide();
    m_chart->setAnimationOptions(QChart::NoAnimation);
    m_DBChart1 = new QChartView(m_chart, m_StatisticsPage);
    m_DBChart1->setObjectName(QStringLiteral("DBChart1"));
    m_DBChart1->setRenderHint(QPainter::Antialiasing);
    // Dragging a rectangle zooms in; the zoom button's zoomReset undoes it.
    m_DBChart1->setRubberBand(QChartView::RectangleRubberBand);

    // Bar series on the same axes share each question's slot side by side, the red bar below the green.
    auto makeSet = [](QHorizontalBarSeries *series) {
        auto *set = new QBarSet(QString());
        series->append(set);
        return set;
    };
    // One set per series: the red bars hold the percentages and the green bars the times, each
    // against its own value axis.
    m_redSeries = new QHorizontalBarSeries;
    m_redBars = makeSet(m_redSeries);
    m_redBars->setColor(RedSeriesColour);
    m_redBars->setBrush(hatched(RedSeriesColour, Qt::red, Qt::FDiagPattern));
    m_redBars->setPen(Qt::NoPen);
    m_greenSeries = new QHorizontalBarSeries;
    m_greenBars = makeSet(m_greenSeries);
    m_greenBars->setColor(Qt::green);
    m_greenBars->setBrush(hatched(GreenBarColour, Qt::darkGreen, Qt::DiagCrossPattern));
    m_greenBars->setPen(Qt::NoPen);
    for (QHorizontalBarSeries *series : {m_redSeries, m_greenSeries}) {
        series->setBarWidth(BarWidth);
        // The value marks are our own items: the built-in labels have neither a ground colour nor the
        // grouping and decimals the grid shows.
        series->setLabelsVisible(false);
        m_chart->addSeries(series);
    }

    auto boldFont = [] {
        QFont font;
        font.setBold(true);
        return font;
    };
    // The questions run up the left, the percentages along the bottom and the times along the top.
    // Each series is attached to the question axis and to one value axis, so the two can have
    // different ranges.
    m_questionAxis = new QBarCategoryAxis;
    m_questionAxis->setTitleFont(boldFont());
    m_questionAxis->setTitleBrush(Qt::black);
    m_percentAxis = new QValueAxis;
    m_percentAxis->setTitleFont(boldFont());
    m_percentAxis->setTitleBrush(Qt::red);
    m_percentAxis->setLabelsColor(Qt::red);
    m_timeAxis = new QValueAxis;
    m_timeAxis->setTitleFont(boldFont());
    m_timeAxis->setTitleBrush(Qt::darkGreen);
    m_timeAxis->setLabelsColor(Qt::darkGreen);
    m_chart->addAxis(m_questionAxis, Qt::AlignLeft);
    m_chart->addAxis(m_percentAxis, Qt::AlignBottom);
    m_chart->addAxis(m_timeAxis, Qt::AlignTop);
    m_redSeries->attachAxis(m_questionAxis);
    m_redSeries->attachAxis(m_percentAxis);
    m_greenSeries->attachAxis(m_questionAxis);
    m_greenSeries->attachAxis(m_timeAxis);
    // Ticks start at 0 at the interval tuneTicks works out; minor ticks are off.
    for (QValueAxis *axis : {m_percentAxis, m_timeAxis}) {
        axis->setTickType(QValueAxis::TicksDynamic);
        axis->setTickAnchor(0);
        axis->setMinorTickCount(0);
    }
    // The labels in the grid's figures: grouped thousands, the decimal point of the language.
    m_chart->setLocalizeNumbers(true);
    // The floor is a child of the chart drawn behind the plot (z -1); placeDepth gives it its
    // shape and shows it only in the 3-D look.
    m_floor = new QGraphicsPolygonItem(m_chart);
    m_floor->setBrush(BottomWallColour);
    m_floor->setPen(QPen(Qt::gray, 0));
    m_floor->setZValue(-1);
    // A new plot area or value range, from a resize or a zoom, changes both the tick spacing that
    // fits and the scene positions of the bar ends.
    connect(m_chart, &QChart::plotAreaChanged, this, [this] {
        tuneTicks();
        placeMarks();
    });
    for (QValueAxis *axis : {m_percentAxis, m_timeAxis})
        connect(axis, &QValueAxis::rangeChanged, this, [this] {
            tuneTicks();
            placeMarks();
        });
    // A category range change, as from a zoom, only moves bars, so the ticks stay as they are.
    connect(m_questionAxis, &QBarCategoryAxis::rangeChanged, this, &TStatisticForm::placeMarks);
    connect(m_redSeries, &QAbstractSeries::visibleChanged, this, &TStatisticForm::placeMarks);
    connect(m_greenSeries, &QAbstractSeries::visibleChanged, this, &TStatisticForm::placeMarks);

    // The title label floats over the chart view at its top left, and the chart's top margin
    // leaves room for the label's height under it.
    m_ChartTitle = new QLabel(m_DBChart1);
    m_ChartTitle->setObjectName(QStringLiteral("ChartTitle"));
    QFont titleFont = m_ChartTitle->font();
    titleFont.setBold(true);
    m_ChartTitle->setFont(titleFont);
    m_ChartTitle->setStyleSheet(QStringLiteral("QLabel { color: blue; background: white; border: 1px solid gray; "
                                               "padding: 1px 4px; }"));
    m_ChartTitle->move(8, 6);
    m_chart->setMargins(QMargins(4, m_ChartTitle->sizeHint().height() + 8, 4, 4));
    // Both switches start checked, so the chart starts with both axes, the 3-D look and no rows.
    showAxes();
    applyDepth();
    showRows();
}

void TStatisticForm::buildItemPage()
{
    m_ItemPage = new QWidget;
    m_ItemPage->setObjectName(QStringLiteral("ItemPage"));
    // Grid above the notes, sharing the height 2 to 3.
    auto *layout = new QVBoxLayout(m_ItemPage);
    layout->setContentsMargins(4, 4, 4, 4);
    m_ItemGrid = new QTableWidget(0, ItemColumns, m_ItemPage);
    m_ItemGrid->setObjectName(QStringLiteral("ItemGrid"));
    m_ItemGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_ItemGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_ItemGrid->verticalHeader()->hide();
    m_ItemGrid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // Item columns fit their contents, because the figures are short and fixed in form.
    m_ItemGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    layout->addWidget(m_ItemGrid, 2);
    // The explanations wrap, and scroll when the window is too low for all of them.
    m_ItemNotes = new QScrollArea(m_ItemPage);
    m_ItemNotes->setObjectName(QStringLiteral("ItemNotes"));
    m_ItemNotes->setWidgetResizable(true);
    m_ItemNotes->setFrameShape(QFrame::NoFrame);
    m_ItemNotes->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *notes = new QWidget;
    notes->setObjectName(QStringLiteral("ItemNotesPane"));
    auto *notesLayout = new QVBoxLayout(notes);
    notesLayout->setContentsMargins(0, 0, 0, 0);
    m_ItemNotes->setWidget(notes);
    // The grid and the explanations share the height: a long grid scrolls rather than hide the note.
    layout->addWidget(m_ItemNotes, 3);
    auto label = [&](const char *name) {
        auto *l = new QLabel(notes);
        l->setObjectName(QString::fromLatin1(name));
        l->setWordWrap(true);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        notesLayout->addWidget(l);
        return l;
    };
    m_ItemSummary = label("ItemSummary");
    QFont bold = m_ItemSummary->font();
    bold.setBold(true);
    m_ItemSummary->setFont(bold);
    m_ItemNote = label("ItemNote");
    // The stretch keeps the labels together at the top of the scroll area.
    notesLayout->addStretch(1);
    m_Pages->addTab(m_ItemPage, QString());
    // Turning to the item page runs the analysis still owed for the chosen questionnaire.
    connect(m_Pages, &QTabWidget::currentChanged, this, &TStatisticForm::analyseIfShown);
}

void TStatisticForm::retranslate()
{
    const QString statistics = InterfaceTexts::text(Text::Statistics);
    const QString bottomTitle = InterfaceTexts::line(Line::StatisticsChartBottomAxisTitle);
    const QString timeTitle = InterfaceTexts::line(Line::StatisticsColumn1Title);
    struct Hinted
    {
        QWidget *widget;
        QString hint;
    };
    // Each widget gets its hint, and its short form as the accessible name.
    const Hinted hints[] = {
        {m_PrintButton, InterfaceTexts::line(Line::StatisticsPrintButtonHint)},
        {m_ExportButton, InterfaceTexts::line(Line::StatisticsExportButtonHint)},
        {m_ZoomButton, InterfaceTexts::line(Line::StatisticsZoomButtonHint)},
        {m_ToolButton6, InterfaceTexts::byLanguage(u"3-D", u"3-D")},
        {m_ToolButtonRed, bottomTitle},
        {m_ToolButtonGreen, timeTitle},
        {m_ComboBox1, InterfaceTexts::line(Line::ResultsComboBox1Hint)},
        {m_DateEdit1, InterfaceTexts::line(Line::ResultsDateEdit1Hint)},
        {m_DateEdit2, InterfaceTexts::line(Line::ResultsDateEdit2Hint)},
        {m_CloseButton, InterfaceTexts::line(Line::ResultsCloseButtonHint)},
        {m_DBChart1, InterfaceTexts::line(Line::StatisticsDBChart1Hint)},
        {m_DBGrid1, statistics},
    };
    for (const Hinted &h : hints) {
        base::setHint(h.widget, h.hint);
        h.widget->setAccessibleName(shortHint(h.hint));
    }
    m_Label1->setText(InterfaceTexts::line(Line::ResultsLabel2Caption));
    m_Label2->setText(InterfaceTexts::line(Line::ResultsLabel3Caption));
    // The fourth title is not translated. m_titles keeps the full titles for fitColumns and the
    // CSV export, which names the first three columns with them.
    const QString titles[ColumnCount] = {InterfaceTexts::line(Line::StatisticsColumn0Title), timeTitle,
                                         InterfaceTexts::line(Line::StatisticsColumn2Title), QStringLiteral("in %")};
    m_titles = QStringList(std::begin(titles), std::end(titles));
    fitColumns();
    m_questionAxis->setTitleText(titles[FrageNoColumn]);
    m_percentAxis->setTitleText(bottomTitle);
    m_timeAxis->setTitleText(timeTitle);
    m_Pages->setTabText(0, InterfaceTexts::byLanguage(u"Statistics", u"Statistik"));
    m_Pages->setTabText(1, InterfaceTexts::byLanguage(u"Item analysis", u"Aufgabenanalyse"));
    // The item grid's titles follow the language through itemTitle.
    QStringList itemTitles;
    for (int c = 0; c < ItemColumns; ++c)
        itemTitles << itemTitle(c);
    m_ItemGrid->setHorizontalHeaderLabels(itemTitles);
    // The chart title, caption and item notes all hold translated text. The toolbar's layout is
    // activated so that its new minimum width is known before the window's minimum is set from it.
    updateChartTitle();
    updateCaption();
    showItems();
    m_ToolBar1->layout()->activate();
    setMinimumWidth(std::max(LeastWidth, m_ToolBar1->minimumSizeHint().width()));
}

void TStatisticForm::fitColumns()
{
    // The grid keeps its designed width beside the chart: the short titles get the room they need, and
    // the long one of the wrong answers goes on two lines, as in other languages, rather than pushing
    // "in %" out of sight.
    const QFontMetrics font(m_DBGrid1->horizontalHeader()->font());
    // Header margin on both sides plus a few pixels, so a title's text is not cut at the section
    // edges.
    const int margin = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin) + 8;
    // Greedy word wrap: a word joins the current line while the line with it still fits the width,
    // otherwise it starts a new line.
    auto wrapped = [&](const QString &title, int width) {
        QStringList lines;
        for (const QString &word : title.split(u' ', Qt::SkipEmptyParts)) {
            if (!lines.isEmpty() && font.horizontalAdvance(lines.last() + u' ' + word) + margin <= width)
                lines.last() += u' ' + word;
            else
                lines << word;
        }
        return lines;
    };
    auto widest = [&](const QStringList &lines) {
        int w = 0;
        for (const QString &line : lines)
            w = std::max(w, font.horizontalAdvance(line) + margin);
        return w;
    };
    QStringList shown = m_titles;
    int widths[ColumnCount] = {};
    int others = 0;
    // The other columns each take their design width or their title's width, whichever is larger.
    for (int c = 0; c < ColumnCount; ++c) {
        if (c == AnzahlFColumn)
            continue;
        widths[c] = std::max(ColumnWidths[c], widest({m_titles.at(c)}));
        others += widths[c];
    }
    QScrollBar *scroll = m_DBGrid1->verticalScrollBar();
    // Worked case: a 390-pixel grid, a frame of 1, no scroll bar and others of 76 + 114 + 37 = 227
    // leave 390 - 2 - 227 = 161 for the wrong-answer column. A single word wider than that widens
    // the column, and the grid then scrolls sideways.
    const int rest = m_gridWidth - 2 * m_DBGrid1->frameWidth() - (scroll->isVisible() ? scroll->width() : 0) - others;
    const QStringList lines = wrapped(m_titles.at(AnzahlFColumn), rest);
    widths[AnzahlFColumn] = std::max(rest, widest(lines));
    // The newline in the header text makes it a two-line header; m_titles keeps the unwrapped
    // title.
    shown[AnzahlFColumn] = lines.join(u'\n');
    m_model->setHorizontalHeaderLabels(shown);
    for (int c = 0; c < ColumnCount; ++c)
        m_DBGrid1->setColumnWidth(c, widths[c]);
}

void TStatisticForm::updateCaption()
{
    // With a ranking open, the caption adds the questionnaire's file and the application name
    // after a colon.
    QString caption = InterfaceTexts::text(Text::Statistics);
    if (m_open)
        caption += QStringLiteral(": ") + m_ComboBox1->currentText() + QStringLiteral(" - ") +
                   QCoreApplication::applicationName();
    setWindowTitle(caption);
}

void TStatisticForm::updateChartTitle()
{
    QString title = InterfaceTexts::text(Text::NumberOfExercises);
    // The number of exercises is read from the first row's Anzahl; an open questionnaire without
    // rows shows 0, and without a ranking no number is shown.
    if (m_open)
        title += QString::number(m_rows.isEmpty() ? 0 : m_rows.first().Anzahl);
    m_ChartTitle->setText(title);
    m_ChartTitle->adjustSize();
}

void TStatisticForm::applyDateFormat()
{
    // Both edits show dates in the short pattern of the format in force, which showWindow and
    // FormHide switch.
    const QString pattern = shell::ProgramDateFormat::current().shortDate;
    m_DateEdit1->setDisplayFormat(pattern);
    m_DateEdit2->setDisplayFormat(pattern);
}

void TStatisticForm::showWindow()
{
    // Asked again while shown, the format found at the first opening is the one to put back.
    if (!isVisible()) {
        m_savedFormat = shell::ProgramDateFormat::current();
        shell::ProgramDateFormat::setCurrent(shell::ProgramDateFormat::startup());
        applyDateFormat();
    }
    // Non-modal, and raised and activated so that a window that is already open comes to the
    // front.
    setModal(false);
    show();
    raise();
    activateWindow();
}

void TStatisticForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only a show made by the program, not one coming from the window system such as a restore
    // from minimised, reopens the database and refills the list.
    if (!event->spontaneous())
        FormShow();
}

void TStatisticForm::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    // A minimise is a spontaneous hide and keeps the data; only a real close or hide runs
    // FormHide.
    if (!event->spontaneous())
        FormHide();
}

void TStatisticForm::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // The statistics page usually gets its own resize event too; this keeps the split right when
    // only the window's size decides it.
    applyLayout();
}

bool TStatisticForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_StatisticsPage && event->type() == QEvent::Resize)
        layoutStatisticsPage();
    return QDialog::eventFilter(watched, event);
}

void TStatisticForm::FormShow()
{
    WaitCursor wait;
    const QString folder = base::Folders::databaseFolder();
    // No records yet: an empty window, and no database file made by merely looking.
    if (!TrainingDb::recordsExist(Location::forFolder(folder))) {
        m_db.reset();
        return;
    }
    m_db = std::make_unique<TrainingDb>(folder);
    // When the database is busy, askTryAgainWhenBusy lets the user decide whether to try again.
    m_db->setBusyQuestion(askTryAgainWhenBusy);
    // The end date moves to tomorrow without dateChanged reacting, so the list is filled once, by
    // the next call.
    m_filling = true;
    m_DateEdit2->setDate(today().addDays(1));
    m_filling = false;
    fillQuestionnaires();
}

void TStatisticForm::FormHide()
{
    // Puts back the format saved in showWindow and shows the date edits in it.
    shell::ProgramDateFormat::setCurrent(m_savedFormat);
    applyDateFormat();
    closeStatistics();
    // Emptying the list under m_filling runs no chooseQuestionnaire; the statistics were already
    // closed just above.
    m_filling = true;
    m_ComboBox1->clear();
    m_filling = false;
    // The connection goes with the window, so nothing of ours holds the database while it is hidden.
    m_db.reset();
}

void TStatisticForm::fillQuestionnaires()
{
    // No database (no records, or hidden) leaves the list alone.
    if (!m_db)
        return;
    // Errors here leave the list as it was: the user sees the old choice rather than a message per keystroke.
    const auto files = m_db->questionnaireFilesBetween(m_DateEdit1->date(), m_DateEdit2->date());
    if (!files)
        return;
    m_filling = true;
    m_ComboBox1->clear();
    m_ComboBox1->addItems(*files);
    // No entry is chosen after a refill, so no ranking opens until the user picks one.
    m_ComboBox1->setCurrentIndex(-1);
    m_filling = false;
}

void TStatisticForm::dateChanged()
{
    // Dates that FormShow sets in code need neither a refill nor a close.
    if (m_filling)
        return;
    // The list is refilled only while shown, since only then is there a database; a change of
    // either date closes the statistics, which were read for the old range.
    if (isVisible())
        fillQuestionnaires();
    closeStatistics();
}

void TStatisticForm::closeStatistics()
{
    // Every view is emptied together: grid and chart, item page, chart title and caption.
    // m_itemsDue is cleared so that no analysis runs for a questionnaire no longer shown.
    m_open = false;
    m_itemsDue = false;
    m_rows.clear();
    m_items = ItemAnalysis{};
    showRows();
    showItems();
    updateChartTitle();
    updateCaption();
}

void TStatisticForm::chooseQuestionnaire()
{
    // Closed first, so that a failed read or an empty choice (index -1 after a refill) leaves an
    // empty window rather than the previous questionnaire's figures.
    closeStatistics();
    const QString file = m_ComboBox1->currentText();
    if (!m_db || file.isEmpty())
        return;
    const QDate von = m_DateEdit1->date();
    const QDate bis = m_DateEdit2->date();
    WaitCursor wait;
    // The wrong answers first: each question's row looks its count up there.
    const auto wrong = m_db->wrongAnswerCounts(file, von, bis);
    if (!told(wrong))
        return;
    const auto times = m_db->questionTimes(file, von, bis);
    if (!told(times))
        return;
    // statisticsRows joins each question's times with its wrong-answer count into one row.
    m_rows = statisticsRows(*times, *wrong);
    m_open = true;
    // Marks the item analysis as owed; it runs now only if its page is the current one.
    m_itemsDue = true;
    showRows();
    updateChartTitle();
    updateCaption();
    analyseIfShown();
}

void TStatisticForm::analyseIfShown()
{
    // Over three years of a popular questionnaire the item analysis takes several times as long as the
    // statistics; it is worked out when its page is looked at, not for every choice on the chart.
    if (!m_open || !m_itemsDue || m_Pages->currentWidget() != m_ItemPage)
        return;
    // Cleared before the work, so after a failed read the analysis is not run again on tab
    // switches, only after a new choice.
    m_itemsDue = false;
    WaitCursor wait;
    const auto items = analyseRecords(*m_db, m_ComboBox1->currentText(), m_DateEdit1->date(), m_DateEdit2->date());
    if (!told(items))
        return;
    m_items = *items;
    showItems();
}

void TStatisticForm::showRows()
{
    // The grid, the category axis, both bar sets and the value marks are all rebuilt from m_rows
    // in one pass.
    m_model->removeRows(0, m_model->rowCount());
    QStringList categories;
    QList<qreal> percents;
    QList<qreal> times;
    double mostTime = 0;
    for (const StatisticsRow &row : std::as_const(m_rows)) {
        const auto cell = [](const QString &text) {
            auto *item = new QStandardItem(text);
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            return item;
        };
        // A missing wrong-answer count gives an empty cell, not 0.
        m_model->appendRow({cell(QString::number(row.FrageNo)), cell(grouped(row.FrTime, 1)),
                            cell(row.AnzahlF ? QString::number(*row.AnzahlF) : QString()),
                            cell(QString::number(row.Prozent))});
        categories << QString::number(row.FrageNo);
        percents << qreal(row.Prozent);
        // The label shows what the grid shows: the time to a tenth of a second.
        times << std::round(row.FrTime * 10) / 10;
        mostTime = std::max(mostTime, row.FrTime);
    }
    // m_marks and m_markPlaces are parallel lists, index i in one describing index i in the other;
    // both are rebuilt together.
    m_redBars->remove(0, m_redBars->count());
    m_greenBars->remove(0, m_greenBars->count());
    qDeleteAll(m_marks);
    m_marks.clear();
    m_markPlaces.clear();
    // The box is the label's size plus 2 pixels each side, with its z above the 3-D faces (9) so
    // that a mark is never hidden by a bar's side.
    auto mark = [&](QHorizontalBarSeries *series, int index, qreal value, const QString &text, const QColor &ink,
                    const QColor &ground) {
        auto *box = new QGraphicsRectItem(m_chart);
        auto *label = new QGraphicsSimpleTextItem(text, box);
        label->setBrush(ink);
        label->setPos(2, 0);
        box->setRect(QRectF(QPointF(0, 0), label->boundingRect().size() + QSizeF(4, 0)));
        box->setBrush(ground);
        box->setPen(QPen(Qt::gray, 0));
        box->setZValue(10);
        m_marks << box;
        m_markPlaces << MarkPlace{series, index, value};
    };
    // Each row adds a red mark and then a green mark, so marks alternate by series; placeDepth
    // keys its faces 2i and 2i+1 to mark place i.
    for (int i = 0; i < m_rows.size(); ++i) {
        const StatisticsRow &row = m_rows.at(i);
        mark(m_redSeries, i, qreal(row.Prozent), grouped(double(row.Prozent), 0), Qt::red, RedMarkColour);
        mark(m_greenSeries, i, times.at(i), grouped(row.FrTime, 1), Qt::darkGreen, GreenMarkColour);
    }
    m_questionAxis->clear();
    if (!categories.isEmpty()) {
        m_questionAxis->append(categories);
        m_redBars->append(percents);
        m_greenBars->append(times);
    }
    // Unzoomed first: a reset afterwards would bring back the ranges of the data shown before.
    m_chart->zoomReset();
    // The chart takes the locale in force, so the localized axis labels follow a change of
    // language.
    m_chart->setLocale(QLocale());
    // Ranges that depend on the data alone, with room beyond the longest bar for its mark.
    m_percentAxis->setRange(0, PercentAxisEnd);
    // 115 on the percent axis leaves room after a 100 % bar for its mark; timeAxisEnd does the
    // same for the longest time.
    m_timeAxis->setRange(0, timeAxisEnd(mostTime));
    // An emptied chart names no questions: without categories the axis would keep its old labels and
    // squeeze its title to nothing.
    m_questionAxis->setLabelsVisible(!categories.isEmpty());
    m_questionAxis->setGridLineVisible(!categories.isEmpty());
    m_questionAxis->setTitleVisible(!categories.isEmpty());
    // The new ranges need new ticks, the chart's layout and marks are settled, and the columns are
    // refitted because the row count decides whether the grid's scroll bar takes width. m_titles
    // is still empty while the constructor builds the chart.
    tuneTicks();
    settleChart();
    if (!m_titles.isEmpty())
        fitColumns();
}

void TStatisticForm::showItems()
{
    m_ItemGrid->setRowCount(0);
    // Without a ranking the item page shows an empty grid and no notes.
    if (!m_open) {
        m_ItemSummary->clear();
        m_ItemNote->clear();
        return;
    }
    const QLocale locale;
    m_ItemGrid->setRowCount(int(m_items.items.size()));
    for (int r = 0; r < m_items.items.size(); ++r) {
        const ItemStatistics &item = m_items.items.at(r);
        QStringList cells{QString::number(item.FrageNo), locale.toString(item.difficulty, 'f', 2),
                          locale.toString(item.discrimination, 'f', 2), figure(item.pointBiserial, 2)};
        // When wrongChoicesKnown is 0, no clicked answers are recorded for the range, so the
        // columns stay blank rather than showing zeros.
        for (qint64 wrong : item.wrongChoices)
            cells << (item.wrongChoicesKnown > 0 ? QString::number(wrong) : QString());
        cells << (item.flagged ? QStringLiteral("!") : QString());
        for (int c = 0; c < ItemColumns; ++c) {
            auto *cell = new QTableWidgetItem(cells.at(c));
            cell->setTextAlignment(c == ItemColumns - 1 ? Qt::AlignCenter : (Qt::AlignRight | Qt::AlignVCenter));
            // A flagged question's whole row is tinted, and its last column shows "!".
            if (item.flagged)
                cell->setBackground(FlaggedRowColour);
            m_ItemGrid->setItem(r, c, cell);
        }
    }
    const TestStatistics &test = m_items.test;
    // With no exercises, the mean and spread show a dash instead of figures.
    const bool any = test.exercises > 0;
    m_ItemSummary->setText(
        InterfaceTexts::byLanguage(u"Exercises: ", u"Übungen: ") + QString::number(test.exercises) +
        QStringLiteral("   ") + InterfaceTexts::byLanguage(u"Mean score: ", u"Mittlere Punktzahl: ") +
        (any ? locale.toString(test.meanScore, 'f', 1) + QStringLiteral(" %") : QStringLiteral("\u2014")) +
        QStringLiteral("   ") + InterfaceTexts::byLanguage(u"Spread: ", u"Streuung: ") +
        (any ? locale.toString(test.scoreDeviation, 'f', 1) : QStringLiteral("\u2014")) + QStringLiteral("   ") +
        QStringLiteral("KR-20: ") + figure(test.kr20, 2));
    // The range is written in the same short-date format as the date edits show.
    const QString format = shell::ProgramDateFormat::current().shortDate;
    QString note = InterfaceTexts::format(
        InterfaceTexts::byLanguage(u"The figures cover the exercises from %s up to %s (the end date not included).",
                                   u"Die Zahlen umfassen die Übungen vom %s bis vor dem %s (das Enddatum nicht "
                                   u"eingeschlossen)."),
        {m_DateEdit1->date().toString(format), m_DateEdit2->date().toString(format)});
    note += u' ';
    // Without a date since which clicks are recorded, the note says the wrong-answer columns stay
    // empty.
    if (test.wrongChoicesSince)
        note += InterfaceTexts::format(
            InterfaceTexts::byLanguage(u"The columns of wrong answers A to D count only exercises from %s on.",
                                       u"Die Spalten der falschen Antworten A bis D zählen nur Übungen ab dem %s."),
            {test.wrongChoicesSince->toString(format)});
    else
        note += InterfaceTexts::byLanguage(u"Which answer was clicked is recorded from now on; the columns of wrong "
                                           u"answers A to D stay empty until then.",
                                           u"Welche Antwort angeklickt wurde, wird erst ab jetzt aufgezeichnet; die "
                                           u"Spalten der falschen Antworten A bis D bleiben bis dahin leer.");
    note += QStringLiteral("\n");
    // The flag thresholds in the note are the same BadDiscrimination and BadPointBiserial values,
    // written in the locale's decimals.
    note += InterfaceTexts::format(
        InterfaceTexts::byLanguage(u"! (highlighted): the question separates strong from weak learners too little "
                                   u"(discrimination below %s or point-biserial below %s) and is worth revising.",
                                   u"! (hervorgehoben): die Frage trennt starke und schwache Lernende zu wenig "
                                   u"(Trennschärfe unter %s oder punktbiserial unter %s) und sollte überarbeitet "
                                   u"werden."),
        {locale.toString(BadDiscrimination, 'f', 2), locale.toString(BadPointBiserial, 'f', 2)});
    const auto decimal = [&](double value) { return locale.toString(value, 'f', 1); };
    const QString figures[] = {
        InterfaceTexts::byLanguage(u"Difficulty: the share right at the first try (higher is easier).",
                                   u"Schwierigkeit: der Anteil richtig beim ersten Versuch (höher ist leichter)."),
        InterfaceTexts::format(
            InterfaceTexts::byLanguage(u"Discrimination: the share right among the best 27 %% minus that among the "
                                       u"weakest 27 %% (%s and above good, below %s to revise).",
                                       u"Trennschärfe: der Anteil richtig unter den besten 27 %% minus der unter den "
                                       u"schwächsten 27 %% (ab %s gut, unter %s überarbeiten)."),
            {decimal(0.3), decimal(0.2)}),
        InterfaceTexts::byLanguage(u"Point-biserial: how well the question agrees with the rest of the test "
                                   u"(negative: the strong learners got it wrong more often).",
                                   u"Punktbiserial: wie gut die Frage mit dem übrigen Test übereinstimmt (negativ: "
                                   u"die starken Lernenden lagen öfter falsch)."),
        InterfaceTexts::format(
            InterfaceTexts::byLanguage(u"KR-20: the reliability of the whole test (%s and above good; low or negative "
                                       u"with few exercises or with questions that do not measure the same thing).",
                                       u"KR-20: die Zuverlässigkeit des ganzen Tests (ab %s gut; niedrig oder negativ "
                                       u"bei wenigen Übungen oder bei Fragen, die nicht dasselbe messen)."),
            {decimal(0.7)}),
        InterfaceTexts::byLanguage(u"Wrong A\u2013D: in how many exercises each answer was clicked wrongly.",
                                   u"Falsch A\u2013D: in wie vielen Übungen jede Antwort falsch angeklickt wurde."),
    };
    // Each explanation of a figure goes on a line of its own below the range and flag notes.
    for (const QString &line : figures)
        note += u'\n' + line;
    m_ItemNote->setText(note);
}

void TStatisticForm::placeMarks()
{
    const QRectF plot = m_chart->plotArea();
    for (int i = 0; i < m_marks.size(); ++i) {
        // Worked case: the red mark of row 2 at 80 % maps the point (80, 2 - 0.2125), the middle
        // of the red half of that question's slot, through its own series' axes.
        const MarkPlace &place = m_markPlaces.at(i);
        // Two series share a slot: the red bar in its lower half, the green one in its upper half.
        const qreal shift = (place.series == m_redSeries ? -1 : 1) * BarWidth / 4;
        const QPointF end = m_chart->mapToPosition(QPointF(place.value, place.index + shift), place.series);
        QGraphicsRectItem *box = m_marks.at(i);
        // Beyond the side of the bar when the bars have depth.
        const qreal gap = m_ToolButton6->isChecked() ? Depth + 3 : 3;
        box->setPos(end.x() + gap, end.y() - box->rect().height() / 2);
        // A mark is hidden with its series, or when a zoom has put its bar's end outside the plot
        // (1 pixel of tolerance).
        box->setVisible(place.series->isVisible() && plot.adjusted(-1, -1, 1, 1).contains(end));
    }
    // The faces depend on the same geometry, so they are redrawn whenever the marks move.
    placeDepth();
}

void TStatisticForm::placeDepth()
{
    const bool depth = m_ToolButton6->isChecked();
    const QRectF plot = m_chart->plotArea();
    // The floor reaches from the foot of the back wall toward the viewer, down and to the left.
    m_floor->setPolygon(QPolygonF({plot.bottomLeft(), plot.bottomRight(), plot.bottomRight() + QPointF(-Depth, Depth),
                                   plot.bottomLeft() + QPointF(-Depth, Depth)}));
    m_floor->setVisible(depth && !plot.isEmpty());
    // Faces are made when first needed, two per mark place; they are kept afterwards, and any
    // beyond the current rows stay hidden.
    while (m_faces.size() < 2 * m_markPlaces.size()) {
        auto *face = new QGraphicsPolygonItem(m_chart);
        face->setPen(Qt::NoPen);
        face->setZValue(9);
        m_faces << face;
    }
    for (int i = 0; i < m_faces.size(); ++i)
        m_faces.at(i)->setVisible(false);
    if (!depth)
        return;
    // The clip lets the faces stand out Depth pixels above and to the right of the plot, no
    // further.
    const QPolygonF clip(plot.adjusted(0, -Depth, Depth, 0));
    for (int i = 0; i < m_markPlaces.size(); ++i) {
        const MarkPlace &place = m_markPlaces.at(i);
        // A hidden series or a zero bar has no faces.
        if (!place.series->isVisible() || place.value <= 0)
            continue;
        const qreal middle = place.index + (place.series == m_redSeries ? -1 : 1) * BarWidth / 4;
        // The bar's rectangle runs from 0 to its value across its half-slot (middle plus or minus
        // a quarter of BarWidth), cut to the plot so that a zoom shows only the visible part.
        const QPointF a = m_chart->mapToPosition(QPointF(0, middle + BarWidth / 4), place.series);
        const QPointF b = m_chart->mapToPosition(QPointF(place.value, middle - BarWidth / 4), place.series);
        const QRectF bar = QRectF(a, b).normalized().intersected(plot);
        if (bar.isEmpty())
            continue;
        // Back is up and to the right, the direction the faces recede in.
        const QPointF back(Depth, -Depth);
        const QColor colour = place.series == m_redSeries ? RedSeriesColour : GreenBarColour;
        QGraphicsPolygonItem *top = m_faces.at(2 * i);
        top->setPolygon(
            QPolygonF({bar.topLeft(), bar.topRight(), bar.topRight() + back, bar.topLeft() + back}).intersected(clip));
        top->setBrush(colour.darker(TopShade));
        top->setVisible(true);
        // A bar cut off by a zoom shows no end.
        if (b.x() > plot.right() + 0.5)
            continue;
        QGraphicsPolygonItem *side = m_faces.at(2 * i + 1);
        side->setPolygon(QPolygonF({bar.topRight(), bar.bottomRight(), bar.bottomRight() + back, bar.topRight() + back})
                             .intersected(clip));
        side->setBrush(colour.darker(SideShade));
        side->setVisible(true);
    }
}

void TStatisticForm::tuneTicks()
{
    // Worked case: a 300-pixel plot allows 300 / 60 = 5 parts. A percent span of 115 then gets a
    // raw step of 23, rounded to 50 (ticks at 0, 50, 100), and a time span of 50 gets steps of 10.
    const int parts = std::clamp(int(m_chart->plotArea().width() / LeastTickDistance), 2, 6);
    // Percentages in whole numbers, times to a tenth at most: the figures of the grid.
    const struct
    {
        QValueAxis *axis;
        double least;
    } axes[] = {{m_percentAxis, 1}, {m_timeAxis, 0.1}};
    for (const auto &a : axes) {
        const double step = roundStep(a.axis->max() - a.axis->min(), parts, a.least);
        a.axis->setTickInterval(step);
        // Labels show a decimal only when the step is below 1, as with times of a few seconds.
        a.axis->setLabelFormat(step < 1 ? QStringLiteral("%.1f") : QStringLiteral("%.0f"));
    }
}

void TStatisticForm::settleChart()
{
    // The chart lays its axes out when it next gets to its events; until then the labels keep the room of
    // the data or the size before, cut to "...", and a print or a grab of the window would show them so.
    m_chart->layout()->invalidate();
    m_chart->layout()->activate();
    // The marks are placed only after the layout, which may have moved the plot area.
    placeMarks();
}

void TStatisticForm::showAxes()
{
    // A value axis shows only while its series does. The vertical grid lines come from the percent
    // axis while red is on, otherwise from the time axis, so only one set of grid lines is drawn.
    const bool red = m_redSeries->isVisible();
    m_percentAxis->setVisible(red);
    m_timeAxis->setVisible(m_greenSeries->isVisible());
    m_percentAxis->setGridLineVisible(red);
    m_timeAxis->setGridLineVisible(!red);
}

void TStatisticForm::applyDepth()
{
    // With 3-D off, the plot background and the shadow go, but the gradient brush stays set for
    // the next time it is turned on.
    const bool depth = m_ToolButton6->isChecked();
    // No 3-D in the charting: a shaded back wall, a light yellow floor in front of it, and bars with a
    // top and a side give the plot its depth.
    if (depth) {
        QLinearGradient wall(0, 0, 0, 1);
        wall.setCoordinateMode(QGradient::ObjectBoundingMode);
        wall.setColorAt(0, QColor(228, 228, 228));
        wall.setColorAt(1, Qt::white);
        m_chart->setPlotAreaBackgroundBrush(wall);
        m_chart->setPlotAreaBackgroundPen(QPen(Qt::gray, 2));
    }
    m_chart->setPlotAreaBackgroundVisible(depth);
    m_chart->setDropShadowEnabled(depth);
    // Turning depth on or off changes the marks' gap and the faces, so both are placed again.
    placeMarks();
}

void TStatisticForm::seriesSwitched(QToolButton *clicked)
{
    // One series stays on: switching off the last one brings the other one back.
    if (!m_ToolButtonRed->isChecked() && !m_ToolButtonGreen->isChecked())
        (clicked == m_ToolButtonRed ? m_ToolButtonGreen : m_ToolButtonRed)->setChecked(true);
    // Series visibility changes reach placeMarks through visibleChanged, and showAxes matches the
    // axes to it.
    m_redSeries->setVisible(m_ToolButtonRed->isChecked());
    m_greenSeries->setVisible(m_ToolButtonGreen->isChecked());
    showAxes();
}

void TStatisticForm::applyLayout()
{
    // The statistics page is the only one laid out by hand; the item page has a layout.
    layoutStatisticsPage();
}

void TStatisticForm::layoutStatisticsPage()
{
    const QSize page = m_StatisticsPage->size();
    // The grid keeps its width while the chart has room; a chart squeezed too narrow takes its share back.
    if (isVisible() && page.width() - m_gridWidth < LeastChartWidth)
        m_gridWidth = width() * DesignGridWidth / DesignWidth;
    // Headers are refitted only when the grid's width has really changed, since fitColumns
    // rewrites every header.
    const bool resized = m_DBGrid1->width() != m_gridWidth;
    m_DBGrid1->setGeometry(0, 0, m_gridWidth, page.height());
    if (resized && !m_titles.isEmpty())
        fitColumns();
    // The chart takes all the width to the right of the grid, and none if the page is narrower
    // than the grid.
    m_DBChart1->setGeometry(m_gridWidth, 0, std::max(0, page.width() - m_gridWidth), page.height());
    settleChart();
}

QString TStatisticForm::proposedName() const
{
    const QString file = m_ComboBox1->currentText();
    // The last four characters (the extension and its point, if it has one of three letters) are
    // dropped and "S" is added: "Algebra.abc" gives "AlgebraS"; a name shorter than four
    // characters gives just "S".
    return file.chopped(qMin<qsizetype>(4, file.size())) + u'S';
}

void TStatisticForm::ExportButtonClick()
{
    // A cancelled file dialog gives no path, and nothing is written.
    const std::optional<QString> path =
        askCsvPath(shortHint(InterfaceTexts::line(Line::StatisticsExportButtonHint)), proposedName());
    if (!path)
        return;
    // Before a questionnaire is chosen there are no statistics, and the file is empty.
    QStringList lines;
    if (m_open)
        lines =
            statisticsCsv(m_rows, m_titles.at(FrageNoColumn), m_titles.at(FrTimeColumn), m_titles.at(AnzahlFColumn));
    saveCsvLines(*path, lines);
}

void TStatisticForm::PrintButtonClick()
{
    // The grid takes the focus before the window's image is taken for printing.
    m_DBGrid1->setFocus();
    printWindowImage(this);
}

} // namespace examora::records
