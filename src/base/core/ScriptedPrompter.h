#pragma once

#include <functional>

#include <QList>
#include <QQueue>
#include <QStringList>

#include "Prompter.h"

namespace examora::base {

/**
 * A prompter for tests and for the terminal companion: it records every box and beep and answers
 * from queues set up beforehand. An unanswered box is recorded in `unexpected` and answered as the
 * silent prompter does, so a test that forgot an answer fails on its check instead of hanging.
 * Installs itself for its lifetime.
 */
class ScriptedPrompter : public Prompter
{
public:
    struct Box
    {
        BoxKind kind;
        QString text;
        Buttons buttons;
    };

    ScriptedPrompter();
    ~ScriptedPrompter() override;

    QList<Beep> beeps;
    QList<Box> boxes;
    QStringList unexpected;

    QQueue<Button> answers;
    QQueue<std::optional<QString>> files; ///< for openFile, saveFile and chooseFolder
    /** The filter entry (1-based) "chosen" with the next file of openFile/saveFile; empty: the one preselected. */
    QQueue<int> filters;
    QQueue<std::optional<QString>> texts; ///< for askText
    QStringList textLabels;               ///< the label of every text question asked
    /** Fills and answers a dialog; returns its result code. */
    QQueue<std::function<int(QObject *)>> dialogs;
    /** Answers a dialog when the queue is empty (a window that may come at any time); nothing leaves
     *  it unexpected. */
    std::function<std::optional<int>(QObject *)> anyDialog;
    /** Looks at a print preview (the caption, the proposed file name and the pages' painter), in
     *  place of the user. */
    QQueue<std::function<void(const QString &, const QString &, const PagePainter &)>> previews;
    /** The captions of the previews shown. */
    QStringList previewCaptions;
    /** Called for every box before it is answered (the terminal companion prints it). */
    std::function<void(const Box &)> onBox;

    void beep(Beep kind) override;
    Button message(BoxKind kind, const QString &text, Buttons buttons, const QString &caption) override;
    std::optional<QString> openFile(const FileRequest &request) override;
    std::optional<QString> saveFile(const FileRequest &request) override;
    std::optional<QString> chooseFolder(const QString &caption, const QString &start) override;
    std::optional<QString> askText(const QString &caption, const QString &label, const QString &text,
                                   bool password) override;
    int execDialog(QObject *dialog) override;
    void showPrintPreview(const QString &caption, const QString &fileName, const PagePainter &paint) override;

    QList<FileRequest> fileRequests;

private:
    std::optional<QString> nextFile(const QString &what);
    void chooseFilter(const FileRequest &request);
    Prompter *m_previous;
};

} // namespace examora::base
