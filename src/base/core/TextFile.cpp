#include "TextFile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace examora::base {

namespace {

// 0x80..0x9F; undefined positions keep their own value (as the Windows converter does).
constexpr std::array<char16_t, 32> kHigh = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                            0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

int byteFor(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c)
            return 0x80 + i;
    return -1;
}

/** Bytes that only UTF-8 explains: valid UTF-8 holding at least one byte above 127. */
bool readsAsUtf8(const QByteArray &bytes)
{
    const bool high = std::any_of(bytes.cbegin(), bytes.cend(), [](char b) { return (b & 0x80) != 0; });
    if (!high)
        return false;
    // Stateless: nothing carried over; a byte order mark stays a character, so it is written back too.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString text = utf8.decode(bytes); // the decoder works only when its result is taken
    Q_UNUSED(text);
    return !utf8.hasError();
}

} // namespace

QString decode1252(const QByteArray &bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    QChar *dst = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        dst[i] = (b >= 0x80 && b < 0xA0) ? QChar(kHigh[b - 0x80]) : QChar(b);
    }
    return out;
}

QByteArray encode1252(const QString &text)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i; // one character, one replacement mark
        const int b = byteFor(c);
        out[n++] = b < 0 ? '?' : static_cast<char>(b);
    }
    out.truncate(n);
    return out;
}

bool fitsIn1252(const QString &text)
{
    for (QChar c : text)
        if (byteFor(c.unicode()) < 0)
            return false;
    return true;
}

QStringList splitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            lines.append(text.mid(start, i - start));
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

QString joinCrLf(const QStringList &lines)
{
    QString out;
    qsizetype total = 0;
    for (const QString &l : lines)
        total += l.size() + 2;
    out.reserve(total);
    for (const QString &l : lines) {
        out += l;
        out += QLatin1String("\r\n");
    }
    return out;
}

bool readLines1252(const QString &path, QStringList &lines, QString *error)
{
    lines.clear();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    lines = splitLines(decode1252(f.readAll()));
    return true;
}

bool writeLines1252(const QString &path, const QStringList &lines, QString *error)
{
    return saveFileSafely(path, encode1252(joinCrLf(lines)), error);
}

QString decodeMixedLine(const QByteArray &bytes)
{
    if (readsAsUtf8(bytes)) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        return utf8.decode(bytes);
    }
    return decode1252(bytes);
}

QByteArray encodeMixedLine(const QString &line)
{
    if (fitsIn1252(line)) {
        QByteArray bytes = encode1252(line);
        if (!readsAsUtf8(bytes))
            return bytes;
    }
    QStringEncoder utf8(QStringEncoder::Utf8, QStringEncoder::Flag::ConvertInitialBom);
    return utf8.encode(line);
}

QStringList decodeMixedLines(const QByteArray &bytes)
{
    // Windows-1252 decoding gives back every byte, and the line ends (CR, LF) never occur inside a
    // UTF-8 sequence: each line's own bytes are exactly what the file holds.
    QStringList lines = splitLines(decode1252(bytes));
    for (QString &line : lines)
        line = decodeMixedLine(encode1252(line));
    return lines;
}

bool readMixedLines(const QString &path, QStringList &lines, QString *error)
{
    lines.clear();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    lines = decodeMixedLines(f.readAll());
    return true;
}

std::optional<QByteArray> readRegularFile(const QString &path, qint64 maxBytes)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > maxBytes)
        return std::nullopt;
    // Without O_NONBLOCK, opening a pipe that replaced the file since the check would wait for a
    // writer; the check is then repeated on what was really opened.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat opened = {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_size > maxBytes) {
        ::close(fd);
        return std::nullopt;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    // A file that grows while it is read stops at the limit instead of filling the memory.
    QByteArray bytes = file.read(maxBytes + 1);
    if (bytes.size() > maxBytes)
        return std::nullopt;
    return bytes;
}

bool writeMixedLines(const QString &path, const QStringList &lines, QString *error)
{
    QByteArray bytes;
    for (const QString &line : lines) {
        bytes += encodeMixedLine(line);
        bytes += "\r\n";
    }
    return saveFileSafely(path, bytes, error);
}

QByteArray encodePlainText(const QString &text)
{
    if (fitsIn1252(text))
        return encode1252(text);
    QStringEncoder utf8(QStringEncoder::Utf8, QStringEncoder::Flag::WriteBom);
    return utf8.encode(text);
}

QString decodePlainText(const QByteArray &bytes)
{
    if (const std::optional<QStringConverter::Encoding> bom = QStringConverter::encodingForData(bytes)) {
        QStringDecoder decoder(*bom); // drops the byte order mark
        const QString text = decoder.decode(bytes);
        if (!decoder.hasError())
            return text;
    }
    return decode1252(bytes);
}

bool saveFileSafely(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile f(path);
    // A read-only folder would otherwise make QSaveFile write in place, losing the guarantee.
    f.setDirectWriteFallback(false);
    auto fail = [&](int systemError) {
        // The device's own text when it has one; the system's reason for the failed write otherwise.
        QString reason = f.errorString();
        if (systemError != 0 && (reason.isEmpty() || reason == QLatin1String("Unknown error")))
            reason = QString::fromLocal8Bit(std::strerror(systemError));
        if (reason.isEmpty() || reason == QLatin1String("Unknown error"))
            reason = QStringLiteral("the file could not be written completely");
        f.cancelWriting();
        if (error)
            *error = reason;
        return false;
    };
    // Unbuffered: a buffered write that fails only when the buffer is flushed at commit() is not
    // reported by QSaveFile, which would then put the cut-short copy in place of the old file.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(errno);
    for (qint64 done = 0; done < bytes.size();) {
        errno = 0;
        const qint64 written = f.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0)
            return fail(errno);
        done += written;
    }
    errno = 0;
    if (!f.commit())
        return fail(errno);
    return true;
}

} // namespace examora::base
