#pragma once

#include <string_view>
#include <vector>

#include <QString>
#include <QTextCursor>

#include "RtfFormats.h"
#include "RtfListBuilder.h"
#include "RtfState.h"
#include "RtfTableBuilder.h"

class QImage;
class QTextDocument;
class QTextImageFormat;

namespace examora::richtext::rtf {

/** A piece of a footnote's or endnote's text in one format. */
struct NoteRun
{
    QString text;
    CharState chr;
};

class ColorTable;
class FontTable;
class ListTables;

/**
 * Writes what the reader finds into the QTextDocument: text in runs of one format, paragraphs with
 * their formats, list items, table cells and pictures. It reads the character and paragraph
 * properties from the reader's current group state and the font, colour and list tables from the
 * reader, none of which it owns; it owns the cursor and the table and list builders.
 *
 * The reader passes on every byte it decodes before calling anything here, so the builder never
 * sees half a double-byte character.
 */
class DocumentBuilder
{
public:
    DocumentBuilder(QTextDocument *doc, const GroupState &state, const FontTable &fonts, const ColorTable &colors,
                    const ListTables &lists);

    /** Clears the document and starts one edit block without undo history. */
    void begin();
    /** Ends the last paragraph and the open tables and leaves the document unmodified. */
    void finish();

    /** Text in the current character format. Control characters other than tab are dropped. */
    void appendChar(char16_t ch);
    /** Bytes decoded through a single-byte code page table. */
    void appendBytes(std::string_view bytes, const char16_t *table);
    /** The table builder, for the row definition words. */
    TableBuilder &tables() { return m_tables; }

    /** The current group's character format may have changed. */
    void formatChanged() { m_charDirty = true; }
    /** The font or colour table (or the default font) has changed: formats made so far are stale. */
    void tablesChanged() { m_formats.clear(); }

    /** The text of a \pntext or \listtext group: shown only when the paragraph is drawn as no list. */
    void addListLabel(const QString &label) { m_listLabel += label; }

    /** Ends the current paragraph; minLevel is the least table depth it belongs to. */
    void finishParagraph(int minLevel = 0);
    void pageBreak();
    void endCell(int level);
    void endRow(int level);
    /** Registers the image as a document resource and puts it at the cursor. */
    void insertImage(const QImage &image, QTextImageFormat format);

    /** Marks the place of a note's number in the text given to addNote. */
    static constexpr char16_t kNoteNumberPlace = u'\x01';
    /**
     * Keeps a footnote or endnote to be shown below the body when the document is finished: footnotes
     * after the body, endnotes at the very end, each group below an empty paragraph, each run in its
     * own format. Paragraphs are separated by '\n'; an empty mark is a note with a mark of its own (written in its
     * text), otherwise the mark is shown, raised, at each kNoteNumberPlace or else in front of the text.
     */
    void addNote(bool endnote, const QString &mark, std::vector<NoteRun> runs);

private:
    void ensureRun();
    void flushRun();
    int tableLevel(int minLevel) const;
    void prepareForContent(int minLevel = 0);
    void freshPlace();

    struct Note
    {
        QString mark; ///< the note's number as shown; empty for a note with a mark of its own
        std::vector<NoteRun> runs;
    };
    void writeNotes(const std::vector<Note> &notes);

    QTextDocument *m_doc;
    const GroupState &m_state;
    const ColorTable &m_colors;
    const ListTables &m_lists;
    QTextCursor m_cursor;
    CharFormats m_formats;
    TableBuilder m_tables;
    ListBuilder m_listBuilder;
    bool m_undo = false;

    QString m_run;
    CharState m_runChar;
    bool m_charDirty = true;
    bool m_runHasSurrogate = false;
    bool m_needBlock = false;
    bool m_blockHasContent = false;
    bool m_breakBefore = false;
    QString m_listLabel;
    int m_imageCount = 0;
    std::vector<Note> m_footnotes;
    std::vector<Note> m_endnotes;
};

} // namespace examora::richtext::rtf
