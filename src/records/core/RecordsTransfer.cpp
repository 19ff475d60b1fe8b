#include "RecordsTransfer.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <vector>

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>

#include "Booking.h"
#include "RankingExport.h"
#include "RowReader.h"
#include "TrainingDb.h"
#include "base/core/InterfaceTexts.h"
#include "base/core/TextFile.h"

namespace examora::records {

using base::InterfaceTexts;

namespace {

const QString NamenFile = QStringLiteral("Namen.csv");
const QString DatFile = QStringLiteral("Dat.csv");
const QString SplStandFile = QStringLiteral("SplStand.csv");

// CSV files of real schools stay far below this; a bigger file is no export of ours.
constexpr qint64 MaxCsvBytes = qint64(1) << 30;

QString engineMessage(const QSqlError &error)
{
    return error.databaseText() + QStringLiteral(" (") + error.nativeErrorCode() + QStringLiteral("). ");
}

RecordsError engineError(const QString &message)
{
    return RecordsError{RecordsError::Kind::Engine, message};
}

QString boolText(const QVariant &value)
{
    return value.toLongLong() != 0 ? QStringLiteral("True") : QStringLiteral("False");
}

QString numberText(const QVariant &value)
{
    return value.isNull() ? QString() : QString::number(value.toLongLong());
}

/** Only "1" and "True" are true, as older installations wrote and read them. */
bool isTrue(const QString &field)
{
    return field == QLatin1String("1") || field == QLatin1String("True");
}

/** The place of a failure, ahead of what went wrong. */
QString where(const QString &path, int lineNo)
{
    return InterfaceTexts::format(InterfaceTexts::byLanguage(u"%s, line %s: ", u"%s, Zeile %s: "),
                                  {QDir::toNativeSeparators(path), QString::number(lineNo)});
}

struct CsvFile
{
    QString path;
    QList<RecordsTransfer::CsvLine> lines; ///< the header first
};

} // namespace

QString RecordsTransfer::cancelledText()
{
    return InterfaceTexts::byLanguage(u"Cancelled: the database is as it was.",
                                      u"Abgebrochen: die Datenbank ist unverändert.");
}

QStringList RecordsTransfer::fileNames()
{
    return {NamenFile, DatFile, SplStandFile};
}

QList<RecordsTransfer::CsvLine> RecordsTransfer::parseCsv(const QString &text)
{
    QList<CsvLine> result;
    CsvLine current{1, {}};
    QString field;
    int lineNo = 1;
    bool quoted = false;    // inside a quoted field
    bool wasQuoted = false; // the field began with a quote
    bool any = false;       // the line has anything at all
    qsizetype lineStart = 0;
    // From here on a quote is an ordinary character: an old file without quoting had a name that opened
    // with a quote and never closed it, so the rest reads as such files always read.
    qsizetype plainFrom = text.size();
    auto endField = [&] {
        // Never a null text: it would be stored as "no value".
        current.fields << (field.isNull() ? QStringLiteral("") : field);
        field.clear();
        wasQuoted = false;
    };
    auto endLine = [&](qsizetype next) {
        if (any) {
            endField();
            result << current;
        }
        current = CsvLine{lineNo, {}};
        field.clear();
        wasQuoted = false;
        any = false;
        lineStart = next;
    };
    for (qsizetype i = 0;; ++i) {
        if (i >= text.size()) {
            if (!quoted)
                break;
            // Back to the start of the line with the open quote, which now counts for nothing.
            quoted = false;
            plainFrom = lineStart;
            i = lineStart;
            lineNo = current.lineNo;
            field.clear();
            current.fields.clear();
            wasQuoted = false;
            any = false;
            if (i >= text.size())
                break;
        }
        const QChar c = text.at(i);
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < text.size() && text.at(i + 1) == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                if (c == u'\n' || (c == u'\r' && !(i + 1 < text.size() && text.at(i + 1) == u'\n')))
                    ++lineNo;
                field += c;
            }
            continue;
        }
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            ++lineNo;
            endLine(i + 1);
            continue;
        }
        any = true;
        if (c == u',') {
            endField();
        } else if (c == u'"' && field.isEmpty() && !wasQuoted && i < plainFrom) {
            // Only a quote that opens a field quotes it: old files wrote quotes inside names as they are.
            quoted = true;
            wasQuoted = true;
        } else {
            field += c;
        }
    }
    endLine(text.size());
    return result;
}

QDateTime RecordsTransfer::parseDate(const QString &text)
{
    const QString trimmed = text.trimmed();
    const qsizetype blank = trimmed.indexOf(u' ');
    const QString datePart = blank < 0 ? trimmed : trimmed.left(blank);
    const QString timePart = blank < 0 ? QString() : trimmed.mid(blank + 1).trimmed();
    const QDate date = QDate::fromString(datePart, QStringLiteral("M/d/yyyy"));
    if (!date.isValid())
        return {};
    if (timePart.isEmpty())
        return QDateTime(date, QTime(0, 0));
    for (const char *format : {"H:mm:ss", "H:mm", "h:mm:ss AP", "h:mm AP", "h:mm:ssAP", "h:mmAP"}) {
        const QTime time = QTime::fromString(timePart.toUpper(), QString::fromLatin1(format));
        if (time.isValid())
            return QDateTime(date, time);
    }
    return {};
}

Result<void> RecordsTransfer::exportTables(TrainingDb &db, const QString &folder, const TransferProgress &progress)
{
    if (!QDir().mkpath(folder))
        return engineError(InterfaceTexts::text(base::Text::CannotCreateDirectory));
    QStringList paths;
    for (const QString &name : fileNames())
        paths << QDir(folder).filePath(name);
    return exportTables(db, paths, progress);
}

Result<void> RecordsTransfer::exportTables(TrainingDb &db, const QStringList &paths, const TransferProgress &progress,
                                           TrainingDb::NameOrder nameOrder)
{
    const QString nameSort = nameOrder == TrainingDb::NameOrder::Name    ? QStringLiteral("Name, NameNr")
                             : nameOrder == TrainingDb::NameOrder::Datei ? QStringLiteral("Datei, NameNr")
                                                                         : QStringLiteral("NameNr");
    if (Result<void> opened = db.open(); !opened)
        return opened;
    qint64 total = 0;
    if (progress) {
        const auto counted = db.readTables({QStringLiteral("SELECT (SELECT COUNT(*) FROM Namen) + (SELECT COUNT(*) FROM Dat) + "
                                                           "(SELECT COUNT(*) FROM SplStand)")},
                                           [&](int, const RowReader &r) {
                                               total = r.integer(0);
                                               return true;
                                           });
        if (!counted)
            return counted;
    }

    // Each file is written as the rows come, into a temporary file that replaces the old one only when
    // it is whole: a database of millions of rows never has to fit in memory, and a failure or a
    // cancel leaves the old file.
    const QByteArrayList headers{"NameNr,Name,IDNumber,Datei", "DatNr,NameNr,Datum,Score,Zeit,A,F,fertig",
                                 "SpielStandNr,DatNr,FrageNo,FrZeit,falsch,notsolved"};
    std::vector<std::unique_ptr<QSaveFile>> files;
    for (int i = 0; i < 3; ++i) {
        const QString path = paths.value(i);
        files.push_back(path.isEmpty() ? nullptr : std::make_unique<QSaveFile>(path));
        if (files.back() && !files.back()->open(QIODevice::WriteOnly))
            return engineError(QDir::toNativeSeparators(path) + QStringLiteral(": ") + files.back()->errorString());
    }
    QByteArray buffer;
    buffer.reserve(1 << 20);
    int current = -1;
    QString writeError;
    auto flush = [&] {
        if (current >= 0 && files[size_t(current)] && !buffer.isEmpty() &&
            files[size_t(current)]->write(buffer) != buffer.size())
            writeError = QDir::toNativeSeparators(paths.value(current)) + QStringLiteral(": ") +
                         files[size_t(current)]->errorString();
        buffer.clear();
        return writeError.isEmpty();
    };
    auto startFile = [&](int which) {
        while (current < which) {
            if (!flush())
                return false;
            ++current;
            buffer += headers.at(current) + "\r\n";
        }
        return true;
    };
    auto number = [&](const RowReader &r, int column) {
        if (r.isNull(column))
            return;
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, r.integer(column)).ptr;
        buffer.append(digits, end - digits);
    };
    auto flag = [&](const RowReader &r, int column) { buffer += r.integer(column) != 0 ? "True" : "False"; };
    auto text = [&](const QString &t) { buffer += base::encode1252(csvField(t)); };

    qint64 done = 0;
    bool cancelled = false;
    const Result<void> read = db.readTables(
        {QStringLiteral("SELECT NameNr, Name, Datei FROM Namen ORDER BY ") + nameSort,
         QStringLiteral("SELECT DatNr, NameNr, Datum, Score, Zeit, A, F, fertig FROM Dat ORDER BY NameNr, DatNr"),
         QStringLiteral("SELECT SpielStandNr, DatNr, FrageNo, FrZeit, falsch, notsolved FROM SplStand "
                        "ORDER BY DatNr, SpielStandNr")},
        [&](int which, const RowReader &r) {
            if (!startFile(which))
                return false;
            // A table whose file was not asked for is still read through: the files that follow
            // come after it.
            if (files[size_t(which)]) {
                if (which == 0) {
                    number(r, 0);
                    buffer += ',';
                    const QString key = r.text(1);
                    const qsizetype comma = key.indexOf(u',');
                    text(comma < 0 ? key : key.left(comma));
                    buffer += ',';
                    text(comma < 0 ? QString() : key.mid(comma + 1));
                    buffer += ',';
                    text(r.text(2));
                } else if (which == 1) {
                    number(r, 0);
                    buffer += ',';
                    number(r, 1);
                    buffer += ',';
                    if (!r.isNull(2))
                        buffer += csvDate(TrainingDb::datumFromText(r.text(2))).toLatin1();
                    for (int c = 3; c <= 6; ++c) {
                        buffer += ',';
                        number(r, c);
                    }
                    buffer += ',';
                    flag(r, 7);
                } else {
                    for (int c = 0; c <= 3; ++c) {
                        number(r, c);
                        buffer += ',';
                    }
                    flag(r, 4);
                    buffer += ',';
                    flag(r, 5);
                }
                buffer += "\r\n";
                if (buffer.size() >= (1 << 20) && !flush())
                    return false;
            }
            // Every 4096 rows is often enough for a bar and costs nothing.
            if (progress && (++done % 4096 == 0) && !progress(done, total)) {
                cancelled = true;
                return false;
            }
            return true;
        });
    if (!read)
        return read;
    if (cancelled)
        return engineError(cancelledText());
    // Tables without rows still get their header.
    if (!startFile(2) || !flush())
        return engineError(writeError);
    if (progress && !progress(total, total))
        return engineError(cancelledText());
    for (int i = 0; i < 3; ++i) {
        if (files[size_t(i)] && !files[size_t(i)]->commit())
            return engineError(QDir::toNativeSeparators(paths.value(i)) + QStringLiteral(": ") +
                               files[size_t(i)]->errorString());
    }
    return Result<void>();
}

Result<ImportCounts> RecordsTransfer::importTables(TrainingDb &db, const QString &folder,
                                                   const TransferProgress &progress)
{
    // Everything is read and split before the database is touched.
    QList<CsvFile> files;
    for (const QString &name : fileNames()) {
        const QString path = QDir(folder).filePath(name);
        if (!QFileInfo(path).isFile())
            return engineError(InterfaceTexts::text(base::Text::FileNotFound) + QDir::toNativeSeparators(path));
        const std::optional<QByteArray> bytes = base::readRegularFile(path, MaxCsvBytes);
        if (!bytes)
            return engineError(InterfaceTexts::text(base::Text::FileNotFound) + QDir::toNativeSeparators(path));
        CsvFile file{path, parseCsv(base::decode1252(*bytes))};
        if (!file.lines.isEmpty()) {
            // The header has no quotes; when it is a single word, the first row tells the width.
            qsizetype width = file.lines.first().fields.size();
            if (width == 1 && file.lines.size() > 1)
                width = file.lines.at(1).fields.size();
            for (const CsvLine &line : std::as_const(file.lines)) {
                if (line.fields.size() > width)
                    return engineError(
                        InterfaceTexts::byLanguage(u"File ", u"Datei ") + QDir::toNativeSeparators(path) +
                        InterfaceTexts::byLanguage(u" is corrupted!", u" ist beschädigt!") + QStringLiteral("\r\n") +
                        where(path, line.lineNo) +
                        InterfaceTexts::format(InterfaceTexts::byLanguage(u"%s fields where the first line has %s.",
                                                                          u"%s Felder, wo die erste Zeile %s hat."),
                                               {QString::number(line.fields.size()), QString::number(width)}));
                // Missing fields at the end are empty.
            }
            for (CsvLine &line : file.lines)
                while (line.fields.size() < width)
                    line.fields << QStringLiteral("");
        }
        files << file;
    }
    const CsvFile &namen = files.at(0);
    const CsvFile &dat = files.at(1);
    const CsvFile &splStand = files.at(2);

    // Rows of the detail files by their link field, in file order.
    auto byLink = [](const CsvFile &file) {
        QHash<QString, QList<qsizetype>> index;
        for (qsizetype i = 1; i < file.lines.size(); ++i)
            index[file.lines.at(i).fields.value(1)].append(i);
        return index;
    };
    const QHash<QString, QList<qsizetype>> exercisesOf = byLink(dat);
    const QHash<QString, QList<qsizetype>> statesOf = byLink(splStand);

    ImportCounts counts;
    const qint64 total = std::max<qint64>(0, namen.lines.size() - 1) + std::max<qint64>(0, dat.lines.size() - 1) +
                         std::max<qint64>(0, splStand.lines.size() - 1);
    const Result<void> done = db.runBooking([&](Booking &b) {
        counts = {};
        // Asked after each learner, so a cancel rolls back what this booking has written so far.
        auto goOn = [&](qint64 namesRead) {
            if (!progress || progress(namesRead + counts.exercises + counts.states, total))
                return true;
            return b.fail(cancelledText());
        };
        // A number a field must hold; an empty field is NULL where the field allows it.
        auto number = [&](const CsvFile &file, const CsvLine &line, int field, bool required, QVariant &value) {
            const QString text = line.fields.at(field).trimmed();
            if (text.isEmpty() && !required) {
                value = QVariant(QMetaType(QMetaType::LongLong));
                return true;
            }
            bool ok = false;
            const qint64 n = text.toLongLong(&ok);
            if (!ok)
                return b.fail(where(file.path, line.lineNo) +
                              InterfaceTexts::format(InterfaceTexts::byLanguage(u"'%s' is not a valid whole number.",
                                                                                u"'%s' ist keine gültige Zahl."),
                                                     {text}));
            value = n;
            return true;
        };
        for (qsizetype n = 1; n < namen.lines.size(); ++n) {
            const CsvLine &nameLine = namen.lines.at(n);
            const QString key = nameLine.fields.at(1) + u',' + nameLine.fields.at(2);
            const QString datei = nameLine.fields.at(3);
            if (datei.isEmpty())
                return b.fail(where(namen.path, nameLine.lineNo) +
                              InterfaceTexts::byLanguage(u"the questionnaire file name is missing.",
                                                         u"der Name der Fragebogendatei fehlt."));
            QSqlQuery *found = b.select(
                QStringLiteral("SELECT NameNr FROM Namen WHERE Datei = ? AND Name = ? ORDER BY NameNr"), {datei, key});
            if (!found)
                return false;
            std::optional<qint64> nameNr;
            if (found->next())
                nameNr = found->value(0).toLongLong();
            found->finish();
            if (!nameNr) {
                nameNr = b.allocateId(Counter::NamenID, 1);
                if (!nameNr || !b.exec(QStringLiteral("INSERT INTO Namen (NameNr, Name, Datei) VALUES (?, ?, ?)"),
                                       {*nameNr, key, datei}))
                    return false;
                ++counts.names;
            }
            for (const qsizetype d : exercisesOf.value(nameLine.fields.at(0))) {
                const CsvLine &line = dat.lines.at(d);
                QVariant datum(QMetaType(QMetaType::QString));
                if (const QString text = line.fields.at(2).trimmed(); !text.isEmpty()) {
                    const QDateTime parsed = parseDate(text);
                    if (!parsed.isValid())
                        return b.fail(
                            where(dat.path, line.lineNo) +
                            InterfaceTexts::format(InterfaceTexts::byLanguage(u"'%s' is not a valid date.",
                                                                              u"'%s' ist kein gültiges Datum."),
                                                   {text}));
                    datum = TrainingDb::datumText(parsed);
                }
                QVariant score, zeit, a, f;
                if (!number(dat, line, 3, false, score) || !number(dat, line, 4, false, zeit) ||
                    !number(dat, line, 5, true, a) || !number(dat, line, 6, true, f))
                    return false;
                const std::optional<qint64> datNr = b.allocateId(Counter::DatID, 1);
                if (!datNr ||
                    !b.exec(QStringLiteral("INSERT INTO Dat (DatNr, NameNr, Datum, Score, Zeit, A, F, fertig) "
                                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                            {*datNr, *nameNr, datum, score, zeit, a, f, isTrue(line.fields.at(7)) ? 1 : 0}))
                    return false;
                ++counts.exercises;
                for (const qsizetype s : statesOf.value(line.fields.at(0))) {
                    const CsvLine &state = splStand.lines.at(s);
                    QVariant frageNo, frZeit;
                    if (!number(splStand, state, 2, true, frageNo) || !number(splStand, state, 3, false, frZeit))
                        return false;
                    const std::optional<qint64> spielStandNr = b.allocateId(Counter::SplStandID, 1);
                    if (!spielStandNr ||
                        !b.exec(QStringLiteral("INSERT INTO SplStand (SpielStandNr, DatNr, FrageNo, FrZeit, falsch, "
                                               "notsolved) VALUES (?, ?, ?, ?, ?, ?)"),
                                {*spielStandNr, *datNr, frageNo, frZeit, isTrue(state.fields.at(4)) ? 1 : 0,
                                 isTrue(state.fields.at(5)) ? 1 : 0}))
                        return false;
                    ++counts.states;
                }
            }
            if (!goOn(n))
                return false;
        }
        return true;
    });
    return done.with(counts);
}

Result<QString> RecordsTransfer::restructure(TrainingDb &db, const TransferProgress &progress)
{
    if (Result<void> opened = db.open(); !opened)
        return opened.error();
    QSqlQuery q(db.database());
    q.setForwardOnly(true);
    auto failed = [&]() -> RecordsError {
        const QSqlError error = q.lastError();
        // SQLITE_BUSY and SQLITE_LOCKED: another program has the file open in a transaction.
        const QString code = error.nativeErrorCode();
        if (code == QLatin1String("5") || code == QLatin1String("6"))
            return engineError(InterfaceTexts::text(base::Text::DatabaseBusyCloseApplications));
        return engineError(engineMessage(error));
    };
    auto goOn = [&](qint64 step) { return !progress || progress(step, 3); };
    if (!goOn(0))
        return engineError(cancelledText());
    if (!q.exec(QStringLiteral("REINDEX")))
        return failed();
    if (!goOn(1))
        return engineError(cancelledText());
    if (!q.exec(QStringLiteral("PRAGMA integrity_check")))
        return failed();
    QStringList problems;
    while (q.next())
        problems << q.value(0).toString();
    if (q.lastError().isValid())
        return failed();
    q.finish();
    if (problems != QStringList{QStringLiteral("ok")})
        return engineError(problems.join(QStringLiteral("\r\n")));
    if (!goOn(2))
        return engineError(cancelledText());
    if (!q.exec(QStringLiteral("VACUUM")))
        return failed();
    if (progress)
        progress(3, 3);
    return InterfaceTexts::text(base::Text::DatabaseRestructured);
}

} // namespace examora::records
