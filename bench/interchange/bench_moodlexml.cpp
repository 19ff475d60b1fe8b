// Imports a Moodle XML file of 10,000 questions (multiple choice with one or several right answers,
// true/false, short answers, a few refused kinds; feedback, hints, HTML with Unicode and every
// hundredth question with a base64 picture) and prints the median time of several runs. The target
// is below one second.
//
//   bench_moodlexml [DATA_FOLDER] [RUNS]

#include <algorithm>
#include <cstdio>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>

#include "BenchData.h"
#include "base/core/TextFile.h"
#include "interchange/core/Interchange.h"

using namespace examora;

namespace {

// Sets both the number of questions written and the count printed with the result.
constexpr int kQuestions = 10000;

QByteArray question(int k, QRandomGenerator &random)
{
    const QByteArray n = QByteArray::number(k);
    // Every hundredth question, 100 in all, gets an image in its text and a matching file element.
    // The file element holds 24 KiB of 'A' as its base64 content.
    const QByteArray picture =
        k % 100 == 0 ? R"(<img src="@@PLUGINFILE@@/cell)" + n + R"(.png" alt="cell">)" : QByteArray();
    const QByteArray file = k % 100 == 0 ? R"(<file name="cell)" + n + R"(.png" path="/" encoding="base64">)" +
                                               QByteArray(24 * 1024, 'A') + "</file>"
                                         : QByteArray();
    const QByteArray text = R"(<questiontext format="html"><text><![CDATA[<p>Frage )" + n +
                            ": Welche Aussage über die Zelle <b>stimmt</b>? π ≈ 3,14 " + picture + "</p>]]></text>" +
                            file + "</questiontext>";
    // Name, text, general feedback, grades and hint are the same for every kind, so only the
    // answers differ between the cases below.
    const QByteArray common = "<name><text>Zelle " + n + "</text></name>" + text +
                              R"(<generalfeedback format="html"><text><![CDATA[<p>Siehe Kapitel )" +
                              QByteArray::number(k % 12) + R"(.</p>]]></text></generalfeedback>
    <defaultgrade>1.0000000</defaultgrade><penalty>0.3333333</penalty><hidden>0</hidden>
    <hint format="html"><text>Denk an die Membran.</text></hint>)";
    // Out of ten draws: 0 to 3 give single-answer multiple choice (40%), 4 and 5 multiple-answer
    // (20%), 6 true/false (10%), 7 and 8 short answer (20%), and 9 matching (10%).
    switch (random.bounded(10)) {
    case 0:
    case 1:
    case 2:
    case 3:
        return R"(<question type="multichoice">)" + common +
               R"(<single>true</single><shuffleanswers>true</shuffleanswers>
    <answer fraction="100" format="html"><text>Der Kern enthält die DNA.</text><feedback format="html"><text>Richtig.</text></feedback></answer>
    <answer fraction="0" format="html"><text>Die Membran ist starr.</text><feedback format="html"><text>Nein.</text></feedback></answer>
    <answer fraction="0" format="html"><text>Ribosomen speichern Energie.</text></answer>
    <answer fraction="0" format="html"><text>Zellen haben keine Wand.</text></answer>
</question>
)";
    case 4:
    case 5:
        return R"(<question type="multichoice">)" + common + R"(<single>false</single>
    <answer fraction="50" format="html"><text>Mitochondrium</text></answer>
    <answer fraction="-100" format="html"><text>Vakuole</text></answer>
    <answer fraction="50" format="html"><text>Chloroplast</text></answer>
</question>
)";
    case 6:
        return R"(<question type="truefalse">)" + common + R"(
    <answer fraction="100"><text>true</text><feedback><text>Ja.</text></feedback></answer>
    <answer fraction="0"><text>false</text><feedback><text>Doch.</text></feedback></answer>
</question>
)";
    case 7:
    case 8:
        return R"(<question type="shortanswer">)" + common + R"(<usecase>0</usecase>
    <answer fraction="100"><text>Mitochondrium</text></answer>
    <answer fraction="100"><text>Mitochondrien</text></answer>
</question>
)";
    default:
        return R"(<question type="matching">)" + common + R"(
    <subquestion><text>Kern</text><answer><text>DNA</text></answer></subquestion>
</question>
)";
    }
}

/** The bench file, generated once. */
QString prepare(const QString &root)
{
    const QString path = root + QStringLiteral("/interchange-v1/questions.xml");
    if (QFile::exists(path))
        return path;
    QDir().mkpath(QFileInfo(path).path());
    // The fixed seed makes the drawn kinds the same on every generation.
    QRandomGenerator random(7);
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n"
                     R"(<question type="category"><category><text>$course$/top/Biologie</text></category></question>)"
                     "\n";
    for (int k = 1; k <= kQuestions; ++k)
        xml += question(k, random);
    xml += "</quiz>\n";
    base::saveFileSafely(path, xml);
    return path;
}

// Sorts a copy of the times and takes the upper middle value; four runs give index 2. An empty
// list gives 0.
double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString root = args.size() > 1 ? args.at(1) : defaultBenchDataFolder();
    // A RUNS argument that is not a number reads as 0, and qMax raises it to one run.
    const int runs = args.size() > 2 ? qMax(1, args.at(2).toInt()) : 7;
    const QString path = prepare(root);

    QList<double> times;
    int taken = 0;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        // Only the import is timed; the file is prepared before the loop.
        const interchange::ImportResult result = interchange::importFile(path, interchange::Format::MoodleXml);
        // nsecsElapsed / 1e6 gives milliseconds with a fractional part.
        times << double(timer.nsecsElapsed()) / 1e6;
        // The printed taken count is that of the last run.
        taken = result.report.questionsTaken;
    }
    std::printf("Moodle XML import of %d questions (%lld bytes): %d taken, median %.1f ms over %d runs "
                "(target < 1000 ms)\n",
                kQuestions, static_cast<long long>(QFileInfo(path).size()), taken, median(times), runs);
    return 0;
}
