#include "Schema.h"

namespace examora::records {

QList<TableDefinition> Schema::tables(const QString &driverName)
{
    // In SQLite only "INTEGER PRIMARY KEY" makes the key the row number, which every index then
    // carries for free; elsewhere BIGINT keeps the 64-bit range.
    const QString integer =
        driverName == QLatin1String("QSQLITE") ? QStringLiteral("INTEGER") : QStringLiteral("BIGINT");
    auto sql = [&](const char *text) { return QString::fromLatin1(text).replace(QLatin1String("%I"), integer); };

    QList<TableDefinition> result;
    result.append({QStringLiteral("NamenID"),
                   {sql("CREATE TABLE IF NOT EXISTS NamenID (ID1 %I NOT NULL)")},
                   QStringLiteral("ID1")});
    result.append(
        {QStringLiteral("DatID"), {sql("CREATE TABLE IF NOT EXISTS DatID (ID2 %I NOT NULL)")}, QStringLiteral("ID2")});
    result.append({QStringLiteral("SplStandID"),
                   {sql("CREATE TABLE IF NOT EXISTS SplStandID (ID3 %I NOT NULL)")},
                   QStringLiteral("ID3")});

    // The primary keys stay unnamed constraints: index names share one namespace per database, and
    // the name index's key "NameNr" would collide with the exercise table's index "NameNr".
    result.append({QStringLiteral("Namen"),
                   {
                       sql("CREATE TABLE IF NOT EXISTS Namen ("
                           "NameNr %I NOT NULL PRIMARY KEY, "
                           "Name TEXT NOT NULL, "
                           "Datei TEXT NOT NULL)"),
                       sql("CREATE INDEX IF NOT EXISTS Name ON Namen (Name)"),
                       sql("CREATE INDEX IF NOT EXISTS Datei ON Namen (Datei)"),
                       sql("CREATE INDEX IF NOT EXISTS DateiName ON Namen (Datei, Name)"),
                   },
                   {}});

    result.append({QStringLiteral("Dat"),
                   {
                       sql("CREATE TABLE IF NOT EXISTS Dat ("
                           "DatNr %I NOT NULL PRIMARY KEY, "
                           "NameNr %I NOT NULL, "
                           "Datum TEXT, "
                           "Score %I, "
                           "Zeit %I, "
                           "A %I NOT NULL, "
                           "F %I NOT NULL, "
                           "fertig %I NOT NULL)"),
                       sql("CREATE INDEX IF NOT EXISTS NameNr ON Dat (NameNr)"),
                       sql("CREATE INDEX IF NOT EXISTS Datum ON Dat (Datum)"),
                       sql("CREATE INDEX IF NOT EXISTS Score ON Dat (Score)"),
                       sql("CREATE INDEX IF NOT EXISTS Zeit ON Dat (Zeit)"),
                       sql("CREATE INDEX IF NOT EXISTS ScoreZeit ON Dat (Score, Zeit)"),
                       sql("CREATE INDEX IF NOT EXISTS fertig ON Dat (fertig)"),
                       // Answers the ranking and the statistics from the index alone: the learner's
                       // exercises in date order with everything the filters and the ranking read.
                       sql("CREATE INDEX IF NOT EXISTS DatRanking ON Dat (NameNr, Datum, fertig, Score, Zeit)"),
                   },
                   {}});

    result.append(
        {QStringLiteral("SplStand"),
         {
             sql("CREATE TABLE IF NOT EXISTS SplStand ("
                 "SpielStandNr %I NOT NULL PRIMARY KEY, "
                 "DatNr %I NOT NULL, "
                 "FrageNo %I NOT NULL, "
                 "FrZeit %I, "
                 "falsch %I, "
                 "notsolved %I)"),
             sql("CREATE INDEX IF NOT EXISTS DatNr ON SplStand (DatNr)"),
             sql("CREATE INDEX IF NOT EXISTS FrageNo ON SplStand (FrageNo)"),
             sql("CREATE INDEX IF NOT EXISTS FrZeit ON SplStand (FrZeit)"),
             sql("CREATE INDEX IF NOT EXISTS notsolved ON SplStand (notsolved)"),
             sql("CREATE INDEX IF NOT EXISTS falsch ON SplStand (falsch)"),
             // The statistics read only these fields of an exercise's rows.
             sql("CREATE INDEX IF NOT EXISTS SplStandStatistics ON SplStand (DatNr, FrageNo, FrZeit, falsch)"),
         },
         {}});

    // Added later: older databases get it on first use, and older programs never read it. The trigger
    // lives in the database, so a state row deleted by any program (an older one too) takes its
    // clicks with it.
    TableDefinition choices{QStringLiteral("WrongChoice"),
                            {
                                sql("CREATE TABLE IF NOT EXISTS WrongChoice ("
                                    "SpielStandNr %I NOT NULL, "
                                    "Datum TEXT NOT NULL, "
                                    "Antwort TEXT NOT NULL, "
                                    "ersterVersuch %I NOT NULL)"),
                                sql("CREATE INDEX IF NOT EXISTS WrongChoiceState ON WrongChoice (SpielStandNr)"),
                            },
                            {}};
    if (driverName == QLatin1String("QSQLITE"))
        choices.statements.append(QStringLiteral("CREATE TRIGGER IF NOT EXISTS WrongChoiceOfState AFTER DELETE ON "
                                                 "SplStand BEGIN DELETE FROM WrongChoice WHERE SpielStandNr = "
                                                 "OLD.SpielStandNr; END"));
    result.append(choices);
    return result;
}

QString Schema::tableName(Counter counter)
{
    switch (counter) {
    case Counter::NamenID:
        return QStringLiteral("NamenID");
    case Counter::DatID:
        return QStringLiteral("DatID");
    case Counter::SplStandID:
        break;
    }
    return QStringLiteral("SplStandID");
}

QString Schema::fieldName(Counter counter)
{
    switch (counter) {
    case Counter::NamenID:
        return QStringLiteral("ID1");
    case Counter::DatID:
        return QStringLiteral("ID2");
    case Counter::SplStandID:
        break;
    }
    return QStringLiteral("ID3");
}

QString Schema::numberedTableName(Counter counter)
{
    switch (counter) {
    case Counter::NamenID:
        return QStringLiteral("Namen");
    case Counter::DatID:
        return QStringLiteral("Dat");
    case Counter::SplStandID:
        break;
    }
    return QStringLiteral("SplStand");
}

QString Schema::numberedFieldName(Counter counter)
{
    switch (counter) {
    case Counter::NamenID:
        return QStringLiteral("NameNr");
    case Counter::DatID:
        return QStringLiteral("DatNr");
    case Counter::SplStandID:
        break;
    }
    return QStringLiteral("SpielStandNr");
}

} // namespace examora::records
