// The three CSV files of a records import: any bytes must import or be refused with a message, never
// crash or hang, and a refused import must leave the database without a row. The input holds the three
// files one after the other, separated by NUL bytes (a missing one is its header alone).

#include <QFile>

#include "FuzzMain.h"
#include "records/core/RecordsTransfer.h"
#include "records/core/TrainingDb.h"

using namespace examora::records;

namespace {

/** An empty database with every table, made once and copied for each input. */
const QByteArray &emptyDatabase()
{
    static const QByteArray bytes = [] {
        const QString folder = fuzz::folder() + QStringLiteral("template/Tallyrix");
        {
            TrainingDb db(folder);
            if (!db.createMissingTables())
                __builtin_trap();
        }
        QFile f(folder + QStringLiteral("/") + TrainingDb::fileName());
        if (!f.open(QIODevice::ReadOnly))
            __builtin_trap();
        return f.readAll();
    }();
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayList parts = fuzz::bytesOf(data, size).split('\0');
    const QByteArrayList headers{"NameNr,Name,IDNumber,Datei\r\n", "DatNr,NameNr,Datum,Score,Zeit,A,F,fertig\r\n",
                                 "SpielStandNr,DatNr,FrageNo,FrZeit,falsch,notsolved\r\n"};
    const QStringList names = RecordsTransfer::fileNames();
    for (int i = 0; i < 3; ++i)
        fuzz::writeInput(QStringLiteral("csv/") + names.at(i), i < parts.size() ? parts.at(i) : headers.at(i));
    const QString folder = fuzz::folder() + QStringLiteral("db/Tallyrix");
    fuzz::writeInput(QStringLiteral("db/Tallyrix/") + TrainingDb::fileName(), emptyDatabase());
    TrainingDb db(folder);
    const Result<ImportCounts> imported = RecordsTransfer::importTables(db, fuzz::folder() + QStringLiteral("csv"));
    if (!imported) {
        if (imported.error().message.isEmpty())
            __builtin_trap(); // a refusal always says why
        const auto left = db.names(TrainingDb::NameOrder::NameNr);
        if (!left || !left->isEmpty())
            __builtin_trap(); // nothing of a refused import stays
    }
    return 0;
}
