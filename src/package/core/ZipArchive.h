#pragma once

#include <optional>

#include <QByteArray>
#include <QList>
#include <QString>

class QIODevice;
struct zip;
struct zip_source;
struct zip_stat;

namespace examora::package {

/**
 * One zip archive opened through libzip, closed (read) or discarded (write) when it goes. Reading
 * never trusts the sizes an archive states: every read stops at a cap, and every error of an
 * encrypted entry, whatever libzip calls it, counts as a wrong password, because a wrong
 * traditional password passes the cipher's one-byte check now and then and only fails later.
 */
class ZipArchive
{
public:
    enum class ReadStatus
    {
        Ok,
        WrongPassword, ///< encrypted, and the password (or its absence) did not open it intact
        TooLarge,      ///< more bytes than the cap allowed
        Damaged,       ///< not encrypted, and still unreadable
        WriteFailed,   ///< the target took no more bytes
    };

    ZipArchive() = default;
    ~ZipArchive();
    ZipArchive(const ZipArchive &) = delete;
    ZipArchive &operator=(const ZipArchive &) = delete;

    /** Opens an existing archive for reading; false with the reason when it is none. */
    bool openForReading(const QString &path, QString *error);
    /** Starts a new archive that replaces path only when close() succeeds; path is not touched before. */
    bool create(const QString &path, QString *error);

    qint64 count() const;
    QString name(qint64 index) const;
    /** The index of the entry with exactly this name. */
    std::optional<qint64> find(const QString &name) const;
    bool isEncrypted(qint64 index) const;
    /** False for links, devices and other entries that a Unix zip program marked as not a plain file. */
    bool isPlainFileOrFolder(qint64 index) const;

    /** Reads an entry whole into memory; password empty for none. */
    ReadStatus read(qint64 index, const QByteArray &password, qint64 maxBytes, QByteArray &out) const;
    /** Reads an entry into target; `written` receives the bytes copied. */
    ReadStatus copy(qint64 index, const QByteArray &password, qint64 maxBytes, QIODevice &target,
                    qint64 *written) const;

    /**
     * Adds a file (read when the archive is closed) or bytes under an entry name, deflated at level 9,
     * as a plain file without execute bits, encrypted with the traditional cipher when password is
     * not empty. False with the reason on failure.
     */
    bool addFile(const QString &entryName, const QString &path, const QByteArray &password, QString *error);
    bool addBytes(const QString &entryName, const QByteArray &bytes, const QByteArray &password, QString *error);

    /** Writes a created archive (temporary file, then rename); false with the reason, the old file untouched. */
    bool close(QString *error);

    /** True when this libzip writes the traditional cipher. */
    static bool canEncrypt();

private:
    /** copy() for the traditional cipher over stored or deflated data, decrypted here rather than in libzip. */
    ReadStatus copyTraditional(qint64 index, const struct zip_stat &st, const QByteArray &password, qint64 maxBytes,
                               QIODevice &target, qint64 *written) const;
    bool addSource(const QString &entryName, zip_source *source, const QByteArray &password, QString *error);
    bool finishAdd(qint64 index, const QByteArray &password, QString *error);
    QString lastError() const;

    zip *m_zip = nullptr;
    QList<QByteArray> m_buffers; ///< bytes added, kept alive until the archive is written
};

/** The bytes of a password as zip programs expect them: Windows-1252 where it holds the text, else UTF-8. */
QByteArray passwordBytes(const QString &password);

} // namespace examora::package
