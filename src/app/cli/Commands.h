#pragma once

#include <optional>

#include <QDate>
#include <QHash>
#include <QStringList>
#include <QTextStream>

namespace examora::cli {

/** Exit code of every failed command: the message went to stderr. */
constexpr int ExitFailure = 2;

/** Messages may carry the CR LF (or CR) line breaks of a message box; a terminal wants line feeds. */
inline QString forTerminal(QString text)
{
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
}

/**
 * The database folder a command works on: a folder named "Tallyrix" is the database folder itself,
 * any other folder is a data root, as for `examora-cli quiz --data-root`, so that the same path
 * given to both commands means the same records.
 */
QString databaseFolder(const QString &folder);

/** What a command over one questionnaire's records in a date range was given. */
struct RangeArguments
{
    QString folder;
    QString quiz;
    QDate from;
    QDate to;
    /** The command's own options with a value, by name ("--csv" → "out.csv"). */
    QHash<QString, QString> values;
    /** The command's own options without a value that were given. */
    QStringList flags;
};

/**
 * Reads DATAROOT --quiz NAME --from YYYY-MM-DD --to YYYY-MM-DD and the command's own options. On a
 * mistake it says what was wrong, then the usage, and gives nothing.
 */
std::optional<RangeArguments> readRangeArguments(const QStringList &args, const QStringList &valueOptions,
                                                 const QStringList &flagOptions, const char *usage, QTextStream &err);

/** `examora-cli questionnaire ...`; args start after the word "questionnaire". */
int runQuestionnaire(const QStringList &args, QTextStream &out, QTextStream &err);
/** `examora-cli records ...`; args start after the word "records". */
int runRecords(const QStringList &args, QTextStream &out, QTextStream &err);
/** `examora-cli results DATAROOT --quiz NAME --from DATE --to DATE [--csv OUT | --pdf OUT [--data-sheet
 *  [--password PW]]]`: the ranking as CSV, or the printed ranking list or data sheet as PDF. */
int runResults(const QStringList &args, QTextStream &out, QTextStream &err);
/** `examora-cli stats DATAROOT --quiz NAME --from DATE --to DATE --items`: how each question of the
 *  ranked exercises behaved, as CSV. */
int runStats(const QStringList &args, QTextStream &out, QTextStream &err);

/**
 * `examora-cli quiz FILE [--data-root DIR] [--seed N]`: a quiz in the terminal, the learner's
 * answers read from `in`; args start after the word "quiz".
 */
int runQuiz(const QStringList &args, QTextStream &in, QTextStream &out, QTextStream &err);

/**
 * `examora-cli language check FILE`: accepts a language file (its name and line count) or refuses it.
 * `examora-cli language write english|german OUT`: writes the built-in set as a language file.
 */
int runLanguage(const QStringList &args, QTextStream &out, QTextStream &err);

/**
 * `examora-cli package write QUESTIONNAIRE OUT [--password P] [--documents] [--set KEY=0|1 ...] [--minutes N]`
 * and `examora-cli package read PACKAGE [--password P]`; args start after the word "package".
 */
int runPackage(const QStringList &args, QTextStream &out, QTextStream &err);

/** `examora-cli rtf ...`; args start after the word "rtf". */
int runRichText(const QStringList &args, QTextStream &out, QTextStream &err);

/**
 * `examora-cli worksheet QUESTIONNAIRE OUT [--cards]`: the questionnaire's worksheet (or cards) as an
 * RTF, ODT or PDF document; args start after the word "worksheet".
 */
int runWorksheet(const QStringList &args, QTextStream &out, QTextStream &err);

/**
 * `examora-cli spell FILE [--engine hunspell|ispell] [--language NAME] [--html]`: every unknown word
 * with its suggestions; 0 without findings, 1 with findings, 2 on error. args start after "spell".
 */
int runSpell(const QStringList &args, QTextStream &out, QTextStream &err);

} // namespace examora::cli
