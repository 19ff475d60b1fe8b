/*
 * Chooses the family that draws a questionnaire's Greek ("Symbol") lines. Other families pass
 * through displayFamily and displayFont unchanged, but the Greek set goes to greekFamily.
 * greekFamily tries a preferred list first, then the families the database lists for the Greek
 * writing system, checking each with familyDrawsGreek. It falls back to the default font's family,
 * and the result is cached for the whole run.
 */
#include "DisplayFonts.h"

#include <QFontDatabase>
#include <QRawFont>
#include <QStringList>

namespace examora::base {

namespace {

// familyDrawsGreek requires every one of these lowercase letters; capitals are not checked.
const QString kGreekLetters = QStringLiteral("αβγδεζηθικλμνξοπρστυφχψω");

QString greekFamily()
{
    // Decided once: the installed fonts do not change while the program runs.
    static const QString family = [] {
        const QStringList preferred{QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Serif"),
                                    QStringLiteral("Liberation Sans"), QStringLiteral("FreeSans"),
                                    QStringLiteral("Noto Sans")};
        for (const QString &name : preferred)
            if (familyDrawsGreek(name))
                return name;
        for (const QString &name : QFontDatabase::families(QFontDatabase::Greek))
            if (familyDrawsGreek(name))
                return name;
        // Reached only when no installed family passes the check.
        return QFont().family();
    }();
    return family;
}

} // namespace

bool familyDrawsGreek(const QString &family)
{
    // An unlisted family fails here, before QRawFont could resolve it to a substitute.
    if (!QFontDatabase::families().contains(family, Qt::CaseInsensitive))
        return false;
    QFont font(family);
    // Only the named font counts, not what fontconfig would substitute for a missing glyph.
    font.setStyleStrategy(QFont::NoFontMerging);
    const QRawFont raw = QRawFont::fromFont(font);
    // A different family name means the font was substituted, so it does not count.
    if (!raw.isValid() || raw.familyName().compare(family, Qt::CaseInsensitive) != 0)
        return false;
    for (QChar ch : kGreekLetters)
        if (!raw.supportsCharacter(ch))
            return false;
    return true;
}

QString displayFamily(const QString &family, bool symbolCharset)
{
    return symbolCharset ? greekFamily() : family;
}

QFont displayFont(QFont font, const QString &family, bool symbolCharset)
{
    font.setFamily(displayFamily(family, symbolCharset));
    return font;
}

} // namespace examora::base
