/*
 * Tests the composer's question text helpers: findText within one string, the QuestionFind walk
 * across questions, the clipboard text of a question and its parsing back, and the lines passed to
 * a spell check and taken back. The helper question builds each QuestionFields from a compact
 * description split on "|". The helper described prints a find match as "question:line:column", so
 * a whole walk compares as a list of strings. The walk test records which question numbers its
 * fetch callback is asked for, so it checks the order of visits as well as the matches.
 */
#include <QTest>

#include "composer/core/QuestionText.h"

using namespace examora::composer;

namespace {

/** A question written as "question|A|B|C|D|answer text|hint|explanation"; missing parts are empty. */
QuestionFields question(const QString &described)
{
    // For example, "q|a" fills only the question and answer A, and every other field stays empty.
    const QStringList parts = described.split(u'|');
    // An index past the last part gives an empty string, so a short description never reads out of
    // range.
    auto part = [&](int i) { return i < parts.size() ? parts[i] : QString(); };
    QuestionFields f;
    f.question = part(0);
    // Parts 1 to 4 are answers A to D, and parts 5, 6 and 7 are answer text, hint and explanation.
    for (int i = 0; i < 4; ++i)
        f.answers[i] = part(1 + i);
    f.answerText = part(5);
    f.hint = part(6);
    f.explanation = part(7);
    return f;
}

QString described(const QuestionFind::Match &m)
{
    return QStringLiteral("%1:%2:%3").arg(m.question).arg(m.line).arg(m.column);
}

} // namespace

class TestQuestionText : public QObject
{
    Q_OBJECT

private slots:
    // Rows for findText(text, what, from, options). The result is the index of the first match at
    // or after from, or -1 when there is none.
    void findText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("from");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<int>("found");
        QTest::newRow("any case by default") << "The Cat sat"
                                             << "cat" << 0 << false << false << 4;
        QTest::newRow("match case misses") << "The Cat sat"
                                           << "cat" << 0 << false << true << -1;
        QTest::newRow("match case finds") << "cat The Cat"
                                          << "Cat" << 0 << false << true << 8;
        // Starting at 1 skips the match at 0, so the next match at 4 is found.
        QTest::newRow("from behind a match") << "cat cat"
                                             << "cat" << 1 << false << false << 4;
        QTest::newRow("part of a word") << "concatenate cat"
                                        << "cat" << 0 << false << false << 3;
        // For a whole word, no letter or digit may stand next to the match. Punctuation, a line
        // break or the edge of the text count as boundaries, which the next rows show.
        QTest::newRow("whole word skips parts") << "concatenate cat"
                                                << "cat" << 0 << true << false << 12;
        QTest::newRow("whole word beside punctuation") << "(cat),"
                                                       << "cat" << 0 << true << false << 1;
        QTest::newRow("whole word, digits belong to it") << "cat2 cat"
                                                         << "cat" << 0 << true << false << 5;
        QTest::newRow("whole word at the end of a line") << "cats\ncat"
                                                         << "cat" << 0 << true << false << 5;
        // ä counts as a letter, so "tze" inside "Kätze" or "Katze" is never a whole word.
        QTest::newRow("umlaut is a letter") << "Kätze Katze"
                                            << "tze" << 0 << true << false << -1;
        // An empty search text gives -1 instead of matching at 0.
        QTest::newRow("empty text is never found") << "abc"
                                                   << "" << 0 << false << false << -1;
    }
    void findText()
    {
        QFETCH(QString, text);
        QFETCH(QString, what);
        QFETCH(int, from);
        QFETCH(bool, wholeWord);
        QFETCH(bool, matchCase);
        QFETCH(int, found);
        QCOMPARE(examora::composer::findText(text, what, from, {wholeWord, matchCase}), found);
    }

    /** Each row: the questions, the find text, and every match of successive finds ("q:line:column"). */
    void walk_data()
    {
        QTest::addColumn<QStringList>("questions");
        QTest::addColumn<QString>("what");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<QStringList>("matches");

        // Nine copies of a full question. Entries 3 and 1 are overwritten, which are questions 4
        // and 2 because questions count from 1.
        QStringList nine(9, QStringLiteral("q|a|b|c|d|t|h|e"));
        nine[3] = QStringLiteral("q|a|b|a Rose|d"); // answer C of question 4
        nine[1] = QStringLiteral("rose?|a");        // the question of question 2
        QTest::newRow("from the last question back") << nine << "rose" << false << QStringList{"4:3:2", "2:0:0"};

        // The explanation, part 7, is never a searched line, so neither question gives a match.
        QTest::newRow("explanation never searched")
            << QStringList{"x|||||||needle", "y|||||||needle"} << "needle" << false << QStringList{};
        QTest::newRow("answer text and hint searched")
            << QStringList{"x|||||key|", "y||||||a key"} << "key" << false << QStringList{"2:6:2", "1:5:0"};
        QTest::newRow("twice in one line, then further on")
            << QStringList{"one one|one"} << "one" << false << QStringList{"1:0:0", "1:0:4", "1:1:0"};
        // With whole words, "someone" and "phone" are passed over, which leaves answer A of
        // question 1.
        QTest::newRow("whole words only")
            << QStringList{"someone|one", "phone"} << "one" << true << QStringList{"1:1:0"};
        QTest::newRow("a single question without it") << QStringList{"abc"} << "x" << false << QStringList{};
    }
    void walk()
    {
        QFETCH(QStringList, questions);
        QFETCH(QString, what);
        QFETCH(bool, wholeWord);
        QFETCH(QStringList, matches);

        // Each question number the walk asks for, used to check where the walk starts and that it
        // reaches question 1.
        QList<int> shown;
        // QuestionFind gets a question's fields through this callback with a number counted from
        // 1, so q - 1 indexes the list.
        QuestionFind find([&](int q) {
            shown << q;
            return question(questions.at(q - 1));
        });
        // After the last match the walk ends; the next find starts at the last question again.
        for (int round = 0; round < 2; ++round) {
            // start is given the question to begin with, here the last one, and the test expects
            // it to be fetched at once.
            find.start(int(questions.size()));
            QCOMPARE(shown.last(), int(questions.size()));
            QStringList found;
            // next returns one match per call and an empty optional once every question down to
            // the first has been searched.
            while (const std::optional<QuestionFind::Match> m = find.next(what, {wholeWord, false})) {
                found << described(*m);
                QCOMPARE(m->length, what.size());
                // Fails at once if the walk gives more matches than expected, so a walk that never
                // ends cannot hang the test.
                QVERIFY(found.size() <= matches.size());
            }
            QCOMPARE(found, matches);
            // Once the walk ends the find is no longer started, so the second round checks that
            // start works again from a finished walk.
            QVERIFY(!find.started());
            QCOMPARE(shown.last(), 1); // every question down to the first was visited
        }
    }

    void clipTextOfAQuestion()
    {
        // The expected clip text has ten lines, each ended by CR LF. For these fields its sixth
        // and seventh lines are "02" and "C".
        QuestionFields f = question("Which?|one|two|three|four|Well done|Think|more.rtf");
        f.typed = false;
        f.choices = 0b0101; // A and C
        f.keepOrder = true;
        QCOMPARE(questionClipText(f), QStringLiteral("Which?\r\none\r\ntwo\r\nthree\r\nfour\r\n02\r\nC\r\n"
                                                     "Well done\r\nThink\r\nmore.rtf\r\n"));
        // Parsing the clip text must give equal fields, so the clip format loses none of these
        // fields.
        QCOMPARE(examora::composer::questionFromClipText(questionClipText(f)), std::optional<QuestionFields>(f));
    }

    void questionFromClipText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QString>("marker"); ///< the marker line the pasted question writes
        QTest::addColumn<bool>("keepOrder");

        const QString ten = QStringLiteral("q\r\na\r\nb\r\nc\r\nd\r\n%1\r\n%2\r\nt\r\nh\r\ne");
        QTest::newRow("ten lines and a final break") << ten.arg("13", "C") + "\r\n" << true << "13" << true;
        QTest::newRow("ten lines without a final break") << ten.arg("0", "") << true << "0" << false;
        QTest::newRow("line feeds only") << QString(ten).replace("\r\n", "\n").arg("4", "C") << true << "4" << true;
        // An empty marker line reads back with markerLine "4".
        QTest::newRow("empty marker shows not") << ten.arg("", "") << true << "4" << false;
        // Non-digits are dropped from the marker, so "x2" gives "2".
        QTest::newRow("other characters ignored") << ten.arg("x2", "c") << true << "2" << false;
        // Exactly ten lines are needed. A final break after the tenth is allowed, but nine lines,
        // an eleventh line (even an empty one) and empty text are all refused.
        QTest::newRow("nine lines") << QStringLiteral("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n") << false << ""
                                    << false;
        QTest::newRow("eleven lines") << ten.arg("4", "") + "\r\nx" << false << "" << false;
        QTest::newRow("an empty eleventh line") << ten.arg("4", "") + "\r\n\r\n" << false << "" << false;
        QTest::newRow("nothing") << QString() << false << "" << false;
    }
    void questionFromClipText()
    {
        QFETCH(QString, text);
        QFETCH(bool, taken);
        QFETCH(QString, marker);
        QFETCH(bool, keepOrder);
        const std::optional<QuestionFields> f = examora::composer::questionFromClipText(text);
        QCOMPARE(f.has_value(), taken);
        if (!f)
            return;
        QCOMPARE(f->question, QStringLiteral("q"));
        QCOMPARE(f->answers[3], QStringLiteral("d"));
        QCOMPARE(f->markerLine(), marker);
        QCOMPARE(f->keepOrder, keepOrder);
        QCOMPARE(f->answerText, QStringLiteral("t"));
        QCOMPARE(f->explanation, QStringLiteral("e"));
    }

    // The three SpellParts flags choose the question, answers A to D, and answer text plus hint.
    // Parts not chosen stay as empty lines, so the list always has seven lines and each keeps its
    // place.
    void spellLines_data()
    {
        QTest::addColumn<bool>("questions");
        QTest::addColumn<bool>("answers");
        QTest::addColumn<bool>("hintEtc");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("all") << true << true << true << QStringList{"q", "a", "b", "c", "d", "t", "h"};
        QTest::newRow("questions only, no hint") << true << false << false << QStringList{"q", "", "", "", "", "", ""};
        QTest::newRow("answers and hint") << false << true << true << QStringList{"", "a", "b", "c", "d", "t", "h"};
    }
    void spellLines()
    {
        QFETCH(bool, questions);
        QFETCH(bool, answers);
        QFETCH(bool, hintEtc);
        QFETCH(QStringList, lines);
        // The explanation is never checked.
        const QuestionFields f = question("q|a|b|c|d|t|h|explanation");
        QCOMPARE(examora::composer::spellLines(f, {questions, answers, hintEtc}), lines);
        QVERIFY(hasSpellText(lines));
        // A question whose only text is its explanation gives nothing to check, even with the
        // default parts.
        QVERIFY(!hasSpellText(examora::composer::spellLines(question("|||||||only explanation"), {})));
    }

    // takeSpellLines writes the checked text back only when it has the same seven lines. A
    // correction that adds or removes a line break changes nothing and returns false.
    void takeSpellLines_data()
    {
        QTest::addColumn<QString>("checked");
        QTest::addColumn<bool>("questionsOnly");
        QTest::addColumn<bool>("written");
        QTest::addColumn<QString>("expected");
        const QString seven = QStringLiteral("Q\r\nA\r\nB\r\nC\r\nD\r\nT\r\nH\r\n");
        QTest::newRow("all corrected") << seven << false << true << "Q|A|B|C|D|T|H|e";
        // With questions only, the corrected lines for the answers, answer text and hint are
        // ignored, and only Q is written.
        QTest::newRow("only the chosen parts go back") << seven << true << true << "Q|a|b|c|d|t|h|e";
        QTest::newRow("a correction adding a line break")
            << QString(seven).replace("H\r\n", "H1\r\nH2\r\n") << false << false << "q|a|b|c|d|t|h|e";
        QTest::newRow("a correction removing a line break")
            << QString(seven).replace("Q\r\nA", "Q A") << false << false << "q|a|b|c|d|t|h|e";
    }
    void takeSpellLines()
    {
        QFETCH(QString, checked);
        QFETCH(bool, questionsOnly);
        QFETCH(bool, written);
        QFETCH(QString, expected);
        QuestionFields f = question("q|a|b|c|d|t|h|e");
        // SpellParts{} writes back every part, as the "all corrected" row shows.
        const SpellParts parts = questionsOnly ? SpellParts{true, false, false} : SpellParts{};
        QCOMPARE(examora::composer::takeSpellLines(f, checked, parts), written);
        QCOMPARE(f, question(expected));
    }
};

QTEST_GUILESS_MAIN(TestQuestionText)
#include "test_questiontext.moc"
