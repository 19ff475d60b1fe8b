#pragma once

#include <functional>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace examora::base {

/**
 * Ends the event loop right after a window's first paint, for start-up measurements. Installed on
 * the application; report receives the milliseconds since the timer started (main's start) and
 * prints the line the measuring program reads. Header only, so a bare peer program can use the very
 * same detector without linking the program's libraries.
 */
class ExitAfterFirstPaint : public QObject
{
public:
    ExitAfterFirstPaint(QWidget *window, const QElapsedTimer &sinceMain, std::function<void(qint64)> report)
        : m_window(window), m_sinceMain(sinceMain), m_report(std::move(report))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_done && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget *>(watched)->window() == m_window) {
            m_done = true;
            // Queued, so the rest of this first paint finishes before the loop ends.
            QTimer::singleShot(0, qApp, [this] {
                m_report(m_sinceMain.elapsed());
                QCoreApplication::exit(0);
            });
        }
        return false;
    }

private:
    QWidget *m_window;
    QElapsedTimer m_sinceMain;
    std::function<void(qint64)> m_report;
    bool m_done = false;
};

} // namespace examora::base
