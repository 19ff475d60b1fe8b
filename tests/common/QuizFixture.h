#pragma once

// Shared by the quiz tests: questionnaires written in code, a throwaway program folder with its
// training records, and a look at the records through a connection of the test's own.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include "base/core/Folders.h"
#include "base/core/TextFile.h"
#include "common/FileBytes.h"
#include "common/ProgramFolder.h"
#include "common/SqlConnection.h"
#include "questionnaire/core/Questionnaire.h"

namespace quiztest {

/** One question block; answers A to D, the marker line ("4" typed, digits for choices). */
struct Question
{
    QString question;
    QStringList answers{QString(), QString(), QString(), QString()};
    QString marker;
    QString order;
    QString answerText;
    QString hint;
    QString explanation;

    static Question choice(const QString &q, const QStringList &answers, const QString &marker)
    {
        Question r;
        r.question = q;
        for (int i = 0; i < answers.size() && i < 4; ++i)
            r.answers[i] = answers[i];
        r.marker = marker;
        return r;
    }
    static Question typed(const QString &q, const QStringList &answers)
    {
        Question r = choice(q, answers, QStringLiteral("4"));
        return r;
    }
    Question &withOrder(const QString &o)
    {
        order = o;
        return *this;
    }
    Question &withAnswerText(const QString &t)
    {
        answerText = t;
        return *this;
    }
    Question &withHint(const QString &h)
    {
        hint = h;
        return *this;
    }
    Question &withExplanation(const QString &e)
    {
        explanation = e;
        return *this;
    }
};

inline QStringList questionnaireLines(const QList<Question> &questions,
                                      const QString &title = QStringLiteral("Planets"),
                                      const QString &author = QStringLiteral("Ms Vega"),
                                      const QString &font = QStringLiteral("MS Sans Serif"))
{
    QStringList lines{examora::questionnaire::kHeader20, title, author, font};
    for (const Question &q : questions)
        lines << q.question << q.answers << q.marker << q.order << q.answerText << q.hint << q.explanation;
    return lines;
}

/** `count` multiple-choice questions "Question k" whose correct answer is A ("Right k"). */
inline QList<Question> simpleQuestions(int count)
{
    QList<Question> questions;
    for (int k = 1; k <= count; ++k)
        questions << Question::choice(QStringLiteral("Question %1").arg(k),
                                      {QStringLiteral("Right %1").arg(k), QStringLiteral("Wrong %1").arg(k)},
                                      QStringLiteral("0"));
    return questions;
}

/** The program folder of a quiz test: with its "Quiz Files" folder, questionnaires written into it. */
class QuizFolder : public ::ProgramFolder
{
public:
    QuizFolder() { QDir().mkpath(quizFiles()); }

    QString quizFiles() const { return path() + QStringLiteral("Quiz Files/"); }
    QString databaseFile() const { return path() + QStringLiteral("Tallyrix/Tallyrix.sqlite"); }

    QString write(const QString &name, const QStringList &lines) const
    {
        const QString file = quizFiles() + name;
        QDir().mkpath(QFileInfo(file).absolutePath());
        if (!examora::base::writeLines1252(file, lines))
            qFatal("cannot write %s", qPrintable(file));
        return file;
    }
    QString write(const QString &name, const QList<Question> &questions) const
    {
        return write(name, questionnaireLines(questions));
    }
};

/** The test's own connection to a records file, as another program would hold it. */
using Records = ::SqlConnection;

} // namespace quiztest
