#include "RecordsTransfer.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMultiHash>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>

#include "Booking.h"
#include "RankingExport.h"
#include "RowReader.h"
#include "Schema.h"
#include "ServerCheck.h"
#include "TrainingDb.h"
#include "base/core/InterfaceTexts.h"
#include "base/core/TextFile.h"

namespace examora::records {

using base::InterfaceTexts;

namespace {

const QString NamenFile = QStringLiteral("Namen.csv");
const QString DatFile = QStringLiteral("Dat.csv");
const QString SplStandFile = QStringLiteral("SplStand.csv");

QString engineMessage(const QSqlError &error)
{
    return error.databaseText() + QStringLiteral(" (") + error.nativeErrorCode() + QStringLiteral("). ");
}

RecordsError engineError(const QString &message)
{
    return RecordsError{RecordsError::Kind::Engine, message};
}

/** The place of a failure, ahead of what went wrong. */
QString where(const QString &path, int lineNo)
{
    return InterfaceTexts::format(InterfaceTexts::byLanguage(u"%s, line %s: ", u"%s, Zeile %s: "),
                                  {QDir::toNativeSeparators(path), QString::number(lineNo)});
}

/**
 * Reads a CSV file one line at a time, as Windows-1252 bytes split into fields. A field that opens with
 * a quote may hold commas, doubled quotes and line breaks; a quote anywhere else is an ordinary
 * character, as older installations wrote quotes inside names. A quote that never closes makes every
 * quote from its line on ordinary, which is how files without quoting always read. Empty lines are
 * left out; each line keeps the number of the line it starts on.
 */
class CsvReader
{
public:
    explicit CsvReader(QIODevice &device) : m_device(device) {}

    /** The next line; false at the end of the file or when reading failed (failed() says). */
    bool next(QByteArrayList &fields, int &lineNo)
    {
        for (;;) {
            const Step step = parse(fields, lineNo);
            if (step == Step::Line)
                return true;
            if (step == Step::End)
                return false;
            if (!fill())
                return false;
        }
    }
    bool failed() const { return m_failed; }
    /** Bytes consumed so far, for a progress bar. */
    qint64 position() const { return m_consumed + m_pos; }

private:
    enum class Step
    {
        Line,
        End,
        NeedMore,
    };

    bool fill()
    {
        m_consumed += m_pos;
        m_buffer.remove(0, m_pos);
        m_pos = 0;
        const qsizetype before = m_buffer.size();
        m_buffer.resize(before + (1 << 20));
        const qint64 n = m_device.read(m_buffer.data() + before, 1 << 20);
        m_buffer.resize(before + std::max<qint64>(n, 0));
        if (n < 0)
            m_failed = true;
        if (n <= 0)
            m_atEnd = true;
        return !m_failed;
    }

    /** One line from m_pos; NeedMore when the bytes at hand end before it does. */
    Step parse(QByteArrayList &fields, int &lineNo)
    {
        const char *data = m_buffer.constData();
        const qsizetype size = m_buffer.size();
        qsizetype i = m_pos;
        int line = m_lineNo;
        for (;;) {
            // One line from i.
            fields.clear();
            QByteArray field;
            bool quoted = false, wasQuoted = false, any = false;
            const qsizetype lineStart = i;
            const int startLine = line;
            for (;;) {
                if (i >= size) {
                    if (!m_atEnd)
                        return Step::NeedMore;
                    if (quoted && !m_plain) {
                        // Never closed: from this line on quotes are ordinary.
                        m_plain = true;
                        i = lineStart;
                        line = startLine;
                        fields.clear();
                        field.clear();
                        quoted = wasQuoted = any = false;
                        continue;
                    }
                    m_pos = i;
                    m_lineNo = line;
                    if (!any)
                        return Step::End;
                    fields << field;
                    lineNo = startLine;
                    return Step::Line;
                }
                const char c = data[i];
                if (quoted) {
                    if (c == '"') {
                        if (i + 1 >= size && !m_atEnd)
                            return Step::NeedMore;
                        if (i + 1 < size && data[i + 1] == '"') {
                            field += '"';
                            ++i;
                        } else {
                            quoted = false;
                        }
                    } else {
                        if (c == '\r' && i + 1 >= size && !m_atEnd)
                            return Step::NeedMore;
                        if (c == '\n' || (c == '\r' && !(i + 1 < size && data[i + 1] == '\n')))
                            ++line;
                        field += c;
                    }
                    ++i;
                    continue;
                }
                if (c == '\r' || c == '\n') {
                    if (c == '\r' && i + 1 >= size && !m_atEnd)
                        return Step::NeedMore;
                    if (c == '\r' && i + 1 < size && data[i + 1] == '\n')
                        ++i;
                    ++i;
                    ++line;
                    if (!any)
                        break; // an empty line: the next one
                    fields << field;
                    m_pos = i;
                    m_lineNo = line;
                    lineNo = startLine;
                    return Step::Line;
                }
                any = true;
                if (c == ',') {
                    fields << field;
                    field.clear();
                    wasQuoted = false;
                    ++i;
                } else if (c == '"' && field.isEmpty() && !wasQuoted && !m_plain) {
                    quoted = wasQuoted = true;
                    ++i;
                } else {
                    // The plain run up to the next character that matters, at once.
                    qsizetype j = i + 1;
                    while (j < size && data[j] != ',' && data[j] != '"' && data[j] != '\r' && data[j] != '\n')
                        ++j;
                    field.append(data + i, j - i);
                    i = j;
                }
            }
        }
    }

    QIODevice &m_device;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    qint64 m_consumed = 0;
    int m_lineNo = 1;
    bool m_atEnd = false;
    bool m_failed = false;
    bool m_plain = false;
};

/** A whole number from a field's bytes, blanks around it allowed. */
std::optional<qint64> wholeNumber(QByteArrayView text)
{
    text = text.trimmed();
    qint64 n = 0;
    const char *begin = text.data();
    const char *end = begin + text.size();
    if (!text.isEmpty() && *begin == '+')
        ++begin;
    const auto [ptr, ec] = std::from_chars(begin, end, n);
    if (text.isEmpty() || ec != std::errc() || ptr != end)
        return std::nullopt;
    return n;
}

/** Only "1" and "True" are true, as older installations wrote and read them. */
bool isTrueBytes(QByteArrayView field)
{
    return field == "1" || field == "True";
}

/** Two digits at text[at]; -1 when they are none. */
int twoDigits(QByteArrayView text, qsizetype at)
{
    const char a = text.at(at), b = text.at(at + 1);
    return a >= '0' && a <= '9' && b >= '0' && b <= '9' ? (a - '0') * 10 + (b - '0') : -1;
}

/**
 * A date of a file as the database stores it, empty when it is no date. What this program writes
 * ("MM/dd/yyyy HH:mm:ss", the date alone at midnight) is turned round by hand: a million exercises
 * would spend seconds in the general parser, which reads everything else.
 */
QString storedDatum(QByteArrayView text)
{
    if ((text.size() == 10 || text.size() == 19) && text.at(2) == '/' && text.at(5) == '/' &&
        (text.size() == 10 || (text.at(10) == ' ' && text.at(13) == ':' && text.at(16) == ':'))) {
        const int month = twoDigits(text, 0), day = twoDigits(text, 3);
        const int century = twoDigits(text, 6), year = twoDigits(text, 8);
        const bool timed = text.size() == 19;
        const int hour = timed ? twoDigits(text, 11) : 0, minute = timed ? twoDigits(text, 14) : 0,
                  second = timed ? twoDigits(text, 17) : 0;
        if (month >= 0 && day >= 0 && century >= 0 && year >= 0 && hour >= 0 && minute >= 0 && second >= 0 &&
            QDate::isValid(century * 100 + year, month, day) && QTime::isValid(hour, minute, second)) {
            char stored[20];
            std::snprintf(stored, sizeof stored, "%02d%02d-%02d-%02d %02d:%02d:%02d", century, year, month, day, hour,
                          minute, second);
            return QString::fromLatin1(stored, 19);
        }
    }
    const QDateTime parsed = RecordsTransfer::parseDate(base::decode1252(text.toByteArray()));
    return parsed.isValid() ? TrainingDb::datumText(parsed) : QString();
}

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
        const auto counted =
            db.readTables({QStringLiteral("SELECT (SELECT COUNT(*) FROM Namen) + (SELECT COUNT(*) FROM Dat) + "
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
    QStringList paths;
    qint64 totalBytes = 0;
    for (const QString &name : fileNames()) {
        const QString path = QDir(folder).filePath(name);
        if (!QFileInfo(path).isFile())
            return engineError(InterfaceTexts::text(base::Text::FileNotFound) + QDir::toNativeSeparators(path));
        paths << path;
        totalBytes += QFileInfo(path).size();
    }

    // The files are read as the rows are written, in one booking: a failure anywhere (a line with more
    // fields than the header, a value a field cannot take, a cancel) rolls every row back, so the
    // database is as it was, and files of millions of rows never have to fit in memory.
    ImportCounts counts;
    const Result<void> done = db.runBooking([&](Booking &b) {
        counts = {};
        qint64 bytesBefore = 0; // of the files already read
        struct Source
        {
            QString path;
            QFile file;
            std::unique_ptr<CsvReader> reader;
            qsizetype width = 0;
            int which = 0;          ///< 0 names, 1 exercises, 2 question rows
            QByteArrayList pending; ///< the line read ahead to learn the width
            int pendingLine = 0;
        };
        auto openSource = [&](int i, Source &source) {
            source.which = i;
            source.path = paths.at(i);
            source.file.setFileName(source.path);
            if (!source.file.open(QIODevice::ReadOnly))
                return b.fail(QDir::toNativeSeparators(source.path) + QStringLiteral(": ") + source.file.errorString());
            source.reader = std::make_unique<CsvReader>(source.file);
            QByteArrayList header;
            int lineNo = 0;
            if (!source.reader->next(header, lineNo))
                return !source.reader->failed() ||
                       b.fail(QDir::toNativeSeparators(source.path) + QStringLiteral(": ") + source.file.errorString());
            // The header has no quotes; when it is a single word, the first row tells the width.
            source.width = header.size();
            if (source.width == 1 && source.reader->next(source.pending, source.pendingLine))
                source.width = source.pending.size();
            return true;
        };
        // The next row, with missing fields at the end empty; false at the end or after a failure
        // (then b has it).
        auto nextRow = [&](Source &source, QByteArrayList &fields, int &lineNo) {
            if (!source.pending.isEmpty()) {
                fields = std::move(source.pending);
                source.pending.clear();
                lineNo = source.pendingLine;
            } else if (!source.reader || !source.reader->next(fields, lineNo)) {
                if (source.reader && source.reader->failed())
                    b.fail(QDir::toNativeSeparators(source.path) + QStringLiteral(": ") + source.file.errorString());
                return false;
            }
            if (fields.size() > source.width)
                return b.fail(
                    InterfaceTexts::byLanguage(u"File ", u"Datei ") + QDir::toNativeSeparators(source.path) +
                    InterfaceTexts::byLanguage(u" is corrupted!", u" ist beschädigt!") + QStringLiteral("\r\n") +
                    where(source.path, lineNo) +
                    InterfaceTexts::format(InterfaceTexts::byLanguage(u"%s fields where the first line has %s.",
                                                                      u"%s Felder, wo die erste Zeile %s hat."),
                                           {QString::number(fields.size()), QString::number(source.width)}));
            // A header with fewer names than the table has fields still reads: the missing ones are empty.
            static constexpr qsizetype FieldsOf[] = {4, 8, 6};
            while (fields.size() < std::max(source.width, FieldsOf[source.which]))
                fields << QByteArray("");
            return true;
        };
        auto goOn = [&](const Source &source) {
            if (!progress || progress(bytesBefore + source.reader->position(), totalBytes))
                return true;
            return b.fail(cancelledText());
        };
        // A number a field must hold; an empty field is NULL where the field allows it.
        auto number = [&](const Source &source, int lineNo, QByteArrayView field, bool required, QVariant &value) {
            if (field.trimmed().isEmpty() && !required) {
                value = QVariant(QMetaType(QMetaType::LongLong));
                return true;
            }
            const std::optional<qint64> n = wholeNumber(field);
            if (!n)
                return b.fail(where(source.path, lineNo) +
                              InterfaceTexts::format(InterfaceTexts::byLanguage(u"'%s' is not a valid whole number.",
                                                                                u"'%s' ist keine gültige Zahl."),
                                                     {base::decode1252(field.trimmed().toByteArray())}));
            value = *n;
            return true;
        };

        // The learners: few enough to be read whole. Each name line's number in the file stands for the
        // local numbers its learner got (a number given twice in the file stands for both).
        QMultiHash<QByteArray, qint64> nameNrsOf;
        {
            Source namen;
            if (!openSource(0, namen))
                return false;
            QHash<QPair<QString, QString>, qint64> added;
            QByteArrayList fields;
            int lineNo = 0;
            while (nextRow(namen, fields, lineNo)) {
                const QString key = base::decode1252(fields.at(1)) + u',' + base::decode1252(fields.at(2));
                const QString datei = base::decode1252(fields.at(3));
                if (datei.isEmpty())
                    return b.fail(where(namen.path, lineNo) +
                                  InterfaceTexts::byLanguage(u"the questionnaire file name is missing.",
                                                             u"der Name der Fragebogendatei fehlt."));
                std::optional<qint64> nameNr;
                if (const auto found = added.constFind({datei, key}); found != added.cend()) {
                    nameNr = *found;
                } else {
                    QSqlQuery *q = b.select(
                        QStringLiteral("SELECT NameNr FROM Namen WHERE Datei = ? AND Name = ? ORDER BY NameNr"),
                        {datei, key});
                    if (!q)
                        return false;
                    if (q->next())
                        nameNr = q->value(0).toLongLong();
                    q->finish();
                }
                if (!nameNr) {
                    nameNr = b.allocateId(Counter::NamenID, 1);
                    if (!nameNr || !b.exec(QStringLiteral("INSERT INTO Namen (NameNr, Name, Datei) VALUES (?, ?, ?)"),
                                           {*nameNr, key, datei}))
                        return false;
                    added.insert({datei, key}, *nameNr);
                    ++counts.names;
                }
                nameNrsOf.insert(fields.at(0), *nameNr);
                if (lineNo % 1024 == 0 && !goOn(namen))
                    return false;
            }
            if (b.failure() != Booking::Failure::None)
                return false;
            bytesBefore += namen.file.size();
        }

        // Exercises and then their question rows, streamed. The exercises are numbered in the order of
        // their numbers in the file, not in the order the file lists them (by learner): the question rows
        // follow in that order, so their new exercise numbers rise and each row is added at the end of
        // the indexes that lead with the exercise number, instead of somewhere in the middle of twenty
        // million entries. A first reading of the file hands out the numbers, one counter booking for all.
        constexpr qsizetype Block = 4096;
        QHash<QByteArray, qint64> datNrOf;
        QMultiHash<QByteArray, qint64> moreDatNrsOf; // a number given twice in the file
        std::vector<qint64> newDatNr;                // by exercise to add, in the file's order
        {
            Source dat;
            if (!openSource(1, dat))
                return false;
            std::vector<std::pair<qint64, qint64>> order; // (number in the file, exercise to add)
            QByteArrayList fields;
            int lineNo = 0;
            while (nextRow(dat, fields, lineNo)) {
                const qsizetype owners = nameNrsOf.count(fields.at(1));
                const qint64 inFile = wholeNumber(fields.at(0)).value_or(std::numeric_limits<qint64>::max());
                for (qsizetype i = 0; i < owners; ++i)
                    order.emplace_back(inFile, qint64(order.size()));
            }
            if (b.failure() != Booking::Failure::None)
                return false;
            std::sort(order.begin(), order.end());
            newDatNr.resize(order.size());
            if (!order.empty()) {
                const std::optional<qint64> last = b.allocateId(Counter::DatID, qint64(order.size()));
                if (!last)
                    return false;
                const qint64 first = *last - qint64(order.size()) + 1;
                for (size_t rank = 0; rank < order.size(); ++rank)
                    newDatNr[size_t(order[rank].second)] = first + qint64(rank);
            }
        }
        {
            Source dat;
            if (!openSource(1, dat))
                return false;
            struct Row
            {
                QByteArray oldNr;
                QVariantList values;
            };
            QList<Row> rows;
            size_t added = 0;
            auto write = [&] {
                for (Row &row : rows) {
                    const qint64 nr = row.values.first().toLongLong();
                    if (!b.execMany(QStringLiteral("INSERT INTO Dat (DatNr, NameNr, Datum, Score, Zeit, A, F, fertig) "
                                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                                    row.values))
                        return false;
                    if (datNrOf.contains(row.oldNr))
                        moreDatNrsOf.insert(row.oldNr, nr);
                    else
                        datNrOf.insert(row.oldNr, nr);
                }
                counts.exercises += rows.size();
                rows.clear();
                return goOn(dat);
            };
            QByteArrayList fields;
            int lineNo = 0;
            while (nextRow(dat, fields, lineNo)) {
                const QList<qint64> owners = nameNrsOf.values(fields.at(1));
                if (owners.isEmpty())
                    continue;
                QVariant datum{QMetaType(QMetaType::QString)};
                if (const QByteArrayView text = QByteArrayView(fields.at(2)).trimmed(); !text.isEmpty()) {
                    const QString stored = storedDatum(text);
                    if (stored.isEmpty())
                        return b.fail(
                            where(dat.path, lineNo) +
                            InterfaceTexts::format(InterfaceTexts::byLanguage(u"'%s' is not a valid date.",
                                                                              u"'%s' ist kein gültiges Datum."),
                                                   {base::decode1252(text.toByteArray())}));
                    datum = stored;
                }
                QVariant score, zeit, a, f;
                if (!number(dat, lineNo, fields.at(3), false, score) ||
                    !number(dat, lineNo, fields.at(4), false, zeit) || !number(dat, lineNo, fields.at(5), true, a) ||
                    !number(dat, lineNo, fields.at(6), true, f))
                    return false;
                // QMultiHash hands the latest first; the file's order is the other way round.
                for (auto owner = owners.crbegin(); owner != owners.crend(); ++owner)
                    rows.append(Row{
                        fields.at(0),
                        {newDatNr.at(added++), *owner, datum, score, zeit, a, f, isTrueBytes(fields.at(7)) ? 1 : 0}});
                if (rows.size() >= Block && !write())
                    return false;
            }
            if (b.failure() != Booking::Failure::None || !write())
                return false;
            bytesBefore += dat.file.size();
        }
        {
            Source splStand;
            if (!openSource(2, splStand))
                return false;
            QList<QVariantList> rows; // without SpielStandNr
            auto write = [&] {
                if (rows.isEmpty())
                    return true;
                const std::optional<qint64> last = b.allocateId(Counter::SplStandID, rows.size());
                if (!last)
                    return false;
                qint64 nr = *last - rows.size();
                for (QVariantList &row : rows) {
                    row.prepend(++nr);
                    if (!b.execMany(
                            QStringLiteral("INSERT INTO SplStand (SpielStandNr, DatNr, FrageNo, FrZeit, falsch, "
                                           "notsolved) VALUES (?, ?, ?, ?, ?, ?)"),
                            row))
                        return false;
                }
                counts.states += rows.size();
                rows.clear();
                return goOn(splStand);
            };
            QByteArrayList fields;
            int lineNo = 0;
            while (nextRow(splStand, fields, lineNo)) {
                const auto first = datNrOf.constFind(fields.at(1));
                if (first == datNrOf.cend())
                    continue;
                QVariant frageNo, frZeit;
                if (!number(splStand, lineNo, fields.at(2), true, frageNo) ||
                    !number(splStand, lineNo, fields.at(3), false, frZeit))
                    return false;
                const QVariant falsch = isTrueBytes(fields.at(4)) ? 1 : 0;
                const QVariant notsolved = isTrueBytes(fields.at(5)) ? 1 : 0;
                rows.append({*first, frageNo, frZeit, falsch, notsolved});
                const QList<qint64> more = moreDatNrsOf.values(fields.at(1));
                for (auto other = more.crbegin(); other != more.crend(); ++other)
                    rows.append({*other, frageNo, frZeit, falsch, notsolved});
                if (rows.size() >= Block && !write())
                    return false;
            }
            if (b.failure() != Booking::Failure::None || !write())
                return false;
        }
        return true;
    });
    return done.with(counts);
}

namespace {

/** A table as a copy moves it: its columns, each a number ('i') or a text ('t'), and the order its rows
 *  are read in (the clicks in booking order, which nothing else keeps). */
struct CopiedTable
{
    const char *name;
    const char *columns;
    const char *types;
    const char *order;
};

constexpr CopiedTable CopiedTables[] = {
    {"Namen", "NameNr, Name, Datei", "itt", "NameNr"},
    {"Dat", "DatNr, NameNr, Datum, Score, Zeit, A, F, fertig", "iitiiiii", "DatNr"},
    {"SplStand", "SpielStandNr, DatNr, FrageNo, FrZeit, falsch, notsolved", "iiiiii", "SpielStandNr"},
    {"WrongChoice", "SpielStandNr, Datum, Antwort, ersterVersuch", "itti", "rowid"},
};

} // namespace

Result<CopyCounts> RecordsTransfer::copyRecords(TrainingDb &from, TrainingDb &to, const TransferProgress &progress)
{
    if (Result<void> opened = from.open(); !opened)
        return opened.error();
    // A source that no program of ours has written to since the clicks were recorded has no click table.
    const bool withChoices = from.database().tables().contains(QStringLiteral("WrongChoice"), Qt::CaseInsensitive);
    QStringList reads;
    for (const CopiedTable &t : CopiedTables)
        if (withChoices || QLatin1String(t.name) != QLatin1String("WrongChoice"))
            reads << QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                         .arg(QLatin1String(t.columns), QLatin1String(t.name), QLatin1String(t.order));
    reads << QStringLiteral("SELECT (SELECT ID1 FROM NamenID), (SELECT ID2 FROM DatID), (SELECT ID3 FROM SplStandID)");
    qint64 total = 0;
    if (progress) {
        const auto counted =
            from.readTables({QStringLiteral("SELECT (SELECT COUNT(*) FROM Namen) + (SELECT COUNT(*) FROM Dat) + "
                                            "(SELECT COUNT(*) FROM SplStand)")},
                            [&](int, const RowReader &r) {
                                total = r.integer(0);
                                return true;
                            });
        if (!counted)
            return counted.error();
    }
    if (Result<void> created = to.createMissingTables(); !created)
        return created.error();

    CopyCounts counts;
    bool cancelled = false;
    const Result<void> done = to.runBooking([&](Booking &b) {
        counts = CopyCounts{};
        cancelled = false;
        // Under the booking's lock: nobody can start filling the target between this look and the copy.
        QSqlQuery *q = b.select(QStringLiteral("SELECT (SELECT COUNT(*) FROM Namen) + (SELECT COUNT(*) FROM Dat) + "
                                               "(SELECT COUNT(*) FROM SplStand) + (SELECT COUNT(*) FROM WrongChoice), "
                                               "(SELECT ID1 FROM NamenID) + (SELECT ID2 FROM DatID) + "
                                               "(SELECT ID3 FROM SplStandID)%1")
                                    .arg(to.isServer() ? QStringLiteral(" FROM NamenID FOR UPDATE") : QString()));
        if (!q)
            return false;
        const bool empty = q->next() && q->value(0).toLongLong() == 0 && q->value(1).toLongLong() == 0;
        q->finish();
        if (b.failure() != Booking::Failure::None)
            return false;
        if (!empty)
            return b.fail(InterfaceTexts::format(
                InterfaceTexts::byLanguage(
                    u"%s already holds training records. The records are copied only into a "
                    u"place that holds none, so that no number is taken twice.",
                    u"%s enthält schon Übungsdaten. Die Übungsdaten werden nur an einen Ort "
                    u"kopiert, der noch keine enthält, damit keine Nummer doppelt vergeben wird."),
                {placeText(to.location())}));
        qint64 rows = 0;
        QVariantList values;
        const Result<void> read = from.readTables(reads, [&](int which, const RowReader &r) {
            if (which == reads.size() - 1) {
                return b.exec(QStringLiteral("UPDATE NamenID SET ID1 = ?"), {r.integer(0)}) &&
                       b.exec(QStringLiteral("UPDATE DatID SET ID2 = ?"), {r.integer(1)}) &&
                       b.exec(QStringLiteral("UPDATE SplStandID SET ID3 = ?"), {r.integer(2)});
            }
            const CopiedTable &t = CopiedTables[which];
            const qsizetype n = qsizetype(qstrlen(t.types));
            values.resize(n);
            for (qsizetype c = 0; c < n; ++c) {
                const bool number = t.types[c] == 'i';
                if (r.isNull(int(c)))
                    values[c] = QVariant(QMetaType(number ? QMetaType::LongLong : QMetaType::QString));
                else
                    values[c] = number ? QVariant(r.integer(int(c))) : QVariant(r.text(int(c)));
            }
            QString placeholders = QStringLiteral("?");
            for (qsizetype c = 1; c < n; ++c)
                placeholders += QStringLiteral(", ?");
            if (!b.execMany(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(QLatin1String(t.name), QLatin1String(t.columns), placeholders),
                            values))
                return false;
            qint64 *counted[] = {&counts.names, &counts.exercises, &counts.states, &counts.choices};
            ++*counted[which];
            if (progress && which < 3 && ++rows % 4096 == 0 && !progress(rows, total)) {
                cancelled = true;
                return false;
            }
            return true;
        });
        if (!read)
            return b.fail(read.error().message);
        if (cancelled || b.failure() != Booking::Failure::None)
            return false;
        if (progress && !progress(total, total)) {
            cancelled = true;
            return false;
        }
        return true;
    });
    if (cancelled)
        return engineError(cancelledText());
    return done.with(counts);
}

Result<QString> RecordsTransfer::restructure(TrainingDb &db, const TransferProgress &progress)
{
    if (Result<void> opened = db.open(); !opened)
        return opened.error();
    QSqlQuery q(db.database());
    q.setForwardOnly(true);
    std::function<RecordsError()> failed = [&]() -> RecordsError {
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
    if (db.isServer()) {
        // The server keeps its files itself: the indexes are built anew and the tables compacted and
        // measured for the planner. A program in a booking holds its tables: lock_timeout says so.
        failed = [&]() -> RecordsError {
            const QSqlError error = q.lastError();
            const QString code = error.nativeErrorCode();
            if (code == QLatin1String("55P03") || code == QLatin1String("40P01"))
                return engineError(InterfaceTexts::text(base::Text::DatabaseBusyCloseApplications));
            return engineError(TrainingDb::serverText(error) + QStringLiteral(" (") + code + QStringLiteral("). "));
        };
        for (const TableDefinition &table : Schema::tables(db.database().driverName()))
            if (!q.exec(QStringLiteral("REINDEX TABLE ") + table.name))
                return failed();
        if (!goOn(1) || !goOn(2))
            return engineError(cancelledText());
        if (!q.exec(QStringLiteral("VACUUM (ANALYZE)")))
            return failed();
        if (progress)
            progress(3, 3);
        return InterfaceTexts::text(base::Text::DatabaseRestructured);
    }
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
