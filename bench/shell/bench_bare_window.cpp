// The peer of the start-up measurement: the least a Qt Widgets program does to show a main window.
// It quits as soon as the window has been painted for the first time, as examora does under
// EXAMORA_EXIT_AFTER_SHOW=1.
#include <cstdio>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMainWindow>
#include <QTimer>

namespace {

class ExitAfterFirstPaint : public QObject
{
public:
    ExitAfterFirstPaint(QWidget *window, const QElapsedTimer &sinceMain) : m_window(window), m_sinceMain(sinceMain) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_done && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget *>(watched)->window() == m_window) {
            m_done = true;
            QTimer::singleShot(0, qApp, [this] {
                std::fprintf(stderr, "bare window shown (%lld ms in main)\n",
                             static_cast<long long>(m_sinceMain.elapsed()));
                QCoreApplication::exit(0);
            });
        }
        return false;
    }

private:
    QWidget *m_window;
    QElapsedTimer m_sinceMain;
    bool m_done = false;
};

} // namespace

int main(int argc, char *argv[])
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.setCentralWidget(new QWidget);
    window.resize(600, 400);
    ExitAfterFirstPaint filter(&window, sinceMain);
    app.installEventFilter(&filter);
    window.show();
    return QApplication::exec();
}
