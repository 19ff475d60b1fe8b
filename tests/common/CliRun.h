#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include "TestPaths.h"

namespace clitest {

/** The terminal companion as the tests start it. */
inline const QString Cli = QStringLiteral(EXAMORA_BIN_DIR "/examora-cli");

/** What one run of the terminal companion gave: its exit code (-1 when it did not end normally) and output. */
struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

inline Run run(const QStringList &args)
{
    QProcess p;
    p.start(Cli, args);
    if (!p.waitForFinished(60000))
        return {};
    return Run{p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
               QString::fromUtf8(p.readAllStandardError())};
}

} // namespace clitest
