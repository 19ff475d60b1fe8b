#include "RtfWriter.h"

#include <array>
#include <vector>

#include <QBuffer>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include "CodePages.h"
#include "ListLabels.h"
#include "RtfUnits.h"
#include "TextProperties.h"
#include "base/core/TextFile.h"

namespace examora::richtext {

namespace {

/** Text width assumed for tables whose columns have no fixed width: 6.5 inches. */
constexpr int kTextWidthTwips = 9360;
// Bytes of picture data per output line; each byte becomes two hex digits, so a full line holds
// 128 characters.
constexpr int kHexBytesPerLine = 64;

/** Windows-1252 bytes of the characters between 0x80 and 0x9F that are not Latin-1. */
const std::array<char16_t, 32> &upper1252()
{
    // Built once, on first use, by decoding the bytes 0x80 to 0x9F with base::decode1252, so
    // encoding uses the same mapping as that decoder.
    static const std::array<char16_t, 32> table = [] {
        std::array<char16_t, 32> t{};
        QByteArray bytes(32, Qt::Uninitialized);
        for (int i = 0; i < 32; ++i)
            bytes[i] = char(0x80 + i);
        const QString text = base::decode1252(bytes);
        for (int i = 0; i < 32; ++i)
            t[size_t(i)] = text.at(i).unicode();
        return t;
    }();
    return table;
}

/** The Windows-1252 byte of ch, or -1. */
int byte1252(char16_t ch)
{
    // ASCII and the range 0xA0 to 0xFF have the same code in Windows-1252, so the character is its
    // own byte: U+00E9 gives 0xE9.
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF))
        return ch;
    const auto &table = upper1252();
    for (int i = 0; i < 32; ++i)
        if (table[size_t(i)] == ch)
            return 0x80 + i;
    return -1;
}

// Judged by family name alone, case-insensitively; the answer picks the symbol byte mapping in
// writeText and the symbol character set (\fcharset2) in the font table.
bool isSymbolFamily(const QString &family)
{
    const QString lower = family.toLower();
    return lower == QLatin1String("symbol") || lower.startsWith(QLatin1String("wingdings")) ||
           lower.startsWith(QLatin1String("webdings")) || lower.startsWith(QLatin1String("marlett")) ||
           lower.contains(QLatin1String("dingbat"));
}

// Writes a control word directly followed by its decimal parameter: "\fs" and 20 give \fs20.
void appendNumber(QByteArray &out, const char *word, qint64 value)
{
    out += word;
    out += QByteArray::number(value);
}

// Holds the state of a single export: the body being written plus the font, colour and list tables
// it fills.
class Writer
{
public:
    explicit Writer(const QTextDocument &doc) : m_doc(doc)
    {
        const QFont font = doc.defaultFont();
        m_defaultFamily = font.family().isEmpty() ? QStringLiteral("Arial") : font.family();
        m_defaultSize = font.pointSizeF() > 0 ? font.pointSizeF() : 12.0;
        // Registering the default family first gives it index 0, the font \deff0 names as default,
        // so charProps omits \f for text in it.
        fontIndex(m_defaultFamily);
    }

    QByteArray run();

private:
    int fontIndex(const QString &family);
    int colorIndex(const QColor &color);
    int listIndex(QTextList *list);
    QString familyOf(const QTextCharFormat &f) const;
    double sizeOf(const QTextCharFormat &f) const;

    QByteArray header() const;
    void writeFrame(QTextFrame *frame);
    bool writeTable(QTextTable *table, int level);
    bool writeCell(const QTextTableCell &cell, int level);
    void writeBlock(const QTextBlock &block, int level, const char *terminator);
    void writeRuns(const QTextBlock &block);
    QByteArray paragraphProps(const QTextBlock &block, int level);
    QByteArray charProps(const QTextCharFormat &f);
    void writeText(QByteArray &out, const QString &text, bool symbolFont) const;
    void writeImage(const QTextImageFormat &format);
    QImage resourceImage(const QString &name) const;

    // Held by reference; the document must outlive the Writer.
    const QTextDocument &m_doc;
    QString m_defaultFamily;
    double m_defaultSize;
    QByteArray m_body;
    QStringList m_fonts;
    QHash<QString, int> m_fontIndex;
    // Colours in index order starting at 1; keyed by QRgb, which carries no alpha, so colours
    // differing only in transparency share one entry.
    std::vector<QColor> m_colors;
    QHash<QRgb, int> m_colorIndex;
    // List pointers serve only as keys and for reading formats; the lists belong to the document.
    std::vector<QTextList *> m_lists;
    QHash<QTextList *, int> m_listIndex;
};

// Indices follow first use; the hash compares names exactly, so families differing only in case
// get separate entries.
int Writer::fontIndex(const QString &family)
{
    const auto it = m_fontIndex.constFind(family);
    if (it != m_fontIndex.constEnd())
        return *it;
    const int index = int(m_fonts.size());
    m_fonts.append(family);
    m_fontIndex.insert(family, index);
    return index;
}

// Index 0 is the automatic colour, written as the leading ';' of the colour table, so the first
// new colour gets 1, the next 2, and a repeated RGB value returns its earlier index.
int Writer::colorIndex(const QColor &color)
{
    const QRgb rgb = color.rgb();
    const auto it = m_colorIndex.constFind(rgb);
    if (it != m_colorIndex.constEnd())
        return *it;
    m_colors.push_back(color);
    const int index = int(m_colors.size()); // 0 is "automatic"
    m_colorIndex.insert(rgb, index);
    return index;
}

// Numbered from 1, matching the \listid and \ls values header() writes for position i as i + 1.
int Writer::listIndex(QTextList *list)
{
    const auto it = m_listIndex.constFind(list);
    if (it != m_listIndex.constEnd())
        return *it;
    m_lists.push_back(list);
    const int index = int(m_lists.size());
    m_listIndex.insert(list, index);
    return index;
}

// Takes the first entry of the family list, then the single family property, then the document
// default.
QString Writer::familyOf(const QTextCharFormat &f) const
{
    const QStringList families = f.fontFamilies().toStringList();
    if (!families.isEmpty() && !families.first().isEmpty())
        return families.first();
    if (const QString family = f.stringProperty(QTextFormat::FontFamily); !family.isEmpty())
        return family;
    return m_defaultFamily;
}

// A pixel size converts at 72 points per 96 pixels: 16 px gives 12.0 pt. Non-positive sizes fall
// through to the default.
double Writer::sizeOf(const QTextCharFormat &f) const
{
    if (f.hasProperty(QTextFormat::FontPointSize) && f.fontPointSize() > 0)
        return f.fontPointSize();
    if (f.hasProperty(QTextFormat::FontPixelSize) && f.intProperty(QTextFormat::FontPixelSize) > 0)
        return f.intProperty(QTextFormat::FontPixelSize) * 72.0 / 96.0;
    return m_defaultSize;
}

// Writes only words that differ from RTF defaults, so a run in the default font at 12 pt with no
// styling yields an empty array and writeRuns adds no group.
QByteArray Writer::charProps(const QTextCharFormat &f)
{
    QByteArray out;
    if (const int font = fontIndex(familyOf(f)); font != 0)
        appendNumber(out, "\\f", font);
    // Size in half-points; 24 (12 pt) is the RTF default and is left out. 10.5 pt gives 21, and
    // the value is kept between 1 and 3276.
    if (const int halfPoints = int(std::lround(sizeOf(f) * 2)); halfPoints != 24)
        appendNumber(out, "\\fs", std::clamp(halfPoints, 1, 3276));
    if (f.fontWeight() >= QFont::DemiBold)
        out += "\\b";
    if (f.fontItalic())
        out += "\\i";
    switch (f.underlineStyle()) {
    case QTextCharFormat::NoUnderline:
        if (f.fontUnderline())
            out += "\\ul";
        break;
    case QTextCharFormat::DashUnderline:
        out += "\\uldash";
        break;
    case QTextCharFormat::DotLine:
        out += "\\uld";
        break;
    case QTextCharFormat::DashDotLine:
        out += "\\uldashd";
        break;
    case QTextCharFormat::DashDotDotLine:
        out += "\\uldashdd";
        break;
    case QTextCharFormat::WaveUnderline:
        out += "\\ulwave";
        break;
    default:
        out += "\\ul";
        break;
    }
    if (f.fontStrikeOut())
        out += "\\strike";
    // Only brushes set on this format are written, so text without one keeps the automatic colour.
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
        appendNumber(out, "\\cf", colorIndex(f.foreground().color()));
    if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
        appendNumber(out, "\\highlight", colorIndex(f.background().color()));
    if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        out += "\\super";
    else if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
        out += "\\sub";
    if (f.hasProperty(QTextFormat::FontCapitalization)) {
        if (f.fontCapitalization() == QFont::AllUppercase)
            out += "\\caps";
        else if (f.fontCapitalization() == QFont::SmallCaps)
            out += "\\scaps";
    }
    // Custom flags read through the TextProperties helpers.
    if (isHidden(f))
        out += "\\v";
    if (isProtected(f))
        out += "\\protect";
    if (isDisabled(f))
        out += "\\disabled";
    return out;
}

void Writer::writeText(QByteArray &out, const QString &text, bool symbolFont) const
{
    const auto literal = [&out](int b) {
        // Backslash and braces get a backslash; printable ASCII passes; any other byte becomes \'
        // and two lowercase hex digits, so 0xE9 becomes \'e9.
        if (b == '\\' || b == '{' || b == '}') {
            out += '\\';
            out += char(b);
        } else if (b >= 0x20 && b < 0x80) {
            out += char(b);
        } else {
            static const char hex[] = "0123456789abcdef";
            out += "\\'";
            out += hex[(b >> 4) & 0xF];
            out += hex[b & 0xF];
        }
    };
    for (const QChar qc : text) {
        const char16_t ch = qc.unicode();
        // In a symbol font, printable characters go through unicodeToSymbol instead of the control
        // words and Windows-1252; U+2028 is kept out so it still becomes \line.
        if (symbolFont && ch >= 0x20 && ch != 0x2028) {
            const int b = unicodeToSymbol(ch);
            if (b >= 0x20) {
                literal(b);
                continue;
            }
        } else {
            switch (ch) {
            case u'\t':
                out += "\\tab ";
                continue;
            // Qt's line and paragraph separators inside a block both become a manual line break,
            // since paragraph ends come from writeBlock.
            case 0x2028:
            case 0x2029:
                out += "\\line ";
                continue;
            case 0x00A0:
                out += "\\~";
                continue;
            case 0x00AD:
                out += "\\-";
                continue;
            case 0x2011:
                out += "\\_";
                continue;
            case 0x000C:
                out += "\\page ";
                continue;
            // The object replacement character is dropped; image fragments are written by
            // writeImage and never reach this loop.
            case 0xFFFC:
                continue;
            default:
                break;
            }
            // Any other control character is dropped.
            if (ch < 0x20)
                continue;
            if (const int b = byte1252(ch); b >= 0) {
                literal(b);
                continue;
            }
        }
        // A signed 16-bit number and one fallback character for readers without Unicode.
        out += "\\u";
        out += QByteArray::number(int(qint16(ch)));
        out += '?';
    }
}

// Accepts the three variant types a document resource may hold; any other type, or no resource,
// gives a null image.
QImage Writer::resourceImage(const QString &name) const
{
    const QVariant resource = m_doc.resource(QTextDocument::ImageResource, QUrl(name));
    if (resource.userType() == QMetaType::QImage)
        return resource.value<QImage>();
    if (resource.userType() == QMetaType::QPixmap)
        return resource.value<QPixmap>().toImage();
    if (resource.userType() == QMetaType::QByteArray)
        return QImage::fromData(resource.toByteArray());
    return {};
}

void Writer::writeImage(const QTextImageFormat &format)
{
    // A stored OpaqueRtf byte array is copied into the body as it is, skipping all size handling.
    const QByteArray opaque = format.property(TextProperty::OpaqueRtf).toByteArray();
    if (!opaque.isEmpty()) {
        m_body += opaque;
        return;
    }
    QByteArray data = format.property(TextProperty::PictureData).toByteArray();
    QString kind = format.property(TextProperty::PictureKind).toString();
    QSize natural;
    // Stored bytes are reused only when their kind is png or jpeg; otherwise the resource image is
    // re-encoded as PNG.
    if (data.isEmpty() || (kind != QLatin1String("png") && kind != QLatin1String("jpeg"))) {
        const QImage image = resourceImage(format.name());
        // With no resource image either, the picture is left out altogether.
        if (image.isNull())
            return;
        data.clear();
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        kind = QStringLiteral("png");
        natural = image.size();
    } else {
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        // Reads the stored data only for its pixel size; unreadable data falls back to 1 x 1
        // below, which also keeps the ratios free of division by zero.
        natural = QImageReader(&buffer).size();
    }
    if (!natural.isValid())
        natural = QSize(1, 1);
    double w = format.hasProperty(QTextFormat::ImageWidth) ? format.width() : natural.width();
    double h = format.hasProperty(QTextFormat::ImageHeight) ? format.height() : natural.height();
    // One given side scales the other by the natural ratio: natural 200 x 100 with only a width of
    // 50 gives a height of 25, so \picwgoal750 and \pichgoal375.
    if (!format.hasProperty(QTextFormat::ImageHeight) && format.hasProperty(QTextFormat::ImageWidth))
        h = w * natural.height() / std::max(1, natural.width());
    if (!format.hasProperty(QTextFormat::ImageWidth) && format.hasProperty(QTextFormat::ImageHeight))
        w = h * natural.width() / std::max(1, natural.height());

    m_body += kind == QLatin1String("png") ? "{\\pict\\pngblip" : "{\\pict\\jpegblip";
    // \picw and \pich carry the natural pixel size; the goal words carry the shown size in twips.
    appendNumber(m_body, "\\picw", natural.width());
    appendNumber(m_body, "\\pich", natural.height());
    appendNumber(m_body, "\\picwgoal", pixelsToTwips(w));
    appendNumber(m_body, "\\pichgoal", pixelsToTwips(h));
    m_body += "\r\n";
    const QByteArray hex = data.toHex();
    for (qsizetype i = 0; i < hex.size(); i += 2 * kHexBytesPerLine) {
        m_body += hex.mid(i, 2 * kHexBytesPerLine);
        m_body += "\r\n";
    }
    m_body += '}';
}

QByteArray Writer::paragraphProps(const QTextBlock &block, int level)
{
    const QTextBlockFormat bf = block.blockFormat();
    // \pard resets paragraph properties, so each paragraph restates all of its own.
    QByteArray out = "\\pard";
    if (level > 0)
        out += "\\intbl";
    // \itap gives the nesting depth; depth 1 needs only \intbl, so \itap is written from depth 2.
    if (level > 1)
        appendNumber(out, "\\itap", level);
    if (bf.hasProperty(QTextFormat::BlockAlignment)) {
        // Trailing means right in a left-to-right paragraph and leading means right in a
        // right-to-left one; everything else that is not centred or justified becomes \ql.
        const Qt::Alignment a = bf.alignment() & Qt::AlignHorizontal_Mask;
        const bool rtl = bf.layoutDirection() == Qt::RightToLeft;
        if (a & Qt::AlignHCenter)
            out += "\\qc";
        else if (a & Qt::AlignJustify)
            out += "\\qj";
        else if ((a & Qt::AlignRight) || ((a & Qt::AlignTrailing) && !rtl) || ((a & Qt::AlignLeading) && rtl))
            out += "\\qr";
        else
            out += "\\ql";
    }
    const double indentWidth = m_doc.indentWidth();
    // List paragraphs get a hanging indent: level clamped to 1..9, left margin plus level times
    // the document's indent width. With a 40 px indent width, level 2 gives 80 px, so \li1200 and
    // \fi-360.
    if (QTextList *list = block.textList()) {
        const int listLevel = std::clamp(list->format().indent(), 1, 9);
        appendNumber(out, "\\fi", -360);
        appendNumber(out, "\\li", pixelsToTwips(bf.leftMargin() + listLevel * indentWidth));
        appendNumber(out, "\\ls", listIndex(list));
        appendNumber(out, "\\ilvl", listLevel - 1);
    } else {
        // Outside lists, block indent steps add to the left margin and the first-line indent is
        // written on its own; zero values are left out.
        if (const int li = pixelsToTwips(bf.leftMargin() + bf.indent() * indentWidth); li != 0)
            appendNumber(out, "\\li", clampTwips(li));
        if (const int fi = pixelsToTwips(bf.textIndent()); fi != 0)
            appendNumber(out, "\\fi", clampTwips(fi));
    }
    if (const int ri = pixelsToTwips(bf.rightMargin()); ri != 0)
        appendNumber(out, "\\ri", clampTwips(ri));
    // Space before and after is written only when positive.
    if (const int sb = pixelsToTwips(bf.topMargin()); sb > 0)
        appendNumber(out, "\\sb", clampTwips(sb));
    if (const int sa = pixelsToTwips(bf.bottomMargin()); sa > 0)
        appendNumber(out, "\\sa", clampTwips(sa));
    switch (bf.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
        // Proportional height is in percent and RTF counts 240 as single spacing: 150 gives
        // \sl360\slmult1.
        appendNumber(out, "\\sl", std::lround(bf.lineHeight() * 240.0 / 100.0));
        out += "\\slmult1";
        break;
    case QTextBlockFormat::MinimumHeight:
        appendNumber(out, "\\sl", clampTwips(pixelsToTwips(bf.lineHeight())));
        out += "\\slmult0";
        break;
    case QTextBlockFormat::FixedHeight:
        // A negative \sl asks for exactly that line height, where a positive one is a minimum.
        appendNumber(out, "\\sl", -clampTwips(pixelsToTwips(bf.lineHeight())));
        out += "\\slmult0";
        break;
    default:
        break;
    }
    // Left tabs need only \tx; other kinds put their type word before the position.
    for (const QTextOption::Tab &tab : bf.tabPositions()) {
        if (tab.type == QTextOption::RightTab)
            out += "\\tqr";
        else if (tab.type == QTextOption::CenterTab)
            out += "\\tqc";
        else if (tab.type == QTextOption::DelimiterTab)
            out += "\\tqdec";
        appendNumber(out, "\\tx", clampTwips(pixelsToTwips(tab.position)));
    }
    if (bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
        out += "\\pagebb";
    if (bf.layoutDirection() == Qt::RightToLeft)
        out += "\\rtlpar";
    return out;
}

void Writer::writeRuns(const QTextBlock &block)
{
    // Holds the target of the hyperlink field still open; it closes with three braces when the
    // target changes and after the last fragment, so links spanning several runs share one field.
    QString openHref;
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid())
            continue;
        const QTextCharFormat f = fragment.charFormat();
        const QString href = f.isAnchor() ? f.anchorHref() : QString();
        if (href != openHref) {
            if (!openHref.isEmpty())
                m_body += "}}}";
            if (!href.isEmpty()) {
                // Inside a field's quotes a backslash or a quote is escaped with a backslash.
                QString target = href;
                // A target of a"b is written inside the quotes as a\"b.
                target.replace(u'\\', QLatin1String("\\\\")).replace(u'"', QLatin1String("\\\""));
                m_body += "{\\field{\\*\\fldinst{HYPERLINK \"";
                writeText(m_body, target, false);
                m_body += "\"}}{\\fldrslt{";
            }
            openHref = href;
        }
        if (f.isImageFormat()) {
            const QTextImageFormat image = f.toImageFormat();
            // An image fragment holds one replacement character per image, so a fragment of length
            // 2 writes the picture twice.
            for (qsizetype i = 0; i < fragment.length(); ++i)
                writeImage(image);
            continue;
        }
        const QByteArray props = charProps(f);
        const bool symbol = isSymbolFamily(familyOf(f));
        if (props.isEmpty()) {
            writeText(m_body, fragment.text(), symbol);
        } else {
            m_body += '{';
            m_body += props;
            m_body += ' ';
            writeText(m_body, fragment.text(), symbol);
            m_body += '}';
        }
    }
    if (!openHref.isEmpty())
        m_body += "}}}";
}

void Writer::writeBlock(const QTextBlock &block, int level, const char *terminator)
{
    m_body += paragraphProps(block, level);
    m_body += ' ';
    // The list label goes in a \listtext group, followed by a tab that the \fi-360 hanging indent
    // lines up.
    if (block.textList()) {
        // The label for readers that do not draw lists themselves.
        m_body += "{\\listtext ";
        writeText(m_body, listItemLabel(block), false);
        m_body += "\\tab}";
    }
    writeRuns(block);
    // The block's own char format styles the paragraph mark, so the terminator is wrapped in a
    // group with those words.
    const QByteArray props = charProps(block.charFormat());
    if (props.isEmpty()) {
        m_body += terminator;
    } else {
        m_body += '{';
        m_body += props;
        m_body += terminator;
        m_body += '}';
    }
    m_body += "\r\n";
    if (block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter)
        m_body += "\\page\r\n";
}

bool Writer::writeCell(const QTextTableCell &cell, int level)
{
    bool nested = false;
    // The cell terminator depends on depth: \cell in a top-level table, \nestcell deeper.
    const char *cellEnd = level == 1 ? "\\cell" : "\\nestcell";
    for (QTextFrame::iterator it = cell.begin(); !it.atEnd();) {
        QTextFrame *child = it.currentFrame();
        const QTextBlock block = it.currentBlock();
        // The iterator moves on before the test below, so only the cell's last block ends with the
        // cell word and earlier ones end with \par.
        ++it;
        if (child) {
            // Nested tables are written in place one level deeper; other frames inside a cell are
            // skipped.
            if (auto *table = qobject_cast<QTextTable *>(child)) {
                writeTable(table, level + 1);
                nested = true;
            }
            continue;
        }
        writeBlock(block, level, it.atEnd() ? cellEnd : "\\par");
    }
    return nested;
}

bool Writer::writeTable(QTextTable *table, int level)
{
    const int rows = table->rows();
    const int cols = table->columns();
    const QTextTableFormat tf = table->format();
    // Any positive border width with a drawn style gives every cell single borders; otherwise no
    // borders are written.
    const bool border = tf.border() > 0 && tf.borderStyle() != QTextFrameFormat::BorderStyle_None;

    // Column widths in twips: fixed ones as they are, the rest share what is left of the text width.
    const QList<QTextLength> constraints = tf.columnWidthConstraints();
    std::vector<int> widths(size_t(cols), 0);
    int fixed = 0;
    int loose = 0;
    for (int c = 0; c < cols; ++c) {
        const QTextLength length = c < constraints.size() ? constraints.at(c) : QTextLength();
        // Fixed widths convert from pixels and percentages take their share of the assumed text
        // width, each at least 15 twips; 50% gives 4680.
        if (length.type() == QTextLength::FixedLength)
            widths[size_t(c)] = std::max(15, pixelsToTwips(length.rawValue()));
        else if (length.type() == QTextLength::PercentageLength)
            widths[size_t(c)] = std::max(15, int(kTextWidthTwips * length.rawValue() / 100.0));
        else
            ++loose;
        fixed += widths[size_t(c)];
    }
    // Columns without a width split what is left: three columns with one fixed at 1500 give the
    // other two (9360 - 1500) / 2 = 3930 each, never less than 360.
    for (int c = 0; c < cols; ++c)
        if (widths[size_t(c)] == 0)
            widths[size_t(c)] = std::max(360, (kTextWidthTwips - fixed) / std::max(1, loose));

    for (int r = 0; r < rows; ++r) {
        QByteArray rowDef = "\\trowd\\trgaph108\\trleft0";
        int right = 0;
        for (int c = 0; c < cols; ++c) {
            if (border)
                rowDef += "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10"
                          "\\clbrdrr\\brdrs\\brdrw10";
            const QTextTableCell cell = table->cellAt(r, c);
            const QBrush background = cell.format().background();
            if (cell.format().hasProperty(QTextFormat::BackgroundBrush) && background.style() != Qt::NoBrush)
                appendNumber(rowDef, "\\clcbpat", colorIndex(background.color()));
            // \cellx is each cell's right edge, a running sum capped at the same 31680 as
            // kMaxTwips: widths 1500 and 3930 give \cellx1500 then \cellx5430.
            right = std::min(right + widths[size_t(c)], 31680);
            appendNumber(rowDef, "\\cellx", right);
        }
        // Top-level rows give their definition before their cells; nested rows give it after them,
        // inside \nesttableprops.
        if (level == 1) {
            m_body += rowDef;
            m_body += "\r\n";
        }
        bool nested = false;
        for (int c = 0; c < cols; ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            // cellAt returns the spanning cell for a covered position, whose own row or column
            // differs, so the covered place gets an empty cell.
            if (cell.row() != r || cell.column() != c) {
                // A position covered by a merged cell: an empty cell keeps the columns in place.
                m_body += level == 1 ? "\\pard\\intbl\\cell\r\n"
                                     : "\\pard\\intbl\\itap" + QByteArray::number(level) + "\\nestcell\r\n";
                continue;
            }
            nested = writeCell(cell, level) || nested;
        }
        if (level == 1) {
            // After a nested table the row's own definition is repeated where the row ends.
            if (nested)
                m_body += "{" + rowDef + "\\row}\r\n";
            else
                m_body += "\\row\r\n";
        } else {
            // The \nonesttables paragraph is the part that readers which ignore nesting use in
            // place of the nested row.
            m_body += "{\\*\\nesttableprops" + rowDef + "\\nestrow}{\\nonesttables\\par}\r\n";
        }
    }
    return true;
}

// Other frames are walked through, so their blocks become top-level paragraphs and the frames
// leave no mark of their own.
void Writer::writeFrame(QTextFrame *frame)
{
    for (QTextFrame::iterator it = frame->begin(); !it.atEnd(); ++it) {
        if (QTextFrame *child = it.currentFrame()) {
            if (auto *table = qobject_cast<QTextTable *>(child))
                writeTable(table, 1);
            else
                writeFrame(child);
            continue;
        }
        writeBlock(it.currentBlock(), 0, "\\par");
    }
}

QByteArray Writer::header() const
{
    // The document is declared as Windows-1252 with font 0 as default, which is why writeText
    // escapes bytes in that code page.
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033\r\n{\\fonttbl";
    for (int i = 0; i < m_fonts.size(); ++i) {
        appendNumber(out, "{\\f", i);
        // Symbol families get character set 2; all others get 0.
        appendNumber(out, "\\fnil\\fcharset", isSymbolFamily(m_fonts.at(i)) ? 2 : 0);
        out += ' ';
        writeText(out, m_fonts.at(i), false);
        out += ";}";
    }
    out += "}\r\n";
    // The colour table is written only when a colour was used; its leading ';' is the automatic
    // entry 0.
    if (!m_colors.empty()) {
        out += "{\\colortbl ;";
        for (const QColor &c : m_colors) {
            appendNumber(out, "\\red", c.red());
            appendNumber(out, "\\green", c.green());
            appendNumber(out, "\\blue", c.blue());
            out += ';';
        }
        out += "}\r\n";
    }
    if (!m_lists.empty()) {
        out += "{\\*\\listtable\r\n";
        for (size_t i = 0; i < m_lists.size(); ++i) {
            const QTextListFormat lf = m_lists[i]->format();
            const QTextListFormat::Style style = lf.style();
            const bool bullet = style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle ||
                                style == QTextListFormat::ListSquare;
            int nfc = 0;
            // Maps the list style to a \levelnfc code; bullet styles take the bullet code and
            // anything else 0, plain numbers.
            switch (style) {
            case QTextListFormat::ListUpperRoman:
                nfc = 1;
                break;
            case QTextListFormat::ListLowerRoman:
                nfc = 2;
                break;
            case QTextListFormat::ListUpperAlpha:
                nfc = 3;
                break;
            case QTextListFormat::ListLowerAlpha:
                nfc = 4;
                break;
            default:
                nfc = bullet ? 23 : 0;
                break;
            }
            const int start = lf.hasProperty(TextProperty::ListStart) ? lf.intProperty(TextProperty::ListStart) : 1;
            const QString prefix = lf.numberPrefix();
            // Without its own suffix a numbered list uses ".", and the prefix defaults to what
            // numberPrefix returns.
            const QString suffix =
                lf.hasProperty(QTextFormat::ListNumberSuffix) ? lf.numberSuffix() : QStringLiteral(".");
            appendNumber(out, "{\\list\\listtemplateid", qint64(i + 1));
            // All nine levels share the list's style, start and text; they differ only in indent
            // and placeholder.
            for (int level = 0; level < 9; ++level) {
                appendNumber(out, "{\\listlevel\\levelnfc", nfc);
                appendNumber(out, "\\levelnfcn", nfc);
                appendNumber(out, "\\leveljc0\\leveljcn0\\levelfollow0\\levelstartat", start);
                out += "{\\leveltext";
                if (bullet) {
                    const QString mark = style == QTextListFormat::ListCircle   ? QStringLiteral("o")
                                         : style == QTextListFormat::ListSquare ? QStringLiteral("\u25AA")
                                                                                : QStringLiteral("\u2022");
                    // The first byte of \leveltext is its length: a bullet is one character.
                    out += "\\'01";
                    writeText(out, mark, false);
                    out += ";}{\\levelnumbers;}";
                } else {
                    // The length counts prefix, one placeholder byte and suffix: no prefix and "."
                    // give \'02, then \'00 as placeholder for level 0.
                    const int length = int(prefix.size() + 1 + suffix.size());
                    out += "\\'";
                    out += QByteArray::number(std::min(length, 255), 16).rightJustified(2, '0');
                    writeText(out, prefix, false);
                    out += "\\'0";
                    out += char('0' + level);
                    writeText(out, suffix, false);
                    out += ";}{\\levelnumbers\\'";
                    // \levelnumbers gives the 1-based position of the placeholder in the level
                    // text: just after the prefix, so \'01 with no prefix.
                    out += QByteArray::number(std::min<int>(int(prefix.size()) + 1, 255), 16).rightJustified(2, '0');
                    out += ";}";
                }
                appendNumber(out, "\\fi", -360);
                // Each level indents another 720 twips: level 0 gets \li720, level 2 \li2160.
                appendNumber(out, "\\li", 720 * (level + 1));
                out += "}\r\n";
            }
            appendNumber(out, "\\listid", qint64(i + 1));
            out += "}\r\n";
        }
        out += "}\r\n{\\*\\listoverridetable";
        // Each override maps \ls i + 1 to list i + 1, the numbers paragraphProps writes through
        // listIndex.
        for (size_t i = 0; i < m_lists.size(); ++i) {
            appendNumber(out, "{\\listoverride\\listid", qint64(i + 1));
            appendNumber(out, "\\listoverridecount0\\ls", qint64(i + 1));
            out += '}';
        }
        out += "}\r\n";
    }
    out += "{\\*\\generator Examora;}\\viewkind4\\uc1\r\n";
    return out;
}

QByteArray Writer::run()
{
    // Room for about two output bytes per character plus the header.
    m_body.reserve(m_doc.characterCount() * 2 + 1024);
    writeFrame(m_doc.rootFrame());
    // The header comes after the body is written, because the font, colour and list tables are
    // filled while writing it.
    QByteArray out = header();
    out += m_body;
    out += "}\r\n";
    return out;
}

} // namespace

QByteArray RtfWriter::write(const QTextDocument &document)
{
    // A fresh Writer per call, so no tables carry over from one document to the next.
    Writer writer(document);
    return writer.run();
}

} // namespace examora::richtext
