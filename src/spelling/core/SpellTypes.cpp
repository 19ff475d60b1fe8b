/*
 * Converts between SpellerType values and the names under which the settings store them.
 */
#include "SpellTypes.h"

namespace examora::spelling {

QString SpellerTypeName(int type)
{
    switch (type) {
    case int(SpellerType::sptMSOffice):
        return QStringLiteral("sptMSOffice");
    case int(SpellerType::sptISpell):
        return QStringLiteral("sptISpell");
    default:
        // Any number without an engine, such as 2, gives "sptOther", which spellerTypeFromName
        // does not map back.
        return QStringLiteral("sptOther");
    }
}

std::optional<SpellerType> spellerTypeFromName(const QString &name)
{
    if (name == QLatin1String("sptMSOffice"))
        return SpellerType::sptMSOffice;
    if (name == QLatin1String("sptISpell"))
        return SpellerType::sptISpell;
    return std::nullopt;
}

} // namespace examora::spelling
