#pragma once

#include <functional>

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include "Result.h"
#include "TrainingDb.h"

namespace examora::records {

/** What an import added to the database. */
struct ImportCounts
{
    qint64 names = 0; ///< name rows that were new; a learner already there on that file is reused
    qint64 exercises = 0;
    qint64 states = 0;

    bool operator==(const ImportCounts &) const = default;
};

/** What a copy of the records brought over, table by table. */
struct CopyCounts
{
    qint64 names = 0;
    qint64 exercises = 0;
    qint64 states = 0;
    qint64 choices = 0;

    bool operator==(const CopyCounts &) const = default;
};

/** Told how far a long operation has come (done of total: rows for an export, bytes of the files for an
 *  import, steps for a restructure); false asks it to stop. A stopped import changes nothing, a stopped
 *  export writes no file, a stopped restructure says so. */
using TransferProgress = std::function<bool(qint64 done, qint64 total)>;

/**
 * Exchanging the training records with other installations as comma-separated files, and repairing
 * the database file.
 *
 * The three files are "Namen.csv", "Dat.csv" and "SplStand.csv", Windows-1252 with CR LF. A field is
 * quoted only when it holds a comma, a quote or a line break, so ordinary files are what they always
 * were, and dates are "MM/dd/yyyy HH:mm:ss" (the date alone at midnight) whatever the locale says.
 * The learner key fills two columns of the name file, name and ID, split at its first comma.
 */
class RecordsTransfer
{
public:
    /** The file names in the order they are written and read. */
    static QStringList fileNames();

    /** Writes the three files of the database into folder, each replaced only once it is complete. */
    static Result<void> exportTables(TrainingDb &db, const QString &folder, const TransferProgress &progress = {});
    /**
     * Writes the files to the paths given for the name, exercise and state table in this order; an empty
     * path leaves that table out. All are read at one moment before the first is written; the names in
     * the order the window shows them.
     */
    static Result<void> exportTables(TrainingDb &db, const QStringList &paths, const TransferProgress &progress = {},
                                     TrainingDb::NameOrder nameOrder = TrainingDb::NameOrder::NameNr);

    /**
     * Adds the records of the three files in folder to the database, in one transaction: a failure
     * (a missing file, a line with more fields than the header, a value a field cannot take) names the
     * file and line and leaves the database as it was. Learners are matched by key and questionnaire
     * file; exercises and their question rows are always added, with new numbers.
     */
    static Result<ImportCounts> importTables(TrainingDb &db, const QString &folder,
                                             const TransferProgress &progress = {});

    /**
     * Rebuilds every index, checks the file and compacts it. The value is the message to show
     * ("Database is restructured!"), given only when every step succeeded.
     */
    static Result<QString> restructure(TrainingDb &db, const TransferProgress &progress = {});
    /**
     * Copies all the training records of `from` into `to` (a folder or a server each), in one booking of
     * `to` from one moment of `from`: every row of the six tables and the recorded clicks, with their
     * numbers, and the three counters as they stand, so both give the same numbers next. A target that
     * already holds records (a row or a counter above 0) is refused and left as it is.
     */
    static Result<CopyCounts> copyRecords(TrainingDb &from, TrainingDb &to, const TransferProgress &progress = {});

    /** The message of an operation stopped through its progress. */
    static QString cancelledText();

    /** A date as the files hold it: "MM/dd/yyyy", with a 24-hour or 12-hour time or none. Invalid when
     *  it is none of them. */
    static QDateTime parseDate(const QString &text);
};

} // namespace examora::records
