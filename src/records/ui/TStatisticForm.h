#pragma once

#include <memory>

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include "records/core/ItemAnalysis.h"
#include "records/core/StatisticsExport.h"
#include "shell/core/DateFormat.h"

class QBarCategoryAxis;
class QBarSet;
class QChart;
class QChartView;
class QComboBox;
class QGraphicsPolygonItem;
class QGraphicsRectItem;
class QDateEdit;
class QHorizontalBarSeries;
class QLabel;
class QScrollArea;
class QStandardItemModel;
class QTabWidget;
class QTableView;
class QTableWidget;
class QToolButton;
class QValueAxis;

namespace examora::records {

class TrainingDb;

/**
 * The question statistics: for one questionnaire and a date range, per question number the average
 * time, the wrong answers and their share, as a grid and a horizontal bar chart; and, on a second page,
 * the item analysis of the same exercises (difficulty, discrimination, correlation with the rest, the
 * wrong answers clicked, and the reliability of the whole questionnaire).
 *
 * Made once and shown again, modeless, on top of other windows. While it is shown the start-up date
 * format is in force; hiding it puts back the format it found. Without a database file the window stays
 * empty and says nothing. Grid and chart show data from the choice of a questionnaire until the dates
 * change or the window is hidden.
 */
class TStatisticForm : public QDialog
{
    Q_OBJECT

public:
    explicit TStatisticForm(QWidget *parent = nullptr);
    ~TStatisticForm() override;

    /** Shows the window modeless. */
    void showWindow();

    QWidget *ToolBar1() const { return m_ToolBar1; }
    QToolButton *PrintButton() const { return m_PrintButton; }
    QToolButton *ExportButton() const { return m_ExportButton; }
    QToolButton *ZoomButton() const { return m_ZoomButton; }
    QToolButton *ToolButton6() const { return m_ToolButton6; }
    QToolButton *ToolButtonRed() const { return m_ToolButtonRed; }
    QToolButton *ToolButtonGreen() const { return m_ToolButtonGreen; }
    QComboBox *ComboBox1() const { return m_ComboBox1; }
    QLabel *Label1() const { return m_Label1; }
    QDateEdit *DateEdit1() const { return m_DateEdit1; }
    QLabel *Label2() const { return m_Label2; }
    QDateEdit *DateEdit2() const { return m_DateEdit2; }
    /** The stretching gap that keeps CloseButton at the right end. */
    QWidget *ToolButton1() const { return m_ToolButton1; }
    QToolButton *CloseButton() const { return m_CloseButton; }
    QTabWidget *Pages() const { return m_Pages; }
    QWidget *StatisticsPage() const { return m_StatisticsPage; }
    QTableView *DBGrid1() const { return m_DBGrid1; }
    QStandardItemModel *model() const { return m_model; }
    QChartView *DBChart1() const { return m_DBChart1; }
    QChart *chart() const { return m_chart; }
    /** The chart's title, drawn left-aligned over the plot. */
    QLabel *ChartTitle() const { return m_ChartTitle; }
    QHorizontalBarSeries *redSeries() const { return m_redSeries; }
    QHorizontalBarSeries *greenSeries() const { return m_greenSeries; }
    QBarSet *redBars() const { return m_redBars; }
    QBarSet *greenBars() const { return m_greenBars; }
    QBarCategoryAxis *questionAxis() const { return m_questionAxis; }
    /** The value marks at the bars' ends, red ones first per question. */
    const QList<QGraphicsRectItem *> &valueMarks() const { return m_marks; }
    QTableWidget *ItemGrid() const { return m_ItemGrid; }
    QLabel *ItemSummary() const { return m_ItemSummary; }
    QLabel *ItemNote() const { return m_ItemNote; }

    /** Whether statistics are shown (a questionnaire chosen and its rows read). The item analysis is
     *  worked out when its page is shown. */
    bool statisticsOpen() const { return m_open; }
    const QList<StatisticsRow> &rows() const { return m_rows; }
    const ItemAnalysis &itemAnalysis() const { return m_items; }
    /** The grid's column titles, whole (the header may show them on two lines). */
    const QStringList &titles() const { return m_titles; }

    // The commands.
    void ExportButtonClick();
    void PrintButtonClick();

    /** The texts of the language in force, everywhere in the window. */
    void retranslate();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    void buildChart();
    void buildItemPage();
    void FormShow();
    void FormHide();
    void fillQuestionnaires();
    void chooseQuestionnaire();
    void analyseIfShown();
    void dateChanged();
    /** Empties grid, chart and the item page: no questionnaire is chosen. */
    void closeStatistics();
    void showRows();
    void showItems();
    void applyDepth();
    /** Puts each value mark at the end of its bar, hidden with its series or outside a zoomed plot, and
     *  the floor and the bars' sides of the 3-D look around the plot. */
    void placeMarks();
    void placeDepth();
    /** Ticks at round values for the range shown, whole or zoomed, in the grid's decimals. */
    void tuneTicks();
    /** Lays the chart out for its data and size now. */
    void settleChart();
    /** Each value axis goes with its series; the grid lines are those of the bottom axis while it is shown. */
    void showAxes();
    void seriesSwitched(QToolButton *clicked);
    void applyLayout();
    void layoutStatisticsPage();
    void fitColumns();
    void updateCaption();
    void updateChartTitle();
    void applyDateFormat();
    QString proposedName() const;

    bool m_open = false;

    bool m_itemsDue = false; ///< chosen, and the item page not worked out yet
    bool m_filling = false;
    int m_gridWidth = 0;
    QList<StatisticsRow> m_rows;
    QStringList m_titles;
    ItemAnalysis m_items;
    shell::DateFormat m_savedFormat;
    std::unique_ptr<TrainingDb> m_db;

    QWidget *m_ToolBar1 = nullptr;
    QToolButton *m_PrintButton = nullptr;
    QToolButton *m_ExportButton = nullptr;
    QToolButton *m_ZoomButton = nullptr;
    QToolButton *m_ToolButton6 = nullptr;
    QToolButton *m_ToolButtonRed = nullptr;
    QToolButton *m_ToolButtonGreen = nullptr;
    QComboBox *m_ComboBox1 = nullptr;
    QLabel *m_Label1 = nullptr;
    QDateEdit *m_DateEdit1 = nullptr;
    QLabel *m_Label2 = nullptr;
    QDateEdit *m_DateEdit2 = nullptr;
    QWidget *m_ToolButton1 = nullptr;
    QToolButton *m_CloseButton = nullptr;
    QTabWidget *m_Pages = nullptr;
    QWidget *m_StatisticsPage = nullptr;
    QTableView *m_DBGrid1 = nullptr;
    QStandardItemModel *m_model = nullptr;
    QChartView *m_DBChart1 = nullptr;
    QChart *m_chart = nullptr;
    QLabel *m_ChartTitle = nullptr;
    QHorizontalBarSeries *m_redSeries = nullptr;
    QHorizontalBarSeries *m_greenSeries = nullptr;
    QBarSet *m_redBars = nullptr;
    QBarSet *m_greenBars = nullptr;
    QBarCategoryAxis *m_questionAxis = nullptr;
    QValueAxis *m_percentAxis = nullptr;
    QValueAxis *m_timeAxis = nullptr;
    struct MarkPlace
    {
        QHorizontalBarSeries *series;
        int index;
        qreal value;
    };
    QList<QGraphicsRectItem *> m_marks;
    /** The 3-D look: the floor under the plot, and per value mark the top and the side of its bar. */
    QGraphicsPolygonItem *m_floor = nullptr;
    QList<QGraphicsPolygonItem *> m_faces;
    QList<MarkPlace> m_markPlaces;
    QWidget *m_ItemPage = nullptr;
    QTableWidget *m_ItemGrid = nullptr;
    QLabel *m_ItemSummary = nullptr;
    QLabel *m_ItemNote = nullptr;
    QScrollArea *m_ItemNotes = nullptr;
};

} // namespace examora::records
