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

} // namespace examora::quiz
