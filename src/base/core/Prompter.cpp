/*
 * Provides the process-wide prompter switch: a hidden silent prompter answers until another is
 * installed, and the base class's ask and inform send every box through the current prompter's
 * beep and then its message. instance() dereferences a pointer that setInstance never leaves null,
 * because passing null restores the silent one.
 */
#include "Prompter.h"

namespace examora::base {

namespace {

/** Answers every question negatively and shows nothing: a program part that asks before a real
 *  prompter is installed must not block or crash. */
class SilentPrompter final : public Prompter
{
public:
    void beep(Beep) override {}
    Button message(BoxKind, const QString &, Buttons buttons, const QString &) override
    {
        // Picks the most negative button offered: Cancel before No, otherwise Ok, even when Ok was
        // not among the buttons.
        if (buttons.testFlag(Button::Cancel))
            return Button::Cancel;
        if (buttons.testFlag(Button::No))
            return Button::No;
        return Button::Ok;
    }
    std::optional<QString> openFile(const FileRequest &) override { return std::nullopt; }
    std::optional<QString> saveFile(const FileRequest &) override { return std::nullopt; }
    std::optional<QString> chooseFolder(const QString &, const QString &) override { return std::nullopt; }
    std::optional<QString> askText(const QString &, const QString &, const QString &, bool) override
    {
        return std::nullopt;
    }
    int execDialog(QObject *) override { return 0; }
};

SilentPrompter g_silent;
// Starts out pointing at the silent prompter, so instance() works before any setInstance call.
Prompter *g_current = &g_silent;

} // namespace

void Prompter::showPrintPreview(const QString &, const QString &, const PagePainter &) {}

Button Prompter::ask(Beep beepKind, BoxKind kind, const QString &text, Buttons buttons, const QString &caption)
{
    beep(beepKind);
    return message(kind, text, buttons, caption);
}

void Prompter::inform(Beep beepKind, BoxKind kind, const QString &text, const QString &caption)
{
    ask(beepKind, kind, text, Button::Ok, caption);
}

Prompter &Prompter::instance()
{
    return *g_current;
}

void Prompter::setInstance(Prompter *p)
{
    g_current = p ? p : &g_silent;
}

} // namespace examora::base
