#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "Rows.h"

namespace examora::records {

/** One table of the training records with the statements that create it and its indexes. */
struct TableDefinition
{
    QString name;
    QStringList statements; ///< CREATE TABLE first, then its indexes and triggers
    QString counterField;   ///< set for a counter table: created holding one row with 0
};

/**
 * The six training-record tables, and `WrongChoice`: which answer of a multiple-choice question was
 * clicked wrongly (letter A to D in the questionnaire file's order), one row per click. Every number is a 64-bit
 * integer and every text unlimited, so long times, long learner keys and long file names are stored as they are.
 */
class Schema
{
public:
    /** The tables in the order they are created: the counter tables first. `driverName` picks the
     *  integer type ("QSQLITE" needs INTEGER for its row-number primary keys, others get BIGINT). */
    static QList<TableDefinition> tables(const QString &driverName = QStringLiteral("QSQLITE"));

    static QString tableName(Counter counter);
    static QString fieldName(Counter counter);
    /** The table whose numbers the counter hands out, and that number's field (`Dat`, `DatNr`...). */
    static QString numberedTableName(Counter counter);
    static QString numberedFieldName(Counter counter);
};

} // namespace examora::records
