#pragma once

#include <QString>
#include <QStringList>

#include "base/core/InterfaceTexts.h"

namespace examora::shell {

/**
 * The built-in English or German set as the lines of a language file: what the program ships as
 * "English.lgex" and "Deutsch.lgex", and the start of every new translation. Generated from the
 * tables, so the shipped files cannot drift from them.
 */
QStringList builtInLanguageFile(base::TextSet set);

/** A text as one language-file line: each line break (CR LF, CR or LF) becomes a blank. */
QString asLanguageFileLine(QString text);

} // namespace examora::shell
