/*
 * Runs the `language` subcommand. `check` reads a language file and prints its name and line
 * count. `write` saves one of the two built-in text sets to a file through base::writeLines1252.
 * Any wrong argument or failed step goes to err and returns ExitFailure.
 */
#include "Commands.h"
#include "base/core/TextFile.h"
#include "shell/core/BuiltInLanguageFile.h"
#include "shell/core/LanguageFile.h"

namespace examora::cli {

namespace {

const char *const LanguageUsage = "usage: examora-cli language check FILE\n"
                                  "       examora-cli language write english|german OUT\n";

int check(const QString &path, QTextStream &out, QTextStream &err)
{
    const shell::LanguageFile file = shell::LanguageFile::read(path);
    if (!file.ok()) {
        err << forTerminal(file.message()) << '\n';
        return ExitFailure;
    }
    // On success only this one line, the language name and the line count, reaches out.
    out << file.languageName() << ", " << file.lines().size() << " lines\n";
    return 0;
}

// The built-in set as a language file: the shipped English and German files, and a translator's start.
int write(const QString &which, const QString &path, QTextStream &err)
{
    // Left unset here; every branch that reaches the write assigns it, and any other name returns
    // first.
    base::TextSet set;
    if (which == QLatin1String("english")) {
        set = base::TextSet::English;
    } else if (which == QLatin1String("german")) {
        set = base::TextSet::German;
    } else {
        err << LanguageUsage;
        return ExitFailure;
    }
    QString error;
    if (!base::writeLines1252(path, shell::builtInLanguageFile(set), &error)) {
        err << path << ": " << error << '\n';
        return ExitFailure;
    }
    return 0;
}

} // namespace

int runLanguage(const QStringList &args, QTextStream &out, QTextStream &err)
{
    // The word count must match exactly, so `check A B` or `write english` falls through to the
    // usage.
    if (args.size() == 2 && args.at(0) == QLatin1String("check"))
        return check(args.at(1), out, err);
    if (args.size() == 3 && args.at(0) == QLatin1String("write"))
        return write(args.at(1), args.at(2), err);
    err << LanguageUsage;
    return ExitFailure;
}

} // namespace examora::cli
