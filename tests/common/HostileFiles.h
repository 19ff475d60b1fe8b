#pragma once

// What a questionnaire or a package may put where the program expects a document or a picture:
// pipes, devices, links that lead elsewhere. Helpers to make them and to keep a test of "never
// blocks" from hanging when it fails.

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QString>

/** Makes a named pipe at path. */
inline bool makePipe(const QString &path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

#if __has_include(<QImage>) // tests that link Qt Gui
#include <QBuffer>
#include <QColor>
#include <QImage>

/** A picture of one colour as PNG bytes. */
inline QByteArray pngBytes(const QColor &colour, const QSize &size = QSize(24, 24))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}
#endif

/**
 * Releases whoever waits for a writer on a pipe: from `afterMs` on it opens the pipe for writing
 * without blocking, which succeeds only while a reader waits, hands it `feed` and closes it.
 * blocked() then tells that a reader had been waiting. A test of "never blocks" fails with it
 * instead of hanging until the test runner gives up.
 */
class PipeWatchdog
{
public:
    explicit PipeWatchdog(const QString &path, int afterMs = 3000, QByteArray feed = {})
        : m_path(QFile::encodeName(path)), m_feed(std::move(feed)), m_thread([this, afterMs] { run(afterMs); })
    {
    }
    ~PipeWatchdog()
    {
        m_stop = true;
        m_thread.join();
    }
    PipeWatchdog(const PipeWatchdog &) = delete;
    PipeWatchdog &operator=(const PipeWatchdog &) = delete;

    bool blocked() const { return m_blocked; }

private:
    void run(int afterMs)
    {
        using namespace std::chrono;
        const auto start = steady_clock::now();
        while (!m_stop) {
            if (steady_clock::now() - start >= milliseconds(afterMs)) {
                const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    m_blocked = true;
                    if (!m_feed.isEmpty() && ::write(fd, m_feed.constData(), size_t(m_feed.size())) < 0)
                        m_feed.clear();
                    ::close(fd);
                }
            }
            std::this_thread::sleep_for(milliseconds(20));
        }
    }

    QByteArray m_path;
    QByteArray m_feed;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_blocked{false};
    std::thread m_thread;
};
