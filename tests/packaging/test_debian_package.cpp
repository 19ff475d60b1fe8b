/*
 * Builds the Debian package once with CPack into a temporary folder, then checks it without
 * installing it. initTestCase must run first: it runs cpack, requires exactly one .deb and parses
 * the `dpkg-deb -c` listing into m_entries, which the file, ownership and documentation tests
 * read. Control fields come from `dpkg-deb -f` through field(). Tests that need file contents
 * extract the whole package with `dpkg-deb -x` into a fresh temporary folder, then inspect the
 * programs with readelf or the documentation with gzip and dpkg-parsechangelog. Every external
 * tool is started through run(), which reports a timeout or crash as exit code -1.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "InstalledFiles.h"
#include "TestPaths.h"

namespace {

// The outcome of one external program: its exit code, or -1 when it did not end normally, and its
// output decoded as UTF-8.
struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Waits at most timeoutMs, two minutes by default. On a timeout it kills the process and waits
// again, then returns -1 with the reason in err. A crash also gives -1, because exitCode only
// means something after a normal exit. Output is read once the process has ended.
Run run(const QString &program, const QStringList &args, int timeoutMs = 120000)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return Run{-1, {}, QStringLiteral("%1 did not finish: %2").arg(program, p.errorString())};
    }
    return Run{p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
               QString::fromUtf8(p.readAllStandardError())};
}

/** One line of `dpkg-deb -c`: mode, owner and path ("./usr/bin/examora"). */
struct Entry
{
    QString mode;
    QString owner;
    QString path;
};

} // namespace

class TestDebianPackage : public QObject
{
    Q_OBJECT

    QTemporaryDir m_out;
    // Path of the single .deb that initTestCase found; it stays empty until then.
    QString m_deb;
    // Listing entries keyed by the path as dpkg-deb prints it: './' in front and no trailing slash
    // on folders, e.g. './usr/share/examora/Quiz Files'.
    QHash<QString, Entry> m_entries;

    // Gives the trimmed value of one control field, or an empty string when dpkg-deb fails, so a
    // missing field fails the pattern tests rather than aborting.
    QString field(const QString &name) const
    {
        const Run f = run(QStringLiteral("dpkg-deb"), {"-f", m_deb, name});
        return f.exitCode == 0 ? f.out.trimmed() : QString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_out.isValid());
        // CPack gets nine minutes, far above run's default, because it packs the whole
        // installation. -B sends the package into the empty temporary folder, so no earlier .deb
        // can be picked up.
        const Run cpack = run(QStringLiteral(EXAMORA_CPACK),
                              {"--config", EXAMORA_BUILD_DIR "/CPackConfig.cmake", "-B", m_out.path()}, 540000);
        QVERIFY2(cpack.exitCode == 0, qPrintable(cpack.out + cpack.err));
        const QStringList debs = QDir(m_out.path()).entryList({QStringLiteral("*.deb")}, QDir::Files);
        // Exactly one package is allowed, because debs.first() is the one tested below.
        QCOMPARE(debs.size(), 1);
        m_deb = m_out.filePath(debs.first());
        const Run listed = run(QStringLiteral("dpkg-deb"), {"-c", m_deb});
        QCOMPARE(listed.exitCode, 0);
        // drwxr-xr-x root/root         0 2026-12-13 07:30 ./usr/share/examora/Quiz Files/
        const QRegularExpression line(QStringLiteral("^(\\S+) (\\S+)\\s+\\d+ \\S+ \\S+ (.*?)/?$"));
        // Mode and owner are the first two words, and size, date and time are skipped. The lazy
        // group followed by an optional '/' keeps the spaces inside a path but drops a folder's
        // trailing slash.
        for (const QString &text : listed.out.split(u'\n', Qt::SkipEmptyParts)) {
            const QRegularExpressionMatch m = line.match(text);
            // A line of any other shape fails the whole setup instead of being skipped.
            QVERIFY2(m.hasMatch(), qPrintable(text));
            m_entries.insert(m.captured(3), Entry{m.captured(1), m.captured(2), m.captured(3)});
        }
    }

    void holdsEveryFile_data()
    {
        QTest::addColumn<QString>("relative");
        for (const QString &file : packagingtest::requiredFiles())
            QTest::newRow(qPrintable(file)) << file;
    }

    void holdsEveryFile()
    {
        QFETCH(QString, relative);
        // requiredFiles are relative to the prefix, which the package places under ./usr.
        const QString path = QStringLiteral("./usr/") + relative;
        QVERIFY2(m_entries.contains(path), qPrintable(path));
        const Entry &entry = m_entries.value(path);
        // A leading '-' marks a regular file, so a folder or symlink at that path fails here.
        QVERIFY2(entry.mode.startsWith(u'-'), qPrintable(entry.mode));
        // The rest of the mode must be exactly rwxr-xr-x for the Programs, e.g. 'bin/examora', and
        // rw-r--r-- for every other file.
        QCOMPARE(entry.mode.mid(1), QString(packagingtest::Programs.contains(relative) ? "rwxr-xr-x" : "rw-r--r--"));
    }

    void everythingBelongsToRootInsideUsr()
    {
        for (const Entry &entry : std::as_const(m_entries)) {
            // Allows only the root '.', './usr' and paths below './usr/'. './usr/local' passes
            // that check, so it is rejected on the next line.
            QVERIFY2(entry.path == QLatin1String(".") || entry.path == QLatin1String("./usr") ||
                         entry.path.startsWith(QLatin1String("./usr/")),
                     qPrintable(entry.path));
            QVERIFY2(!entry.path.startsWith(QLatin1String("./usr/local")), qPrintable(entry.path));
            QCOMPARE(entry.owner, QStringLiteral("root/root"));
        }
    }

    void control_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("pattern");
        QTest::newRow("package") << "Package"
                                 << "^examora$";
        QTest::newRow("version") << "Version"
                                 << "^\\d+\\.\\d+\\.\\d+$";
        QTest::newRow("section") << "Section"
                                 << "^education$";
        QTest::newRow("maintainer") << "Maintainer"
                                    << "^.+ <.+@.+>$";
        // A summary, then the long description; no line as long as 80 characters, as Debian wants.
        QTest::newRow("description") << "Description"
                                     << "^\\S[^\\n]{0,78}(\\n \\S[^\\n]{0,77})+$";
        // Found by dpkg-shlibdeps in the programs' libraries, each with a minimum version.
        QTest::newRow("Qt from the programs") << "Depends"
                                              << "libqt6widgets6 \\(>= 6[^)]*\\)";
        QTest::newRow("C library from the programs") << "Depends"
                                                     << "libc6 \\(>= [^)]+\\)";
        QTest::newRow("zip library from the programs") << "Depends"
                                                       << "libzip4 \\(>= [^)]+\\)";
        // Plugins that Qt loads at run time, which dpkg-shlibdeps cannot see.
        QTest::newRow("SQLite driver") << "Depends"
                                       << "(^|, )libqt6sql6-sqlite(,|$)";
        // Each plugin must be a whole item of the comma-separated list; the anchors reject a
        // longer package name that merely contains it.
        QTest::newRow("X11 platform") << "Depends"
                                      << "(^|, )qt6-qpa-plugins(,|$)";
        // Records on a school's server: a choice, so recommended rather than required.
        QTest::newRow("PostgreSQL driver") << "Recommends"
                                           << "(^|, )libqt6sql6-psql(,|$)";
    }

    void control()
    {
        QFETCH(QString, name);
        QFETCH(QString, pattern);
        // A missing field gives an empty value, and no pattern above matches an empty string.
        const QString value = field(name);
        QVERIFY2(QRegularExpression(pattern).match(value).hasMatch(), qPrintable(name + QStringLiteral(": ") + value));
    }

    void programsAreHardened_data()
    {
        QTest::addColumn<QStringList>("readelf");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("present");
        // Loaded at a random address, like the system's programs.
        QTest::newRow("position independent") << QStringList{"-h"} << "Type:\\s+DYN" << true;
        QTest::newRow("PIE flag") << QStringList{"-d"} << "FLAGS_1\\b.*\\bPIE\\b" << true;
        // The relocations are resolved at start and made read-only.
        QTest::newRow("read-only relocations") << QStringList{"-l", "-W"} << "GNU_RELRO" << true;
        // Either the older BIND_NOW entry or NOW among the FLAGS_1 flags is accepted.
        QTest::newRow("bound at start") << QStringList{"-d"} << "BIND_NOW|FLAGS_1\\b.*\\bNOW\\b" << true;
        QTest::newRow("stack protector") << QStringList{"--dyn-syms", "-W"} << "__stack_chk_fail" << true;
        // Matches a fortified call such as __memcpy_chk. The lookahead leaves out
        // __stack_chk_fail, so this row needs a second kind of checked function.
        QTest::newRow("checked functions") << QStringList{"--dyn-syms", "-W"} << "__(?!stack_)\\w+_chk\\b" << true;
        // Which compiler built it is nobody's business on the pupil's machine.
        QTest::newRow("no compiler notes") << QStringList{"-S", "-W"} << "\\] \\.comment\\s" << false;
    }

    void programsAreHardened()
    {
        QFETCH(QStringList, readelf);
        QFETCH(QString, pattern);
        QFETCH(bool, present);
        // Each row extracts the package anew, and QTemporaryDir removes the extracted tree when
        // the row ends.
        QTemporaryDir unpacked;
        QCOMPARE(run(QStringLiteral("dpkg-deb"), {"-x", m_deb, unpacked.path()}).exitCode, 0);
        const QRegularExpression expected(pattern);
        QVERIFY(expected.isValid());
        for (const QString &program : packagingtest::Programs) {
            const Run shown =
                run(QStringLiteral("readelf"), readelf + QStringList{unpacked.filePath("usr/" + program)});
            QCOMPARE(shown.exitCode, 0);
            // When present is false the check is reversed: the pattern must match in none of the
            // programs.
            QVERIFY2(expected.match(shown.out).hasMatch() == present, qPrintable(program));
        }
    }

    void documentationFiles_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("pattern");
        // The licence in the machine-readable form, saying plainly what it is.
        QTest::newRow("copyright format")
            << "./usr/share/doc/examora/copyright"
            << "^Format: https://www\\.debian\\.org/doc/packaging-manuals/copyright-format/1\\.0/\\n";
        QTest::newRow("copyright licence") << "./usr/share/doc/examora/copyright"
                                           << "\\nFiles: \\*\\nCopyright: \\d{4} .+\\nLicense: proprietary\\n \\S";
        // The first entry names the package's own version, as dpkg-parsechangelog reads it.
        QTest::newRow("changelog version") << "./usr/share/doc/examora/changelog.gz"
                                           << "^examora \\(" EXAMORA_VERSION "\\) \\w+; urgency=\\w+\\n";
        QTest::newRow("changelog trailer")
            << "./usr/share/doc/examora/changelog.gz"
            << "\\n -- .+ <.+@.+>  \\w{3}, \\d{2} \\w{3} \\d{4} \\d{2}:\\d{2}:\\d{2} [+-]\\d{4}\\n$";
    }

    void documentationFiles()
    {
        QFETCH(QString, path);
        QFETCH(QString, pattern);
        // The path is in listing form, './usr/...'; mid(2) below strips the './' to find the file
        // in the extracted tree.
        QVERIFY2(m_entries.contains(path), qPrintable(path));
        QCOMPARE(m_entries.value(path).mode, QStringLiteral("-rw-r--r--"));
        QTemporaryDir unpacked;
        QCOMPARE(run(QStringLiteral("dpkg-deb"), {"-x", m_deb, unpacked.path()}).exitCode, 0);
        const QString file = unpacked.filePath(path.mid(2));
        // Compressed files are read through gzip -dc and the rest through cat, so every pattern is
        // matched against plain text.
        const Run text = path.endsWith(QLatin1String(".gz")) ? run(QStringLiteral("gzip"), {"-dc", file})
                                                             : run(QStringLiteral("cat"), {file});
        QCOMPARE(text.exitCode, 0);
        QVERIFY2(QRegularExpression(pattern).match(text.out).hasMatch(), qPrintable(text.out));
        // The changelog is written out uncompressed for dpkg-parsechangelog. The version it reads
        // must equal the control field Version, which ties the changelog to the package.
        if (path.endsWith(QLatin1String("changelog.gz"))) {
            QTemporaryDir dir;
            const QString plain = dir.filePath(QStringLiteral("changelog"));
            QFile out(plain);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(text.out.toUtf8());
            out.close();
            const Run parsed = run(QStringLiteral("dpkg-parsechangelog"), {"-l", plain, "-S", "Version"});
            QVERIFY2(parsed.exitCode == 0, qPrintable(parsed.err));
            QCOMPARE(parsed.out.trimmed(), field(QStringLiteral("Version")));
        }
    }

    void programsAreStripped()
    {
        QTemporaryDir unpacked;
        QCOMPARE(run(QStringLiteral("dpkg-deb"), {"-x", m_deb, unpacked.path()}).exitCode, 0);
        for (const QString &program : packagingtest::Programs) {
            const Run sections = run(QStringLiteral("readelf"), {"-S", unpacked.filePath("usr/" + program)});
            QCOMPARE(sections.exitCode, 0);
            // A stripped program still has a section table, so readelf succeeds, but it lists no
            // .debug_info section.
            QVERIFY2(!sections.out.contains(QLatin1String(".debug_info")), qPrintable(program));
        }
    }
};

// No GUI application is created, since the tests only start external tools.
QTEST_GUILESS_MAIN(TestDebianPackage)
#include "test_debian_package.moc"
