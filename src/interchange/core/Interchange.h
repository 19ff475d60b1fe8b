#pragma once

#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

#include "interchange/core/QuestionDraft.h"
#include "questionnaire/core/Questionnaire.h"

namespace examora::interchange {

enum class Format
{
    Gift,
    Aiken,
    MoodleXml,
    Qti,
    Csv,
};

/** "gift", "aiken", "moodlexml", "qti", "csv" (any case). */
std::optional<Format> formatFromName(const QString &name);
/** By extension: .gift/.txt (GIFT), .aiken, .xml (Moodle XML, or a QTI item when its root says so), .zip (QTI package),
 * .csv/.tsv. */
std::optional<Format> formatFromPath(const QString &path);
bool canExport(Format format);

/** The language a questionnaire is written in, by its extension (.qzd German, .qzf French, .qzs Spanish). */
enum class QuestionnaireLanguage
{
    English,
    German,
    French,
    Spanish,
};

QuestionnaireLanguage questionnaireLanguage(const QString &path);
/** The two answers a true/false question gets in a questionnaire of that language ("Wahr", "Falsch", …). */
QStringList trueFalseAnswers(QuestionnaireLanguage language);

/** One thing the mapping could not carry over, a question it refused whole, or something to know. */
struct ReportEntry
{
    QString origin;   ///< where in the source file
    int question = 0; ///< number in the new questionnaire; 0 when the question was refused
    QString what;     ///< in a person's words, in the interface language
    QString title{};  ///< the source question's own title, when it has one
    /** Nothing was lost: a thing the teacher should know (a question kept as a document, a setting that decides). */
    bool notice = false;
};

struct ImportReport
{
    QList<ReportEntry> entries;
    int questionsRead = 0;
    int questionsTaken = 0;
    /** Set when the file could not be read at all (message in a person's words). */
    QString failure;
    /** The report of writing another format: its summary speaks of questions written. */
    bool exported = false;

    /** Notices lose nothing. */
    bool lostNothing() const;
    /** The report as a teacher reads it: a summary line, then one line per entry. */
    QString text() const;
};

/** A picture or document to write into "rtfQuestions" beside the questionnaire once it has a folder. */
using Attachment = DraftFile;

struct ImportResult
{
    questionnaire::Questionnaire questionnaire; ///< header set, title and font filled, ready to save
    QList<Attachment> attachments;
    ImportReport report;
    /** Typed questions taken whose source compared without regard to case (the quiz's setting decides). */
    int typedWithoutCase = 0;
};

/** The notice for an import of typed questions compared without regard to case while the quiz compares with it. */
ReportEntry caseSensitiveQuizNotice(int typedQuestions);

/** A sentence of the export report: "Question 2 was not written: why". */
QString notWrittenSentence(const QString &origin, const QString &why);
/** A sentence of the export report: "Question 2 was written without its hint". */
QString writtenWithoutSentence(const QString &origin, const QString &what);

/** Reads a file of another format into a new questionnaire; never touches any questionnaire file. */
ImportResult importFile(const QString &path, Format format,
                        QuestionnaireLanguage language = QuestionnaireLanguage::English);

/** Maps drafts onto question blocks: what fits goes in, the rest is named in the report. */
ImportResult buildQuestionnaire(const QList<DraftQuestion> &drafts, const QString &title,
                                QuestionnaireLanguage language = QuestionnaireLanguage::English);

/**
 * The questions of a questionnaire as drafts, for writing another format. folder is where the
 * questionnaire lives (for documents named in its lines); the report names what cannot be written.
 */
QList<DraftQuestion> draftsFromQuestionnaire(const questionnaire::Questionnaire &questionnaire, const QString &folder,
                                             ImportReport &report, const QList<Attachment> &pending = {});

/**
 * Writes a questionnaire in another format, through a temporary file; false with error on failure. pending are
 * documents and pictures of an import not yet written into "rtfQuestions": a line naming one of them takes it.
 */
bool exportFile(const questionnaire::Questionnaire &questionnaire, const QString &folder, const QString &path,
                Format format, ImportReport &report, QString *error, const QList<Attachment> &pending = {});

/**
 * Writes attachments into folder/rtfQuestions; a name already taken by a different file gets a new
 * name, and the questionnaire's lines that name it follow. False with error when a file cannot be written.
 */
bool writeAttachments(questionnaire::Questionnaire &questionnaire, QList<Attachment> &attachments,
                      const QString &folder, QString *error);

} // namespace examora::interchange
