#include "StandaloneServices.h"

#include "AnswerMixing.h"
#include "base/core/Folders.h"

namespace examora::quiz {

StandaloneServices::StandaloneServices()
{
    const QString folder = base::Folders::programFolder();
    soundOk = folder + QStringLiteral("ok.wav");
    soundNo = folder + QStringLiteral("No.wav");
    soundFine = folder + QStringLiteral("fine.wav");
    soundGreat = folder + QStringLiteral("great.wav");
}

void StandaloneServices::playSoundFile(const QString &path)
{
    if (options.sound)
        playedSounds.append(path);
}

QString StandaloneServices::answerSound(base::AnswerSound which) const
{
    switch (which) {
    case base::AnswerSound::Ok:
        return soundOk;
    case base::AnswerSound::No:
        return soundNo;
    case base::AnswerSound::Fine:
        return soundFine;
    case base::AnswerSound::Great:
        break;
    }
    return soundGreat;
}

bool StandaloneServices::mixAnswers(QStringList &lines, int b)
{
    if (!m_mixing)
        return MixAnswers(lines, b);
    return MixAnswers(lines, b,
                      [this](int n) { return n <= 1 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(*m_mixing); });
}

void StandaloneServices::applyPackageSettings(const QList<base::PackageOption> &settings)
{
    for (const base::PackageOption &setting : settings) {
        const bool on = setting.value != 0;
        if (setting.key == u"sound")
            options.sound = on;
        else if (setting.key == u"skiping")
            options.allowSkipping = on;
        else if (setting.key == u"nofeedback")
            options.noFeedback = on;
        else if (setting.key == u"noresults")
            options.noResultsTable = on;
        else if (setting.key == u"casesensitive")
            options.caseSensitive = on;
        else if (setting.key == u"timelimit")
            options.timeLimit = on;
        else if (setting.key == u"timelimitvalue")
            options.timeLimitMinutes = qMax(1, setting.value);
        else if (setting.key == u"mixanswers")
            options.mixAnswers = on;
        else if (setting.key == u"noexplanations")
            options.noExplanations = on;
        else if (setting.key == u"autoidno")
            options.autoIdNo = on;
    }
}

} // namespace examora::quiz
