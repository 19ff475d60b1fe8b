#pragma once

#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include "base/core/Prompter.h"
#include "base/ui/ChildCloseGuard.h"
#include "composer/core/Composition.h"
#include "composer/core/QuestionText.h"
#include "interchange/core/QuestionDraft.h"

class QAction;
class QActionGroup;
class QCheckBox;
class QFontComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QComboBox;
class QDialog;
class QPlainTextEdit;
class QTextEdit;
class QRadioButton;
class QSpinBox;
class QToolBar;
class QToolButton;

namespace examora::base {
class MainServices;
}

namespace examora::spelling {
class TSpellChecker;
class TSpellLanguageComboBox;
} // namespace examora::spelling

namespace examora::composer {

/**
 * The composer: a child window of the main window in which a teacher writes a questionnaire one
 * question at a time. The questionnaire lives in a Composition; the window shows the current
 * question in its fields and stores them back when it leaves the question, inserts, interchanges
 * or saves. Every question to the user goes through the process-wide Prompter.
 *
 * Object names are the control names ("TitelEdit", "SpinEdit1", "SaveButton", ...), so tests and
 * the user's guide find every control by the name it has here. The window deletes itself when closed.
 */
class QuestionFindDialog;

class TQuizComposeForm : public QWidget, public base::ChildCloseGuard
{
    Q_OBJECT

public:
    explicit TQuizComposeForm(base::MainServices &services, QWidget *parent = nullptr);
    ~TQuizComposeForm() override;

    const Composition &composition() const { return m_doc; }
    /** "XXX" while the questionnaire was never saved. */
    QString FileName() const { return m_doc.fileName(); }
    QString OwnFontName() const { return m_ownFontName; }
    int CurrentQuestion() const { return m_doc.currentQuestion(); }
    bool Modified() const { return m_doc.modified(); }
    bool Loading() const { return m_loading; }
    bool TitleDashFirst() const { return m_dashes.first; }
    bool TitleDashSecond() const { return m_dashes.second; }

    // Commands, as the toolbar and keys run them.
    void FileNew();
    void FileOpen();
    void MergeButtonClick();
    void ToolButton1Click();
    /** Returns true when the questionnaire ended up saved. */
    bool FileSaveAs();
    bool SaveButtonClick();
    /** "Save and lock": saves, then hands the saved file to the package dialog; true when a package was written. */
    bool ToolButton31Click();
    void ToolButton10Click();
    void ToolButton11Click();
    void ToolButton12Click();
    void ToolButton14Click();
    void insertButtonClick();
    void deleteButtonClick();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void RadioButton5Click();
    void CheckBoxClick(int choice);
    void ToolButton19Click();
    /** The HTML switch: puts the HTML marker in front of the focused question or answer, or takes it away. */
    void ToolButton26Click();
    /** Edits the focused field's text in the zoom window and takes back what it returns. */
    void ZoomToolButtonClick();
    /** Undo in the focused field. */
    void ToolButton21Click();

    /** Copies the shown question, as the fields hold it, to the clipboard. */
    void ToolButton5Click();
    /** Replaces the shown question by one on the clipboard; anything but a whole question is ignored. */
    void ToolButton18Click();
    /** Starts a search at the last question and shows the find dialog. */
    void ToolButton32Click();
    /** The next match from the find dialog; after the first question the "not found" message ends the search. */
    void FindDialog1Find();
    /** The spell options: one of "All", "Questions only", "Answers only" is always checked. */
    void All1Click(QAction *clicked);
    /** The parts of a question the spell options choose. */
    SpellParts spellParts() const;
    /** Checks the chosen parts of the shown question; a question with nothing to check shows no dialog. */
    void ToolButton20Click();
    /** Checks every question from the last to the first; cancelling the dialog ends the walk there. */
    void ToolButton29Click();
    /** The checker's HTML recognition follows the button. */
    void ToolButton25Click();

    /**
     * "Import…": after the save question, reads a file of another format (GIFT, Aiken, Moodle XML, QTI,
     * spreadsheet) into a new untitled questionnaire and shows the report of what was left out. Its pictures
     * and documents are written into "rtfQuestions" at the first save.
     */
    void Import1Click();
    /**
     * "Export…": writes the questionnaire as GIFT, Aiken or Moodle XML; the report shows what was not written.
     * An existing file is replaced only after Yes, and never the questionnaire's own file.
     */
    bool Export1Click();
    /** "Last import report": the report of the last import again, until the next one. */
    void LastReport1Click();
    /** The window beside the composer that shows an import's or export's report; null while none was shown. */
    QDialog *reportWindow() const;
    /** The pictures and documents of an import, waiting for the first save. */
    qsizetype pendingImportFiles() const { return m_importedFiles.size(); }

    /** Yes saves, No goes on, Cancel (or a save that did not happen) stops: false. */
    bool AskToSaveChanges();

    // base::ChildCloseGuard
    bool queryClose() override { return AskToSaveChanges(); }

    /** Takes every caption, hint and the window's title again from the texts in force. */
    void retranslate();

    // Controls.
    QToolBar *ToolBar1() const { return m_ToolBar1; }
    QToolBar *ToolBar2() const { return m_ToolBar2; }
    QLineEdit *TitelEdit() const { return m_TitelEdit; }
    QLineEdit *AutorEdit() const { return m_AutorEdit; }
    QLineEdit *FrageEdit() const { return m_FrageEdit; }
    QLineEdit *AntwortEdit(int choice) const { return m_answerEdits[choice]; }
    QCheckBox *CheckBox(int choice) const { return m_checkBoxes[choice]; }
    QRadioButton *RadioButton5() const { return m_RadioButton5; }
    QCheckBox *Reihenfolge() const { return m_Reihenfolge; }
    QLineEdit *RichtigtxtEdit() const { return m_RichtigtxtEdit; }
    QLineEdit *TipEdit() const { return m_TipEdit; }
    QLineEdit *ErklaerungEdit() const { return m_ErklaerungEdit; }
    QSpinBox *SpinEdit1() const { return m_SpinEdit1; }
    QLabel *StaticText1() const { return m_StaticText1; }
    QFontComboBox *FontComboBox() const { return m_FontComboBox; }
    QAction *SaveButton() const { return m_SaveButton; }
    QAction *ToolButton31() const { return m_ToolButton31; }
    QMenuBar *MainMenu1() const { return m_MainMenu1; }
    QMenu *File1() const { return m_File1; }
    QAction *Import1() const { return m_Import1; }
    QAction *Export1() const { return m_Export1; }
    QAction *LastReport1() const { return m_LastReport1; }
    QAction *ToolButton26() const { return m_ToolButton26; }
    QAction *ZoomToolButton() const { return m_ZoomToolButton; }
    QAction *ToolButton21() const { return m_ToolButton21; }
    QAction *ToolButton5() const { return m_ToolButton5; }
    QAction *ToolButton18() const { return m_ToolButton18; }
    QAction *ToolButton32() const { return m_ToolButton32; }
    QAction *ToolButton20() const { return m_ToolButton20; }
    QAction *ToolButton29() const { return m_ToolButton29; }
    QAction *ToolButton25() const { return m_ToolButton25; }
    spelling::TSpellChecker *spellChecker() const { return m_SpellChecker1; }
    spelling::TSpellLanguageComboBox *SpellLanguageComboBox1() const { return m_SpellLanguageComboBox1; }
    /** Null until the first search. */
    QuestionFindDialog *FindDialog1() const { return m_FindDialog1; }
    QAction *fontButton(int index) const; ///< 0 normal, 1 Greek, 2 Hebrew, 3 own

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class FontKind
    {
        Normal,
        Greek,
        Hebrew,
        Own
    };

    void FormCreate();
    /** New without the save question: the fourteen lines, untitled, the normal font. */
    void showNewQuestionnaire();
    void buildWindow();
    /** The spell, clipboard and find commands of the second toolbar and their hidden work areas. */
    void buildTextCommands();
    void applyTexts();
    /** The "File" menu with "Import…" and "Export…". */
    QMenuBar *buildInterchangeMenu();
    void applyInterchangeTexts();
    /** Shows the lines a just-opened or imported questionnaire holds: title, author, font, question 1. */
    void showLoadedQuestionnaire();
    /** Writes an import's pictures and documents beside path, following any rename in the lines; false when
     * they could not be written (the teacher was told). */
    bool writeImportedFiles(const QString &path);
    /**
     * The report of an import or export in a window that stays open beside the composer (the teacher mends
     * the questions it names): read-only text, Copy and Close.
     */
    void showInterchangeReport(const QString &caption, const QString &report);
    void retranslateReportWindow();
    /** A toolbar command named like its control; the handler may be null for a command not yet wired. */
    template <typename Result>
    QAction *addCommand(QToolBar *bar, const char *name, const QIcon &icon, Result (TQuizComposeForm::*handler)());

    void SpinEdit1Change(int value);
    void FontComboBoxChange();
    void TitelEditChange();
    void fieldsEdited();
    /** Puts the checked lines back into the fields they came from. */
    void SpellChecker1Finished();

    QuestionFields shownFields() const;
    void showFields(const QuestionFields &f);
    void ShowQuestion(int q);
    /** The field of a searched line: 0 question, 1 to 4 answers, 5 answer text, 6 hint. */
    QLineEdit *searchedField(int line) const;
    /** Shows question q for the search and puts its searched lines into the work area. */
    QuestionFields searchQuestion(int q);
    void StoreQuestion();
    /** Takes the title and author into the lines and stores the shown question. */
    void storeAll();
    void PadLines(int q);
    void SetFileName();
    void refreshCount();
    /** Moves the number box without running navigation. */
    void setNumberBoxSilently(int q);
    /** Changes the number box, which runs navigation. */
    void goToQuestion(int q);
    bool writeTo(const QString &path);
    /**
     * Names the characters that the file cannot hold, if any, and lets the teacher save anyway,
     * keep them as character references in HTML lines, or not save (false).
     */
    bool confirmFileCharacters();
    /** The questionnaire dialog: the quiz folder, the questionnaire filters, the language's preselection. */
    base::FileRequest fileRequest(const QString &caption) const;

    bool isHtmlField(const QLineEdit *field) const;
    /** The switch follows the question or answer field being edited: down when it starts with the marker. */
    void followHtmlField(QLineEdit *field, bool entered = false);
    void leaveHtmlField();
    /** The text fields the zoom window and undo act on, in the order they stand. */
    QList<QLineEdit *> editFields() const;
    /** The text field holding the window's focus, or null. */
    QLineEdit *focusedEditField() const;
    /** The undo button follows the field being edited; nullptr: no field, disabled. */
    void followUndo(QLineEdit *field);
    /** Puts line into field as one change the teacher can undo. */
    void replaceLine(QLineEdit *field, const QString &line);

    /** A field's line: what it shows, taken back through the Greek font where that font is on. */
    QString fieldLine(const QLineEdit *field) const;
    void showLine(QLineEdit *field, const QString &line);
    void followSymbolFont(QLineEdit *field);
    void applyFont(FontKind kind);
    void applyFontToFields(FontKind kind);
    void rerunPressedFont();
    void ApplyTitleFontRule();
    FontKind pressedFont() const;
    void resetFieldFont(QLineEdit *field);

    base::MainServices &m_services;
    Composition m_doc;
    QString m_ownFontName;
    TitleDashes m_dashes;
    bool m_loading = false;
    bool m_typingNumber = false; ///< a key typed into the number box is being handled

    QList<interchange::DraftFile> m_importedFiles;
    QMenuBar *m_MainMenu1 = nullptr;
    QMenu *m_File1 = nullptr;
    QAction *m_Import1 = nullptr;
    QAction *m_Export1 = nullptr;
    QAction *m_LastReport1 = nullptr;
    QPointer<QDialog> m_reportWindow;
    QString m_lastImportReport;
    /** The name of the file last imported, proposed for the first save of its questionnaire. */
    QString m_importedName;
    QToolBar *m_ToolBar1 = nullptr;
    QToolBar *m_ToolBar2 = nullptr;
    QAction *m_ToolButton3 = nullptr;
    QAction *m_OpenButton = nullptr;
    QAction *m_MergeButton = nullptr;
    QAction *m_ToolButton1 = nullptr;
    QAction *m_ToolButton6 = nullptr;
    QAction *m_SaveButton = nullptr;
    QAction *m_ToolButton31 = nullptr;
    QAction *m_ToolButton10 = nullptr;
    QAction *m_ToolButton11 = nullptr;
    QAction *m_ToolButton12 = nullptr;
    QAction *m_ToolButton14 = nullptr;
    QActionGroup *m_fontGroup = nullptr;
    QFontComboBox *m_FontComboBox = nullptr;
    QAction *m_ToolButton19 = nullptr;
    QAction *m_deleteButton = nullptr;
    QAction *m_insertButton = nullptr;
    QAction *m_ToolButton26 = nullptr;
    QAction *m_ZoomToolButton = nullptr;
    QAction *m_ToolButton21 = nullptr;
    QAction *m_ToolButton29 = nullptr;
    QAction *m_ToolButton20 = nullptr;
    QAction *m_ToolButton30 = nullptr;
    QMenu *m_SpellOptionMenu = nullptr;
    QAction *m_All1 = nullptr;
    QAction *m_Questions1 = nullptr;
    QAction *m_Answers1 = nullptr;
    QAction *m_Hint1 = nullptr;
    QAction *m_ToolButton25 = nullptr;
    spelling::TSpellLanguageComboBox *m_SpellLanguageComboBox1 = nullptr;
    spelling::TSpellChecker *m_SpellChecker1 = nullptr;
    SpellParts m_checkedParts; ///< the parts the running check was given
    bool m_SpellRunOn = false; ///< a whole-questionnaire check may go on
    QAction *m_ToolButton5 = nullptr;
    QAction *m_ToolButton18 = nullptr;
    QAction *m_ToolButton32 = nullptr;
    QuestionFindDialog *m_FindDialog1 = nullptr;
    QuestionFind m_find;
    // Hidden work areas: the lines handed to the spell checker, the lines of the question searched.
    // The clipboard's lines go without one: a text control would turn their CR LF into line feeds.
    QPlainTextEdit *m_SpellMemo = nullptr;
    QTextEdit *m_RxRichEdit1 = nullptr;
    QLineEdit *m_htmlField = nullptr;       ///< the field the HTML switch acts on
    QSet<const QLineEdit *> m_symbolFields; ///< the fields showing the Greek font's letters

    QLabel *m_TitelLabel = nullptr;
    QLineEdit *m_TitelEdit = nullptr;
    QLabel *m_AutorLabel = nullptr;
    QLineEdit *m_AutorEdit = nullptr;
    QLabel *m_Frage = nullptr;
    QLineEdit *m_FrageEdit = nullptr;
    QLabel *m_AntwortenLabel = nullptr;
    QLineEdit *m_answerEdits[4] = {};
    QGroupBox *m_GroupBox1 = nullptr;
    QCheckBox *m_checkBoxes[4] = {};
    QRadioButton *m_RadioButton5 = nullptr;
    QLabel *m_AntwortLabel = nullptr;
    QLabel *m_Multiple = nullptr;
    QCheckBox *m_Reihenfolge = nullptr;
    QLabel *m_AntwortText = nullptr;
    QLineEdit *m_RichtigtxtEdit = nullptr;
    QLabel *m_TipLabel = nullptr;
    QLineEdit *m_TipEdit = nullptr;
    QLabel *m_ErklaerungLabel = nullptr;
    QLineEdit *m_ErklaerungEdit = nullptr;
    QLabel *m_FrageNo = nullptr;
    QSpinBox *m_SpinEdit1 = nullptr;
    QToolButton *m_SpeedButton1 = nullptr;
    QToolButton *m_SpeedButton2 = nullptr;
    QLabel *m_StaticText1 = nullptr;
    QGridLayout *m_answersGrid = nullptr;
};

} // namespace examora::composer
