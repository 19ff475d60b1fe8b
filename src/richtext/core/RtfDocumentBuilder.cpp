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
    m_undo = m_doc->isUndoRedoEnabled();
    m_doc->setUndoRedoEnabled(false);
    m_doc->clear();
    m_cursor = QTextCursor(m_doc);
    m_cursor.beginEditBlock();
}

void DocumentBuilder::finish()
{
    if (!m_run.isEmpty() || m_blockHasContent || !m_listLabel.isEmpty())
        finishParagraph();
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
    if (ch < 0x20 && ch != u'\t')
        return;
    ensureRun();
    if (QChar::isSurrogate(ch))
        m_runHasSurrogate = true;
    m_run.append(QChar(ch));
}

void DocumentBuilder::appendBytes(std::string_view bytes, const char16_t *table)
{
    ensureRun();
    for (const char b : bytes) {
        const char16_t ch = table[uchar(b)];
        if (ch >= 0x20 || ch == u'\t')
            m_run.append(QChar(ch));
    }
}

void DocumentBuilder::ensureRun()
{
    if (m_run.isEmpty()) {
        prepareForContent();
        m_runChar = m_state.chr;
        m_charDirty = false;
    } else if (m_charDirty) {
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
            if (c.isHighSurrogate() && i + 1 < m_run.size() && m_run.at(i + 1).isLowSurrogate())
                ++i;
            else if (c.isSurrogate())
                m_run[i] = QChar::ReplacementCharacter;
        }
        m_runHasSurrogate = false;
    }
    m_cursor.insertText(m_run, m_formats.format(m_runChar));
    m_run.clear();
    m_blockHasContent = true;
}

int DocumentBuilder::tableLevel(int minLevel) const
{
    const ParaState &p = m_state.para;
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
    if (m_tables.enter(tableLevel(minLevel)))
        freshPlace();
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
        start.insertText(m_listLabel, m_formats.format(m_state.chr));
    }
    m_listLabel.clear();
    m_needBlock = true;
    m_blockHasContent = false;
    m_breakBefore = false;
}

void DocumentBuilder::pageBreak()
{
    if (!m_run.isEmpty() || m_blockHasContent)
        finishParagraph();
    m_breakBefore = true;
}

void DocumentBuilder::endCell(int level)
{
    finishParagraph(std::max(level, tableLevel(0)));
    if (m_tables.endCell())
        m_needBlock = false;
}

void DocumentBuilder::endRow(int level)
{
    if (!m_run.isEmpty() || m_blockHasContent)
        finishParagraph(level);
    if (m_tables.endRow(level, m_colors))
        freshPlace();
}

void DocumentBuilder::insertImage(const QImage &image, QTextImageFormat format)
{
    const QString name = QStringLiteral("rtfimage:%1").arg(++m_imageCount);
    m_doc->addResource(QTextDocument::ImageResource, QUrl(name), image);
    format.setName(name);
    flushRun();
    prepareForContent();
    m_cursor.insertImage(format);
    m_blockHasContent = true;
}

void DocumentBuilder::addNote(bool endnote, int number, const QString &text)
{
    (endnote ? m_endnotes : m_footnotes).push_back(Note{number, text});
}

void DocumentBuilder::writeNotes(const std::vector<Note> &notes)
{
    if (notes.empty())
        return;
    // The notes are plain text in the document's default font, their numbers raised as in the body.
    const QTextCharFormat plain = m_formats.format(CharState());
    CharState raised;
    raised.vertical = QTextCharFormat::AlignSuperScript;
    const QTextCharFormat number = m_formats.format(raised);
    m_cursor.movePosition(QTextCursor::End);
    // An empty last block (after a table) already parts the notes from the body.
    if (!m_cursor.block().text().isEmpty())
        m_cursor.insertBlock(QTextBlockFormat(), plain);
    for (const Note &note : notes) {
        QString text = note.text;
        if (note.number > 0 && !text.contains(QChar(kNoteNumberPlace)))
            text.prepend(text.startsWith(u' ') ? QString(QChar(kNoteNumberPlace))
                                               : QChar(kNoteNumberPlace) + QString(u' '));
        const QString shown = note.number > 0 ? QString::number(note.number) : QString();
        // Block formats as reading the written notes back gives them, so saving again changes nothing.
        for (const QString &paragraph : text.split(u'\n')) {
            m_cursor.insertBlock(QTextBlockFormat(), paragraph.isEmpty() ? plain : QTextCharFormat());
            const QStringList parts = paragraph.split(QChar(kNoteNumberPlace));
            for (qsizetype i = 0; i < parts.size(); ++i) {
                if (i > 0 && !shown.isEmpty())
                    m_cursor.insertText(shown, number);
                if (!parts.at(i).isEmpty())
                    m_cursor.insertText(parts.at(i), plain);
            }
        }
    }
    m_needBlock = false;
}

} // namespace examora::richtext::rtf
