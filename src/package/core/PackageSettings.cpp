/*
 * Maps each SettingKey to its ini section and key name through one table indexed by the enum's
 * value, and uses that table both to write a settings entry and to read one back. Writing walks
 * writeOrder and starts a new section header only when the section changes. Reading keeps one
 * whole-number value per key, then returns the settings in applyOrder with switches reduced to 0
 * or 1. The table's rows must stay in the enum's declaration order.
 */
#include "PackageSettings.h"

#include "base/core/TextFile.h"

namespace examora::package {

namespace {

// Both fields point at string literals, so an entry lives as long as the program.
struct KeyInfo
{
    const char *section;
    const char *name;
};

// Indexed by SettingKey. "skiping" is the name every existing package carries.
constexpr std::array<KeyInfo, KeyCount> kKeys{{
    {"environment", "sound"},
    {"environment", "preventcheating"},
    {"environment", "skiping"},
    {"environment", "nofeedback"},
    {"environment", "noresults"},
    {"environment", "mixanswers"},
    {"environment", "noexplanations"},
    {"environment", "autoidno"},
    {"testconditions", "casesensitive"},
    {"testconditions", "timelimit"},
    {"testconditions", "timelimitvalue"},
}};

const KeyInfo &info(SettingKey key)
{
    // There is no bounds check: key must be a declared enumerator below KeyCount.
    return kKeys[size_t(key)];
}

} // namespace

QString keyName(SettingKey key)
{
    return QString::fromLatin1(info(key).name);
}

QString sectionName(SettingKey key)
{
    return QString::fromLatin1(info(key).section);
}

std::optional<SettingKey> keyFromName(const QString &name)
{
    // A linear scan over the eleven names. Only the exact stored spelling matches, so "SKIPING"
    // finds Skipping but "skipping" finds nothing.
    for (int i = 0; i < KeyCount; ++i)
        if (name.compare(QLatin1String(kKeys[size_t(i)].name), Qt::CaseInsensitive) == 0)
            return SettingKey(i);
    return std::nullopt;
}

const std::array<SettingKey, KeyCount> &writeOrder()
{
    // This is the enum's order, which keeps all environment keys together so each section header
    // is written once.
    static const std::array<SettingKey, KeyCount> order{
        SettingKey::Sound,         SettingKey::PreventCheating, SettingKey::Skipping,       SettingKey::NoFeedback,
        SettingKey::NoResults,     SettingKey::MixAnswers,      SettingKey::NoExplanations, SettingKey::AutoIdNo,
        SettingKey::CaseSensitive, SettingKey::TimeLimit,       SettingKey::TimeLimitValue,
    };
    return order;
}

const std::array<SettingKey, KeyCount> &applyOrder()
{
    // The switches that run the main window's option commands first, then the time-limit value,
    // then the three check marks that are set directly.
    static const std::array<SettingKey, KeyCount> order{
        SettingKey::Sound,      SettingKey::PreventCheating, SettingKey::Skipping,  SettingKey::NoFeedback,
        SettingKey::NoResults,  SettingKey::CaseSensitive,   SettingKey::TimeLimit, SettingKey::TimeLimitValue,
        SettingKey::MixAnswers, SettingKey::NoExplanations,  SettingKey::AutoIdNo,
    };
    return order;
}

QByteArray settingsEntry(const PackageOptions &options)
{
    QStringList lines;
    QString section;
    for (SettingKey key : writeOrder()) {
        QString value;
        // TimeLimitValue is always written; a switch that was left out of the dialog is skipped.
        // Example: only Sound on, with the default minutes, gives "[environment]", "sound=1",
        // "[testconditions]", "timelimitvalue=45".
        if (key == SettingKey::TimeLimitValue)
            value = QString::number(options.timeLimitMinutes);
        else if (const std::optional<bool> on = options[key])
            value = *on ? QStringLiteral("1") : QStringLiteral("0");
        else
            continue;
        // section starts empty, so the first key written always opens its section.
        if (sectionName(key) != section) {
            section = sectionName(key);
            lines << QLatin1Char('[') + section + QLatin1Char(']');
        }
        lines << keyName(key) + QLatin1Char('=') + value;
    }
    return base::encode1252(base::joinCrLf(lines));
}

QList<PackageSetting> readSettingsEntry(const QByteArray &bytes)
{
    // One slot per key; an empty slot means no usable value has been seen yet.
    std::array<std::optional<int>, KeyCount> stored{};
    QString section;
    for (const QString &raw : base::splitLines(base::decode1252(bytes))) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            const qsizetype close = line.indexOf(QLatin1Char(']'));
            // A header without "]" takes the rest of the line, and "[ Environment ]" yields
            // "Environment", which the key check compares without regard to case.
            section = (close < 0 ? line.mid(1) : line.mid(1, close - 1)).trimmed();
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // This skips lines with no "=" and lines whose key name is empty, such as "=1".
        if (eq <= 0)
            continue;
        const std::optional<SettingKey> key = keyFromName(line.left(eq).trimmed());
        // A key found under the wrong section is ignored. So is a repeat once a value is stored; a
        // slot is filled only by a number, so a later numeric line can still fill a slot that an
        // earlier "sound=yes" left empty.
        if (!key || section.compare(sectionName(*key), Qt::CaseInsensitive) != 0 || stored[size_t(*key)])
            continue;
        bool isNumber = false;
        // toInt rejects "yes" or "1.5", and trimming lets "sound = 1" parse.
        const int value = line.mid(eq + 1).trimmed().toInt(&isNumber);
        if (isNumber)
            stored[size_t(*key)] = value;
    }

    QList<PackageSetting> settings;
    for (SettingKey key : applyOrder()) {
        const std::optional<int> value = stored[size_t(key)];
        if (!value)
            continue;
        PackageSetting s{key, *value, false};
        // Any nonzero switch value means on, so "sound=5" and "sound=-1" both become 1; the
        // minutes are kept as stored.
        if (key != SettingKey::TimeLimitValue)
            s.value = *value != 0 ? 1 : 0;
        // Only a stored PreventCheating of 0 sets the flag; a 1 or any other switch leaves it
        // false.
        s.needsTeacherPassword = key == SettingKey::PreventCheating && s.value == 0;
        settings << s;
    }
    return settings;
}

} // namespace examora::package
