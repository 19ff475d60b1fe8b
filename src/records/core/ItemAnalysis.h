#pragma once

#include <array>
#include <map>
#include <optional>

#include <QDate>
#include <QList>
#include <QString>
#include <QtGlobal>

#include "Result.h"

namespace examora::records {

/** One finished, ranked exercise as the item analysis sees it. */
struct ExerciseResponses
{
    qint64 DatNr = 0;
    qint64 Score = 0;
    /** Per question number: answered right at the first try (solved, never marked wrong). */
    std::map<qint64, bool> rightFirstTry;

    bool operator==(const ExerciseResponses &) const = default;
};

/** One wrong click on a multiple-choice answer, as the records keep it (`WrongChoice`). */
struct RecordedChoice
{
    qint64 DatNr = 0;
    qint64 SpielStandNr = 0;
    qint64 FrageNo = 0;
    /** 0 to 3 for A to D, in the questionnaire file's order (not the mixed order shown). */
    int choice = 0;
    /** The first wrong answer booked on its state row. */
    bool firstTry = false;
    /** The day of the exercise (its `Datum`), as the date range reads it. */
    QDate exerciseDay;

    bool operator==(const RecordedChoice &) const = default;
};

/** How one question of a questionnaire behaved. */
struct ItemStatistics
{
    qint64 FrageNo = 0;
    /** The exercises that asked it. */
    qint64 asked = 0;
    /** Difficulty: the share of those answered right at the first try. */
    double difficulty = 0;
    /** Share right in the upper 27 % by score minus the share right in the lower 27 %. */
    double discrimination = 0;
    /** Correlation with the rest score; empty when everyone (or no one) was right, or the rest
     *  scores do not vary: there is nothing to correlate then. */
    std::optional<double> pointBiserial;
    /** Discriminates badly: D below BadDiscrimination, or a correlation below BadPointBiserial. */
    bool flagged = false;
    /** Multiple choice: in how many exercises each answer A to D (the file's order) was clicked wrongly,
     *  where the records tell it; an answer clicked again in the same exercise (a later try, the question
     *  asked again) counts once, so the figures read as learners, not clicks. */
    std::array<qint64, 4> wrongChoices{};
    /** The wrong answers of this question whose clicked answer was recorded (older records lack it):
     *  its state rows with at least one recorded click, to compare with the rows marked wrong. */
    qint64 wrongChoicesKnown = 0;

    bool operator==(const ItemStatistics &) const = default;
};

/** The whole questionnaire over the same exercises. */
struct TestStatistics
{
    qint64 exercises = 0;
    double meanScore = 0;
    /** Population standard deviation of the scores. */
    double scoreDeviation = 0;
    /** Internal consistency; empty for fewer than two questions or when every exercise has the same
     *  count of right answers (the formula would divide by zero). */
    std::optional<double> kr20;
    /** The first day in the range whose exercises recorded which wrong answer was clicked; empty when none did. */
    std::optional<QDate> wrongChoicesSince;

    bool operator==(const TestStatistics &) const = default;
};

struct ItemAnalysis
{
    QList<ItemStatistics> items; ///< by question number
    TestStatistics test;
};

/**
 * Below this a question separates strong from weak learners too little to be worth keeping as it is.
 * Ebel's rule of thumb for classroom tests: D of 0.4 and above is very good, 0.3 to 0.39 reasonable,
 * 0.2 to 0.29 marginal and to be revised, below 0.2 poor.
 */
constexpr double BadDiscrimination = 0.2;
/** Items correlating below 0.1 with the rest of the test add little but noise to the total; the usual
 *  cut in classical test analysis for items to review. */
constexpr double BadPointBiserial = 0.1;

/**
 * The classical item analysis of the exercises given (in ranking order: ties in score keep that order).
 * A question only counts in the exercises that asked it; KR-20 takes the questions as one test.
 */
ItemAnalysis analyseItems(const QList<ExerciseResponses> &exercises);

/**
 * Adds the wrong clicks recorded in the same exercises to the analysis: `wrongChoices`,
 * `wrongChoicesKnown` and `wrongChoicesSince`. A click of a question the analysis does not hold is
 * left out; the other figures stay as they are.
 */
void addWrongChoices(ItemAnalysis &analysis, const QList<RecordedChoice> &choices);

class TrainingDb;
/** The item analysis of one questionnaire's finished, ranked exercises in the range, with the wrong
 *  clicks the records hold: what the statistics window and `examora-cli stats --items` show. */
Result<ItemAnalysis> analyseRecords(TrainingDb &db, const QString &datei, const QDate &von, const QDate &bis);

} // namespace examora::records
