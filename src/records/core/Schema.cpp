#include "Schema.h"

namespace examora::records {

QList<TableDefinition> Schema::tables(const QString &driverName)
{
    // Moving the tables to PostgreSQL (the same tables, fields and indexes; only the types differ):
    //  - numbers: SQLite's "INTEGER PRIMARY KEY" makes the key the row number, which every index then
    //    carries for free; elsewhere BIGINT keeps the 64-bit range. Yes/no fields stay numbers (0/1), so
    //    the statements compare them alike on both.
    //  - texts: TEXT COLLATE "C", which orders and compares bytes as SQLite's BINARY does: the learner
    //    lists, the file lists and the date bounds sort alike whatever locale the server was set up with.
    //  - dates: `Datum` stays the text "yyyy-MM-dd HH:mm:ss" on both, so a copy or an export gives back
    //    byte for byte what was stored, and a text comparison orders them as dates.
    //  - names: unquoted everywhere, so PostgreSQL folds them to lower case alike in every statement;
    //    rows are read by column position, never by name.
    //  - WrongChoice keeps its clicks in booking order by SQLite's hidden rowid; on PostgreSQL that is a
    //    column of its own, "rowid", numbered by the server.
    //  - the trigger that takes a state row's clicks with it is a trigger function there.
    //  - SQLite's every index carries the row number (NameNr, DatNr, SpielStandNr) for free, which is what
    //    lets the ranking and the statistics be answered from their indexes alone; the server's indexes
    //    INCLUDE the key to the same end.
    const bool sqlite = driverName == QLatin1String("QSQLITE");
    const QString integer = sqlite ? QStringLiteral("INTEGER") : QStringLiteral("BIGINT");
    const QString text = sqlite ? QStringLiteral("TEXT") : QStringLiteral("TEXT COLLATE \"C\"");
    auto sql = [&](const char *statement) {
        return QString::fromLatin1(statement).replace(QLatin1String("%I"), integer).replace(QLatin1String("%T"), text);
    };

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
                           "Name %T NOT NULL, "
                           "Datei %T NOT NULL)"),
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
                           "Datum %T, "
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
                                    "Datum %T NOT NULL, "
                                    "Antwort %T NOT NULL, "
                                    "ersterVersuch %I NOT NULL%R)"),
                                sql("CREATE INDEX IF NOT EXISTS WrongChoiceState ON WrongChoice (SpielStandNr)"),
                            },
                            {}};
    choices.statements.first().replace(
        QLatin1String("%R"), sqlite ? QString() : QStringLiteral(", rowid BIGINT GENERATED ALWAYS AS IDENTITY"));
    if (sqlite) {
        choices.statements.append(QStringLiteral("CREATE TRIGGER IF NOT EXISTS WrongChoiceOfState AFTER DELETE ON "
                                                 "SplStand BEGIN DELETE FROM WrongChoice WHERE SpielStandNr = "
                                                 "OLD.SpielStandNr; END"));
    } else {
        choices.statements.append(QStringLiteral("CREATE OR REPLACE FUNCTION WrongChoiceOfState() RETURNS trigger "
                                                 "LANGUAGE plpgsql AS $$ BEGIN DELETE FROM WrongChoice WHERE "
                                                 "SpielStandNr = OLD.SpielStandNr; RETURN OLD; END $$"));
        choices.statements.append(
            QStringLiteral("CREATE OR REPLACE TRIGGER WrongChoiceOfState AFTER DELETE ON SplStand "
                           "FOR EACH ROW EXECUTE FUNCTION WrongChoiceOfState()"));
    }
    result.append(choices);
    if (!sqlite) {
        for (TableDefinition &table : result) {
            const QString key = table.name == QLatin1String("Namen")      ? QStringLiteral("NameNr")
                                : table.name == QLatin1String("Dat")      ? QStringLiteral("DatNr")
                                : table.name == QLatin1String("SplStand") ? QStringLiteral("SpielStandNr")
                                                                          : QString();
            for (qsizetype i = 1; !key.isEmpty() && i < table.statements.size(); ++i)
                table.statements[i] += QStringLiteral(" INCLUDE (%1)").arg(key);
        }
    }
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
