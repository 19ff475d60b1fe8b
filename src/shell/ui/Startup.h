#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QStringList>

class QWidget;

namespace examora::base {
class WidgetPrompter;
}

namespace examora::shell {

class TQuizForm;

/** The long-lived windows of the running program; they are freed in the reverse order of their creation. */
class ProgramWindows
{
public:
    ProgramWindows();
    ~ProgramWindows();
    ProgramWindows(const ProgramWindows &) = delete;
    ProgramWindows &operator=(const ProgramWindows &) = delete;

    /** Takes a window created at start, after those before it. */
    void add(QWidget *window);
    TQuizForm *main() const;

private:
    std::vector<std::unique_ptr<QWidget>> m_windows;
};

/**
 * The program's start inside a running application: shows the splash, creates the long-lived
 * windows in their order, applies the interface language, shows the main window (which opens the
 * file named by arguments[1]) and removes the splash. While the splash is up, prompter (when given)
 * hides it before any box or dialog, so nothing asks the user from under it. beforeShow runs just
 * before the main window is shown.
 */
std::unique_ptr<ProgramWindows> startProgram(const QStringList &arguments, base::WidgetPrompter *prompter,
                                             const std::function<void(TQuizForm *)> &beforeShow = {});

/** The whole program: splash, long-lived windows, main window, message loop. */
int runProgram(int argc, char *argv[]);

} // namespace examora::shell
