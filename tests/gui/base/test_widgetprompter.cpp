#include "base/ui/WidgetPrompter.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "common/WindowChecks.h"

using namespace examora;

/** The desktop prompter's real message boxes. */
class TestWidgetPrompter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setApplicationName(QStringLiteral("Examora")); }

    void boxIsWideEnoughForItsTitle_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("buttons");
        QTest::newRow("feedback after a right answer") << QString() << "Correct! " << int(base::Button::Ok);
        QTest::newRow("long caption, short text") << "Congratulation, you have answered all questions"
                                                  << "Yes" << int(base::Button::Ok);
        QTest::newRow("question") << "Save changes?"
                                  << "?" << int(base::Button::Yes | base::Button::No);
    }
    void boxIsWideEnoughForItsTitle()
    {
        QFETCH(QString, caption);
        QFETCH(QString, text);
        QFETCH(int, buttons);
        base::WidgetPrompter prompter;
        QString title;
        int width = 0;
        QTimer::singleShot(0, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            title = box->windowTitle();
            width = box->frameGeometry().width();
            saveShot(box,
                     QStringLiteral("box-%1").arg(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-')));
            box->buttons().constFirst()->click();
        });
        prompter.message(base::BoxKind::Information, text, base::Buttons(buttons), caption);
        QCOMPARE(title, caption.isEmpty() ? QStringLiteral("Examora") : caption);
        // The title bar holds the caption in the window system's title font, and beside it the
        // window icon and the minimise, maximise and close buttons, each about as wide as the bar
        // is high (a line of that font and some room around it).
        const QFontMetrics metrics(QFontDatabase::systemFont(QFontDatabase::TitleFont));
        const int barHeight = metrics.height() + 6;
        const int needed = metrics.horizontalAdvance(title) + 4 * barHeight;
        QVERIFY2(width >= needed, qPrintable(QStringLiteral("%1 wide, the title needs %2").arg(width).arg(needed)));
    }
};

QTEST_MAIN(TestWidgetPrompter)
#include "test_widgetprompter.moc"
