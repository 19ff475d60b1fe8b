// Writes and reads a package of a questionnaire with 40 documents (5 MB together), plain and locked,
// and does the same with Info-ZIP's `zip -9 [-P]` and `unzip [-P]` on the same files in the same run.
// Ours is timed twice: in the process (what a window costs) and as examora-cli (a whole process
// like zip's). Prints the median of each and the ratio ours / Info-ZIP (1.0 or less is the target).
//
//   bench_package [DATA_FOLDER] [RUNS]

#include <algorithm>
#include <cstdio>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>

#include "BenchData.h"
#include "base/core/ScriptedPrompter.h"
#include "base/core/TextFile.h"
#include "package/core/PackageReader.h"
#include "package/core/PackageWriter.h"

using namespace examora;

namespace {

// The 5 MiB are split evenly: 5,242,880 / 40 = 131,072 bytes per document.
constexpr int kDocuments = 40;
constexpr qint64 kTotalBytes = 5 * 1024 * 1024;
const QString kPassword = QStringLiteral("lehrer");

/** RTF-like text that deflates as real documents do, with a picture-like run of noise in every fourth. */
QByteArray document(int i, qint64 size)
{
    // Seeding with i + 1 makes each document the same on every generation yet different from the
    // others.
    QRandomGenerator random(quint32(i + 1));
    QByteArray bytes = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 ";
    static const char *words[] = {"Zelle ",         "Kern ",        "Membran ", "Energie ", "Mitochondrium ", "\\par ",
                                  "Photosynthese ", "Chlorophyll ", "Wasser ",  "Licht ",   "\\b ",           "\\b0 "};
    // Documents 0, 4, …, 36 (ten of them) get a noise block up to half their size. The noise is
    // hex digits of random numbers, which deflate far worse than the repeated words.
    if (i % 4 == 0) {
        bytes += "{\\pict\\pngblip ";
        while (bytes.size() < size / 2)
            bytes += QByteArray::number(random.generate(), 16);
        bytes += "}";
    }
    // The last word can overshoot, so the text is cut to size - 1 and the closing brace brings it
    // to exactly size bytes.
    while (bytes.size() < size - 1)
        bytes += words[random.bounded(int(std::size(words)))];
    bytes.truncate(size - 1);
    return bytes + "}";
}

/** The questionnaire folder, generated once: Bio.qze, Knowledge/ and rtfQuestions/. */
QString prepare(const QString &root)
{
    const QString folder = root + QStringLiteral("/package-v1/source");
    // An existing questionnaire means the whole folder was already generated and is reused.
    if (QFile::exists(folder + QStringLiteral("/Bio.qze")))
        return folder;
    QDir().mkpath(folder + QStringLiteral("/Knowledge"));
    QDir().mkpath(folder + QStringLiteral("/rtfQuestions"));
    // Four header lines, then 200 blocks of ten lines. Each block's last line names one of k0.rtf
    // to k19.rtf by k % 20.
    QStringList lines{QStringLiteral("** Questionnaire for Quiz Version 1.0 **"), QStringLiteral("Biologie"),
                      QStringLiteral("Bench"), QStringLiteral("MS Sans Serif")};
    for (int k = 1; k <= 200; ++k)
        lines << QStringLiteral("Frage %1: Was macht die Zelle?").arg(k) << QStringLiteral("Energie")
              << QStringLiteral("Wasser") << QStringLiteral("Licht") << QString() << QStringLiteral("0") << QString()
              << QStringLiteral("Richtig.") << QString() << QStringLiteral("k%1.rtf").arg(k % 20);
    base::writeLines1252(folder + QStringLiteral("/Bio.qze"), lines);
    for (int i = 0; i < kDocuments; ++i) {
        // Documents 0 to 19 go to Knowledge as k0.rtf to k19.rtf, the ones the questionnaire
        // names. Documents 20 to 39 go to rtfQuestions as q20.rtf to q39.rtf.
        const QString sub =
            i < kDocuments / 2 ? QStringLiteral("Knowledge/k%1.rtf") : QStringLiteral("rtfQuestions/q%1.rtf");
        base::saveFileSafely(folder + QLatin1Char('/') + sub.arg(i), document(i, kTotalBytes / kDocuments));
    }
    return folder;
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

// Every run is timed, including a failed one, which is only reported on stderr. The result is the
// median of all runs.
template <typename F> double timed(int runs, F &&f)
{
    QList<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        if (!f())
            std::fprintf(stderr, "a run failed\n");
        ms << t.nsecsElapsed() / 1e6;
    }
    return median(ms);
}

bool run(const QString &program, const QStringList &args, const QString &folder)
{
    QProcess p;
    p.setWorkingDirectory(folder);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(program, args);
    // Succeeds only if the program ends within 120,000 ms (two minutes), exits normally and exits
    // with code 0. Its standard output is discarded, so printing adds no cost.
    return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

void row(const char *what, double ours, double cli, double infoZip)
{
    std::printf("%-22s ours %8.1f ms  examora-cli %8.1f ms  Info-ZIP %8.1f ms  ratio %.2f (cli %.2f)\n", what, ours,
                cli, infoZip, ours / infoZip, cli / infoZip);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString root = args.size() > 1 && !args.at(1).isEmpty() ? args.at(1) : defaultBenchDataFolder();
    const int runs = args.size() > 2 ? args.at(2).toInt() : 7;
    const QString source = prepare(root);
    const QString work = root + QStringLiteral("/package-v1/work");
    const QString cli = QStringLiteral(EXAMORA_CLI);

    // Plain first, then locked, each with its own two printed rows.
    for (const bool locked : {false, true}) {
        const QString password = locked ? kPassword : QString();
        const QString ours = source + QStringLiteral("/Bio.zip");
        const QString theirs = work + QStringLiteral("/Info.zip");
        QDir().mkpath(work);

        package::WriteRequest request;
        request.questionnairePath = source + QStringLiteral("/Bio.qze");
        request.password = password;
        request.includeDocuments = true;
        const double writeOurs = timed(runs, [&] { return package::WritePackage(request).ok(); });
        QStringList cliWrite{"package", "write", request.questionnairePath, ours, "--documents"};
        if (locked)
            cliWrite << "--password" << password;
        const double writeCli = timed(runs, [&] { return run(cli, cliWrite, source); });
        QStringList zipArgs{"-q", "-9", "-r"};
        // zip and unzip both get the same string, kPasswordPrefix followed by the password, so
        // unzip can open what zip wrote.
        if (locked)
            zipArgs << "-P" << package::kPasswordPrefix + password;
        zipArgs << theirs << "Bio.qze"
                << "Knowledge"
                << "rtfQuestions";
        const double writeZip = timed(runs, [&] {
            // The old archive is removed before each run, because zip adds to an archive that
            // already exists rather than writing a new one.
            QFile::remove(theirs);
            return run(QStringLiteral("zip"), zipArgs, source);
        });

        // Each side unpacks its own package into a folder of its own.
        const QString readFolder = work + QStringLiteral("/read");
        QDir().mkpath(readFolder);
        // The old copy is removed first because QFile::copy does not overwrite an existing file.
        QFile::remove(readFolder + QStringLiteral("/Bio.zip"));
        QFile::copy(ours, readFolder + QStringLiteral("/Bio.zip"));
        base::ScriptedPrompter prompter;
        const double readOurs = timed(runs, [&] {
            // A locked package asks for its password on every read, so one answer is queued per
            // run.
            if (locked)
                prompter.texts.enqueue(password);
            return package::ReadPackage(readFolder + QStringLiteral("/Bio.zip")).ok();
        });
        QStringList cliRead{"package", "read", readFolder + QStringLiteral("/Bio.zip")};
        if (locked)
            cliRead << "--password" << password;
        const double readCli = timed(runs, [&] { return run(cli, cliRead, readFolder); });
        const QString unzipFolder = work + QStringLiteral("/unzip");
        QDir().mkpath(unzipFolder);
        // -o overwrites without asking, so runs after the first do not stop at a prompt.
        QStringList unzipArgs{"-q", "-o"};
        if (locked)
            unzipArgs << "-P" << package::kPasswordPrefix + password;
        unzipArgs << theirs << "-d" << unzipFolder;
        const double readZip = timed(runs, [&] { return run(QStringLiteral("unzip"), unzipArgs, work); });

        // The sizes show how the two sides compress the same files.
        std::printf("%s package, %d documents, %lld bytes; sizes: ours %lld, Info-ZIP %lld\n",
                    locked ? "locked" : "plain", kDocuments, kTotalBytes, QFileInfo(ours).size(),
                    QFileInfo(theirs).size());
        row("write", writeOurs, writeCli, writeZip);
        row("read and unpack", readOurs, readCli, readZip);
    }
    return 0;
}
