#pragma once

#include <QString>

#include "base/core/MainServices.h"

namespace examora::base {

/** Where the four answer sounds lie. Fine and Great follow the interface language; until a language
 *  names them, all four carry their English file names in the program folder. */
struct AnswerSounds
{
    QString ok;
    QString no;
    QString fine;
    QString great;

    /** The English names, in the given folder (which ends with a separator). */
    static AnswerSounds english(const QString &folder)
    {
        return {folder + QStringLiteral("ok.wav"), folder + QStringLiteral("No.wav"),
                folder + QStringLiteral("fine.wav"), folder + QStringLiteral("great.wav")};
    }

    QString path(AnswerSound which) const
    {
        switch (which) {
        case AnswerSound::Ok:
            return ok;
        case AnswerSound::No:
            return no;
        case AnswerSound::Fine:
            return fine;
        case AnswerSound::Great:
            break;
        }
        return great;
    }
};

} // namespace examora::base
