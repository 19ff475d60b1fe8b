/*
 * Shows training records in two linked grids, learners above and their exercises below, with a
 * strip of panels below them listing the wrongly answered question numbers of the current
 * exercise. The folder field decides which database shown() returns: this installation's own
 * TrainingDb, or a read-only one opened on another folder ending in "Tallyrix" and a separator.
 * loadNames, loadExercises and loadStrip then cascade, each refilling its part and calling the
 * next. Deleting works only on the installation's own records; from another folder single
 * exercises can be imported. CSV export and import, restructuring and copying run through
 * RecordsTransfer and TCopyRecordsForm, with a modal progress dialog. Restructure mode builds no
 * window and only restructures.
 */
#include "TScDataForm.h"

#include <algorithm>
#include <climits>

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressDialog>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "TCopyRecordsForm.h"
#include "WindowCommands.h"
#include "base/core/Folders.h"
#include "base/core/InterfaceTexts.h"
#include "base/core/Prompter.h"
#include "base/ui/Hints.h"
#include "base/ui/WaitCursor.h"
#include "records/core/ServerCheck.h"
#include "shell/core/DateFormat.h"

namespace examora::records {

using base::Beep;
using base::BoxKind;
using base::Button;
using base::InterfaceTexts;
using base::Prompter;
using base::shortHint;
using base::WaitCursor;
namespace Text = base::Text;
namespace Line = base::Line;

namespace {

/** The browsing windows open now, for the date format that the last one puts back. */
QList<TScDataForm *> &openWindows()
{
    // Created on first use; it holds plain pointers, and each Browse window removes itself in its
    // destructor.
    static QList<TScDataForm *> windows;
    return windows;
}

TScDataForm::ProgressFactory &progressFactory()
{
    // Empty until setProgressFactory is called; while empty, makeProgress creates a plain
    // QProgressDialog.
    static TScDataForm::ProgressFactory factory;
    return factory;
}

/** The folder without the separator at its end, when it ends with one. */
QString withoutSeparator(const QString &text, bool *hadOne = nullptr)
{
    // Either separator counts, and only one trailing character is removed: "D:\Data\Tallyrix\"
    // becomes "D:\Data\Tallyrix", while "a//" becomes "a/".
    const bool ends = text.endsWith(u'/') || text.endsWith(u'\\');
    if (hadOne)
        *hadOne = ends;
    return ends ? text.chopped(1) : text;
}

/** Whether the text names a results folder: "…Tallyrix" followed by a separator. */
bool namesResultsFolder(const QString &text)
{
    // "/srv/Tallyrix/" qualifies, while "/srv/Tallyrix" does not, because it has no trailing
    // separator. The match is a case-insensitive suffix, so "/srv/oldtallyrix/" qualifies too.
    bool separated = false;
    const QString folder = withoutSeparator(text, &separated);
    return separated && folder.endsWith(QLatin1String("Tallyrix"), Qt::CaseInsensitive);
}

QString nameNoTitle()
{
    return InterfaceTexts::byLanguage(u"NameNo", u"NameNr");
}

constexpr int PanelWidth = 44;
// The fixed height of each strip panel; fillStrip makes the strip this many pixels tall per row.
constexpr int PanelHeight = 28;
// Starting pixel widths of the name grid's three columns, in column order.
constexpr int NameWidths[] = {269, 221, 65};

// Items can be selected but not edited. The red foreground marks the number columns, to match
// their red headers.
QTableWidgetItem *cell(const QString &text, bool red = false, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(align);
    if (red)
        item->setForeground(Qt::red);
    return item;
}

} // namespace

TScDataForm::TScDataForm(QWidget *parent) : TScDataForm(Mode::Browse, parent) {}

// Both modes open the local database and create missing tables. Only Browse mode builds widgets
// and registers the window.
TScDataForm::TScDataForm(Mode mode, QWidget *parent) : QWidget(parent), m_mode(mode)
{
    setObjectName(QStringLiteral("ScDataForm"));
    WaitCursor wait;
    m_local = std::make_unique<TrainingDb>(localFolder());
    // Missing tables are made here as in a quiz window; a failure shows when the tables are read.
    const Result<void> created = m_local->createMissingTables();
    // A Restructure form returns before any widget exists, so m_ComboEdit1 stays null. Both
    // retranslate and the destructor rely on that.
    if (mode == Mode::Restructure) {
        if (!created)
            told(created);
        return;
    }
    openWindows().append(this);
    buildWindow();
    retranslate();
    connect(InterfaceTexts::notifier(), &base::TextsNotifier::applied, this, &TScDataForm::retranslate);
    setWindowState(windowState() & ~Qt::WindowMinimized);
    // Setting the text fires textChanged, which runs folderChanged and loads the first names.
    m_ComboEdit1->setText(ownRecordsText());
    // Browse windows switch the program's date format, and the destructor asks for it to be put
    // back.
    shell::ProgramDateFormat::setCurrent(shell::DateFormat{QStringLiteral("MM/dd/yyyy"), u'/'});
}

TScDataForm::~TScDataForm()
{
    // Restructure forms were never registered, so there is nothing to restore.
    if (m_mode != Mode::Browse)
        return;
    QStringList names;
    // The names passed include this window's own name; it is removed from the list only
    // afterwards.
    for (const TScDataForm *w : std::as_const(openWindows()))
        names << w->objectName();
    shell::ProgramDateFormat::restoreAfterMaintenance(names);
    openWindows().removeAll(this);
}

QString TScDataForm::localFolder()
{
    // Gives no trailing slash: a program folder "/opt/app" gives "/opt/app/Tallyrix".
    return QDir::cleanPath(base::Folders::withSlash(base::Folders::programFolder()) + QStringLiteral("Tallyrix"));
}

void TScDataForm::setProgressFactory(ProgressFactory factory)
{
    // Passing an empty factory brings back the default dialog.
    progressFactory() = std::move(factory);
}

bool TScDataForm::restructureDatabase(QWidget *parent)
{
    // Never shown: it does its work and goes.
    std::unique_ptr<TScDataForm> form(new TScDataForm(Mode::Restructure, parent));
    return form->restructure();
}

bool TScDataForm::restructure()
{
    // The lambda limits the wait cursor and the progress dialog to the work itself, so both are
    // gone before a message box appears.
    Result<QString> result = [&] {
        WaitCursor wait;
        const auto progress = makeProgress(
            InterfaceTexts::byLanguage(u"Restructuring the database…", u"Die Datenbank wird restrukturiert…"));
        return RecordsTransfer::restructure(*m_local, progressOf(progress.get()));
    }();
    if (!result) {
        told(result);
        return false;
    }
    // On success the returned text is the message shown.
    Prompter::instance().inform(Beep::Default, BoxKind::Information, *result);
    return true;
}

void TScDataForm::buildWindow()
{
    // The name grid's three columns side by side without a scroll bar.
    resize(760, 600);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);

    m_ToolBar1 = new QWidget(this);
    m_ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    auto *bar = new QHBoxLayout(m_ToolBar1);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(2);
    m_ComboEdit1 = new QLineEdit(m_ToolBar1);
    m_ComboEdit1->setObjectName(QStringLiteral("ComboEdit1"));
    m_ComboEdit1->setMinimumWidth(260);
    auto toolButton = [&](const QString &name, QStyle::StandardPixmap icon) {
        auto *b = new QToolButton(m_ToolBar1);
        b->setObjectName(name);
        b->setAutoRaise(true);
        b->setIcon(style()->standardIcon(icon));
        b->setIconSize(QSize(20, 20));
        return b;
    };
    m_browse = toolButton(QStringLiteral("ComboEdit1Browse"), QStyle::SP_DirOpenIcon);
    m_browse->setText(QStringLiteral("…"));
    m_SpeedButton1 = toolButton(QStringLiteral("SpeedButton1"), QStyle::SP_DirHomeIcon);
    m_SpeedButton1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_ToolButton3 = toolButton(QStringLiteral("ToolButton3"), QStyle::SP_ArrowDown);
    m_ToolButton6 = toolButton(QStringLiteral("ToolButton6"), QStyle::SP_DialogSaveButton);
    m_ToolButton8 = toolButton(QStringLiteral("ToolButton8"), QStyle::SP_DialogOpenButton);
    m_CopyRecordsButton = toolButton(QStringLiteral("CopyRecordsButton"), QStyle::SP_DriveNetIcon);
    // Stretch factor 1 gives the folder field all spare width in the toolbar.
    bar->addWidget(m_ComboEdit1, 1);
    bar->addWidget(m_browse);
    bar->addWidget(m_SpeedButton1);
    bar->addSpacing(8);
    bar->addWidget(m_ToolButton3);
    bar->addWidget(m_ToolButton6);
    bar->addWidget(m_ToolButton8);
    bar->addWidget(m_CopyRecordsButton);
    layout->addWidget(m_ToolBar1);

    // The folder field names the local folder even when the records are on a server: the teacher is to
    // see where they really are.
    m_ServerLabel = new QLabel(this);
    m_ServerLabel->setObjectName(QStringLiteral("ServerLabel"));
    m_ServerLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A long address wraps rather than running off the window's edge.
    m_ServerLabel->setWordWrap(true);
    m_ServerLabel->setVisible(false);
    layout->addWidget(m_ServerLabel);

    // Every grid is read-only and selects whole rows, one at a time. Rows are the font's height
    // plus 6 pixels, and the vertical header is narrowed to 14 pixels.
    auto grid = [&](const QString &name, int columns) {
        auto *g = new QTableWidget(0, columns, this);
        g->setObjectName(name);
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        g->setSelectionMode(QAbstractItemView::SingleSelection);
        g->verticalHeader()->setDefaultSectionSize(g->fontMetrics().height() + 6);
        g->verticalHeader()->setFixedWidth(14);
        return g;
    };
    m_DBGrid1 = grid(QStringLiteral("DBGrid1"), 3);
    for (int c = 0; c < 3; ++c)
        m_DBGrid1->setColumnWidth(c, NameWidths[c]);
    // Clicking a title runs sortNames with that column.
    m_DBGrid1->horizontalHeader()->setSectionsClickable(true);
    m_DBGrid3 = grid(QStringLiteral("DBGrid3"), 7);
    m_DBGrid3->setColumnWidth(0, 65);
    m_DBGrid3->setColumnWidth(1, 175);

    // Puts a bold caption and a navigator above a grid. The navigator is created with this window
    // as parent and then reparented into the row.
    auto tableBar = [&](const QString &labelName, QLabel *&label, const QString &navName, QTableWidget *g,
                        Navigator &nav) {
        auto *row = new QWidget(this);
        row->setObjectName(labelName + QStringLiteral("Bar"));
        auto *h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        label = new QLabel(row);
        label->setObjectName(labelName);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        nav = makeNavigator(navName, g);
        nav.bar->setParent(row);
        h->addWidget(label, 1);
        h->addWidget(nav.bar);
        layout->addWidget(row);
    };
    tableBar(QStringLiteral("Label1"), m_Label1, QStringLiteral("DBNavigator1"), m_DBGrid1, m_nav1);
    // Extra height is shared 3 to 2 between the names grid and the exercises grid.
    layout->addWidget(m_DBGrid1, 3);
    tableBar(QStringLiteral("Label2"), m_Label2, QStringLiteral("DBNavigator2"), m_DBGrid3, m_nav2);
    layout->addWidget(m_DBGrid3, 2);

    m_GroupBox1 = new QGroupBox(this);
    m_GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto *box = new QVBoxLayout(m_GroupBox1);
    box->setContentsMargins(4, 4, 4, 4);
    m_strip = new QWidget(m_GroupBox1);
    m_strip->setObjectName(QStringLiteral("Strip"));
    m_stripLayout = new QGridLayout(m_strip);
    m_stripLayout->setContentsMargins(0, 0, 0, 0);
    m_stripLayout->setSpacing(0);
    // Resizes of the strip reach eventFilter, which recomputes how many panels fit in a row.
    m_strip->installEventFilter(this);
    box->addWidget(m_strip);
    layout->addWidget(m_GroupBox1);
    // With m_wrong still empty, this gives one row of empty panels.
    fillStrip();

    connect(m_ComboEdit1, &QLineEdit::textChanged, this, &TScDataForm::folderChanged);
    connect(m_browse, &QToolButton::clicked, this, &TScDataForm::ComboEdit1BrowseClick);
    connect(m_SpeedButton1, &QToolButton::clicked, this, &TScDataForm::SpeedButton1Click);
    connect(m_ToolButton3, &QToolButton::clicked, this, &TScDataForm::ToolButton3Click);
    connect(m_ToolButton6, &QToolButton::clicked, this, &TScDataForm::ToolButton6Click);
    connect(m_ToolButton8, &QToolButton::clicked, this, &TScDataForm::ToolButton8Click);
    connect(m_CopyRecordsButton, &QToolButton::clicked, this, &TScDataForm::CopyRecordsButtonClick);
    connect(m_DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, &TScDataForm::sortNames);
    // Only a change of row reloads; moving between columns of the same row does nothing. The
    // loaders block the grids' signals while refilling, so they do not come back here.
    connect(m_DBGrid1, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous) {
        if (row != previous)
            loadExercises();
    });
    connect(m_DBGrid3, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous) {
        if (row != previous)
            loadStrip();
    });
    // The fifth button of each navigator (Delete) has no navigation handler of its own; it is
    // connected here.
    connect(m_nav1.buttons[4], &QToolButton::clicked, this, &TScDataForm::deleteCurrentName);
    connect(m_nav2.buttons[4], &QToolButton::clicked, this, &TScDataForm::deleteCurrentExercise);
}

TScDataForm::Navigator TScDataForm::makeNavigator(const QString &name, QTableWidget *grid)
{
    Navigator nav;
    nav.bar = new QWidget(this);
    nav.bar->setObjectName(name);
    auto *h = new QHBoxLayout(nav.bar);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    const QStyle::StandardPixmap icons[] = {QStyle::SP_MediaSkipBackward, QStyle::SP_MediaSeekBackward,
                                            QStyle::SP_MediaSeekForward, QStyle::SP_MediaSkipForward,
                                            QStyle::SP_TrashIcon};
    const char *names[] = {"First", "Prior", "Next", "Last", "Delete"};
    // Buttons 0 to 3 move the grid's current row. Button 4 is only created here; the loop stops
    // after adding it.
    for (int i = 0; i < 5; ++i) {
        auto *b = new QToolButton(nav.bar);
        b->setObjectName(name + QString::fromLatin1(names[i]));
        b->setIcon(style()->standardIcon(icons[i]));
        b->setAutoRaise(true);
        b->setFixedSize(26, 24);
        h->addWidget(b);
        nav.buttons[i] = b;
        if (i == 4)
            break;
        connect(b, &QToolButton::clicked, this, [grid, i] {
            const int rows = grid->rowCount();
            if (rows == 0)
                return;
            // With no current row, the move is counted from row 0.
            const int current = std::max(0, grid->currentRow());
            // With 10 rows and the current row at 9, Next stays at 9; from row 0, Prior stays at
            // 0.
            const int target = i == 0   ? 0
                               : i == 1 ? std::max(0, current - 1)
                               : i == 2 ? std::min(rows - 1, current + 1)
                                        : rows - 1;
            // The current column is kept, or column 0 when there is none.
            grid->setCurrentCell(target, std::max(0, grid->currentColumn()));
        });
    }
    return nav;
}

QToolButton *TScDataForm::navigatorButton(int navigator, int button) const
{
    // 1 selects the names navigator; any other value selects the exercises navigator.
    const Navigator &nav = navigator == 1 ? m_nav1 : m_nav2;
    return nav.buttons.at(std::size_t(button));
}

void TScDataForm::retranslate()
{
    // A Restructure form has no widgets to translate.
    if (!m_ComboEdit1)
        return;
    setWindowTitle(InterfaceTexts::text(Text::TrainingRecordMemory));
    base::setHint(m_ComboEdit1, InterfaceTexts::text(Text::SelectTallyrixFolder));
    base::setHint(m_browse, InterfaceTexts::text(Text::SelectTallyrixFolder));
    m_ComboEdit1->setAccessibleName(shortHint(InterfaceTexts::text(Text::SelectTallyrixFolder)));
    m_browse->setAccessibleName(shortHint(InterfaceTexts::text(Text::SelectTallyrixFolder)));
    m_SpeedButton1->setText(InterfaceTexts::line(Line::NetworkButton1Caption));
    base::setHint(m_SpeedButton1, InterfaceTexts::text(Text::ResetSelectionHint));
    const std::pair<QToolButton *, int> tools[] = {{m_ToolButton3, Text::ImportSelectedHint},
                                                   {m_ToolButton6, Text::ExportCsvHint},
                                                   {m_ToolButton8, Text::ImportCsvHint}};
    for (const auto &[button, text] : tools) {
        base::setHint(button, InterfaceTexts::text(text));
        button->setAccessibleName(shortHint(InterfaceTexts::text(text)));
    }
    const QString copyHint = InterfaceTexts::byLanguage(
        u"Copy all records|Copies all the training records of a folder or server into an empty one.",
        u"Alle Daten kopieren|Kopiert alle Übungsdaten eines Ordners oder Servers in einen leeren.");
    base::setHint(m_CopyRecordsButton, copyHint);
    m_CopyRecordsButton->setAccessibleName(shortHint(copyHint));
    const Location records = Location::forFolder(localFolder());
    // The server line shows only while this installation's records are on a server and the local
    // records are the ones shown.
    m_ServerLabel->setVisible(records.isServer() && m_showsLocal);
    m_ServerLabel->setToolTip(records.isServer() ? records.text() : QString());
    m_ServerLabel->setText(records.isServer() ? recordsOnServerText(records) : QString());
    m_Label1->setText(InterfaceTexts::text(Text::NameFileTable));
    m_Label2->setText(InterfaceTexts::text(Text::DateStateTable));
    const int navTexts[] = {Text::FirstRecord, Text::PriorRecord, Text::NextRecord, Text::LastRecord,
                            Text::DeleteRecord};
    for (Navigator *nav : {&m_nav1, &m_nav2})
        for (int i = 0; i < 5; ++i) {
            base::setHint(nav->buttons[i], InterfaceTexts::text(navTexts[i]));
            nav->buttons[i]->setAccessibleName(InterfaceTexts::text(navTexts[i]));
        }
    m_DBGrid1->setHorizontalHeaderLabels(
        {InterfaceTexts::text(Text::TraineeNames), InterfaceTexts::text(Text::QuestionnaireFileName), nameNoTitle()});
    // Red titles match the red number cells of those columns.
    m_DBGrid1->horizontalHeaderItem(2)->setForeground(Qt::red);
    m_DBGrid1->setAccessibleName(InterfaceTexts::text(Text::NameFileTable));
    m_DBGrid3->setHorizontalHeaderLabels(
        {nameNoTitle(), InterfaceTexts::text(Text::Date), InterfaceTexts::byLanguage(u"Score %", u"Punkte %"),
         InterfaceTexts::text(Text::TimeSeconds), InterfaceTexts::text(Text::NoSolved),
         InterfaceTexts::text(Text::NoOfMistakes), InterfaceTexts::text(Text::Finished)});
    m_DBGrid3->horizontalHeaderItem(0)->setForeground(Qt::red);
    // The numbers are short: each column as wide as its title, so all seven fit side by side.
    const QFontMetrics titles(m_DBGrid3->horizontalHeader()->font());
    // Columns 2 to 6 take their title's width plus 16 pixels. Columns 0 and 1 keep the widths set
    // in buildWindow.
    for (int c = 2; c < m_DBGrid3->columnCount(); ++c)
        m_DBGrid3->setColumnWidth(c, titles.horizontalAdvance(m_DBGrid3->horizontalHeaderItem(c)->text()) + 16);
    m_DBGrid3->setAccessibleName(InterfaceTexts::text(Text::DateStateTable));
    m_GroupBox1->setTitle(InterfaceTexts::text(Text::IncorrectlyAnswered));
}

void TScDataForm::folderChanged(const QString &text)
{
    const QString own = ownRecordsText();
    // For a server, the text must equal the address after trimming. For a folder, the paths are
    // compared without case or trailing separator and the lengths must also match. With the own
    // text "/opt/app/Tallyrix/", "/opt/app/tallyrix/" is local, while "/opt/app/Tallyrix" is not,
    // and also shows nothing because it lacks the separator.
    const bool isLocal =
        Location::isAddress(own)
            ? text.trimmed() == own
            : QDir::cleanPath(withoutSeparator(text)).compare(QDir::cleanPath(localFolder()), Qt::CaseInsensitive) ==
                      0 &&
                  text.size() == own.size();
    // Nothing of another installation can be deleted here; only its exercises can be copied.
    m_ToolButton3->setEnabled(false);
    m_nav1.buttons[4]->setVisible(isLocal);
    m_nav2.buttons[4]->setVisible(isLocal);
    // Both sources are cleared first, so shown() returns null unless one branch below sets a
    // source.
    m_foreign.reset();
    m_showsLocal = false;
    // The line tells where the records shown are: only while they are this installation's.
    m_ServerLabel->setVisible(isLocal && Location::isAddress(own));
    if (isLocal) {
        m_showsLocal = true;
    } else if (namesResultsFolder(text)) {
        // The folder's own file, even where it is the data root's: another installation's records.
        m_foreign = std::make_unique<TrainingDb>(Location::folder(withoutSeparator(text)));
        // A folder without a database shows nothing, as one without tables.
        if (!m_foreign->openReadOnly())
            m_foreign.reset();
    }
    // Runs in every case, so a folder that qualifies for neither source empties all three parts.
    loadNames();
}

// A foreign database comes before the local one. With neither, nothing is shown.
TrainingDb *TScDataForm::shown() const
{
    if (m_foreign)
        return m_foreign.get();
    return m_showsLocal ? m_local.get() : nullptr;
}

qint64 TScDataForm::currentNameNr() const
{
    const int row = m_DBGrid1->currentRow();
    // Column 2's UserRole holds the learner's NameNr. With no current row the result is 0, which
    // the loaders treat as no learner.
    return row < 0 ? 0 : m_DBGrid1->item(row, 2)->data(Qt::UserRole).toLongLong();
}

qint64 TScDataForm::currentDatNr() const
{
    const int row = m_DBGrid3->currentRow();
    // The exercise's DatNr sits in column 0's UserRole, although that column displays the NameNr.
    return row < 0 ? 0 : m_DBGrid3->item(row, 0)->data(Qt::UserRole).toLongLong();
}

void TScDataForm::loadNames(qint64 keepNameNr)
{
    // Blocked so that refilling does not fire currentCellChanged for each row; loadExercises is
    // called once at the end instead.
    const QSignalBlocker block(m_DBGrid1);
    m_DBGrid1->setRowCount(0);
    if (TrainingDb *db = shown()) {
        const auto names = db->names(m_nameOrder);
        // When told returns false, the grid stays empty.
        if (told(names)) {
            m_DBGrid1->setRowCount(int(names->size()));
            int current = 0;
            for (int r = 0; r < names->size(); ++r) {
                const NameRow &n = names->at(r);
                m_DBGrid1->setItem(r, 0, cell(n.Name));
                m_DBGrid1->setItem(r, 1, cell(n.Datei));
                QTableWidgetItem *number = cell(QString::number(n.NameNr), true, Qt::AlignRight | Qt::AlignVCenter);
                number->setData(Qt::UserRole, n.NameNr);
                m_DBGrid1->setItem(r, 2, number);
                // The row whose number equals keepNameNr becomes current; without a match, row 0
                // does.
                if (n.NameNr == keepNameNr)
                    current = r;
            }
            if (!names->isEmpty())
                m_DBGrid1->setCurrentCell(current, 0);
        }
    }
    // Called even when nothing is shown, so the exercise grid and the strip empty too.
    loadExercises();
}

void TScDataForm::loadExercises()
{
    const QSignalBlocker block(m_DBGrid3);
    m_DBGrid3->setRowCount(0);
    TrainingDb *db = shown();
    const qint64 nameNr = currentNameNr();
    if (db && nameNr != 0) {
        const auto exercises = db->exercises(nameNr);
        if (told(exercises)) {
            // A fixed English (US) locale makes day and month names the same whatever the system's
            // locale is.
            const QLocale english(QLocale::English, QLocale::UnitedStates);
            m_DBGrid3->setRowCount(int(exercises->size()));
            for (int r = 0; r < exercises->size(); ++r) {
                const ExerciseRow &e = exercises->at(r);
                const auto right = Qt::AlignRight | Qt::AlignVCenter;
                QTableWidgetItem *number = cell(QString::number(e.NameNr), true, right);
                number->setData(Qt::UserRole, e.DatNr);
                m_DBGrid3->setItem(r, 0, number);
                m_DBGrid3->setItem(r, 1,
                                   cell(e.Datum.isValid()
                                            ? english.toString(e.Datum, QStringLiteral("ddd dd. MMM yyyy, hh:mm"))
                                            : QString()));
                m_DBGrid3->setItem(r, 2, cell(QString::number(e.Score), false, right));
                m_DBGrid3->setItem(r, 3, cell(QString::number(e.Zeit), false, right));
                m_DBGrid3->setItem(r, 4, cell(QString::number(e.A), false, right));
                m_DBGrid3->setItem(r, 5, cell(QString::number(e.F), false, Qt::AlignCenter));
                // The finished flag is shown as the words True or False.
                m_DBGrid3->setItem(r, 6, cell(e.fertig ? QStringLiteral("True") : QStringLiteral("False")));
            }
            // The first exercise becomes current; signals are blocked, so loadStrip is called
            // explicitly below.
            if (!exercises->isEmpty())
                m_DBGrid3->setCurrentCell(0, 0);
        }
    }
    loadStrip();
}

void TScDataForm::loadStrip()
{
    // Cleared first, so the strip is empty whenever there is no database, no exercise or a failed
    // read.
    m_wrong.clear();
    TrainingDb *db = shown();
    const qint64 datNr = currentDatNr();
    // Copying needs an exercise of another results folder to copy: a button that does nothing when
    // pressed would only puzzle.
    m_ToolButton3->setEnabled(m_foreign && datNr != 0);
    if (db && datNr != 0) {
        const auto numbers = db->wrongQuestionNumbers(datNr);
        if (told(numbers))
            m_wrong = *numbers;
    }
    fillStrip();
}

void TScDataForm::fillStrip()
{
    // Full rows of panels, at least one, the wrong question numbers from the left.
    const int rows = std::max<int>(1, int((m_wrong.size() + m_columns - 1) / m_columns));
    const int wanted = rows * m_columns;
    // Existing panels are reused; only the shortfall is created and only the surplus is deleted.
    while (m_panels.size() < wanted) {
        auto *panel = new QLabel(m_strip);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setAlignment(Qt::AlignCenter);
        panel->setMinimumSize(1, PanelHeight);
        panel->setMaximumHeight(PanelHeight);
        panel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        m_panels << panel;
    }
    while (m_panels.size() > wanted)
        delete m_panels.takeLast();
    // Every panel is placed again, since the number of columns may have changed since the last
    // fill.
    for (int i = 0; i < m_panels.size(); ++i) {
        QLabel *panel = m_panels.at(i);
        m_stripLayout->removeWidget(panel);
        m_stripLayout->addWidget(panel, i / m_columns, i % m_columns);
        panel->setText(i < m_wrong.size() ? QString::number(m_wrong.at(i)) : QString());
    }
    // The layout's column count does not shrink, so columns beyond m_columns that are left from a
    // wider layout get no stretch.
    for (int c = 0; c < m_stripLayout->columnCount(); ++c)
        m_stripLayout->setColumnStretch(c, c < m_columns ? 1 : 0);
    m_strip->setMinimumWidth(0);
    m_strip->setFixedHeight(rows * PanelHeight);
}

void TScDataForm::adjustStripColumns()
{
    const int width = m_strip->width();
    int columns = m_columns;
    // Narrow panels give fewer columns, wide ones more; never none.
    for (int guard = 0; guard < 32; ++guard) {
        const int panel = width / columns;
        if (panel < 30 && columns > 1)
            columns = std::max(1, int(columns * 0.8));
        else if (panel > 55)
            columns = int(columns * 1.2) + 1;
        else
            break;
    }
    // The strip is refilled only when the count changes.
    if (columns != m_columns) {
        m_columns = columns;
        fillStrip();
    }
}

// One text per panel, in order; blank panels give empty strings.
QStringList TScDataForm::stripTexts() const
{
    QStringList texts;
    for (const QLabel *panel : m_panels)
        texts << panel->text();
    return texts;
}

bool TScDataForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_strip && event->type() == QEvent::Resize)
        adjustStripColumns();
    // The event is passed on, so the strip still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

void TScDataForm::sortNames(int column)
{
    // Any column other than 0 or 1 sorts by the learner number. The current learner stays selected
    // when the names reload.
    m_nameOrder = column == 0   ? TrainingDb::NameOrder::Name
                  : column == 1 ? TrainingDb::NameOrder::Datei
                                : TrainingDb::NameOrder::NameNr;
    loadNames(currentNameNr());
}

void TScDataForm::ComboEdit1BrowseClick()
{
    const QString caption = InterfaceTexts::text(Text::SelectTallyrixFolder);
    const std::optional<QString> chosen =
        Prompter::instance().chooseFolder(caption, withoutSeparator(m_ComboEdit1->text()));
    if (!chosen || chosen->isEmpty())
        return;
    // Only a results folder can be chosen.
    if (!withoutSeparator(*chosen).endsWith(QLatin1String("Tallyrix"), Qt::CaseInsensitive)) {
        Prompter::instance().inform(Beep::Error, BoxKind::Error, InterfaceTexts::text(Text::NoValidDirectory));
        return;
    }
    m_ComboEdit1->setText(base::Folders::withSlash(withoutSeparator(*chosen)));
}

void TScDataForm::SpeedButton1Click()
{
    m_ComboEdit1->setText(ownRecordsText());
}

QString TScDataForm::ownRecordsText()
{
    // On a server the field names the server: the program folder's own file is then somebody else's
    // records (those kept while the server did not answer), to be looked at and brought over.
    const Location own = Location::forFolder(localFolder());
    // For a server the field holds the server's address text; otherwise it holds the local folder
    // with a slash.
    return own.isServer() ? own.text() : base::Folders::withSlash(localFolder());
}

void TScDataForm::ToolButton3Click()
{
    // Repeats the checks behind the button's enabled state.
    if (!m_foreign)
        return;
    const qint64 datNr = currentDatNr();
    if (datNr == 0)
        return;
    WaitCursor wait;
    told(m_local->importExercise(*m_foreign, datNr));
}

void TScDataForm::deleteCurrentName()
{
    const qint64 nameNr = currentNameNr();
    // Only the local records can be deleted, and only with a learner selected.
    if (!m_showsLocal || nameNr == 0)
        return;
    // Which learner, and that every exercise of theirs goes too: a learner is not easily typed in again.
    const QString learner = m_DBGrid1->item(m_DBGrid1->currentRow(), 0)->text() + QStringLiteral(" (") +
                            m_DBGrid1->item(m_DBGrid1->currentRow(), 1)->text() + u')';
    const QString question = InterfaceTexts::format(
        InterfaceTexts::byLanguage(u"Delete %s with all %s exercises?", u"%s mit allen %s Übungen löschen?"),
        {learner, QString::number(m_DBGrid3->rowCount())});
    if (Prompter::instance().ask(Beep::Question, BoxKind::Confirmation, question, Button::Ok | Button::Cancel) !=
        Button::Ok)
        return;
    // Kept before reloading, so the selection stays at the same position, clamped to the last row:
    // deleting row 4 of 5 leaves 4 rows and selects row 3.
    const int row = m_DBGrid1->currentRow();
    told(m_local->deleteName(nameNr));
    loadNames();
    if (m_DBGrid1->rowCount() > 0)
        m_DBGrid1->setCurrentCell(std::min(row, m_DBGrid1->rowCount() - 1), 0);
}

void TScDataForm::deleteCurrentExercise()
{
    const qint64 datNr = currentDatNr();
    if (!m_showsLocal || datNr == 0)
        return;
    const QString question = InterfaceTexts::format(
        InterfaceTexts::byLanguage(u"Delete the exercise of %s from %s?", u"Die Übung von %s vom %s löschen?"),
        {m_DBGrid1->item(m_DBGrid1->currentRow(), 0)->text(), m_DBGrid3->item(m_DBGrid3->currentRow(), 1)->text()});
    if (Prompter::instance().ask(Beep::Question, BoxKind::Confirmation, question, Button::Ok | Button::Cancel) !=
        Button::Ok)
        return;
    // The same clamping as for learners, applied to the exercise grid.
    const int row = m_DBGrid3->currentRow();
    told(m_local->deleteExercise(datNr));
    loadExercises();
    if (m_DBGrid3->rowCount() > 0)
        m_DBGrid3->setCurrentCell(std::min(row, m_DBGrid3->rowCount() - 1), 0);
}

void TScDataForm::ToolButton6Click()
{
    TrainingDb *db = shown();
    if (!db)
        return;
    QStringList paths;
    bool any = false;
    // One save dialog for each table file name that RecordsTransfer lists.
    for (const QString &file : RecordsTransfer::fileNames()) {
        const std::optional<QString> path =
            askCsvPath(shortHint(InterfaceTexts::text(Text::ExportCsvHint)), QFileInfo(file).completeBaseName());
        // A cancelled dialog leaves that table out.
        paths << (path ? *path : QString());
        any = any || path.has_value();
    }
    // If every dialog was cancelled, no export runs.
    if (!any)
        return;
    Result<void> done = [&] {
        WaitCursor wait;
        const auto progress = makeProgress(shortHint(InterfaceTexts::text(Text::ExportCsvHint)));
        // The paths follow the order of fileNames, with an empty string for each table left out.
        // Names are exported in the order the grid is sorted by.
        return RecordsTransfer::exportTables(*db, paths, progressOf(progress.get()), m_nameOrder);
    }();
    told(done);
}

void TScDataForm::ToolButton8Click()
{
    const std::optional<QString> folder =
        Prompter::instance().chooseFolder(InterfaceTexts::text(Text::SelectCsvFolder), QString());
    if (!folder || folder->isEmpty())
        return;
    Result<ImportCounts> done = [&] {
        WaitCursor wait;
        const auto progress = makeProgress(shortHint(InterfaceTexts::text(Text::ImportCsvHint)));
        // The import always goes into the local database, whichever folder is shown; the grid is
        // reloaded only while it shows the local records.
        return RecordsTransfer::importTables(*m_local, *folder, progressOf(progress.get()));
    }();
    told(done);
    if (m_showsLocal)
        loadNames(currentNameNr());
}

void TScDataForm::CopyRecordsButtonClick()
{
    TCopyRecordsForm dialog(this);
    // Reloads only while the local records are shown, keeping the current learner.
    connect(&dialog, &TCopyRecordsForm::installationRecordsChanged, this, [this] {
        if (m_showsLocal)
            loadNames(currentNameNr());
    });
    Prompter::instance().execDialog(&dialog);
}

std::unique_ptr<QProgressDialog> TScDataForm::makeProgress(const QString &label)
{
    // A Restructure form is never visible, so its progress dialog belongs to the parent instead.
    QWidget *owner = isVisible() ? this : parentWidget();
    std::unique_ptr<QProgressDialog> dialog(progressFactory() ? progressFactory()(owner) : new QProgressDialog(owner));
    dialog->setObjectName(QStringLiteral("ProgressDialog"));
    dialog->setWindowModality(Qt::WindowModal);
    // The dialog neither resets nor closes by itself at its maximum; it lasts until the caller's
    // unique_ptr deletes it.
    dialog->setAutoReset(false);
    dialog->setAutoClose(false);
    // The dialog appears only when the work takes longer than half a second.
    dialog->setMinimumDuration(500);
    dialog->setLabelText(label);
    dialog->setCancelButtonText(InterfaceTexts::text(Text::Cancel));
    // A range of 0 to 0 shows a busy bar until progressOf sets a maximum.
    dialog->setRange(0, 0);
    return dialog;
}

TransferProgress TScDataForm::progressOf(QProgressDialog *dialog)
{
    return [dialog](qint64 done, qint64 total) {
        // The bar counts in int; a larger count is shown in proportion.
        const double scale = total > INT_MAX ? double(INT_MAX) / double(total) : 1.0;
        dialog->setMaximum(int(double(total) * scale));
        dialog->setValue(int(double(std::min(done, total)) * scale));
        // Lets the dialog paint and register a click on Cancel while the transfer runs on this
        // thread.
        QCoreApplication::processEvents();
        // Returns false after Cancel has been pressed, so the transfer can stop.
        return !dialog->wasCanceled();
    };
}

} // namespace examora::records
