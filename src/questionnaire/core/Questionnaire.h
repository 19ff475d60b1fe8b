#pragma once

#include <QString>
#include <QStringList>

namespace examora::questionnaire {

/** The two accepted first lines; anything else makes a file no questionnaire. */
inline const QString kHeader10 = QStringLiteral("** Questionnaire for Quiz Version 1.0 **");
inline const QString kHeader20 = QStringLiteral("** Questionnaire for Quiz Version 2.0 **");
/** Font line value meaning "no special font". */
inline const QString kNormalFont = QStringLiteral("MS Sans Serif");

enum class HeaderVersion
{
    Invalid,
    V10,
    V20
};

/** Which header a first line is; Invalid unless it equals one of the two exactly. */
HeaderVersion headerVersion(const QString &firstLine);
/** The header line written for a version (empty for Invalid). */
QString headerLine(HeaderVersion version);

/** The ten lines of a question block, by their offset from the block's first line. */
enum class BlockLine : int
{
    Question = 0,
    AnswerA = 1,
    AnswerB = 2,
    AnswerC = 3,
    AnswerD = 4,
    Marker = 5,
    Order = 6,
    AnswerText = 7,
    Hint = 8,
    Explanation = 9,
};

/** Why a questionnaire could not be read. The message is built when asked for, so it follows the
 *  interface language in force at the moment it is shown. */
struct ReadResult
{
    enum class Status
    {
        Ok,
        FileMissing,
        Unreadable,
        NotAQuestionnaire
    };

    Status status = Status::Ok;
    QString path;
    QString systemReason; ///< for Unreadable

    bool ok() const { return status == Status::Ok; }
    /** "This is no valid questionnaire!", "Could not find the file:\r\n" + path, or the system's reason. */
    QString message() const;
};

/**
 * A questionnaire as the list of its text lines in file order: lines 0 to 3 are the header, title,
 * author and font; question k (from 1) occupies the ten lines from 4 + 10(k - 1). Lines after the last
 * complete block belong to no question but are kept and saved. Accessors never fail: a line beyond the
 * end reads as empty, and setters append empty lines as needed.
 */
class Questionnaire
{
public:
    static constexpr int HeaderLines = 4;
    static constexpr int BlockSize = 10;

    Questionnaire() = default;
    explicit Questionnaire(QStringList lines) : m_lines(std::move(lines)) {}

    /** Fourteen lines: font "MS Sans Serif", the first marker line "4", all else empty (no header yet). */
    static Questionnaire createNew();

    const QStringList &lines() const { return m_lines; }
    QStringList &lines() { return m_lines; }
    void setLines(QStringList lines) { m_lines = std::move(lines); }

    /**
     * Reads a Windows-1252 file. On any failure the lines are left empty and the result says why:
     * the file is missing, cannot be read, or its first line is neither accepted header.
     */
    ReadResult read(const QString &path);
    /** Applies the header test to lines obtained elsewhere (a package); rejected lines are dropped. */
    ReadResult load(QStringList lines);
    static bool hasValidHeader(const QStringList &lines);

    /** (line count - 4) div 10, never negative. */
    static int questionCount(const QStringList &lines);
    int questionCount() const { return questionCount(m_lines); }
    /** Index of line i (0..9) of question k (from 1): 4 + 10(k - 1) + i. */
    static constexpr int lineIndex(int k, int i = 0) { return HeaderLines + BlockSize * (k - 1) + i; }
    static constexpr int lineIndex(int k, BlockLine line) { return lineIndex(k, static_cast<int>(line)); }

    QString line(int index) const { return m_lines.value(index); }
    void setLine(int index, const QString &text);
    QString line(int k, BlockLine which) const { return line(lineIndex(k, which)); }
    void setLine(int k, BlockLine which, const QString &text) { setLine(lineIndex(k, which), text); }

    HeaderVersion headerVersion() const { return questionnaire::headerVersion(line(0)); }
    QString title() const { return line(1); }
    QString author() const { return line(2); }
    QString font() const { return line(3); }
    void setTitle(const QString &text) { setLine(1, text); }
    void setAuthor(const QString &text) { setLine(2, text); }
    void setFont(const QString &text) { setLine(3, text); }

    QString question(int k) const { return line(k, BlockLine::Question); }
    /** Answer 0 (A) to 3 (D). */
    QString answer(int k, int choice) const
    {
        return line(lineIndex(k, static_cast<int>(BlockLine::AnswerA) + choice));
    }
    QString marker(int k) const { return line(k, BlockLine::Marker); }
    QString orderLine(int k) const { return line(k, BlockLine::Order); }
    /** The order line "C": question k + 1 follows question k. */
    bool keepsOrder(int k) const { return orderLine(k) == QLatin1String("C"); }
    QString answerText(int k) const { return line(k, BlockLine::AnswerText); }
    QString hint(int k) const { return line(k, BlockLine::Hint); }
    QString explanation(int k) const { return line(k, BlockLine::Explanation); }

    /** Appends empty lines until the list holds at least 10n + 4 lines. */
    void padToQuestion(int n);
    /** 2.0 when a counted question has a marker line longer than one character, else 1.0. */
    HeaderVersion versionForSave() const;

    /**
     * The composer's save: pads to question n (the highest reached), puts the header by the rule
     * into line 0 and writes every line + CR LF as Windows-1252, replacing the file only once it is
     * complete. Title, author and font are whatever lines 1 to 3 hold. On failure returns false and
     * error receives the system's reason; the lines are updated either way.
     */
    bool save(const QString &path, int highestQuestion, QString *error = nullptr);

private:
    QStringList m_lines;
};

/** Error beep, then an error box with the result's message, through the process-wide prompter. */
void reportReadError(const ReadResult &result);

} // namespace examora::questionnaire
