/*
 * Implements the program's main window. It holds a menu bar with choice, options, window and help
 * menus, a toolbar whose buttons mirror those menu items, a status line with a busy bar and the
 * records place, and a child-window area where quiz, composer and records windows open. Option
 * state lives in the checkable menu items; syncOptionButtons brings the toolbar mirror buttons,
 * their icons and the time-limit box into line after switches. The settings list is loaded and
 * applied at construction, the data root is chosen at the first show, and the options are written
 * back on close. Closing asks every child first and closes nothing if any of them refuses.
 */
#include "TQuizForm.h"

#include <limits>
#include <tuple>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QShortcut>
#include <QShowEvent>
#include <QSoundEffect>
#include <QSpinBox>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTranslator>
#include <QUrl>

#include "Artwork.h"
#include "ChildWindowArea.h"
#include "HelpSystem.h"
#include "TAboutBox.h"
#include "base/core/Folders.h"
#include "base/core/InterfaceTexts.h"
#include "base/core/Prompter.h"
#include "base/ui/ChildCloseGuard.h"
#include "base/ui/Hints.h"
#include "composer/ui/TQuizComposeForm.h"
#include "package/core/PackageSettings.h"
#include "package/ui/TZipForm.h"
#include "questionnaire/core/FileDialogs.h"
#include "questionnaire/ui/TPasswordForm.h"
#include "quiz/core/AnswerMixing.h"
#include "quiz/ui/TQuizMainForm.h"
#include "quiz/ui/TQuizMainNoFForm.h"
#include "records/core/ServerCheck.h"
#include "records/ui/TNetDialogForm.h"
#include "records/ui/TScDataForm.h"
#include "records/ui/TScoreForm.h"
#include "records/ui/TStatisticForm.h"
#include "richtext/ui/DocumentViewer.h"
#include "richtext/ui/TRichTextForm.h"
#include "shell/core/DataRoot.h"
#include "shell/core/DateFormat.h"

namespace examora::shell {

using base::InterfaceTexts;
using base::setHint;
namespace Text = base::Text;

namespace {

// Set by the constructor and cleared by the destructor only if it still points to that window.
// instance() returns it.
TQuizForm *g_instance = nullptr;
// Cleared at the start of FormShow and raised there only when the command-line file exists. The
// quiz window reads it through StartFilePending(), and setStartFilePending() can lower it.
bool g_startFilePending = false;
// True only for the duration of the restructuring call in Pack1Click. Others read it through
// restructureAtOnce().
bool g_restructureAtOnce = false;

// The toolbar's fixed height in pixels. Its icons are set to 20×20 inside it.
constexpr int kToolBarHeight = 29;

/** The name part of a path written on either system. */
QString fileNamePart(const QString &path)
{
    // lastIndexOf gives −1 when neither separator occurs, so mid(0) returns the whole string. Both
    // C:\a\b.lgex and /x/b.lgex give b.lgex.
    const qsizetype cut = qMax(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(cut + 1);
}

/** A spin box just wide enough to show a number of the given count of digits, with its arrows. */
int spinBoxWidthFor(QSpinBox *spin, int digits)
{
    QStyleOptionSpinBox option;
    option.initFrom(spin);
    option.buttonSymbols = spin->buttonSymbols();
    option.frame = spin->hasFrame();
    const QFontMetrics metrics(spin->font());
    // The line edit inside keeps a few pixels of margin on each side of its text.
    const QSize text(metrics.horizontalAdvance(QString(digits, u'0')) + 8, metrics.height());
    // sizeFromContents adds whatever the current style draws around the text, such as the frame
    // and arrow buttons. The width therefore follows the style instead of a fixed pixel count.
    return spin->style()->sizeFromContents(QStyle::CT_SpinBox, &option, text, spin).width();
}

/**
 * Keeps the hint of a button nobody points at out of the status line once a quiz runs. A quiz window
 * that becomes active clears the line; when its opening dialogs close, the pointer still resting on
 * "Start Quiz" would bring that button's hint back for the whole quiz. Until the pointer moves, the
 * hint of the widget under it stays away; any other hint (a menu run from the keyboard) shows.
 */
class QuizStatusLine : public QObject
{
public:
    // Parented to the window, so it lives as long as the window does. As the window's event filter
    // it sees every status-tip event before the main window shows it.
    explicit QuizStatusLine(QMainWindow *window) : QObject(window), m_window(window)
    {
        window->installEventFilter(this);
    }

    void quizActivated()
    {
        // The pointer position at activation is the reference. The resting state holds only while
        // the pointer stays exactly there.
        m_restingAt = QCursor::pos();
        m_resting = true;
        // The hint that stood there is the one the pointer would bring back; what lies under the pointer
        // may for a moment be the new window itself.
        m_restingTip = m_window->statusBar()->currentMessage();
        m_window->statusBar()->clearMessage();
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Events that are not status tips, and all tips outside the resting state, pass through
        // unchanged.
        if (event->type() != QEvent::StatusTip || !m_resting)
            return false;
        // The first tip that arrives after the pointer moved ends the resting state until the next
        // quiz activation.
        if (QCursor::pos() != m_restingAt) {
            m_resting = false;
            return false;
        }
        const QString tip = static_cast<QStatusTipEvent *>(event)->tip();
        // An empty tip clears the status line, and that is always let through.
        if (tip.isEmpty())
            return false;
        const QWidget *under = QApplication::widgetAt(m_restingAt);
        // Returning true swallows the tip. That happens when it is the tip that was cleared, or
        // the tip of the widget lying under the resting pointer.
        return tip == m_restingTip || (under && tip == under->statusTip());
    }

private:
    QMainWindow *m_window;
    QPoint m_restingAt;
    QString m_restingTip;
    // Set by quizActivated and cleared only in eventFilter.
    bool m_resting = false;
};

} // namespace

TQuizForm::TQuizForm(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("QuizForm"));
    // Set before FormCreate runs, so instance() already returns this window during construction.
    g_instance = this;
    FormCreate();
}

// FormDestroy: the settings list, the language list and the background picture are members.
TQuizForm::~TQuizForm()
{
    if (g_instance == this)
        g_instance = nullptr;
}

TQuizForm *TQuizForm::instance()
{
    return g_instance;
}

records::TScoreForm *TQuizForm::ScoreForm()
{
    auto *form = findChild<records::TScoreForm *>(QStringLiteral("ScoreForm"), Qt::FindDirectChildrenOnly);
    if (form)
        return form;
    // Reuses a direct child named ScoreForm; otherwise it creates one with this window's settings
    // list and this window as parent. Help topic 8 is given only at creation.
    form = new records::TScoreForm(m_settings, this);
    form->setProperty(HelpSystem::TopicProperty, 8);
    return form;
}

records::TStatisticForm *TQuizForm::StatisticForm()
{
    auto *form = findChild<records::TStatisticForm *>(QStringLiteral("StatisticForm"), Qt::FindDirectChildrenOnly);
    // Same reuse-or-create rule as ScoreForm, for a direct child named StatisticForm.
    return form ? form : new records::TStatisticForm(this);
}

void TQuizForm::showResultsTable(const QString &quizFileName)
{
    ScoreForm()->showQuiz(quizFileName);
}

void TQuizForm::showResultsBrowse()
{
    ScoreForm()->showBrowse();
}

bool TQuizForm::StartFilePending()
{
    return g_startFilePending;
}

void TQuizForm::setStartFilePending(bool pending)
{
    g_startFilePending = pending;
}

QMenuBar *TQuizForm::MainMenu1() const
{
    return menuBar();
}

QStatusBar *TQuizForm::StatusBar1() const
{
    return statusBar();
}

// The order matters. buildWindow creates every action and control, the settings load into them,
// then the English sounds and help file apply until a language is set. The timer is started last.
void TQuizForm::FormCreate()
{
    // 1. The language list is empty until a language file is applied; the background picture
    //    belongs to the child-window area.
    m_languageList.clear();
    buildWindow();

    // 2. and 3. The program folder, then the settings file (created empty when missing).
    const QString programFolder = base::Folders::programFolder();
    m_loadOutcome = m_settings.load(programFolder + SettingsFile::fileName());

    // 4.
    applyStoredSettings();

    // 5. The language-dependent sounds get their English names until a language is applied.
    m_sounds = base::AnswerSounds::english(programFolder);
    // The language record takes the same English sound paths, so m_language and m_sounds agree
    // until applyLanguageSettings replaces them.
    m_language.soundFine = m_sounds.fine;
    m_language.soundGreat = m_sounds.great;
    m_language.helpFile = programFolder + base::InterfaceTexts::english(Text::HelpFile);
    m_language.readmeFile = programFolder + base::InterfaceTexts::english(Text::ReadmeFile);
    // The help system gets the English help file at once, so F1 works before any language has been
    // applied.
    m_help->setHelpFile(m_language.helpFile);

    // 6. (The language dialog starts in the program folder whenever it opens.)
    m_languageFileName = fileNamePart(m_settings.language());

    // 7.
    ProgramDateFormat::captureStartup();

    // 8.
    m_openingForFile = false;

    // Single shot after 10 ms. Timer1Timer therefore runs once the event loop turns, when the
    // window has a frame, and either maximises it or fits it to the screen.
    m_Timer1->start();
}

void TQuizForm::buildWindow()
{
    setWindowIcon(Artwork::programIcon());
    // A starting size only; applyStoredSettings replaces it with the stored placement.
    resize(DesignWidth, DesignHeight);
    // Context requests that no control takes end here and open context help; the toolbar has its own menu.
    setContextMenuPolicy(Qt::DefaultContextMenu);

    // As the central widget, the area gets the room left between the menu bar, toolbar and status
    // bar.
    m_area = new ChildWindowArea(this);
    setCentralWidget(m_area);
    m_help = new HelpSystem(this);

    menuBar()->setObjectName(QStringLiteral("MainMenu1"));
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->setSizeGripEnabled(true);
    statusBar()->setContextMenuPolicy(Qt::CustomContextMenu);
    // A right click on the status bar asks for context help, the same as F1.
    connect(statusBar(), &QWidget::customContextMenuRequested, this, &TQuizForm::showContextHelp);
    auto *f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    f1->setObjectName(QStringLiteral("HelpShortcut"));
    // F1 helps in every window of the program, dialogs included (the teacher password dialog sends
    // a teacher who forgot the password to it).
    f1->setContext(Qt::ApplicationShortcut);
    connect(f1, &QShortcut::activated, this, &TQuizForm::showContextHelp);
    // While a quiz runs the status line does not go on naming the command that started it.
    auto *quizStatus = new QuizStatusLine(this);
    connect(m_area, &QMdiArea::subWindowActivated, quizStatus, [quizStatus](QMdiSubWindow *sub) {
        // Only quiz windows reset the status line. Composer and records windows leave it as it is.
        if (sub && qobject_cast<quiz::TQuizMainForm *>(sub->widget()))
            quizStatus->quizActivated();
    });

    // The busy animation of the database restructuring: hidden until a restructuring runs.
    auto *animate = new QProgressBar(statusBar());
    animate->setObjectName(QStringLiteral("Animate1"));
    // A range of 0..0 turns the bar into an endless busy indicator instead of a percentage.
    animate->setRange(0, 0);
    animate->setFixedSize(56, 16);
    animate->setTextVisible(false);
    // Permanent widgets sit at the right end and are not covered by temporary messages.
    statusBar()->addPermanentWidget(animate);
    animate->hide();
    m_Animate1 = animate;
    // Where the records go is the first thing to check when a learner's results are "missing".
    m_RecordsPlace = new QLabel(statusBar());
    m_RecordsPlace->setObjectName(QStringLiteral("RecordsPlace"));
    statusBar()->addPermanentWidget(m_RecordsPlace);

    // The menus must exist before the toolbar, because the toolbar buttons copy their items' icons
    // and help topics and connect to the items.
    buildChoiceMenu();
    buildOptionsMenu();
    buildWindowAndHelpMenus();
    buildToolBar();

    // The toolbar's context menu switches the visibility groups.
    m_M1 = optionItem("M1", true);
    // Both groups start visible. applyStoredSettings hides a group by triggering its item, which
    // unchecks it and runs applyGroupVisibility.
    m_M2 = optionItem("M2", true);
    connect(m_M1, &QAction::triggered, this, &TQuizForm::M1Click);
    connect(m_M2, &QAction::triggered, this, &TQuizForm::M2Click);
    auto *popup = new QMenu(this);
    popup->setObjectName(QStringLiteral("PopupMenu2"));
    popup->addAction(m_M1);
    popup->addAction(m_M2);
    m_ToolBar1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in toolbar coordinates and is mapped to the screen for popup().
    connect(m_ToolBar1, &QWidget::customContextMenuRequested, this,
            [this, popup](const QPoint &at) { popup->popup(m_ToolBar1->mapToGlobal(at)); });

    m_Timer1 = new QTimer(this);
    m_Timer1->setObjectName(QStringLiteral("Timer1"));
    m_Timer1->setInterval(10);
    m_Timer1->setSingleShot(true);
    connect(m_Timer1, &QTimer::timeout, this, &TQuizForm::Timer1Timer);

    // Fills every text once now, and again each time the interface texts are applied.
    retranslate();
    connect(base::InterfaceTexts::notifier(), &base::TextsNotifier::applied, this, &TQuizForm::retranslate);
    // Installs the static picture source of the package dialog. The lambda captures nothing from
    // this window.
    lendPicturesToPackageDialog();
}

// Plain command actions, owned by the window. A topic of 0 leaves the property unset, so context
// help reads 0 for them.
QAction *TQuizForm::commandItem(const char *name, int helpTopic)
{
    auto *a = new QAction(this);
    a->setObjectName(QLatin1String(name));
    if (helpTopic > 0)
        a->setProperty(HelpSystem::TopicProperty, helpTopic);
    return a;
}

void TQuizForm::buildChoiceMenu()
{
    m_Quizbeginnen = commandItem("Quizbeginnen", 3);
    m_Quizbeginnen->setIcon(Artwork::startQuizIcon());
    m_Quizerstellen = commandItem("Quizerstellen", 2);
    m_Quizerstellen->setIcon(Artwork::createQuizIcon());
    m_Knowledge = commandItem("Knowledge", 5);
    m_Knowledge->setIcon(Artwork::commandIcon(Artwork::CommandPicture::Knowledge));
    m_RList1 = commandItem("RList1", 8);
    m_RList1->setIcon(Artwork::commandIcon(Artwork::CommandPicture::ResultsTable));
    m_Statistik1 = commandItem("Statistik1", 13);
    m_Statistik1->setIcon(Artwork::commandIcon(Artwork::CommandPicture::Statistics));
    m_EExit = commandItem("EExit", 0);
    connect(m_Quizbeginnen, &QAction::triggered, this, &TQuizForm::QuizbeginnenClick);
    connect(m_Quizerstellen, &QAction::triggered, this, &TQuizForm::QuizerstellenClick);
    connect(m_Knowledge, &QAction::triggered, this, &TQuizForm::KnowledgeClick);
    connect(m_RList1, &QAction::triggered, this, &TQuizForm::showResultsBrowse);
    connect(m_Statistik1, &QAction::triggered, this, [this] { StatisticForm()->showWindow(); });
    connect(m_EExit, &QAction::triggered, this, &TQuizForm::EExitClick);

    m_Auswahl = menuBar()->addMenu(QString());
    m_Auswahl->setObjectName(QStringLiteral("Auswahl"));
    m_Auswahl->addAction(m_Quizbeginnen);
    m_Auswahl->addAction(m_Quizerstellen);
    m_Auswahl->addAction(m_Knowledge);
    m_Auswahl->addSeparator();
    m_Auswahl->addAction(m_RList1);
    m_Auswahl->addAction(m_Statistik1);
    m_Auswahl->addSeparator();
    m_Auswahl->addAction(m_EExit);
    // The default action may get a visual cue from the style.
    m_Auswahl->setDefaultAction(m_Quizbeginnen);
}

// Builds the options menu from three parts: the ten option items, the records and network
// commands, and the language and background items.
void TQuizForm::buildOptionsMenu()
{
    // These check states hold only until applyStoredSettings overwrites them from the settings.
    m_Tonein1 = optionItem("Tonein1", true);
    m_Casesensitive1 = optionItem("Casesensitive1", true);
    m_Timelimit1 = optionItem("Timelimit1", false);
    m_Allowskip1 = optionItem("Allowskip1", false);
    m_MixAnswers1 = optionItem("MixAnswers1", false);
    m_Nofeedback1 = optionItem("Nofeedback1", false);
    m_Noexpl1 = optionItem("Noexpl1", false);
    m_NoResultstable1 = optionItem("NoResultstable1", false);
    m_Mogelnverhindern1 = optionItem("Mogelnverhindern1", false);
    m_Mogelnverhindern1->setProperty(HelpSystem::TopicProperty, 10);
    m_AUTOIDNo1 = optionItem("AUTOIDNo1", true);

    m_Eistellungen = menuBar()->addMenu(QString());
    m_Eistellungen->setObjectName(QStringLiteral("Eistellungen"));
    for (QAction *item : {m_Tonein1, m_Casesensitive1, m_Timelimit1, m_Allowskip1, m_MixAnswers1, m_Nofeedback1,
                          m_Noexpl1, m_NoResultstable1, m_Mogelnverhindern1, m_AUTOIDNo1})
        m_Eistellungen->addAction(item);
    // Each item shows its on or off picture, as its button does; the three without a button switch
    // themselves, so every item follows its own check mark.
    for (const auto &[item, picture] : optionPictures()) {
        item->setIcon(Artwork::optionIcon(picture, item->isChecked()));
        connect(item, &QAction::toggled, this,
                [item, picture](bool on) { item->setIcon(Artwork::optionIcon(picture, on)); });
    }
    // Just before the menu opens, each item that has a toolbar button takes that button's icon, so
    // menu and toolbar show the same picture.
    connect(m_Eistellungen, &QMenu::aboutToShow, this, &TQuizForm::copyOptionPicturesToMenu);
    // Seven items are switches. MixAnswers1, Noexpl1 and AUTOIDNo1 have no handler and keep Qt's
    // own check flip.
    connectSwitch(m_Tonein1, &TQuizForm::Tonein1Click);
    connectSwitch(m_Casesensitive1, &TQuizForm::Casesensitive1Click);
    connectSwitch(m_Timelimit1, &TQuizForm::ToolButton17Click);
    connectSwitch(m_Allowskip1, &TQuizForm::Allowskip1Click);
    connectSwitch(m_Nofeedback1, &TQuizForm::Nofeedback1Click);
    connectSwitch(m_NoResultstable1, &TQuizForm::NoResultstable1Click);
    connectSwitch(m_Mogelnverhindern1, &TQuizForm::Mogelnverhindern1Click);

    m_Eistellungen->addSeparator();
    m_Uebungsdaten = commandItem("Uebungsdaten", 9);
    m_Uebungsdaten->setIcon(Artwork::commandIcon(Artwork::CommandPicture::Memory));
    m_Netz1 = commandItem("Netz1", 14);
    m_Netz1->setIcon(Artwork::commandIcon(Artwork::CommandPicture::Network));
    m_Pack1 = commandItem("Pack1", 9);
    connect(m_Uebungsdaten, &QAction::triggered, this, &TQuizForm::UebungsdatenClick);
    connect(m_Netz1, &QAction::triggered, this, &TQuizForm::Netz1Click);
    connect(m_Pack1, &QAction::triggered, this, &TQuizForm::Pack1Click);
    m_Eistellungen->addAction(m_Uebungsdaten);
    m_Eistellungen->addAction(m_Netz1);
    m_Eistellungen->addAction(m_Pack1);

    m_Eistellungen->addSeparator();
    // The action group is exclusive by default, so checking one language item clears the other
    // two.
    auto *languages = new QActionGroup(this);
    languages->setObjectName(QStringLiteral("LanguageItems"));
    m_English = commandItem("English", 15);
    m_Deutsch = commandItem("Deutsch", 15);
    m_other1 = commandItem("other1", 15);
    for (QAction *a : {m_English, m_Deutsch, m_other1}) {
        a->setCheckable(true);
        languages->addAction(a);
    }
    m_English->setChecked(true);
    // other1 stays hidden until a language file loads. LoadLanguageFile then shows it, and
    // applyLanguageSettings names and checks it.
    m_other1->setVisible(false);
    m_Language1 = commandItem("Language1", 15);
    connect(m_English, &QAction::triggered, this, &TQuizForm::EnglishClick);
    connect(m_Deutsch, &QAction::triggered, this, &TQuizForm::DeutschClick);
    connect(m_other1, &QAction::triggered, this, &TQuizForm::other1Click);
    connect(m_Language1, &QAction::triggered, this, &TQuizForm::Language1Click);
    for (QAction *a : {m_English, m_Deutsch, m_other1, m_Language1})
        m_Eistellungen->addAction(a);

    m_Eistellungen->addSeparator();
    m_Background1 = m_Eistellungen->addMenu(QString());
    m_Background1->setObjectName(QStringLiteral("Background1"));
    // The submenu's action gets the same name, so item() and cheatingControls reach the submenu as
    // an action.
    m_Background1->menuAction()->setObjectName(QStringLiteral("Background1"));
    m_Background1->menuAction()->setProperty(HelpSystem::TopicProperty, 16);
    m_Loadimage1 = commandItem("Loadimage1", 16);
    connect(m_Loadimage1, &QAction::triggered, this, &TQuizForm::Loadimage1Click);
    m_Background1->addAction(m_Loadimage1);
    auto *modes = new QActionGroup(this);
    modes->setObjectName(QStringLiteral("BackgroundModes"));
    m_Tile1 = commandItem("Tile1", 16);
    m_Center1 = commandItem("Center1", 16);
    m_Stretch1 = commandItem("Stretch1", 16);
    m_Noimage1 = commandItem("Noimage1", 16);
    for (QAction *a : {m_Tile1, m_Center1, m_Stretch1, m_Noimage1}) {
        a->setCheckable(true);
        modes->addAction(a);
        m_Background1->addAction(a);
        // Connected to triggered, which fires on a user's choice or trigger() but not on
        // setChecked. So applyStoredSettings can check a mode item without storing its word again.
        connect(a, &QAction::triggered, this, [this, a] { setBackgroundMode(a); });
    }
    // No image is checked at start. applyStoredSettings checks another mode only when the stored
    // picture loads.
    m_Noimage1->setChecked(true);
}

void TQuizForm::buildWindowAndHelpMenus()
{
    m_Fenster = menuBar()->addMenu(QString());
    m_Fenster->setObjectName(QStringLiteral("Fenster"));
    m_nebeneinander1 = commandItem("nebeneinander1", 0);
    m_Kaskade1 = commandItem("Kaskade1", 0);
    m_Symboleanordnen1 = commandItem("Symboleanordnen1", 0);
    connect(m_nebeneinander1, &QAction::triggered, m_area, &QMdiArea::tileSubWindows);
    connect(m_Kaskade1, &QAction::triggered, m_area, &QMdiArea::cascadeSubWindows);
    // Tile and cascade are QMdiArea's own slots; the third command lines up minimised windows
    // along the bottom edge.
    connect(m_Symboleanordnen1, &QAction::triggered, m_area, &ChildWindowArea::arrangeMinimised);
    m_Fenster->addAction(m_nebeneinander1);
    m_Fenster->addAction(m_Kaskade1);
    m_Fenster->addAction(m_Symboleanordnen1);

    m_Hilfe = menuBar()->addMenu(QString());
    m_Hilfe->setObjectName(QStringLiteral("Hilfe"));
    m_Help1 = commandItem("Help1", 0);
    m_Help1->setIcon(Artwork::commandIcon(Artwork::CommandPicture::Help));
    m_ReadMe = commandItem("ReadMe", 0);
    m_Info1 = commandItem("Info1", 0);
    connect(m_Help1, &QAction::triggered, this, &TQuizForm::Help1Click);
    connect(m_ReadMe, &QAction::triggered, this, &TQuizForm::ReadMeClick);
    connect(m_Info1, &QAction::triggered, this, &TQuizForm::Info1Click);
    m_Hilfe->addAction(m_Help1);
    m_Hilfe->addAction(m_ReadMe);
    m_Hilfe->addAction(m_Info1);
}

// Every button is recorded in either the choice list or the options list so applyGroupVisibility
// can hide it, and so is every separator and the spin box. The only exception is the Start Quiz
// button.
void TQuizForm::buildToolBar()
{
    m_ToolBar1 = new QToolBar(this);
    m_ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    m_ToolBar1->setMovable(false);
    m_ToolBar1->setFloatable(false);
    m_ToolBar1->setFixedHeight(kToolBarHeight);
    m_ToolBar1->setIconSize(QSize(20, 20));
    m_ToolBar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    addToolBar(Qt::TopToolBarArea, m_ToolBar1);

    // "Start Quiz" belongs to no group: it always stays.
    QList<QAction *> always;
    // toolButton appends to the list it is given. The local list is dropped here, which leaves
    // ToolButton1 in no group.
    m_ToolButton1 = toolButton("ToolButton1", m_Quizbeginnen, always);
    // References into the member lists, so each separator and widget action added below is
    // recorded for applyGroupVisibility.
    QList<QAction *> &choice = m_choiceGroupEntries;
    m_ToolButton3 = toolButton("ToolButton3", m_Quizerstellen, choice);
    choice << m_ToolBar1->addSeparator();
    m_ToolButton4 = toolButton("ToolButton4", m_Knowledge, choice);
    m_ToolButton5 = toolButton("ToolButton5", m_RList1, choice);
    m_ToolButton15 = toolButton("ToolButton15", m_Statistik1, choice);

    QList<QAction *> &options = m_optionsGroupEntries;
    options << m_ToolBar1->addSeparator();
    m_ToolButton14 = toolButton("ToolButton14", m_Netz1, options);
    m_ToolButton7 = toolButton("ToolButton7", m_Uebungsdaten, options);
    options << m_ToolBar1->addSeparator();
    m_ToolButton9 = mirrorButton("ToolButton9", m_Tonein1, &TQuizForm::Tonein1Click, options);
    options << m_ToolBar1->addSeparator();
    m_ToolButton10 = mirrorButton("ToolButton10", m_Casesensitive1, &TQuizForm::Casesensitive1Click, options);
    m_ToolButton22 = mirrorButton("ToolButton22", m_Allowskip1, &TQuizForm::Allowskip1Click, options);
    m_ToolButton21 = mirrorButton("ToolButton21", m_Nofeedback1, &TQuizForm::Nofeedback1Click, options);
    options << m_ToolBar1->addSeparator();
    m_ToolButton17 = mirrorButton("ToolButton17", m_Timelimit1, &TQuizForm::ToolButton17Click, options);
    m_RxSpinEdit3 = new QSpinBox(m_ToolBar1);
    m_RxSpinEdit3->setObjectName(QStringLiteral("RxSpinEdit3"));
    m_RxSpinEdit3->setProperty(HelpSystem::TopicProperty, 6);
    // Whole minutes without an upper cap: a limit of days or weeks is stored and counted as typed.
    m_RxSpinEdit3->setRange(1, std::numeric_limits<int>::max());
    // The member still holds its initial value here. applyStoredSettings sets the stored minutes
    // later through setTimeLimitMinutes.
    m_RxSpinEdit3->setValue(m_timeLimitMinutes);
    // Room for six digits, which is up to 999999 minutes.
    m_RxSpinEdit3->setFixedWidth(spinBoxWidthFor(m_RxSpinEdit3, 6));
    m_RxSpinEdit3->setAutoFillBackground(true);
    options << m_ToolBar1->addWidget(m_RxSpinEdit3);
    // Every change in the box lands in m_timeLimitMinutes. setTimeLimitMinutes writes back only
    // when the value differs, so the two do not call each other in a loop.
    connect(m_RxSpinEdit3, &QSpinBox::valueChanged, this, &TQuizForm::setTimeLimitMinutes);
    options << m_ToolBar1->addSeparator();
    m_ToolButton11 = mirrorButton("ToolButton11", m_Mogelnverhindern1, &TQuizForm::Mogelnverhindern1Click, options);
    m_ToolButton11->setProperty(HelpSystem::TopicProperty, 10);
    // The prevent-cheating button must stay usable while the mode disables everything else.
    disconnect(m_Mogelnverhindern1, &QAction::enabledChanged, m_ToolButton11, nullptr);
    m_ToolButton23 = mirrorButton("ToolButton23", m_NoResultstable1, &TQuizForm::NoResultstable1Click, options);
    options << m_ToolBar1->addSeparator();
    m_ToolButton13 = toolButton("ToolButton13", m_Help1, options);
}

// A checkable, parentless-in-menus action owned by the window, with the given starting check
// state.
QAction *TQuizForm::optionItem(const char *name, bool checked)
{
    auto *a = new QAction(this);
    a->setObjectName(QLatin1String(name));
    a->setCheckable(true);
    a->setChecked(checked);
    return a;
}

void TQuizForm::connectSwitch(QAction *item, void (TQuizForm::*handler)())
{
    // A check item flips itself before `triggered`; the switch decides the new state, so the flip is undone.
    connect(item, &QAction::triggered, this, [this, item, handler] {
        item->setChecked(!item->isChecked());
        (this->*handler)();
    });
}

// Makes a checkable tool button that mirrors an option item. The item's enabled state carries
// over, and a click runs the item's switch handler. syncOptionButtons sets the button's check
// state and icon.
QToolButton *TQuizForm::mirrorButton(const char *name, QAction *item, void (TQuizForm::*handler)(),
                                     QList<QAction *> &group)
{
    // A widget rather than an action: the window's checkable actions are exactly its option items.
    auto *button = new QToolButton(m_ToolBar1);
    button->setObjectName(QLatin1String(name));
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setIconSize(m_ToolBar1->iconSize());
    // The button starts with the item's enabled state and follows every later change of it.
    button->setEnabled(item->isEnabled());
    connect(item, &QAction::enabledChanged, button, &QWidget::setEnabled);
    connect(button, &QToolButton::clicked, this, [this, button, handler] {
        // A checkable button flips before clicked is emitted. The flip is undone so that only the
        // handler and syncOptionButtons decide what the button shows.
        button->setChecked(!button->isChecked());
        (this->*handler)();
    });
    // addWidget returns the widget action, and the group list hides or shows the button through
    // it.
    group << m_ToolBar1->addWidget(button);
    return button;
}

// Ten pairs, one per option item in menu order. They are used at build time to give each item an
// on or off icon that follows its check mark.
QList<std::pair<QAction *, Artwork::OptionPicture>> TQuizForm::optionPictures() const
{
    using Artwork::OptionPicture;
    return {{m_Tonein1, OptionPicture::Sound},
            {m_Casesensitive1, OptionPicture::CaseSensitive},
            {m_Timelimit1, OptionPicture::TimeLimit},
            {m_Allowskip1, OptionPicture::Skipping},
            {m_MixAnswers1, OptionPicture::MixAnswers},
            {m_Nofeedback1, OptionPicture::NoFeedback},
            {m_Noexpl1, OptionPicture::NoExplanations},
            {m_NoResultstable1, OptionPicture::NoResultsTable},
            {m_Mogelnverhindern1, OptionPicture::PreventCheating},
            {m_AUTOIDNo1, OptionPicture::AutoIdNo}};
}

// Brings the toolbar into line with the items. It copies each mirrored item's check state and icon
// to its button, enables the results command only while the results table is on, and recolours the
// time-limit box.
void TQuizForm::syncOptionButtons()
{
    using Artwork::OptionPicture;
    // The seven items that have a toolbar button. MixAnswers1, Noexpl1 and AUTOIDNo1 have none and
    // are not touched here.
    const std::tuple<QAction *, QToolButton *, OptionPicture> mirrors[] = {
        {m_Tonein1, m_ToolButton9, OptionPicture::Sound},
        {m_Casesensitive1, m_ToolButton10, OptionPicture::CaseSensitive},
        {m_Timelimit1, m_ToolButton17, OptionPicture::TimeLimit},
        {m_Allowskip1, m_ToolButton22, OptionPicture::Skipping},
        {m_Nofeedback1, m_ToolButton21, OptionPicture::NoFeedback},
        {m_NoResultstable1, m_ToolButton23, OptionPicture::NoResultsTable},
        {m_Mogelnverhindern1, m_ToolButton11, OptionPicture::PreventCheating}};
    for (const auto &[item, button, picture] : mirrors) {
        button->setChecked(item->isChecked());
        button->setIcon(Artwork::optionIcon(picture, item->isChecked()));
    }
    // The results command is there exactly while the results table is.
    m_RList1->setEnabled(!m_NoResultstable1->isChecked());
    // The box takes the standard input colour while a time limit is on and the button colour while
    // it is off. It stays enabled either way.
    QPalette palette = m_RxSpinEdit3->palette();
    const QPalette standard = QGuiApplication::palette();
    palette.setColor(QPalette::Base,
                     m_Timelimit1->isChecked() ? standard.color(QPalette::Base) : standard.color(QPalette::Button));
    m_RxSpinEdit3->setPalette(palette);
}

// The sound switch. Switching on also writes the sound marker line; switching off leaves that line
// as it is.
void TQuizForm::Tonein1Click()
{
    if (m_Tonein1->isChecked()) {
        m_Tonein1->setChecked(false);
    } else {
        m_Tonein1->setChecked(true);
        m_settings.setLine(SettingsLine::SoundMarker, QStringLiteral("Sound available"));
    }
    syncOptionButtons();
}

// These switches only flip their item and resync. The settings list gets the option states from
// the items when the window closes.
void TQuizForm::Casesensitive1Click()
{
    m_Casesensitive1->setChecked(!m_Casesensitive1->isChecked());
    syncOptionButtons();
}

void TQuizForm::Allowskip1Click()
{
    m_Allowskip1->setChecked(!m_Allowskip1->isChecked());
    syncOptionButtons();
}

void TQuizForm::ToolButton17Click()
{
    m_Timelimit1->setChecked(!m_Timelimit1->isChecked());
    syncOptionButtons();
}

void TQuizForm::Nofeedback1Click()
{
    m_Nofeedback1->setChecked(!m_Nofeedback1->isChecked());
    syncOptionButtons();
}

void TQuizForm::NoResultstable1Click()
{
    // The results command (RList1 and its ToolButton5) follows in syncOptionButtons.
    m_NoResultstable1->setChecked(!m_NoResultstable1->isChecked());
    syncOptionButtons();
}

// Twenty-six controls, menu actions and toolbar widgets both, that the teacher mode disables. The
// cheating item and ToolButton11 are not among them, so the mode can always be lifted. Start Quiz,
// the results, the statistics and help stay usable.
QList<QObject *> TQuizForm::cheatingControls() const
{
    return {m_Casesensitive1, m_Uebungsdaten, m_Quizerstellen,   m_Knowledge,    m_ReadMe,
            m_Netz1,          m_Pack1,        m_Timelimit1,      m_Tonein1,      m_Background1->menuAction(),
            m_Allowskip1,     m_Nofeedback1,  m_NoResultstable1, m_MixAnswers1,  m_AUTOIDNo1,
            m_ToolButton3,    m_ToolButton4,  m_ToolButton7,     m_ToolButton9,  m_ToolButton10,
            m_ToolButton14,   m_ToolButton17, m_ToolButton21,    m_ToolButton22, m_ToolButton23,
            m_RxSpinEdit3};
}

void TQuizForm::TogglePreventCheating()
{
    // The new state is the opposite of the item's, so two calls bring every control back.
    const bool on = !m_Mogelnverhindern1->isChecked();
    m_Mogelnverhindern1->setChecked(on);
    // Each entry is tried as an action first, then as a widget. The toolbar buttons made by
    // toolButton are actions; the mirror buttons and the spin box are widgets.
    for (QObject *control : cheatingControls()) {
        if (auto *action = qobject_cast<QAction *>(control))
            action->setEnabled(!on);
        else if (auto *widget = qobject_cast<QWidget *>(control))
            widget->setEnabled(!on);
    }
    syncOptionButtons();
}

// Switching the teacher mode either way takes the password. After a successful switch, the sound,
// case and cheating lines are written and the file is saved at once, not only at close.
void TQuizForm::Mogelnverhindern1Click()
{
    // The password dialog is made on first need and kept for later checks.
    if (!m_passwordForm)
        m_passwordForm = std::make_unique<questionnaire::TPasswordForm>();
    // CheckPassword takes the stored line by reference, and whatever it leaves there is written
    // back on success.
    QString stored = m_settings.line(SettingsLine::PasswordScramble);
    if (m_passwordForm->CheckPassword(stored)) {
        m_settings.setLine(SettingsLine::PasswordScramble, stored);
        TogglePreventCheating();
        const OptionSettings o = currentOptions();
        m_settings.setLine(SettingsLine::Sound, o.sound ? QStringLiteral("sound on") : QStringLiteral("sound off"));
        m_settings.setLine(SettingsLine::CaseSensitive,
                           o.caseSensitive ? QStringLiteral("case sensitive") : QStringLiteral("not case sensitive"));
        m_settings.setLine(SettingsLine::PreventCheating,
                           o.preventCheating ? QStringLiteral("Mogeln verhindern") : QString());
        // A settings file that cannot be written is not reported.
        m_settings.save();
    }
    // Resyncs the button whether or not the password was accepted.
    m_ToolButton11->setChecked(m_Mogelnverhindern1->isChecked());
}

void TQuizForm::lendPicturesToPackageDialog()
{
    // The package dialog's switches show the option pictures the toolbar shows.
    package::TZipForm::setPictureSource([](package::SettingKey key, bool on) {
        using Artwork::OptionPicture;
        using package::SettingKey;
        // Only the seven settings that have toolbar pictures get an icon. Any other key gets an
        // empty icon.
        switch (key) {
        case SettingKey::Sound:
            return Artwork::optionIcon(OptionPicture::Sound, on);
        case SettingKey::CaseSensitive:
            return Artwork::optionIcon(OptionPicture::CaseSensitive, on);
        case SettingKey::Skipping:
            return Artwork::optionIcon(OptionPicture::Skipping, on);
        case SettingKey::NoFeedback:
            return Artwork::optionIcon(OptionPicture::NoFeedback, on);
        case SettingKey::TimeLimit:
            return Artwork::optionIcon(OptionPicture::TimeLimit, on);
        case SettingKey::PreventCheating:
            return Artwork::optionIcon(OptionPicture::PreventCheating, on);
        case SettingKey::NoResults:
            return Artwork::optionIcon(OptionPicture::NoResultsTable, on);
        default:
            return QIcon();
        }
    });
}

// Applies the settings of a package in the order given. Unknown keys are skipped, and the toolbar
// is synced once at the end.
void TQuizForm::applyPackageSettings(const QList<base::PackageOption> &settings)
{
    // Each switch is set to the opposite of the stored value and then run, so it lands on the value
    // and does what switching by hand does (the toolbar follows; sound on marks the sound line).
    const auto viaSwitch = [](QAction *item, bool on, const auto &click) {
        // Example: sound stored as on while Tonein1 is on. The item is set off, then Tonein1Click
        // turns it on again and writes the sound marker line.
        item->setChecked(!on);
        click();
    };
    using package::SettingKey;
    for (const base::PackageOption &setting : settings) {
        // Names that package::keyFromName does not recognise are skipped.
        const std::optional<SettingKey> key = package::keyFromName(setting.key);
        if (!key)
            continue;
        // Any nonzero value counts as on.
        const bool on = setting.value != 0;
        switch (*key) {
        case SettingKey::Sound:
            viaSwitch(m_Tonein1, on, [this] { Tonein1Click(); });
            break;
        case SettingKey::PreventCheating:
            // Already in the wanted state: no toggle and no password prompt.
            if (on == m_Mogelnverhindern1->isChecked())
                break;
            // Anyone can make a package: lifting the teacher mode takes the teacher password.
            if (!on) {
                if (!m_passwordForm)
                    m_passwordForm = std::make_unique<questionnaire::TPasswordForm>();
                QString stored = m_settings.line(SettingsLine::PasswordScramble);
                if (!m_passwordForm->CheckPassword(stored)) {
                    // A refused password leaves the mode on and the button in line with it. The
                    // remaining settings of the package still apply.
                    m_ToolButton11->setChecked(m_Mogelnverhindern1->isChecked());
                    break;
                }
                m_settings.setLine(SettingsLine::PasswordScramble, stored);
            }
            TogglePreventCheating();
            break;
        case SettingKey::Skipping:
            viaSwitch(m_Allowskip1, on, [this] { Allowskip1Click(); });
            break;
        case SettingKey::NoFeedback:
            viaSwitch(m_Nofeedback1, on, [this] { Nofeedback1Click(); });
            break;
        case SettingKey::NoResults:
            viaSwitch(m_NoResultstable1, on, [this] { NoResultstable1Click(); });
            break;
        case SettingKey::CaseSensitive:
            viaSwitch(m_Casesensitive1, on, [this] { Casesensitive1Click(); });
            break;
        case SettingKey::TimeLimit:
            viaSwitch(m_Timelimit1, on, [this] { ToolButton17Click(); });
            break;
        case SettingKey::TimeLimitValue:
            m_RxSpinEdit3->setValue(setting.value); // its minimum keeps it at least 1
            break;
        case SettingKey::MixAnswers:
            // These three have no switch handler and are set directly.
            m_MixAnswers1->setChecked(on);
            break;
        case SettingKey::NoExplanations:
            m_Noexpl1->setChecked(on);
            break;
        case SettingKey::AutoIdNo:
            m_AUTOIDNo1->setChecked(on);
            break;
        }
    }
    // One sync at the end covers every switched item and the time-limit box colour.
    syncOptionButtons();
}

// Makes a toolbar action for a command item. It has the item's icon but no text, follows the
// item's enabled state, and triggers the item, so the item's own handler runs once. The action is
// added to the given group list.
QAction *TQuizForm::toolButton(const char *name, QAction *item, QList<QAction *> &group)
{
    auto *button = new QAction(item->icon(), QString(), this);
    button->setObjectName(QLatin1String(name));
    button->setEnabled(item->isEnabled());
    button->setProperty(HelpSystem::TopicProperty, item->property(HelpSystem::TopicProperty));
    connect(item, &QAction::enabledChanged, button, &QAction::setEnabled);
    connect(button, &QAction::triggered, item, &QAction::trigger);
    m_ToolBar1->addAction(button);
    // The topic is set on the button widget as well, because context help walks up widgets, not
    // actions.
    QWidget *widget = m_ToolBar1->widgetForAction(button);
    widget->setObjectName(QLatin1String(name));
    widget->setProperty(HelpSystem::TopicProperty, item->property(HelpSystem::TopicProperty));
    group << button;
    return button;
}

// Sets every visible text from the interface language in force. Toolbar buttons copy their items'
// texts and tips at the end.
void TQuizForm::retranslate()
{
    // Runs first so the records place in the status line follows the language too.
    showRecordsPlace();
    using base::InterfaceTexts;
    namespace Line = base::Line;
    namespace Derived = base::Derived;
    const auto line = [](int n) { return InterfaceTexts::line(n); };

    setWindowTitle(QStringLiteral("Examora"));
    m_Auswahl->setTitle(line(Line::ChoiceWindowCaption));
    m_Quizbeginnen->setText(line(Line::MainQuizbeginnenCaption));
    setHint(m_Quizbeginnen, InterfaceTexts::derived(Derived::MainQuizbeginnenHint));
    m_Quizerstellen->setText(line(Line::MainQuizerstellenCaption));
    setHint(m_Quizerstellen, InterfaceTexts::derived(Derived::MainQuizerstellenHint));
    m_Knowledge->setText(line(Line::MainKnowledgeCaption));
    setHint(m_Knowledge, line(Line::MainKnowledgeHint));
    m_RList1->setText(InterfaceTexts::derived(Derived::MainRList1Caption));
    setHint(m_RList1, InterfaceTexts::text(Text::ResultsTable));
    m_Statistik1->setText(InterfaceTexts::derived(Derived::MainStatistik1Caption));
    setHint(m_Statistik1, line(Line::MainStatistik1Hint));
    m_EExit->setText(InterfaceTexts::derived(Derived::MainEExitCaption));

    m_Eistellungen->setTitle(line(Line::MainEistellungenCaption));
    m_Tonein1->setText(line(Line::MainTonein1Caption));
    setHint(m_Tonein1, InterfaceTexts::derived(Derived::MainTonein1Hint));
    m_Casesensitive1->setText(line(Line::MainCasesensitive1Caption));
    setHint(m_Casesensitive1, line(Line::MainCasesensitive1Hint));
    m_Timelimit1->setText(InterfaceTexts::text(Text::TimeLimit));
    setHint(m_Timelimit1, line(Line::MainTimelimit1Hint));
    m_Allowskip1->setText(line(Line::MainAllowskip1Caption));
    setHint(m_Allowskip1, line(Line::MainAllowskip1Hint));
    m_MixAnswers1->setText(line(Line::MainMixAnswers1Caption));
    setHint(m_MixAnswers1, line(Line::MainMixAnswers1Hint));
    m_Nofeedback1->setText(line(Line::MainNofeedback1Caption));
    setHint(m_Nofeedback1, line(Line::MainNofeedback1Hint));
    m_Noexpl1->setText(line(Line::MainNoexpl1Caption));
    setHint(m_Noexpl1, line(Line::MainNoexpl1Hint) + InterfaceTexts::text(Text::KnowMore) + u'"');
    m_NoResultstable1->setText(line(Line::MainNoResultstable1Caption));
    setHint(m_NoResultstable1, line(Line::MainNoResultstable1Hint));
    m_Mogelnverhindern1->setText(line(Line::MainMogelnverhindern1Caption));
    setHint(m_Mogelnverhindern1, line(Line::MainMogelnverhindern1Hint));
    m_AUTOIDNo1->setText(InterfaceTexts::byLanguage(u"AUTO ID No", u"AUTO ID Nr."));
    // The hint's format takes "ID Number?" without its question mark (its last character).
    const QString idNumber = InterfaceTexts::text(Text::IdNumber);
    setHint(m_AUTOIDNo1, InterfaceTexts::format(line(Line::MainAUTOIDNo1Hint), {idNumber.left(idNumber.size() - 1)}));
    m_Uebungsdaten->setText(line(Line::MainUebungsdatenCaption));
    setHint(m_Uebungsdaten, line(Line::MainUebungsdatenHint));
    m_Netz1->setText(line(Line::MainNetz1Caption));
    setHint(m_Netz1, line(Line::MainNetz1Hint));
    m_Pack1->setText(line(Line::MainPack1Caption));
    setHint(m_Pack1, line(Line::MainPack1Hint));
    // The two built-in languages are named and explained in their own words, whatever is in force.
    m_English->setText(QStringLiteral("&English"));
    setHint(m_English, QStringLiteral("Interface language"));
    m_Deutsch->setText(QStringLiteral("&Deutsch"));
    setHint(m_Deutsch, QStringLiteral("Benutzersprache"));
    m_Language1->setText(InterfaceTexts::byLanguage(u"&Language", u"&Sprache"));
    setHint(m_Language1, InterfaceTexts::byLanguage(u"other language", u"andere Sprache"));
    m_Background1->setTitle(line(Line::EditorBackgroundBtnHint));
    setHint(m_Background1->menuAction(), line(Line::MainBackground1Hint));
    m_Loadimage1->setText(line(Line::MainLoadimage1Caption));
    // Tile reuses the words of the tile command in the Window menu, and Center reuses the editor's
    // centre button hint.
    m_Tile1->setText(line(Line::MainNebeneinander1Caption));
    m_Center1->setText(line(Line::EditorCenterBtnHint));
    m_Stretch1->setText(line(Line::MainStretch1Caption));
    m_Noimage1->setText(line(Line::MainNoimage1Caption));

    m_Fenster->setTitle(line(Line::MainFensterCaption));
    m_nebeneinander1->setText(line(Line::MainNebeneinander1Caption));
    m_Kaskade1->setText(line(Line::MainKaskade1Caption));
    m_Symboleanordnen1->setText(line(Line::MainSymboleanordnen1Caption));
    m_Hilfe->setTitle(InterfaceTexts::derived(Derived::MainHilfeCaption));
    // The help command carries the same words as the Help menu's title.
    m_Help1->setText(m_Hilfe->title());
    setHint(m_Help1, line(Line::MainHelp1Hint));
    m_ReadMe->setText(InterfaceTexts::byLanguage(u"&ReadMe", u"&Liesmich"));
    m_Info1->setText(QStringLiteral("&Info"));

    // The toolbar popup's two items are named after the menus they show or hide.
    m_M1->setText(m_Auswahl->title());
    m_M2->setText(m_Eistellungen->title());

    // Every toolbar button says what its item says.
    const std::pair<QAction *, QAction *> commandButtons[] = {
        {m_ToolButton1, m_Quizbeginnen}, {m_ToolButton3, m_Quizerstellen}, {m_ToolButton4, m_Knowledge},
        {m_ToolButton5, m_RList1},       {m_ToolButton7, m_Uebungsdaten},  {m_ToolButton13, m_Help1},
        {m_ToolButton15, m_Statistik1},  {m_ToolButton14, m_Netz1}};
    // Copied after every item above has its text and hint, so the buttons take this language's
    // words.
    for (const auto &[button, item] : commandButtons) {
        button->setText(item->text());
        button->setToolTip(item->toolTip());
        button->setStatusTip(item->statusTip());
    }
    const std::pair<QToolButton *, QAction *> mirrors[] = {
        {m_ToolButton9, m_Tonein1},           {m_ToolButton10, m_Casesensitive1}, {m_ToolButton17, m_Timelimit1},
        {m_ToolButton22, m_Allowskip1},       {m_ToolButton21, m_Nofeedback1},    {m_ToolButton23, m_NoResultstable1},
        {m_ToolButton11, m_Mogelnverhindern1}};
    for (const auto &[button, item] : mirrors) {
        button->setText(item->text());
        button->setToolTip(item->toolTip());
        button->setStatusTip(item->statusTip());
    }
    setHint(m_RxSpinEdit3, InterfaceTexts::derived(Derived::MainRxSpinEdit3Hint));
}

// Applies the stored settings to the window and its items. First the placement, fitted to a
// screen, then the option states, the background picture and mode, and last the group visibility.
void TQuizForm::applyStoredSettings()
{
    QRect placement = m_settings.mainWindowGeometry();
    // A position saved on a screen that is gone would leave the window out of reach.
    const QScreen *screen = QGuiApplication::screenAt(placement.center());
    // The primary screen is used only when no screen holds the saved centre; the window then goes
    // to 30,30. With no screen at all, the placement is applied unfitted.
    if (!screen && (screen = QGuiApplication::primaryScreen()))
        placement.moveTopLeft(QPoint(30, 30));
    // A size larger than the screen helps nobody, and a huge one would take the memory for its
    // pixels: the window stays within the screen's free area.
    if (screen)
        placement = placementWithin(placement, screen->availableGeometry());
    move(placement.topLeft());
    resize(placement.size());

    const OptionSettings o = m_settings.readOptions();
    m_Tonein1->setChecked(o.sound);
    m_Casesensitive1->setChecked(o.caseSensitive);
    // TogglePreventCheating flips the item, which starts unchecked, so it is called only when the
    // mode is stored as on.
    if (o.preventCheating)
        TogglePreventCheating();
    m_Allowskip1->setChecked(o.allowSkipping);
    m_Timelimit1->setChecked(o.timeLimit);
    setTimeLimitMinutes(o.timeLimitMinutes);
    m_Nofeedback1->setChecked(o.noFeedback);
    m_NoResultstable1->setChecked(o.noResultsTable);
    syncOptionButtons();
    m_MixAnswers1->setChecked(o.mixAnswers);
    m_AUTOIDNo1->setChecked(o.autoIdNo);
    // The background picture, only when its file is there; a file that cannot be read is reported and
    // the area stays without a picture.
    const QString picture = m_settings.line(SettingsLine::BackgroundPicture);
    // A missing file is passed over without a message, and the mode stays No image.
    // loadBackgroundPicture reports a file that exists but cannot be read.
    if (!picture.isEmpty() && QFileInfo::exists(picture) && loadBackgroundPicture(picture)) {
        const QString mode = m_settings.line(SettingsLine::BackgroundMode);
        // Any other stored word, including No image, selects Noimage1.
        QAction *modeItem = mode == QLatin1String("Tile")      ? m_Tile1
                            : mode == QLatin1String("Center")  ? m_Center1
                            : mode == QLatin1String("Stretch") ? m_Stretch1
                                                               : m_Noimage1;
        modeItem->setChecked(true);
        m_area->setBackgroundMode(backgroundModeOf(modeItem));
    }
    // trigger() unchecks the group item and runs its handler, which hides the group. A group
    // stored as shown needs nothing.
    if (!o.showChoiceGroup)
        m_M1->trigger();
    if (!o.showOptionsGroup)
        m_M2->trigger();
}

void TQuizForm::setTimeLimitMinutes(int minutes)
{
    // Values below 1 become 1: a stored 0 gives one minute.
    m_timeLimitMinutes = qMax(1, minutes);
    if (m_RxSpinEdit3 && m_RxSpinEdit3->value() != m_timeLimitMinutes)
        m_RxSpinEdit3->setValue(m_timeLimitMinutes);
}

// Reads every option from its item, so the result matches what the menus show. storeSettings
// writes it on close.
OptionSettings TQuizForm::currentOptions() const
{
    OptionSettings o;
    o.sound = m_Tonein1->isChecked();
    o.caseSensitive = m_Casesensitive1->isChecked();
    o.preventCheating = m_Mogelnverhindern1->isChecked();
    o.allowSkipping = m_Allowskip1->isChecked();
    o.timeLimit = m_Timelimit1->isChecked();
    o.timeLimitMinutes = m_timeLimitMinutes;
    o.noFeedback = m_Nofeedback1->isChecked();
    o.noResultsTable = m_NoResultstable1->isChecked();
    o.mixAnswers = m_MixAnswers1->isChecked();
    o.autoIdNo = m_AUTOIDNo1->isChecked();
    o.showChoiceGroup = m_M1->isChecked();
    o.showOptionsGroup = m_M2->isChecked();
    return o;
}

void TQuizForm::M1Click()
{
    applyGroupVisibility();
}

void TQuizForm::M2Click()
{
    applyGroupVisibility();
}

// A hidden menu hides its whole menu-bar entry.
void TQuizForm::applyGroupVisibility()
{
    // The choice group: its menu and buttons; "Start Quiz" on the toolbar always stays.
    m_Auswahl->menuAction()->setVisible(m_M1->isChecked());
    for (QAction *a : m_choiceGroupEntries)
        a->setVisible(m_M1->isChecked());
    // The options group: its menu, the spin box, the option buttons, memory, network and help.
    const bool options = m_M2->isChecked();
    m_Eistellungen->menuAction()->setVisible(options);
    for (QAction *a : m_optionsGroupEntries)
        a->setVisible(options);
}

QMdiSubWindow *TQuizForm::addChildWindow(QWidget *form)
{
    // F1 in a child window opens the help of its command: starting a quiz, creating one.
    if (form->property(HelpSystem::TopicProperty).toInt() == 0) {
        // TQuizMainNoFForm is stored as a TQuizMainForm in openQuizWindow, so it gets topic 3 here
        // as well. A form that already carries a topic keeps it.
        if (qobject_cast<quiz::TQuizMainForm *>(form))
            form->setProperty(HelpSystem::TopicProperty, 3);
        else if (qobject_cast<composer::TQuizComposeForm *>(form))
            form->setProperty(HelpSystem::TopicProperty, 2);
    }
    QMdiSubWindow *sub = m_area->addSubWindow(form);
    // The sub-window is deleted when it closes, and its form goes with it.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->show();
    // Called after show so the area moves the window using its real geometry.
    m_area->keepInside(sub);
    return sub;
}

void TQuizForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Only the first non-spontaneous show runs FormShow. A show from the window system, such as
    // restoring from minimised, does not count.
    if (!m_shown && !event->spontaneous()) {
        m_shown = true;
        FormShow();
    }
}

// Runs once, at the first show. It chooses and applies the data root, reports a program folder
// that cannot be written or a server that did not answer, and opens the command-line file in a
// quiz window.
void TQuizForm::FormShow()
{
    // 1. The data root. (The database engine's network and private folders have no counterpart.)
    const QString programFolder = base::Folders::programFolder();
    // The wait cursor covers only establishDataRoot, whose result can report a failed server
    // connection.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const DataRootChoice root = establishDataRoot(m_settings, programFolder);
    QApplication::restoreOverrideCursor();
    // Applied before any message, so the status line already shows where the records go.
    useDataLocation(root.location());
    // Without a writable program folder (a user without a home, a folder on a read-only medium) the
    // local database cannot be made either; saying the server is unreachable would send the teacher
    // looking in the wrong place, so the folder itself is named.
    if (!QFileInfo(programFolder).isDir() || !base::Folders::writable(programFolder)) {
        using base::InterfaceTexts;
        base::Prompter::instance().inform(
            base::Beep::Error, base::BoxKind::Error,
            InterfaceTexts::format(
                InterfaceTexts::byLanguage(
                    u"The program folder %s cannot be written. Settings, training records and new questionnaires "
                    u"cannot be kept until it can; ask the administrator for a home folder, or name a writable "
                    u"folder in EXAMORA_PROGRAM_FOLDER.",
                    u"In den Programmordner %s kann nicht geschrieben werden. Einstellungen, Trainingsdaten und neue "
                    u"Fragebögen können erst gespeichert werden, wenn das möglich ist; bitten Sie den Administrator "
                    u"um einen Benutzerordner, oder nennen Sie in EXAMORA_PROGRAM_FOLDER einen beschreibbaren Ordner."),
                {QDir::toNativeSeparators(QDir::cleanPath(programFolder))}));
    } else if (root.connectionFailed) {
        // A server that did not answer says why, under the usual words.
        QString text = base::InterfaceTexts::text(base::Text::ServerConnectionFailed);
        // The server's own reason, when there is one, follows the standard words after a blank
        // line.
        if (!root.serverProblem.isEmpty())
            text += QStringLiteral("\r\n\r\n") + root.serverProblem;
        // When a server address is stored but no server is in use, the message also says where
        // this run's exercises are kept.
        if (serverWaiting())
            text += QStringLiteral("\r\n\r\n") +
                    base::InterfaceTexts::format(
                        base::InterfaceTexts::byLanguage(
                            u"The exercises of this run are kept on this computer. The next start tries the server "
                            u"again. Then the maintenance window shows these exercises when its folder field names "
                            u"%s, and its import button copies each one to the server.",
                            u"Die Übungen dieses Laufs bleiben auf diesem Computer. Beim nächsten Start wird der "
                            u"Server wieder versucht. Dann zeigt das Wartungsfenster diese Übungen, wenn sein "
                            u"Ordnerfeld %s nennt, und sein Import-Knopf kopiert jede davon auf den Server."),
                        // With its separator: the field takes a folder so written.
                        {QDir::toNativeSeparators(base::Folders::withSlash(base::Folders::databaseFolder()))});
        base::Prompter::instance().inform(base::Beep::Error, base::BoxKind::Error, text);
    }

    // 2. The command-line file.
    g_startFilePending = false;
    // A start file that is missing, or is a folder, is passed over without a message.
    if (!m_startFile.isEmpty() && QFileInfo(m_startFile).isFile()) {
        g_startFilePending = true;
        openStartFileInQuizWindow();
    }

    // 3. The spell-check language, page numbers and margins belong to the rich text editor, the
    //    zoom window and the page setup window, which restore them once they exist.
}

// The start file is passed only through the pending flag. The new quiz window is created exactly
// as for the Start Quiz command.
void TQuizForm::openStartFileInQuizWindow()
{
    // The quiz window takes the file while StartFilePending is true.
    QuizbeginnenClick();
}

void TQuizForm::Timer1Timer()
{
    m_Timer1->stop();
    // A stored maximised state wins over the placement. The minimised bit is cleared so the window
    // comes up visible.
    if (m_settings.mainWindowMaximised())
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
    else
        keepFrameOnScreen();
}

void TQuizForm::keepFrameOnScreen()
{
    // The stored placement was fitted before the window had a frame; only now is its size known.
    const QScreen *shownOn = screen();
    // Only a window in its normal state is fitted; a maximised or full-screen window is left
    // alone.
    if (!shownOn || windowState() != Qt::WindowNoState)
        return;
    const QRect frame = frameGeometry();
    const QRect fitted = placementWithin(frame, shownOn->availableGeometry());
    if (fitted == frame)
        return;
    const QRect client = geometry();
    move(fitted.topLeft());
    // The fitted frame is turned back into a client size by removing the frame's borders. Example:
    // a 1000×700 client inside a 1016×739 frame, fitted to 1016×700, becomes a 1000×661 client.
    resize(fitted.width() - (frame.width() - client.width()), fitted.height() - (frame.height() - client.height()));
}

void TQuizForm::QuizbeginnenClick()
{
    // The no-feedback option chooses the window class at the moment of the click.
    if (m_Nofeedback1->isChecked())
        addChildWindow(new quiz::TQuizMainNoFForm(*this));
    else
        addChildWindow(new quiz::TQuizMainForm(*this));
}

QWidget *TQuizForm::OpenInQuizWindow(const QString &path)
{
    return openQuizWindow(path, false);
}

QWidget *TQuizForm::openQuizWindow(const QString &path, bool noFeedback)
{
    // True only while the window is created and added. The file is opened afterwards, with the
    // flag already false again.
    m_openingForFile = true;
    quiz::TQuizMainForm *form = noFeedback ? new quiz::TQuizMainNoFForm(*this) : new quiz::TQuizMainForm(*this);
    addChildWindow(form);
    m_openingForFile = false;
    form->OpenQuizFile(path);
    return form;
}

// The options a quiz window reads, taken from the items at the moment of the call.
base::QuizOptions TQuizForm::quizOptions() const
{
    base::QuizOptions o;
    o.sound = m_Tonein1->isChecked();
    o.caseSensitive = m_Casesensitive1->isChecked();
    o.timeLimit = m_Timelimit1->isChecked();
    o.timeLimitMinutes = m_timeLimitMinutes;
    o.allowSkipping = m_Allowskip1->isChecked();
    o.mixAnswers = m_MixAnswers1->isChecked();
    o.noFeedback = m_Nofeedback1->isChecked();
    o.noExplanations = m_Noexpl1->isChecked();
    o.noResultsTable = m_NoResultstable1->isChecked();
    o.autoIdNo = m_AUTOIDNo1->isChecked();
    return o;
}

QString TQuizForm::answerSound(base::AnswerSound which) const
{
    return m_sounds.path(which);
}

int TQuizForm::quizFilterIndex() const
{
    return m_language.quizFilterIndex;
}

bool TQuizForm::mixAnswers(QStringList &lines, int b)
{
    return quiz::MixAnswers(lines, b);
}

void TQuizForm::minimiseMainWindow()
{
    showMinimized();
}

void TQuizForm::restoreMainWindow()
{
    // Restoring always maximises, whatever state the window had before it was minimised.
    showMaximized();
}

void TQuizForm::QuizerstellenClick()
{
    auto *form = new composer::TQuizComposeForm(*this);
    addChildWindow(form);
    form->TitelEdit()->setFocus();
}

QString TQuizForm::composerFontName() const
{
    return m_settings.line(SettingsLine::ComposerFont);
}

void TQuizForm::setComposerFontName(const QString &name)
{
    m_settings.setLine(SettingsLine::ComposerFont, name);
}

base::DocumentSettings TQuizForm::documentSettings() const
{
    // Placements stored on another screen, or larger than this one, are brought within reach.
    const auto fitted = [](const QRect &placement) {
        // Same screen rule as the main window's placement but without the move to 30,30. A
        // placement that lies on no screen is fitted to the primary screen's free area.
        const QScreen *screen = QGuiApplication::screenAt(placement.center());
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        return screen ? placementWithin(placement, screen->availableGeometry()) : placement;
    };
    const PageMargins margins = m_settings.pageMargins();
    base::DocumentSettings settings;
    settings.marginTop = margins.top;
    settings.marginBottom = margins.bottom;
    settings.marginLeft = margins.left;
    settings.marginRight = margins.right;
    settings.pageNumbers = m_settings.pageNumbers();
    settings.editorPlacement = fitted(m_settings.editorGeometry());
    settings.previewPlacement = fitted(m_settings.previewGeometry());
    return settings;
}

void TQuizForm::setDocumentSettings(const base::DocumentSettings &settings)
{
    m_settings.setLine(SettingsLine::MarginTop, QString::number(settings.marginTop));
    m_settings.setLine(SettingsLine::MarginBottom, QString::number(settings.marginBottom));
    m_settings.setLine(SettingsLine::MarginLeft, QString::number(settings.marginLeft));
    m_settings.setLine(SettingsLine::MarginRight, QString::number(settings.marginRight));
    m_settings.setLine(SettingsLine::PageNumbers,
                       settings.pageNumbers ? QStringLiteral("PageNoPrint") : QStringLiteral("No PageNo"));
    // Writes four lines in a row from the first: x, y, width, height. EditorLeft and PreviewLeft
    // must each start such a block.
    const auto store = [this](int first, const QRect &placement) {
        m_settings.setLine(first, QString::number(placement.x()));
        m_settings.setLine(first + 1, QString::number(placement.y()));
        m_settings.setLine(first + 2, QString::number(placement.width()));
        m_settings.setLine(first + 3, QString::number(placement.height()));
    };
    store(SettingsLine::EditorLeft, settings.editorPlacement);
    store(SettingsLine::PreviewLeft, settings.previewPlacement);
}

base::SpellLanguageSetting TQuizForm::spellLanguage() const
{
    return {m_settings.line(SettingsLine::SpellLanguage), m_settings.line(SettingsLine::SpellEngine)};
}

void TQuizForm::setSpellLanguage(const base::SpellLanguageSetting &language)
{
    m_settings.setLine(SettingsLine::SpellLanguage, language.name);
    m_settings.setLine(SettingsLine::SpellEngine, language.engine);
}

void TQuizForm::EExitClick()
{
    close();
}

void TQuizForm::closeEvent(QCloseEvent *event)
{
    FormClose(event);
}

// Closes in this order: ask all children and the editor, close the children, store the window
// placement, close the editor, store the settings, accept, and emit closed.
void TQuizForm::FormClose(QCloseEvent *event)
{
    // Every child is asked before any of them closes: one Cancel keeps every window and its work
    // as it was, instead of ending the program with the others already gone.
    if (!queryCloseChildren() || !closeChildren()) {
        // The editor may have been approved in queryCloseChildren. Its approval is taken back, as
        // closeChildren does for children that stay open.
        if (m_richTextForm)
            m_richTextForm->setCloseApproved(false);
        event->ignore();
        return;
    }

    // Maximised, minimised and full screen all store only the maximised state. The position and
    // size are stored only in the normal state.
    if (isMaximized() || isMinimized() || isFullScreen())
        m_settings.storeMainWindowMaximised();
    else
        m_settings.storeMainWindowNormal(QRect(pos(), size()));

    if (m_richTextForm)
        m_richTextForm->close(); // already asked above

    // Stored after the children and the editor have closed, so lines they write into the list
    // while closing reach the file.
    storeSettings();
    event->accept();
    // runProgram connects this signal to quit with a queued connection.
    emit closed();
}

bool TQuizForm::queryCloseChildren()
{
    const QList<QMdiSubWindow *> children = m_area->subWindowList(QMdiArea::CreationOrder);
    QList<base::ChildCloseGuard *> guards;
    // Newest child first. The first refusal stops the questions, and nobody gets an approval.
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        // Forms that do not implement ChildCloseGuard are not asked.
        auto *guard = dynamic_cast<base::ChildCloseGuard *>((*it)->widget());
        if (!guard)
            continue;
        if (!guard->queryClose())
            return false;
        guards.append(guard);
    }
    // The editor is a window of its own, beside the child windows, and is asked with them.
    if (m_richTextForm) {
        if (!m_richTextForm->queryClose())
            return false;
        guards.append(m_richTextForm);
    }
    // Approvals are given only after every guard agreed, so one Cancel leaves every form
    // unapproved.
    for (base::ChildCloseGuard *guard : guards)
        guard->setCloseApproved(true);
    return true;
}

bool TQuizForm::closeChildren()
{
    const QList<QMdiSubWindow *> list = m_area->subWindowList(QMdiArea::CreationOrder);
    // QPointer turns a sub-window deleted in the meantime into null, and a null entry counts as
    // closed.
    QList<QPointer<QMdiSubWindow>> children;
    for (auto it = list.crbegin(); it != list.crend(); ++it)
        children.append(*it);
    for (qsizetype i = 0; i < children.size(); ++i) {
        // At the first child that refuses to close, approvals are taken back from it and every
        // later one still alive. Children before it have already closed.
        if (!children[i] || children[i]->close())
            continue;
        // A child that still refuses keeps the program open; the rest are asked again next time.
        for (qsizetype j = i; j < children.size(); ++j)
            if (children[j])
                if (auto *guard = dynamic_cast<base::ChildCloseGuard *>(children[j]->widget()))
                    guard->setCloseApproved(false);
        return false;
    }
    return true;
}

void TQuizForm::storeSettings()
{
    // Taken from the items at close, so their states at that moment are what is kept.
    m_settings.storeOptions(currentOptions());
    // A settings file that cannot be written is not reported: this run's changes are lost.
    m_settings.save();
}

void TQuizForm::PlaySoundFile(const QString &path)
{
    // With sound off nothing plays and no effect object is created.
    if (!m_Tonein1->isChecked())
        return;
    if (!m_sound) {
        m_sound = new QSoundEffect(this);
        m_sound->setObjectName(QStringLiteral("SoundEffect"));
    }
    // Stopping first cuts off a sound still playing, even when the new path turns out to be
    // missing.
    m_sound->stop();
    if (!QFileInfo(path).isFile())
        return;
    const QUrl url = QUrl::fromLocalFile(path);
    // The same source is not loaded again, so a sound that failed once would stay failed.
    if (m_sound->source() == url && m_sound->status() == QSoundEffect::Error)
        m_sound->setSource(QUrl());
    m_sound->setSource(url);
    m_sound->play();
}

void TQuizForm::RestoreDateFormat()
{
    QStringList names;
    for (QMdiSubWindow *sub : m_area->subWindowList())
        names.append(sub->widget() ? sub->widget()->objectName() : sub->objectName());
    ProgramDateFormat::restoreAfterMaintenance(names);
}

void TQuizForm::applyInterfaceLanguage(const QString &setting)
{
    const QString programFolder = base::Folders::programFolder();
    // Deutsch selects the built-in German texts. Anything else first applies English; any value
    // other than empty or English is then loaded as a language file on top of it.
    if (setting == QLatin1String("Deutsch")) {
        applyLanguageSettings(InterfaceLanguage::applyGerman(programFolder));
        return;
    }
    // A language file that fails afterwards is reported by LoadLanguageFile, and English stays in
    // force.
    applyLanguageSettings(InterfaceLanguage::applyEnglish(programFolder));
    if (!setting.isEmpty() && setting != QLatin1String("English"))
        LoadLanguageFile(setting);
}

void TQuizForm::EnglishClick()
{
    applyLanguageSettings(InterfaceLanguage::applyEnglish(base::Folders::programFolder()));
}

void TQuizForm::DeutschClick()
{
    applyLanguageSettings(InterfaceLanguage::applyGerman(base::Folders::programFolder()));
}

void TQuizForm::other1Click()
{
    // The lines read last are applied again; the file itself may be gone by now.
    if (m_languageList.isEmpty())
        return;
    applyLanguageSettings(InterfaceLanguage::applyLanguageFile(m_languageList, m_languageFilePath,
                                                               base::Folders::programFolder(), m_language));
}

void TQuizForm::Language1Click()
{
    base::FileRequest request;
    request.caption = InterfaceTexts::byLanguage(u"Interface language", u"Benutzersprache");
    request.folder = base::Folders::programFolder();
    request.filter = QStringLiteral("interface language file|*.lgex");
    request.defaultExtensions = QStringLiteral("lgex");
    const std::optional<QString> path = base::Prompter::instance().openFile(request);
    // A cancelled dialog gives no path and changes nothing.
    if (path)
        LoadLanguageFile(*path);
}

bool TQuizForm::LoadLanguageFile(const QString &path)
{
    // Checked before loading, so a refusal can tell a missing file from a bad one.
    const bool existed = QFileInfo::exists(path);
    const InterfaceLanguage::Loaded loaded =
        InterfaceLanguage::loadLanguageFile(path, base::Folders::programFolder(), m_language);
    if (!loaded.ok) {
        base::Prompter::instance().inform(base::Beep::Error, base::BoxKind::Error, loaded.message);
        // A file that is there but refused replaces the lines read before: the other language
        // cannot be applied again until a valid file is loaded. A missing file changes nothing.
        if (existed) {
            m_languageList = loaded.lines;
            m_other1->setVisible(false);
        }
        return false;
    }
    m_languageList = loaded.lines;
    m_languageFilePath = path;
    m_languageFileName = fileNamePart(path);
    // other1 becomes visible here; applyLanguageSettings gives it the language's name and checks
    // it.
    m_other1->setVisible(true);
    applyLanguageSettings(loaded.settings);
    return true;
}

void TQuizForm::applyLanguageSettings(const LanguageSettings &settings)
{
    // The record replaces the whole language state. The sounds keep their earlier paths when the
    // language names none.
    m_language = settings;
    if (!settings.soundFine.isEmpty())
        m_sounds.fine = settings.soundFine;
    if (!settings.soundGreat.isEmpty())
        m_sounds.great = settings.soundGreat;
    m_help->setHelpFile(settings.helpFile);
    // Mirrors every window of the application, not only this one.
    QGuiApplication::setLayoutDirection(settings.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    applyToolkitLanguage(settings.quizFilterIndex);
    // Goes into the settings list and is written when the settings are next saved.
    m_settings.setLine(SettingsLine::Language, settings.settingsLine3);
    switch (settings.set) {
    case base::TextSet::English:
        m_English->setChecked(true);
        break;
    case base::TextSet::German:
        m_Deutsch->setChecked(true);
        break;
    case base::TextSet::LanguageFile:
        m_other1->setText(settings.languageName);
        m_other1->setChecked(true);
        break;
    }
    // Runs last, after the text set, the help file and the toolkit translator are in place.
    retranslate();
}

// Maps filter index 3 to qtbase_de, 4 to qtbase_fr and 5 to qtbase_es; any other index installs no
// translator. The earlier translator is always removed first.
void TQuizForm::applyToolkitLanguage(int quizFilterIndex)
{
    // The file dialogs and standard buttons come from the toolkit, which carries its own
    // translations; the questionnaire filter of the language tells which one fits (a language file
    // of another language keeps the toolkit's English).
    const char *code = quizFilterIndex == 3   ? "de"
                       : quizFilterIndex == 4 ? "fr"
                       : quizFilterIndex == 5 ? "es"
                                              : nullptr;
    if (m_toolkitTranslator) {
        QCoreApplication::removeTranslator(m_toolkitTranslator.get());
        // Removed from the application before the unique_ptr frees it.
        m_toolkitTranslator.reset();
    }
    if (!code)
        return;
    auto translator = std::make_unique<QTranslator>();
    // When the translation file is missing, no translator is installed and the toolkit stays
    // English.
    if (translator->load(QStringLiteral("qtbase_") + QLatin1String(code),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator.get());
        m_toolkitTranslator = std::move(translator);
    }
}

bool TQuizForm::workingLocally() const
{
    const QString root = base::Folders::withSlash(base::Folders::dataRoot());
    const QString program = base::Folders::withSlash(base::Folders::programFolder());
    // Both paths end in a slash and are compared without regard to case, so /data and /Data/ are
    // equal.
    return root.compare(program, Qt::CaseInsensitive) == 0;
}

bool TQuizForm::restructureAtOnce()
{
    return g_restructureAtOnce;
}

// Ampersands mark mnemonics. A doubled one stands for a literal &, so it is parked on \x01 while
// single ones are removed: &Save && Load becomes Save & Load.
void TQuizForm::comesLater(const QAction *command)
{
    // No window pretends to be there: the command says plainly, in the words of its own menu item,
    // that its window is still to come.
    const QString what = QString(command->text())
                             .replace(QLatin1String("&&"), QLatin1String("\x01"))
                             .remove(u'&')
                             .replace(u'\x01', u'&');
    base::Prompter::instance().inform(
        base::Beep::Default, base::BoxKind::Information,
        InterfaceTexts::format(InterfaceTexts::byLanguage(u"\"%s\" comes with a later version of Examora.",
                                                          u"\"%s\" kommt mit einer späteren Version von Examora."),
                               {what}));
}

void TQuizForm::UebungsdatenClick()
{
    // The records window opens only while the data root is the program folder.
    if (!workingLocally()) {
        base::Prompter::instance().inform(base::Beep::Error, base::BoxKind::Information,
                                          InterfaceTexts::text(Text::OnlyLocally));
        return;
    }
    // A new window on each use: several can be open at once.
    addChildWindow(new records::TScDataForm());
}

records::TNetDialogForm *TQuizForm::NetDialogForm()
{
    auto *form = findChild<records::TNetDialogForm *>(QStringLiteral("NetDialogForm"), Qt::FindDirectChildrenOnly);
    return form ? form : new records::TNetDialogForm(this);
}

void TQuizForm::Netz1Click()
{
    // Line 8 takes the new place now and reaches the file when the settings are stored. A server kept
    // in line 8 that did not answer at start is offered again in the dialog's fields.
    std::optional<records::Location> remembered;
    // A server address kept in the settings is offered as the dialog's starting values, even when
    // no server is in use.
    if (records::Location::isAddress(m_settings.line(SettingsLine::ServerFolder)))
        remembered = records::Location::parse(m_settings.line(SettingsLine::ServerFolder));
    // chooseDataLocation gets the current location and a callback that opens the network dialog.
    // The location it returns is applied at once.
    useDataLocation(chooseDataLocation(m_settings, dataLocation(), [&](const DataLocation &current) {
        return NetDialogForm()->chooseLocation(current, remembered);
    }));
}

bool TQuizForm::serverWaiting() const
{
    // Waiting means a server address is stored but no server is in use, as after a failed
    // connection at start.
    return !records::Location::serverInUse() &&
           records::Location::isAddress(m_settings.line(SettingsLine::ServerFolder));
}

DataLocation TQuizForm::dataLocation() const
{
    return DataLocation{base::Folders::withSlash(base::Folders::dataRoot()), records::Location::serverInUse()};
}

void TQuizForm::useDataLocation(const DataLocation &location)
{
    // Data root and server change together, and the status line is refreshed right after.
    base::Folders::setDataRoot(location.dataRoot);
    records::Location::setServerInUse(location.server);
    showRecordsPlace();
}

void TQuizForm::showRecordsPlace()
{
    using base::InterfaceTexts;
    // Guards calls made before the label exists.
    if (!m_RecordsPlace)
        return;
    const std::optional<records::Location> server = records::Location::serverInUse();
    QString text;
    QString where;
    // Four cases, checked in order: a server in use, a server stored but waiting, local, and a
    // shared folder. The tool tip names the place itself.
    if (server) {
        where = server->text();
        text = records::recordsOnServerText(*server);
    } else if (serverWaiting()) {
        where = QDir::toNativeSeparators(base::Folders::databaseFolder());
        text =
            InterfaceTexts::byLanguage(u"Records: this computer (the server did not answer at start)",
                                       u"Übungsdaten: dieser Computer (der Server hat beim Start nicht geantwortet)");
    } else if (workingLocally()) {
        where = QDir::toNativeSeparators(base::Folders::databaseFolder());
        text = InterfaceTexts::byLanguage(u"Records: this computer", u"Übungsdaten: dieser Computer");
    } else {
        where = QDir::toNativeSeparators(base::Folders::databaseFolder());
        text = InterfaceTexts::format(
            InterfaceTexts::byLanguage(u"Records: shared folder %s", u"Übungsdaten: gemeinsamer Ordner %s"),
            {QDir::toNativeSeparators(QDir::cleanPath(base::Folders::dataRoot()))});
    }
    m_RecordsPlace->setText(text);
    m_RecordsPlace->setToolTip(where);
}

void TQuizForm::Pack1Click()
{
    if (!workingLocally()) {
        base::Prompter::instance().inform(base::Beep::Error, base::BoxKind::Information,
                                          InterfaceTexts::text(Text::OnlyLocally));
        return;
    }
    // The maintenance window restructures the database while it is created and goes again.
    m_Animate1->show();
    // True only during the call; restructureAtOnce() reads it.
    g_restructureAtOnce = true;
    records::TScDataForm::restructureDatabase(this);
    g_restructureAtOnce = false;
    m_Animate1->hide();
}

QAction *TQuizForm::item(const QString &name) const
{
    // Searches every descendant, including actions owned by menus. Returns null when none has that
    // name.
    for (QAction *a : findChildren<QAction *>(name))
        if (a->objectName() == name)
            return a;
    return nullptr;
}

ChildWindowArea::BackgroundMode TQuizForm::backgroundModeOf(const QAction *modeItem) const
{
    using Mode = ChildWindowArea::BackgroundMode;
    // Any action other than the three picture modes, Noimage1 included, means no image.
    return modeItem == m_Tile1      ? Mode::Tile
           : modeItem == m_Center1  ? Mode::Center
           : modeItem == m_Stretch1 ? Mode::Stretch
                                    : Mode::NoImage;
}

void TQuizForm::setBackgroundMode(QAction *modeItem)
{
    modeItem->setChecked(true);
    m_area->setBackgroundMode(backgroundModeOf(modeItem));
    const char *word = modeItem == m_Tile1      ? "Tile"
                       : modeItem == m_Center1  ? "Center"
                       : modeItem == m_Stretch1 ? "Stretch"
                                                : "No image";
    // applyStoredSettings reads this word back. No image falls to Noimage1 there, as any unknown
    // word would.
    m_settings.setLine(SettingsLine::BackgroundMode, QLatin1String(word));
}

bool TQuizForm::loadBackgroundPicture(const QString &path)
{
    QImageReader reader(path);
    const QImage image = reader.read();
    // A picture without width or height is as good as none.
    if (image.isNull() || image.width() <= 0 || image.height() <= 0) {
        base::Prompter::instance().inform(base::Beep::Error, base::BoxKind::Error,
                                          InterfaceTexts::byLanguage(u"This picture cannot be shown:\r\n",
                                                                     u"Dieses Bild kann nicht gezeigt werden:\r\n") +
                                              path);
        return false;
    }
    // Converted only after the checks, so this path never hands the area an empty picture.
    m_area->setBackgroundPicture(QPixmap::fromImage(image));
    return true;
}

void TQuizForm::Loadimage1Click()
{
    base::FileRequest request;
    request.caption = m_Loadimage1->text().remove(u'&');
    request.filter = QStringLiteral("Bitmaps (*.bmp)|*.bmp|") +
                     InterfaceTexts::byLanguage(u"Pictures (*.png, *.jpg)", u"Bilder (*.png, *.jpg)") +
                     QStringLiteral("|*.png;*.jpg;*.jpeg");
    const QString current = m_settings.line(SettingsLine::BackgroundPicture);
    // The dialog opens in the folder of the current picture. Without one, the request keeps its
    // default folder.
    if (!current.isEmpty())
        request.folder = QFileInfo(current).absolutePath();
    const std::optional<QString> path = base::Prompter::instance().openFile(request);
    if (!path)
        return;
    // The mode stays as chosen; a picture that cannot be read leaves the one shown and line 11 alone.
    if (loadBackgroundPicture(*path))
        m_settings.setLine(SettingsLine::BackgroundPicture, *path);
}

void TQuizForm::copyOptionPicturesToMenu()
{
    const std::pair<QToolButton *, QAction *> pictures[] = {
        {m_ToolButton9, m_Tonein1},         {m_ToolButton10, m_Casesensitive1},    {m_ToolButton17, m_Timelimit1},
        {m_ToolButton22, m_Allowskip1},     {m_ToolButton11, m_Mogelnverhindern1}, {m_ToolButton21, m_Nofeedback1},
        {m_ToolButton23, m_NoResultstable1}};
    // The buttons' icons come from syncOptionButtons, which sets them from the items' states.
    for (const auto &[button, item] : pictures)
        item->setIcon(button->icon());
}

void TQuizForm::Help1Click()
{
    m_help->showContents();
}

void TQuizForm::showContextHelp()
{
    QWidget *focused = QApplication::focusWidget();
    // In a dialog that waits for an answer, its control's topic or the dialog's own counts.
    if (QWidget *modal = QApplication::activeModalWidget()) {
        m_help->showContextHelp(focused && modal->isAncestorOf(focused) ? focused : modal);
        return;
    }
    // Any other active window answers for itself, even one parented to this window, because
    // isAncestorOf does not cross window boundaries.
    if (QWidget *window = QApplication::activeWindow(); window && window != this && !isAncestorOf(window)) {
        m_help->showContextHelp(focused && window->isAncestorOf(focused) ? focused : window);
        return;
    }
    // Without a focused control of its own, the active child window's topic counts.
    if (!focused || !isAncestorOf(focused)) {
        QMdiSubWindow *active = m_area->activeSubWindow();
        focused = active ? active->widget() : nullptr;
    } else if (HelpSystem::contextTopic(focused) == 0 && m_area->activeSubWindow()) {
        focused = m_area->activeSubWindow()->widget();
    }
    m_help->showContextHelp(focused);
}

void TQuizForm::contextMenuEvent(QContextMenuEvent *event)
{
    showContextHelp();
    // Accepted, so the event goes no further up.
    event->accept();
}

void TQuizForm::KnowledgeClick()
{
    // Created once; later calls only show, raise and activate it.
    if (!m_richTextForm) {
        // A window of its own that stays above the main window.
        m_richTextForm = new richtext::TRichTextForm(this, this);
    }
    m_richTextForm->show();
    m_richTextForm->raise();
    m_richTextForm->activateWindow();
}

void TQuizForm::ReadMeClick()
{
    if (!m_readMeViewer) {
        m_readMeViewer = new richtext::DocumentViewer(this);
        m_readMeViewer->setObjectName(QStringLiteral("ReadMeViewer"));
        // Placed only when created. Later openings keep wherever the user moved the viewer.
        placeBeside(m_readMeViewer, this);
    }
    // The file follows the language in force. When it cannot be opened, the viewer is neither
    // retitled nor shown.
    if (m_readMeViewer->openFile(m_language.readmeFile)) {
        // The menu item's words, not the file's name, as the window's title.
        m_readMeViewer->setWindowTitle(QStringLiteral("Examora - ") + m_ReadMe->text().remove(u'&'));
        m_readMeViewer->show();
        m_readMeViewer->raise();
    }
}

TAboutBox *TQuizForm::aboutBox()
{
    // The box made at start is shared. Only without it does this window create and own a box of
    // its own.
    if (TAboutBox *shared = TAboutBox::instance())
        return shared;
    if (!m_ownAboutBox)
        m_ownAboutBox = std::make_unique<TAboutBox>();
    return m_ownAboutBox.get();
}

void TQuizForm::Info1Click()
{
    TAboutBox *box = aboutBox();
    // Centred here before the prompter runs the dialog, and again by the box's showEvent.
    box->centreOnScreen();
    base::Prompter::instance().execDialog(box);
}

} // namespace examora::shell
