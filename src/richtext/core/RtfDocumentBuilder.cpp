/*
 * Turns the reader's events into QTextDocument content through one cursor. Characters gather in
 * m_run while the group's character state equals m_runChar. A real format change, a paragraph end
 * or a picture writes the run with a cached format. A paragraph end only sets m_needBlock, and the
 * next content opens the block after the table builder has entered the right cell depth. begin
 * must come before any text and finish after the last: finish ends the edit block, restores undo
 * and writes the collected footnotes and endnotes.
 */
#include "RtfDocumentBuilder.h"

#include <algorithm>

#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

#include "RtfUnits.h"

namespace examora::richtext::rtf {

DocumentBuilder::DocumentBuilder(QTextDocument *doc, const GroupState &state, const FontTable &fonts,
                                 const ColorTable &colors, const ListTables &lists)
    : m_doc(doc), m_state(state), m_colors(colors), m_lists(lists), m_cursor(doc), m_formats(fonts, colors),
      m_tables(m_cursor)
{
}

void DocumentBuilder::begin()
{
    // Undo is off while building so the load leaves no history; finish restores the saved setting.
    m_undo = m_doc->isUndoRedoEnabled();
    m_doc->setUndoRedoEnabled(false);
    m_doc->clear();
    // A fresh cursor at the start of the cleared document.
    m_cursor = QTextCursor(m_doc);
    m_cursor.beginEditBlock();
}

void DocumentBuilder::finish()
{
    // A pending list label alone also counts as content, so an empty list item still gets its
    // paragraph.
    if (!m_run.isEmpty() || m_blockHasContent || !m_listLabel.isEmpty())
        finishParagraph();
    // Tables the input left open are closed one level at a time until the depth is 0.
    while (m_tables.depth() > 0)
        m_tables.close();
    writeNotes(m_footnotes);
    writeNotes(m_endnotes);
    m_cursor.endEditBlock();
    m_doc->setUndoRedoEnabled(m_undo);
    m_doc->setModified(false);
}

void DocumentBuilder::appendChar(char16_t ch)
{
    // Characters below 0x20 other than tab never reach the text; for example 0x0A is skipped.
    if (ch < 0x20 && ch != u'\t')
        return;
    ensureRun();
    // Surrogates are only flagged here; flushRun pairs them once the whole run is known, since a
    // partner may come in a later call.
    if (QChar::isSurrogate(ch))
        m_runHasSurrogate = true;
    m_run.append(QChar(ch));
}

void DocumentBuilder::appendBytes(std::string_view bytes, const char16_t *table)
{
    // ensureRun runs once, so all these bytes share one format; each byte indexes the table by its
    // unsigned value 0 to 255.
    ensureRun();
    for (const char b : bytes) {
        const char16_t ch = table[uchar(b)];
        if (ch >= 0x20 || ch == u'\t')
            m_run.append(QChar(ch));
    }
}

void DocumentBuilder::ensureRun()
{
    // A new run takes the state as it is now, so earlier change flags need no comparison.
    if (m_run.isEmpty()) {
        prepareForContent();
        m_runChar = m_state.chr;
        m_charDirty = false;
    } else if (m_charDirty) {
        // The flag alone does not split a run: bold switched on and off again before the next
        // character keeps one run.
        if (!(m_state.chr == m_runChar)) {
            flushRun();
            m_runChar = m_state.chr;
        }
        m_charDirty = false;
    }
}

void DocumentBuilder::flushRun()
{
    if (m_run.isEmpty())
        return;
    if (m_runHasSurrogate) {
        // A surrogate without its partner is not a character.
        for (qsizetype i = 0; i < m_run.size(); ++i) {
            const QChar c = m_run.at(i);
            // A high surrogate followed by a low one is skipped as a pair; a lone surrogate
            // becomes U+FFFD.
            if (c.isHighSurrogate() && i + 1 < m_run.size() && m_run.at(i + 1).isLowSurrogate())
                ++i;
            else if (c.isSurrogate())
                m_run[i] = QChar::ReplacementCharacter;
        }
        m_runHasSurrogate = false;
    }
    // The run is written with the state it started in, not the current one.
    m_cursor.insertText(m_run, m_formats.format(m_runChar));
    m_run.clear();
    m_blockHasContent = true;
}

int DocumentBuilder::tableLevel(int minLevel) const
{
    const ParaState &p = m_state.para;
    // \intbl alone means depth 1 and \itap gives the depth itself; the larger wins, is raised to
    // minLevel and capped, e.g. intbl with itap 0 and minLevel 2 gives 2.
    const int level = std::max(p.intbl ? 1 : 0, p.itap);
    return std::min(std::max(level, minLevel), kMaxTableDepth);
}

void DocumentBuilder::freshPlace()
{
    m_needBlock = false;
    m_blockHasContent = false;
}

void DocumentBuilder::prepareForContent(int minLevel)
{
    // A true return puts the cursor at a fresh place, so no pending block is inserted there.
    if (m_tables.enter(tableLevel(minLevel)))
        freshPlace();
    // The block a finished paragraph asked for opens only now, so the last paragraph leaves no
    // trailing empty block.
    if (m_needBlock) {
        m_cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
        m_needBlock = false;
        m_blockHasContent = false;
    }
}

void DocumentBuilder::finishParagraph(int minLevel)
{
    flushRun();
    prepareForContent(minLevel);
    const ParaState &para = m_state.para;
    ListBuilder::Plan plan = m_listBuilder.plan(para, m_lists);
    QTextBlockFormat bf = blockFormat(para);
    if (plan.slot) {
        // QTextDocument indents a list by whole levels; the paragraph keeps the rest as its margin.
        const double left = twipsToPixels(para.li) - plan.level * m_doc->indentWidth();
        if (left > 0.5)
            bf.setLeftMargin(left);
    } else {
        if (para.li)
            bf.setLeftMargin(twipsToPixels(para.li));
        if (para.fi)
            bf.setTextIndent(twipsToPixels(para.fi));
    }
    // A pending page break becomes a break before this block.
    if (m_breakBefore)
        bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    // Blocks start with the default format; setting it again would only cost time.
    if (bf.propertyCount() > 0)
        m_cursor.setBlockFormat(bf);
    // The character format of a paragraph mark shows in an empty paragraph (its height and what is
    // typed into it) and in a list item's number; elsewhere the text's own formats rule.
    if (plan.slot || m_cursor.block().length() <= 1)
        m_cursor.setBlockCharFormat(m_formats.format(m_state.chr));
    if (plan.slot) {
        m_listBuilder.attach(plan, m_cursor);
    } else if (!m_listLabel.isEmpty()) {
        // No list to draw the label: show it as text, as a reader without lists would.
        QTextCursor start(m_cursor.block());
        // Inserted at the block's start, so the label comes before the text already written.
        start.insertText(m_listLabel, m_formats.format(m_state.chr));
    }
    m_listLabel.clear();
    m_needBlock = true;
    m_blockHasContent = false;
    m_breakBefore = false;
}

void DocumentBuilder::pageBreak()
{
    // Without open content the break only marks the next paragraph, so two breaks in a row add no
    // empty paragraph.
    if (!m_run.isEmpty() || m_blockHasContent)
        finishParagraph();
    m_breakBefore = true;
}

void DocumentBuilder::endCell(int level)
{
    // The cell's last paragraph lies at least at the cell's depth, even without a repeated \intbl.
    finishParagraph(std::max(level, tableLevel(0)));
    // A true return means the next cell's own empty block is used instead of a new one.
    if (m_tables.endCell())
        m_needBlock = false;
}

void DocumentBuilder::endRow(int level)
{
    // An empty paragraph is not finished here, so \row right after \cell adds no block.
    if (!m_run.isEmpty() || m_blockHasContent)
        finishParagraph(level);
    if (m_tables.endRow(level, m_colors))
        freshPlace();
}

void DocumentBuilder::insertImage(const QImage &image, QTextImageFormat format)
{
    // Names count up per builder, rtfimage:1, rtfimage:2, so each picture has its own resource.
    const QString name = QStringLiteral("rtfimage:%1").arg(++m_imageCount);
    m_doc->addResource(QTextDocument::ImageResource, QUrl(name), image);
    format.setName(name);
    // Text read before the picture is written first, so it stays before it.
    flushRun();
    prepareForContent();
    m_cursor.insertImage(format);
    m_blockHasContent = true;
}

void DocumentBuilder::addNote(bool endnote, const QString &mark, std::vector<NoteRun> runs)
{
    (endnote ? m_endnotes : m_footnotes).push_back(Note{mark, std::move(runs)});
}

void DocumentBuilder::writeNotes(const std::vector<Note> &notes)
{
    if (notes.empty())
        return;
    // Separators and added number places use the default character state, not the body's last
    // format.
    const QTextCharFormat plain = m_formats.format(CharState());
    m_cursor.movePosition(QTextCursor::End);
    // An empty last block (after a table) already parts the notes from the body.
    if (!m_cursor.block().text().isEmpty())
        m_cursor.insertBlock(QTextBlockFormat(), plain);
    const QChar place(kNoteNumberPlace);
    for (const Note &note : notes) {
        // A copy, since a number place may be put in front.
        std::vector<NoteRun> runs = note.runs;
        const bool hasPlace =
            std::any_of(runs.begin(), runs.end(), [&](const NoteRun &run) { return run.text.contains(place); });
        if (!note.mark.isEmpty() && !hasPlace) {
            // A first run starting with a space gets the place alone, others the place plus a
            // space, so one space follows the number either way.
            const bool spaced = !runs.empty() && runs.front().text.startsWith(u' ');
            runs.insert(runs.begin(), NoteRun{spaced ? QString(place) : place + QString(u' '), CharState()});
        }
        const QString &shown = note.mark;
        // Block formats as reading the written notes back gives them, so saving again changes nothing.
        bool blockOpen = false;
        // An empty paragraph carries its run's format on the block so its height matches; others
        // start with no block character format.
        auto openBlock = [&](const NoteRun &run, bool emptyParagraph) {
            m_cursor.insertBlock(QTextBlockFormat(), emptyParagraph ? m_formats.format(run.chr) : QTextCharFormat());
            blockOpen = true;
        };
        for (const NoteRun &run : runs) {
            const QTextCharFormat format = m_formats.format(run.chr);
            CharState raisedState = run.chr;
            raisedState.vertical = QTextCharFormat::AlignSuperScript;
            const QTextCharFormat raised = m_formats.format(raisedState);
            const QStringList paragraphs = run.text.split(u'\n');
            for (qsizetype p = 0; p < paragraphs.size(); ++p) {
                // Each '\n' opens a block; a later run's first piece continues the block an
                // earlier run opened.
                if (p > 0 || !blockOpen)
                    openBlock(run, paragraphs.at(p).isEmpty());
                const QStringList parts = paragraphs.at(p).split(place);
                for (qsizetype i = 0; i < parts.size(); ++i) {
                    // Each place marker becomes the mark, raised; with an empty mark the marker
                    // just disappears.
                    if (i > 0 && !shown.isEmpty())
                        m_cursor.insertText(shown, raised);
                    if (!parts.at(i).isEmpty())
                        m_cursor.insertText(parts.at(i), format);
                }
            }
        }
        // A note whose runs hold no text still gets a block of its own.
        if (!blockOpen)
            m_cursor.insertBlock(QTextBlockFormat(), plain);
    }
    m_needBlock = false;
}

} // namespace examora::richtext::rtf
