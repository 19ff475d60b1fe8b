// The peer of the start-up measurement: the least a Qt Widgets program does to show a main window.
// It quits as soon as the window has been painted for the first time, as examora does under
// EXAMORA_EXIT_AFTER_SHOW=1.
#include <cstdio>

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>

#include "base/ui/ExitAfterFirstPaint.h"

int main(int argc, char *argv[])
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.setCentralWidget(new QWidget);
    window.resize(600, 400);
    examora::base::ExitAfterFirstPaint filter(&window, sinceMain, [](qint64 msInMain) {
        std::fprintf(stderr, "bare window shown (%lld ms in main)\n", static_cast<long long>(msInMain));
    });
    app.installEventFilter(&filter);
    window.show();
    return QApplication::exec();
}
