/*
 * Runs the `package` subcommand. `write` turns two paths and options into a package::WriteRequest,
 * calls WritePackage and lists the written entries on out. `read` checks the file name, calls
 * ReadPackage and prints its lines, then each setting as name=value. Every refusal or failure is
 * reported on err and returns ExitFailure, with the shared usage text for malformed arguments.
 */
#include "Commands.h"
#include "base/core/InterfaceTexts.h"
#include "base/core/ScriptedPrompter.h"
#include "package/core/PackageReader.h"
#include "package/core/PackageWriter.h"

namespace examora::cli {

namespace {

const char *kPackageUsage =
    "usage: examora-cli package write QUESTIONNAIRE OUT [--password P] [--documents] [--set KEY=0|1 ...] "
    "[--minutes N]\n"
    "       examora-cli package read PACKAGE [--password P]\n";

// Returns the exit code so callers can end with `return usage(err)`.
int usage(QTextStream &err)
{
    err << kPackageUsage;
    return ExitFailure;
}

int write(const QStringList &args, QTextStream &out, QTextStream &err)
{
    if (args.size() < 2)
        return usage(err);
    package::WriteRequest request;
    request.questionnairePath = args.at(0);
    request.packagePath = args.at(1);
    // Options after the two paths are read in order; a value option takes the next word through
    // `++i`. A value option given last, or any unknown word, ends in the usage.
    for (int i = 2; i < args.size(); ++i) {
        const QString &option = args.at(i);
        const bool hasValue = i + 1 < args.size();
        if (option == QLatin1String("--documents")) {
            request.includeDocuments = true;
        } else if (option == QLatin1String("--password") && hasValue) {
            request.password = args.at(++i);
        } else if (option == QLatin1String("--minutes") && hasValue) {
            bool ok = false;
            request.options.timeLimitMinutes = args.at(++i).toInt(&ok);
            // A time limit is whole minutes, at least one, as the options box allows.
            if (!ok || request.options.timeLimitMinutes < 1) {
                err << "not a whole number of minutes (1 or more): " << args.at(i) << '\n';
                return ExitFailure;
            }
        } else if (option == QLatin1String("--set") && hasValue) {
            const QString setting = args.at(++i);
            // Without '=' eq is -1, and "=1" gives 0; both fail `eq > 0`, so no key is looked up
            // and the setting is refused.
            const qsizetype eq = setting.indexOf(QLatin1Char('='));
            const QString value = setting.mid(eq + 1);
            // Besides being known, the name must equal keyName of its key, so only the exact
            // spelling passes, and the value must be exactly "0" or "1".
            const std::optional<package::SettingKey> key =
                eq > 0 ? package::keyFromName(setting.left(eq)) : std::nullopt;
            // The minutes have an option of their own: they are always written.
            if (!key || *key == package::SettingKey::TimeLimitValue || setting.left(eq) != package::keyName(*key) ||
                (value != QLatin1String("0") && value != QLatin1String("1"))) {
                err << "not a setting KEY=0|1: " << setting << '\n';
                return ExitFailure;
            }
            // "1" stores true and "0" stores false; a later --set for the same key overrides an
            // earlier one.
            request.options[*key] = value == QLatin1String("1");
        } else {
            return usage(err);
        }
    }
    const package::WriteResult result = package::WritePackage(request);
    if (!result.ok()) {
        err << forTerminal(result.message()) << '\n';
        return ExitFailure;
    }
    for (const QString &entry : result.entries)
        out << entry << '\n';
    return 0;
}

int read(const QStringList &args, QTextStream &out, QTextStream &err)
{
    // Only `PACKAGE` or `PACKAGE --password PW` is accepted; any other shape prints the usage.
    if (args.size() != 1 && !(args.size() == 3 && args.at(1) == QLatin1String("--password")))
        return usage(err);
    const QString path = args.at(0);
    // The password given is the answer to the first prompt; later prompts are cancelled.
    base::ScriptedPrompter prompter;
    if (args.size() == 3)
        prompter.texts.enqueue(args.at(2));
    // The name is checked before any reading, so a wrongly named file never reaches ReadPackage.
    if (!package::isPackageFileName(path)) {
        err << forTerminal(base::InterfaceTexts::text(base::Text::NoValidQuestionnaire)) << '\n';
        return ExitFailure;
    }
    const package::ReadResult result = package::ReadPackage(path);
    // An unpack warning is printed whatever the status, so a read that succeeds may still write to
    // err.
    if (const QString warning = result.unpackMessage(); !warning.isEmpty())
        err << forTerminal(warning) << '\n';
    switch (result.status) {
    case package::ReadResult::Status::Ok:
        break;
    // An empty quiz has its own fixed message and fails even though the package was read.
    case package::ReadResult::Status::EmptyQuiz:
        err << package::kNoQuiz << '\n';
        return ExitFailure;
    default:
        err << forTerminal(result.message()) << '\n';
        return ExitFailure;
    }
    for (const QString &line : result.lines)
        out << line << '\n';
    for (const package::PackageSetting &setting : result.settings)
        out << setting.name() << '=' << setting.value << '\n';
    return 0;
}

} // namespace

int runPackage(const QStringList &args, QTextStream &out, QTextStream &err)
{
    if (args.isEmpty())
        return usage(err);
    const QString command = args.first();
    if (command == QLatin1String("write"))
        return write(args.mid(1), out, err);
    if (command == QLatin1String("read"))
        return read(args.mid(1), out, err);
    return usage(err);
}

} // namespace examora::cli
