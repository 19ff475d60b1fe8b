#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "questionnaire/core/CharacterReferences.h"

namespace examora::composer {

/** The field a questionnaire line stands for, as the composer names it to the teacher. */
enum class TextField
{
    Title,
    Author,
    Font,
    Question,
    AnswerA,
    AnswerB,
    AnswerC,
    AnswerD,
    Marker,
    Order,
    AnswerText,
    Hint,
    Explanation
};

/**
 * A line holding characters that a questionnaire file cannot hold: the file is Windows-1252, and a
 * plain save writes each such character as "?".
 */
struct UnencodableText
{
    int line = 0;     ///< index in the questionnaire's lines
    int question = 0; ///< from 1; 0 for the title, author and font
    TextField field = TextField::Question;
    QString characters; ///< each such character once, in the order they first appear
    bool html = false;  ///< an HTML question or answer line, where character references keep them

    bool operator==(const UnencodableText &) const = default;
};

/**
 * Every line of a questionnaire (its lines in file order) that holds characters Windows-1252 lacks.
 * Line 0 is left out: the save writes the header itself. Lines after the last whole question are
 * named by the place they stand in, though they are no question.
 */
QList<UnencodableText> unencodableText(const QStringList &lines);

/**
 * Rewrites, in the HTML question and answer lines of the counted questions, every character
 * Windows-1252 lacks as a numeric character reference, which shows the same character. Other lines
 * stay as they are. Returns the number of lines changed.
 */
int referenceUnencodableInHtml(QStringList &lines);

} // namespace examora::composer
