/*
 * Wraps one libzip archive for reading and writing packages. Reading goes through copy(): entries
 * under the traditional cipher that are stored or deflated are decrypted, inflated and checked
 * here, and every other entry is read through libzip. Both paths stop at a byte cap, write into a
 * QIODevice and report a ReadStatus; read() collects the bytes in memory. Writing is create(),
 * then addFile/addBytes for each entry (each one set to deflate level 9, plain Unix file
 * attributes and, with a password, the traditional cipher), then close(), which writes everything
 * at once. Bytes added from memory are kept in m_buffers until the archive is written or
 * discarded.
 */
#include "ZipArchive.h"

#include <algorithm>
#include <ctime>
#include <sys/stat.h>
#include <zip.h>
#include <zlib.h>

#include <QFile>
#include <QIODevice>

#include "base/core/TextFile.h"

namespace examora::package {

namespace {

// 64 KiB: the size of each read from an entry and of each inflate output buffer.
constexpr qint64 kChunk = 64 * 1024;

// Turns an error code from zip_open, which has no archive to ask yet, into libzip's text.
QString errorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromLocal8Bit(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

/**
 * The traditional PKWARE cipher (APPNOTE.TXT 6.1): three keys stirred by every plain byte through
 * the CRC-32 table. libzip calls zlib's crc32() once for every byte of it, which makes a locked
 * package read three times slower than a plain one; a table lookup does the same work.
 */
class TraditionalCipher
{
public:
    // The keys start from fixed values and are then stirred by each password byte, so two equal
    // passwords always give the same key state.
    explicit TraditionalCipher(const QByteArray &password) : m_table(get_crc_table())
    {
        for (const char c : password)
            update(zip_uint8_t(c));
    }

    // Each byte is XORed with a key-stream byte drawn from key 2, and the keys are then stirred
    // with the decrypted byte; that is why this order cannot be swapped.
    void decrypt(zip_uint8_t *data, qint64 n)
    {
        for (qint64 i = 0; i < n; ++i) {
            const quint32 t = (m_key2 | 2u) & 0xffffu;
            data[i] ^= zip_uint8_t((t * (t ^ 1u)) >> 8);
            update(data[i]);
        }
    }

private:
    // Key 0 and key 2 take a CRC-32 step through the table, and key 1 is the running step between
    // them that carries key 0's low byte into key 2.
    void update(zip_uint8_t plain)
    {
        m_key0 = quint32(m_table[(m_key0 ^ plain) & 0xffu]) ^ (m_key0 >> 8);
        m_key1 = (m_key1 + (m_key0 & 0xffu)) * 134775813u + 1u;
        m_key2 = quint32(m_table[(m_key2 ^ (m_key1 >> 24)) & 0xffu]) ^ (m_key2 >> 8);
    }

    const z_crc_t *m_table;
    // The cipher's fixed starting keys, which are the same for every password.
    quint32 m_key0 = 0x12345678u;
    quint32 m_key1 = 0x23456789u;
    quint32 m_key2 = 0x34567890u;
};

/** The high byte of an entry's DOS time, which Info-ZIP and libzip put in the cipher header's check byte. */
int dosTimeHighByte(std::time_t mtime)
{
    std::tm local{};
    // A time that cannot be converted gives -1, which never equals a byte value from 0 to 255.
    if (!localtime_r(&mtime, &local))
        return -1;
    // DOS time packs hour, minute and seconds halved; 14:30:20 gives (14<<11)|(30<<5)|10 = 29642,
    // whose high byte is 115.
    const unsigned dosTime =
        (unsigned(local.tm_hour) << 11) | (unsigned(local.tm_min) << 5) | (unsigned(local.tm_sec) >> 1);
    return int(dosTime >> 8);
}

} // namespace

// zip_discard closes without writing anything, so a created archive that was never closed leaves
// the target file as it was.
ZipArchive::~ZipArchive()
{
    if (m_zip)
        zip_discard(m_zip);
}

bool ZipArchive::openForReading(const QString &path, QString *error)
{
    int code = 0;
    m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!m_zip && error)
        *error = errorText(code);
    return m_zip != nullptr;
}

bool ZipArchive::create(const QString &path, QString *error)
{
    int code = 0;
    // Truncate makes the new archive start empty even when a package already exists at path.
    m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!m_zip && error)
        *error = errorText(code);
    return m_zip != nullptr;
}

qint64 ZipArchive::count() const
{
    // Zero entries while no archive is open, so find() returns nothing.
    return m_zip ? zip_get_num_entries(m_zip, 0) : 0;
}

QString ZipArchive::name(qint64 index) const
{
    // Returns an empty string for an index libzip cannot name.
    const char *text = zip_get_name(m_zip, zip_uint64_t(index), ZIP_FL_ENC_GUESS);
    return text ? QString::fromUtf8(text) : QString();
}

std::optional<qint64> ZipArchive::find(const QString &name) const
{
    // Names are compared as libzip decodes them, so a name stored in the old DOS code page is
    // found as well as one marked UTF-8.
    const qint64 n = count();
    // A linear search; if names repeat, the lowest index is returned.
    for (qint64 i = 0; i < n; ++i)
        if (this->name(i) == name)
            return i;
    return std::nullopt;
}

bool ZipArchive::isEncrypted(qint64 index) const
{
    zip_stat_t st;
    zip_stat_init(&st);
    // An entry that cannot be stat'ed counts as not encrypted, so a failed read of it reports
    // Damaged.
    if (zip_stat_index(m_zip, zip_uint64_t(index), 0, &st) != 0)
        return false;
    return (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
}

bool ZipArchive::isPlainFileOrFolder(qint64 index) const
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(m_zip, zip_uint64_t(index), 0, &system, &attributes) != 0)
        return false;
    // Only Unix entries carry a file type in their attributes, so entries from other systems all
    // count as plain.
    if (system != ZIP_OPSYS_UNIX)
        return true;
    const zip_uint32_t type = (attributes >> 16) & S_IFMT;
    // A type of zero means none was recorded and is accepted.
    return type == 0 || type == S_IFREG || type == S_IFDIR;
}

ZipArchive::ReadStatus ZipArchive::read(qint64 index, const QByteArray &password, qint64 maxBytes,
                                        QByteArray &out) const
{
    out.clear();
    // A write-only device that appends to out; reading from it always fails.
    struct Buffer : QIODevice
    {
        QByteArray *bytes;
        qint64 readData(char *, qint64) override { return -1; }
        qint64 writeData(const char *data, qint64 len) override
        {
            bytes->append(data, qsizetype(len));
            return len;
        }
    } buffer;
    buffer.bytes = &out;
    buffer.open(QIODevice::WriteOnly);
    const ReadStatus status = copy(index, password, maxBytes, buffer, nullptr);
    // Partial bytes are never returned: any failure leaves out empty.
    if (status != ReadStatus::Ok)
        out.clear();
    return status;
}

ZipArchive::ReadStatus ZipArchive::copy(qint64 index, const QByteArray &password, qint64 maxBytes, QIODevice &target,
                                        qint64 *written) const
{
    if (written)
        *written = 0;
    zip_stat_t st;
    zip_stat_init(&st);
    // The own decryption path is taken only when a password is given and libzip reports a
    // traditional cipher, a stored or deflated method, the CRC and the stored size; in every other
    // case libzip reads the entry.
    if (!password.isEmpty() && zip_stat_index(m_zip, zip_uint64_t(index), 0, &st) == 0 &&
        (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method == ZIP_EM_TRAD_PKWARE &&
        (st.valid & ZIP_STAT_COMP_METHOD) && (st.comp_method == ZIP_CM_DEFLATE || st.comp_method == ZIP_CM_STORE) &&
        (st.valid & ZIP_STAT_CRC) && (st.valid & ZIP_STAT_COMP_SIZE))
        return copyTraditional(index, st, password, maxBytes, target, written);
    const bool encrypted = isEncrypted(index);
    // The failure status is fixed in advance, so every libzip error on an encrypted entry reads as
    // WrongPassword.
    const ReadStatus failure = encrypted ? ReadStatus::WrongPassword : ReadStatus::Damaged;
    zip_file_t *file =
        zip_fopen_index_encrypted(m_zip, zip_uint64_t(index), 0, password.isEmpty() ? nullptr : password.constData());
    if (!file)
        return failure;
    QByteArray chunk(kChunk, Qt::Uninitialized);
    qint64 total = 0;
    ReadStatus status = ReadStatus::Ok;
    for (;;) {
        // Reading to the end is what makes libzip check the checksum (and an AES entry's code).
        const zip_int64_t n = zip_fread(file, chunk.data(), zip_uint64_t(chunk.size()));
        if (n < 0) {
            status = failure;
            break;
        }
        if (n == 0)
            break;
        total += n;
        // The cap is checked before writing: with maxBytes 100000, the first 65536 bytes are
        // written, the second chunk brings the total to 131072 and nothing more is written.
        if (total > maxBytes) {
            status = ReadStatus::TooLarge;
            break;
        }
        if (target.write(chunk.constData(), n) != n) {
            status = ReadStatus::WriteFailed;
            break;
        }
    }
    // A close error changes only an Ok status, so an earlier, more specific status is kept.
    if (zip_fclose(file) != 0 && status == ReadStatus::Ok)
        status = failure;
    if (written)
        *written = total;
    return status;
}

ZipArchive::ReadStatus ZipArchive::copyTraditional(qint64 index, const zip_stat_t &st, const QByteArray &password,
                                                   qint64 maxBytes, QIODevice &target, qint64 *written) const
{
    // The entry's stored bytes as they lie in the archive: the cipher header, then the encrypted data.
    // They are read to their stated length and no further: libzip 1.7 checks the plain data's CRC
    // against the raw bytes when asked past their end, and fails an intact entry.
    zip_file_t *file = zip_fopen_index(m_zip, zip_uint64_t(index), ZIP_FL_ENCRYPTED | ZIP_FL_COMPRESSED);
    if (!file)
        return ReadStatus::WrongPassword;
    // The stored size includes the 12-byte cipher header, so remaining counts both the header and
    // the data.
    qint64 remaining = qint64(st.comp_size);
    TraditionalCipher cipher(password);
    constexpr int kHeader = 12;
    zip_uint8_t header[kHeader];
    qint64 got = 0;
    // Loops because zip_fread may return fewer bytes than asked for.
    while (got < kHeader && remaining > 0) {
        const zip_int64_t n = zip_fread(file, header + got, zip_uint64_t(std::min<qint64>(kHeader - got, remaining)));
        if (n <= 0)
            break;
        got += n;
        remaining -= n;
    }
    // An entry shorter than the header cannot be opened and counts as a wrong password.
    if (got != kHeader) {
        zip_fclose(file);
        return ReadStatus::WrongPassword;
    }
    cipher.decrypt(header, kHeader);
    // The check byte turns away most wrong passwords before any data is inflated; the CRC at the end
    // turns away the rest.
    const int check = header[kHeader - 1];
    // Writers put either the high byte of the CRC or the high byte of the DOS time in the check
    // byte, so both are accepted; the time is tried only when libzip gives one.
    if (check != int(st.crc >> 24) && !((st.valid & ZIP_STAT_MTIME) && check == dosTimeHighByte(st.mtime))) {
        zip_fclose(file);
        return ReadStatus::WrongPassword;
    }

    const bool deflated = st.comp_method == ZIP_CM_DEFLATE;
    z_stream stream{};
    // Negative window bits select raw deflate, which is how zip entries store it, without a zlib
    // header.
    if (deflated && inflateInit2(&stream, -MAX_WBITS) != Z_OK) {
        zip_fclose(file);
        return ReadStatus::WrongPassword;
    }
    QByteArray in(kChunk, Qt::Uninitialized);
    // Stored data goes straight from in to target, so no output buffer is needed.
    QByteArray out(deflated ? kChunk : 0, Qt::Uninitialized);
    uLong crc = crc32(0, nullptr, 0);
    qint64 total = 0;
    ReadStatus status = ReadStatus::Ok;
    // Stored data has no end marker, so it counts as ended from the start; deflated data must
    // reach Z_STREAM_END.
    bool ended = !deflated;
    // Hands a piece of plain data on, counting it against the cap.
    const auto deliver = [&](const char *data, qint64 n) {
        total += n;
        if (total > maxBytes) {
            status = ReadStatus::TooLarge;
            return false;
        }
        crc = crc32_z(crc, reinterpret_cast<const Bytef *>(data), z_size_t(n));
        if (target.write(data, n) != n) {
            status = ReadStatus::WriteFailed;
            return false;
        }
        return true;
    };
    while (status == ReadStatus::Ok) {
        if (remaining == 0)
            break;
        const zip_int64_t n = zip_fread(file, in.data(), zip_uint64_t(std::min<qint64>(in.size(), remaining)));
        if (n <= 0) {
            status = ReadStatus::WrongPassword;
            break;
        }
        remaining -= n;
        cipher.decrypt(reinterpret_cast<zip_uint8_t *>(in.data()), n);
        if (!deflated) {
            // deliver() sets status on failure, and the loop condition then stops reading.
            deliver(in.constData(), n);
            continue;
        }
        if (ended) // bytes after the end of the deflate stream: not what the archive claims
            status = ReadStatus::WrongPassword;
        stream.next_in = reinterpret_cast<Bytef *>(in.data());
        stream.avail_in = uInt(n);
        while (status == ReadStatus::Ok && stream.avail_in > 0 && !ended) {
            stream.next_out = reinterpret_cast<Bytef *>(out.data());
            stream.avail_out = uInt(out.size());
            const int rc = inflate(&stream, Z_NO_FLUSH);
            // Z_BUF_ERROR only means no progress could be made and is not an error.
            if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) {
                status = ReadStatus::WrongPassword;
                break;
            }
            ended = rc == Z_STREAM_END;
            const qint64 produced = out.size() - qint64(stream.avail_out);
            if (produced > 0 && !deliver(out.constData(), produced))
                break;
            // No output and no progress means the inflater needs more input, so the next chunk is
            // read.
            if (rc == Z_BUF_ERROR && produced == 0)
                break;
        }
    }
    if (deflated)
        inflateEnd(&stream);
    zip_fclose(file);
    // A wrong password that slipped past the check byte, or damage, shows here at the latest.
    if (status == ReadStatus::Ok &&
        (!ended || crc != st.crc || ((st.valid & ZIP_STAT_SIZE) && zip_uint64_t(total) != st.size)))
        status = ReadStatus::WrongPassword;
    if (written)
        *written = total;
    return status;
}

bool ZipArchive::addFile(const QString &entryName, const QString &path, const QByteArray &password, QString *error)
{
    // Offset 0 and length -1 take the whole file, which libzip reads only when the archive is
    // written.
    return addSource(entryName, zip_source_file(m_zip, QFile::encodeName(path).constData(), 0, -1), password, error);
}

bool ZipArchive::addBytes(const QString &entryName, const QByteArray &bytes, const QByteArray &password, QString *error)
{
    // A copy of the bytes is kept in m_buffers because zip_source_buffer refers to them without
    // copying them until close().
    m_buffers << bytes;
    const QByteArray &kept = m_buffers.last();
    return addSource(entryName, zip_source_buffer(m_zip, kept.constData(), zip_uint64_t(kept.size()), 0), password,
                     error);
}

bool ZipArchive::addSource(const QString &entryName, zip_source *source, const QByteArray &password, QString *error)
{
    if (!source) {
        if (error)
            *error = lastError();
        return false;
    }
    const zip_int64_t index = zip_file_add(m_zip, entryName.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        // The source is freed here because libzip did not take it over when the add failed.
        zip_source_free(source);
        if (error)
            *error = lastError();
        return false;
    }
    return finishAdd(index, password, error);
}

bool ZipArchive::finishAdd(qint64 index, const QByteArray &password, QString *error)
{
    const zip_uint64_t i = zip_uint64_t(index);
    // Each entry is deflated at level 9 and marked as a regular Unix file with mode 0644 in the
    // upper 16 bits of its attributes.
    bool ok = zip_set_file_compression(m_zip, i, ZIP_CM_DEFLATE, 9) == 0 &&
              zip_file_set_external_attributes(m_zip, i, 0, ZIP_OPSYS_UNIX, (S_IFREG | 0644u) << 16) == 0;
    if (ok && !password.isEmpty())
        ok = zip_file_set_encryption(m_zip, i, ZIP_EM_TRAD_PKWARE, password.constData()) == 0;
    if (!ok && error)
        *error = lastError();
    return ok;
}

bool ZipArchive::close(QString *error)
{
    if (!m_zip)
        return false;
    // On success m_zip is cleared so the destructor does not discard the archive as well.
    if (zip_close(m_zip) == 0) {
        m_zip = nullptr;
        m_buffers.clear();
        return true;
    }
    if (error)
        *error = lastError();
    // libzip left the old file as it was and removed its temporary file.
    zip_discard(m_zip);
    m_zip = nullptr;
    m_buffers.clear();
    return false;
}

bool ZipArchive::canEncrypt()
{
    // The second argument asks about encryption when writing, not only decryption when reading.
    return zip_encryption_method_supported(ZIP_EM_TRAD_PKWARE, 1) != 0;
}

QString ZipArchive::lastError() const
{
    return QString::fromLocal8Bit(zip_strerror(m_zip));
}

QByteArray passwordBytes(const QString &password)
{
    // The same rule must apply when reading, so that a typed password gives the same bytes both
    // times.
    return base::fitsIn1252(password) ? base::encode1252(password) : password.toUtf8();
}

} // namespace examora::package
