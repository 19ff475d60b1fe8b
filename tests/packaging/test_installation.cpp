#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QMimeDatabase>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "InstalledFiles.h"
#include "TestPaths.h"
#include "common/FileBytes.h"
#include "package/core/PackageSettings.h"

namespace {

/** What one run of a program gave: its exit code (-1 when it did not end normally) and output. */
struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

Run run(const QString &program, const QStringList &args, const QProcessEnvironment &env = {}, int timeoutMs = 120000)
{
    QProcess p;
    if (!env.isEmpty())
        p.setProcessEnvironment(env);
    p.start(program, args);
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return Run{-1, {}, QStringLiteral("%1 did not finish: %2").arg(program, p.errorString())};
    }
    return Run{p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
               QString::fromUtf8(p.readAllStandardError())};
}

/** Every file and folder below root, relative to it. */
QStringList treeOf(const QString &root)
{
    QStringList entries;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << QDir(root).relativeFilePath(it.next());
    entries.sort();
    return entries;
}

/** The names listed in the --help section whose title starts with title ("  name" lines). */
QStringList helpEntries(const QString &help, const QString &title)
{
    QStringList names;
    for (const QString &section : help.split(QStringLiteral("\n\n"))) {
        if (!section.startsWith(title))
            continue;
        for (const QRegularExpressionMatch &m :
             QRegularExpression(QStringLiteral("^  (\\S.*)$"), QRegularExpression::MultilineOption)
                 .globalMatch(section))
            names << m.captured(1);
    }
    return names;
}

QString collapsedSpaces(QString text)
{
    return text.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
}

} // namespace

class TestInstallation : public QObject
{
    Q_OBJECT

    QTemporaryDir m_stage;
    /** The installation's prefix inside the stage: what /usr is on the technician's machine. */
    QString m_prefix;
    Run m_mimeUpdate;

    QString installed(const QString &relative) const { return m_prefix + u'/' + relative; }

    /** A session of its own: a home and a data folder nobody else uses, and no display. */
    static QProcessEnvironment sessionIn(const QString &home)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("EXAMORA_PROGRAM_FOLDER"));
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return env;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_stage.isValid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DESTDIR"), m_stage.path());
        const Run install =
            run(QStringLiteral(EXAMORA_CMAKE), {"--install", EXAMORA_BUILD_DIR, "--prefix", "/usr"}, env);
        QVERIFY2(install.exitCode == 0, qPrintable(install.out + install.err));
        m_prefix = m_stage.path() + QStringLiteral("/usr");
        // The installed file types in front of the system's, for update-mime-database and for
        // QMimeDatabase's first use below.
        qputenv("XDG_DATA_DIRS", (installed(QStringLiteral("share")) + QStringLiteral(":/usr/share")).toLocal8Bit());
        // What a package's trigger does after installing: the file types become known to the desktop.
        m_mimeUpdate = run(QStringLiteral("update-mime-database"), {installed(QStringLiteral("share/mime"))});
    }

    void installsEveryFile_data()
    {
        QTest::addColumn<QString>("relative");
        for (const QString &file : packagingtest::requiredFiles())
            QTest::newRow(qPrintable(file)) << file;
    }

    void installsEveryFile()
    {
        QFETCH(QString, relative);
        const QFileInfo file(installed(relative));
        QVERIFY2(file.isFile(), qPrintable(relative));
        if (packagingtest::Programs.contains(relative))
            QVERIFY2(file.isExecutable(), qPrintable(relative));
    }

    void installsNothingElsewhere()
    {
        // A path of the build machine or a prefix of its own would show up beside usr/.
        QCOMPARE(treeOf(m_stage.path()).filter(QRegularExpression(QStringLiteral("^[^/]+$"))), QStringList{"usr"});
        QVERIFY(QFileInfo(installed(QStringLiteral("share/examora/Tallyrix/NetDir"))).isDir());
        QVERIFY(!QFileInfo::exists(installed(QStringLiteral("share/examora/Tallyrix/NetDir/.keep"))));
    }

    void iconsHaveTheirSizes_data()
    {
        QTest::addColumn<int>("size");
        for (int size : packagingtest::IconSizes)
            QTest::newRow(qPrintable(QString::number(size))) << size;
    }

    void iconsHaveTheirSizes()
    {
        QFETCH(int, size);
        const QImage icon(installed(QStringLiteral("share/icons/hicolor/%1x%1/apps/examora.png").arg(size)));
        QVERIFY(!icon.isNull());
        QCOMPARE(icon.size(), QSize(size, size));
        // The picture fills its square: the sheet covers more than a third of it and the corners stay clear.
        int opaque = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                opaque += qAlpha(icon.pixel(x, y)) > 128 ? 1 : 0;
        QVERIFY2(opaque > size * size / 3, qPrintable(QString::number(opaque)));
        QCOMPARE(qAlpha(icon.pixel(0, size - 1)), 0);
        QCOMPARE(qAlpha(icon.pixel(size - 1, 0)), 0);
    }

    void iconsKeepAMargin_data() { iconsHaveTheirSizes_data(); }

    void iconsKeepAMargin()
    {
        // Icon themes leave about a sixteenth of the square free on every side; the picture, the tick and
        // its rim included, stays inside that, not cut off at the canvas edge.
        QFETCH(int, size);
        const QImage icon(installed(QStringLiteral("share/icons/hicolor/%1x%1/apps/examora.png").arg(size)));
        QVERIFY(!icon.isNull());
        const int band = qMax(1, size / 16 - 1);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const bool inBand = x < band || y < band || x >= size - band || y >= size - band;
                if (inBand)
                    QVERIFY2(qAlpha(icon.pixel(x, y)) == 0, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            }
    }

    void smallIconsHaveSharpEdges_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("column"); // of the sheet's left outline
        QTest::addColumn<int>("width");  // of that outline, in pixels
        QTest::newRow("16") << 16 << 2 << 1;
        QTest::newRow("32") << 32 << 4 << 2;
    }

    void smallIconsHaveSharpEdges()
    {
        // At menu and panel size a half-covered pixel is a grey smear: the outline lies on whole pixels,
        // fully opaque and dark, with no half-transparent pixel beside it.
        QFETCH(int, size);
        QFETCH(int, column);
        QFETCH(int, width);
        const QImage icon(installed(QStringLiteral("share/icons/hicolor/%1x%1/apps/examora.png").arg(size)));
        QVERIFY(!icon.isNull());
        for (int y = size / 4; y < size * 3 / 4; ++y) {
            for (int x = column; x < column + width; ++x) {
                const QRgb pixel = icon.pixel(x, y);
                QVERIFY2(qAlpha(pixel) == 255 && qGray(pixel) < 80, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            }
            QCOMPARE(qAlpha(icon.pixel(column - 1, y)), 0);
        }
    }

    void desktopEntryValidates()
    {
        const QString entry = installed(QStringLiteral("share/applications/examora.desktop"));
        const Run validated = run(QStringLiteral("desktop-file-validate"), {entry});
        QCOMPARE(validated.exitCode, 0);
        QCOMPARE(validated.out + validated.err, QString());

        QSettings desktop(entry, QSettings::IniFormat);
        desktop.beginGroup(QStringLiteral("Desktop Entry"));
        // A file opened from the file manager reaches the program as its argument.
        QVERIFY(desktop.value(QStringLiteral("Exec")).toString().endsWith(QLatin1String(" %f")));
        QVERIFY(desktop.value(QStringLiteral("Categories")).toStringList().contains(QStringLiteral("Education")));
        // Every type it claims is one the installed MIME package defines; it does not take over every zip.
        const QStringList claimed =
            desktop.value(QStringLiteral("MimeType")).toStringList().filter(QRegularExpression(QStringLiteral(".")));
        QVERIFY(!claimed.isEmpty());
        QVERIFY(!claimed.contains(QStringLiteral("application/zip")));
        const QString mimePackage =
            QString::fromUtf8(fileBytes(installed(QStringLiteral("share/mime/packages/examora.xml"))));
        for (const QString &type : claimed)
            QVERIFY2(mimePackage.contains(QStringLiteral("type=\"%1\"").arg(type)), qPrintable(type));
    }

    void metainfoValidates()
    {
        const QString metainfo = installed(QStringLiteral("share/metainfo/org.examora.Examora.metainfo.xml"));
        const Run validated = run(QStringLiteral("appstreamcli"), {"validate", "--no-net", metainfo});
        QVERIFY2(validated.exitCode == 0, qPrintable(validated.out + validated.err));

        // Each screenshot it names is one taken from the program and kept with the packaging files.
        const QString text = QString::fromUtf8(fileBytes(metainfo));
        const QRegularExpression image(QStringLiteral("<image[^>]*>[^<]*/screenshots/([^<]+)</image>"));
        int shots = 0;
        for (const QRegularExpressionMatch &m : image.globalMatch(text)) {
            const QString shot = QStringLiteral(EXAMORA_SOURCE_DIR "/packaging/screenshots/") + m.captured(1);
            QVERIFY2(!QImage(shot).isNull(), qPrintable(shot));
            ++shots;
        }
        QCOMPARE(shots, 3);
        QVERIFY(text.contains(QLatin1String("<launchable type=\"desktop-id\">examora.desktop</launchable>")));
    }

    void mimePackageValidates()
    {
        const QString package = installed(QStringLiteral("share/mime/packages/examora.xml"));
        const Run wellFormed = run(QStringLiteral("xmllint"), {"--noout", package});
        QVERIFY2(wellFormed.exitCode == 0, qPrintable(wellFormed.err));
        // update-mime-database warns about every element or attribute it does not know, and goes on.
        QCOMPARE(m_mimeUpdate.exitCode, 0);
        QCOMPARE(m_mimeUpdate.err, QString());
    }

    void fileTypes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("type");
        const QByteArray v1 = "** Questionnaire for Quiz Version 1.0 **\r\nTitle\r\nAuthor\r\n";
        const QByteArray v2 = "** Questionnaire for Quiz Version 2.0 **\r\nT\xf6ne\r\nAuthor\r\n";
        const QString questionnaire = QStringLiteral("application/x-examora-questionnaire");
        const QString language = QStringLiteral("application/x-examora-language");
        QTest::newRow("English") << "Sample.qze" << v2 << questionnaire;
        QTest::newRow("German") << "Beispiel.qzd" << v1 << questionnaire;
        QTest::newRow("French") << "Exemple.qzf" << v2 << questionnaire;
        QTest::newRow("Spanish") << "Ejemplo.qzs" << v2 << questionnaire;
        QTest::newRow("other language") << "Esempio.qzx" << v1 << questionnaire;
        QTest::newRow("no extension, 1.0") << "Questionnaire" << v1 << questionnaire;
        QTest::newRow("no extension, 2.0") << "Questionnaire" << v2 << questionnaire;
        QTest::newRow("header not in line 1") << "Notes"
                                              << "\r\n" + v1 << "text/plain";
        QTest::newRow("other header") << "Notes" << QByteArray("** Questionnaire for Quiz Version 3.0 **\r\n")
                                      << "text/plain";
        QTest::newRow("language file") << "Francais.lgex"
                                       << fileBytes(
                                              QStringLiteral(EXAMORA_SOURCE_DIR "/resources/program/Francais.lgex"))
                                       << language;
        QTest::newRow("language file, no extension")
            << "Language" << fileBytes(QStringLiteral(EXAMORA_SOURCE_DIR "/resources/program/Deutsch.lgex"))
            << language;
        // A locked quiz package is a zip file like any other; double clicks on zips stay with the archiver.
        QTest::newRow("locked package") << "Locked.zip" << QByteArray() << "application/zip";
    }

    void fileTypes()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, type);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        if (name.endsWith(QLatin1String(".zip"))) {
            writeBytes(dir.filePath(QStringLiteral("Locked.qze")),
                       "** Questionnaire for Quiz Version 2.0 **\r\nT\r\nA\r\n");
            QProcess zip;
            zip.setWorkingDirectory(dir.path());
            zip.start(QStringLiteral("zip"), {"-q", "-0", "Locked.zip", "Locked.qze"});
            QVERIFY(zip.waitForFinished(60000));
            QCOMPARE(zip.exitCode(), 0);
        } else {
            writeBytes(path, bytes);
        }
        const QMimeType detected = QMimeDatabase().mimeTypeForFile(path);
        QCOMPARE(detected.name(), type);
        // Text editors stay among the programs offered for them.
        if (type.startsWith(QLatin1String("application/x-examora")))
            QVERIFY(detected.inherits(QStringLiteral("text/plain")));
    }

    void installedCliRuns_data()
    {
        QTest::addColumn<QStringList>("args"); // @ stands for the installed prefix, ~ for the home folder
        QTest::addColumn<QString>("out");
        QTest::newRow("English sample") << QStringList{"questionnaire", "check",
                                                       "@/share/examora/Quiz Files/Sample Geography.qze"}
                                        << "questions: 8\nheader: 2.0\n";
        QTest::newRow("German sample") << QStringList{"questionnaire", "check",
                                                      "@/share/examora/Quiz Files/Beispiel Erdkunde.qzd"}
                                       << "header: 2.0\n";
        QTest::newRow("language file") << QStringList{"language", "check", "@/share/examora/Deutsch.lgex"} << "Deutsch";
        // The records commands are the companion's in libexec/examora, where only an installation keeps it.
        QTest::newRow("companion") << QStringList{"records", "init", "~/records"} << "";
    }

    void installedCliRuns()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, out);
        QTemporaryDir home;
        for (QString &arg : args)
            arg.replace(u'@', m_prefix).replace(u'~', home.path());
        const Run done = run(installed(QStringLiteral("bin/examora-cli")), args, sessionIn(home.path()));
        QVERIFY2(done.exitCode == 0, qPrintable(done.err));
        QVERIFY2(done.out.contains(out), qPrintable(done.out));
    }

    void installedProgramsSeedTheUserFolder_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("args"); // ~ stands for the home folder
        QTest::addColumn<QString>("named");    // EXAMORA_PROGRAM_FOLDER below the home folder, if any
        // The window program's first start, shown once and closed.
        QTest::newRow("examora") << "bin/examora" << QStringList{} << "";
        // The companion reads the settings from its program folder: from libexec/examora it must find the
        // shipped files all the same.
        QTest::newRow("examora-cli-full")
            << "bin/examora-cli"
            << QStringList{"worksheet", "@/share/examora/Quiz Files/Sample Geography.qze", "~/sheet.rtf"} << "";
        // A folder named in the environment that is new, or there but empty, is a program folder like the
        // per-user one; left unfilled, the first start would claim the server database cannot be reached.
        QTest::newRow("named folder, new") << "bin/examora" << QStringList{} << "second/Examora";
        QTest::newRow("named folder, empty") << "bin/examora" << QStringList{} << "empty";
    }

    void installedProgramsSeedTheUserFolder()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, args);
        QFETCH(QString, named);
        QTemporaryDir home;
        for (QString &arg : args)
            arg.replace(u'@', m_prefix).replace(u'~', home.path());
        QProcessEnvironment env = sessionIn(home.path());
        env.insert(QStringLiteral("EXAMORA_EXIT_AFTER_SHOW"), QStringLiteral("1"));
        QString user = home.path() + QStringLiteral("/.local/share/Examora/");
        if (!named.isEmpty()) {
            user = home.path() + u'/' + named + u'/';
            if (named == QLatin1String("empty"))
                QVERIFY(QDir().mkpath(user));
            env.insert(QStringLiteral("EXAMORA_PROGRAM_FOLDER"), user);
        }
        const QStringList before = treeOf(m_stage.path());

        const Run done = run(installed(program), args, env);
        QVERIFY2(done.exitCode == 0, qPrintable(done.err));

        // The stage is writable, as /usr is for root: still nothing may be written beside the programs.
        QCOMPARE(treeOf(m_stage.path()), before);
        for (const char *seeded :
             {"English.lgex", "ok.wav", "Quiz Files/Sample Geography.qze", "Help/ExamoraEn/index.html"})
            QVERIFY2(QFileInfo(user + QLatin1String(seeded)).isFile(), seeded);
        QVERIFY(QFileInfo(user + QStringLiteral("Tallyrix/NetDir")).isDir());
    }

    void seedingKeepsTheUsersFiles()
    {
        QTemporaryDir home;
        const QString user = home.path() + QStringLiteral("/.local/share/Examora/");
        QVERIFY(QDir().mkpath(user));
        writeBytes(user + QStringLiteral("English.lgex"), "edited by the teacher");
        QProcessEnvironment env = sessionIn(home.path());
        env.insert(QStringLiteral("EXAMORA_EXIT_AFTER_SHOW"), QStringLiteral("1"));
        const Run done = run(installed(QStringLiteral("bin/examora")), {}, env);
        QVERIFY2(done.exitCode == 0, qPrintable(done.err));
        QCOMPARE(fileBytes(user + QStringLiteral("English.lgex")), QByteArray("edited by the teacher"));
        QVERIFY(QFileInfo(user + QStringLiteral("Deutsch.lgex")).isFile());
    }

    void namedFolderWithFilesIsTakenAsItIs()
    {
        // A folder that holds anything is somebody's own set of settings and records: nothing is added.
        QTemporaryDir home;
        QTemporaryDir named;
        writeBytes(named.filePath(QStringLiteral("Examora.ini")), "");
        QProcessEnvironment env = sessionIn(home.path());
        env.insert(QStringLiteral("EXAMORA_PROGRAM_FOLDER"), named.path());
        const Run done = run(installed(QStringLiteral("bin/examora-cli")),
                             {"worksheet", installed(QStringLiteral("share/examora/Quiz Files/Sample Geography.qze")),
                              home.filePath(QStringLiteral("sheet.rtf"))},
                             env);
        QVERIFY2(done.exitCode == 0, qPrintable(done.err));
        QCOMPARE(treeOf(named.path()), QStringList{"Examora.ini"});
    }

    void helpAndUsage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<bool>("onStdout");
        QTest::addColumn<QString>("text");
        QTest::newRow("--help") << QStringList{"--help"} << 0 << true << "Exit status:";
        QTest::newRow("-h") << QStringList{"-h"} << 0 << true << "Commands:";
        QTest::newRow("nothing") << QStringList{} << 2 << false << "usage: examora-cli questionnaire check FILE\n";
        QTest::newRow("unknown group") << QStringList{"bogus"} << 2 << false << "       examora-cli package read";
        QTest::newRow("help after a command") << QStringList{"--help", "x"} << 2 << false << "usage:";
        QTest::newRow("--version") << QStringList{"--version"} << 0 << true << "examora-cli " EXAMORA_VERSION "\n";
        QTest::newRow("version with more") << QStringList{"--version", "x"} << 2 << false << "usage:";
    }

    void helpAndUsage()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(bool, onStdout);
        QFETCH(QString, text);
        const Run done = run(installed(QStringLiteral("bin/examora-cli")), args);
        QCOMPARE(done.exitCode, exitCode);
        QVERIFY2((onStdout ? done.out : done.err).contains(text), qPrintable(done.out + done.err));
        QCOMPARE((onStdout ? done.err : done.out), QString());
    }

    void manPageHasEveryCommandOfTheHelp()
    {
        const Run help = run(installed(QStringLiteral("bin/examora-cli")), {"--help"});
        QCOMPARE(help.exitCode, 0);
        const QStringList sections = help.out.split(QStringLiteral("\n\n"));
        QStringList synopses;
        for (const QString &line : sections.first().split(u'\n', Qt::SkipEmptyParts))
            synopses << line.section(QStringLiteral("examora-cli "), 1);
        QVERIFY(synopses.size() >= 20);
        QStringList exitCodes;
        const QString exitSection = sections.filter(QRegularExpression(QStringLiteral("^Exit status:"))).value(0);
        for (const QRegularExpressionMatch &m :
             QRegularExpression(QStringLiteral("^  (\\d+)$"), QRegularExpression::MultilineOption)
                 .globalMatch(exitSection))
            exitCodes << m.captured(1);
        QCOMPARE(exitCodes, (QStringList{"0", "1", "2"}));

        const QString gz = installed(QStringLiteral("share/man/man1/examora-cli.1.gz"));
        const Run roff = run(QStringLiteral("gzip"), {"-dc", gz});
        QCOMPARE(roff.exitCode, 0);
        QTemporaryDir dir;
        writeBytes(dir.filePath(QStringLiteral("examora-cli.1")), roff.out.toUtf8());
        // groff warns about every request or escape it cannot read.
        const Run checked =
            run(QStringLiteral("groff"), {"-man", "-ww", "-z", dir.filePath(QStringLiteral("examora-cli.1"))});
        QCOMPARE(checked.exitCode, 0);
        QCOMPARE(checked.err, QString());
        const Run rendered = run(QStringLiteral("groff"), {"-man", "-Tascii", "-P-cbou", "-rLL=300n",
                                                           dir.filePath(QStringLiteral("examora-cli.1"))});
        QCOMPARE(rendered.exitCode, 0);
        const QString text = collapsedSpaces(rendered.out);
        QVERIFY(text.contains(QLatin1String("SYNOPSIS")) && text.contains(QLatin1String("EXIT STATUS")));
        for (const QString &synopsis : synopses)
            QVERIFY2(text.contains(QLatin1String("examora-cli ") + collapsedSpaces(synopsis)), qPrintable(synopsis));
        const QString exitStatus = text.section(QStringLiteral("EXIT STATUS"), 1);
        for (const QString &code : exitCodes)
            QVERIFY2(exitStatus.contains(u' ' + code + u' '), qPrintable(code));
        // The folders, the package settings, the counters and the options of the help are explained there too.
        for (const QString &title : {QStringLiteral("Folders:"), QStringLiteral("Settings of package write"),
                                     QStringLiteral("Counters of records allocate:"), QStringLiteral("Options:")}) {
            const QStringList names = helpEntries(help.out, title);
            QVERIFY2(!names.isEmpty(), qPrintable(title));
            for (const QString &name : names)
                QVERIFY2(text.contains(u' ' + name + u' '), qPrintable(name));
        }
    }

    void helpListsWhatTheCommandsAccept()
    {
        const Run help = run(installed(QStringLiteral("bin/examora-cli")), {"--help"});
        QCOMPARE(help.exitCode, 0);
        // Every switch a package can fix, and nothing else.
        QStringList switches;
        for (int i = 0; i < examora::package::SwitchCount; ++i)
            switches << examora::package::keyName(examora::package::SettingKey(i));
        QStringList keys = helpEntries(help.out, QStringLiteral("Settings of package write"));
        QCOMPARE(QStringList(keys).join(u' '), switches.join(u' '));

        QTemporaryDir home;
        QProcessEnvironment env = sessionIn(home.path());
        QStringList write = {"package", "write",
                             installed(QStringLiteral("share/examora/Quiz Files/Sample Geography.qze")),
                             home.filePath(QStringLiteral("locked.zip"))};
        for (const QString &key : keys)
            write << QStringLiteral("--set") << key + QStringLiteral("=1");
        const Run written = run(installed(QStringLiteral("bin/examora-cli")), write, env);
        QVERIFY2(written.exitCode == 0, qPrintable(written.err));

        // Each counter named takes numbers, from 1 in new records.
        const QStringList counters = helpEntries(help.out, QStringLiteral("Counters of records allocate:"));
        QCOMPARE(counters.size(), 3);
        for (const QString &counter : counters) {
            const Run taken = run(installed(QStringLiteral("bin/examora-cli")),
                                  {"records", "allocate", home.filePath(QStringLiteral("data")), counter, "1"}, env);
            QVERIFY2(taken.exitCode == 0, qPrintable(counter + taken.err));
            QCOMPARE(taken.out, QStringLiteral("1\n"));
        }
        // The records lie in the data folder's "Tallyrix", as the help says of FOLDER.
        QVERIFY(QFileInfo(home.filePath(QStringLiteral("data/Tallyrix"))).isDir());
    }

    void manPages_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("sections");
        QTest::newRow("examora") << "examora.1.gz" << QStringList{"NAME",      "SYNOPSIS",    "DESCRIPTION",
                                                                  "ARGUMENTS", "OPTIONS",     "INTERFACE LANGUAGE",
                                                                  "FILES",     "ENVIRONMENT", "EXIT STATUS",
                                                                  "SEE ALSO"};
        QTest::newRow("examora-cli") << "examora-cli.1.gz"
                                     << QStringList{"NAME",        "SYNOPSIS",         "DESCRIPTION", "COMMANDS",
                                                    "FOLDERS",     "PACKAGE SETTINGS", "COUNTERS",    "OPTIONS",
                                                    "EXIT STATUS", "ENVIRONMENT",      "EXAMPLES",    "SEE ALSO"};
    }

    void manPages()
    {
        QFETCH(QString, page);
        QFETCH(QStringList, sections);
        const Run roff = run(QStringLiteral("gzip"), {"-dc", installed(QStringLiteral("share/man/man1/") + page)});
        QCOMPARE(roff.exitCode, 0);
        QTemporaryDir dir;
        const QString file = dir.filePath(page.chopped(3));
        writeBytes(file, roff.out.toUtf8());
        const Run checked = run(QStringLiteral("groff"), {"-man", "-ww", "-z", file});
        QCOMPARE(checked.exitCode, 0);
        QCOMPARE(checked.err, QString());
        const Run rendered = run(QStringLiteral("groff"), {"-man", "-Tascii", "-P-cbou", "-rLL=100n", file});
        QCOMPARE(rendered.exitCode, 0);
        QStringList headings;
        for (const QRegularExpressionMatch &m :
             QRegularExpression(QStringLiteral("^([A-Z][A-Z ]+)$"), QRegularExpression::MultilineOption)
                 .globalMatch(rendered.out))
            headings << m.captured(1);
        QCOMPARE(headings, sections);
        // The footer names the version and the release date, as man shows them in its last line.
        const QString footer = rendered.out.trimmed().section(u'\n', -1);
        QVERIFY2(QRegularExpression(QStringLiteral("^Examora " EXAMORA_VERSION "\\s+\\d{4}-\\d{2}-\\d{2}\\s"))
                     .match(footer)
                     .hasMatch(),
                 qPrintable(footer));
        QVERIFY(rendered.out.contains(QLatin1String("EXAMORA_PROGRAM_FOLDER")));
    }
};

QTEST_GUILESS_MAIN(TestInstallation)
#include "test_installation.moc"
