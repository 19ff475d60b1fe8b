#pragma once

#include <memory>

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QFile>
#include <QLocale>
#include <QPrintDialog>
#include <QPrinter>
#include <QString>
#include <QTime>

#include "base/core/Clock.h"
#include "base/core/Folders.h"
#include "base/core/InterfaceTexts.h"
#include "base/core/ScriptedPrompter.h"
#include "common/ProgramFolder.h"
#include "records/core/TrainingDb.h"
#include "shell/core/DateFormat.h"

/** A file's bytes; "<missing>" when it cannot be read, so an empty file and none tell apart. */
inline QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

/**
 * What the tests of the records windows stand on, set up before each test and taken down after it:
 * a program folder of their own, today fixed at Sunday 10 March 2024, 14:00, a scripted prompter,
 * and the English texts and dates.
 */
class RecordsWindowTest
{
protected:
    std::unique_ptr<ProgramFolder> m_folder;
    std::unique_ptr<examora::base::FixedClock> m_clock;
    std::unique_ptr<examora::base::ScriptedPrompter> m_prompter;

    void setUpWindowTest()
    {
        m_folder = std::make_unique<ProgramFolder>();
        m_clock = std::make_unique<examora::base::FixedClock>(QDateTime(QDate(2024, 3, 10), QTime(14, 0)));
        examora::base::Clock::setInstance(m_clock.get());
        m_prompter = std::make_unique<examora::base::ScriptedPrompter>();
        examora::base::InterfaceTexts::applyEnglish();
        examora::shell::ProgramDateFormat::captureStartup(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    /** After the window is gone. */
    void tearDownWindowTest()
    {
        m_prompter.reset();
        examora::base::Clock::setInstance(nullptr);
        m_clock.reset();
        m_folder.reset();
        examora::base::InterfaceTexts::applyEnglish();
    }

    /** The next print dialog is answered with OK, its printer writing a PDF file to `path`. */
    void printIntoFile(const QString &path)
    {
        m_prompter->dialogs.enqueue([path](QObject *d) {
            auto *dialog = qobject_cast<QPrintDialog *>(d);
            if (!dialog)
                return 0;
            dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
            dialog->printer()->setOutputFileName(path);
            return int(QDialog::Accepted);
        });
    }

    static QString databaseFile()
    {
        return examora::base::Folders::databaseFolder() + QStringLiteral("/") +
               examora::records::TrainingDb::fileName();
    }
    /** The records database with its tables and nothing in them, as the program makes it. */
    static bool createEmptyRecords()
    {
        examora::records::TrainingDb db(examora::base::Folders::databaseFolder());
        return bool(db.createMissingTables());
    }
};
