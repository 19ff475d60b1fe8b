#pragma once

#include <QString>

namespace examora::questionnaire {

/**
 * The stored form of the teacher password (settings line 7).
 *
 * New passwords are kept as a salted PBKDF2-SHA256 hash, "pbkdf2-sha256$<iterations>$<salt>$<key>" with
 * salt and key in base64. Older settings files hold a bare decimal number (the byte sum of the
 * Windows-1252 text times 1713): it is still accepted so nobody is locked out, but it lets anagrams and
 * equal byte sums through, so a successful check replaces it with a real hash.
 */
class TeacherPassword
{
public:
    static constexpr int Iterations = 100000;
    static inline const QString HashPrefix = QStringLiteral("pbkdf2-sha256$");

    struct Check
    {
        bool ok = false;
        /** What line 7 should hold after the check: the stored text, or its upgrade; empty when refused. */
        QString upgradedStored;
    };

    /** The old number form: byte sum × 1713, wrapping at 2^32, as an unsigned decimal. */
    static QString legacyScramble(const QString &entry);
    /** True when the stored text is of the old number form (a possibly negative decimal). */
    static bool isLegacy(const QString &stored);
    /** The stored text for a new password; empty for an empty entry (no password defined). */
    static QString define(const QString &entry);
    /** Checks an entry against a non-empty stored text. An unreadable stored text refuses every entry. */
    static Check verify(const QString &stored, const QString &entry);
    /** PBKDF2 with HMAC-SHA256; exposed for its test vectors. */
    static QByteArray pbkdf2Sha256(const QByteArray &password, const QByteArray &salt, int iterations, int keyLength);
};

} // namespace examora::questionnaire
