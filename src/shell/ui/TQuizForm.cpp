#include "TQuizForm.h"

#include <limits>
#include <tuple>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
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
#include <QUrl>

#include "Artwork.h"
#include "ChildWindowArea.h"
#include "base/core/Folders.h"
#include "base/core/InterfaceTexts.h"
#include "base/core/Prompter.h"
#include "base/ui/ChildCloseGuard.h"
#include "base/ui/Hints.h"
#include "composer/ui/TQuizComposeForm.h"
#include "questionnaire/core/FileDialogs.h"
#include "questionnaire/ui/TPasswordForm.h"
#include "quiz/core/AnswerMixing.h"
#include "quiz/ui/TQuizMainForm.h"
#include "quiz/ui/TQuizMainNoFForm.h"
#include "records/ui/TScoreForm.h"
#include "shell/core/DataRoot.h"
#include "shell/core/DateFormat.h"

namespace examora::shell {

using base::setHint;
namespace Text = base::Text;

namespace {

TQuizForm *g_instance = nullptr;
bool g_startFilePending = false;

constexpr int kToolBarHeight = 29;

/** The name part of a path written on either system. */
QString fileNamePart(const QString &path)
{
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
    explicit QuizStatusLine(QMainWindow *window) : QObject(window), m_window(window)
    {
        window->installEventFilter(this);
    }

    void quizActivated()
    {
        m_restingAt = QCursor::pos();
        m_resting = true;
        m_window->statusBar()->clearMessage();
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::StatusTip || !m_resting)
            return false;
        if (QCursor::pos() != m_restingAt) {
            m_resting = false;
            return false;
        }
        const QString tip = static_cast<QStatusTipEvent *>(event)->tip();
        const QWidget *under = QApplication::widgetAt(m_restingAt);
        return !tip.isEmpty() && under && tip == under->statusTip();
    }

private:
    QMainWindow *m_window;
    QPoint m_restingAt;
    bool m_resting = false;
};

} // namespace

TQuizForm::TQuizForm(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("QuizForm"));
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
    return form ? form : new records::TScoreForm(m_settings, this);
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
    m_soundOk = programFolder + QStringLiteral("ok.wav");
    m_soundNo = programFolder + QStringLiteral("No.wav");
    m_soundFine = programFolder + QStringLiteral("fine.wav");
    m_soundGreat = programFolder + QStringLiteral("great.wav");

    // 6.
    m_languageFileName = fileNamePart(m_settings.language());

    // 7.
    ProgramDateFormat::captureStartup();

    // 8.
    m_openingForFile = false;

    m_Timer1->start();
}

void TQuizForm::buildWindow()
{
    setWindowIcon(Artwork::programIcon());
    resize(DesignWidth, DesignHeight);
    // The default context menu would let the toolbar be hidden with no way back.
    setContextMenuPolicy(Qt::NoContextMenu);

    m_area = new ChildWindowArea(this);
    setCentralWidget(m_area);

    menuBar()->setObjectName(QStringLiteral("MainMenu1"));
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->setSizeGripEnabled(true);
    // While a quiz runs the status line does not go on naming the command that started it.
    auto *quizStatus = new QuizStatusLine(this);
    connect(m_area, &QMdiArea::subWindowActivated, quizStatus, [quizStatus](QMdiSubWindow *sub) {
        if (sub && qobject_cast<quiz::TQuizMainForm *>(sub->widget()))
            quizStatus->quizActivated();
    });

    m_Quizbeginnen = new QAction(Artwork::startQuizIcon(), QString(), this);
    m_Quizbeginnen->setObjectName(QStringLiteral("Quizbeginnen"));
    m_Quizerstellen = new QAction(Artwork::createQuizIcon(), QString(), this);
    m_Quizerstellen->setObjectName(QStringLiteral("Quizerstellen"));
    m_EExit = new QAction(this);
    m_EExit->setObjectName(QStringLiteral("EExit"));
    // The composer is not part of the program yet: its command stays unavailable until it is.
    connect(m_Quizbeginnen, &QAction::triggered, this, &TQuizForm::QuizbeginnenClick);
    connect(m_Quizerstellen, &QAction::triggered, this, &TQuizForm::QuizerstellenClick);
    connect(m_EExit, &QAction::triggered, this, &TQuizForm::EExitClick);

    m_Auswahl = menuBar()->addMenu(QString());
    m_Auswahl->setObjectName(QStringLiteral("Auswahl"));
    m_Auswahl->addAction(m_Quizbeginnen);
    m_Auswahl->addAction(m_Quizerstellen);
    m_Auswahl->addSeparator();
    m_Auswahl->addAction(m_EExit);
    m_Auswahl->setDefaultAction(m_Quizbeginnen);

    m_ToolBar1 = new QToolBar(this);
    m_ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    m_ToolBar1->setMovable(false);
    m_ToolBar1->setFloatable(false);
    m_ToolBar1->setFixedHeight(kToolBarHeight);
    m_ToolBar1->setIconSize(QSize(20, 20));
    m_ToolBar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    addToolBar(Qt::TopToolBarArea, m_ToolBar1);
    // The buttons are actions of their own, so the visibility groups can hide a button without its
    // menu item; each runs its item and follows the item's availability.
    m_ToolButton1 = toolButton("ToolButton1", m_Quizbeginnen);
    m_ToolButton3 = toolButton("ToolButton3", m_Quizerstellen);

    m_Tonein1 = optionItem("Tonein1", true);
    m_Casesensitive1 = optionItem("Casesensitive1", true);
    m_Timelimit1 = optionItem("Timelimit1", false);
    m_Allowskip1 = optionItem("Allowskip1", false);
    m_MixAnswers1 = optionItem("MixAnswers1", false);
    m_Nofeedback1 = optionItem("Nofeedback1", false);
    m_Noexpl1 = optionItem("Noexpl1", false);
    m_NoResultstable1 = optionItem("NoResultstable1", false);
    m_Mogelnverhindern1 = optionItem("Mogelnverhindern1", false);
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
    connectSwitch(m_Tonein1, &TQuizForm::Tonein1Click);
    connectSwitch(m_Casesensitive1, &TQuizForm::Casesensitive1Click);
    connectSwitch(m_Timelimit1, &TQuizForm::ToolButton17Click);
    connectSwitch(m_Allowskip1, &TQuizForm::Allowskip1Click);
    connectSwitch(m_Nofeedback1, &TQuizForm::Nofeedback1Click);
    connectSwitch(m_NoResultstable1, &TQuizForm::NoResultstable1Click);
    connectSwitch(m_Mogelnverhindern1, &TQuizForm::Mogelnverhindern1Click);

    m_optionsGroupEntries << m_ToolBar1->addSeparator();
    m_ToolButton9 = mirrorButton("ToolButton9", m_Tonein1, &TQuizForm::Tonein1Click);
    m_optionsGroupEntries << m_ToolBar1->addSeparator();
    m_ToolButton10 = mirrorButton("ToolButton10", m_Casesensitive1, &TQuizForm::Casesensitive1Click);
    m_ToolButton22 = mirrorButton("ToolButton22", m_Allowskip1, &TQuizForm::Allowskip1Click);
    m_ToolButton21 = mirrorButton("ToolButton21", m_Nofeedback1, &TQuizForm::Nofeedback1Click);
    m_optionsGroupEntries << m_ToolBar1->addSeparator();
    m_ToolButton17 = mirrorButton("ToolButton17", m_Timelimit1, &TQuizForm::ToolButton17Click);
    m_RxSpinEdit3 = new QSpinBox(m_ToolBar1);
    m_RxSpinEdit3->setObjectName(QStringLiteral("RxSpinEdit3"));
    // Whole minutes without an upper cap: a limit of days or weeks is stored and counted as typed.
    m_RxSpinEdit3->setRange(1, std::numeric_limits<int>::max());
    m_RxSpinEdit3->setValue(m_timeLimitMinutes);
    m_RxSpinEdit3->setFixedWidth(spinBoxWidthFor(m_RxSpinEdit3, 6));
    m_RxSpinEdit3->setAutoFillBackground(true);
    m_optionsGroupEntries << m_ToolBar1->addWidget(m_RxSpinEdit3);
    connect(m_RxSpinEdit3, &QSpinBox::valueChanged, this, &TQuizForm::setTimeLimitMinutes);
    m_optionsGroupEntries << m_ToolBar1->addSeparator();
    m_ToolButton11 = mirrorButton("ToolButton11", m_Mogelnverhindern1, &TQuizForm::Mogelnverhindern1Click);
    // The prevent-cheating button must stay usable while the mode disables everything else.
    disconnect(m_Mogelnverhindern1, &QAction::enabledChanged, m_ToolButton11, nullptr);
    m_ToolButton23 = mirrorButton("ToolButton23", m_NoResultstable1, &TQuizForm::NoResultstable1Click);

    // The toolbar's context menu switches the visibility groups.
    m_M1 = optionItem("M1", true);
    m_M2 = optionItem("M2", true);
    connect(m_M1, &QAction::triggered, this, &TQuizForm::M1Click);
    connect(m_M2, &QAction::triggered, this, &TQuizForm::M2Click);
    auto *popup = new QMenu(this);
    popup->setObjectName(QStringLiteral("PopupMenu2"));
    popup->addAction(m_M1);
    popup->addAction(m_M2);
    m_ToolBar1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_ToolBar1, &QWidget::customContextMenuRequested, this,
            [this, popup](const QPoint &at) { popup->popup(m_ToolBar1->mapToGlobal(at)); });

    m_Timer1 = new QTimer(this);
    m_Timer1->setObjectName(QStringLiteral("Timer1"));
    m_Timer1->setInterval(10);
    m_Timer1->setSingleShot(true);
    connect(m_Timer1, &QTimer::timeout, this, &TQuizForm::Timer1Timer);

    applyEnglishTexts();
}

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

QToolButton *TQuizForm::mirrorButton(const char *name, QAction *item, void (TQuizForm::*handler)())
{
    // A widget rather than an action: the window's checkable actions are exactly its option items.
    auto *button = new QToolButton(m_ToolBar1);
    button->setObjectName(QLatin1String(name));
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setIconSize(m_ToolBar1->iconSize());
    button->setEnabled(item->isEnabled());
    connect(item, &QAction::enabledChanged, button, &QWidget::setEnabled);
    connect(button, &QToolButton::clicked, this, [this, button, handler] {
        button->setChecked(!button->isChecked());
        (this->*handler)();
    });
    m_optionsGroupEntries << m_ToolBar1->addWidget(button);
    return button;
}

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

void TQuizForm::syncOptionButtons()
{
    using Artwork::OptionPicture;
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
    QPalette palette = m_RxSpinEdit3->palette();
    const QPalette standard = QGuiApplication::palette();
    palette.setColor(QPalette::Base,
                     m_Timelimit1->isChecked() ? standard.color(QPalette::Base) : standard.color(QPalette::Button));
    m_RxSpinEdit3->setPalette(palette);
}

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
    // The results command (RList1, ToolButton5) follows once the results table is part of the program.
    m_NoResultstable1->setChecked(!m_NoResultstable1->isChecked());
    syncOptionButtons();
}

QList<QObject *> TQuizForm::cheatingControls() const
{
    // Memory, knowledge, read-me, network, restructure and background come with their windows.
    return {m_Quizerstellen, m_ToolButton3,     m_Casesensitive1, m_Timelimit1,   m_Tonein1,     m_Allowskip1,
            m_Nofeedback1,   m_NoResultstable1, m_MixAnswers1,    m_AUTOIDNo1,    m_ToolButton9, m_ToolButton10,
            m_ToolButton17,  m_ToolButton21,    m_ToolButton22,   m_ToolButton23, m_RxSpinEdit3};
}

void TQuizForm::TogglePreventCheating()
{
    const bool on = !m_Mogelnverhindern1->isChecked();
    m_Mogelnverhindern1->setChecked(on);
    for (QObject *control : cheatingControls()) {
        if (auto *action = qobject_cast<QAction *>(control))
            action->setEnabled(!on);
        else if (auto *widget = qobject_cast<QWidget *>(control))
            widget->setEnabled(!on);
    }
    syncOptionButtons();
}

void TQuizForm::Mogelnverhindern1Click()
{
    if (!m_passwordForm)
        m_passwordForm = std::make_unique<questionnaire::TPasswordForm>();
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
    m_ToolButton11->setChecked(m_Mogelnverhindern1->isChecked());
}

QAction *TQuizForm::toolButton(const char *name, QAction *item)
{
    auto *button = new QAction(item->icon(), QString(), this);
    button->setObjectName(QLatin1String(name));
    button->setEnabled(item->isEnabled());
    connect(item, &QAction::enabledChanged, button, &QAction::setEnabled);
    connect(button, &QAction::triggered, item, &QAction::trigger);
    m_ToolBar1->addAction(button);
    m_ToolBar1->widgetForAction(button)->setObjectName(QLatin1String(name));
    return button;
}

void TQuizForm::applyEnglishTexts()
{
    using base::InterfaceTexts;
    setWindowTitle(QStringLiteral("Examora"));
    m_Auswahl->setTitle(QStringLiteral("Choice"));
    m_Quizbeginnen->setText(QStringLiteral("Start &Quiz"));
    setHint(m_Quizbeginnen, QStringLiteral("Start a Quiz"));
    m_Quizerstellen->setText(QStringLiteral("&Create a Quiz"));
    setHint(m_Quizerstellen, QStringLiteral("Create or edit a Quiz"));
    m_EExit->setText(QStringLiteral("&Exit"));
    m_ToolButton1->setText(m_Quizbeginnen->text());
    setHint(m_ToolButton1, m_Quizbeginnen->statusTip());
    m_ToolButton3->setText(m_Quizerstellen->text());
    setHint(m_ToolButton3, m_Quizerstellen->statusTip());

    m_Tonein1->setText(QStringLiteral("&Sound"));
    setHint(m_Tonein1, QStringLiteral("Sound"));
    m_Casesensitive1->setText(QStringLiteral("&Case sensitive"));
    setHint(m_Casesensitive1, QStringLiteral("Verify answers case sensitive"));
    m_Timelimit1->setText(InterfaceTexts::text(Text::TimeLimit));
    setHint(m_Timelimit1, QStringLiteral("Observe time limit for this quiz!"));
    m_Allowskip1->setText(QStringLiteral("Allow skipping"));
    setHint(m_Allowskip1, QStringLiteral("Allow skipping to next question!"));
    m_MixAnswers1->setText(QStringLiteral("Mix answers"));
    setHint(m_MixAnswers1, QStringLiteral("Mix answers randomly during test"));
    m_Nofeedback1->setText(QStringLiteral("No feedback"));
    setHint(m_Nofeedback1, QStringLiteral("Do not show, if answers are correct."));
    m_Noexpl1->setText(QStringLiteral("No explanations"));
    setHint(m_Noexpl1, QStringLiteral("No more questions\"") + InterfaceTexts::text(Text::KnowMore) + u'"');
    m_NoResultstable1->setText(QStringLiteral("No results table"));
    setHint(m_NoResultstable1, QStringLiteral("Don't show results table!"));
    m_Mogelnverhindern1->setText(QStringLiteral("&Prevent cheating"));
    setHint(m_Mogelnverhindern1, QStringLiteral("Prevent cheating|Disables some menu items, which allow cheating."));
    m_AUTOIDNo1->setText(QStringLiteral("AUTO ID No"));
    // "Insert %.*s automatically!" filled with "ID Number?" less its last character.
    const QString idNumber = InterfaceTexts::text(Text::IdNumber);
    setHint(m_AUTOIDNo1, QStringLiteral("Insert %1 automatically!").arg(idNumber.left(idNumber.size() - 1)));
    m_Eistellungen->setTitle(QStringLiteral("&Options"));
    m_M1->setText(m_Auswahl->title());
    m_M2->setText(m_Eistellungen->title());
    const std::pair<QToolButton *, QAction *> mirrors[] = {
        {m_ToolButton9, m_Tonein1},           {m_ToolButton10, m_Casesensitive1}, {m_ToolButton17, m_Timelimit1},
        {m_ToolButton22, m_Allowskip1},       {m_ToolButton21, m_Nofeedback1},    {m_ToolButton23, m_NoResultstable1},
        {m_ToolButton11, m_Mogelnverhindern1}};
    for (const auto &[button, item] : mirrors) {
        button->setText(item->text());
        button->setToolTip(item->toolTip());
        button->setStatusTip(item->statusTip());
    }
    m_RxSpinEdit3->setToolTip(QStringLiteral("Time limit in Min"));
}

void TQuizForm::applyStoredSettings()
{
    QRect placement = m_settings.mainWindowGeometry();
    // A position saved on a screen that is gone would leave the window out of reach.
    const QScreen *screen = QGuiApplication::screenAt(placement.center());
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
    if (!o.showChoiceGroup)
        m_M1->trigger();
    if (!o.showOptionsGroup)
        m_M2->trigger();
}

void TQuizForm::setTimeLimitMinutes(int minutes)
{
    m_timeLimitMinutes = qMax(1, minutes);
    if (m_RxSpinEdit3 && m_RxSpinEdit3->value() != m_timeLimitMinutes)
        m_RxSpinEdit3->setValue(m_timeLimitMinutes);
}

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

void TQuizForm::applyGroupVisibility()
{
    // The choice group: the menu and the compose button; "Start Quiz" on the toolbar always stays.
    m_Auswahl->menuAction()->setVisible(m_M1->isChecked());
    m_ToolButton3->setVisible(m_M1->isChecked());
    // The options group: its menu, the spin box and the option, memory and network buttons that exist.
    const bool options = m_M2->isChecked();
    m_Eistellungen->menuAction()->setVisible(options);
    for (QAction *a : m_optionsGroupEntries)
        a->setVisible(options);
}

QMdiSubWindow *TQuizForm::addChildWindow(QWidget *form)
{
    QMdiSubWindow *sub = m_area->addSubWindow(form);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->show();
    m_area->keepInside(sub);
    return sub;
}

void TQuizForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_shown && !event->spontaneous()) {
        m_shown = true;
        FormShow();
    }
}

void TQuizForm::FormShow()
{
    // 1. The data root. (The database engine's network and private folders have no counterpart.)
    const DataRootChoice root = establishDataRoot(m_settings, base::Folders::programFolder());
    base::Folders::setDataRoot(root.dataRoot);
    if (root.connectionFailed)
        base::Prompter::instance().inform(base::Beep::Error, base::BoxKind::Error,
                                          base::InterfaceTexts::text(base::Text::ServerConnectionFailed));

    // 2. The command-line file.
    g_startFilePending = false;
    if (!m_startFile.isEmpty() && QFileInfo(m_startFile).isFile()) {
        g_startFilePending = true;
        openStartFileInQuizWindow();
    }

    // 3. The spell-check language, page numbers and margins belong to the rich text editor, the
    //    zoom window and the page setup window, which restore them once they exist.
}

void TQuizForm::openStartFileInQuizWindow()
{
    // The quiz window takes the file while StartFilePending is true.
    QuizbeginnenClick();
}

void TQuizForm::Timer1Timer()
{
    m_Timer1->stop();
    if (m_settings.mainWindowMaximised())
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
    else
        keepFrameOnScreen();
}

void TQuizForm::keepFrameOnScreen()
{
    // The stored placement was fitted before the window had a frame; only now is its size known.
    const QScreen *shownOn = screen();
    if (!shownOn || windowState() != Qt::WindowNoState)
        return;
    const QRect frame = frameGeometry();
    const QRect fitted = placementWithin(frame, shownOn->availableGeometry());
    if (fitted == frame)
        return;
    const QRect client = geometry();
    move(fitted.topLeft());
    resize(fitted.width() - (frame.width() - client.width()), fitted.height() - (frame.height() - client.height()));
}

void TQuizForm::QuizbeginnenClick()
{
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
    m_openingForFile = true;
    quiz::TQuizMainForm *form = noFeedback ? new quiz::TQuizMainNoFForm(*this) : new quiz::TQuizMainForm(*this);
    addChildWindow(form);
    m_openingForFile = false;
    form->OpenQuizFile(path);
    return form;
}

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
    switch (which) {
    case base::AnswerSound::Ok:
        return m_soundOk;
    case base::AnswerSound::No:
        return m_soundNo;
    case base::AnswerSound::Fine:
        return m_soundFine;
    case base::AnswerSound::Great:
        break;
    }
    return m_soundGreat;
}

int TQuizForm::quizFilterIndex() const
{
    // Only the English texts exist so far (see applyInterfaceLanguage).
    return questionnaire::quizFilterIndex(questionnaire::InterfaceLanguage::English);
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

void TQuizForm::EExitClick()
{
    close();
}

void TQuizForm::closeEvent(QCloseEvent *event)
{
    FormClose(event);
}

void TQuizForm::FormClose(QCloseEvent *event)
{
    // Every child is asked before any of them closes: one Cancel keeps every window and its work
    // as it was, instead of ending the program with the others already gone.
    if (!queryCloseChildren() || !closeChildren()) {
        event->ignore();
        return;
    }

    if (isMaximized() || isMinimized() || isFullScreen())
        m_settings.storeMainWindowMaximised();
    else
        m_settings.storeMainWindowNormal(QRect(pos(), size()));

    // (The rich text editor is closed here once it exists.)

    storeSettings();
    event->accept();
    emit closed();
}

bool TQuizForm::queryCloseChildren()
{
    const QList<QMdiSubWindow *> children = m_area->subWindowList(QMdiArea::CreationOrder);
    QList<base::ChildCloseGuard *> guards;
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        auto *guard = dynamic_cast<base::ChildCloseGuard *>((*it)->widget());
        if (!guard)
            continue;
        if (!guard->queryClose())
            return false;
        guards.append(guard);
    }
    for (base::ChildCloseGuard *guard : guards)
        guard->setCloseApproved(true);
    return true;
}

bool TQuizForm::closeChildren()
{
    const QList<QMdiSubWindow *> list = m_area->subWindowList(QMdiArea::CreationOrder);
    QList<QPointer<QMdiSubWindow>> children;
    for (auto it = list.crbegin(); it != list.crend(); ++it)
        children.append(*it);
    for (qsizetype i = 0; i < children.size(); ++i) {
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
    m_settings.storeOptions(currentOptions());
    // A settings file that cannot be written is not reported: this run's changes are lost.
    m_settings.save();
}

void TQuizForm::PlaySoundFile(const QString &path)
{
    if (!m_Tonein1->isChecked())
        return;
    if (!m_sound) {
        m_sound = new QSoundEffect(this);
        m_sound->setObjectName(QStringLiteral("SoundEffect"));
    }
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
    // Only the English set exists so far; "Deutsch" and language files (a full path in this line)
    // are to be handled here, each with its own sounds and texts.
    Q_UNUSED(setting);
    base::InterfaceTexts::applyEnglish();
    applyEnglishTexts();
    const QString programFolder = base::Folders::programFolder();
    m_soundFine = programFolder + QStringLiteral("fine.wav");
    m_soundGreat = programFolder + QStringLiteral("great.wav");
}

} // namespace examora::shell
