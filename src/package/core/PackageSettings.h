#pragma once

#include <array>
#include <optional>

#include <QByteArray>
#include <QList>
#include <QString>

namespace examora::package {

/** The settings a package carries, in the order they are written into its settings entry. */
enum class SettingKey : int
{
    Sound,
    PreventCheating,
    Skipping,
    NoFeedback,
    NoResults,
    MixAnswers,
    NoExplanations,
    AutoIdNo,
    CaseSensitive,
    TimeLimit,
    TimeLimitValue,
};
constexpr int SwitchCount = 10; ///< every key but TimeLimitValue is a switch
constexpr int KeyCount = 11;

/** The key's name in the settings entry ("sound", "skiping", "timelimitvalue", ...). */
QString keyName(SettingKey key);
/** "environment" or "testconditions". */
QString sectionName(SettingKey key);
/** The key of a name, compared without regard to case as ini files do; nothing for other names. */
std::optional<SettingKey> keyFromName(const QString &name);
/** The keys in the order the settings entry lists them. */
const std::array<SettingKey, KeyCount> &writeOrder();
/** The keys in the order a package's settings are applied to the main window's options. */
const std::array<SettingKey, KeyCount> &applyOrder();

/**
 * What the package dialog holds: each switch included (with its state) or left out, and the time
 * limit in minutes, which is always written.
 */
struct PackageOptions
{
    std::array<std::optional<bool>, SwitchCount> switches{};
    int timeLimitMinutes = 45;

    std::optional<bool> &operator[](SettingKey key) { return switches[size_t(key)]; }
    std::optional<bool> operator[](SettingKey key) const { return switches[size_t(key)]; }
};

/** One setting that opening a package applies. */
struct PackageSetting
{
    SettingKey key;
    /** 0 or 1 for a switch (any stored value but 0 means on), the minutes for TimeLimitValue. */
    int value = 0;
    /**
     * True for PreventCheating = 0: a package may switch the teacher mode on, but switching it off
     * is for the teacher alone, so the caller asks for the teacher password first when the mode is on.
     */
    bool needsTeacherPassword = false;

    QString name() const { return keyName(key); }
    bool operator==(const PackageSetting &) const = default;
};

/**
 * The settings entry as an ini file in memory: "[environment]" then "[testconditions]", one
 * "key=value" line per included setting, booleans as "1" and "0", Windows-1252 with CR LF.
 */
QByteArray settingsEntry(const PackageOptions &options);

/**
 * Reads a settings entry: sections and keys without regard to case, the first occurrence of a key
 * counting; a value that is not a whole number counts as missing. Returns the stored settings in
 * the order they are applied.
 */
QList<PackageSetting> readSettingsEntry(const QByteArray &bytes);

} // namespace examora::package
