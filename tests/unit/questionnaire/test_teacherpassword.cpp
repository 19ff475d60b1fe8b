/*
 * Checks the teacher password store. A PBKDF2-SHA256 routine is tested against fixed vectors, and
 * so is the old numeric scramble. verify() accepts either the old number or a prefixed, salted
 * hash, and hands back in Check::upgradedStored the text to keep. When it accepts an old number,
 * upgradedStored holds a new hash of the entry typed at that moment, and that entry is what later
 * checks demand. A refused entry gives an empty upgradedStored, and stored text that reads as
 * neither form refuses every entry.
 */
#include <QTest>

#include "questionnaire/core/TeacherPassword.h"

using namespace examora::questionnaire;

class TestTeacherPassword : public QObject
{
    Q_OBJECT

private slots:
    void pbkdf2MatchesKnownVectors_data();
    void pbkdf2MatchesKnownVectors();
    void legacyScramble_data();
    void legacyScramble();
    void legacyFormIsAcceptedAndUpgraded_data();
    void legacyFormIsAcceptedAndUpgraded();
    void anagramPassesOnlyUntilUpgraded();
    void newHashAcceptsOnlyTheExactEntry_data();
    void newHashAcceptsOnlyTheExactEntry();
    void defineSaltsEveryHash();
    void emptyEntry();
    void unreadableStoredTextRefusesEverything_data();
    void unreadableStoredTextRefusesEverything();
};

void TestTeacherPassword::pbkdf2MatchesKnownVectors_data()
{
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<QByteArray>("salt");
    QTest::addColumn<int>("iterations");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("one round") << QByteArray("password") << QByteArray("salt") << 1
                               << QByteArray("120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b");
    QTest::newRow("4096 rounds") << QByteArray("password") << QByteArray("salt") << 4096
                                 << QByteArray("c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a");
    QTest::newRow("two blocks") << QByteArray("passwordPASSWORDpassword")
                                << QByteArray("saltSALTsaltSALTsaltSALTsaltSALTsalt") << 4096
                                << QByteArray("348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1c635518c"
                                              "7dac47e9");
    // A key longer than the HMAC block is hashed first.
    QTest::newRow("long key") << QByteArray(100, 'x') << QByteArray("salt") << 3
                              << QByteArray("59bfa49750dd5462ce38370a1e7abe0736ff334cf1c2f0d84f23a03435d660d1");
}

void TestTeacherPassword::pbkdf2MatchesKnownVectors()
{
    QFETCH(QByteArray, password);
    QFETCH(QByteArray, salt);
    QFETCH(int, iterations);
    QFETCH(QByteArray, expected);
    // The length asked for comes from the expected vector. So the 80-digit "two blocks" row asks
    // for 40 bytes, more than one 32-byte SHA-256 output, which makes the routine build a second
    // block.
    const QByteArray key = QByteArray::fromHex(expected);
    QCOMPARE(TeacherPassword::pbkdf2Sha256(password, salt, iterations, int(key.size())).toHex(), expected);
}

// Every expected value is the entry's Windows-1252 byte sum times 1713, the factor the euro row
// spells out, kept in 32 bits: 97+98+99 = 294 and 294 × 1713 = 503622.
void TestTeacherPassword::legacyScramble_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("expected");
    QTest::newRow("abc") << "abc"
                         << "503622";
    QTest::newRow("empty") << ""
                           << "0";
    // Ä is one byte (196) in Windows-1252, not two as in UTF-8.
    QTest::newRow("code page byte") << QStringLiteral("\u00c4") << "335748";
    // The euro sign is byte 128 in Windows-1252, not its code point.
    QTest::newRow("euro") << QStringLiteral("\u20ac") << QString::number(128 * 1713);
    // 10000 bytes of 255 sum to 2550000. Times 1713 that is 4368150000, and less 2^32 it leaves
    // 73182704.
    QTest::newRow("wraps at 2^32") << QString(10000, QChar(0xff)) << "73182704";
}

void TestTeacherPassword::legacyScramble()
{
    QFETCH(QString, entry);
    QFETCH(QString, expected);
    QCOMPARE(TeacherPassword::legacyScramble(entry), expected);
}

void TestTeacherPassword::legacyFormIsAcceptedAndUpgraded_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("entry");
    QTest::newRow("abc") << "503622"
                         << "abc";
    // 6000 × 255 × 1713 = 2620890000, which is above 2^31. The next row holds the same value less
    // 2^32, so verify must accept both spellings of one scramble.
    QTest::newRow("unsigned above 2^31") << "2620890000" << QString(6000, QChar(0xff));
    // A signed 32-bit writer stored the same number as a negative one.
    QTest::newRow("signed negative form") << "-1674077296" << QString(6000, QChar(0xff));
}

void TestTeacherPassword::legacyFormIsAcceptedAndUpgraded()
{
    QFETCH(QString, stored);
    QFETCH(QString, entry);
    QVERIFY(TeacherPassword::isLegacy(stored));
    const TeacherPassword::Check check = TeacherPassword::verify(stored, entry);
    QVERIFY(check.ok);
    // The upgrade must be a hash and not the old number again, so later checks no longer go
    // through the scramble.
    QVERIFY(check.upgradedStored.startsWith(TeacherPassword::HashPrefix));
    QVERIFY(!TeacherPassword::isLegacy(check.upgradedStored));
    QVERIFY(TeacherPassword::verify(check.upgradedStored, entry).ok);
    // One more character changes the byte sum, so both the new hash and the old number must refuse
    // it.
    QVERIFY(!TeacherPassword::verify(check.upgradedStored, entry + u'x').ok);
    QVERIFY(!TeacherPassword::verify(stored, entry + u'x').ok);
}

void TestTeacherPassword::anagramPassesOnlyUntilUpgraded()
{
    // The old form cannot tell "cba" from "abc"; whoever gets through first defines the hash.
    const TeacherPassword::Check byAnagram = TeacherPassword::verify(QStringLiteral("503622"), QStringLiteral("cba"));
    // "cba" has the same byte sum, 294, as "abc", so the old number lets it through.
    QVERIFY(byAnagram.ok);
    QVERIFY(byAnagram.upgradedStored.startsWith(TeacherPassword::HashPrefix));
    QVERIFY(TeacherPassword::verify(byAnagram.upgradedStored, QStringLiteral("cba")).ok);
    // The hash made while the anagram was typed binds to "cba" alone, and the true entry is now
    // refused.
    QVERIFY(!TeacherPassword::verify(byAnagram.upgradedStored, QStringLiteral("abc")).ok);

    const TeacherPassword::Check byOriginal = TeacherPassword::verify(QStringLiteral("503622"), QStringLiteral("abc"));
    QVERIFY(byOriginal.ok);
    QVERIFY(!TeacherPassword::verify(byOriginal.upgradedStored, QStringLiteral("cba")).ok);
}

void TestTeacherPassword::newHashAcceptsOnlyTheExactEntry_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("exact") << "Lehrer-1" << true;
    QTest::newRow("other case") << "lehrer-1" << false;
    QTest::newRow("anagram") << "Lehrer1-" << false;
    // '.'+'0' = 46+48 equals '-'+'1' = 45+49, so the old scramble could not tell these two apart;
    // the hash must.
    QTest::newRow("same byte sum") << "Lehrer.0" << false;
    QTest::newRow("trailing space") << "Lehrer-1 " << false;
    QTest::newRow("prefix") << "Lehrer-" << false;
    QTest::newRow("empty") << "" << false;
}

void TestTeacherPassword::newHashAcceptsOnlyTheExactEntry()
{
    QFETCH(QString, entry);
    QFETCH(bool, accepted);
    const QString stored = TeacherPassword::define(QStringLiteral("Lehrer-1"));
    const TeacherPassword::Check check = TeacherPassword::verify(stored, entry);
    QCOMPARE(check.ok, accepted);
    // A hash that already holds is kept as it is; a refusal gives nothing to store.
    QCOMPARE(check.upgradedStored, accepted ? stored : QString());
}

void TestTeacherPassword::defineSaltsEveryHash()
{
    const QString first = TeacherPassword::define(QStringLiteral("abc"));
    const QString second = TeacherPassword::define(QStringLiteral("abc"));
    QVERIFY(first.startsWith(TeacherPassword::HashPrefix));
    // A fresh salt on each call makes two hashes of the same entry differ, yet each one verifies.
    QVERIFY(first != second);
    // The stored text must not carry the entry in clear.
    QVERIFY(!first.contains(QStringLiteral("abc")));
    QVERIFY(TeacherPassword::verify(first, QStringLiteral("abc")).ok);
    QVERIFY(TeacherPassword::verify(second, QStringLiteral("abc")).ok);
}

void TestTeacherPassword::emptyEntry()
{
    // An empty entry defines no password.
    QCOMPARE(TeacherPassword::define(QString()), QString());
    // The old form of the empty password is "0": only the empty entry matches, the digit zero does not.
    const TeacherPassword::Check empty = TeacherPassword::verify(QStringLiteral("0"), QString());
    QVERIFY(empty.ok);
    // The empty entry is accepted but not upgraded. define gives nothing for an empty entry, so
    // the old "0" is kept as stored.
    QCOMPARE(empty.upgradedStored, QStringLiteral("0"));
    // The digit zero is byte 48 and scrambles to 82224, not 0.
    QVERIFY(!TeacherPassword::verify(QStringLiteral("0"), QStringLiteral("0")).ok);
    QVERIFY(!TeacherPassword::verify(QStringLiteral("0"), QStringLiteral(" ")).ok);
}

void TestTeacherPassword::unreadableStoredTextRefusesEverything_data()
{
    QTest::addColumn<QString>("stored");
    QTest::newRow("words") << "secret";
    QTest::newRow("prefix only") << TeacherPassword::HashPrefix;
    // Hash text is the prefix followed by rounds, salt and key separated by '$'. A missing key or
    // zero rounds makes the text unreadable.
    QTest::newRow("missing key") << TeacherPassword::HashPrefix + "1000$c2FsdA==";
    QTest::newRow("zero rounds") << TeacherPassword::HashPrefix + "0$c2FsdA==$AAAA";
    // The leading blank keeps this text from reading as an old number, so even "abc", whose
    // scramble it holds, is refused.
    QTest::newRow("number with spaces") << " 503622";
}

void TestTeacherPassword::unreadableStoredTextRefusesEverything()
{
    QFETCH(QString, stored);
    // Besides the empty entry and a plain one, the stored text itself is tried, so typing it back
    // never passes.
    for (const QString &entry : {QString(), QStringLiteral("abc"), stored})
        QVERIFY2(!TeacherPassword::verify(stored, entry).ok, qPrintable(entry));
}

QTEST_GUILESS_MAIN(TestTeacherPassword)
#include "test_teacherpassword.moc"
