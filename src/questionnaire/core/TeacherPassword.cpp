/*
 * Stores and checks the teacher password. define salts a new entry with random bytes and derives a
 * PBKDF2-SHA256 key through the prepared Hmac. verify first recognises the old decimal form,
 * compares it with legacyScramble and, on a match, returns a freshly defined hash as the upgrade.
 * Otherwise it parses the stored iterations, salt and key, derives a key of the same length from
 * the entry and compares the two with sameBytes. Every refusal returns a default Check: ok false,
 * upgradedStored empty.
 */
#include "TeacherPassword.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QStringList>

#include "base/core/TextFile.h"

namespace examora::questionnaire {

namespace {

// SHA-256's block size in bytes; HMAC pads its key to this length.
constexpr int BlockSize = 64;
constexpr int SaltLength = 16;
constexpr int KeyLength = 32;

/** HMAC-SHA256 with the padded keys prepared once, since PBKDF2 runs it many thousand times. */
class Hmac
{
public:
    explicit Hmac(QByteArray key)
    {
        // Keys longer than a block are hashed first; shorter ones are zero-padded by the resize
        // below.
        if (key.size() > BlockSize)
            key = QCryptographicHash::hash(key, QCryptographicHash::Sha256);
        key.resize(BlockSize, '\0');
        m_inner = key;
        m_outer = key;
        // These are the HMAC inner and outer pads: the key XORed byte by byte with 0x36 and with
        // 0x5c.
        for (int i = 0; i < BlockSize; ++i) {
            m_inner[i] = char(m_inner[i] ^ 0x36);
            m_outer[i] = char(m_outer[i] ^ 0x5c);
        }
    }

    QByteArray operator()(const QByteArray &message)
    {
        // One hasher is reset and reused for both passes, computing H(outer || H(inner ||
        // message)).
        m_hash.reset();
        m_hash.addData(m_inner);
        m_hash.addData(message);
        const QByteArray inner = m_hash.result();
        m_hash.reset();
        m_hash.addData(m_outer);
        m_hash.addData(inner);
        return m_hash.result();
    }

private:
    QByteArray m_inner;
    QByteArray m_outer;
    QCryptographicHash m_hash{QCryptographicHash::Sha256};
};

/** Compares without stopping at the first difference, so timing tells nothing about the key. */
bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    // OR-ing every XOR leaves a nonzero bit once any byte differs.
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

QString hashWithSalt(const QString &entry, const QByteArray &salt, int iterations)
{
    const QByteArray key = TeacherPassword::pbkdf2Sha256(entry.toUtf8(), salt, iterations, KeyLength);
    return TeacherPassword::HashPrefix + QString::number(iterations) + u'$' + QString::fromLatin1(salt.toBase64()) +
           u'$' + QString::fromLatin1(key.toBase64());
}

} // namespace

QByteArray TeacherPassword::pbkdf2Sha256(const QByteArray &password, const QByteArray &salt, int iterations,
                                         int keyLength)
{
    Hmac hmac(password);
    QByteArray derived;
    // Each HMAC output is 32 bytes, so KeyLength 32 needs only block 1; a 40-byte key would take
    // blocks 1 and 2 and be truncated to 40.
    for (quint32 block = 1; derived.size() < keyLength; ++block) {
        QByteArray message = salt;
        // The block index follows the salt as four big-endian bytes: block 1 appends 00 00 00 01.
        message.append(char(block >> 24)).append(char(block >> 16)).append(char(block >> 8)).append(char(block));
        QByteArray u = hmac(message);
        QByteArray t = u;
        // U1 is the first HMAC, and each further round hashes the previous U and XORs it into T.
        // With one iteration, T is U1.
        for (int i = 1; i < iterations; ++i) {
            u = hmac(u);
            for (int j = 0; j < t.size(); ++j)
                t[j] = char(t[j] ^ u[j]);
        }
        derived.append(t);
    }
    derived.truncate(keyLength);
    return derived;
}

QString TeacherPassword::legacyScramble(const QString &entry)
{
    quint32 sum = 0;
    for (const char byte : base::encode1252(entry))
        sum += static_cast<unsigned char>(byte);
    // Arithmetic wraps modulo 2^32; a byte sum of 300 gives 513900.
    return QString::number(quint32(sum * 1713u));
}

bool TeacherPassword::isLegacy(const QString &stored)
{
    bool ok = false;
    stored.toLongLong(&ok);
    // A leading '+' or surrounding spaces disqualify the text, so only plain decimals such as
    // "513900" or "-12" count as the old form.
    return ok && !stored.startsWith(u'+') && stored.trimmed() == stored;
}

QString TeacherPassword::define(const QString &entry)
{
    if (entry.isEmpty())
        return {};
    QByteArray salt(SaltLength, '\0');
    // Sixteen bytes from the system random generator, so equal passwords get different stored
    // texts.
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    return hashWithSalt(entry, salt, Iterations);
}

TeacherPassword::Check TeacherPassword::verify(const QString &stored, const QString &entry)
{
    if (isLegacy(stored)) {
        // Files written by a signed 32-bit program may hold the negative form of the same number.
        const quint32 number = quint32(stored.toLongLong());
        if (QString::number(number) != legacyScramble(entry))
            return {};
        // An empty entry that matches keeps the stored text, because define would return empty;
        // any other match is rehashed.
        return {true, entry.isEmpty() ? stored : define(entry)};
    }
    if (!stored.startsWith(HashPrefix))
        return {};
    const QStringList parts = stored.mid(HashPrefix.size()).split(u'$');
    if (parts.size() != 3)
        return {};
    bool ok = false;
    const int iterations = parts[0].toInt(&ok);
    const QByteArray salt = QByteArray::fromBase64(parts[1].toLatin1());
    const QByteArray key = QByteArray::fromBase64(parts[2].toLatin1());
    if (!ok || iterations < 1 || salt.isEmpty() || key.isEmpty())
        return {};
    // Deriving at the stored count and length lets texts written with another iteration count
    // still verify.
    const QByteArray entered = pbkdf2Sha256(entry.toUtf8(), salt, iterations, int(key.size()));
    if (!sameBytes(entered, key))
        return {};
    // A hash text needs no upgrade, so upgradedStored is the stored text itself.
    return {true, stored};
}

} // namespace examora::questionnaire
