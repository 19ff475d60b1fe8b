#include "InterfaceTexts.h"

#include <array>

namespace examora::base {

namespace {

const std::array<const char16_t *, InterfaceTexts::Count> kEnglish = {
    u"ExamoraEn.hlp",
    u"ReadMeEnP.rtf",
    u"", // reserved
    u"Results table",
    u"Paragraph",
    u"Line: %3d  Col: %3d",
    u"Save changes to  %s?",
    u"Text \"%s\" not found.",
    u"Indent",
    u"L&eft",
    u"R&ight",
    u"&First line",
    u"Space &before",
    u"Space &after",
    u"Line &spacing",
    u"Spacing",
    u"Alignment",
    u"&left",
    u"&right",
    u"cen&ter",
    u"&Cancel",
    u"Memory: trainig record",
    u"NAME/QUIZ FILE - table",
    u"DATE/LESSON STATE - table",
    u"Name of trainees",
    u"Questionnaire file name",
    u"Date",
    u"Time sec",
    u"No solved",
    u"No of mistakes",
    u"finished",
    u"First record",
    u"Prior record",
    u"Next record",
    u"Last record",
    u"Delete record",
    u"This is no valid questionnaire!",
    u"The file ",
    u" has been changed. Do you want to save it?",
    u" exists already. Overwrite?",
    u" - Questionnaire compose",
    u"Title",
    u"Author",
    u"Question",
    u"A n s w e r",
    u"Answer text",
    u"Explanation",
    u"Answer",
    u"Question No.",
    u"Undo|Undo, shortcut: F3",
    u" Number of questions: ",
    u"&Maintain order of questions",
    u"Correct",
    u"&not",
    u"You did not enter twice the same password!",
    u"Authorisation denied!",
    u"&Hint",
    u"Some words, which will be displayed after a correct answer.",
    u"Some words, which can be requested as hint.",
    u"Name of the Richtext file, which contains your additional information.",
    u"Mark this field, if the order of questions is important for this question, so that nothing will be given away!",
    u"All answers written under A, B, C, D are correct for \"not multiple choice\"",
    u"New file",
    u"Open file",
    u"Open a further file | Open a further file: To merge several questionnaires to a new one",
    u"Save as",
    u"Save",
    u"Question: Normal font",
    u"Question: Greek font",
    u"Question: Hebrew font",
    u"Question: font own selection",
    u"Select your own font",
    u"Spell check|Spell check, shortcut: F7",
    u"Spell check is completed!",
    u"Language %s",
    u"Language for spell check",
    u"Exit",
    u"Show results table",
    u"The question will be counted as wrong of course!",
    u"&Show answer!",
    u"Please solve the following problems! There are:  ",
    u"of",
    u"questions",
    u"Time elapsed",
    u"Player",
    u"What´s your name?",
    u"Welcome for continuation of your lesson of the ",
    u"There is an error in the training record. The corresponding data set will be deleted!",
    u"One question in the questionnaire was empty. It has been deleted!",
    u"Correct! ",
    u"Would you like to know more?",
    u"Congratulation, you have answered all questions!",
    u"Yes, ",
    u" is correct!",
    u"", // reserved
    u"First Question",
    u"Last Question",
    u" or ",
    u"Resize question window",
    u"Question in plain text or file name of rich text file, which contains the question",
    u"Interchange questions and answers | Interchange questions and answers (only for questionnaires without multiple "
    u"choice questions)",
    u"It is not possible to interchange questions and answers. The questionnaire contains multiple choice questions.",
    u"", // reserved
    u"Short cut keys: \"arrow up/down\"",
    u"Open Zoom window | Open Zoom window to simplify entering a longer text, shortcut: F2",
    u"Copy question| Copies the whole question into the clipboard",
    u"Paste (replace) question| Replaces the actual question with the content of the clipboard",
    u"Delete this question",
    u"Insert a question",
    u"This file does not contain any question",
    u"Statistics",
    u"Number of exercises: ",
    u"If you use Examora on a network, please set LOCAL SHARE to TRUE in the BDE Administrator on your system page",
    u"INCORRECTLY ANSWERED QUESTIONS",
    u"This is no valid directory!",
    u"The connection to the server database could not be established!\r\nThe local database will be used.",
    u"Could not find the file:\r\n",
    u"Database is restructured!",
    u"The database is busy. Please close all applications using it!",
    u"At this place, there are no Examora directories.\r\nDo you want to create them?",
    u"Not possible to create any directory. Probably, this drive is write protected!",
    u"Database is busy! Try again?",
    u"You need a newer system file. %s is version %d.%d.%d.",
    u" It should be version %s.\r\rGet an update to this file from \r\nhttps://www.debian.org/distrib/packages",
    u"Continue?",
    u"This option is available only localy. Set \"Network settings\" on local!",
    u"ID Number?",
    u"This is no valid language file for this version of Examora!",
    u"Import selected data into your local database",
    u"Select a \"Tallyrix\" - folder: the database to import data from",
    u"Resets selection to your local database",
    u"&Skip",
    u"Skip this question!",
    u"Time limit",
    u"Export database as CSV files.",
    u"Select the directory containing the CSV files to import.",
    u"Import CSV files.",
    u"Zoom: Show in a big window",
    u"", // reserved
    u"Data sheet",
    u"Page No",
};

std::array<QString, InterfaceTexts::Count> &table()
{
    static std::array<QString, InterfaceTexts::Count> t = [] {
        std::array<QString, InterfaceTexts::Count> init;
        for (int i = 0; i < InterfaceTexts::Count; ++i)
            init[i] = QString::fromUtf16(kEnglish[i]);
        return init;
    }();
    return t;
}

} // namespace

QString InterfaceTexts::text(int i)
{
    return (i >= 0 && i < Count) ? table()[i] : QString();
}

void InterfaceTexts::setText(int i, const QString &text)
{
    if (i >= 0 && i < Count)
        table()[i] = text;
}

void InterfaceTexts::applyEnglish()
{
    for (int i = 0; i < Count; ++i)
        table()[i] = english(i);
}

QString InterfaceTexts::english(int i)
{
    return (i >= 0 && i < Count) ? QString::fromUtf16(kEnglish[i]) : QString();
}

} // namespace examora::base
