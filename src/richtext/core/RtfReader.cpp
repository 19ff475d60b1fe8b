#include "RtfReader.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <QTextDocument>

#include "CodePages.h"
#include "ListLabels.h"
#include "RtfColorTable.h"
#include "RtfDocumentBuilder.h"
#include "RtfFields.h"
#include "RtfFontTable.h"
#include "RtfKeywords.h"
#include "RtfLexer.h"
#include "RtfListTables.h"
#include "RtfPictures.h"
#include "RtfState.h"

namespace examora::richtext {

namespace {

using namespace rtf;

// Limits that keep hostile input from eating time or memory. Real documents stay far below them.
constexpr int kMaxDepth = 1000; // groups deeper than this share their parent's state
constexpr int kMaxUnicodeSkip = 16;

/**
 * Reads one RTF text: keeps the group stack with each group's state, sends every control word to
 * the part its keyword entry names, decodes text in the current font's code page and sends it to
 * the destination it belongs to (the document, a table of the header, a field instruction, ...).
 */
class Reader
{
public:
    Reader(const QByteArray &data, QTextDocument *doc)
        : m_bytes(data), m_lexer(m_bytes.constData(), m_bytes.size()), m_fonts(m_decoder),
          m_builder(doc, m_state, m_fonts, m_colors, m_lists)
    {
    }

    RtfReadResult run();

private:
    // syntax
    void parse();
    void controlWord(const Token &token);
    void controlSymbol(char c);
    void literalByte(uchar b);
    void binary(std::string_view data);
    void openGroup(qsizetype offset);
    void closeGroup();
    void skipGroup();

    // control words
    void word(const Keyword &kw, WordParam param);
    void destinationWord(DestOp op, Dest dest);
    void openDestination(Dest dest);
    void endDestination(const GroupState &closing);
    void textWord(TextOp op, int value, WordParam param);
    void fontWord(FontOp op, int value, WordParam param);
    void characterWord(CharOp op, int value, WordParam param);
    void documentWord(DocOp op, int value);
    void listWord(ListOp op, WordParam param);
    void embeddedObject();

    // text
    void bytes(std::string_view text);
    void byte(uchar b);
    void unicodeChar(int value);
    void emitChar(char16_t ch);
    void flushBytes();
    void updateCodePage();
    void showPicture(const ShownPicture &picture);

    // notes
    void noteNumber();
    void endNote();
    void showAnchor(const QString &mark);
    void releaseAnchor();

    const QByteArray m_bytes; ///< holds the input for as long as the lexer points into it
    Lexer m_lexer;
    CodePageDecoder m_decoder;

    GroupState m_state;
    std::vector<GroupState> m_stack;
    int m_excess = 0;
    bool m_started = false;
    bool m_finished = false;
    bool m_starPending = false;
    int m_skipChars = 0;
    QByteArray m_pendingBytes; ///< double-byte text waiting for its trail bytes
    QString m_capture;         ///< text of the level-text, \pn-text or list-label group being read
    QString m_nestCellText;    ///< text inside a nested table's properties, kept only if a \nestcell ends it

    // A \chftn in the body waits for the note that follows it, which tells whether it counts among the
    // footnotes or the endnotes; a \footnote without one has a mark of its own written before it.
    bool m_anchorPending = false;
    CharState m_anchorChar;
    bool m_noteNumbered = false;
    bool m_noteIsEndnote = false;
    std::vector<NoteRun> m_noteRuns; ///< the note being read, with the format of each run
    void appendToNote(QChar ch);
    int m_footnoteCount = 0;
    QTextListFormat::Style m_footnoteStyle = QTextListFormat::ListDecimal;
    QTextListFormat::Style m_endnoteStyle = QTextListFormat::ListDecimal;
    int m_endnoteCount = 0;

    FontTable m_fonts;
    ColorTable m_colors;
    ListTables m_lists;
    Fields m_fields;
    Pictures m_pictures;
    DocumentBuilder m_builder;
};

RtfReadResult Reader::run()
{
    RtfReadResult result;
    m_builder.begin();
    updateCodePage();
    parse();
    flushBytes();
    releaseAnchor();
    m_builder.finish();
    result.complete = m_finished;
    return result;
}

// --- syntax ---------------------------------------------------------------------------------------

void Reader::parse()
{
    while (!m_finished) {
        const Token token = m_lexer.next();
        switch (token.kind) {
        case Token::Kind::End:
            return;
        case Token::Kind::GroupOpen:
            openGroup(token.offset);
            break;
        case Token::Kind::GroupClose:
            closeGroup();
            break;
        case Token::Kind::Word:
            controlWord(token);
            break;
        case Token::Kind::Symbol:
            controlSymbol(token.symbol);
            break;
        case Token::Kind::HexByte:
            literalByte(uchar(token.param));
            break;
        case Token::Kind::Binary:
            binary(token.bytes);
            break;
        case Token::Kind::Text:
            bytes(token.bytes);
            break;
        }
    }
}

void Reader::controlWord(const Token &token)
{
    flushBytes();
    const Keyword *kw = findKeyword(token.name);
    const bool star = m_starPending;
    m_starPending = false;
    if (!kw) {
        // An unknown destination marked with \* is skipped whole; other unknown words are ignored.
        if (star)
            skipGroup();
        else if (m_skipChars > 0)
            m_skipChars = 0;
        return;
    }
    if (star && kw->target != Target::Destination) {
        skipGroup();
        return;
    }
    m_skipChars = 0;
    word(*kw, WordParam{token.hasParam, token.param});
}

void Reader::controlSymbol(char c)
{
    switch (c) {
    case '*':
        m_starPending = true;
        return;
    case '\\':
    case '{':
    case '}':
        literalByte(uchar(c));
        return;
    case '\r':
    case '\n':
        // A backslash before a line end is a paragraph end.
        flushBytes();
        m_skipChars = 0;
        documentWord(DocOp::ParagraphEnd, 0);
        return;
    default:
        break;
    }
    flushBytes();
    m_skipChars = 0;
    switch (c) {
    case '~':
        emitChar(0x00A0);
        break;
    case '-':
        emitChar(0x00AD);
        break;
    case '_':
        emitChar(0x2011);
        break;
    case '\t':
        emitChar(u'\t');
        break;
    default:
        break; // \: \| and the rest have no meaning for the text
    }
}

void Reader::literalByte(uchar b)
{
    if (m_skipChars > 0) {
        --m_skipChars;
        return;
    }
    byte(b);
}

void Reader::binary(std::string_view data)
{
    // Pictures keep binary data; everywhere else it is passed over.
    flushBytes();
    m_starPending = false;
    if (m_state.dest == Dest::Pict)
        m_pictures.addBinary(data);
}

void Reader::openGroup(qsizetype offset)
{
    flushBytes();
    m_skipChars = 0;
    if (!m_started) {
        m_started = true;
        m_state.groupStart = offset;
        m_stack.push_back(m_state);
        return;
    }
    if (int(m_stack.size()) >= kMaxDepth) {
        ++m_excess;
        return;
    }
    m_stack.push_back(m_state);
    m_state.destOwner = false;
    m_state.groupStart = offset;
}

void Reader::closeGroup()
{
    flushBytes();
    m_skipChars = 0;
    m_starPending = false;
    if (m_excess > 0) {
        --m_excess;
        return;
    }
    if (m_stack.empty()) {
        m_finished = true;
        return;
    }
    GroupState closing = std::move(m_state);
    m_state = std::move(m_stack.back());
    m_stack.pop_back();
    m_builder.formatChanged();
    if (closing.destOwner || closing.dest != m_state.dest)
        endDestination(closing);
    if (m_stack.empty())
        m_finished = true; // the document's own group is closed: what follows is not RTF
}

void Reader::skipGroup()
{
    if (m_lexer.skipGroup())
        closeGroup();
}

// --- control words --------------------------------------------------------------------------------

void Reader::word(const Keyword &kw, WordParam param)
{
    switch (kw.target) {
    case Target::Destination:
        // Destinations cannot be undone beyond the depth limit: such a group is passed over.
        if (m_excess > 0)
            skipGroup();
        else
            destinationWord(kw.as<DestOp>(), Dest(kw.value));
        return;
    case Target::Text:
        textWord(kw.as<TextOp>(), kw.value, param);
        return;
    case Target::Fonts:
        fontWord(kw.as<FontOp>(), kw.value, param);
        return;
    case Target::Colors:
        m_colors.setComponent(kw.value, param.value);
        return;
    case Target::Character:
        characterWord(kw.as<CharOp>(), kw.value, param);
        return;
    case Target::Paragraph:
        applyParagraphWord(m_state.para, kw.as<ParaOp>(), kw.value, param);
        return;
    case Target::Numbering:
        applyNumberingWord(m_state.para.pn, kw.as<PnOp>(), kw.value, param);
        return;
    case Target::ListTable:
        listWord(kw.as<ListOp>(), param);
        return;
    case Target::Document:
        documentWord(kw.as<DocOp>(), kw.value);
        return;
    case Target::Table:
        m_builder.tables().word(kw.as<TableOp>(), kw.value, param.value);
        return;
    case Target::Picture:
        m_pictures.word(kw.as<PictOp>(), kw.value, param.value);
        return;
    }
}

void Reader::destinationWord(DestOp op, Dest dest)
{
    switch (op) {
    case DestOp::Skip:
        skipGroup();
        return;
    case DestOp::Object:
        embeddedObject();
        return;
    case DestOp::Open:
        openDestination(dest);
        return;
    case DestOp::Field:
        m_state.fieldInDocument = m_state.dest == Dest::Document || m_state.dest == Dest::Note;
        m_state.fieldInNote = m_state.dest == Dest::Note;
        openDestination(Dest::Ignore);
        m_state.fieldIndex = m_fields.open();
        return;
    case DestOp::FieldResult:
        // A field inside another field's instruction shows nothing of its own.
        if (!m_state.fieldInDocument) {
            openDestination(Dest::Ignore);
            return;
        }
        m_fields.setHasResult(m_state.fieldIndex);
        if (const QString href = m_fields.hyperlink(m_state.fieldIndex); !href.isEmpty())
            m_state.chr.href = href;
        openDestination(m_state.fieldInNote ? Dest::Note : Dest::Document);
        m_builder.formatChanged();
        return;
    case DestOp::Note:
        // Notes inside notes, headers or fields have nowhere to go.
        if (m_state.dest != Dest::Document) {
            skipGroup();
            return;
        }
        m_noteNumbered = std::exchange(m_anchorPending, false);
        m_noteIsEndnote = false;
        m_noteRuns.clear();
        openDestination(Dest::Note);
        return;
    }
}

void Reader::openDestination(Dest dest)
{
    m_state.dest = dest;
    m_state.destOwner = true;
    if (capturesText(dest))
        m_capture.clear();
    switch (dest) {
    case Dest::NestTableProps:
        m_nestCellText.clear();
        return;
    case Dest::ColorTable:
        m_colors.begin();
        return;
    case Dest::Pict:
        m_pictures.begin();
        return;
    case Dest::List:
    case Dest::ListLevel:
    case Dest::ListOverride:
    case Dest::OverrideLevel:
        m_lists.begin(dest);
        return;
    case Dest::Pn:
        m_state.para.pn = PnState();
        return;
    default:
        return;
    }
}

void Reader::endDestination(const GroupState &closing)
{
    switch (closing.dest) {
    case Dest::FontTable:
        m_fonts.end();
        updateCodePage();
        m_builder.tablesChanged();
        return;
    case Dest::ColorTable:
        m_builder.tablesChanged();
        return;
    default:
        break;
    }
    if (!closing.destOwner)
        return;
    switch (closing.dest) {
    case Dest::Pict:
        showPicture(m_pictures.finish(m_lexer.since(closing.groupStart)));
        return;
    case Dest::ListLevel:
    case Dest::LevelText:
    case Dest::LevelNumbers:
    case Dest::List:
    case Dest::ListOverride:
    case Dest::OverrideLevel:
        m_lists.end(closing.dest, m_capture);
        return;
    case Dest::Pn:
        // The numbering belongs to the paragraph, not to the group it was written in.
        m_state.para.pn = closing.para.pn;
        return;
    case Dest::PnTextBefore:
        m_state.para.pn.before = m_capture;
        return;
    case Dest::PnTextAfter:
        m_state.para.pn.after = m_capture;
        return;
    case Dest::ListLabel:
        m_builder.addListLabel(m_capture);
        return;
    case Dest::NestTableProps:
        m_nestCellText.clear();
        return;
    case Dest::Note:
        // A field's result inside the note reopens its destination; only the note's own group, which
        // stands in the body, ends it.
        if (m_state.dest == Dest::Document)
            endNote();
        return;
    case Dest::Ignore:
        // The field's own group ends (its inner groups share its number): one stored without a
        // result shows what can be read from its instruction.
        if (closing.fieldIndex >= 0 && closing.fieldIndex != m_state.fieldIndex && closing.fieldInDocument &&
            (m_state.dest == Dest::Document || m_state.dest == Dest::Note))
            for (const QChar ch : m_fields.shownWithoutResult(closing.fieldIndex))
                emitChar(ch.unicode());
        return;
    default:
        return;
    }
}

void Reader::embeddedObject()
{
    // Embedded objects are kept as they are, shown as a placeholder of their size.
    const qsizetype start = m_state.groupStart;
    const Dest parent = m_state.dest;
    // One the input cuts off is dropped, like a cut-off picture: kept, its RTF would not balance.
    if (!m_lexer.skipGroup())
        return;
    closeGroup();
    if (parent == Dest::Document)
        showPicture(m_pictures.object(m_lexer.since(start)));
}

void Reader::textWord(TextOp op, int value, WordParam param)
{
    switch (op) {
    case TextOp::Character:
        emitChar(char16_t(value));
        return;
    case TextOp::Unicode:
        unicodeChar(param.value);
        return;
    case TextOp::UnicodeSkip:
        m_state.uc = std::clamp(param.value, 0, kMaxUnicodeSkip);
        return;
    case TextOp::NoteNumber:
        noteNumber();
        return;
    }
}

void Reader::fontWord(FontOp op, int value, WordParam param)
{
    switch (op) {
    case FontOp::CharacterSet:
        m_fonts.setAnsiCodePage(value);
        break;
    case FontOp::AnsiCodePage:
        if (param.given && param.value > 0 && param.value < 100000)
            m_fonts.setAnsiCodePage(param.value);
        break;
    case FontOp::DefaultFont:
        m_fonts.setDefaultFont(param.value);
        m_builder.tablesChanged();
        break;
    case FontOp::Charset:
        if (m_state.dest == Dest::FontTable)
            m_fonts.setCharset(param.value);
        return;
    case FontOp::CodePage:
        if (m_state.dest == Dest::FontTable)
            m_fonts.setCodePage(param.value);
        return;
    }
    updateCodePage();
}

void Reader::characterWord(CharOp op, int value, WordParam param)
{
    if (op == CharOp::Font && m_state.dest == Dest::FontTable) {
        m_fonts.beginEntry(param.value);
        return;
    }
    applyCharacterWord(m_state.chr, op, value, param);
    m_builder.formatChanged();
    if (op == CharOp::Font || op == CharOp::Plain)
        updateCodePage();
}

void Reader::documentWord(DocOp op, int level)
{
    const bool inDocument = m_state.dest == Dest::Document;
    switch (op) {
    case DocOp::ParagraphEnd:
        if (inDocument) {
            flushBytes();
            releaseAnchor();
            m_builder.finishParagraph();
        } else if (m_state.dest == Dest::Note) {
            flushBytes();
            appendToNote(u'\n');
        }
        return;
    case DocOp::PageBreak:
        if (inDocument) {
            flushBytes();
            m_builder.pageBreak();
        }
        return;
    case DocOp::CellEnd:
        if (inDocument) {
            flushBytes();
            releaseAnchor();
            m_builder.endCell(level);
        } else if (m_state.dest == Dest::NestTableProps) {
            // The group holds only the row's properties, yet some writers end nested cells inside it:
            // the text before such a \nestcell is the cell's and goes to the document after all.
            flushBytes();
            const QString text = std::exchange(m_nestCellText, QString());
            m_state.dest = Dest::Document;
            for (const QChar ch : text)
                emitChar(ch.unicode());
            m_builder.endCell(level);
            m_state.dest = Dest::NestTableProps;
        }
        return;
    case DocOp::RowEnd:
        if (inDocument || m_state.dest == Dest::NestTableProps) {
            flushBytes();
            releaseAnchor();
            m_nestCellText.clear();
            m_builder.endRow(level);
        }
        return;
    case DocOp::Endnote:
        if (m_state.dest == Dest::Note)
            m_noteIsEndnote = true;
        return;
    case DocOp::FootnoteStyle:
        m_footnoteStyle = QTextListFormat::Style(level);
        return;
    case DocOp::EndnoteStyle:
        m_endnoteStyle = QTextListFormat::Style(level);
        return;
    }
}

void Reader::listWord(ListOp op, WordParam param)
{
    // \ls numbers an override inside the override table; everywhere else it picks a paragraph's list.
    if (op == ListOp::Override && m_state.dest != Dest::ListOverride)
        m_state.para.ls = std::max(0, param.value);
    else if (op == ListOp::LevelNoRestart || op == ListOp::LevelLegal)
        m_lists.word(m_state.dest, op, param.on() ? 1 : 0);
    else
        m_lists.word(m_state.dest, op, param.value);
}

// --- text -----------------------------------------------------------------------------------------

void Reader::bytes(std::string_view text)
{
    const size_t skip = std::min<size_t>(size_t(m_skipChars), text.size());
    text.remove_prefix(skip);
    m_skipChars -= int(skip);
    if (text.empty())
        return;
    switch (m_state.dest) {
    case Dest::Document:
        if (!m_state.table)
            m_pendingBytes.append(text.data(), qsizetype(text.size()));
        else
            m_builder.appendBytes(text, m_state.table);
        return;
    case Dest::Pict:
        m_pictures.addHex(text);
        return;
    default:
        for (const char c : text)
            byte(uchar(c));
    }
}

void Reader::byte(uchar b)
{
    switch (m_state.dest) {
    case Dest::FontTable:
        m_fonts.addByte(char(b));
        return;
    case Dest::ColorTable:
        m_colors.addByte(char(b));
        return;
    case Dest::Pict: {
        const char c = char(b);
        m_pictures.addHex(std::string_view(&c, 1));
        return;
    }
    case Dest::Document:
    case Dest::NestTableProps:
    case Dest::FieldInst:
    case Dest::LevelText:
    case Dest::LevelNumbers:
    case Dest::PnTextBefore:
    case Dest::PnTextAfter:
    case Dest::ListLabel:
    case Dest::Note:
        if (!m_state.table) {
            m_pendingBytes.append(char(b));
            return;
        }
        emitChar(m_state.table[b]);
        return;
    default:
        return;
    }
}

void Reader::flushBytes()
{
    if (m_pendingBytes.isEmpty())
        return;
    const QString text = m_decoder.decode(m_state.codePage, m_pendingBytes);
    m_pendingBytes.clear();
    for (const QChar ch : text)
        emitChar(ch.unicode());
}

void Reader::unicodeChar(int value)
{
    if (value < 0)
        value += 65536;
    if (value < 0)
        value = 0xFFFD;
    if ((m_state.codePage == SymbolCodePage) && value >= 0xF020 && value <= 0xF0FF)
        value = symbolToUnicode(uchar(value - 0xF000));
    if (value > 0xFFFF && value <= 0x10FFFF) {
        emitChar(QChar::highSurrogate(char32_t(value)));
        emitChar(QChar::lowSurrogate(char32_t(value)));
    } else if (value <= 0xFFFF) {
        emitChar(char16_t(value));
    } else {
        emitChar(u'\uFFFD');
    }
    m_skipChars = m_state.uc;
}

void Reader::emitChar(char16_t ch)
{
    switch (m_state.dest) {
    case Dest::Document:
        releaseAnchor();
        m_builder.appendChar(ch);
        return;
    case Dest::Note:
        // Control characters would be taken for the number's place or a paragraph end.
        if (ch >= 0x20 || ch == u'\t')
            appendToNote(QChar(ch));
        return;
    case Dest::FieldInst:
        m_fields.append(m_state.fieldIndex, QChar(ch));
        return;
    case Dest::FontTable:
        m_fonts.addChar(ch);
        return;
    case Dest::NestTableProps:
        m_nestCellText.append(QChar(ch));
        return;
    default:
        if (capturesText(m_state.dest))
            m_capture.append(QChar(ch));
        return;
    }
}

void Reader::updateCodePage()
{
    const int cp = m_fonts.codePageOf(m_state.chr.font);
    if (cp == m_state.codePage && (m_state.table || CodePageDecoder::isDoubleByte(cp)))
        return;
    m_state.codePage = cp;
    m_state.table = m_decoder.singleByteTable(cp);
}

void Reader::showPicture(const ShownPicture &picture)
{
    if (m_state.dest != Dest::Document && m_state.dest != Dest::Ignore)
        return;
    flushBytes();
    releaseAnchor();
    m_builder.insertImage(picture.image, picture.format);
}

// --- notes ----------------------------------------------------------------------------------------

void Reader::noteNumber()
{
    if (m_state.dest == Dest::Note) {
        appendToNote(QChar(DocumentBuilder::kNoteNumberPlace));
        return;
    }
    if (m_state.dest != Dest::Document)
        return;
    releaseAnchor();
    m_anchorPending = true;
    m_anchorChar = m_state.chr;
}

void Reader::endNote()
{
    int number = 0;
    if (m_noteNumbered)
        number = m_noteIsEndnote ? ++m_endnoteCount : ++m_footnoteCount;
    while (!m_noteRuns.empty()) {
        QString &last = m_noteRuns.back().text;
        while (last.endsWith(u'\n'))
            last.chop(1);
        if (!last.isEmpty())
            break;
        m_noteRuns.pop_back();
    }
    const QString mark =
        number > 0 ? listNumberText(m_noteIsEndnote ? m_endnoteStyle : m_footnoteStyle, number) : QString();
    m_builder.addNote(m_noteIsEndnote, mark, std::exchange(m_noteRuns, {}));
    if (!mark.isEmpty())
        showAnchor(mark);
}

void Reader::appendToNote(QChar ch)
{
    if (m_noteRuns.empty() || !(m_noteRuns.back().chr == m_state.chr))
        m_noteRuns.push_back(NoteRun{QString(), m_state.chr});
    m_noteRuns.back().text.append(ch);
}

void Reader::showAnchor(const QString &mark)
{
    const CharState text = std::exchange(m_state.chr, m_anchorChar);
    m_state.chr.vertical = QTextCharFormat::AlignSuperScript;
    m_builder.formatChanged();
    for (const QChar ch : mark)
        m_builder.appendChar(ch.unicode());
    m_state.chr = text;
    m_builder.formatChanged();
}

void Reader::releaseAnchor()
{
    // A number with no note after it is taken for a footnote's.
    if (std::exchange(m_anchorPending, false))
        showAnchor(listNumberText(m_footnoteStyle, ++m_footnoteCount));
}

} // namespace

RtfReadResult RtfReader::read(const QByteArray &rtf, QTextDocument *document)
{
    if (!looksLikeRtf(rtf)) {
        RtfReadResult result;
        result.status = RtfReadResult::Status::NotRtf;
        result.complete = false;
        return result;
    }
    qsizetype start = 0;
    while (start < rtf.size() && rtf.at(start) != '{')
        ++start;
    Reader reader(start == 0 ? rtf : rtf.mid(start), document);
    return reader.run();
}

bool RtfReader::looksLikeRtf(const QByteArray &data)
{
    qsizetype i = 0;
    if (data.startsWith("\xEF\xBB\xBF"))
        i = 3;
    while (i < data.size() && (data.at(i) == ' ' || data.at(i) == '\t' || data.at(i) == '\r' || data.at(i) == '\n'))
        ++i;
    return data.mid(i, 5) == "{\\rtf";
}

} // namespace examora::richtext
