#include "SymbolFont.h"

#include "CodePages.h"
#include "base/core/TextFile.h"

namespace examora::richtext::symbolfont {

QString display(const QString &line)
{
    QString shown;
    shown.reserve(line.size());
    for (const QChar ch : line) {
        // A character the file has no byte for (a pasted "Ł") has no Symbol letter either: it stays
        // itself, so switching the font back gives it back and the save check still names it.
        if (!base::fitsIn1252(QString(ch))) {
            shown.append(ch);
            continue;
        }
        const uchar byte = uchar(base::encode1252(QString(ch)).at(0));
        QChar drawn(symbolToUnicode(byte));
        // The font draws ®, © and ™ twice (serif and sans serif). The second of each pair is shown by
        // its private character, so that taking the text back gives the very byte the line held.
        if (byte >= 0x20 && unicodeToSymbol(drawn.unicode()) != byte)
            drawn = QChar(char16_t(0xF000 + byte));
        shown.append(drawn);
    }
    return shown;
}

QString drawn(const QString &line)
{
    QString shown = display(line);
    for (QChar &ch : shown)
        if (ch.unicode() >= 0xF000 + 0x20 && ch.unicode() <= 0xF0FF)
            ch = QChar(symbolToUnicode(uchar(ch.unicode() - 0xF000)));
    return shown;
}

QString line(const QString &shown)
{
    QString result;
    result.reserve(shown.size());
    for (const QChar ch : shown) {
        const int byte = unicodeToSymbol(ch.unicode());
        if (byte < 0) {
            result.append(ch);
            continue;
        }
        result.append(base::decode1252(QByteArray(1, char(byte))));
    }
    return result;
}

} // namespace examora::richtext::symbolfont
