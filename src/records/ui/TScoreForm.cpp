/*
 * Shows the ranking of one questionnaire's results between two dates, read from the training
 * database in the results folder, either as a free-standing window (showBrowse) or modally for a
 * quiz with an OK button (showQuiz). Both first save the program's date format and switch to the
 * start-up one; the non-spontaneous show event then runs FormShow, which opens the database, lists
 * the questionnaires and may open the ranking, and the hide event runs FormHide, which restores
 * the format and drops the database. Changes of the list or the dates call openRanking, which
 * refills the ResultsModel behind the grid; m_filling keeps the list's own refills from doing so.
 * Widgets are placed by hand in applyLayout on every resize, and the report, data sheet, export
 * and caption all read the model's rows and titles.
 */
#include "TScoreForm.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QTableView>
#include <QToolButton>

#include "RangeToolBar.h"
#include "ResultsModel.h"
#include "WindowCommands.h"
#include "base/core/Clock.h"
#include "base/core/Folders.h"
#include "base/core/InterfaceTexts.h"
#include "base/core/Prompter.h"
#include "base/core/TextFile.h"
#include "base/ui/Hints.h"
#include "base/ui/WaitCursor.h"
#include "questionnaire/ui/TPasswordForm.h"
#include "records/core/TrainingDb.h"
#include "shell/core/SettingsFile.h"

namespace examora::records {

using base::Beep;
using base::BoxKind;
using base::Button;
using base::InterfaceTexts;
namespace Line = base::Line;
using base::Prompter;
using base::shortHint;
using base::WaitCursor;
namespace Text = base::Text;

namespace {

// The least starting size; the constructor widens it when the columns need more.
constexpr int DesignWidth = 700;
constexpr int DesignHeight = 420;
// The OK button's strip below the grid in quiz mode, and the OK button's distance from the bottom.
constexpr int OkStrip = 70;
// The OK button's top edge sits 47 pixels above the bottom, inside the 70-pixel strip that quiz
// mode leaves below the grid.
constexpr int OkFromBottom = 47;
// The designed least width of each model column; together 646 pixels, of which 351 are not the
// name column.
constexpr int ColumnWidths[ResultsModel::ColumnCount] = {42, 295, 75, 42, 42, 150};

// Today's date comes from base::Clock, not straight from the system clock.
QDate today()
{
    return base::Clock::instance().now().date();
}

} // namespace

// The window stays on top and shows only a title, close and maximize buttons.
TScoreForm::TScoreForm(shell::SettingsFile &settings, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowMaximizeButtonHint | Qt::WindowStaysOnTopHint),
      m_settings(settings)
{
    setObjectName(QStringLiteral("ScoreForm"));
    buildWindow();
    // Created once: the start date stays where the user puts it, the end date is set on every showing.
    m_DateEdit1->setDate(today().addDays(-60));
    // The end date is one day past today; FormShow sets it again on every showing.
    m_DateEdit2->setDate(today().addDays(1));
    applyDateFormat();
    retranslate();
    connect(InterfaceTexts::notifier(), &base::TextsNotifier::applied, this, &TScoreForm::retranslate);
    // Frame on both sides, a vertical scroll bar and 2 pixels, plus every column as fitColumns set
    // it during retranslate; with a 1-pixel frame and a 16-pixel scroll bar the design widths give
    // 666, so the window opens at 700 wide.
    int columns = 2 * m_DBGrid1->frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2;
    for (int c = 0; c < ResultsModel::ColumnCount; ++c)
        columns += m_DBGrid1->columnWidth(c);
    resize(std::max(DesignWidth, columns), DesignHeight);
    // There is no layout manager on the dialog; every child is placed here and on each resize.
    applyLayout();
}

TScoreForm::~TScoreForm() = default;

void TScoreForm::buildWindow()
{
    RangeToolBar bar(this);
    m_ToolBar1 = bar.widget();
    m_ReportButton = bar.addButton("ReportButton", QStyle::SP_FileDialogContentsView, "document-print-preview");
    connect(m_ReportButton, &QToolButton::clicked, this, &TScoreForm::ReportButtonClick);
    m_ToolButton3 = bar.addButton("ToolButton3", QStyle::SP_FileDialogInfoView, "x-office-document");
    connect(m_ToolButton3, &QToolButton::clicked, this, &TScoreForm::ToolButton3Click);
    bar.addSeparator();
    m_PrintButton = bar.addButton("PrintButton", QStyle::SP_DesktopIcon, "document-print");
    connect(m_PrintButton, &QToolButton::clicked, this, &TScoreForm::PrintButtonClick);
    // Kept so that quiz mode can hide it together with the print button.
    m_PrintSeparator = bar.addSeparator();
    m_ExportButton = bar.addButton("ExportButton", QStyle::SP_DialogSaveButton, "document-save-as");
    connect(m_ExportButton, &QToolButton::clicked, this, &TScoreForm::ExportButtonClick);
    bar.addSeparator();

    const RangeToolBar::Range range = bar.addRange("Label2", "Label3");
    m_ComboBox1 = range.list;
    // FormShow and FormHide clear and refill this list, which changes its text; without the
    // m_filling guard each change would query the database.
    connect(m_ComboBox1, &QComboBox::currentTextChanged, this, [this] {
        if (!m_filling)
            openRanking();
    });
    m_Label2 = range.fromLabel;
    m_DateEdit1 = range.from;
    m_Label3 = range.toLabel;
    m_DateEdit2 = range.to;
    for (QDateEdit *edit : {m_DateEdit1, m_DateEdit2})
        connect(edit, &QDateEdit::dateChanged, this, &TScoreForm::dateChanged);
    m_ToolButton1 = range.gap;
    m_CloseButton = range.close;
    // Closing goes through reject, so the hide event and FormHide follow.
    connect(m_CloseButton, &QToolButton::clicked, this, &QDialog::reject);

    m_model = new ResultsModel(this);
    m_DBGrid1 = new QTableView(this);
    m_DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    m_DBGrid1->setModel(m_model);
    // The grid is read-only and selects whole rows, several at a time.
    m_DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_DBGrid1->verticalHeader()->hide();
    m_DBGrid1->verticalHeader()->setDefaultSectionSize(24);
    m_DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_DBGrid1->horizontalHeader()->setHighlightSections(false);
    m_DBGrid1->horizontalHeader()->setMinimumHeight(26);

    // Shown only in quiz mode (FormShow); it accepts, ending the modal run that showQuiz started.
    m_OK = new QPushButton(this);
    m_OK->setObjectName(QStringLiteral("OK"));
    m_OK->setDefault(true);
    m_OK->setAutoDefault(true);
    connect(m_OK, &QPushButton::clicked, this, &QDialog::accept);
    setSizeGripEnabled(true);
    setMinimumSize(m_ToolBar1->minimumSizeHint().width(), 200);
}

// Also runs on every change of interface language through the notifier connected in the
// constructor.
void TScoreForm::retranslate()
{
    setWindowTitle(InterfaceTexts::text(Text::ResultsTable));
    updateCaption();
    base::setHint(this, InterfaceTexts::line(Line::ResultsWindowHint));
    struct Hinted
    {
        QWidget *widget;
        QString hint;
    };
    // Each widget's hint is set in full, and its short form becomes the accessible name.
    const Hinted hints[] = {
        {m_ReportButton, InterfaceTexts::line(Line::ResultsReportButtonHint)},
        {m_ToolButton3, InterfaceTexts::text(Text::DataSheet)},
        {m_PrintButton, InterfaceTexts::line(Line::ResultsPrintButtonHint)},
        {m_ExportButton, InterfaceTexts::line(Line::ResultsExportButtonHint)},
        {m_ComboBox1, InterfaceTexts::line(Line::ResultsComboBox1Hint)},
        {m_DateEdit1, InterfaceTexts::line(Line::ResultsDateEdit1Hint)},
        {m_DateEdit2, InterfaceTexts::line(Line::ResultsDateEdit2Hint)},
        {m_CloseButton, InterfaceTexts::line(Line::ResultsCloseButtonHint)},
        {m_OK, InterfaceTexts::line(Line::ResultsCloseButtonHint)},
        {m_DBGrid1, InterfaceTexts::text(Text::ResultsTable)},
    };
    for (const Hinted &h : hints) {
        base::setHint(h.widget, h.hint);
        h.widget->setAccessibleName(shortHint(h.hint));
    }
    m_Label2->setText(InterfaceTexts::line(Line::ResultsLabel2Caption));
    m_Label3->setText(InterfaceTexts::line(Line::ResultsLabel3Caption));
    m_OK->setText(InterfaceTexts::byLanguage(u"&OK", u"&OK"));
    // The "Min" and "Sec" titles stay the same in every language.
    m_model->setTitles({InterfaceTexts::line(Line::ResultsColumn0Title),
                        InterfaceTexts::line(Line::ResultsColumn1Title),
                        InterfaceTexts::line(Line::ResultsColumn2Title), QStringLiteral("Min"), QStringLiteral("Sec"),
                        InterfaceTexts::text(Text::Date)});
    fitColumns();
    // Longer words need wider labels at once, not at the next pass of the event loop.
    m_ToolBar1->layout()->activate();
    setMinimumWidth(m_ToolBar1->minimumSizeHint().width());
    applyLayout();
}

// Each column gets the larger of its design width and its title's width plus margins; the date
// column also fits a sample date and time as datumDisplayText shows it. Example: a 600-pixel
// viewport with the other columns at their design widths leaves 600 - 351 = 249, below 295, so the
// names shrink to max(least, 249), where least is at least 120.
void TScoreForm::fitColumns()
{
    // The designed widths are the least; a title, or the date, in a wider face or longer words gets
    // the room it needs.
    const QFontMetrics title(m_model->headerData(0, Qt::Horizontal, Qt::FontRole).value<QFont>());
    const QFontMetrics date(m_model->cellFont(ResultsModel::Datum));
    // Header margin on both sides plus 8 pixels of slack.
    const int margin = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin) + 8;
    int others = 0;
    int nameLeast = 0;
    for (int c = 0; c < ResultsModel::ColumnCount; ++c) {
        const int titleWidth = title.horizontalAdvance(m_model->titles().value(c)) + margin;
        int width = std::max(ColumnWidths[c], titleWidth);
        if (c == ResultsModel::Datum)
            width = std::max(width,
                             date.horizontalAdvance(datumDisplayText(QStringLiteral("2024-09-30 23:59:59"))) + margin);
        if (c == ResultsModel::Name)
            nameLeast = std::max(titleWidth, 120);
        else
            others += width;
        m_DBGrid1->setColumnWidth(c, width);
    }
    // Where wider columns of another language no longer fit, the names give up room first, so that
    // the whole row, the date included, stays in sight.
    const int room = m_DBGrid1->viewport()->width() - others;
    // Before the grid is shown its viewport width is not the real one, so the names keep their
    // full width until then.
    if (m_DBGrid1->isVisible() && room < ColumnWidths[ResultsModel::Name])
        m_DBGrid1->setColumnWidth(ResultsModel::Name, std::max(nameLeast, room));
}

void TScoreForm::updateCaption()
{
    QString caption = InterfaceTexts::text(Text::ResultsTable);
    // The questionnaire and program name appear only while a ranking is open.
    if (m_rankingOpen)
        caption += QStringLiteral(": ") + m_ComboBox1->currentText() + QStringLiteral(" - ") +
                   QCoreApplication::applicationName();
    setWindowTitle(caption);
}

void TScoreForm::applyDateFormat()
{
    const QString pattern = shell::ProgramDateFormat::current().shortDate;
    m_DateEdit1->setDisplayFormat(pattern);
    m_DateEdit2->setDisplayFormat(pattern);
}

// Must run before show, so that FormShow and the date edits already use the start-up format;
// FormHide puts the saved one back.
void TScoreForm::prepareShowing()
{
    m_savedFormat = shell::ProgramDateFormat::current();
    shell::ProgramDateFormat::setCurrent(shell::ProgramDateFormat::startup());
    applyDateFormat();
}

// Browse mode: non-modal, the questionnaire is chosen from a fixed list, and printing is offered.
void TScoreForm::showBrowse()
{
    m_quizMode = false;
    m_preset.clear();
    prepareShowing();
    m_ComboBox1->setEditable(false);
    m_PrintButton->show();
    m_PrintSeparator->show();
    setModal(false);
    show();
    raise();
    activateWindow();
}

// Quiz mode: the list is editable and preset to the quiz's file, printing is hidden so applyLayout
// leaves room for OK, and a visible window is hidden first so it can be run again as a modal
// dialog.
void TScoreForm::showQuiz(const QString &quizFileName)
{
    m_quizMode = true;
    m_preset = quizFileName;
    prepareShowing();
    m_ComboBox1->setEditable(true);
    m_PrintButton->hide();
    m_PrintSeparator->hide();
    if (isVisible())
        hide();
    Prompter::instance().execDialog(this);
}

void TScoreForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, such as minimizing and restoring; they must
    // not reopen the database or reset the list.
    if (!event->spontaneous())
        FormShow();
}

void TScoreForm::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    if (!event->spontaneous())
        FormHide();
}

void TScoreForm::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    applyLayout();
}

void TScoreForm::FormShow()
{
    m_OK->setVisible(m_quizMode);
    applyLayout();
    WaitCursor wait;
    m_filling = true;
    m_DateEdit2->setDate(today().addDays(1));
    m_ComboBox1->clear();
    const QString folder = base::Folders::databaseFolder();
    // No records yet: an empty window, and no database file made by merely looking.
    if (!TrainingDb::recordsExist(Location::forFolder(folder))) {
        m_db.reset();
        if (m_quizMode)
            m_ComboBox1->setEditText(m_preset);
        m_filling = false;
        return;
    }
    m_db = std::make_unique<TrainingDb>(folder);
    m_db->setBusyQuestion(askTryAgainWhenBusy);
    // The questionnaires are listed only when told accepts the result.
    if (const auto files = m_db->questionnaireFiles(); told(files))
        m_ComboBox1->addItems(*files);
    if (m_quizMode)
        m_ComboBox1->setEditText(m_preset);
    else
        m_ComboBox1->setCurrentIndex(-1);
    m_filling = false;
    // Runs once, after the guard is lifted, instead of once per refill step.
    if (!m_ComboBox1->currentText().isEmpty())
        openRanking();
    applyLayout();
}

// Restores the date format saved in prepareShowing and returns the widgets to quiz-mode state:
// editable list, printing hidden, model empty, no ranking.
void TScoreForm::FormHide()
{
    shell::ProgramDateFormat::setCurrent(m_savedFormat);
    applyDateFormat();
    m_filling = true;
    m_ComboBox1->setEditable(true);
    m_ComboBox1->clear();
    m_filling = false;
    m_PrintButton->hide();
    m_PrintSeparator->hide();
    m_quizMode = true;
    m_model->clear();
    m_rankingOpen = false;
    updateCaption();
    // The connection goes with the window, so nothing of ours holds the database while it is hidden.
    m_db.reset();
    applyLayout();
}

void TScoreForm::dateChanged()
{
    // A date change reopens the ranking only once a questionnaire is named.
    if (!m_filling && !m_ComboBox1->currentText().isEmpty())
        openRanking();
}

// Clears the grid and the open flag first, so every early return leaves an empty grid and a
// caption without the questionnaire.
void TScoreForm::openRanking()
{
    m_rankingOpen = false;
    m_model->clear();
    if (!m_db)
        return;
    const QDate von = m_DateEdit1->date();
    const QDate bis = m_DateEdit2->date();
    if (!von.isValid() || !bis.isValid()) {
        Prompter::instance().inform(Beep::Error, BoxKind::Error,
                                    InterfaceTexts::format(InterfaceTexts::byLanguage(u"'%s' is not a valid date",
                                                                                      u"'%s' ist kein gültiges Datum"),
                                                           {(von.isValid() ? m_DateEdit2 : m_DateEdit1)->text()}));
        return;
    }
    WaitCursor wait;
    const auto rows = m_db->ranking(m_ComboBox1->currentText(), von, bis);
    // A rejected query leaves the grid empty and the ranking closed.
    if (!told(rows)) {
        updateCaption();
        return;
    }
    m_model->setRows(rankRows(*rows));
    m_rankingOpen = true;
    updateCaption();
}

void TScoreForm::applyLayout()
{
    const int w = width();
    const int h = height();
    const int barHeight = m_ToolBar1->sizeHint().height();
    m_ToolBar1->setGeometry(0, 0, w, barHeight);
    // Browse mode: the grid fills the window; quiz mode leaves a strip for the OK button.
    const bool browse = !m_PrintButton->isHidden();
    m_DBGrid1->setGeometry(0, barHeight, w, qMax(0, h - barHeight - (browse ? 0 : OkStrip)));
    // At least 75×25 pixels, centred horizontally.
    const QSize ok = m_OK->sizeHint().expandedTo(QSize(75, 25));
    m_OK->setGeometry((w - ok.width()) / 2, h - OkFromBottom, ok.width(), ok.height());
    fitColumns();
}

// Drops the last four characters of the questionnaire's name and appends 'R': "Test.abc" gives
// "TestR"; a name of four characters or fewer gives just "R".
QString TScoreForm::proposedName() const
{
    const QString file = m_ComboBox1->currentText();
    return file.chopped(qMin<qsizetype>(4, file.size())) + u'R';
}

void TScoreForm::ExportButtonClick()
{
    const std::optional<QString> path =
        askCsvPath(shortHint(InterfaceTexts::line(Line::ResultsExportButtonHint)), proposedName());
    // No path means the user cancelled the file dialog.
    if (!path)
        return;
    // Before a questionnaire is chosen there is no ranking, and the file is empty.
    QStringList lines;
    if (m_rankingOpen) {
        const QStringList titles = m_model->titles();
        // The CSV takes the rank, score and date titles as they are shown in the current language.
        lines = rankingCsv(m_model->rows(), titles.at(ResultsModel::Rang), titles.at(ResultsModel::Score),
                           titles.at(ResultsModel::Datum));
    }
    saveCsvLines(*path, lines);
}

void TScoreForm::PrintButtonClick()
{
    m_DBGrid1->setFocus();
    printWindowImage(this);
}

// Joins the kind of report, the questionnaire and the two date captions with their dates as they
// stand in the toolbar.
QString TScoreForm::reportTitle(const QString &what) const
{
    return what + QStringLiteral(": ") + m_ComboBox1->currentText() + u',' + m_Label2->text() + m_DateEdit1->text() +
           m_Label3->text() + m_DateEdit2->text();
}

ReportTexts TScoreForm::reportTexts(const QString &what) const
{
    return ReportTexts{reportTitle(what), m_model->titles(), InterfaceTexts::text(Text::IncorrectlyAnswered)};
}

void TScoreForm::ReportButtonClick()
{
    // The grid's hint names the ranking.
    const QString what = InterfaceTexts::text(Text::ResultsTable);
    // The report is captured by value so that the preview can print it at any time after this
    // method returns.
    const ResultsReport report = ResultsReport::ranking(reportTexts(what), m_model->rows());
    Prompter::instance().showPrintPreview(reportTitle(what), proposedName(),
                                          [report](QPagedPaintDevice &device) { return report.print(device); });
}

void TScoreForm::ToolButton3Click()
{
    if (!m_passwordForm)
        m_passwordForm = std::make_unique<questionnaire::TPasswordForm>(this);
    QString stored = m_settings.line(shell::SettingsLine::PasswordScramble);
    // On a failed check nothing is shown; on success the value in stored is written back into the
    // settings list.
    if (!m_passwordForm->CheckPassword(stored))
        return;
    // Kept in the list only; the main window writes the settings file.
    m_settings.setLine(shell::SettingsLine::PasswordScramble, stored);
    QList<DataSheetEntry> entries;
    // Without a database or an open ranking the data sheet is made with no entries.
    if (m_db && m_rankingOpen) {
        WaitCursor wait;
        entries.reserve(m_model->rows().size());
        for (const RankedRow &row : m_model->rows()) {
            const auto wrong = m_db->wrongQuestionNumbers(row.row.DatNr);
            // One failed lookup abandons the whole sheet and shows no preview.
            if (!told(wrong))
                return;
            entries.append(DataSheetEntry{row, *wrong});
        }
    }
    const QString what = InterfaceTexts::text(Text::DataSheet);
    const ResultsReport report = ResultsReport::dataSheet(reportTexts(what), entries);
    Prompter::instance().showPrintPreview(reportTitle(what), proposedName(),
                                          [report](QPagedPaintDevice &device) { return report.print(device); });
}

} // namespace examora::records
