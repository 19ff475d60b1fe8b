#pragma once

#include "base/core/Prompter.h"

#include <QStringList>

class QWidget;

namespace examora::base {

/** Converts "Caption|*.a|Caption|*.b" into Qt's "Caption (*.a)" filter list. */
QStringList qtFilters(const QString &pipeFilter);

/** The desktop prompter: real message boxes, beeps and dialogs, parented to the active window. */
class WidgetPrompter : public Prompter
{
public:
    void beep(Beep kind) override;
    Button message(BoxKind kind, const QString &text, Buttons buttons, const QString &caption) override;
    std::optional<QString> openFile(const FileRequest &request) override;
    std::optional<QString> saveFile(const FileRequest &request) override;
    std::optional<QString> chooseFolder(const QString &caption, const QString &start) override;
    std::optional<QString> askText(const QString &caption, const QString &label, const QString &text,
                                   bool password) override;
    int execDialog(QObject *dialog) override;

private:
    std::optional<QString> fileDialog(const FileRequest &request, bool save);
};

} // namespace examora::base
