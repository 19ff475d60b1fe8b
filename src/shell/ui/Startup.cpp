#include "Startup.h"

#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <unistd.h>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QTimer>

#include "Artwork.h"
#include "TAboutBox.h"
#include "TQuizForm.h"
#include "TSplashForm.h"
#include "base/core/Prompter.h"
#include "base/ui/ExitAfterFirstPaint.h"
#include "base/ui/WidgetPrompter.h"
#include "quiz/ui/TAuswahlForm.h"

namespace examora::shell {

namespace {

/**
 * The windows created once at start and kept until the program ends, in the order they are
 * created. Each one's creation step runs as it is built, so the main window (which loads the
 * settings) comes first and the windows after it can read their positions from the settings.
 * Later windows join this list in their place.
 */
const std::vector<std::function<QWidget *()>> &longLivedWindows()
{
    static const std::vector<std::function<QWidget *()>> order = {
        [] { return new TQuizForm; },
        [] { return new TAboutBox; },
        [] { return quiz::TAuswahlForm::createShared(); },
    };
    return order;
}

bool hasDisplay(int argc, char *argv[])
{
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        if (!qEnvironmentVariableIsEmpty(name))
            return true;
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], "-platform") == 0 || qstrcmp(argv[i], "--platform") == 0)
            return true;
    return false;
}

/** Milliseconds since the process started (from the kernel's start time), or -1 when unknown. */
double msSinceProcessStart()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // Field 22 is the start time in clock ticks after boot; the name in field 2 may hold blanks.
    const qsizetype close = text.lastIndexOf(')');
    const QList<QByteArray> fields = text.mid(close + 2).split(' ');
    if (fields.size() < 20)
        return -1;
    const double ticks = double(fields[19].toLongLong());
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double nowMs = double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
    return nowMs - ticks * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

} // namespace

ProgramWindows::ProgramWindows() = default;

ProgramWindows::~ProgramWindows()
{
    // The main window, which the others may still use, goes last.
    while (!m_windows.empty())
        m_windows.pop_back();
}

void ProgramWindows::add(QWidget *window)
{
    m_windows.emplace_back(window);
}

TQuizForm *ProgramWindows::main() const
{
    return TQuizForm::instance();
}

std::unique_ptr<ProgramWindows> startProgram(const QStringList &arguments, base::WidgetPrompter *prompter,
                                             const std::function<void(TQuizForm *)> &beforeShow)
{
    auto splash = std::make_unique<TSplashForm>();
    splash->showAndPaint();
    if (prompter)
        prompter->setStepAsideWindow(splash.get());

    auto program = std::make_unique<ProgramWindows>();
    for (const auto &create : longLivedWindows())
        program->add(create());
    TQuizForm *main = program->main();

    main->applyInterfaceLanguage(main->SettingsList().language());
    if (arguments.size() > 1)
        main->setStartFile(arguments.at(1));
    if (beforeShow)
        beforeShow(main);

    main->show();
    splash->hide();
    return program;
}

int runProgram(int argc, char *argv[])
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    if (!hasDisplay(argc, argv)) {
        std::fputs("Examora needs a display, and none is set (DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM are "
                   "empty).\nRun it under a virtual X server instead:\n    xvfb-run -a examora [FILE]\n",
                   stderr);
        return 2;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Examora"));
    QApplication::setApplicationVersion(QStringLiteral(EXAMORA_VERSION));
    QApplication::setQuitOnLastWindowClosed(false);
    // Every window and box of the program carries its icon, not only the main window.
    QApplication::setWindowIcon(Artwork::programIcon());

    // In the start-up measurement nobody is at the keyboard: the silent prompter answers any box.
    const bool exitAfterShow = qEnvironmentVariable("EXAMORA_EXIT_AFTER_SHOW") == QLatin1String("1");
    base::WidgetPrompter prompter;
    if (!exitAfterShow)
        base::Prompter::setInstance(&prompter);

    std::unique_ptr<base::ExitAfterFirstPaint> exitFilter;
    std::unique_ptr<ProgramWindows> program = startProgram(QApplication::arguments(), &prompter, [&](TQuizForm *main) {
        if (exitAfterShow) {
            exitFilter = std::make_unique<base::ExitAfterFirstPaint>(main, sinceMain, [](qint64 msInMain) {
                std::fprintf(stderr, "main window shown after %.0f ms (%lld ms in main)\n", msSinceProcessStart(),
                             static_cast<long long>(msInMain));
            });
            QApplication::instance()->installEventFilter(exitFilter.get());
        }
        QObject::connect(main, &TQuizForm::closed, QApplication::instance(), &QCoreApplication::quit,
                         Qt::QueuedConnection);
    });

    const int code = QApplication::exec();

    if (exitFilter)
        app.removeEventFilter(exitFilter.get());
    program.reset();
    base::Prompter::setInstance(nullptr);
    return code;
}

} // namespace examora::shell
