#pragma once

#include <QDateTime>
#include <QString>

namespace examora::records {

/** The three counter tables; each holds one row with the last number handed out. */
enum class Counter
{
    NamenID,
    DatID,
    SplStandID
};

/** A row of `Namen`: one learner (name and ID joined by ",") on one questionnaire file. */
struct NameRow
{
    qint64 NameNr = 0;
    QString Name;
    QString Datei;

    bool operator==(const NameRow &) const = default;
};

/** A row of `Dat`: one exercise. `Score` is -1 for an unranked repetition. */
struct ExerciseRow
{
    qint64 DatNr = 0;
    qint64 NameNr = 0;
    QDateTime Datum;
    qint64 Score = 0;
    qint64 Zeit = 0;
    qint64 A = 0;
    qint64 F = 0;
    bool fertig = false;

    bool operator==(const ExerciseRow &) const = default;
};

/** A row of `SplStand`: one question to be solved in an exercise. */
struct StateRow
{
    qint64 SpielStandNr = 0;
    qint64 DatNr = 0;
    qint64 FrageNo = 0;
    qint64 FrZeit = 0;
    bool falsch = false;
    bool notsolved = true;

    bool operator==(const StateRow &) const = default;
};

/** The exercise counters a quiz window keeps and writes back as they stand. */
struct Progress
{
    qint64 A = 0;
    qint64 F = 0;
    qint64 Zeit = 0;
};

/**
 * A row of the ranking: finished, ranked exercises of one questionnaire, best first. `Datum` stays
 * in its stored form "yyyy-MM-dd HH:mm:ss" (TrainingDb::datumFromText reads it): a ranking can have
 * tens of thousands of rows, and making a local date-time of each costs more than the query.
 */
struct RankingRow
{
    QString Name;
    qint64 Score = 0;
    qint64 Zeit = 0;
    QString Datum;
    qint64 DatNr = 0;

    bool operator==(const RankingRow &) const = default;
};

/** Per question number: average time and how often it was asked in the selected exercises. */
struct QuestionTimeRow
{
    qint64 FrageNo = 0;
    double FrTime = 0;
    qint64 Anzahl = 0;

    bool operator==(const QuestionTimeRow &) const = default;
};

/** Per question number: how many of its rows were answered wrongly. */
struct WrongCountRow
{
    qint64 FrageNo = 0;
    qint64 AnzahlF = 0;

    bool operator==(const WrongCountRow &) const = default;
};

} // namespace examora::records
