/*
 * Tests InterfaceLanguage, which switches the interface texts between the built-in English and
 * German sets and sets read from a language file, and returns LanguageSettings naming help, readme
 * and sound files in a program folder. Language files are written into a temporary folder from
 * languageLines, a valid file of placeholder lines "X<n>" with a few meaningful lines replaced.
 * InterfaceTexts keeps the applied set as shared state that each test reads back, so init resets
 * to English before every test. loadLanguageFile reads and applies a file in one step,
 * applyLanguageFile applies lines already read, and a refused file leaves the previous settings
 * and texts in force.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "base/core/InterfaceTexts.h"
#include "base/core/TextFile.h"
#include "shell/core/InterfaceLanguage.h"

using examora::base::InterfaceTexts;
using examora::base::TextSet;
using examora::shell::InterfaceLanguage;
using examora::shell::LanguageFile;
using examora::shell::LanguageSettings;
using examora::shell::SpellUserLanguage;
namespace Text = examora::base::Text;
namespace Line = examora::base::Line;

Q_DECLARE_METATYPE(SpellUserLanguage)
Q_DECLARE_METATYPE(LanguageFile::Status)

namespace {

/** A valid language file's lines: "Klingon", help "Help.hlp", sounds "a.wav"/"b.wav", texts "X<n>". */
QStringList languageLines(const QMap<int, QString> &overrides = {})
{
    QStringList lines;
    for (int n = 0; n < LanguageFile::LineCount; ++n)
        lines << QStringLiteral("X%1").arg(n);
    lines[0] = LanguageFile::header();
    lines[11] = QStringLiteral("Klingon");
    lines[12] = QStringLiteral("Help.hlp");
    lines[13] = QStringLiteral("a.wav");
    lines[14] = QStringLiteral("b.wav");
    lines[17] = QStringLiteral("-->");
    // Overrides are applied last, so they can replace any line set above, the header included.
    for (auto it = overrides.begin(); it != overrides.end(); ++it)
        lines[it.key()] = it.value();
    return lines;
}

// Creates or empties a file at path; returns false when it cannot be opened for writing.
bool touch(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly);
}

} // namespace

class TestInterfaceLanguage : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // The temporary folder path with a trailing '/', passed as the program folder, so expected
    // paths are m_folder plus a file name. m_dir lives as long as the test object, so files
    // written by one test remain for the later ones.
    QString m_folder;

    // Writes the lines through writeLines1252 into the "files" subfolder and returns the path, or
    // an empty string if writing failed. mkpath comes first because a fresh temporary folder has
    // no such subfolder.
    QString writeFile(const QString &name, const QStringList &lines)
    {
        const QString path = m_dir.filePath(QStringLiteral("files/") + name);
        QDir().mkpath(m_dir.filePath(QStringLiteral("files")));
        return examora::base::writeLines1252(path, lines) ? path : QString();
    }

private slots:
    void initTestCase() { m_folder = m_dir.path() + u'/'; }
    // Each test starts from English texts and settings, whatever the previous test applied.
    void init() { InterfaceLanguage::applyEnglish(m_folder); }

    void builtInSets_data()
    {
        QTest::addColumn<bool>("german");
        QTest::addColumn<QString>("help");
        QTest::addColumn<QString>("readme");
        QTest::addColumn<QString>("fine");
        QTest::addColumn<QString>("great");
        QTest::addColumn<int>("filter");
        QTest::addColumn<SpellUserLanguage>("spell");
        QTest::addColumn<QString>("line3");
        QTest::addColumn<QString>("exit");
        QTest::newRow("English") << false << "ExamoraEn.hlp"
                                 << "ReadMeEnP.rtf"
                                 << "fine.wav"
                                 << "great.wav" << 2 << SpellUserLanguage::English << "English"
                                 << "&Exit";
        QTest::newRow("German") << true << "ExamoraDe.hlp"
                                << "ReadMeDeP.rtf"
                                << "gut.wav"
                                << "grossartig.wav" << 3 << SpellUserLanguage::Own << "Deutsch"
                                << "&Schliessen";
    }
    void builtInSets()
    {
        QFETCH(bool, german);
        QFETCH(QString, help);
        QFETCH(QString, readme);
        QFETCH(QString, fine);
        QFETCH(QString, great);
        QFETCH(int, filter);
        QFETCH(SpellUserLanguage, spell);
        QFETCH(QString, line3);
        QFETCH(QString, exit);
        // From a right-to-left language file, so every value must be set again.
        const QString path = writeFile(QStringLiteral("Arabic.lgex"), languageLines({{17, "<--"}}));
        QVERIFY(InterfaceLanguage::loadLanguageFile(path, m_folder, {}).settings.rightToLeft);
        const LanguageSettings s =
            german ? InterfaceLanguage::applyGerman(m_folder) : InterfaceLanguage::applyEnglish(m_folder);
        QCOMPARE(s.set, german ? TextSet::German : TextSet::English);
        QCOMPARE(s.helpFile, m_folder + help);
        QCOMPARE(s.readmeFile, m_folder + readme);
        QCOMPARE(s.soundFine, m_folder + fine);
        QCOMPARE(s.soundGreat, m_folder + great);
        QCOMPARE(s.quizFilterIndex, filter);
        // rightToLeft being false here shows that applying a built-in set clears the value left by
        // the right-to-left file.
        QCOMPARE(s.rightToLeft, false);
        QCOMPARE(s.userLanguage, spell);
        QCOMPARE(s.settingsLine3, line3);
        // InterfaceTexts holds the bare help file name, without the folder, and derived captions
        // follow the applied set too.
        QCOMPARE(InterfaceTexts::text(Text::HelpFile), help);
        QCOMPARE(InterfaceTexts::derived(examora::base::Derived::MainEExitCaption), exit);
    }

    // The file's name picks the questionnaire filter, compared exactly, whatever its texts say.
    void filterByFileName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("filter");
        // DEUTSCH.LGEX and Deutsch.LGEX get 6 rather than Deutsch's 3, so the name is compared
        // with case, extension included.
        QTest::newRow("Deutsch.lgex") << "Deutsch.lgex" << 3;
        QTest::newRow("DEUTSCH.LGEX") << "DEUTSCH.LGEX" << 6;
        QTest::newRow("Deutsch.LGEX") << "Deutsch.LGEX" << 6;
        QTest::newRow("English.lgex") << "English.lgex" << 2;
        QTest::newRow("Francais.lgex") << "Francais.lgex" << 4;
        QTest::newRow("Espanol.lgex") << "Espanol.lgex" << 5;
        QTest::newRow("other") << "Klingon.lgex" << 6;
    }
    void filterByFileName()
    {
        QFETCH(QString, name);
        QFETCH(int, filter);
        const QString path = writeFile(name, languageLines());
        const InterfaceLanguage::Loaded loaded = InterfaceLanguage::loadLanguageFile(path, m_folder, {});
        QVERIFY(loaded.ok);
        QCOMPARE(loaded.settings.quizFilterIndex, filter);
        QCOMPARE(loaded.settings.set, TextSet::LanguageFile);
        QCOMPARE(loaded.settings.userLanguage, SpellUserLanguage::Other);
        QCOMPARE(loaded.settings.settingsLine3, path);
        QCOMPARE(loaded.settings.languageName, QStringLiteral("Klingon"));
        QCOMPARE(InterfaceTexts::text(Text::ResultsTable), QStringLiteral("X230"));
    }

    // Only the exact "<--" means right to left; a trailing blank or an empty line gives left to
    // right.
    void readingOrder_data()
    {
        QTest::addColumn<QString>("line17");
        QTest::addColumn<bool>("rightToLeft");
        QTest::newRow("<--") << "<--" << true;
        QTest::newRow("-->") << "-->" << false;
        QTest::newRow("blank after") << "<-- " << false;
        QTest::newRow("empty") << "" << false;
    }
    void readingOrder()
    {
        QFETCH(QString, line17);
        QFETCH(bool, rightToLeft);
        const QString path = writeFile(QStringLiteral("Order.lgex"), languageLines({{17, line17}}));
        QCOMPARE(InterfaceLanguage::loadLanguageFile(path, m_folder, {}).settings.rightToLeft, rightToLeft);
        // English turns rightToLeft off again after every row.
        QCOMPARE(InterfaceLanguage::applyEnglish(m_folder).rightToLeft, false);
    }

    // A language file has no readme of its own: the English one is opened, also after German.
    void helpAndReadmeWithALanguageFile()
    {
        InterfaceLanguage::applyGerman(m_folder);
        const QString path = writeFile(QStringLiteral("Klingon.lgex"), languageLines());
        const LanguageSettings s = InterfaceLanguage::loadLanguageFile(path, m_folder, {}).settings;
        QCOMPARE(s.helpFile, m_folder + QStringLiteral("Help.hlp"));
        QCOMPARE(s.readmeFile, m_folder + QStringLiteral("ReadMeEnP.rtf"));
        QCOMPARE(InterfaceTexts::text(Text::HelpFile), QStringLiteral("Help.hlp"));
        // In InterfaceTexts both help and readme stay bare names, without the folder.
        QCOMPARE(InterfaceTexts::text(Text::ReadmeFile), QStringLiteral("ReadMeEnP.rtf"));
    }

    // A sound counts only when the file is in the program folder; otherwise the one in use stays.
    void soundsOnlyWhenPresent()
    {
        QVERIFY(touch(m_folder + QStringLiteral("a.wav")));
        QFile::remove(m_folder + QStringLiteral("b.wav"));
        // German is applied and passed as the previous settings, so a missing sound keeps German's
        // grossartig.wav instead of an English one.
        const LanguageSettings german = InterfaceLanguage::applyGerman(m_folder);
        const QString path = writeFile(QStringLiteral("Klingon.lgex"), languageLines());
        const LanguageSettings s = InterfaceLanguage::loadLanguageFile(path, m_folder, german).settings;
        QCOMPARE(s.soundFine, m_folder + QStringLiteral("a.wav"));
        QCOMPARE(s.soundGreat, m_folder + QStringLiteral("grossartig.wav"));
        // A folder of that name is no sound either.
        QVERIFY(QDir().mkpath(m_folder + QStringLiteral("c.wav")));
        const LanguageSettings again =
            InterfaceLanguage::applyLanguageFile(languageLines({{14, "c.wav"}, {13, ""}}), path, m_folder, s);
        QCOMPARE(again.soundFine, m_folder + QStringLiteral("a.wav"));
        QCOMPARE(again.soundGreat, m_folder + QStringLiteral("grossartig.wav"));
    }

    // Choosing the file again applies the lines already read: the file may be gone meanwhile.
    void reapplyWithoutReading()
    {
        // The name Francais.lgex gives filter index 4, which later shows the file name still
        // counts when the lines are applied again without reading.
        const QString path = writeFile(QStringLiteral("Francais.lgex"), languageLines());
        const InterfaceLanguage::Loaded loaded = InterfaceLanguage::loadLanguageFile(path, m_folder, {});
        QVERIFY(loaded.ok);
        // English in between makes the switch back to the file's texts visible.
        InterfaceLanguage::applyEnglish(m_folder);
        QCOMPARE(InterfaceTexts::text(Text::ResultsTable), QStringLiteral("Results table"));
        QVERIFY(QFile::remove(path));
        // The file is already deleted here; applyLanguageFile still succeeds from loaded.lines.
        const LanguageSettings s = InterfaceLanguage::applyLanguageFile(loaded.lines, path, m_folder, {});
        QCOMPARE(InterfaceTexts::text(Text::ResultsTable), QStringLiteral("X230"));
        // Both a text entry and a line entry take the file's placeholders, "X230" and "X45".
        QCOMPARE(InterfaceTexts::line(Line::MainQuizbeginnenCaption), QStringLiteral("X45"));
        QCOMPARE(s.quizFilterIndex, 4);
        QCOMPARE(s.set, TextSet::LanguageFile);
    }

    // A refused file leaves the texts in force; the message speaks their language.
    void refusedFiles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<LanguageFile::Status>("status");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("linesKept");
        // An empty line inserted at index 100 gives 368 + 1 = 369 lines; otherVersion and
        // otherCase differ from a valid file only in the header.
        QStringList longer = languageLines();
        longer.insert(100, QString());
        QStringList otherVersion = languageLines({{0, "** Language file Version 1.7 for Examora **"}});
        QStringList otherCase = languageLines({{0, "** language file version 1.8 for examora **"}});
        // The empty file name selects a path that is never written; refusedFiles appends that path
        // to the expected message.
        QTest::newRow("missing") << "" << QStringList() << LanguageFile::Status::FileMissing
                                 << "Die Datei wurde nicht gefunden:\r\n"
                                 << 0;
        QTest::newRow("369 lines") << "Long.lgex" << longer << LanguageFile::Status::Invalid
                                   << "Dies ist keine gültige Sprachdatei für diese Version von Examora!" << 369;
        QTest::newRow("other version") << "Old.lgex" << otherVersion << LanguageFile::Status::Invalid
                                       << "Dies ist keine gültige Sprachdatei für diese Version von Examora!" << 368;
        QTest::newRow("other case") << "Case.lgex" << otherCase << LanguageFile::Status::Invalid
                                    << "Dies ist keine gültige Sprachdatei für diese Version von Examora!" << 368;
    }
    void refusedFiles()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, lines);
        QFETCH(LanguageFile::Status, status);
        QFETCH(QString, message);
        QFETCH(int, linesKept);
        // German is applied first, so the messages are expected in German and the settings and
        // texts kept afterwards must still be German's.
        const LanguageSettings german = InterfaceLanguage::applyGerman(m_folder);
        const QString path =
            file.isEmpty() ? m_dir.filePath(QStringLiteral("files/none.lgex")) : writeFile(file, lines);
        const InterfaceLanguage::Loaded loaded = InterfaceLanguage::loadLanguageFile(path, m_folder, german);
        QVERIFY(!loaded.ok);
        QCOMPARE(loaded.status, status);
        QCOMPARE(loaded.message, status == LanguageFile::Status::FileMissing ? message + path : message);
        // lines holds what was read even when the file is refused: 369 or 368 lines, and none for
        // a missing file.
        QCOMPARE(loaded.lines.size(), linesKept);
        // settingsLine3 stays "Deutsch", the built-in German value, because the refused file's
        // settings are not taken.
        QCOMPARE(loaded.settings.settingsLine3, QStringLiteral("Deutsch"));
        QCOMPARE(loaded.settings.soundFine, german.soundFine);
        QCOMPARE(InterfaceTexts::set(), TextSet::German);
        QCOMPARE(InterfaceTexts::text(Text::ResultsTable), QStringLiteral("Rangliste"));
    }
};

QTEST_GUILESS_MAIN(TestInterfaceLanguage)
#include "test_interfacelanguage.moc"
