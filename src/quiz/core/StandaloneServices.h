#pragma once

#include <optional>
#include <random>

#include <QStringList>

#include "base/core/AnswerSounds.h"
#include "base/core/MainServices.h"

namespace examora::quiz {

/**
 * The main window's services where there is no main window: the terminal companion runs a quiz
 * with the options of the program's settings file. Sounds are not played, only noted in
 * `playedSounds` (with the sound option on, as the main window would play them); there is no
 * results table and no window to step aside. Answers are mixed with the program's random source,
 * or repeatably once seedMixing() was called.
 */
class StandaloneServices : public base::MainServices
{
public:
    StandaloneServices();

    base::QuizOptions options;
    base::AnswerSounds sounds;
    QStringList playedSounds;
    bool openingFile = false;
    bool startPending = false;
    QString startPath;
    int filterIndex = 2;

    base::QuizOptions quizOptions() const override { return options; }
    void playSoundFile(const QString &path) override;
    QString answerSound(base::AnswerSound which) const override { return sounds.path(which); }
    bool openingForFile() const override { return openingFile; }
    bool startFilePending() const override { return startPending; }
    void clearStartFilePending() override { startPending = false; }
    QString startFile() const override { return startPath; }
    int quizFilterIndex() const override { return filterIndex; }
    bool mixAnswers(QStringList &lines, int b) override;
    /** Mixes with a generator of its own from now on, so a fixed seed repeats the same answer order. */
    void seedMixing(quint32 seed) { m_mixing.emplace(seed); }
    bool openInNoFeedbackWindow(const QString &) override { return false; }
    void minimiseMainWindow() override {}
    void restoreMainWindow() override {}
    bool hasResultsTable() const override { return false; }
    void showResultsTable(const QString &) override {}
    /** A package's settings change `options`; the terminal has no teacher mode, so "preventcheating" is ignored. */
    void applyPackageSettings(const QList<base::PackageOption> &settings) override;

private:
    std::optional<std::mt19937> m_mixing;
};

} // namespace examora::quiz
