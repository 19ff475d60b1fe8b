/*
 * Implements the scripted prompter: each call records what was asked, then takes the next answer
 * from its queue; when that queue is empty it notes the question in unexpected and gives a
 * negative or empty answer. Construction installs it as the process-wide prompter after
 * remembering the one before, and destruction puts that one back.
 */
#include "ScriptedPrompter.h"

namespace examora::base {

ScriptedPrompter::ScriptedPrompter() : m_previous(&Prompter::instance())
{
    Prompter::setInstance(this);
}

ScriptedPrompter::~ScriptedPrompter()
{
    // Puts back the prompter that was current at construction; a pointer to itself falls back to
    // the silent one.
    Prompter::setInstance(m_previous == this ? nullptr : m_previous);
}

void ScriptedPrompter::beep(Beep kind)
{
    beeps.append(kind);
}

Button ScriptedPrompter::message(BoxKind kind, const QString &text, Buttons buttons, const QString &)
{
    const Box box{kind, text, buttons};
    boxes.append(box);
    if (onBox)
        onBox(box);
    // Scripted answers are used in order, whatever buttons the box offers; the fallback below
    // matches the silent prompter.
    if (!answers.isEmpty())
        return answers.dequeue();
    unexpected.append(QStringLiteral("box: ") + text);
    if (buttons.testFlag(Button::Cancel))
        return Button::Cancel;
    if (buttons.testFlag(Button::No))
        return Button::No;
    return Button::Ok;
}

std::optional<QString> ScriptedPrompter::nextFile(const QString &what)
{
    if (!files.isEmpty())
        return files.dequeue();
    unexpected.append(what);
    return std::nullopt;
}

void ScriptedPrompter::chooseFilter(const FileRequest &request)
{
    // An empty filters queue reports the preselected entry back, so filterIndex 2 gives 2 in
    // chosenFilter.
    const int chosen = filters.isEmpty() ? request.filterIndex : filters.dequeue();
    if (request.chosenFilter)
        *request.chosenFilter = chosen;
}

std::optional<QString> ScriptedPrompter::openFile(const FileRequest &request)
{
    fileRequests.append(request);
    // The filter is chosen before the file is taken, so a cancelled dialog still reports a filter.
    chooseFilter(request);
    return nextFile(QStringLiteral("open file: ") + request.caption);
}

std::optional<QString> ScriptedPrompter::saveFile(const FileRequest &request)
{
    fileRequests.append(request);
    chooseFilter(request);
    return nextFile(QStringLiteral("save file: ") + request.caption);
}

std::optional<QString> ScriptedPrompter::chooseFolder(const QString &caption, const QString &)
{
    return nextFile(QStringLiteral("folder: ") + caption);
}

std::optional<QString> ScriptedPrompter::askText(const QString &caption, const QString &label, const QString &, bool)
{
    textLabels.append(label);
    if (!texts.isEmpty())
        return texts.dequeue();
    unexpected.append(QStringLiteral("text: ") + caption);
    return std::nullopt;
}

int ScriptedPrompter::execDialog(QObject *dialog)
{
    if (!dialogs.isEmpty())
        return dialogs.dequeue()(dialog);
    // anyDialog may decline with nullopt, and the dialog then counts as unexpected with result 0.
    if (anyDialog)
        if (const std::optional<int> result = anyDialog(dialog))
            return *result;
    unexpected.append(QStringLiteral("dialog: ") + (dialog ? dialog->objectName() : QString()));
    return 0;
}

void ScriptedPrompter::showPrintPreview(const QString &caption, const QString &fileName, const PagePainter &paint)
{
    previewCaptions.append(caption);
    if (!previews.isEmpty())
        return previews.dequeue()(caption, fileName, paint);
    unexpected.append(QStringLiteral("preview: ") + caption);
}

} // namespace examora::base
