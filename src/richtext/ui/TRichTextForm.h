#pragma once

#include <functional>

#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <QTextCharFormat>
#include <QTextListFormat>

#include "base/ui/ChildCloseGuard.h"
#include "richtext/core/PagePrinting.h"

class QAction;
class QActionGroup;
class QComboBox;
class QFontComboBox;
class QLabel;
class QMenu;
class QPagedPaintDevice;
class QSpinBox;
class QTextDocument;
class QToolBar;
class QToolButton;
class QUrl;

namespace examora::base {
class MainServices;
}

namespace examora::spelling {
class TSpellChecker;
class TSpellLanguageComboBox;
} // namespace examora::spelling

namespace examora::richtext {

class DocumentViewer;
class FindTextDialog;
class TPreviewForm;
class EditorRuler;
class RichTextEdit;

/**
 * The rich text editor: one window for the whole program, made once and kept. It edits RTF and
 * plain text documents (and saves them also as HTML, OpenDocument text and PDF), with character and
 * paragraph formats, lists, pictures, protected, hidden and disabled text, find and replace,
 * printing with margins, page numbers and odd or even pages, and a print preview.
 *
 * An untitled document has no name at all; a name proposed for a document that was not read from it
 * (a formatted questionnaire) is confirmed by the first save, which asks with the save dialog. Every
 * question and dialog goes through the Prompter.
 */
class TRichTextForm : public QMainWindow, public base::ChildCloseGuard
{
    Q_OBJECT

public:
    /** services may be null (the page settings then keep their defaults for this window's life). */
    explicit TRichTextForm(base::MainServices *services, QWidget *parent = nullptr);
    ~TRichTextForm() override;

    /** The document to open read-only when the window is shown next; empty for none. */
    static QString DocumentToShow();
    static void setDocumentToShow(const QString &path);

    /** Opens links and files outside the program (the desktop's handler); tests put their own. */
    using ShellOpener = std::function<bool(const QUrl &)>;
    static void setShellOpener(ShellOpener opener);

    /** The document's file; empty while untitled. */
    QString DocumentName() const { return m_documentName; }
    bool isUntitled() const { return m_documentName.isEmpty(); }
    /** Names the document after a file it was read from or saved to. */
    void SetDocumentName(const QString &path);
    /** Proposes a name for a document made by the program: the first save asks where with it. */
    void proposeDocumentName(const QString &path);

    /** Asks to save a modified document: false when the user cancelled (or saving failed). */
    bool AskToSaveDocument();
    /** Opens a file into the editor; a missing file is said and the document stays. */
    bool OpenFile(const QString &path);
    /** Opens a link's target or a document that is no RTF file, as links clicked in the text. */
    void OpenDocument(const QString &target, const QString &baseFolder);
    /** Writes the document (or only the selection) to path in the format of its extension; false after
     *  a failure, which has been said. */
    bool saveDocumentAs(const QString &path, bool selectionOnly = false);

    RichTextEdit *Editor() const { return m_editor; }
    QTextDocument *document() const;
    PageSetup pageSetup() const;
    /** The odd/even choice of the print dialog, kept for the program run (0 all, 1 odd, 2 even). */
    static int pageParityChoice();
    static void setPageParityChoice(int choice);
    int NumberingStyle() const { return m_numberingStyle; }

    // base::ChildCloseGuard
    bool queryClose() override;

public slots:
    void FormShow();
    void FileNewClick();
    void FileOpenClick();
    bool FileSaveClick();
    bool FileSaveAsClick();
    void FileSaveSelClick();
    void SaveAsPdfClick();
    void FilePrintClick();
    void PreviewClick();
    void PageSetupClick();
    void PrinterSetupClick();
    void WYSIWYGClick();
    /** Formats a questionnaire into a document (as cards: every question on its own page). */
    void QuizOpen1Click(bool cards);
    void EditUndoClick();
    void EditRedoClick();
    void EditCutClick();
    void EditCopyClick();
    void EditPasteClick();
    void EditPasteSpecialClick();
    void EditSelectAllClick();
    void EditFindClick();
    void EditFindNextClick();
    void EditReplaceClick();
    void EditObjPropsClick();
    void InsertObjectClick();
    void InsertImageClick();
    void PageNoClick();
    void FormFeedClick();
    void FormatFontClick();
    void FormatParagraphClick();
    /** Chooses list style 1 (bullet) to 6 (capital Roman numerals). */
    void ListStyleClick(int style);
    void BulletsBtnClick();
    void NumberingStartChange();
    void ProtectedClick();
    void DisabledClick();
    void HiddenClick();
    void BoldBtnClick();
    void ItalicBtnClick();
    void UnderlineBtnClick();
    void SuperscriptBtnClick();
    void SubscriptBtnClick();
    void AlignClick();
    void FontNameChange();
    void FontSizeChange();
    void setTextColor(const QColor &color);
    void setBackgroundColor(const QColor &color);
    /** Keeps the bars, ruler and status bar in step with the caret and the selection. */
    void SelectionChange();
    /** Keeps the modified mark and the undo and redo entries in step with the document. */
    void RichEditChange();
    /** Checks the spelling from the caret or of the selection (Spellcheck button, F7). */
    void SpellcheckClick();
    spelling::TSpellChecker *spellChecker() const { return m_spellChecker; }
    spelling::TSpellLanguageComboBox *spellLanguageBox() const { return SpellLanguageComboBox1; }
    void retranslate();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildActions();
    void updateCaption();
    void buildMenus();
    void buildBars();
    void buildColourMenu(QMenu *menu, bool background);
    void connectDocument();
    void placeRuler();
    QAction *action(const char *name, const QKeySequence &shortcut = {}, bool checkable = false);
    /** focusText sends the keys back to the text, as after a choice in the bar. */
    void applyCharFormat(const QTextCharFormat &format, bool focusText = true);
    void toggleProperty(int property, QAction *item);
    void applyListStyle(bool showStart);
    void removeList();
    /** Searches from the caret; false (and the message) when the text is not there. */
    bool findText(const QString &text, bool matchCase, bool tellMissing = true);
    void replaceText(const QString &text, const QString &with, bool matchCase, bool all);
    /** Shows the one find (or replace) dialog, which stays open for the next search. */
    void showFindDialog(bool replacing);
    bool loadInto(const QString &path, QTextDocument *document);
    /** After saving to path: reads back a file that keeps less than the screen shows. */
    void showWhatWasKept(const QString &path);
    void showReadOnly(const QString &path);
    /** Shows a document that is only to be read in the viewer beside the editor. */
    void showInViewer(const QString &path);
    void openOutside(const QString &address, bool reportMissing);
    void storeSettings();
    TPreviewForm *previewWindow();
    void applyWrap();
    /** A document of the selection for printing and saving a part. */
    std::unique_ptr<QTextDocument> selectionDocument(bool trimEnd) const;
    void renderInto(QPagedPaintDevice &device, const QTextDocument &doc, const PageSetup &setup,
                    const PageSelection &selection) const;

    base::MainServices *m_services;
    RichTextEdit *m_editor;
    EditorRuler *m_ruler;
    QString m_documentName;
    bool m_nameConfirmed = false;
    bool m_updating = false;
    bool m_fontNameTyped = false; ///< the font box holds typed text not applied yet
    bool m_fontSizeTyped = false;
    int m_numberingStyle = 1;
    QStringList m_quizLines;
    Margins m_margins;
    QRect m_placement;
    QString m_lastSearch;
    bool m_lastMatchCase = false;
    QPointer<DocumentViewer> m_viewer;
    QPointer<FindTextDialog> m_findDialog;
    QPointer<TPreviewForm> m_preview; ///< the one preview window, made on first use
    QWidget *m_dialogOwner = nullptr; ///< the window a command came from, while it runs
    /** The window dialogs belong to: the one the user clicked in, so they come in front of it. */
    QWidget *dialogParent() { return m_dialogOwner ? m_dialogOwner : this; }
    /** Shows the open preview again from the document now in the editor. */
    void refreshPreview();
    QAction *m_startBox = nullptr;

public:
    // The menu entries and bar controls, under their object names.
    QMenu *FileMenu{}, *EditMenu{}, *InsertMenu{}, *FormatMenu{}, *Preview1{}, *BulletFormat1{}, *QuizOpenMenu1{},
        *EditPopupMenu{}, *ColorMenu{}, *BackgroundMenu{};
    QAction *FileNewItem{}, *FileOpenItem{}, *FileSaveItem{}, *FileSaveAsItem{}, *FileSaveSelItem{}, *SaveAsPdf1{},
        *QuizFileffnen1{}, *QuizToCards2{}, *QuizOpen1{}, *QuizToCards1{}, *Pagesetup1{}, *WYSIWYG1{}, *Preview2{},
        *FilePrintItem{}, *Printersetup1{}, *FileExitItem{};
    QAction *EditUndoItem{}, *EditRedoItem{}, *EditCutItem{}, *EditCopyItem{}, *EditPasteItem{}, *EditPasteSpecial{},
        *EditSelectAllItem{}, *Spell1{}, *EditFindItem{}, *EditFindNextItem{}, *EditReplaceItem{}, *EditObjPropsItem{};
    QAction *InsertObjectItem{}, *InsertImageItem{}, *PageNo1{}, *FormFeed1{};
    QAction *FormatFontItem{}, *FormatParagraphItem{}, *ProtectedItem{}, *DisabledItem{}, *HiddenItem{};
    QAction *ListStyles[6]{};
    QAction *PopupCut{}, *PopupCopy{}, *PopupPaste{}, *PopupObjProps{};
    QToolBar *SpeedBar{}, *FormatBar{};
    QToolButton *QopenBtn{}, *SaveBtn{}, *SaveAsBtn{}, *PrintBtn{}, *NewBtn{}, *OpenBtn{}, *PreviewButton{}, *CutBtn{},
        *CopyBtn{}, *PasteBtn{}, *UndoBtn{}, *RedoBtn{}, *FindBtn{}, *Disabled{}, *Hidden{}, *ProtectedIte{},
        *Spellcheck{};
    spelling::TSpellLanguageComboBox *SpellLanguageComboBox1{};
    spelling::TSpellChecker *m_spellChecker{};
    QFontComboBox *FontName{};
    QComboBox *FontSize{};
    QSpinBox *NumberingStartEdit{};
    QToolButton *BoldBtn{}, *ItalicBtn{}, *UnderlineBtn{}, *ColorBtn{}, *BackgroundBtn{}, *LeftBtn{}, *CenterBtn{},
        *RightBtn{}, *SuperscriptBtn{}, *SubscriptBtn{}, *BulletsBtn{};
    QLabel *StatusPanels[3]{};
};

} // namespace examora::richtext
