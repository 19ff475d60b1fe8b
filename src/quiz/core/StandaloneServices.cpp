/*
 * Stands in for the main window's services in the terminal. Options start at their defaults and
 * are changed by package settings. Sounds are only recorded. Answers are mixed by MixAnswers
 * alone, or with a seeded generator once seedMixing() has run.
 */
#include "StandaloneServices.h"

#include "AnswerMixing.h"
#include "base/core/Folders.h"
#include "package/core/PackageSettings.h"

namespace examora::quiz {

StandaloneServices::StandaloneServices() : sounds(base::AnswerSounds::english(base::Folders::programFolder())) {}

void StandaloneServices::playSoundFile(const QString &path)
{
    // The path is recorded only while the sound option is on; nothing is played.
    if (options.sound)
        playedSounds.append(path);
}

bool StandaloneServices::mixAnswers(QStringList &lines, int b)
{
    // Before seedMixing() has run, MixAnswers gets no picker of its own.
    if (!m_mixing)
        return MixAnswers(lines, b);
    // The picker draws from 0 to n-1. For n of 0 or 1 it returns 0 without drawing, so no
    // distribution with an upper bound below its lower one is built.
    return MixAnswers(lines, b,
                      [this](int n) { return n <= 1 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(*m_mixing); });
}

void StandaloneServices::applyPackageSettings(const QList<base::PackageOption> &settings)
{
    using package::SettingKey;
    for (const base::PackageOption &setting : settings) {
        // Keys the package settings do not know are skipped.
        const std::optional<SettingKey> key = package::keyFromName(setting.key);
        if (!key)
            continue;
        // Any non-zero value counts as on, so 2 and -1 both switch an option on.
        const bool on = setting.value != 0;
        switch (*key) {
        case SettingKey::Sound:
            options.sound = on;
            break;
        case SettingKey::Skipping:
            options.allowSkipping = on;
            break;
        case SettingKey::NoFeedback:
            options.noFeedback = on;
            break;
        case SettingKey::NoResults:
            options.noResultsTable = on;
            break;
        case SettingKey::CaseSensitive:
            options.caseSensitive = on;
            break;
        case SettingKey::TimeLimit:
            options.timeLimit = on;
            break;
        case SettingKey::TimeLimitValue:
            // The value is the limit in minutes and is at least 1: 0 or -5 become 1, while 30
            // stays 30.
            options.timeLimitMinutes = qMax(1, setting.value);
            break;
        case SettingKey::MixAnswers:
            options.mixAnswers = on;
            break;
        case SettingKey::NoExplanations:
            options.noExplanations = on;
            break;
        case SettingKey::AutoIdNo:
            options.autoIdNo = on;
            break;
        // The terminal has no teacher mode to switch.
        case SettingKey::PreventCheating:
            break;
        }
    }
}

} // namespace examora::quiz
