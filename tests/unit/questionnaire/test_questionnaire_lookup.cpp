/*
 * Tests the questionnaire lookups isHtmlLine, documentReference and findExplanation against a real
 * tree of files, folders, symbolic links and a named pipe under one temporary directory.
 * initTestCase builds that tree once, before any test runs. Each _data function lists inputs with
 * expected paths relative to the temporary root, and its test turns them into absolute paths
 * through at() before comparing. A row whose expected path is empty expects an empty result,
 * meaning nothing was found. The tree needs a file system that tells names apart by case; without
 * one, initTestCase skips the whole test case.
 */
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "questionnaire/core/Documents.h"

using namespace examora::questionnaire;
using Kind = DocumentReference::Kind;

/**
 * Questionnaires beside their documents, as teachers copy them around (names in mixed case):
 *
 *   secret.rtf                      outside every folder a line may reach
 *   Knowledge/   both.rtf  Parent.txt  Dup.rtf  dup.rtf
 *   quizzes/     rtfQuestions/  picture.bmp  Intro.RTF  page.htm  Page2.HTML  Twin.rtf  twin.RTF
 *                               noext  folder.rtf/  sub/deep.rtf  "<!--html-->x"
 *                Knowledge/     local.rtf  both.rtf  DUP.rtf
 *   mixedcase/   RTFQuestions/  a.rtf
 *                KNOWLEDGE/     own.rtf
 *   outside/     far.rtf
 *
 * and links that a package or a prankster may leave: rtfQuestions/passwd.rtf -> secret.rtf,
 * rtfQuestions/away -> outside/, rtfQuestions/zero.rtf -> /dev/zero, rtfQuestions/linked.htm ->
 * page.htm beside it, Knowledge/pw.txt -> secret.rtf; and a pipe rtfQuestions/pipe.rtf.
 */
class TestQuestionnaireLookup : public QObject
{
    Q_OBJECT

private:
    // Holds the whole tree for the lifetime of the test object, so every test sees the links and
    // files made once in initTestCase.
    QTemporaryDir m_root;

    // An empty relative path stays an empty QString instead of being joined to the root, so rows
    // that expect nothing compare against an empty string and not against the root folder.
    QString at(const QString &relative) const { return relative.isEmpty() ? QString() : m_root.filePath(relative); }

    void touch(const QString &relative)
    {
        const QString path = m_root.filePath(relative);
        // Parent folders are made first because opening a QFile for writing creates only the file,
        // not missing folders above it.
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QFile f(path);
        // Opening WriteOnly leaves an empty file, and f closes it when it goes out of scope; only
        // the name matters to the lookups.
        QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        // The case twins twin.RTF and Knowledge/dup.rtf are left out here because the case check
        // below must run while only one name of each pair exists; the file named after the HTML
        // marker lets the marker rows show that such a line is never looked up even though a
        // matching file exists.
        for (const char *file :
             {"secret.rtf", "Knowledge/both.rtf", "Knowledge/Parent.txt", "Knowledge/Dup.rtf", "quizzes/quiz.qze",
              "quizzes/rtfQuestions/picture.bmp", "quizzes/rtfQuestions/Intro.RTF", "quizzes/rtfQuestions/page.htm",
              "quizzes/rtfQuestions/Page2.HTML", "quizzes/rtfQuestions/Twin.rtf", "quizzes/rtfQuestions/noext",
              "quizzes/rtfQuestions/sub/deep.rtf", "quizzes/rtfQuestions/<!--html-->x", "quizzes/Knowledge/local.rtf",
              "quizzes/Knowledge/both.rtf", "quizzes/Knowledge/DUP.rtf", "mixedcase/RTFQuestions/a.rtf",
              "mixedcase/KNOWLEDGE/own.rtf"})
            touch(QString::fromUtf8(file));
        // folder.rtf is a directory, so a name with a document extension can be checked for being
        // refused when it is not a regular file.
        QVERIFY(QDir().mkpath(m_root.filePath("quizzes/rtfQuestions/folder.rtf")));
        // Names differing only in case need a file system that tells them apart.
        if (QFileInfo::exists(m_root.filePath("quizzes/rtfQuestions/twin.RTF")))
            QSKIP("the temporary folder does not tell names apart by case");
        // Made only after the check: with Twin.rtf already present, the check finds twin.RTF
        // exactly when case is folded, and creating it earlier would make the check always true.
        touch("quizzes/rtfQuestions/twin.RTF");
        touch("Knowledge/dup.rtf");
        touch("outside/far.rtf");
        // The trailing slash lets link names be appended directly.
        const QString rq = m_root.filePath("quizzes/rtfQuestions/");
        // An absolute target outside rtfQuestions, so a name that looks local leads out of the
        // tree.
        QVERIFY(QFile::link(m_root.filePath("secret.rtf"), rq + "passwd.rtf"));
        QVERIFY(QFile::link(m_root.filePath("outside"), rq + "away"));
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), rq + "zero.rtf"));
        // A relative target resolves against the link's own folder, so this link stays inside
        // rtfQuestions and is expected to be accepted.
        QVERIFY(QFile::link(QStringLiteral("page.htm"), rq + "linked.htm"));
        QVERIFY(QFile::link(m_root.filePath("secret.rtf"), m_root.filePath("Knowledge/pw.txt")));
        // mkfifo returns 0 on success; encodeName gives the path in the local file-name encoding
        // that the POSIX call expects.
        QCOMPARE(::mkfifo(QFile::encodeName(rq + "pipe.rtf").constData(), 0600), 0);
    }

    // The marker counts only at the very first character and only in its exact form, with the word
    // in any case.
    void htmlMarker_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("html");
        QTest::newRow("as the composer writes it") << "<!--html--><b>x</b>" << true;
        QTest::newRow("capitals") << "<!--HTML-->x" << true;
        QTest::newRow("mixed case") << "<!--Html-->" << true;
        QTest::newRow("marker not at the start") << "Look: <!--html-->x" << false;
        QTest::newRow("leading space") << " <!--html-->x" << false;
        QTest::newRow("marker cut short") << "<!--html--" << false;
        QTest::newRow("spaces inside") << "<!-- html -->" << false;
        QTest::newRow("empty") << "" << false;
    }
    void htmlMarker()
    {
        QFETCH(QString, line);
        QFETCH(bool, html);
        QCOMPARE(isHtmlLine(line), html);
    }

    // The kind is stored as int so the enum needs no metatype registration as a test column;
    // linkText is filled only for Other kinds.
    void documentReference_data()
    {
        QTest::addColumn<QString>("quizFolder");
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("found");
        QTest::addColumn<QString>("linkText");
        const QString q = QStringLiteral("quizzes");
        const QString rq = QStringLiteral("quizzes/rtfQuestions/");
        // An Other document gets a file: link relative to the quiz folder, while path is the
        // absolute file found.
        QTest::newRow("bitmap: link") << q << "picture.bmp" << int(Kind::Other) << rq + "picture.bmp"
                                      << "file:rtfQuestions/picture.bmp";
        // The link keeps the case as written in the line, while path gives the name as it is on
        // disk.
        QTest::newRow("bitmap in other case: link as written")
            << q << "PICTURE.Bmp" << int(Kind::Other) << rq + "picture.bmp"
            << "file:rtfQuestions/PICTURE.Bmp";
        QTest::newRow("missing bitmap: plain text") << q << "missing.bmp" << int(Kind::None) << ""
                                                    << "";
        QTest::newRow("rtf, extension in capitals") << q << "Intro.RTF" << int(Kind::Rtf) << rq + "Intro.RTF"
                                                    << "";
        // Only one name in rtfQuestions matches ignoring case, so it is taken and reported with
        // its on-disk case Intro.RTF.
        QTest::newRow("rtf by unique case-insensitive match") << q << "intro.rtf" << int(Kind::Rtf) << rq + "Intro.RTF"
                                                              << "";
        QTest::newRow("htm") << q << "page.htm" << int(Kind::Html) << rq + "page.htm"
                             << "";
        QTest::newRow("html in other case") << q << "page2.html" << int(Kind::Html) << rq + "Page2.HTML"
                                            << "";
        QTest::newRow("no extension: link") << q << "noext" << int(Kind::Other) << rq + "noext"
                                            << "file:rtfQuestions/noext";
        // An exact name wins even though another name matches ignoring case.
        QTest::newRow("exact name among twins") << q << "Twin.rtf" << int(Kind::Rtf) << rq + "Twin.rtf"
                                                << "";
        QTest::newRow("the other twin") << q << "twin.RTF" << int(Kind::Rtf) << rq + "twin.RTF"
                                        << "";
        // With no exact match and two names matching ignoring case, there is no way to choose, so
        // nothing is returned.
        QTest::newRow("ambiguous case: plain text") << q << "TWIN.rtf" << int(Kind::None) << ""
                                                    << "";
        QTest::newRow("a folder is no document") << q << "folder.rtf" << int(Kind::None) << ""
                                                 << "";
        QTest::newRow("subfolder") << q << "sub/deep.rtf" << int(Kind::Rtf) << rq + "sub/deep.rtf"
                                   << "";
        // Backslashes count as separators and folder parts are matched ignoring case too.
        QTest::newRow("subfolder, backslash and case") << q << "SUB\\Deep.rtf" << int(Kind::Rtf) << rq + "sub/deep.rtf"
                                                       << "";
        // Any "..", "." or absolute path is refused, even where it would lead back to an existing
        // file, as in the row "up and back in".
        QTest::newRow("up and out") << q << "../../secret.rtf" << int(Kind::None) << ""
                                    << "";
        QTest::newRow("up and out, backslashes") << q << "..\\..\\secret.rtf" << int(Kind::None) << ""
                                                 << "";
        QTest::newRow("up and back in") << q << "sub/../Intro.RTF" << int(Kind::None) << ""
                                        << "";
        QTest::newRow("dot part") << q << "./Intro.RTF" << int(Kind::None) << ""
                                  << "";
        QTest::newRow("absolute path") << q << QString(m_root.filePath("secret.rtf")) << int(Kind::None) << ""
                                       << "";
        QTest::newRow("empty line") << q << "" << int(Kind::None) << ""
                                    << "";
        // A line starting with the HTML marker yields None although rtfQuestions holds a file of
        // exactly that name.
        QTest::newRow("HTML line is its own document") << q << "<!--html-->x" << int(Kind::None) << ""
                                                       << "";
        // The rtfQuestions folder itself is found ignoring case, here as RTFQuestions.
        QTest::newRow("folder name in other case") << "mixedcase"
                                                   << "a.rtf" << int(Kind::Rtf) << "mixedcase/RTFQuestions/a.rtf"
                                                   << "";
        QTest::newRow("quiz folder with trailing slash") << "quizzes/"
                                                         << "page.htm" << int(Kind::Html) << rq + "page.htm"
                                                         << "";
        // Links are refused when their target leaves the tree, and so are devices and pipes; a
        // link to a file beside it is accepted and reported under the link's own path.
        QTest::newRow("link to a file outside") << q << "passwd.rtf" << int(Kind::None) << ""
                                                << "";
        QTest::newRow("through a linked folder") << q << "away/far.rtf" << int(Kind::None) << ""
                                                 << "";
        QTest::newRow("link to a device") << q << "zero.rtf" << int(Kind::None) << ""
                                          << "";
        QTest::newRow("pipe") << q << "pipe.rtf" << int(Kind::None) << ""
                              << "";
        QTest::newRow("link to a page beside it") << q << "linked.htm" << int(Kind::Html) << rq + "linked.htm"
                                                  << "";
        // Knowledge has no rtfQuestions folder, so both.rtf lying directly in it is not found:
        // lines are looked up only under rtfQuestions.
        QTest::newRow("no rtfQuestions folder") << "Knowledge"
                                                << "both.rtf" << int(Kind::None) << ""
                                                << "";
    }
    void documentReference()
    {
        QFETCH(QString, quizFolder);
        QFETCH(QString, line);
        QFETCH(int, kind);
        QFETCH(QString, found);
        QFETCH(QString, linkText);
        // The namespace is written out because this slot shares the name documentReference and
        // would hide the free function.
        const DocumentReference ref = examora::questionnaire::documentReference(m_root.filePath(quizFolder), line);
        QCOMPARE(int(ref.kind), kind);
        QCOMPARE(ref.path, at(found));
        QCOMPARE(ref.linkText, linkText);
    }

    // The Knowledge folder beside the quiz folder is searched before the quiz folder's own
    // Knowledge subfolder.
    void explanation_data()
    {
        QTest::addColumn<QString>("quizFolder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("found");
        QTest::newRow("beside the folder comes first") << "quizzes"
                                                       << "both.rtf"
                                                       << "Knowledge/both.rtf";
        QTest::newRow("then the own subfolder") << "quizzes"
                                                << "local.rtf"
                                                << "quizzes/Knowledge/local.rtf";
        QTest::newRow("case-insensitive, beside") << "quizzes"
                                                  << "BOTH.RTF"
                                                  << "Knowledge/both.rtf";
        QTest::newRow("other document type") << "quizzes"
                                             << "parent.TXT"
                                             << "Knowledge/Parent.txt";
        // Beside, dUP.rtf matches both Dup.rtf and dup.rtf ignoring case, so the search moves on
        // and finds the single match DUP.rtf in the own folder.
        QTest::newRow("ambiguous beside, unique in own") << "quizzes"
                                                         << "dUP.rtf"
                                                         << "quizzes/Knowledge/DUP.rtf";
        // An exact match beside is taken even though Dup.rtf matches there too ignoring case.
        QTest::newRow("exact beside despite a twin") << "quizzes"
                                                     << "dup.rtf"
                                                     << "Knowledge/dup.rtf";
        QTest::newRow("folder name in other case") << "mixedcase"
                                                   << "own.rtf"
                                                   << "mixedcase/KNOWLEDGE/own.rtf";
        QTest::newRow("missing") << "quizzes"
                                 << "none.rtf"
                                 << "";
        QTest::newRow("empty name") << "quizzes"
                                    << ""
                                    << "";
        QTest::newRow("up and out") << "quizzes"
                                    << "../secret.rtf"
                                    << "";
        QTest::newRow("up and out, backslash") << "quizzes"
                                               << "..\\secret.rtf"
                                               << "";
        // Refused for its "..", even though the path names a file that exists in the tree.
        QTest::newRow("up and into the other Knowledge") << "quizzes"
                                                         << "../Knowledge/both.rtf"
                                                         << "";
        QTest::newRow("absolute path") << "quizzes" << QString(m_root.filePath("secret.rtf")) << "";
        // pw.txt lies in the Knowledge folder beside quizzes but links to secret.rtf outside it,
        // so nothing is found.
        QTest::newRow("link to a file outside") << "quizzes"
                                                << "pw.txt"
                                                << "";
    }
    void explanation()
    {
        QFETCH(QString, quizFolder);
        QFETCH(QString, name);
        QFETCH(QString, found);
        QCOMPARE(findExplanation(m_root.filePath(quizFolder), name), at(found));
    }
};

// Builds a main with a QCoreApplication only; the moc include below is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestQuestionnaireLookup)
#include "test_questionnaire_lookup.moc"
