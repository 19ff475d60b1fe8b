#pragma once

#include <memory>

#include <QMainWindow>
#include <QString>
#include <QStringList>

#include "base/core/AnswerSounds.h"
#include "base/core/MainServices.h"
#include "shell/core/DataRoot.h"
#include "shell/core/InterfaceLanguage.h"
#include "shell/core/SettingsFile.h"
#include "shell/ui/Artwork.h"
#include "shell/ui/ChildWindowArea.h"

class QAction;
class QTranslator;
class QActionGroup;
class QMdiSubWindow;
class QMenu;
class QMenuBar;
class QSoundEffect;
class QSpinBox;
class QToolButton;
class QContextMenuEvent;
class QLabel;
class QStatusBar;
class QTimer;
class QToolBar;

namespace examora::questionnaire {
class TPasswordForm;
}
namespace examora::records {
class TNetDialogForm;
class TScoreForm;
class TStatisticForm;
} // namespace examora::records

namespace examora::richtext {
class DocumentViewer;
class TRichTextForm;
} // namespace examora::richtext

namespace examora::shell {

class HelpSystem;
class TAboutBox;

/**
 * The main window: a multiple-document frame whose commands open every other window. It owns the
 * settings list and the option items, which are the program's option store: other windows read the
 * check marks at the moment they need an option.
 *
 * Object names follow the window's instance name without the class prefix: this window is
 * "QuizForm" (as child windows will be "QuizMainForm", "ScDataForm", ...); its controls and items
 * carry their own names ("ToolBar1", "StatusBar1", "MainMenu1", "Quizbeginnen", "Tonein1", ...).
 *
 * Only one exists at a time; instance() finds it. The windows it opens reach its services through
 * base::MainServices, which it implements.
 */
class TQuizForm : public QMainWindow, public base::MainServices
{
    Q_OBJECT

public:
    static constexpr int DesignWidth = 630;
    static constexpr int DesignHeight = 339;

    /** Runs the creation steps: loads or creates the settings file and applies it. */
    explicit TQuizForm(QWidget *parent = nullptr);
    ~TQuizForm() override;

    /** The main window now alive, or nullptr. */
    static TQuizForm *instance();

    /** The settings file's lines; other windows read and replace lines, only this window writes the file. */
    SettingsFile &SettingsList() { return m_settings; }
    const SettingsFile &SettingsList() const { return m_settings; }
    /** What loading the settings file found at creation. */
    SettingsFile::LoadOutcome settingsLoadOutcome() const { return m_loadOutcome; }

    // The option items (checkable; the check mark is the option's value).
    QAction *Tonein1() const { return m_Tonein1; }
    QAction *Casesensitive1() const { return m_Casesensitive1; }
    QAction *Timelimit1() const { return m_Timelimit1; }
    QAction *Allowskip1() const { return m_Allowskip1; }
    QAction *MixAnswers1() const { return m_MixAnswers1; }
    QAction *Nofeedback1() const { return m_Nofeedback1; }
    QAction *Noexpl1() const { return m_Noexpl1; }
    QAction *NoResultstable1() const { return m_NoResultstable1; }
    QAction *Mogelnverhindern1() const { return m_Mogelnverhindern1; }
    QAction *AUTOIDNo1() const { return m_AUTOIDNo1; }
    /** The visibility groups of the toolbar's context menu (choice and options). */
    QAction *M1() const { return m_M1; }
    QAction *M2() const { return m_M2; }
    /** The time-limit value in whole minutes; setting it applies the minimum of 1. */
    int TimeLimitMinutes() const { return m_timeLimitMinutes; }
    void setTimeLimitMinutes(int minutes);
    /** The option items' current values, as the settings file stores them. */
    OptionSettings currentOptions() const;

    /** The options menu and its toolbar mirror: check buttons whose pressed state is the item's check mark. */
    QMenu *Eistellungen() const { return m_Eistellungen; }
    QToolButton *ToolButton9() const { return m_ToolButton9; }
    QToolButton *ToolButton10() const { return m_ToolButton10; }
    QToolButton *ToolButton11() const { return m_ToolButton11; }
    QToolButton *ToolButton17() const { return m_ToolButton17; }
    QToolButton *ToolButton21() const { return m_ToolButton21; }
    QToolButton *ToolButton22() const { return m_ToolButton22; }
    QToolButton *ToolButton23() const { return m_ToolButton23; }
    /** Follows TimeLimitMinutes; window colour while the time limit is on, button face while off. */
    QSpinBox *RxSpinEdit3() const { return m_RxSpinEdit3; }

    // The option switches, run by the items and buttons and by whoever applies a package's settings.
    void Tonein1Click();
    void Casesensitive1Click();
    void Allowskip1Click();
    void ToolButton17Click();
    void Nofeedback1Click();
    void NoResultstable1Click();
    /** Switches the prevent-cheating mode without asking for the password. */
    void TogglePreventCheating();
    /** The prevent-cheating command: asks for the teacher password, switches and writes the settings file. */
    void Mogelnverhindern1Click();

    // Commands.
    QAction *Quizbeginnen() const { return m_Quizbeginnen; }
    QAction *Quizerstellen() const { return m_Quizerstellen; }
    QAction *EExit() const { return m_EExit; }

    QMenuBar *MainMenu1() const;
    QMenu *Auswahl() const { return m_Auswahl; }
    QMenu *Fenster() const { return m_Fenster; }
    QMenu *Hilfe() const { return m_Hilfe; }
    QMenu *Background1() const { return m_Background1; }
    /** An item, menu action or toolbar entry by its object name (nullptr when there is none). */
    QAction *item(const QString &name) const;

    /** The local-only guard of the maintenance commands: true when the data root is the program folder. */
    bool workingLocally() const;
    /** Where the records live now: the data root, and the server when they are on one. */
    DataLocation dataLocation() const;
    /** Makes location the one in force for the windows opened from now on, and says it in the status line. */
    void useDataLocation(const DataLocation &location);
    void showRecordsPlace();
    /** A server is kept in the settings but did not answer at start: this run's records stay here. */
    bool serverWaiting() const;
    void UebungsdatenClick();
    /** "&Network settings": the server folder through the network dialog; windows opened later use it. */
    void Netz1Click();
    records::TNetDialogForm *NetDialogForm();
    void Pack1Click();
    void Loadimage1Click();
    void Info1Click();
    void Help1Click();
    void ReadMeClick();
    /** "Open &knowledge etc.": the one rich text editor, with whatever document it holds. */
    void KnowledgeClick();
    /** The rich text editor, made at its first use and kept; null before. */
    richtext::TRichTextForm *richTextForm() const { return m_richTextForm; }
    /** Context help for the focused control (PopupMenu1, F1). */
    void showContextHelp();
    HelpSystem *help() const { return m_help; }
    /** The read-only viewer of the readme, once it was opened. */
    richtext::DocumentViewer *readMeViewer() const { return m_readMeViewer; }
    /** The about window the program created at start, or one of this window's own. */
    TAboutBox *aboutBox();
    /** The program-wide restructure-at-once flag: true only while Pack1 runs. */
    static bool restructureAtOnce();

    /** Reads a background picture; false (and the picture and mode unchanged) when it cannot be read. */
    bool loadBackgroundPicture(const QString &path);
    QToolBar *ToolBar1() const { return m_ToolBar1; }
    QStatusBar *StatusBar1() const;
    /** The status line's note of where the training records live (this computer, a folder, a server). */
    QLabel *RecordsPlace() const { return m_RecordsPlace; }
    ChildWindowArea *childArea() const { return m_area; }
    QTimer *Timer1() const { return m_Timer1; }

    /** Adds a child window (it frees itself when closed) and shows it. */
    QMdiSubWindow *addChildWindow(QWidget *form);

    // Services to the other windows.
    QString SoundOk() const { return m_sounds.ok; }
    QString SoundNo() const { return m_sounds.no; }
    QString SoundFine() const { return m_sounds.fine; }
    QString SoundGreat() const { return m_sounds.great; }
    /**
     * Starts playing a wave file when Tonein1 is checked and returns at once; a new sound cuts off
     * the one playing. A missing file or a machine without an audio device stays silent.
     */
    void PlaySoundFile(const QString &path);
    /** True while this window creates a quiz window for a known file. */
    bool OpeningForFile() const { return m_openingForFile; }
    /** True from the first showing until the first quiz window takes the command-line file. */
    static bool StartFilePending();
    static void setStartFilePending(bool pending);
    /** The file named on the command line (set before the window is shown). */
    QString startFile() const override { return m_startFile; }
    void setStartFile(const QString &path) { m_startFile = path; }
    /** Run by a closing maintenance window: the start-up date format comes back after the last one. */
    void RestoreDateFormat();
    /** The file-name part of settings line 3. */
    QString LanguageFileName() const { return m_languageFileName; }
    QStringList LanguageList() const { return m_languageList; }

    /**
     * Opens a file in a new quiz window with feedback: the window does not ask for a file, it is
     * handed this one. Returns the window.
     */
    QWidget *OpenInQuizWindow(const QString &path);
    /** A new quiz window of either kind, handed the file. */
    QWidget *openQuizWindow(const QString &path, bool noFeedback);

    // base::MainServices
    base::QuizOptions quizOptions() const override;
    void playSoundFile(const QString &path) override { PlaySoundFile(path); }
    QString answerSound(base::AnswerSound which) const override;
    bool openingForFile() const override { return m_openingForFile; }
    bool startFilePending() const override { return StartFilePending(); }
    void clearStartFilePending() override { setStartFilePending(false); }
    int quizFilterIndex() const override;
    bool mixAnswers(QStringList &lines, int b) override;
    /** A quiz window of the other kind takes over the file. */
    bool openInNoFeedbackWindow(const QString &path) override { return openQuizWindow(path, true) != nullptr; }
    bool openInFeedbackWindow(const QString &path) override { return openQuizWindow(path, false) != nullptr; }
    void minimiseMainWindow() override;
    void restoreMainWindow() override;
    // The results table: one window, made at its first use and shown again.
    bool hasResultsTable() const override { return true; }
    /** The results table in quiz mode: modal, preset to the quiz's questionnaire file. */
    void showResultsTable(const QString &quizFileName) override;
    /** The results table in browse mode (modeless, the questionnaire chosen from its list). */
    void showResultsBrowse();
    records::TScoreForm *ScoreForm();
    /** The statistics window, made at its first use and shown again after. */
    records::TStatisticForm *StatisticForm();
    QString composerFontName() const override;
    void setComposerFontName(const QString &name) override;
    base::DocumentSettings documentSettings() const override;
    void setDocumentSettings(const base::DocumentSettings &settings) override;
    base::SpellLanguageSetting spellLanguage() const override;
    void setSpellLanguage(const base::SpellLanguageSetting &language) override;
    /** A package's settings, each through its option switch; prevent cheating goes off only with the teacher password.
     */
    void applyPackageSettings(const QList<base::PackageOption> &settings) override;

    /**
     * Puts the interface language of settings line 3 in force at start: "Deutsch" the German set, a
     * path the language file it names (when it cannot be used, the English set stays and line 3
     * becomes "English"), anything else the English set.
     */
    void applyInterfaceLanguage(const QString &setting);
    // The language items: each applies its set and then what the set decides for the program.
    void EnglishClick();
    void DeutschClick();
    void other1Click();
    void Language1Click();
    /** Reads, checks and applies a language file; a refusal is reported with the error beep. */
    bool LoadLanguageFile(const QString &path);
    /** Puts what a language decides beyond the texts in force: sounds, help, readme, reading order, line 3. */
    void applyLanguageSettings(const LanguageSettings &settings);
    /** The toolkit's own texts (file dialogs, standard buttons) in the language of the set in force, where it has them.
     */
    void applyToolkitLanguage(int quizFilterIndex);
    const LanguageSettings &languageSettings() const { return m_language; }
    QString readmeFile() const { return m_language.readmeFile; }
    /** Sets every caption and hint of the window from the texts in force. */
    void retranslate();

signals:
    /** The window closed for good (the program ends). */
    void closed();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private slots:
    void QuizbeginnenClick();
    void QuizerstellenClick();
    void EExitClick();
    void Timer1Timer();
    void M1Click();
    void M2Click();

private:
    void FormCreate();
    void FormShow();
    void FormClose(QCloseEvent *event);

    void buildWindow();
    QAction *optionItem(const char *name, bool checked);
    QAction *toolButton(const char *name, QAction *item, QList<QAction *> &group);
    QAction *commandItem(const char *name, int helpTopic);
    void buildChoiceMenu();
    void buildOptionsMenu();
    void buildToolBar();
    void buildWindowAndHelpMenus();
    /** A window of a later version: says so in an information box. */
    void comesLater(const QAction *command);
    void setBackgroundMode(QAction *modeItem);
    ChildWindowArea::BackgroundMode backgroundModeOf(const QAction *modeItem) const;
    void copyOptionPicturesToMenu();
    void applyStoredSettings();
    /** Moves and shrinks the shown window, frame included, into its screen's free area. */
    void keepFrameOnScreen();
    void applyGroupVisibility();
    void openStartFileInQuizWindow();
    /** Asks every child (most recent first) whether it may close; false when one said Cancel. */
    bool queryCloseChildren();
    /** Closes every child, most recent first; false when one stayed open. */
    bool closeChildren();
    void storeSettings();
    QToolButton *mirrorButton(const char *name, QAction *item, void (TQuizForm::*handler)(), QList<QAction *> &group);
    void connectSwitch(QAction *item, void (TQuizForm::*handler)());
    /** The pressed states and pictures of the mirror buttons, and the spin box colour, from the items. */
    void syncOptionButtons();
    void lendPicturesToPackageDialog();
    /** Each option item with its picture. */
    QList<std::pair<QAction *, Artwork::OptionPicture>> optionPictures() const;
    /** What the prevent-cheating mode disables. */
    QList<QObject *> cheatingControls() const;

    SettingsFile m_settings;
    SettingsFile::LoadOutcome m_loadOutcome = SettingsFile::LoadOutcome::Loaded;
    QStringList m_languageList;
    QString m_languageFileName;
    /** The language file whose lines LanguageList holds, re-applied by other1. */
    QString m_languageFilePath;
    LanguageSettings m_language;
    QString m_startFile;
    base::AnswerSounds m_sounds;
    bool m_openingForFile = false;
    bool m_shown = false;
    int m_timeLimitMinutes = 45;

    ChildWindowArea *m_area = nullptr;
    QToolBar *m_ToolBar1 = nullptr;
    QMenu *m_Auswahl = nullptr;
    QMenu *m_Background1 = nullptr;
    QMenu *m_Fenster = nullptr;
    QMenu *m_Hilfe = nullptr;
    HelpSystem *m_help = nullptr;
    richtext::DocumentViewer *m_readMeViewer = nullptr;
    richtext::TRichTextForm *m_richTextForm = nullptr;
    std::unique_ptr<TAboutBox> m_ownAboutBox;
    QTimer *m_Timer1 = nullptr;
    QSoundEffect *m_sound = nullptr;

    QAction *m_Quizbeginnen = nullptr;
    QAction *m_Quizerstellen = nullptr;
    QAction *m_EExit = nullptr;
    QAction *m_Knowledge = nullptr;
    QAction *m_RList1 = nullptr;
    QAction *m_Statistik1 = nullptr;
    QAction *m_Uebungsdaten = nullptr;
    QAction *m_Netz1 = nullptr;
    QAction *m_Pack1 = nullptr;
    QAction *m_English = nullptr;
    QAction *m_Deutsch = nullptr;
    QAction *m_other1 = nullptr;
    QAction *m_Language1 = nullptr;
    QAction *m_Loadimage1 = nullptr;
    QAction *m_Tile1 = nullptr;
    QAction *m_Center1 = nullptr;
    QAction *m_Stretch1 = nullptr;
    QAction *m_Noimage1 = nullptr;
    QAction *m_nebeneinander1 = nullptr;
    QAction *m_Kaskade1 = nullptr;
    QAction *m_Symboleanordnen1 = nullptr;
    QAction *m_Help1 = nullptr;
    QAction *m_ReadMe = nullptr;
    QAction *m_Info1 = nullptr;
    QWidget *m_Animate1 = nullptr;
    QLabel *m_RecordsPlace = nullptr;
    QAction *m_ToolButton1 = nullptr;
    QAction *m_ToolButton3 = nullptr;
    QAction *m_ToolButton4 = nullptr;
    QAction *m_ToolButton5 = nullptr;
    QAction *m_ToolButton15 = nullptr;
    QAction *m_ToolButton14 = nullptr;
    QAction *m_ToolButton7 = nullptr;
    QAction *m_ToolButton13 = nullptr;
    QAction *m_Tonein1 = nullptr;
    QAction *m_Casesensitive1 = nullptr;
    QAction *m_Timelimit1 = nullptr;
    QAction *m_Allowskip1 = nullptr;
    QAction *m_MixAnswers1 = nullptr;
    QAction *m_Nofeedback1 = nullptr;
    QAction *m_Noexpl1 = nullptr;
    QAction *m_NoResultstable1 = nullptr;
    QAction *m_Mogelnverhindern1 = nullptr;
    QAction *m_AUTOIDNo1 = nullptr;
    QAction *m_M1 = nullptr;
    QAction *m_M2 = nullptr;
    QMenu *m_Eistellungen = nullptr;
    QToolButton *m_ToolButton9 = nullptr;
    QToolButton *m_ToolButton10 = nullptr;
    QToolButton *m_ToolButton11 = nullptr;
    QToolButton *m_ToolButton17 = nullptr;
    QToolButton *m_ToolButton21 = nullptr;
    QToolButton *m_ToolButton22 = nullptr;
    QToolButton *m_ToolButton23 = nullptr;
    QSpinBox *m_RxSpinEdit3 = nullptr;
    /** The toolbar entries of the choice group and of the options group (buttons, spin box, separators). */
    QList<QAction *> m_choiceGroupEntries;
    QList<QAction *> m_optionsGroupEntries;
    std::unique_ptr<questionnaire::TPasswordForm> m_passwordForm;
    std::unique_ptr<QTranslator> m_toolkitTranslator;
};

} // namespace examora::shell
