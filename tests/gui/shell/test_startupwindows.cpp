#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "base/core/Folders.h"
#include "base/core/InterfaceTexts.h"
#include "base/core/TextFile.h"
#include "base/ui/WidgetPrompter.h"
#include "common/ProgramFolder.h"
#include "common/WindowChecks.h"
#include "shell/core/SettingsFile.h"
#include "shell/ui/Startup.h"
#include "shell/ui/TQuizForm.h"

using namespace examora;

namespace {

QWidget *splashWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("SplashForm"))
            return w;
    return nullptr;
}

/** What was on the screen while a message box was open; the box is then answered with OK. */
struct OpenBox
{
    QString text;
    bool boxVisible = false;
    bool splashVisible = false;
    bool splashCovers = false;
};

} // namespace

/** The start of the program as the desktop runs it, with the real message boxes. */
class TestStartupWindows : public QObject
{
    Q_OBJECT

private slots:
    void boxDuringStartIsNotCoveredBySplash()
    {
        // A server folder that is gone: the first showing of the main window reports that the data
        // folder cannot be reached, while the splash is still up.
        ProgramFolder folder({{shell::SettingsLine::ServerFolder, QStringLiteral("/nonexistent/examora-server/")}});
        folder.makeNetworkFolder();
        base::Folders::setDataRoot(QString());
        base::WidgetPrompter prompter;
        base::Prompter::setInstance(&prompter);

        QList<OpenBox> seen;
        QTimer watch;
        watch.setInterval(10);
        connect(&watch, &QTimer::timeout, this, [&seen] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            OpenBox open{box->text(), box->isVisible(), false, false};
            if (QWidget *splash = splashWindow(); splash && splash->isVisible()) {
                open.splashVisible = true;
                open.splashCovers = splash->frameGeometry().intersects(box->frameGeometry());
            }
            seen << open;
            box->button(QMessageBox::Ok)->click();
        });
        watch.start();

        std::unique_ptr<shell::ProgramWindows> program = shell::startProgram({QStringLiteral("examora")}, &prompter);
        watch.stop();

        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen[0].text, base::InterfaceTexts::text(base::Text::ServerConnectionFailed));
        QVERIFY(seen[0].boxVisible);
        QVERIFY2(!seen[0].splashVisible, seen[0].splashCovers ? "the splash lies over the box" : "the splash is up");
        // The start goes on: the main window is shown and the splash is gone.
        QVERIFY(program->main() && program->main()->isVisible());
        QVERIFY(!splashWindow());

        QVERIFY(program->main()->close());
        program.reset();
        base::Prompter::setInstance(nullptr);
        base::Folders::setProgramFolder(QString());
    }

    void firstBoxNamesWhatIsWrong_data()
    {
        QTest::addColumn<QString>("layout"); // the program folder, below a throwaway folder
        QTest::addColumn<bool>("unwritable");
        QTest::newRow("a server folder that is gone") << "Examora" << false;
        // What a user without a home gets: the folder cannot be made at all.
        QTest::newRow("folder cannot be made") << "file/Examora" << true;
    }

    void firstBoxNamesWhatIsWrong()
    {
        QFETCH(QString, layout);
        QFETCH(bool, unwritable);
        QTemporaryDir dir;
        QFile blocker(dir.filePath("file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QString folder = dir.filePath(layout);
        if (!unwritable) {
            QVERIFY(QDir().mkpath(folder));
            // Settings line 8 names the server folder; the program folder itself is fine.
            QStringList lines(44);
            lines[shell::SettingsLine::ServerFolder] = QStringLiteral("/nonexistent/examora-server/");
            QVERIFY(base::writeLines1252(folder + QStringLiteral("/Examora.ini"), lines));
        }
        base::Folders::setProgramFolder(folder);
        base::Folders::setDataRoot(QString());
        base::WidgetPrompter prompter;
        base::Prompter::setInstance(&prompter);

        QStringList texts;
        QTimer watch;
        watch.setInterval(10);
        connect(&watch, &QTimer::timeout, this, [&texts] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            texts << box->text();
            box->button(QMessageBox::Ok)->click();
        });
        watch.start();
        std::unique_ptr<shell::ProgramWindows> program = shell::startProgram({QStringLiteral("examora")}, &prompter);
        watch.stop();

        // One box, once: the folder that cannot be written and nothing about a server.
        QCOMPARE(texts.size(), 1);
        const QString server = base::InterfaceTexts::text(base::Text::ServerConnectionFailed);
        if (unwritable) {
            QVERIFY2(texts[0].contains(QDir::toNativeSeparators(folder)), qPrintable(texts[0]));
            QVERIFY2(texts[0].contains(QLatin1String("cannot be written")), qPrintable(texts[0]));
            QVERIFY(!texts[0].contains(server));
        } else {
            QCOMPARE(texts[0], server);
        }
        QVERIFY(program->main() && program->main()->isVisible());

        program->main()->close();
        program.reset();
        base::Prompter::setInstance(nullptr);
        base::Folders::setProgramFolder(QString());
    }

    void startWithoutBoxKeepsSplashUntilMainWindowShows()
    {
        QTemporaryDir folder;
        QVERIFY(QDir().mkpath(folder.filePath("Tallyrix/NetDir")));
        base::Folders::setProgramFolder(folder.path());
        base::Folders::setDataRoot(QString());
        base::WidgetPrompter prompter;
        base::Prompter::setInstance(&prompter);

        bool splashUpBeforeShow = false;
        std::unique_ptr<shell::ProgramWindows> program =
            shell::startProgram({QStringLiteral("examora")}, &prompter, [&](shell::TQuizForm *) {
                splashUpBeforeShow = splashWindow() && splashWindow()->isVisible();
                if (splashUpBeforeShow)
                    saveShot(splashWindow(), QStringLiteral("splash"));
            });
        QVERIFY(splashUpBeforeShow);
        QVERIFY(program->main()->isVisible());
        QVERIFY(!splashWindow());

        QVERIFY(program->main()->close());
        program.reset();
        base::Prompter::setInstance(nullptr);
        base::Folders::setProgramFolder(QString());
    }
};

QTEST_MAIN(TestStartupWindows)
#include "test_startupwindows.moc"
