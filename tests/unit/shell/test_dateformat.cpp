/*
 * Tests DateFormat::fromPattern, which keeps a short-date pattern and picks out its separator, and
 * ProgramDateFormat, which holds a startup format captured from a locale next to a current one.
 * The separator rows expect quoted text to be passed over, a dot followed by a blank to yield the
 * dot, and a pattern without any separator to yield '/'. The restore rows expect the startup
 * format back only when exactly one child window name starts with "ScData", compared with case.
 */
#include <QTest>

#include "shell/core/DateFormat.h"

using examora::shell::DateFormat;
using examora::shell::ProgramDateFormat;

class TestDateFormat : public QObject
{
    Q_OBJECT

private slots:
    void separator_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QChar>("separator");
        QTest::newRow("German") << "dd.MM.yy" << QChar(u'.');
        QTest::newRow("US") << "M/d/yy" << QChar(u'/');
        QTest::newRow("ISO") << "yyyy-MM-dd" << QChar(u'-');
        QTest::newRow("Hungarian, blank after dot") << "yyyy. MM. dd." << QChar(u'.');
        QTest::newRow("quoted text first") << "'Day' d.M.yy" << QChar(u'.');
        // The doubled quote stays inside the quoted text, so the first separator outside the
        // quotes is the '-' between d and M.
        QTest::newRow("quote inside quotes") << "'It''s' d-M" << QChar(u'-');
        QTest::newRow("blank between fields") << "d MMM yyyy" << QChar(u' ');
        QTest::newRow("no separator") << "yyyyMMdd" << QChar(u'/');
    }
    void separator()
    {
        QFETCH(QString, pattern);
        QFETCH(QChar, separator);
        const DateFormat f = DateFormat::fromPattern(pattern);
        QCOMPARE(f.shortDate, pattern);
        QCOMPARE(f.separator, separator);
    }

    void capturedFromTheLocale()
    {
        // Straight after capturing, current() is expected to equal startup().
        ProgramDateFormat::captureStartup(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(ProgramDateFormat::startup().separator, QChar(u'.'));
        QCOMPARE(ProgramDateFormat::current(), ProgramDateFormat::startup());
        QCOMPARE(ProgramDateFormat::startup().shortDate,
                 QLocale(QLocale::German, QLocale::Germany).dateFormat(QLocale::ShortFormat));
    }

    void restoreAfterMaintenance_data()
    {
        QTest::addColumn<QStringList>("children");
        QTest::addColumn<bool>("restored");
        QTest::newRow("the last maintenance window") << QStringList{"ScDataForm"} << true;
        QTest::newRow("among quiz windows") << QStringList{"QuizMainForm", "ScDataForm", "QuizComposeForm"} << true;
        QTest::newRow("exactly the six characters") << QStringList{"ScData"} << true;
        QTest::newRow("two maintenance windows") << QStringList{"ScDataForm", "ScDataForm_1"} << false;
        QTest::newRow("other case") << QStringList{"scDataForm"} << false;
        QTest::newRow("five characters only") << QStringList{"ScDat"} << false;
        QTest::newRow("name containing it later") << QStringList{"MyScDataForm"} << false;
        QTest::newRow("no children") << QStringList{} << false;
    }
    void restoreAfterMaintenance()
    {
        QFETCH(QStringList, children);
        QFETCH(bool, restored);
        ProgramDateFormat::captureStartup(QLocale(QLocale::German, QLocale::Germany));
        // A US-style maintenance format is made current, so a restore shows as current() switching
        // back to the German startup format, and a refusal shows as the maintenance format
        // staying.
        const DateFormat maintenance{QStringLiteral("MM/dd/yyyy"), u'/'};
        ProgramDateFormat::setCurrent(maintenance);
        QCOMPARE(ProgramDateFormat::restoreAfterMaintenance(children), restored);
        QCOMPARE(ProgramDateFormat::current(), restored ? ProgramDateFormat::startup() : maintenance);
    }
};

QTEST_GUILESS_MAIN(TestDateFormat)
#include "test_dateformat.moc"
