#include "TQuizForm.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QShowEvent>
#include <QSoundEffect>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

#include "Artwork.h"
#include "ChildWindowArea.h"
#include "base/core/Folders.h"
#include "base/core/InterfaceTexts.h"
#include "base/core/Prompter.h"
#include "base/ui/ChildCloseGuard.h"
#include "questionnaire/core/FileDialogs.h"
#include "quiz/core/AnswerMixing.h"
#include "quiz/ui/TQuizMainForm.h"
#include "quiz/ui/TQuizMainNoFForm.h"
#include "shell/core/DataRoot.h"
#include "shell/core/DateFormat.h"

namespace examora::shell {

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

void setHint(QAction *a, const QString &hint)
{
    // "short|long": the short part is the tooltip, the long part goes to the status bar.
    const qsizetype bar = hint.indexOf(u'|');
    a->setToolTip(bar < 0 ? hint : hint.left(bar));
    a->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
}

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

    m_Quizbeginnen = new QAction(Artwork::startQuizIcon(), QString(), this);
    m_Quizbeginnen->setObjectName(QStringLiteral("Quizbeginnen"));
    m_Quizerstellen = new QAction(Artwork::createQuizIcon(), QString(), this);
    m_Quizerstellen->setObjectName(QStringLiteral("Quizerstellen"));
    m_EExit = new QAction(this);
    m_EExit->setObjectName(QStringLiteral("EExit"));
    // The composer is not part of the program yet: its command stays unavailable until it is.
    m_Quizerstellen->setEnabled(false);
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
    m_Timelimit1->setText(InterfaceTexts::text(133));
    setHint(m_Timelimit1, QStringLiteral("Observe time limit for this quiz!"));
    m_Allowskip1->setText(QStringLiteral("Allow skipping"));
    setHint(m_Allowskip1, QStringLiteral("Allow skipping to next question!"));
    m_MixAnswers1->setText(QStringLiteral("Mix answers"));
    setHint(m_MixAnswers1, QStringLiteral("Mix answers randomly during test"));
    m_Nofeedback1->setText(QStringLiteral("No feedback"));
    setHint(m_Nofeedback1, QStringLiteral("Do not show, if answers are correct."));
    m_Noexpl1->setText(QStringLiteral("No explanations"));
    setHint(m_Noexpl1, QStringLiteral("No more questions\"") + InterfaceTexts::text(90) + u'"');
    m_NoResultstable1->setText(QStringLiteral("No results table"));
    setHint(m_NoResultstable1, QStringLiteral("Don't show results table!"));
    m_Mogelnverhindern1->setText(QStringLiteral("&Prevent cheating"));
    setHint(m_Mogelnverhindern1, QStringLiteral("Prevent cheating|Disables some menu items, which allow cheating."));
    m_AUTOIDNo1->setText(QStringLiteral("AUTO ID No"));
    // "Insert %.*s automatically!" filled with "ID Number?" less its last character.
    const QString idNumber = InterfaceTexts::text(126);
    setHint(m_AUTOIDNo1, QStringLiteral("Insert %1 automatically!").arg(idNumber.left(idNumber.size() - 1)));
    m_M1->setText(m_Auswahl->title());
    m_M2->setText(QStringLiteral("&Options"));
}

void TQuizForm::applyStoredSettings()
{
    QRect placement = m_settings.mainWindowGeometry();
    // A position saved on a screen that is gone would leave the window out of reach.
    if (!QGuiApplication::screenAt(placement.center()) && QGuiApplication::primaryScreen())
        placement.moveTopLeft(QPoint(30, 30));
    move(placement.topLeft());
    resize(placement.size());

    const OptionSettings o = m_settings.readOptions();
    m_Tonein1->setChecked(o.sound);
    m_Casesensitive1->setChecked(o.caseSensitive);
    // The teacher commands that the mode disables come with the prevent-cheating switch.
    m_Mogelnverhindern1->setChecked(o.preventCheating);
    m_Allowskip1->setChecked(o.allowSkipping);
    m_Timelimit1->setChecked(o.timeLimit);
    setTimeLimitMinutes(o.timeLimitMinutes);
    m_Nofeedback1->setChecked(o.noFeedback);
    m_NoResultstable1->setChecked(o.noResultsTable);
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
    // The options group has no menu or buttons yet; M2 only keeps its check mark.
}

QMdiSubWindow *TQuizForm::addChildWindow(QWidget *form)
{
    QMdiSubWindow *sub = m_area->addSubWindow(form);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->show();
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
                                          base::InterfaceTexts::text(base::InterfaceTexts::ServerConnectionFailed));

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
    // The composer is not part of the program yet; the item stays disabled until it is.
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
