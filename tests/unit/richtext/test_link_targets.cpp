/*
 * Checks how link targets are resolved and which paths may open on the desktop. The data rows give
 * resolveLinkTarget a target and a base folder and expect a kind and an address. The second test
 * creates real files in a temporary folder and asks mayOpenOnDesktop about each.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "richtext/core/LinkTargets.h"

using namespace examora::richtext;
using Kind = LinkTarget::Kind;

// Registers Kind with the meta-type system, which addColumn and QFETCH need for a column of this
// type.
Q_DECLARE_METATYPE(LinkTarget::Kind)

class TestLinkTargets : public QObject
{
    Q_OBJECT

private slots:
    void readsTargetsAgainstTheDocumentsFolder_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("base");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("address");
        // Backslashes read like slashes, and a trailing slash on the base changes nothing:
        // "..\Other\Doc.rtf" from "/A/B" climbs to "/A" and gives "/A/Other/Doc.rtf".
        QTest::newRow("up one folder") << "file:..\\Other\\Doc.rtf"
                                       << "/A/B" << Kind::FileLink << "/A/Other/Doc.rtf";
        QTest::newRow("up one, base with slash") << "file:..\\Other\\Doc.rtf"
                                                 << "/A/B/" << Kind::FileLink << "/A/Other/Doc.rtf";
        QTest::newRow("up two folders") << "file:..\\..\\Doc.rtf"
                                        << "/A/B/C" << Kind::FileLink << "/A/Doc.rtf";
        QTest::newRow("forward slashes") << "file:../Other/Doc.rtf"
                                         << "/A/B" << Kind::FileLink << "/A/Other/Doc.rtf";
        // Climbing stops at the root: three steps up from "/A" give "/Doc.rtf".
        QTest::newRow("more steps than folders") << "file:..\\..\\..\\Doc.rtf"
                                                 << "/A" << Kind::FileLink << "/Doc.rtf";
        QTest::newRow("same folder") << "file:Doc.rtf"
                                     << "/A/B" << Kind::FileLink << "/A/B/Doc.rtf";
        QTest::newRow("FILE in capitals") << "FILE:..\\Doc.rtf"
                                          << "/A/B" << Kind::FileLink << "/A/Doc.rtf";
        // Only leading ".." steps climb; one in the middle stays in the address as written.
        QTest::newRow("two dots inside") << "file:x\\..\\Doc.rtf"
                                         << "/A" << Kind::FileLink << "/A/x/../Doc.rtf";
        // Absolute targets keep their own path and ignore the base.
        QTest::newRow("absolute file URL") << "file:///home/x/Doc.rtf"
                                           << "/A" << Kind::FileLink << "/home/x/Doc.rtf";
        QTest::newRow("absolute file path") << "file:/home/x/Doc.rtf"
                                            << "/A" << Kind::FileLink << "/home/x/Doc.rtf";
        QTest::newRow("relative name") << "Other.rtf"
                                       << "/A/B" << Kind::File << "/A/B/Other.rtf";
        QTest::newRow("relative with backslash") << "Sub\\Other.rtf"
                                                 << "/A/B/" << Kind::File << "/A/B/Sub/Other.rtf";
        // Web and mail targets pass through unchanged as Address.
        QTest::newRow("web") << "http://example.org/a?b"
                             << "/A" << Kind::Address << "http://example.org/a?b";
        QTest::newRow("mail") << "mailto:x@example.org"
                              << "/A" << Kind::Address << "mailto:x@example.org";
        // "C:" is not read as a scheme, so it becomes an ordinary folder name under the base.
        QTest::newRow("drive letter is no scheme") << "C:\\Doc.rtf"
                                                   << "/A" << Kind::File << "/A/C:/Doc.rtf";
    }
    void readsTargetsAgainstTheDocumentsFolder()
    {
        QFETCH(QString, target);
        QFETCH(QString, base);
        QFETCH(Kind, kind);
        QFETCH(QString, address);
        const LinkTarget read = resolveLinkTarget(target, base);
        QCOMPARE(read.kind, kind);
        QCOMPARE(read.address, address);
    }

    // Expects true only for the existing non-executable file. The owner-executable file, the
    // folder and the missing path must all be refused.
    void onlyPlainFilesGoToTheDesktop()
    {
        QTemporaryDir dir;
        QFile document(dir.filePath("doc.pdf"));
        QVERIFY(document.open(QIODevice::WriteOnly));
        document.close();
        QFile program(dir.filePath("run.sh"));
        QVERIFY(program.open(QIODevice::WriteOnly));
        program.close();
        QVERIFY(program.setPermissions(program.permissions() | QFile::ExeOwner));
        QVERIFY(mayOpenOnDesktop(document.fileName()));
        QVERIFY(!mayOpenOnDesktop(program.fileName()));
        QVERIFY(!mayOpenOnDesktop(dir.path()));
        QVERIFY(!mayOpenOnDesktop(dir.filePath("missing.pdf")));
    }
};

QTEST_GUILESS_MAIN(TestLinkTargets)
#include "test_link_targets.moc"
