// A quiz window's work on a large training database: establishing a new exercise for a
// questionnaire of 2,000 questions, and booking one solved answer.
//
//   bench_quiz [DATABASE]   (default BUILD/benchdata/records-v1/Tallyrix/Tallyrix.sqlite)
//
// The database of the records benchmarks (1,000,000 exercises, 20,000,000 state rows; see
// bench/records) is copied into a temporary folder first, so the original stays as generated.
//
// "establish" is the whole loading of the questionnaire as a window does it: reading the file, the
// known names, the learner's name row, a new exercise with 2,000 state rows, the pending counts and
// the first question. "book" is one click on a correct answer up to the next question on screen:
// finding the state row, the booking (one transaction), and choosing and showing the next question.

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <unistd.h>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "BenchData.h"
#include "base/core/Folders.h"
#include "base/core/ScriptedPrompter.h"
#include "base/core/TextFile.h"
#include "questionnaire/core/Questionnaire.h"
#include "quiz/core/QuizEngine.h"
#include "quiz/core/QuizView.h"
#include "quiz/core/StandaloneServices.h"

using namespace examora;
using namespace examora::quiz;

namespace {

constexpr int Questions = 2000;
constexpr int EstablishRuns = 21;
constexpr int BookRuns = 401;

/** A window that shows nothing; a new learner every time, so every load makes a new exercise. */
class BenchView : public QuizView
{
public:
    int learner = 0;
    std::array<QString, 4> answers;

    void setCaption(const QString &) override {}
    void closeWindow() override {}
    void resetDisplay() override {}
    void showTitle(const QString &, const QString &, const QString &) override {}
    void showQuestionTexts(const QuestionTexts &texts) override
    {
        for (int i = 0; i < 4; ++i)
            answers[i] = texts.answer(i).text;
    }
    void showAnswerMode(AnswerMode, const std::array<bool, 4> &) override {}
    void markAnswerButton(int, ButtonMark) override {}
    void setHintEnabled(bool) override {}
    void setSkipEnabled(bool) override {}
    void setResultsEnabled(bool) override {}
    QString typedAnswer() const override { return {}; }
    void setTypedAnswer(const QString &) override {}
    void selectTypedAnswer() override {}
    void showToSolve(int) override {}
    void showAnswered(int) override {}
    void showGauge(const Gauge &) override {}
    void showElapsed(int) override {}
    void showTimeLimit(bool, int) override {}
    void showLimitProgress(int) override {}
    QString askPlayer(const QList<KnownName> &, const QString &, const QString &) override
    {
        return QStringLiteral("Bench learner %1,%2").arg(++learner).arg(QCoreApplication::applicationPid());
    }
    RepetitionChoice chooseRepetition(const QList<RepetitionEntry> &) override { return {}; }
    void showDocument(const QString &) override {}
    void openExternally(const QString &) override {}
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void report(const char *what, const std::vector<double> &ms)
{
    std::printf("%-10s runs %3zu  median %8.2f ms  min %8.2f ms  max %8.2f ms\n", what, ms.size(), median(ms),
                *std::min_element(ms.begin(), ms.end()), *std::max_element(ms.begin(), ms.end()));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const QString original =
        args.value(1, defaultBenchDataFolder() + QStringLiteral("/records-v1/Tallyrix/Tallyrix.sqlite"));
    if (!QFileInfo(original).isFile()) {
        std::fprintf(stderr, "no database at %s: run bench_records_queries first to generate it\n",
                     qPrintable(original));
        return 2;
    }

    QTemporaryDir work;
    const QString root = work.path() + QStringLiteral("/");
    QDir().mkpath(root + QStringLiteral("Tallyrix"));
    std::printf("copying %s ...\n", qPrintable(original));
    std::fflush(stdout);
    if (!QFile::copy(original, root + QStringLiteral("Tallyrix/Tallyrix.sqlite"))) {
        std::fprintf(stderr, "cannot copy the database\n");
        return 2;
    }
    {
        // The copy's pages reach the disk now, not in the first booking's fsync.
        const int fd = ::open(qPrintable(root + QStringLiteral("Tallyrix/Tallyrix.sqlite")), O_RDONLY);
        if (fd >= 0) {
            ::fsync(fd);
            ::close(fd);
        }
    }
    base::Folders::setProgramFolder(root);
    base::Folders::setDataRoot(root);

    QStringList lines{questionnaire::kHeader20, QStringLiteral("Bench"), QStringLiteral("Bench"),
                      QStringLiteral("MS Sans Serif")};
    for (int k = 1; k <= Questions; ++k)
        lines << QStringLiteral("Question %1").arg(k) << QStringLiteral("Right") << QStringLiteral("Wrong") << QString()
              << QString() << QStringLiteral("0") << QString() << QString() << QString() << QString();
    const QString file = root + QStringLiteral("Bench.qze");
    base::writeLines1252(file, lines);

    base::ScriptedPrompter prompter;
    prompter.onBox = [&](const base::ScriptedPrompter::Box &) { prompter.answers.prepend(base::Button::Ok); };
    StandaloneServices services;
    BenchView view;

    std::vector<double> establish;
    std::vector<double> book;
    QElapsedTimer timer;
    for (int run = 0; run < EstablishRuns; ++run) {
        // A new window each time, as a learner opens one; its creation is not part of the figure.
        auto window = std::make_unique<QuizEngine>(view, services);
        QuizEngine &engine = *window;
        engine.setSeed(run + 1);
        engine.FormCreate();
        timer.start();
        engine.OpenQuizFile(file);
        establish.push_back(timer.nsecsElapsed() / 1e6);
        if (engine.phase() != QuizEngine::Phase::Waiting || engine.ToSolve() != Questions) {
            std::fprintf(stderr, "the exercise was not established\n");
            return 1;
        }
        for (int i = 0; i < BookRuns / EstablishRuns + 1 && int(book.size()) < BookRuns; ++i) {
            const int answered = engine.Answered();
            timer.start();
            engine.BitBtnClick(0);
            book.push_back(timer.nsecsElapsed() / 1e6);
            if (engine.Answered() != answered + 1) {
                std::fprintf(stderr, "the answer was not booked\n");
                return 1;
            }
        }
    }
    if (!prompter.unexpected.isEmpty()) {
        std::fprintf(stderr, "unexpected: %s\n", qPrintable(prompter.unexpected.join(u'\n')));
        return 1;
    }
    report("establish", establish);
    report("book", book);
    return 0;
}
