// Checks a generated English text of 200,000 words (every 33rd misspelled, lines of 12 words) with our
// Hunspell speller against `hunspell -l` and with our ispell speller against `ispell -l`, on the same
// file in the same run. Ours reads the file and walks it line by line as a check that skips every
// finding does (no suggestions, as the peers list the words alone). Prints words per second (median of
// the runs) and the ratio ours / peer (1.0 or more is the target) and the findings of each.
//
//   bench_spelling [DATA_FOLDER] [RUNS]

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>

#include "BenchData.h"
#include "base/core/Folders.h"
#include "spelling/core/SpellerFactory.h"
#include "spelling/core/TextCheck.h"

using namespace examora;
using namespace examora::spelling;

namespace {

constexpr int kWords = 200000;
constexpr int kWordsPerLine = 12;

/** The words of `words` that a peer program in list mode does not list. */
QStringList acceptedBy(const QString &program, const QStringList &args, const QStringList &words)
{
    QProcess p;
    p.start(program, args);
    p.write(words.join(u'\n').toUtf8() + '\n');
    p.closeWriteChannel();
    p.waitForFinished(-1);
    const QStringList listed = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    const QSet<QString> unknown(listed.cbegin(), listed.cend());
    QStringList kept;
    for (const QString &w : words)
        if (!unknown.contains(w))
            kept << w;
    return kept;
}

/**
 * The words of the American dictionary without their affix flags, the short and odd ones left out,
 * and only those both peers know, so that the misspelled words are the ones made so on purpose.
 */
QStringList vocabulary()
{
    QFile f(QStringLiteral("/usr/share/hunspell/en_US.dic"));
    QStringList words;
    if (!f.open(QIODevice::ReadOnly))
        return words;
    f.readLine();
    while (!f.atEnd()) {
        const QString w = QString::fromUtf8(f.readLine()).trimmed().section(u'/', 0, 0);
        if (w.size() >= 2 && w.size() <= 12 && w.at(0).isLower() && !w.contains(u'\'') && !w.contains(u'.'))
            words << w;
    }
    words = acceptedBy(QStringLiteral("hunspell"),
                       {QStringLiteral("-l"), QStringLiteral("-i"), QStringLiteral("utf-8"), QStringLiteral("-d"),
                        QStringLiteral("en_US")},
                       words);
    return acceptedBy(QStringLiteral("ispell"),
                      {QStringLiteral("-l"), QStringLiteral("-d"), QStringLiteral("american")}, words);
}

/** The text, generated once: frequent words more often, as in prose, and every 33rd word misspelled. */
QString prepare(const QString &root)
{
    const QString path = root + QStringLiteral("/spelling-v2/text-200k.txt");
    if (QFile::exists(path))
        return path;
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QStringList all = vocabulary();
    QRandomGenerator random(42);
    QStringList common;
    for (int i = 0; i < 3000 && !all.isEmpty(); ++i)
        common << all.at(random.bounded(int(all.size())));
    QByteArray text;
    for (int i = 0; i < kWords; ++i) {
        QString w = random.bounded(4) == 0 ? all.at(random.bounded(int(all.size())))
                                           : common.at(int(std::pow(random.generateDouble(), 2) * common.size()));
        if (i % 33 == 7 && w.size() > 3) {
            const int k = 1 + random.bounded(int(w.size()) - 2);
            std::swap(w[k], w[k + 1]);
        }
        text += w.toUtf8();
        text += (i % kWordsPerLine == kWordsPerLine - 1) ? "\n" : (i % 9 == 4 ? ", " : " ");
    }
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    out.write(text);
    return path;
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

/** Seconds for one run of ours; the findings counted. */
double ours(const SpellerFactory &factory, quint16 language, SpellerType engine, const QString &path, int *findings)
{
    QElapsedTimer t;
    t.start();
    const auto speller = factory.create(language, engine);
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    const QString text = QString::fromUtf8(f.readAll());
    *findings = int(checkText(*speller, text, false, false).size());
    return t.nsecsElapsed() / 1e9;
}

/** Seconds for one run of the peer reading the file on its input; the words it listed counted. */
double peer(const QString &program, const QStringList &args, const QString &path, int *findings)
{
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.setStandardInputFile(path);
    p.start(program, args);
    p.waitForFinished(-1);
    *findings = int(p.readAllStandardOutput().count('\n'));
    return t.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString root = args.size() > 1 && !args.at(1).isEmpty() ? args.at(1) : defaultBenchDataFolder();
    const int runs = args.size() > 2 ? qMax(1, args.at(2).toInt()) : 5;
    const QString path = prepare(root);

    QDir program(root + QStringLiteral("/spelling-v2/program"));
    program.mkpath(QStringLiteral("."));
    base::Folders::setProgramFolder(program.path());
    const SpellerFactory factory;

    struct Pair
    {
        const char *what;
        SpellerType engine;
        QString program;
        QStringList args;
    };
    const Pair pairs[] = {
        {"hunspell en_US",
         SpellerType::sptMSOffice,
         QStringLiteral("hunspell"),
         {QStringLiteral("-l"), QStringLiteral("-i"), QStringLiteral("utf-8"), QStringLiteral("-d"),
          QStringLiteral("en_US")}},
        {"ispell american",
         SpellerType::sptISpell,
         QStringLiteral("ispell"),
         {QStringLiteral("-l"), QStringLiteral("-d"), QStringLiteral("american")}},
    };
    std::printf("%d words, %d runs, median words per second\n", kWords, runs);
    for (const Pair &pair : pairs) {
        QList<double> a, b;
        int ourFindings = 0, peerFindings = 0;
        for (int r = 0; r < runs; ++r) {
            a << ours(factory, 1033, pair.engine, path, &ourFindings);
            b << peer(pair.program, pair.args, path, &peerFindings);
        }
        const double oursWps = kWords / median(a);
        const double peerWps = kWords / median(b);
        std::printf("%-16s ours %10.0f w/s (%d findings)  peer %10.0f w/s (%d words listed)  ratio %.2f\n", pair.what,
                    oursWps, ourFindings, peerWps, peerFindings, oursWps / peerWps);
    }
    return 0;
}
