#pragma once

#include <optional>

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace examora::base {

/**
 * Windows-1252 text as the files of existing installations hold it.
 * Decoding is total and byte-exact: the five bytes that Windows-1252 leaves undefined map to the
 * C1 controls of the same value, so decode followed by encode gives back every byte.
 * Encoding replaces characters that have no Windows-1252 byte with '?'.
 */
QString decode1252(const QByteArray &bytes);
QByteArray encode1252(const QString &text);
/** True when every character of text has a Windows-1252 byte. */
bool fitsIn1252(const QString &text);

/** Lines end at CR, LF or CR LF; a break after the last line adds no empty line. */
QStringList splitLines(const QString &text);
/** Every line followed by CR LF. */
QString joinCrLf(const QStringList &lines);

/**
 * Reads a Windows-1252 text file into lines. Returns false (and leaves lines empty) when the file
 * cannot be opened; error receives the system's reason.
 */
bool readLines1252(const QString &path, QStringList &lines, QString *error = nullptr);

/**
 * Writes lines as Windows-1252 with CR LF through a temporary file that replaces the target only
 * when everything was written, so a crash or a full disk never leaves half a file behind.
 */
bool writeLines1252(const QString &path, const QStringList &lines, QString *error = nullptr);

/**
 * Lines that are Windows-1252 unless a line needs more, as the settings file keeps folder names.
 * A line Windows-1252 cannot hold is written as UTF-8, and so is the rare line whose Windows-1252
 * bytes would read back as different UTF-8 text. A line is read as UTF-8 when it is valid UTF-8
 * with a byte above 127, else as Windows-1252: files of existing installations read and write back
 * byte for byte.
 */
QString decodeMixedLine(const QByteArray &bytes);
QByteArray encodeMixedLine(const QString &line);
/** readLines1252() and writeLines1252() with every line decoded or encoded on its own, as above. */
/** The lines of a mixed file's bytes, each read by decodeMixedLine. */
QStringList decodeMixedLines(const QByteArray &bytes);
bool readMixedLines(const QString &path, QStringList &lines, QString *error = nullptr);
bool writeMixedLines(const QString &path, const QStringList &lines, QString *error = nullptr);

/**
 * Plain text documents: Windows-1252 when every character fits (what older programs read), else
 * UTF-8 behind a byte order mark, so nothing is lost.
 */
QByteArray encodePlainText(const QString &text);
/** Reads either back: a byte order mark (UTF-8, UTF-16 or UTF-32) names the encoding and is dropped;
 *  text without one is Windows-1252. */
QString decodePlainText(const QByteArray &bytes);

/**
 * A regular file (links resolved) of at most maxBytes; nothing for a pipe, device, folder or larger
 * file. The file is opened without blocking, so a pipe put in its place meanwhile is refused too.
 */
std::optional<QByteArray> readRegularFile(const QString &path, qint64 maxBytes);

/** The same safe replacement for arbitrary bytes. */
bool saveFileSafely(const QString &path, const QByteArray &bytes, QString *error = nullptr);

} // namespace examora::base
