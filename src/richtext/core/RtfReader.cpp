#include "RtfReader.h"

#include <algorithm>
#include <climits>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <QColor>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include "CodePages.h"
#include "RtfUnits.h"
#include "TextProperties.h"

namespace examora::richtext {

namespace {

// Limits that keep hostile input from eating time or memory. Real documents stay far below them.
constexpr int kMaxDepth = 1000;   // groups deeper than this share their parent's state
constexpr int kMaxTableDepth = 8; // nested tables beyond this are flattened into the deepest
constexpr int kMaxColumns = 64;   // Word's own limit is 63
constexpr int kMaxTabs = 64;
constexpr int kMaxRowChunk = 256;  // rows are added in chunks; QTextTable re-indexes per addition
constexpr int kMaxTableRows = 500; // a longer table goes on as a new table: QTextTable slows down
                                   // with every row added or removed in proportion to its size
constexpr int kMaxUnicodeSkip = 16;
constexpr int kMaxNumberedItems = 200; // items per numbered QTextList; a longer one goes on in a new list
constexpr int kMaxBulletItems = 64;    // the same for bullets, which look the same either way
constexpr size_t kFormatCache = 16;
constexpr int kMaxFontSize = 3276;    // half-points
constexpr int kMaxPictureSide = 8000; // pixels shown
constexpr int kPlaceholderSide = 400; // pixels drawn for a placeholder before scaling
constexpr qsizetype kMaxPlaceholderPictures = 200;

enum class Dest : quint8
{
    Document, ///< text goes into the document
    Ignore,   ///< a container whose own text is dropped (its groups may hold real content)
    FontTable,
    ColorTable,
    Pict,
    FieldInst,
    ListTable,
    List,
    ListLevel,
    LevelText,
    LevelNumbers,
    ListOverrideTable,
    ListOverride,
    Pn,
    PnTextBefore,
    PnTextAfter,
    ListLabel, ///< \pntext or \listtext: the label a reader without list support shows
    NestTableProps,
};

bool capturesText(Dest d)
{
    return d == Dest::LevelText || d == Dest::LevelNumbers || d == Dest::PnTextBefore || d == Dest::PnTextAfter ||
           d == Dest::ListLabel;
}

// clang-format off
enum class Kw : quint16
{
    // destinations
    SkipDest, Object, Fonttbl, Colortbl, Pict, Shppict, Shprslt, Field, Fldinst, Fldrslt, Listtable, List,
    Listlevel, Leveltext, Levelnumbers, Listoverridetable, Listoverride, Pn, Pntxta, Pntxtb, Pntext, Listtext,
    Nesttableprops,
    // document
    Ansi, Mac, Pc, Pca, Ansicpg, Deff, Fcharset, Cpg, Red, Green, Blue, Uc, U, Bin,
    // character formats
    Plain, F, Fs, B, I, Ul, Ulnone, Uld, Uldash, Uldashd, Uldashdd, UlOther, Ulwave, Strike, Cf, Cb, Highlight,
    Chcbpat, Super, Sub, Nosupersub, Up, Dn, V, Protect, Disabled, Caps, Scaps,
    // characters
    Tab, Line, Emdash, Endash, Lquote, Rquote, Ldblquote, Rdblquote, Bullet, Emspace, Enspace, Qmspace, Zwj, Zwnj,
    Ltrmark, Rtlmark,
    // paragraphs
    Pard, Par, Sect, Page, Ql, Qr, Qc, Qj, Li, Ri, Fi, Sb, Sa, Sl, Slmult, Tx, Tb, Tqr, Tqc, Tqdec, Intbl, Itap,
    Ls, Ilvl, Pagebb, Rtlpar, Ltrpar,
    // old numbering
    Pnlvl, Pnlvlblt, Pnlvlbody, Pnlvlcont, Pndec, Pnucltr, Pnlcltr, Pnucrm, Pnlcrm, Pnstart,
    // Word lists
    Listid, Levelnfc, Levelstartat,
    // tables
    Trowd, Trleft, Cellx, Cell, Row, Nestcell, Nestrow, Clcbpat, CellBorder, RowBorder, ParaBorder, BorderStyle,
    BorderNone,
    // pictures
    Pngblip, Jpegblip, Emfblip, Wmetafile, Macpict, Pmmetafile, Dibitmap, Wbitmap, Picw, Pich, Picwgoal,
    Pichgoal, Picscalex, Picscaley
};
// clang-format on

const std::unordered_map<std::string_view, Kw> &keywords()
{
    static const std::unordered_map<std::string_view, Kw> table = [] {
        // clang-format off
        std::unordered_map<std::string_view, Kw> t{
            {"object", Kw::Object}, {"fonttbl", Kw::Fonttbl}, {"colortbl", Kw::Colortbl}, {"pict", Kw::Pict},
            {"shppict", Kw::Shppict}, {"shprslt", Kw::Shprslt}, {"field", Kw::Field}, {"fldinst", Kw::Fldinst},
            {"fldrslt", Kw::Fldrslt}, {"listtable", Kw::Listtable}, {"list", Kw::List}, {"listlevel", Kw::Listlevel},
            {"leveltext", Kw::Leveltext}, {"levelnumbers", Kw::Levelnumbers},
            {"listoverridetable", Kw::Listoverridetable}, {"listoverride", Kw::Listoverride}, {"pn", Kw::Pn},
            {"pntxta", Kw::Pntxta}, {"pntxtb", Kw::Pntxtb}, {"pntext", Kw::Pntext}, {"listtext", Kw::Listtext},
            {"nesttableprops", Kw::Nesttableprops},

            {"ansi", Kw::Ansi}, {"mac", Kw::Mac}, {"pc", Kw::Pc}, {"pca", Kw::Pca}, {"ansicpg", Kw::Ansicpg},
            {"deff", Kw::Deff}, {"fcharset", Kw::Fcharset}, {"cpg", Kw::Cpg}, {"red", Kw::Red}, {"green", Kw::Green},
            {"blue", Kw::Blue}, {"uc", Kw::Uc}, {"u", Kw::U}, {"bin", Kw::Bin},

            {"plain", Kw::Plain}, {"f", Kw::F}, {"fs", Kw::Fs}, {"b", Kw::B}, {"i", Kw::I}, {"ul", Kw::Ul},
            {"ulnone", Kw::Ulnone}, {"uld", Kw::Uld}, {"uldash", Kw::Uldash}, {"uldashd", Kw::Uldashd},
            {"uldashdd", Kw::Uldashdd}, {"uldb", Kw::UlOther}, {"ulth", Kw::UlOther}, {"ulw", Kw::UlOther},
            {"ulthd", Kw::UlOther}, {"ulthdash", Kw::UlOther}, {"ulldash", Kw::UlOther}, {"ulthldash", Kw::UlOther},
            {"ulwave", Kw::Ulwave}, {"ulhwave", Kw::Ulwave}, {"ululdbwave", Kw::Ulwave}, {"strike", Kw::Strike},
            {"striked", Kw::Strike}, {"cf", Kw::Cf}, {"cb", Kw::Cb}, {"highlight", Kw::Highlight},
            {"chcbpat", Kw::Chcbpat}, {"super", Kw::Super}, {"sub", Kw::Sub}, {"nosupersub", Kw::Nosupersub},
            {"up", Kw::Up}, {"dn", Kw::Dn}, {"v", Kw::V}, {"protect", Kw::Protect}, {"disabled", Kw::Disabled}, {"caps", Kw::Caps},
            {"scaps", Kw::Scaps},

            {"tab", Kw::Tab}, {"line", Kw::Line}, {"lbr", Kw::Line}, {"emdash", Kw::Emdash}, {"endash", Kw::Endash},
            {"lquote", Kw::Lquote}, {"rquote", Kw::Rquote}, {"ldblquote", Kw::Ldblquote},
            {"rdblquote", Kw::Rdblquote}, {"bullet", Kw::Bullet}, {"emspace", Kw::Emspace}, {"enspace", Kw::Enspace},
            {"qmspace", Kw::Qmspace}, {"zwj", Kw::Zwj}, {"zwnj", Kw::Zwnj}, {"ltrmark", Kw::Ltrmark},
            {"rtlmark", Kw::Rtlmark},

            {"pard", Kw::Pard}, {"par", Kw::Par}, {"sect", Kw::Sect}, {"column", Kw::Sect}, {"page", Kw::Page},
            {"ql", Kw::Ql}, {"qr", Kw::Qr}, {"qc", Kw::Qc}, {"qj", Kw::Qj}, {"qd", Kw::Qj}, {"li", Kw::Li},
            {"lin", Kw::Li}, {"ri", Kw::Ri}, {"rin", Kw::Ri}, {"fi", Kw::Fi}, {"sb", Kw::Sb}, {"sa", Kw::Sa},
            {"sl", Kw::Sl}, {"slmult", Kw::Slmult}, {"tx", Kw::Tx}, {"tb", Kw::Tb}, {"tqr", Kw::Tqr},
            {"tqc", Kw::Tqc}, {"tqdec", Kw::Tqdec}, {"intbl", Kw::Intbl}, {"itap", Kw::Itap}, {"ls", Kw::Ls},
            {"ilvl", Kw::Ilvl}, {"pagebb", Kw::Pagebb}, {"rtlpar", Kw::Rtlpar}, {"ltrpar", Kw::Ltrpar},

            {"pnlvl", Kw::Pnlvl}, {"pnlvlblt", Kw::Pnlvlblt}, {"pnlvlbody", Kw::Pnlvlbody},
            {"pnlvlcont", Kw::Pnlvlcont}, {"pndec", Kw::Pndec}, {"pnucltr", Kw::Pnucltr}, {"pnlcltr", Kw::Pnlcltr},
            {"pnucrm", Kw::Pnucrm}, {"pnlcrm", Kw::Pnlcrm}, {"pnstart", Kw::Pnstart},

            {"listid", Kw::Listid}, {"levelnfc", Kw::Levelnfc}, {"levelnfcn", Kw::Levelnfc},
            {"levelstartat", Kw::Levelstartat},

            {"trowd", Kw::Trowd}, {"trleft", Kw::Trleft}, {"cellx", Kw::Cellx}, {"cell", Kw::Cell}, {"row", Kw::Row},
            {"nestcell", Kw::Nestcell}, {"nestrow", Kw::Nestrow}, {"clcbpat", Kw::Clcbpat},
            {"clbrdrt", Kw::CellBorder}, {"clbrdrl", Kw::CellBorder}, {"clbrdrb", Kw::CellBorder},
            {"clbrdrr", Kw::CellBorder}, {"trbrdrt", Kw::RowBorder}, {"trbrdrl", Kw::RowBorder},
            {"trbrdrb", Kw::RowBorder}, {"trbrdrr", Kw::RowBorder}, {"trbrdrh", Kw::RowBorder},
            {"trbrdrv", Kw::RowBorder}, {"brdrt", Kw::ParaBorder}, {"brdrb", Kw::ParaBorder},
            {"brdrl", Kw::ParaBorder}, {"brdrr", Kw::ParaBorder}, {"box", Kw::ParaBorder},
            {"brdrbtw", Kw::ParaBorder}, {"brdrbar", Kw::ParaBorder}, {"brdrnone", Kw::BorderNone},

            {"pngblip", Kw::Pngblip}, {"jpegblip", Kw::Jpegblip}, {"emfblip", Kw::Emfblip},
            {"wmetafile", Kw::Wmetafile}, {"macpict", Kw::Macpict}, {"pmmetafile", Kw::Pmmetafile},
            {"dibitmap", Kw::Dibitmap}, {"wbitmap", Kw::Wbitmap}, {"picw", Kw::Picw}, {"pich", Kw::Pich},
            {"picwgoal", Kw::Picwgoal}, {"pichgoal", Kw::Pichgoal}, {"picscalex", Kw::Picscalex},
            {"picscaley", Kw::Picscaley}
        };
        // clang-format on
        // Destinations whose content is never shown: page furniture, document data, alternatives
        // for readers that lack a feature this reader has.
        // clang-format off
        const char *const skipped[] = {
            "stylesheet", "info", "header", "headerl", "headerr", "headerf", "footer", "footerl", "footerr",
            "footerf", "footnote", "annotation", "atnid", "atnauthor", "atndate", "atnref", "atntime", "atrfstart",
            "atrfend", "ftnsep", "ftnsepc", "ftncn", "aftnsep", "aftnsepc", "aftncn", "nonshppict", "nonesttables",
            "listname", "lfolevel", "pnseclvl", "shpinst", "do", "picprop", "blipuid", "xe", "tc", "txe", "rxe",
            "bkmkstart", "bkmkend", "pgdsctbl", "filetbl", "revtbl", "rsidtbl", "mmathPr", "themedata",
            "colorschememapping", "latentstyles", "datastore", "xmlnstbl", "comment", "template", "docvar",
            "userprops", "fchars", "lchars", "password", "passwordhash", "protusertbl", "background", "generator",
            "upr", "result", "objdata", "objclass", "objname", "panose", "falt", "fname", "wgrffmtfilter",
            "formfield", "datafield", "fldtype", "mhtmltag", "htmltag", "listpicture", "pgptbl", "oldcprops",
            "oldpprops", "oldtprops", "oldsprops", "defchp", "defpap", "keywords", "subject", "title", "author",
            "operator", "company", "manager", "category", "doccomm", "hlinkbase", "buptim", "creatim", "printim",
            "revtim", "ebcstart", "ebcend", "sp", "sn", "sv", "factoidname", "xmlopen", "xmlclose", "xmlattrname",
            "xmlattrvalue", "ud"
        };
        // clang-format on
        for (const char *name : skipped)
            t.emplace(name, Kw::SkipDest);
        for (const char *name :
             {"brdrs",      "brdrth",     "brdrsh",       "brdrdb",        "brdrdot",     "brdrdash",
              "brdrhair",   "brdrinset",  "brdroutset",   "brdrtriple",    "brdrdashsm",  "brdrdashd",
              "brdrdashdd", "brdrwavy",   "brdrwavydb",   "brdremboss",    "brdrengrave", "brdrframe",
              "brdrthtnsg", "brdrtnthsg", "brdrtnthtnsg", "brdrdashdotstr"})
            t.emplace(name, Kw::BorderStyle);
        return t;
    }();
    return table;
}

bool isDestinationWord(Kw kw)
{
    return kw <= Kw::Nesttableprops;
}

// ------------------------------------------------------------------------------------------------

struct CharState
{
    int font = -1; ///< -1: the document's default font
    int size = 24; ///< half-points
    int fg = 0;
    int bg = 0;
    int highlight = 0;
    QTextCharFormat::UnderlineStyle underline = QTextCharFormat::NoUnderline;
    QTextCharFormat::VerticalAlignment vertical = QTextCharFormat::AlignNormal;
    bool bold = false;
    bool italic = false;
    bool strike = false;
    bool hidden = false;
    bool protect = false;
    bool disabled = false;
    bool caps = false;
    bool smallCaps = false;
    QString href;

    bool operator==(const CharState &o) const
    {
        return font == o.font && size == o.size && fg == o.fg && bg == o.bg && highlight == o.highlight &&
               underline == o.underline && vertical == o.vertical && bold == o.bold && italic == o.italic &&
               strike == o.strike && hidden == o.hidden && protect == o.protect && disabled == o.disabled &&
               caps == o.caps && smallCaps == o.smallCaps && href == o.href;
    }
};

/** Old-style (\pn) numbering of one paragraph. */
struct PnState
{
    enum Kind : quint8
    {
        None,
        Bullet,
        Numbered,
        Continue
    };
    Kind kind = None;
    int level = 1;
    QTextListFormat::Style style = QTextListFormat::ListDecimal;
    int start = 1;
    QString before;
    QString after;
};

struct ParaState
{
    Qt::Alignment align = {};
    int li = 0;
    int ri = 0;
    int fi = 0;
    int sb = 0;
    int sa = 0;
    int sl = 0;
    bool slmult = false;
    QList<QTextOption::Tab> tabs;
    QTextOption::TabType nextTabType = QTextOption::LeftTab;
    bool intbl = false;
    int itap = 0;
    int ls = 0;
    int ilvl = 0;
    PnState pn;
    bool pagebb = false;
    bool rtl = false;
};

struct GroupState
{
    Dest dest = Dest::Document;
    bool destOwner = false; ///< this group's own control word set dest
    CharState chr;
    ParaState para;
    int uc = 1;
    int fieldIndex = -1;
    bool fieldInDocument = false;
    int codePage = 1252;
    const char16_t *table = nullptr; ///< single-byte table of codePage; nullptr for double-byte pages
    qsizetype groupStart = 0;
};

struct FontEntry
{
    QString name;
    int charset = -1;
    int cpg = 0;
    int codePage = 1252;
};

struct ListLevelDef
{
    bool none = false;
    QTextListFormat::Style style = QTextListFormat::ListDecimal;
    QString prefix;
    QString suffix = QStringLiteral(".");
    int start = 1;
};

struct ListDef
{
    qint64 id = 0;
    std::vector<ListLevelDef> levels;
};

struct CellDef
{
    int right = 0;
    int shading = 0;
};

struct TableContext
{
    QPointer<QTextTable> table;
    int row = 0;
    int col = 0;
    int rowsAllocated = 1;
    bool rowEnded = false;
    bool cellPending = false;
    bool widthsSet = false;
    bool borders = false;
    QList<int> widths; ///< twips
};

enum class PictKind : quint8
{
    Unknown,
    Png,
    Jpeg,
    Emf,
    Wmf,
    Mac,
    Os2,
    Dib,
    Bmp
};

struct PictState
{
    PictKind kind = PictKind::Unknown;
    int picw = 0;
    int pich = 0;
    int wgoal = 0;
    int hgoal = 0;
    int scalex = 100;
    int scaley = 100;
    QByteArray data;
    int pendingNibble = -1;
};

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

QTextListFormat::Style bulletStyle(QChar bullet)
{
    switch (bullet.unicode()) {
    case u'o':
    case 0xF06F:
    case 0x25E6:
    case 0x25CB:
        return QTextListFormat::ListCircle;
    case 0xA7:
    case 0xF0A7:
    case 0xF06E:
    case 0x25AA:
    case 0x25A0:
        return QTextListFormat::ListSquare;
    default:
        return QTextListFormat::ListDisc;
    }
}

/** The target of a HYPERLINK field instruction; empty for other fields. */
QString hyperlinkTarget(const QString &instruction)
{
    const QString inst = instruction.trimmed();
    if (!inst.startsWith(QLatin1String("HYPERLINK"), Qt::CaseInsensitive))
        return {};
    qsizetype i = 9;
    const qsizetype n = inst.size();
    QString url;
    QString bookmark;
    bool haveUrl = false;
    bool nextIsBookmark = false;
    bool nextIsArgument = false;
    while (i < n) {
        while (i < n && inst.at(i).isSpace())
            ++i;
        if (i >= n)
            break;
        if (inst.at(i) == u'\\' && i + 1 < n && inst.at(i + 1).isLetter()) {
            const QChar sw = inst.at(i + 1).toLower();
            nextIsBookmark = sw == u'l';
            nextIsArgument = sw == u'o' || sw == u't';
            i += 2;
            continue;
        }
        QString token;
        if (inst.at(i) == u'"') {
            ++i;
            while (i < n && inst.at(i) != u'"') {
                // Field codes escape a backslash or a quote inside quotes with a backslash.
                if (inst.at(i) == u'\\' && i + 1 < n && (inst.at(i + 1) == u'\\' || inst.at(i + 1) == u'"'))
                    ++i;
                token.append(inst.at(i));
                ++i;
            }
            ++i;
        } else {
            while (i < n && !inst.at(i).isSpace())
                token.append(inst.at(i++));
        }
        if (nextIsBookmark)
            bookmark = token;
        else if (!nextIsArgument && !haveUrl) {
            url = token;
            haveUrl = true;
        }
        nextIsBookmark = nextIsArgument = false;
    }
    if (!bookmark.isEmpty())
        url += u'#' + bookmark;
    return url;
}

QImage placeholderImage(int width, int height, const QString &label)
{
    const double scale = std::min(1.0, double(kPlaceholderSide) / std::max(width, height));
    const int w = std::max(8, int(width * scale));
    const int h = std::max(8, int(height * scale));
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(0xEE, 0xEE, 0xEE));
    QPainter p(&image);
    p.setPen(QPen(QColor(0x99, 0x99, 0x99), 1));
    p.drawRect(0, 0, w - 1, h - 1);
    p.setPen(QPen(QColor(0xCC, 0xCC, 0xCC), 1));
    p.drawLine(0, 0, w - 1, h - 1);
    p.drawLine(0, h - 1, w - 1, 0);
    // Text needs fonts, which only a GUI application has.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()) && w >= 40 && h >= 16) {
        QFont font = p.font();
        font.setPixelSize(std::clamp(h / 5, 9, 16));
        p.setFont(font);
        p.setPen(QColor(0x55, 0x55, 0x55));
        p.drawText(QRect(0, 0, w, h), Qt::AlignCenter, label + QStringLiteral("\n%1 × %2").arg(width).arg(height));
    }
    return image;
}

// ------------------------------------------------------------------------------------------------

class Parser
{
public:
    Parser(const QByteArray &data, QTextDocument *doc)
        : m_bytes(data), m_data(m_bytes.constData()), m_size(m_bytes.size()), m_doc(doc), m_cursor(doc)
    {
    }

    RtfReadResult run();

private:
    // tokens
    void parse();
    void controlWord();
    void controlSymbol(char c);
    void word(Kw kw, bool hasParam, int param);
    int readParam(bool &hasParam);
    void openGroup();
    void closeGroup();
    void skipGroup();
    void bytes(const char *begin, const char *end);
    void byte(uchar b);
    void unicodeChar(int value);
    void emitChar(char16_t ch);
    void flushBytes();

    // state
    void setDestination(Dest dest);
    void updateCodePage();
    int codePageOfFont(int font) const;
    const FontEntry *font(int index) const;
    void finishFontName();
    int fontNameCodePage() const;
    void fontNameChar(char16_t ch);
    void endDestination(const GroupState &closing);

    // document
    void ensureRun();
    void flushRun();
    void prepareForContent(int minLevel = 0);
    int tableLevel(int minLevel) const;
    void openTable();
    void closeTable();
    void settle(TableContext &t);
    void finishParagraph(int minLevel = 0);
    void endCell(int level);
    void endRow(int level);
    void pageBreak();
    /** Where a paragraph goes in a list: slot is null for a paragraph outside any list. */
    struct ListPlan
    {
        mutable QTextListFormat format;
        int level = 1;
        QPointer<QTextList> *slot = nullptr;
    };
    ListPlan planList(const ParaState &para);
    void attachToList(const ListPlan &plan);
    QTextBlockFormat blockFormat(const ParaState &para) const;
    const QTextCharFormat &charFormat(const CharState &chr);
    QColor color(int index) const;
    void emitPicture(const PictState &pict, QByteArrayView rawGroup);
    void emitOpaque(QByteArrayView rawGroup, const QString &label, int width, int height);
    void insertImage(const QImage &image, QTextImageFormat format);

    const QByteArray m_bytes; ///< holds the input for as long as m_data points into it
    const char *m_data;
    qsizetype m_size;
    qsizetype m_pos = 0;
    QTextDocument *m_doc;
    QTextCursor m_cursor;
    CodePageDecoder m_decoder;

    GroupState m_state;
    std::vector<GroupState> m_stack;
    int m_excess = 0;
    bool m_started = false;
    bool m_finished = false;
    bool m_starPending = false;
    int m_skipChars = 0;
    QByteArray m_pendingBytes; ///< double-byte text waiting for its trail bytes

    int m_ansiCodePage = 1252;
    int m_defaultFont = 0;
    QHash<int, FontEntry> m_fonts;
    int m_fontEntry = -1;
    QByteArray m_fontName;
    QString m_fontNameText;
    std::vector<QColor> m_colors;
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colorSet = false;

    QString m_capture;
    QString m_listLabel;
    std::vector<QString> m_fields;

    ListLevelDef m_level;
    ListDef m_list;
    qint64 m_overrideListId = 0;
    int m_overrideLs = 0;
    QHash<qint64, ListDef> m_listDefs;
    QHash<int, qint64> m_overrides;
    QHash<qint64, QPointer<QTextList>> m_wordNumbered;
    QHash<qint64, QPointer<QTextList>> m_wordBullets;
    QHash<int, QPointer<QTextList>> m_pnLists;
    QHash<QTextList *, int> m_listItems;

    PictState m_pict;
    int m_imageCount = 0;
    QHash<QString, QImage> m_placeholders;
    QImage m_plainPlaceholder;

    std::vector<TableContext> m_tables;
    std::vector<CellDef> m_rowDefs;
    int m_rowLeft = 0;
    int m_cellShading = 0;
    bool m_rowBorders = false;
    enum class BorderTarget : quint8
    {
        None,
        Cell,
        Row,
        Para
    } m_borderTarget = BorderTarget::None;

    QString m_run;
    CharState m_runChar;
    bool m_charDirty = true;
    bool m_runHasSurrogate = false;
    bool m_needBlock = false;
    bool m_blockHasContent = false;
    bool m_breakBefore = false;

    std::vector<std::pair<CharState, QTextCharFormat>> m_formats;
    size_t m_nextFormat = 0;
};

RtfReadResult Parser::run()
{
    RtfReadResult result;
    const bool undo = m_doc->isUndoRedoEnabled();
    m_doc->setUndoRedoEnabled(false);
    m_doc->clear();
    m_cursor = QTextCursor(m_doc);
    m_cursor.beginEditBlock();
    m_formats.reserve(kFormatCache);
    updateCodePage();
    parse();
    flushBytes();
    if (!m_run.isEmpty() || m_blockHasContent || !m_listLabel.isEmpty())
        finishParagraph();
    while (!m_tables.empty())
        closeTable();
    m_cursor.endEditBlock();
    m_doc->setUndoRedoEnabled(undo);
    m_doc->setModified(false);
    result.complete = m_finished;
    return result;
}

void Parser::parse()
{
    while (m_pos < m_size && !m_finished) {
        const char c = m_data[m_pos];
        switch (c) {
        case '{':
            openGroup();
            break;
        case '}':
            ++m_pos;
            closeGroup();
            break;
        case '\\':
            controlWord();
            break;
        case '\r':
        case '\n':
            ++m_pos;
            break;
        default: {
            const qsizetype start = m_pos;
            while (m_pos < m_size) {
                const char d = m_data[m_pos];
                if (d == '{' || d == '}' || d == '\\' || d == '\r' || d == '\n')
                    break;
                ++m_pos;
            }
            bytes(m_data + start, m_data + m_pos);
        }
        }
    }
}

int Parser::readParam(bool &hasParam)
{
    hasParam = false;
    if (m_pos >= m_size)
        return 0;
    bool negative = false;
    if (m_data[m_pos] == '-' && m_pos + 1 < m_size && isDigit(m_data[m_pos + 1])) {
        negative = true;
        ++m_pos;
    }
    qint64 value = 0;
    while (m_pos < m_size && isDigit(m_data[m_pos])) {
        // Saturate: absurd numbers become the largest value and are then clamped by their user.
        if (value < qint64(INT_MAX) + 1)
            value = value * 10 + (m_data[m_pos] - '0');
        hasParam = true;
        ++m_pos;
    }
    if (negative)
        value = -value;
    return int(std::clamp<qint64>(value, INT_MIN, INT_MAX));
}

void Parser::controlWord()
{
    ++m_pos; // the backslash
    if (m_pos >= m_size)
        return;
    const char c = m_data[m_pos];
    if (!isLetter(c)) {
        ++m_pos;
        controlSymbol(c);
        return;
    }
    const qsizetype start = m_pos;
    while (m_pos < m_size && isLetter(m_data[m_pos]))
        ++m_pos;
    const std::string_view name(m_data + start, size_t(std::min<qsizetype>(m_pos - start, 32)));
    bool hasParam = false;
    const int param = readParam(hasParam);
    if (m_pos < m_size && m_data[m_pos] == ' ')
        ++m_pos;

    flushBytes();
    const auto &table = keywords();
    const auto it = table.find(name);
    const bool star = m_starPending;
    m_starPending = false;
    if (it == table.end()) {
        // An unknown destination marked with \* is skipped whole; other unknown words are ignored.
        if (star)
            skipGroup();
        else if (m_skipChars > 0)
            m_skipChars = 0;
        return;
    }
    if (name == "bin") {
        // Binary data: pictures keep it, everywhere else it is passed over. A length beyond the
        // end of the input takes what is there.
        const qsizetype n = hasParam && param > 0 ? std::min<qsizetype>(param, m_size - m_pos) : 0;
        if (m_state.dest == Dest::Pict)
            m_pict.data.append(m_data + m_pos, n);
        m_pos += n;
        return;
    }
    if (star && !isDestinationWord(it->second)) {
        skipGroup();
        return;
    }
    m_skipChars = 0;
    word(it->second, hasParam, param);
}

void Parser::controlSymbol(char c)
{
    switch (c) {
    case '\'': {
        int value = -1;
        if (m_pos + 1 < m_size) {
            const int hi = hexValue(m_data[m_pos]);
            const int lo = hexValue(m_data[m_pos + 1]);
            if (hi >= 0 && lo >= 0) {
                value = hi * 16 + lo;
                m_pos += 2;
            }
        }
        if (value < 0)
            return;
        if (m_skipChars > 0) {
            --m_skipChars;
            return;
        }
        byte(uchar(value));
        return;
    }
    case '*':
        m_starPending = true;
        return;
    case '\\':
    case '{':
    case '}':
        if (m_skipChars > 0) {
            --m_skipChars;
            return;
        }
        byte(uchar(c));
        return;
    case '\r':
    case '\n':
        // A backslash before a line end is a paragraph end.
        flushBytes();
        m_skipChars = 0;
        word(Kw::Par, false, 0);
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

void Parser::openGroup()
{
    flushBytes();
    m_skipChars = 0;
    const qsizetype start = m_pos;
    ++m_pos;
    if (!m_started) {
        m_started = true;
        m_state.groupStart = start;
        m_stack.push_back(m_state);
        return;
    }
    if (int(m_stack.size()) >= kMaxDepth) {
        ++m_excess;
        return;
    }
    m_stack.push_back(m_state);
    m_state.destOwner = false;
    m_state.groupStart = start;
}

void Parser::closeGroup()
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
    m_charDirty = true;
    if (closing.destOwner || closing.dest != m_state.dest)
        endDestination(closing);
    if (m_stack.empty())
        m_finished = true; // the document's own group is closed: what follows is not RTF
}

void Parser::skipGroup()
{
    // Passes over the rest of the current group without interpreting it, then closes it.
    int depth = 1;
    while (m_pos < m_size) {
        const char c = m_data[m_pos];
        if (c == '\\') {
            ++m_pos;
            if (m_pos >= m_size)
                break;
            if (isLetter(m_data[m_pos])) {
                const qsizetype start = m_pos;
                while (m_pos < m_size && isLetter(m_data[m_pos]))
                    ++m_pos;
                const std::string_view name(m_data + start, size_t(m_pos - start));
                bool hasParam = false;
                const int param = readParam(hasParam);
                if (m_pos < m_size && m_data[m_pos] == ' ')
                    ++m_pos;
                if (name == "bin" && hasParam && param > 0)
                    m_pos += std::min<qsizetype>(param, m_size - m_pos);
            } else {
                ++m_pos;
            }
            continue;
        }
        ++m_pos;
        if (c == '{') {
            ++depth;
        } else if (c == '}' && --depth == 0) {
            closeGroup();
            return;
        }
    }
}

void Parser::bytes(const char *begin, const char *end)
{
    while (m_skipChars > 0 && begin < end) {
        ++begin;
        --m_skipChars;
    }
    if (begin == end)
        return;
    switch (m_state.dest) {
    case Dest::Document:
        if (!m_state.table) {
            m_pendingBytes.append(begin, end - begin);
            return;
        }
        ensureRun();
        for (const char *p = begin; p < end; ++p) {
            const char16_t ch = m_state.table[uchar(*p)];
            if (ch >= 0x20 || ch == u'\t')
                m_run.append(QChar(ch));
        }
        return;
    case Dest::Pict:
        for (const char *p = begin; p < end; ++p) {
            const int v = hexValue(*p);
            if (v < 0)
                continue;
            if (m_pict.pendingNibble < 0) {
                m_pict.pendingNibble = v;
            } else {
                m_pict.data.append(char(m_pict.pendingNibble * 16 + v));
                m_pict.pendingNibble = -1;
            }
        }
        return;
    default:
        for (const char *p = begin; p < end; ++p)
            byte(uchar(*p));
    }
}

void Parser::byte(uchar b)
{
    switch (m_state.dest) {
    case Dest::FontTable:
        if (b == ';')
            finishFontName();
        else
            m_fontName.append(char(b));
        return;
    case Dest::ColorTable:
        if (b == ';') {
            m_colors.push_back(m_colorSet ? QColor(m_red, m_green, m_blue) : QColor());
            m_red = m_green = m_blue = 0;
            m_colorSet = false;
        }
        return;
    case Dest::Pict: {
        const char c = char(b);
        bytes(&c, &c + 1);
        return;
    }
    case Dest::Document:
    case Dest::FieldInst:
    case Dest::LevelText:
    case Dest::LevelNumbers:
    case Dest::PnTextBefore:
    case Dest::PnTextAfter:
    case Dest::ListLabel:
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

void Parser::flushBytes()
{
    if (m_pendingBytes.isEmpty())
        return;
    const QString text = m_decoder.decode(m_state.codePage, m_pendingBytes);
    m_pendingBytes.clear();
    for (const QChar ch : text)
        emitChar(ch.unicode());
}

void Parser::unicodeChar(int value)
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

void Parser::emitChar(char16_t ch)
{
    switch (m_state.dest) {
    case Dest::Document:
        if (ch < 0x20 && ch != u'\t')
            return;
        ensureRun();
        if (QChar::isSurrogate(ch))
            m_runHasSurrogate = true;
        m_run.append(QChar(ch));
        return;
    case Dest::FieldInst:
        if (m_state.fieldIndex >= 0)
            m_fields[size_t(m_state.fieldIndex)].append(QChar(ch));
        return;
    case Dest::FontTable:
        if (m_fontEntry >= 0 && ch >= 0x20)
            fontNameChar(ch);
        return;
    default:
        if (capturesText(m_state.dest))
            m_capture.append(QChar(ch));
        return;
    }
}

// ------------------------------------------------------------------------------------------------

const FontEntry *Parser::font(int index) const
{
    const auto it = m_fonts.constFind(index < 0 ? m_defaultFont : index);
    return it == m_fonts.constEnd() ? nullptr : &it.value();
}

int Parser::codePageOfFont(int index) const
{
    const FontEntry *entry = font(index);
    return entry ? entry->codePage : m_ansiCodePage;
}

void Parser::updateCodePage()
{
    const int cp = codePageOfFont(m_state.chr.font);
    if (cp == m_state.codePage && (m_state.table || CodePageDecoder::isDoubleByte(cp)))
        return;
    m_state.codePage = cp;
    m_state.table = m_decoder.singleByteTable(cp);
}

int Parser::fontNameCodePage() const
{
    const auto it = m_fonts.constFind(m_fontEntry);
    if (it == m_fonts.constEnd())
        return m_ansiCodePage;
    const int cp = it->cpg > 0        ? it->cpg
                   : it->charset >= 0 ? codePageForCharset(it->charset, m_ansiCodePage)
                                      : m_ansiCodePage;
    // Font names are written in the font's own code page; the symbol layouts only concern the text.
    return (cp == SymbolCodePage || cp == DingbatCodePage) ? 1252 : cp;
}

void Parser::fontNameChar(char16_t ch)
{
    if (!m_fontName.isEmpty()) {
        m_fontNameText += m_decoder.decode(fontNameCodePage(), m_fontName);
        m_fontName.clear();
    }
    m_fontNameText.append(QChar(ch));
}

void Parser::finishFontName()
{
    if (m_fontEntry < 0) {
        m_fontName.clear();
        m_fontNameText.clear();
        return;
    }
    const QString name = (m_fontNameText + m_decoder.decode(fontNameCodePage(), m_fontName)).trimmed();
    FontEntry &entry = m_fonts[m_fontEntry];
    int cp = entry.cpg > 0        ? entry.cpg
             : entry.charset >= 0 ? codePageForCharset(entry.charset, m_ansiCodePage)
                                  : m_ansiCodePage;
    entry.name = name;
    const QString lower = name.toLower();
    if (lower == QLatin1String("symbol"))
        cp = SymbolCodePage;
    else if (cp == SymbolCodePage &&
             (lower.startsWith(QLatin1String("wingdings")) || lower.startsWith(QLatin1String("webdings")) ||
              lower.startsWith(QLatin1String("marlett")) || lower.contains(QLatin1String("dingbat"))))
        cp = DingbatCodePage;
    entry.codePage = cp;
    m_fontName.clear();
    m_fontNameText.clear();
    m_fontEntry = -1;
}

void Parser::setDestination(Dest dest)
{
    m_state.dest = dest;
    m_state.destOwner = true;
    if (capturesText(dest))
        m_capture.clear();
}

void Parser::endDestination(const GroupState &closing)
{
    switch (closing.dest) {
    case Dest::FontTable:
        if (!m_fontName.isEmpty() || !m_fontNameText.isEmpty())
            finishFontName();
        updateCodePage();
        return;
    case Dest::ColorTable:
        return;
    case Dest::Pict:
        if (closing.destOwner) {
            const qsizetype end = m_pos;
            emitPicture(m_pict, QByteArrayView(m_data + closing.groupStart, end - closing.groupStart));
            m_pict = PictState();
        }
        return;
    case Dest::ListLevel:
        if (closing.destOwner) {
            m_list.levels.push_back(m_level);
            m_level = ListLevelDef();
        }
        return;
    case Dest::LevelText:
        if (closing.destOwner && !m_capture.isEmpty()) {
            // The first character holds the length; characters below 9 stand for level numbers.
            const int length = std::min<int>(m_capture.at(0).unicode(), int(m_capture.size()) - 1);
            const QString text = m_capture.mid(1, std::max(0, length));
            qsizetype first = -1, last = -1;
            for (qsizetype i = 0; i < text.size(); ++i)
                if (text.at(i).unicode() < 9) {
                    if (first < 0)
                        first = i;
                    last = i;
                }
            if (first >= 0) {
                m_level.prefix = text.left(first);
                m_level.suffix = text.mid(last + 1);
            } else if (m_level.style == QTextListFormat::ListDisc && !text.isEmpty()) {
                m_level.style = bulletStyle(text.at(0));
            }
        }
        return;
    case Dest::List:
        if (closing.destOwner) {
            m_listDefs.insert(m_list.id, m_list);
            m_list = ListDef();
        }
        return;
    case Dest::ListOverride:
        if (closing.destOwner) {
            if (m_overrideLs > 0)
                m_overrides.insert(m_overrideLs, m_overrideListId);
            m_overrideLs = 0;
            m_overrideListId = 0;
        }
        return;
    case Dest::Pn:
        // The numbering belongs to the paragraph, not to the group it was written in.
        if (closing.destOwner)
            m_state.para.pn = closing.para.pn;
        return;
    case Dest::PnTextBefore:
        if (closing.destOwner)
            m_state.para.pn.before = m_capture;
        return;
    case Dest::PnTextAfter:
        if (closing.destOwner)
            m_state.para.pn.after = m_capture;
        return;
    case Dest::ListLabel:
        if (closing.destOwner)
            m_listLabel += m_capture;
        return;
    default:
        return;
    }
}

// ------------------------------------------------------------------------------------------------

void Parser::word(Kw kw, bool hasParam, int param)
{
    CharState &chr = m_state.chr;
    ParaState &para = m_state.para;
    const bool on = !hasParam || param != 0;
    const bool inDocument = m_state.dest == Dest::Document;

    if (isDestinationWord(kw) && m_excess > 0) {
        // Destinations cannot be undone beyond the depth limit: such a group is passed over.
        skipGroup();
        return;
    }

    switch (kw) {
    // --- destinations -------------------------------------------------------------------------
    case Kw::SkipDest:
        skipGroup();
        return;
    case Kw::Object: {
        // Embedded objects are kept as they are, shown as a placeholder of their size.
        const qsizetype start = m_state.groupStart;
        const Dest parent = m_state.dest;
        skipGroup();
        if (parent == Dest::Document) {
            const QByteArrayView raw(m_data + start, m_pos - start);
            // \objw and \objh give the size in twips.
            int w = 0, h = 0;
            const QByteArray head = raw.first(std::min<qsizetype>(raw.size(), 4096)).toByteArray();
            const auto number = [&head](const char *key) {
                const qsizetype at = head.indexOf(key);
                if (at < 0)
                    return 0;
                qsizetype i = at + qsizetype(qstrlen(key));
                int v = 0;
                while (i < head.size() && isDigit(head.at(i)) && v < 1000000)
                    v = v * 10 + (head.at(i++) - '0');
                return v;
            };
            w = number("\\objw");
            h = number("\\objh");
            emitOpaque(raw, QStringLiteral("Object"), w > 0 ? int(twipsToPixels(w)) : 96,
                       h > 0 ? int(twipsToPixels(h)) : 96);
        }
        return;
    }
    case Kw::Fonttbl:
        setDestination(Dest::FontTable);
        return;
    case Kw::Colortbl:
        setDestination(Dest::ColorTable);
        m_colors.clear();
        return;
    case Kw::Pict:
        setDestination(Dest::Pict);
        m_pict = PictState();
        return;
    case Kw::Shppict:
        setDestination(Dest::Ignore);
        return;
    case Kw::Shprslt:
        setDestination(Dest::Document);
        return;
    case Kw::Fldrslt:
        // A field inside another field's instruction shows nothing of its own.
        if (!m_state.fieldInDocument) {
            setDestination(Dest::Ignore);
            return;
        }
        if (m_state.fieldIndex >= 0) {
            const QString href = hyperlinkTarget(m_fields[size_t(m_state.fieldIndex)]);
            if (!href.isEmpty())
                chr.href = href;
        }
        setDestination(Dest::Document);
        m_charDirty = true;
        return;
    case Kw::Field:
        m_state.fieldInDocument = m_state.dest == Dest::Document;
        setDestination(Dest::Ignore);
        m_fields.emplace_back();
        m_state.fieldIndex = int(m_fields.size()) - 1;
        return;
    case Kw::Fldinst:
        setDestination(Dest::FieldInst);
        return;
    case Kw::Listtable:
        setDestination(Dest::ListTable);
        return;
    case Kw::List:
        setDestination(Dest::List);
        m_list = ListDef();
        return;
    case Kw::Listlevel:
        setDestination(Dest::ListLevel);
        m_level = ListLevelDef();
        return;
    case Kw::Leveltext:
        setDestination(Dest::LevelText);
        return;
    case Kw::Levelnumbers:
        setDestination(Dest::LevelNumbers);
        return;
    case Kw::Listoverridetable:
        setDestination(Dest::ListOverrideTable);
        return;
    case Kw::Listoverride:
        setDestination(Dest::ListOverride);
        m_overrideLs = 0;
        m_overrideListId = 0;
        return;
    case Kw::Pn:
        setDestination(Dest::Pn);
        para.pn = PnState();
        return;
    case Kw::Pntxta:
        setDestination(Dest::PnTextAfter);
        return;
    case Kw::Pntxtb:
        setDestination(Dest::PnTextBefore);
        return;
    case Kw::Pntext:
    case Kw::Listtext:
        setDestination(Dest::ListLabel);
        return;
    case Kw::Nesttableprops:
        setDestination(Dest::NestTableProps);
        return;

    // --- document -----------------------------------------------------------------------------
    case Kw::Ansi:
        m_ansiCodePage = 1252;
        updateCodePage();
        return;
    case Kw::Mac:
        m_ansiCodePage = 10000;
        updateCodePage();
        return;
    case Kw::Pc:
        m_ansiCodePage = 437;
        updateCodePage();
        return;
    case Kw::Pca:
        m_ansiCodePage = 850;
        updateCodePage();
        return;
    case Kw::Ansicpg:
        if (hasParam && param > 0 && param < 100000)
            m_ansiCodePage = param;
        updateCodePage();
        return;
    case Kw::Deff:
        m_defaultFont = param;
        updateCodePage();
        return;
    case Kw::Fcharset:
        if (m_state.dest == Dest::FontTable && m_fontEntry >= 0)
            m_fonts[m_fontEntry].charset = param;
        return;
    case Kw::Cpg:
        if (m_state.dest == Dest::FontTable && m_fontEntry >= 0)
            m_fonts[m_fontEntry].cpg = param;
        return;
    case Kw::Red:
        m_red = std::clamp(param, 0, 255);
        m_colorSet = true;
        return;
    case Kw::Green:
        m_green = std::clamp(param, 0, 255);
        m_colorSet = true;
        return;
    case Kw::Blue:
        m_blue = std::clamp(param, 0, 255);
        m_colorSet = true;
        return;
    case Kw::Uc:
        m_state.uc = std::clamp(param, 0, kMaxUnicodeSkip);
        return;
    case Kw::U:
        unicodeChar(param);
        return;
    case Kw::Bin:
        return; // handled where the word is read

    // --- character formats --------------------------------------------------------------------
    case Kw::Plain: {
        const QString href = chr.href;
        chr = CharState();
        chr.href = href;
        break;
    }
    case Kw::F:
        if (m_state.dest == Dest::FontTable) {
            if (!m_fontName.isEmpty() || !m_fontNameText.isEmpty())
                finishFontName();
            m_fontEntry = param;
            m_fonts[param] = FontEntry();
            m_fonts[param].codePage = m_ansiCodePage;
            return;
        }
        chr.font = param;
        break;
    case Kw::Fs:
        chr.size = param > 0 ? std::min(param, kMaxFontSize) : 24;
        break;
    case Kw::B:
        chr.bold = on;
        break;
    case Kw::I:
        chr.italic = on;
        break;
    case Kw::Ul:
    case Kw::UlOther:
        chr.underline = on ? QTextCharFormat::SingleUnderline : QTextCharFormat::NoUnderline;
        break;
    case Kw::Ulnone:
        chr.underline = QTextCharFormat::NoUnderline;
        break;
    case Kw::Uld:
        chr.underline = on ? QTextCharFormat::DotLine : QTextCharFormat::NoUnderline;
        break;
    case Kw::Uldash:
        chr.underline = on ? QTextCharFormat::DashUnderline : QTextCharFormat::NoUnderline;
        break;
    case Kw::Uldashd:
        chr.underline = on ? QTextCharFormat::DashDotLine : QTextCharFormat::NoUnderline;
        break;
    case Kw::Uldashdd:
        chr.underline = on ? QTextCharFormat::DashDotDotLine : QTextCharFormat::NoUnderline;
        break;
    case Kw::Ulwave:
        chr.underline = on ? QTextCharFormat::WaveUnderline : QTextCharFormat::NoUnderline;
        break;
    case Kw::Strike:
        chr.strike = on;
        break;
    case Kw::Cf:
        chr.fg = std::max(param, 0);
        break;
    case Kw::Cb:
    case Kw::Chcbpat:
        chr.bg = std::max(param, 0);
        break;
    case Kw::Highlight:
        chr.highlight = std::max(param, 0);
        break;
    case Kw::Super:
        chr.vertical = on ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignNormal;
        break;
    case Kw::Sub:
        chr.vertical = on ? QTextCharFormat::AlignSubScript : QTextCharFormat::AlignNormal;
        break;
    case Kw::Nosupersub:
        chr.vertical = QTextCharFormat::AlignNormal;
        break;
    case Kw::Up:
        chr.vertical = (!hasParam || param > 0) ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignNormal;
        break;
    case Kw::Dn:
        chr.vertical = (!hasParam || param > 0) ? QTextCharFormat::AlignSubScript : QTextCharFormat::AlignNormal;
        break;
    case Kw::V:
        chr.hidden = on;
        break;
    case Kw::Protect:
        chr.protect = on;
        break;
    case Kw::Disabled:
        chr.disabled = on;
        break;
    case Kw::Caps:
        chr.caps = on;
        break;
    case Kw::Scaps:
        chr.smallCaps = on;
        break;

    // --- characters ---------------------------------------------------------------------------
    case Kw::Tab:
        emitChar(u'\t');
        return;
    case Kw::Line:
        emitChar(QChar::LineSeparator);
        return;
    case Kw::Emdash:
        emitChar(0x2014);
        return;
    case Kw::Endash:
        emitChar(0x2013);
        return;
    case Kw::Lquote:
        emitChar(0x2018);
        return;
    case Kw::Rquote:
        emitChar(0x2019);
        return;
    case Kw::Ldblquote:
        emitChar(0x201C);
        return;
    case Kw::Rdblquote:
        emitChar(0x201D);
        return;
    case Kw::Bullet:
        emitChar(0x2022);
        return;
    case Kw::Emspace:
        emitChar(0x2003);
        return;
    case Kw::Enspace:
        emitChar(0x2002);
        return;
    case Kw::Qmspace:
        emitChar(0x2005);
        return;
    case Kw::Zwj:
        emitChar(0x200D);
        return;
    case Kw::Zwnj:
        emitChar(0x200C);
        return;
    case Kw::Ltrmark:
        emitChar(0x200E);
        return;
    case Kw::Rtlmark:
        emitChar(0x200F);
        return;

    // --- paragraphs ---------------------------------------------------------------------------
    case Kw::Pard:
        para = ParaState();
        return;
    case Kw::Par:
    case Kw::Sect:
        if (inDocument)
            finishParagraph();
        return;
    case Kw::Page:
        if (inDocument)
            pageBreak();
        return;
    case Kw::Ql:
        para.align = Qt::AlignLeft;
        return;
    case Kw::Qr:
        para.align = Qt::AlignRight;
        return;
    case Kw::Qc:
        para.align = Qt::AlignHCenter;
        return;
    case Kw::Qj:
        para.align = Qt::AlignJustify;
        return;
    case Kw::Li:
        para.li = clampTwips(param);
        return;
    case Kw::Ri:
        para.ri = clampTwips(param);
        return;
    case Kw::Fi:
        para.fi = clampTwips(param);
        return;
    case Kw::Sb:
        para.sb = std::max(0, clampTwips(param));
        return;
    case Kw::Sa:
        para.sa = std::max(0, clampTwips(param));
        return;
    case Kw::Sl:
        para.sl = clampTwips(param);
        return;
    case Kw::Slmult:
        para.slmult = on;
        return;
    case Kw::Tqr:
        para.nextTabType = QTextOption::RightTab;
        return;
    case Kw::Tqc:
        para.nextTabType = QTextOption::CenterTab;
        return;
    case Kw::Tqdec:
        para.nextTabType = QTextOption::DelimiterTab;
        return;
    case Kw::Tx:
    case Kw::Tb:
        if (para.tabs.size() < kMaxTabs) {
            const QChar delimiter = para.nextTabType == QTextOption::DelimiterTab ? QChar(u'.') : QChar();
            para.tabs.append(
                QTextOption::Tab(twipsToPixels(std::max(0, clampTwips(param))), para.nextTabType, delimiter));
        }
        para.nextTabType = QTextOption::LeftTab;
        return;
    case Kw::Intbl:
        para.intbl = on;
        return;
    case Kw::Itap:
        para.itap = std::clamp(param, 0, kMaxTableDepth);
        return;
    case Kw::Ls:
        if (m_state.dest == Dest::ListOverride)
            m_overrideLs = param;
        else
            para.ls = std::max(0, param);
        return;
    case Kw::Ilvl:
        para.ilvl = std::clamp(param, 0, 8);
        return;
    case Kw::Pagebb:
        para.pagebb = on;
        return;
    case Kw::Rtlpar:
        para.rtl = true;
        return;
    case Kw::Ltrpar:
        para.rtl = false;
        return;

    // --- old numbering ------------------------------------------------------------------------
    case Kw::Pnlvl:
        para.pn.kind = PnState::Numbered;
        para.pn.level = std::clamp(param, 1, 9);
        return;
    case Kw::Pnlvlblt:
        para.pn.kind = PnState::Bullet;
        para.pn.level = 1;
        para.pn.style = QTextListFormat::ListDisc;
        return;
    case Kw::Pnlvlbody:
        para.pn.kind = PnState::Numbered;
        para.pn.level = 1;
        return;
    case Kw::Pnlvlcont:
        para.pn.kind = PnState::Continue;
        return;
    case Kw::Pndec:
        para.pn.style = QTextListFormat::ListDecimal;
        return;
    case Kw::Pnucltr:
        para.pn.style = QTextListFormat::ListUpperAlpha;
        return;
    case Kw::Pnlcltr:
        para.pn.style = QTextListFormat::ListLowerAlpha;
        return;
    case Kw::Pnucrm:
        para.pn.style = QTextListFormat::ListUpperRoman;
        return;
    case Kw::Pnlcrm:
        para.pn.style = QTextListFormat::ListLowerRoman;
        return;
    case Kw::Pnstart:
        para.pn.start = std::clamp(param, 0, 32767);
        return;

    // --- Word lists ---------------------------------------------------------------------------
    case Kw::Listid:
        if (m_state.dest == Dest::List)
            m_list.id = param;
        else if (m_state.dest == Dest::ListOverride)
            m_overrideListId = param;
        return;
    case Kw::Levelnfc:
        if (m_state.dest == Dest::ListLevel) {
            m_level.none = false;
            switch (param) {
            case 1:
                m_level.style = QTextListFormat::ListUpperRoman;
                break;
            case 2:
                m_level.style = QTextListFormat::ListLowerRoman;
                break;
            case 3:
                m_level.style = QTextListFormat::ListUpperAlpha;
                break;
            case 4:
                m_level.style = QTextListFormat::ListLowerAlpha;
                break;
            case 23:
                m_level.style = QTextListFormat::ListDisc;
                break;
            case 255:
                m_level.none = true;
                break;
            default:
                m_level.style = QTextListFormat::ListDecimal;
                break;
            }
        }
        return;
    case Kw::Levelstartat:
        if (m_state.dest == Dest::ListLevel)
            m_level.start = std::clamp(param, 0, 32767);
        return;

    // --- tables -------------------------------------------------------------------------------
    case Kw::Trowd:
        m_rowDefs.clear();
        m_rowLeft = 0;
        m_cellShading = 0;
        m_rowBorders = false;
        return;
    case Kw::Trleft:
        m_rowLeft = clampTwips(param);
        return;
    case Kw::Cellx:
        if (m_rowDefs.size() < size_t(kMaxColumns))
            m_rowDefs.push_back({clampTwips(param), m_cellShading});
        m_cellShading = 0;
        return;
    case Kw::Clcbpat:
        m_cellShading = std::max(0, param);
        return;
    case Kw::CellBorder:
        m_borderTarget = BorderTarget::Cell;
        return;
    case Kw::RowBorder:
        m_borderTarget = BorderTarget::Row;
        return;
    case Kw::ParaBorder:
        m_borderTarget = BorderTarget::Para;
        return;
    case Kw::BorderStyle:
        if (m_borderTarget == BorderTarget::Cell || m_borderTarget == BorderTarget::Row)
            m_rowBorders = true;
        return;
    case Kw::BorderNone:
        return;
    case Kw::Cell:
        if (inDocument)
            endCell(1);
        return;
    case Kw::Nestcell:
        if (inDocument)
            endCell(2);
        return;
    case Kw::Row:
        if (inDocument || m_state.dest == Dest::NestTableProps)
            endRow(1);
        return;
    case Kw::Nestrow:
        if (inDocument || m_state.dest == Dest::NestTableProps)
            endRow(2);
        return;

    // --- pictures -----------------------------------------------------------------------------
    case Kw::Pngblip:
        m_pict.kind = PictKind::Png;
        return;
    case Kw::Jpegblip:
        m_pict.kind = PictKind::Jpeg;
        return;
    case Kw::Emfblip:
        m_pict.kind = PictKind::Emf;
        return;
    case Kw::Wmetafile:
        m_pict.kind = PictKind::Wmf;
        return;
    case Kw::Macpict:
        m_pict.kind = PictKind::Mac;
        return;
    case Kw::Pmmetafile:
        m_pict.kind = PictKind::Os2;
        return;
    case Kw::Dibitmap:
        m_pict.kind = PictKind::Dib;
        return;
    case Kw::Wbitmap:
        m_pict.kind = PictKind::Bmp;
        return;
    case Kw::Picw:
        m_pict.picw = std::clamp(param, 0, 1000000);
        return;
    case Kw::Pich:
        m_pict.pich = std::clamp(param, 0, 1000000);
        return;
    case Kw::Picwgoal:
        m_pict.wgoal = std::clamp(param, 0, 1000000);
        return;
    case Kw::Pichgoal:
        m_pict.hgoal = std::clamp(param, 0, 1000000);
        return;
    case Kw::Picscalex:
        m_pict.scalex = std::clamp(param, 1, 10000);
        return;
    case Kw::Picscaley:
        m_pict.scaley = std::clamp(param, 1, 10000);
        return;
    }
    // Only character formats fall through to here.
    m_charDirty = true;
    if (kw == Kw::F || kw == Kw::Plain)
        updateCodePage();
}

// ------------------------------------------------------------------------------------------------

QColor Parser::color(int index) const
{
    if (index <= 0 || size_t(index) >= m_colors.size())
        return {};
    return m_colors[size_t(index)];
}

const QTextCharFormat &Parser::charFormat(const CharState &chr)
{
    // Documents switch between a handful of formats over and over; building one costs more than
    // looking through the few made last.
    for (const auto &[key, format] : m_formats)
        if (key == chr)
            return format;
    QTextCharFormat f;
    if (const FontEntry *entry = font(chr.font); entry && !entry->name.isEmpty()) {
        f.setFontFamilies(QStringList{entry->name});
        // The family again as a plain string: Qt hashes formats by their properties but gives every
        // list of families the same hash, so documents with many fonts would look up their formats
        // one by one. Qt 6.4 draws with the list and ignores the string.
        f.setProperty(QTextFormat::FontFamily, entry->name);
    }
    f.setFontPointSize(chr.size / 2.0);
    if (chr.bold)
        f.setFontWeight(QFont::Bold);
    if (chr.italic)
        f.setFontItalic(true);
    if (chr.underline != QTextCharFormat::NoUnderline)
        f.setUnderlineStyle(chr.underline);
    if (chr.strike)
        f.setFontStrikeOut(true);
    if (const QColor fg = color(chr.fg); fg.isValid())
        f.setForeground(fg);
    if (const QColor bg = color(chr.highlight > 0 ? chr.highlight : chr.bg); bg.isValid())
        f.setBackground(bg);
    if (chr.vertical != QTextCharFormat::AlignNormal)
        f.setVerticalAlignment(chr.vertical);
    if (chr.caps)
        f.setFontCapitalization(QFont::AllUppercase);
    else if (chr.smallCaps)
        f.setFontCapitalization(QFont::SmallCaps);
    if (chr.hidden)
        f.setProperty(TextProperty::Hidden, true);
    if (chr.protect)
        f.setProperty(TextProperty::Protected, true);
    if (chr.disabled)
        f.setProperty(TextProperty::Disabled, true);
    if (!chr.href.isEmpty()) {
        f.setAnchor(true);
        f.setAnchorHref(chr.href);
    }
    if (m_formats.size() < kFormatCache)
        m_formats.emplace_back(chr, f);
    else
        m_formats[m_nextFormat++ % kFormatCache] = {chr, f};
    for (const auto &[key, format] : m_formats)
        if (key == chr)
            return format;
    return m_formats.front().second; // not reached
}

void Parser::ensureRun()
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

void Parser::flushRun()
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
    m_cursor.insertText(m_run, charFormat(m_runChar));
    m_run.clear();
    m_blockHasContent = true;
}

int Parser::tableLevel(int minLevel) const
{
    const ParaState &p = m_state.para;
    const int level = std::max(p.intbl ? 1 : 0, p.itap);
    return std::min(std::max(level, minLevel), kMaxTableDepth);
}

void Parser::prepareForContent(int minLevel)
{
    const int level = tableLevel(minLevel);
    while (int(m_tables.size()) > level)
        closeTable();
    while (int(m_tables.size()) < level) {
        if (!m_tables.empty())
            settle(m_tables.back());
        openTable();
    }
    if (!m_tables.empty()) {
        const TableContext &top = m_tables.back();
        if (top.rowEnded && top.row + 1 >= kMaxTableRows) {
            closeTable();
            openTable();
        }
        settle(m_tables.back());
    }
    if (m_needBlock) {
        m_cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
        m_needBlock = false;
        m_blockHasContent = false;
    }
}

void Parser::openTable()
{
    QTextTableFormat format;
    format.setBorder(0);
    format.setCellSpacing(0);
    format.setCellPadding(3);
    format.setBorderCollapse(true);
    TableContext t;
    t.table = m_cursor.insertTable(1, 1, format);
    m_tables.push_back(t);
    m_needBlock = false;
    m_blockHasContent = false;
}

void Parser::settle(TableContext &t)
{
    if (!t.table)
        return;
    if (t.rowEnded) {
        ++t.row;
        t.col = 0;
        if (t.row >= t.rowsAllocated) {
            // Rows come in growing chunks (the unused ones go when the table ends): QTextTable
            // re-indexes all its cells whenever rows are added.
            const int add = std::clamp(t.rowsAllocated, 8, kMaxRowChunk);
            t.table->appendRows(add);
            t.rowsAllocated += add;
        }
        m_cursor = t.table->cellAt(t.row, 0).firstCursorPosition();
        t.rowEnded = false;
        t.cellPending = false;
        m_needBlock = false;
        m_blockHasContent = false;
    }
    if (t.cellPending) {
        if (t.col >= t.table->columns())
            t.table->appendColumns(t.col - t.table->columns() + 1);
        m_cursor = t.table->cellAt(t.row, t.col).firstCursorPosition();
        t.cellPending = false;
        m_needBlock = false;
        m_blockHasContent = false;
    }
}

void Parser::closeTable()
{
    TableContext t = m_tables.back();
    m_tables.pop_back();
    if (!t.table)
        return;
    QTextTable *table = t.table;
    const int used = t.row + 1;
    if (table->rows() > used)
        table->removeRows(used, table->rows() - used);
    QTextTableFormat format = table->format();
    if (!t.widths.isEmpty()) {
        QList<QTextLength> widths;
        for (int c = 0; c < table->columns(); ++c)
            widths.append(c < t.widths.size() ? QTextLength(QTextLength::FixedLength, twipsToPixels(t.widths.at(c)))
                                              : QTextLength());
        format.setColumnWidthConstraints(widths);
    }
    if (t.borders) {
        format.setBorder(1);
        format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        format.setBorderBrush(QColor(Qt::black));
    }
    table->setFormat(format);
    m_cursor.setPosition(table->lastPosition() + 1);
    m_needBlock = false;
    m_blockHasContent = false;
}

QTextBlockFormat Parser::blockFormat(const ParaState &p) const
{
    QTextBlockFormat f;
    // Left is where a left-to-right paragraph starts anyway; only right-to-left ones need it said.
    if (p.align && (p.align != Qt::AlignLeft || p.rtl))
        f.setAlignment(p.align);
    if (p.ri)
        f.setRightMargin(twipsToPixels(p.ri));
    if (p.sb)
        f.setTopMargin(twipsToPixels(p.sb));
    if (p.sa)
        f.setBottomMargin(twipsToPixels(p.sa));
    if (p.sl) {
        if (p.slmult)
            f.setLineHeight(std::abs(p.sl) * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
        else if (p.sl > 0)
            f.setLineHeight(twipsToPixels(p.sl), QTextBlockFormat::MinimumHeight);
        else
            f.setLineHeight(twipsToPixels(-p.sl), QTextBlockFormat::FixedHeight);
    }
    if (!p.tabs.isEmpty())
        f.setTabPositions(p.tabs);
    if (p.pagebb)
        f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    if (p.rtl)
        f.setLayoutDirection(Qt::RightToLeft);
    return f;
}

Parser::ListPlan Parser::planList(const ParaState &p)
{
    ListPlan plan;
    const auto isBullet = [](QTextListFormat::Style style) {
        return style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle ||
               style == QTextListFormat::ListSquare;
    };
    if (p.ls > 0) {
        const auto override = m_overrides.constFind(p.ls);
        const auto def = override == m_overrides.constEnd() ? m_listDefs.constEnd() : m_listDefs.constFind(*override);
        if (def != m_listDefs.constEnd()) {
            ListLevelDef levelDef;
            if (size_t(p.ilvl) < def->levels.size())
                levelDef = def->levels[size_t(p.ilvl)];
            else if (!def->levels.empty())
                levelDef = def->levels.back();
            if (!levelDef.none) {
                plan.level = p.ilvl + 1;
                plan.format.setStyle(levelDef.style);
                const qint64 key = (qint64(p.ls) << 4) | p.ilvl;
                if (isBullet(levelDef.style)) {
                    plan.slot = &m_wordBullets[key];
                } else {
                    plan.format.setNumberPrefix(levelDef.prefix);
                    plan.format.setNumberSuffix(levelDef.suffix);
                    if (levelDef.start != 1)
                        plan.format.setProperty(TextProperty::ListStart, levelDef.start);
                    // Word numbers on across other paragraphs for as long as the list is used.
                    plan.slot = &m_wordNumbered[key];
                }
            }
        }
        m_pnLists.clear();
    } else if (p.pn.kind == PnState::Bullet || p.pn.kind == PnState::Numbered) {
        plan.level = p.pn.level;
        if (p.pn.kind == PnState::Bullet) {
            plan.format.setStyle(p.pn.before.isEmpty() ? QTextListFormat::ListDisc : bulletStyle(p.pn.before.at(0)));
        } else {
            plan.format.setStyle(p.pn.style);
            plan.format.setNumberPrefix(p.pn.before);
            plan.format.setNumberSuffix(p.pn.after);
            if (p.pn.start != 1)
                plan.format.setProperty(TextProperty::ListStart, p.pn.start);
        }
        QPointer<QTextList> &existing = m_pnLists[plan.level];
        if (existing && existing->format().style() != plan.format.style())
            existing = nullptr;
        plan.slot = &existing;
        m_wordBullets.clear();
    } else {
        m_pnLists.clear();
        m_wordBullets.clear();
    }
    return plan;
}

void Parser::attachToList(const ListPlan &plan)
{
    plan.format.setIndent(plan.level);
    QPointer<QTextList> &list = *plan.slot;
    // QTextList does work in proportion to its length for every item added, so a very long list
    // goes on as a new list that starts where the last one ended.
    const QTextListFormat::Style style = plan.format.style();
    const bool bullet = style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle ||
                        style == QTextListFormat::ListSquare;
    if (list && m_listItems.value(list.data()) >= (bullet ? kMaxBulletItems : kMaxNumberedItems)) {
        const QTextListFormat previous = list->format();
        const int start =
            previous.hasProperty(TextProperty::ListStart) ? previous.intProperty(TextProperty::ListStart) : 1;
        plan.format.setProperty(TextProperty::ListStart, start + m_listItems.value(list.data()));
        list = nullptr;
    }
    if (list) {
        list->add(m_cursor.block());
        ++m_listItems[list.data()];
    } else {
        list = m_cursor.createList(plan.format);
        m_listItems.insert(list.data(), 1);
    }
}

void Parser::finishParagraph(int minLevel)
{
    flushBytes();
    flushRun();
    prepareForContent(minLevel);
    const ParaState &para = m_state.para;
    const ListPlan plan = planList(para);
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
        m_cursor.setBlockCharFormat(charFormat(m_state.chr));
    if (plan.slot) {
        attachToList(plan);
    } else if (!m_listLabel.isEmpty()) {
        // No list to draw the label: show it as text, as a reader without lists would.
        QTextCursor start(m_cursor.block());
        start.insertText(m_listLabel, charFormat(m_state.chr));
    }
    m_listLabel.clear();
    m_needBlock = true;
    m_blockHasContent = false;
    m_breakBefore = false;
}

void Parser::pageBreak()
{
    flushBytes();
    if (!m_run.isEmpty() || m_blockHasContent)
        finishParagraph();
    m_breakBefore = true;
}

void Parser::endCell(int level)
{
    finishParagraph(std::max(level, tableLevel(0)));
    if (m_tables.empty())
        return;
    TableContext &t = m_tables.back();
    if (t.col + 1 >= kMaxColumns)
        return; // further cells run on in the last column
    ++t.col;
    t.cellPending = true;
    m_needBlock = false;
}

void Parser::endRow(int level)
{
    flushBytes();
    if (!m_run.isEmpty() || m_blockHasContent)
        finishParagraph(level);
    if (int(m_tables.size()) < level)
        return; // a row end without cells
    while (int(m_tables.size()) > level)
        closeTable();
    TableContext &t = m_tables.back();
    if (!t.table)
        return;
    if (!t.widthsSet && !m_rowDefs.empty()) {
        int left = m_rowLeft;
        for (const CellDef &def : m_rowDefs) {
            t.widths.append(std::max(15, def.right - left));
            left = def.right;
        }
        t.widthsSet = true;
    }
    t.borders = t.borders || m_rowBorders;
    const int cells = std::min<int>(t.col, int(m_rowDefs.size()));
    for (int c = 0; c < cells && c < t.table->columns(); ++c) {
        const QColor shade = color(m_rowDefs[size_t(c)].shading);
        if (!shade.isValid())
            continue;
        QTextTableCell cell = t.table->cellAt(t.row, c);
        QTextCharFormat cf = cell.format();
        cf.setBackground(shade);
        cell.setFormat(cf);
    }
    t.rowEnded = true;
    t.cellPending = false;
}

void Parser::insertImage(const QImage &image, QTextImageFormat format)
{
    if (m_state.dest != Dest::Document && m_state.dest != Dest::Ignore)
        return;
    const QString name = QStringLiteral("rtfimage:%1").arg(++m_imageCount);
    m_doc->addResource(QTextDocument::ImageResource, QUrl(name), image);
    format.setName(name);
    flushBytes();
    flushRun();
    prepareForContent();
    m_cursor.insertImage(format);
    m_blockHasContent = true;
}

void Parser::emitPicture(const PictState &pict, QByteArrayView rawGroup)
{
    const auto shownSize = [&pict](int naturalW, int naturalH) {
        double w = pict.wgoal > 0 ? twipsToPixels(pict.wgoal) : naturalW;
        double h = pict.hgoal > 0 ? twipsToPixels(pict.hgoal) : naturalH;
        w = w * pict.scalex / 100.0;
        h = h * pict.scaley / 100.0;
        return QSizeF(std::clamp(w, 1.0, double(kMaxPictureSide)), std::clamp(h, 1.0, double(kMaxPictureSide)));
    };
    if (pict.kind == PictKind::Png || pict.kind == PictKind::Jpeg) {
        const char *kind = pict.kind == PictKind::Png ? "png" : "jpeg";
        QImage image;
        if (image.loadFromData(pict.data, kind)) {
            const QSizeF size = shownSize(image.width(), image.height());
            QTextImageFormat format;
            format.setWidth(size.width());
            format.setHeight(size.height());
            format.setProperty(TextProperty::PictureData, pict.data);
            format.setProperty(TextProperty::PictureKind, QString::fromLatin1(kind));
            insertImage(image, format);
            return;
        }
    }
    // Metafiles give \picw and \pich in hundredths of a millimetre, bitmaps in pixels.
    const bool metafile = pict.kind == PictKind::Wmf || pict.kind == PictKind::Emf || pict.kind == PictKind::Mac ||
                          pict.kind == PictKind::Os2;
    const int naturalW = metafile ? int(pict.picw * 96.0 / 2540.0) : pict.picw;
    const int naturalH = metafile ? int(pict.pich * 96.0 / 2540.0) : pict.pich;
    const QSizeF size = shownSize(naturalW > 0 ? naturalW : 96, naturalH > 0 ? naturalH : 96);
    static const char *const labels[] = {"Picture", "PNG",           "JPEG", "EMF",   "WMF",
                                         "PICT",    "OS/2 metafile", "DIB",  "Bitmap"};
    emitOpaque(rawGroup, QString::fromLatin1(labels[int(pict.kind)]), int(size.width()), int(size.height()));
}

void Parser::emitOpaque(QByteArrayView rawGroup, const QString &label, int width, int height)
{
    width = std::clamp(width, 1, kMaxPictureSide);
    height = std::clamp(height, 1, kMaxPictureSide);
    QTextImageFormat format;
    format.setWidth(width);
    format.setHeight(height);
    format.setProperty(TextProperty::OpaqueRtf, rawGroup.toByteArray());
    // Drawing a placeholder costs far more than reading its group: the same size and kind share one
    // picture, and past a few hundred the rest get a plain grey box.
    const QString key = QStringLiteral("%1x%2 %3").arg(width).arg(height).arg(label);
    QImage image = m_placeholders.value(key);
    if (image.isNull()) {
        if (m_placeholders.size() < kMaxPlaceholderPictures) {
            image = placeholderImage(width, height, label);
            m_placeholders.insert(key, image);
        } else {
            if (m_plainPlaceholder.isNull()) {
                m_plainPlaceholder = QImage(8, 8, QImage::Format_RGB32);
                m_plainPlaceholder.fill(QColor(0xEE, 0xEE, 0xEE));
            }
            image = m_plainPlaceholder;
        }
    }
    insertImage(image, format);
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
    Parser parser(start == 0 ? rtf : rtf.mid(start), document);
    return parser.run();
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
