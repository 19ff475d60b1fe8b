#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "TAbstractSpeller.h"

namespace examora::spelling {

/** One flagged text of a whole-text check. Lines and columns count from 1, columns in UTF-16 units. */
struct SpellFinding
{
    int line = 0;
    int column = 0;
    QString word;
    SpellReturnCode code = SpellReturnCode::srNoErrors;
    /** The speller's suggestions; for a registered change the replacement alone. */
    QStringList suggestions;
};

/**
 * Checks a whole text line by line, as a check that skips every finding would: each line starts a
 * sentence, the rest of a line after a finding continues it. With `html`, tags and comments are never
 * checked (a tag may span lines).
 */
QList<SpellFinding> checkText(TAbstractSpeller &speller, const QString &text, bool html, bool suggestions = true);

} // namespace examora::spelling
