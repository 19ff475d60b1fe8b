#pragma once

#include <array>

#include <QWidget>

#include "base/ui/ChildCloseGuard.h"
#include "quiz/core/QuizView.h"

class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTextBrowser;
class QTextEdit;
class QUrl;
class QTimer;
class QToolBar;
class QToolButton;

namespace examora::base {
class MainServices;
}

namespace examora::richtext {
class HtmlView;
}

namespace examora::quiz {

class QuizEngine;

/**
 * The quiz window with feedback: a child window of the main window in which a learner answers one
 * questionnaire. The engine decides; this window draws what it is told and hands clicks and keys
 * to the engine's handlers. Every control carries its name as its object name.
 *
 * It asks for its questionnaire when it is first shown (or takes the command-line file), and
 * frees itself when it closes (the main window's child-window frame deletes it later, so a
 * handler that closed it can still return safely). A quiz has nothing to save: closing is never
 * refused, and a waiting question gets its time booked.
 */
class TQuizMainForm : public QWidget, public QuizView, public base::ChildCloseGuard
{
    Q_OBJECT

public:
    static constexpr int DesignWidth = 667;
    static constexpr int DesignHeight = 513;

    explicit TQuizMainForm(base::MainServices &services, QWidget *parent = nullptr);
    ~TQuizMainForm() override;

    QuizEngine &engine() const { return *m_engine; }
    /** Loads a file the main window hands over (instead of asking for one). */
    void OpenQuizFile(const QString &path);

    bool queryClose() override { return true; }

    // QuizView
    void setCaption(const QString &caption) override;
    void closeWindow() override;
    void resetDisplay() override;
    void showTitle(const QString &title, const QString &author, const QString &font) override;
    void showQuestionTexts(const QuestionTexts &texts) override;
    void showAnswerMode(AnswerMode mode, const std::array<bool, 4> &usable) override;
    void markAnswerButton(int i, ButtonMark mark) override;
    void setHintEnabled(bool enabled) override;
    void setSkipEnabled(bool enabled) override;
    void setResultsEnabled(bool enabled) override;
    QString typedAnswer() const override;
    void setTypedAnswer(const QString &text) override;
    void selectTypedAnswer() override;
    void showToSolve(int toSolve) override;
    void showAnswered(int answered) override;
    void showGauge(const Gauge &gauge) override;
    void showElapsed(int seconds) override;
    void showTimeLimit(bool enabled, int minutes) override;
    void showLimitProgress(int percent) override;
    QString askPlayer(const QList<KnownName> &knownNames, const QString &defaultName,
                      const QString &defaultId) override;
    RepetitionChoice chooseRepetition(const QList<RepetitionEntry> &exercises) override;
    void showDocument(const QString &path) override;
    void openExternally(const QString &path) override;

    QTimer *Timer1() const;

    /**
     * Lays the question and answer controls out for an outer window size: every row grows by a
     * fifth of the height beyond the design's 540 (d, truncated toward zero), so the answers keep
     * their spacing. The question area's enlargement is released.
     */
    void FormResize(int outerWidth, int outerHeight);
    /** Enlarges the question area fivefold while SpeedButton1 is down; releasing it shrinks it back. */
    void SpeedButton1Click();
    /** Zoom for text i (0 = question, 1..4 = answers A..D): its document in a big window. */
    void zoomClick(int i);
    /** A link clicked in the question or an answer view. */
    void FMemoURLClick(const QUrl &link);
    /** The document behind text i (0 = question, 1..4 = answers A..D), or empty. */
    QString DocumentPath(int i) const { return m_DocumentPath.at(i); }
    /** This window's folder for the HTML files of HTML lines (inside a folder of this process). */
    QString htmlFolder();

    /** The typed answer as the learner edits it; in the Symbol font it shows that font's letters. */
    void AntwortEditChange(const QString &text);

    /** Without feedback: the toggles SpeedButtonA..D (null in the window with feedback). */
    QPushButton *SpeedButton(int i) const { return m_SpeedButton.at(i); }

protected:
    /** The window without feedback is this window with toggles, a send button and no gauge. */
    TQuizMainForm(base::MainServices &services, QWidget *parent, bool noFeedback);

    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildWindow();
    void buildNoFeedbackControls();
    std::array<bool, 4> selection() const;
    void applyTexts();
    /** The window without a question: no texts, no answer button to click. */
    void showEmpty();
    void nameControls();
    int px(int designPixels) const;
    void place(QWidget *w, int left, int top, int width = -1, int height = -1);
    /** A number label of the given width ending at `end` (pixels), right-aligned at design row
     *  `top`, and its unit after it on the same baseline. */
    void placeNumber(QLabel *number, QLabel *unit, int end, int width, int top);
    /** The elapsed minutes and seconds and the time limit, each with its unit, and the time bar. */
    void placeTimes();
    QTextEdit *textView(int i) const;
    void openDocument(const QString &path, const QString &folder);

    base::MainServices &m_services;
    QuizEngine *m_engine = nullptr;
    bool m_shown = false;
    bool m_closing = false;
    double m_scale = 1.0;

    QToolBar *m_ToolBar1 = nullptr;
    QToolButton *m_ToolButton1 = nullptr;
    QToolButton *m_ToolButton4 = nullptr;
    QToolButton *m_ToolButton6 = nullptr;
    QLabel *m_ThemaLabel = nullptr;
    QLabel *m_AutorLabel = nullptr;
    QLabel *m_Label1 = nullptr;
    QFrame *m_Panel2 = nullptr;
    QTextBrowser *m_FMemo = nullptr;
    std::array<QPushButton *, 4> m_BitBtn{};
    std::array<QTextBrowser *, 4> m_Memo{};
    QToolButton *m_SpeedButton1 = nullptr;
    /** SpeedButton11 (question) .. SpeedButton15 (answer D). */
    std::array<QToolButton *, 5> m_Zoom{};
    /** WebBrowser1 (question) .. WebBrowser5 (answer D). */
    std::array<richtext::HtmlView *, 5> m_WebBrowser{};
    std::array<QString, 5> m_DocumentPath;
    std::array<bool, 5> m_showsHtml{};
    /** Which answer buttons the engine lets the learner use. */
    std::array<bool, 4> m_usable{true, true, false, false};
    /** A question stands in the window (not only its title, or nothing). */
    bool m_questionShown = false;
    bool m_QuestionSymbol = false;
    bool m_AnswersSymbol = false;
    bool m_releasingSpeedButton1 = false;
    QString m_htmlFolder;
    QLineEdit *m_AntwortEdit = nullptr;
    QPushButton *m_LoesungButton = nullptr;
    QPushButton *m_OKButton = nullptr;
    QFrame *m_Panel1 = nullptr;
    QPushButton *m_SkipButton = nullptr;
    QPushButton *m_BitBtn5 = nullptr;
    QLabel *m_ScoreLabel = nullptr;
    QLabel *m_von = nullptr;
    QLabel *m_Anzahl = nullptr;
    QLabel *m_Fragen = nullptr;
    QProgressBar *m_Gauge1 = nullptr;
    QLabel *m_Zeitaufwand = nullptr;
    QLabel *m_tminLabel = nullptr;
    QLabel *m_Min = nullptr;
    QLabel *m_tSecLabel = nullptr;
    QLabel *m_Sec = nullptr;
    QProgressBar *m_ProgressBar1 = nullptr;
    QLabel *m_LimitLabel = nullptr;
    QLabel *m_LimValueLabel = nullptr;
    QLabel *m_MinLabel = nullptr;
    int m_toSolve = 0;

    bool m_noFeedback = false;
    std::array<QPushButton *, 4> m_SpeedButton{};
    QPushButton *m_SendButton = nullptr;
    QLabel *m_GelLabel = nullptr;
    /** The key press last seen on its way up the widgets, so it toggles once. */
    const QEvent *m_lastKey = nullptr;
};

} // namespace examora::quiz
