#include "SymbolFont.h"

#include "base/core/TextFile.h"
#include "richtext/core/CodePages.h"

namespace examora::composer::symbolfont {

QString display(const QString &line)
{
    const QByteArray bytes = base::encode1252(line);
    QString shown = richtext::decodeSymbol(bytes);
    // The font draws ®, © and ™ twice (serif and sans serif). The second of each pair is shown by
    // its private character, so that taking the text back gives the very byte the line held.
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uchar byte = uchar(bytes.at(i));
        if (byte >= 0x20 && richtext::unicodeToSymbol(shown.at(i).unicode()) != byte)
            shown[i] = QChar(char16_t(0xF000 + byte));
    }
    return shown;
}

QString line(const QString &shown)
{
    QString result;
    result.reserve(shown.size());
    for (const QChar ch : shown) {
        const int byte = richtext::unicodeToSymbol(ch.unicode());
        if (byte < 0) {
            result.append(ch);
            continue;
        }
        result.append(base::decode1252(QByteArray(1, char(byte))));
    }
    return result;
}

} // namespace examora::composer::symbolfont
