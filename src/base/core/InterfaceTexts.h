#pragma once

#include <QString>
#include <QStringList>

namespace examora::base {

/**
 * The program-wide interface text table: entries 0 to 140 (0 the help file name, 1 the readme file
 * name, the rest messages, labels and hints). Code reads an entry at the moment it shows the text,
 * so a language applied later changes every later message. One table per process.
 */
class InterfaceTexts
{
public:
    static constexpr int Count = 141;

    /** Well-known entries, named where code refers to them. */
    enum Entry : int {
        HelpFile = 0,
        ReadmeFile = 1,
        NoValidQuestionnaire = 36,
        FileNotFound = 116,
        ServerConnectionFailed = 115,
        CreateDirectories = 119,
        CannotCreateDirectory = 120,
        DatabaseBusyTryAgain = 121,
        NoQuestionInFile = 109,
    };

    /** The text of entry i in the set now in force; empty for numbers outside 0..140. */
    static QString text(int i);
    /** Replaces one entry (a language file fills them one for one). */
    static void setText(int i, const QString &text);
    /** Puts the built-in English set in force. */
    static void applyEnglish();
    /** The built-in English text of entry i, whatever set is in force. */
    static QString english(int i);
};

} // namespace examora::base
