#pragma once

#include <QStringList>
#include <QTextStream>

namespace examora::cli {

/** Exit code of every failed command: the message went to stderr. */
constexpr int ExitFailure = 2;

/** `examora-cli questionnaire ...`; args start after the word "questionnaire". */
int runQuestionnaire(const QStringList &args, QTextStream &out, QTextStream &err);
/** `examora-cli records ...`; args start after the word "records". */
int runRecords(const QStringList &args, QTextStream &out, QTextStream &err);

/** `examora-cli rtf ...`; args start after the word "rtf". */
int runRichText(const QStringList &args, QTextStream &out, QTextStream &err);

} // namespace examora::cli
