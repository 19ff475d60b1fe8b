#pragma once

#include <functional>
#include <optional>

#include <QDialog>

class QComboBox;
class QPlainTextEdit;
class QTabWidget;
class QToolBar;
class QToolButton;

namespace examora::richtext {
class HtmlView;
}

namespace examora::spelling {
class TSpellChecker;
class TSpellLanguageComboBox;
} // namespace examora::spelling

namespace examora::composer {

/**
 * The zoom window: a large plain-text editor into which the composer copies the text of the field
 * being edited, and from which the text goes back as one line. It previews the text as HTML (its
 * "HTML" tab, shown for HTML fields only) and turns characters Windows-1252 lacks into numeric
 * character references and back.
 *
 * One window serves the whole program (instance()); the composer shows it modally through the
 * Prompter. Closing it (F2, Enter, the window's close button) returns the text, after asking when the
 * text holds characters a questionnaire file cannot; Escape returns nothing. Object names are the
 * control names ("RxRichMemo", "SpeedButton1", ...).
 */
class TZoomForm : public QDialog
{
    Q_OBJECT

public:
    explicit TZoomForm(QWidget *parent = nullptr);
    ~TZoomForm() override;

    /** The program's zoom window, made on first use and freed with the application. */
    static TZoomForm &instance();

    /**
     * Shows text in fontFamily, with the "HTML" tab when html, modally, and returns the text as one line
     * (line breaks as blanks) when the window was closed, nothing when it was cancelled. storedForm
     * gives the line a field keeps for what it shows (a field in the Greek font shows other letters
     * than it stores); the close question looks at that line. The text area is empty afterwards.
     */
    std::optional<QString> zoom(const QString &text, const QString &fontFamily, bool html,
                                std::function<QString(const QString &)> storedForm = {});

    /** The text area's text as it stands. */
    QString text() const;
    /** Checks in this language from now on (the composer's choice, so both windows check alike). */
    void setSpellLanguage(const QString &name, const QString &engineName);

    // Handlers, named like the controls that run them.
    void TabSheet2Enter();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void ToolButton1Click();
    void ToolButton3Click();
    /** Checks the spelling of the text area, leaving HTML tags alone while ToolButton5 is down. */
    void ToolButton4Click();
    void ToolButton5Click();
    void RxRichMemoChange();
    /** True when the window may close: no character the field would lose, or the teacher said Yes. */
    bool FormCloseQuery();
    /** Whether the spell checker should leave HTML tags alone (ToolButton5 down). */
    bool htmlRecognition() const;
    /** The file the HTML preview is written to. */
    QString previewFile() const;

    /** Takes every caption and hint again from the texts in force. */
    void retranslate();

    QTabWidget *ZoomPageControl() const { return m_ZoomPageControl; }
    QPlainTextEdit *RxRichMemo() const { return m_RxRichMemo; }
    richtext::HtmlView *ZoomWebBrowser() const { return m_ZoomWebBrowser; }
    QToolButton *ToolButton1() const { return m_ToolButton1; }
    QToolButton *ToolButton3() const { return m_ToolButton3; }
    QToolButton *ToolButton4() const { return m_ToolButton4; }
    QToolButton *ToolButton5() const { return m_ToolButton5; }
    QToolButton *SpeedButton1() const { return m_SpeedButton1; }
    QToolButton *SpeedButton2() const { return m_SpeedButton2; }
    spelling::TSpellChecker *spellChecker() const { return m_spellChecker; }
    spelling::TSpellLanguageComboBox *spellLanguageBox() const { return m_SpellLanguageComboBox1; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    /** Puts text in place of the whole text area as one step the teacher can undo. */
    void replaceText(const QString &text);

    std::function<QString(const QString &)> m_storedForm;
    QTabWidget *m_ZoomPageControl = nullptr;
    QWidget *m_TabSheet1 = nullptr;
    QWidget *m_TabSheet2 = nullptr;
    QToolBar *m_ToolBar1 = nullptr;
    QToolButton *m_ToolButton1 = nullptr;
    QToolButton *m_ToolButton3 = nullptr;
    QToolButton *m_ToolButton4 = nullptr;
    QToolButton *m_ToolButton5 = nullptr;
    spelling::TSpellLanguageComboBox *m_SpellLanguageComboBox1 = nullptr;
    spelling::TSpellChecker *m_spellChecker = nullptr;
    QToolButton *m_SpeedButton1 = nullptr;
    QToolButton *m_SpeedButton2 = nullptr;
    QPlainTextEdit *m_RxRichMemo = nullptr;
    richtext::HtmlView *m_ZoomWebBrowser = nullptr;
};

} // namespace examora::composer
