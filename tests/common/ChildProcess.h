#pragma once

#include <functional>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>

namespace childtest {

/**
 * Runs work in a forked child (where a test may lower limits or drop rights without touching the test
 * process) and returns the bytes it gave back; empty when the child could not run it.
 */
inline QByteArray inChild(const std::function<QByteArray()> &work)
{
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    const pid_t pid = fork();
    if (pid == 0) {
        ::close(fds[0]);
        const QByteArray reply = work();
        (void)!::write(fds[1], reply.constData(), size_t(reply.size()));
        ::close(fds[1]);
        _exit(0);
    }
    ::close(fds[1]);
    QByteArray reply;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        reply.append(buffer, n);
    ::close(fds[0]);
    waitpid(pid, nullptr, 0);
    return reply;
}

} // namespace childtest
