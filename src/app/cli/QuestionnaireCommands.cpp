#include "Commands.h"
#include "questionnaire/core/Questionnaire.h"

namespace examora::cli {

namespace {

const char *kQuestionnaireUsage = "usage: examora-cli questionnaire check FILE\n";

int check(const QString &path, QTextStream &out, QTextStream &err)
{
    questionnaire::Questionnaire q;
    const questionnaire::ReadResult result = q.read(path);
    if (!result.ok()) {
        err << forTerminal(result.message()) << '\n';
        return ExitFailure;
    }
    const bool v2 = q.headerVersion() == questionnaire::HeaderVersion::V20;
    out << "questions: " << q.questionCount() << '\n';
    out << "header: " << (v2 ? "2.0" : "1.0") << '\n';
    out << "title: " << q.title() << '\n';
    out << "author: " << q.author() << '\n';
    out << "font: " << q.font() << '\n';
    return 0;
}

} // namespace

int runQuestionnaire(const QStringList &args, QTextStream &out, QTextStream &err)
{
    if (args.size() == 2 && args.at(0) == QLatin1String("check"))
        return check(args.at(1), out, err);
    err << kQuestionnaireUsage;
    return ExitFailure;
}

} // namespace examora::cli
