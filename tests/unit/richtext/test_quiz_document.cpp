/*
 * Checks buildQuizDocument, which turns the lines of a questionnaire file into a QTextDocument. It
 * builds either a worksheet, with a questions section followed by a solutions section, or cards,
 * with one page per question and one per solution. quizLines writes the lines in the file's order:
 * four header lines, then ten lines per question. The tests check paragraph texts, labels chosen
 * by the file's extension, solution texts built from the marker, a special font for questions or
 * answers, HTML lines, and documents from an rtfQuestions folder next to the file that are
 * inserted after their question. The helpers read paragraphs, formats and pictures back out of the
 * built document.
 */
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include "common/DocumentPictures.h"
#include "common/FileBytes.h"
#include "questionnaire/core/Questionnaire.h"
#include "richtext/core/PagePrinting.h"
#include "richtext/core/QuizDocument.h"
#include "richtext/core/RtfReader.h"
#include "richtext/core/RtfWriter.h"
#include "richtext/core/SymbolFont.h"

using namespace examora;
using namespace examora::richtext;

namespace {

/** One question block as the file holds it. */
struct Block
{
    QString question;
    QStringList answers; ///< A to D; missing ones are empty
    QString marker;
    // In the worksheet, answerText follows "By the way: " in the solutions, hint follows "Hint: "
    // under the answers, and explanation follows "For additional information see: ".
    QString answerText;
    QString hint;
    QString explanation;
};

QStringList quizLines(const QList<Block> &blocks, const QString &title = QStringLiteral("Planets"),
                      const QString &font = QStringLiteral("MS Sans Serif"))
{
    // The header line, the title, a third line and the font line; specialFont uses the dashes in
    // the title and the font line to choose the special font.
    QStringList lines{questionnaire::kHeader10, title, QStringLiteral("Ms Vega"), font};
    for (const Block &b : blocks) {
        lines << b.question;
        for (int i = 0; i < 4; ++i)
            lines << b.answers.value(i);
        // Each question ends with the marker, an empty line and the three texts, making ten lines
        // per question.
        lines << b.marker << QString() << b.answerText << b.hint << b.explanation;
    }
    return lines;
}

QStringList paragraphs(const QTextDocument &doc)
{
    QStringList texts;
    // Every block's text in order, empty paragraphs included, because the expected lists count
    // them.
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        texts << block.text();
    return texts;
}

QTextBlock blockWithText(const QTextDocument &doc, const QString &text)
{
    // Returns the first block whose whole text equals text, or an invalid block when none does, so
    // isValid() tests for presence.
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        if (block.text() == text)
            return block;
    return {};
}

/** The character format at the first character of `text` within the document. */
QTextCharFormat formatOf(const QTextDocument &doc, const QString &text)
{
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        // Takes the first block that contains text, then the fragment covering its first
        // character; a default format is returned when no block contains the text.
        const int at = block.text().indexOf(text);
        if (at < 0)
            continue;
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            // Fragment positions count from the start of the document, so the block's position is
            // added to the offset within the block.
            if (f.position() <= block.position() + at && block.position() + at < f.position() + f.length())
                return f.charFormat();
        }
    }
    return {};
}

QString familyOf(const QTextCharFormat &format)
{
    // An empty result means the fragment sets no family, which the tests read as the document's
    // default font.
    return format.fontFamilies().toStringList().value(0);
}

QSet<QString> familiesIn(const QTextBlock &block)
{
    QSet<QString> families;
    // A set holding only the empty string means no fragment in the block sets a family.
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it)
        families.insert(familyOf(it.fragment().charFormat()));
    return families;
}

QTextDocument *built(const QStringList &lines, const QString &path, QuizLayout layout = QuizLayout::Worksheet,
                     const QString &heading = QStringLiteral("Question"))
{
    // The caller owns the returned document; the tests wrap it in unique_ptr.
    auto *doc = new QTextDocument;
    buildQuizDocument(*doc, lines, path, layout, heading);
    return doc;
}

/** RTF with one line of text and, when a colour is given, a 4 x 4 picture of that colour. */
QByteArray rtfDocument(const QString &text, const QColor &picture = QColor())
{
    // The text is converted to Latin-1 and set bold; documentsOfRtfQuestions checks that the bold
    // survives insertion.
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard{\\b " + text.toLatin1() + "}\\par\r\n";
    if (picture.isValid()) {
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(picture);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        // The PNG is written in hex inside a pict group, the form in which RTF carries pictures.
        rtf += "\\pard{\\pict\\pngblip\\picwgoal60\\pichgoal60 " + png.toHex() + "}\\par\r\n";
    }
    return rtf + "}";
}

QList<QImage> pictures(const QTextDocument &doc)
{
    QList<QImage> images;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat()) {
                const QString name = it.fragment().charFormat().toImageFormat().name();
                // Each image is looked up by its format name among the document's resources; a
                // name without a resource gives a null QImage.
                images << doc.resource(QTextDocument::ImageResource, QUrl(name)).value<QImage>();
            }
    return images;
}

// The marker of a typed-answer question: the question gets a line to write on instead of lettered
// answers, and its solution lists the answer texts.
const QString Typed = QStringLiteral("4");

} // namespace

class TestQuizDocument : public QObject
{
    Q_OBJECT

private slots:
    void worksheetParagraphsAndSettings()
    {
        const QStringList lines = quizLines({
            {QStringLiteral("Largest planet?"),
             {QStringLiteral("Mars"), QStringLiteral("Jupiter")},
             QStringLiteral("1"),
             QStringLiteral("It is a gas giant."),
             QStringLiteral("Think big"),
             QStringLiteral("giants.rtf")},
            {QStringLiteral("Name the red planet"), {QStringLiteral("Mars"), QString(), QStringLiteral("mars")}, Typed},
        });
        QTextDocument doc;
        doc.setPlainText(QStringLiteral("what was there before"));
        // Building into a document that already holds text checks that the earlier content is
        // replaced.
        buildQuizDocument(doc, lines, QStringLiteral("/q/Planets.qze"), QuizLayout::Worksheet, QString());

        // The font line does not show: the fourth paragraph is empty.
        const QStringList expected{
            questionnaire::kHeader10,
            QStringLiteral("Planets"),
            QStringLiteral("Ms Vega"),
            QString(),
            QStringLiteral("Q U E S T I O N S"),
            QStringLiteral("1.      Largest planet?"),
            QStringLiteral("a)      Mars"),
            QStringLiteral("b)      Jupiter"), // C and D are empty: no c) or d)
            QStringLiteral("Hint: Think big"),
            QStringLiteral("2.      Name the red planet"),
            QString(), // the typed answer: an empty paragraph and the line to write on
            QStringLiteral("\t:  . . . ."),
            QString(),
            QStringLiteral("S O L U T I O N S"),
            QStringLiteral("1.\tB"),
            QStringLiteral("By the way: It is a gas giant."),
            QStringLiteral("For additional information see: giants.rtf"),
            QStringLiteral("2.\tMars, mars"),
        };
        QCOMPARE(paragraphs(doc), expected);
        // The build marks the document modified but leaves nothing to undo.
        QVERIFY(doc.isModified());
        QVERIFY(!doc.isUndoAvailable());

        // Sizes and emphasis in points; the family stays the document's default everywhere.
        const QTextBlock header = doc.begin();
        // The header line is centred with 12 pt after it and set bold, underlined and 11 pt; the
        // title is 13 pt and left-aligned.
        QCOMPARE(header.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::Alignment(Qt::AlignHCenter));
        QCOMPARE(header.blockFormat().bottomMargin(), 16.0); // 12 pt
        const QTextCharFormat headerChars = formatOf(doc, questionnaire::kHeader10);
        QVERIFY(headerChars.fontWeight() == QFont::Bold && headerChars.fontUnderline());
        QCOMPARE(headerChars.fontPointSize(), 11.0);
        QCOMPARE(formatOf(doc, QStringLiteral("Planets")).fontPointSize(), 13.0);
        QCOMPARE(blockWithText(doc, QStringLiteral("Planets")).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
                 Qt::Alignment(Qt::AlignLeft));

        const QTextBlockFormat question = blockWithText(doc, QStringLiteral("1.      Largest planet?")).blockFormat();
        // Margins are given in points times 4/3, so 10 pt before a question is 13.33 and 4 pt
        // after is 5.33.
        QCOMPARE(question.topMargin(), 10 * 4.0 / 3);
        QCOMPARE(question.bottomMargin(), 4 * 4.0 / 3);
        // Hanging indent 38 pt: the second line starts 38 pt right of the first.
        QCOMPARE(question.leftMargin(), 38 * 4.0 / 3);
        QCOMPARE(question.textIndent(), -38 * 4.0 / 3);
        // The question text is bold; the answers are normal weight and follow the first answer
        // with no space.
        QCOMPARE(formatOf(doc, QStringLiteral("Largest")).fontWeight(), int(QFont::Bold));
        QCOMPARE(formatOf(doc, QStringLiteral("Jupiter")).fontWeight(), int(QFont::Normal));
        QCOMPARE(blockWithText(doc, QStringLiteral("b)      Jupiter")).blockFormat().topMargin(), 0.0);
        // The hint sits 3 pt below the answers and is italic.
        QCOMPARE(blockWithText(doc, QStringLiteral("Hint: Think big")).blockFormat().topMargin(), 3 * 4.0 / 3);
        QVERIFY(formatOf(doc, QStringLiteral("Think big")).fontItalic());

        const QTextBlockFormat solution = blockWithText(doc, QStringLiteral("1.\tB")).blockFormat();
        // A solution starts 12 pt below the one before it and hangs by 12 pt, so the text after
        // the number and tab begins 12 pt in.
        QCOMPARE(solution.topMargin(), 12 * 4.0 / 3);
        QCOMPARE(solution.leftMargin(), 12 * 4.0 / 3);
        QCOMPARE(solution.textIndent(), -12 * 4.0 / 3);
        // The "By the way" line sits 2 pt below its solution, and the file line follows directly
        // under it.
        QCOMPARE(blockWithText(doc, QStringLiteral("By the way: It is a gas giant.")).blockFormat().topMargin(),
                 2 * 4.0 / 3);
        QCOMPARE(
            blockWithText(doc, QStringLiteral("For additional information see: giants.rtf")).blockFormat().topMargin(),
            0.0);

        // In a worksheet no block forces a page break and no fragment sets a family.
        for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
            QCOMPARE(block.blockFormat().pageBreakPolicy(), QTextFormat::PageBreak_Auto);
            for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it)
                QVERIFY2(familyOf(it.fragment().charFormat()).isEmpty(), qPrintable(block.text()));
        }
    }

    void languageLabels_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("labels"); // questions, hint, solutions, or-word, two leads

        const QStringList english{"Q U E S T I O N S", "Hint",
                                  "S O L U T I O N S", ", or ",
                                  "By the way: ",      "For additional information see: "};
        // Only the lowercase extensions qzd, qzf and qzs choose German, French and Spanish; any
        // other extension falls back to English.
        QTest::newRow("German") << "/q/Verbs.qzd"
                                << QStringList{"F R A G E N",     "Tip",
                                               "L Ö S U N G E N", ", oder ",
                                               "Übrigens: ",      "Weitere Informationen enthält die Datei: "};
        QTest::newRow("French") << "/q/Verbs.qzf"
                                << QStringList{"Q U E S T I O N S",
                                               "Avis",
                                               "S O L U T I O N S",
                                               ", ou ",
                                               QStringLiteral("D\u2018ailleurs: "),
                                               QStringLiteral("Pour plus de l\u2018inforrmation, voyez: ")};
        QTest::newRow("Spanish") << "/q/Verbs.qzs"
                                 << QStringList{"P R E G U N T A S",   "Ayuda",
                                                "R E S P U E S T A S", ", o ",
                                                "A propósito: ",       "Para información adicional vea: "};
        QTest::newRow("English") << "/q/Verbs.qze" << english;
        QTest::newRow("other language") << "/q/Verbs.qzx" << english;
        // The extension is matched case-sensitively, and a dot in the folder name is not taken as
        // the file's extension.
        QTest::newRow("capitals are not German") << "/q/Verbs.QZD" << english;
        QTest::newRow("German folder name only") << "/q.qzd/Verbs" << english;
    }

    void languageLabels()
    {
        QFETCH(QString, path);
        QFETCH(QStringList, labels);
        const QStringList lines = quizLines({{QStringLiteral("Q"),
                                              {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")},
                                              QStringLiteral("02"),
                                              QStringLiteral("right"),
                                              QStringLiteral("look"),
                                              QStringLiteral("more.rtf")}});
        std::unique_ptr<QTextDocument> doc(built(lines, path));
        const QStringList texts = paragraphs(*doc);
        // On failure the message shows every paragraph joined by bars.
        QVERIFY2(texts.contains(labels[0]), qPrintable(texts.join(u'|')));
        QVERIFY(texts.contains(labels[1] + QStringLiteral(": look")));
        QVERIFY(texts.contains(labels[2]));
        // Marker 02 is read backwards: C first, then the or-word, then A.
        QVERIFY(texts.contains(QStringLiteral("1.\tC") + labels[3] + u'A'));
        QVERIFY(texts.contains(labels[4] + QStringLiteral("right")));
        QVERIFY(texts.contains(labels[5] + QStringLiteral("more.rtf")));
    }

    void solutionText_data()
    {
        QTest::addColumn<QString>("marker");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("solution");

        const QStringList abcd{"ant", "bee", "cat", "dog"};
        // The marker's digits are read from last to first, and digit n names answer n + 1 as a
        // letter: 013 gives D, B, A. The or-word goes before the entry from the first character,
        // and only when that character is a digit.
        QTest::newRow("three digits, last first") << "013" << abcd << "D, B, or A";
        QTest::newRow("two digits") << "02" << abcd << "C, or A";
        QTest::newRow("one digit") << "1" << abcd << "B";
        QTest::newRow("mixed order kept backwards") << "30" << abcd << "A, or D";
        QTest::newRow("no correct answer") << "" << abcd << "";
        // x adds nothing, so 1x0 gives A from 0, then the or-word and B from the leading 1.
        QTest::newRow("other characters give nothing") << "1x0" << abcd << "A, or B";
        QTest::newRow("first character no digit: no or-word") << "x12" << abcd << "C, B";
        // A typed answer lists A, then C and D, and B last after the or-word. Empty answers are
        // left out, so without B there is no or-word.
        QTest::newRow("typed A B D") << "4" << QStringList{"ant", "bee", "", "dog"} << "ant, dog, or bee";
        QTest::newRow("typed A C") << "4" << QStringList{"ant", "", "cat"} << "ant, cat";
        QTest::newRow("typed all") << "4" << abcd << "ant, cat, dog, or bee";
        QTest::newRow("typed A only") << "4" << QStringList{"ant"} << "ant";
    }

    void solutionText()
    {
        QFETCH(QString, marker);
        QFETCH(QStringList, answers);
        QFETCH(QString, solution);
        // The first question, with marker 0, makes the solution under test the last paragraph of
        // the document.
        const QStringList lines =
            quizLines({{QStringLiteral("first"), {QStringLiteral("a1"), QStringLiteral("b1")}, QStringLiteral("0")},
                       {QStringLiteral("second"), answers, marker}});
        std::unique_ptr<QTextDocument> doc(built(lines, QStringLiteral("/q/x.qze")));
        QCOMPARE(paragraphs(*doc).last(), QStringLiteral("2.\t") + solution);
    }

    void cardsTakeAPageEach_data()
    {
        QTest::addColumn<QString>("heading");
        QTest::newRow("English interface") << "Question";
        QTest::newRow("German interface") << "Frage";
    }

    void cardsTakeAPageEach()
    {
        QFETCH(QString, heading);
        const QStringList lines = quizLines({
            {QStringLiteral("One?"),
             {QStringLiteral("yes"), QStringLiteral("no")},
             QStringLiteral("0"),
             QString(),
             QStringLiteral("easy")},
            {QStringLiteral("Two?"),
             {QStringLiteral("two"), QString(), QStringLiteral("2")},
             Typed,
             QStringLiteral("Count!")},
            {QStringLiteral("Three?"),
             {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")},
             QStringLiteral("12")},
        });
        // A German questionnaire: the card heading still follows the interface.
        std::unique_ptr<QTextDocument> doc(built(lines, QStringLiteral("/q/Count.qzd"), QuizLayout::Cards, heading));

        // Page k of the list holds the paragraphs from one page break to the next.
        QList<QStringList> pages{{}};
        // A block that forces a break before it starts a new page list; the first list gathers the
        // header paragraphs.
        for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
            if (block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
                pages.append(QStringList());
            pages.last() << block.text();
        }
        // Each card page holds the heading, the question and its answers, with the hint labelled
        // in German because the file is qzd. Each solution stands alone on the next page.
        const QList<QStringList> expected{
            {questionnaire::kHeader10, "Planets", "Ms Vega", ""},
            {heading, "1.      One?", "a)      yes", "b)      no", "Tip: easy"},
            {"1.\tA"},
            {heading, "2.      Two?", "", "\t:  . . . ."},
            {"2.\ttwo, 2", "Übrigens: Count!"},
            {heading, "3.      Three?", "a)      a", "b)      b", "c)      c"},
            {"3.\tC, oder B"},
        };
        QCOMPARE(pages, expected);

        // Laid out on A4 as printing and the preview do, they are real pages.
        QCOMPARE(DocumentPages(*doc, PageSetup{}).pageCount(), 7);

        const QTextBlock title = blockWithText(*doc, heading);
        // The card heading is centred with 6 pt after it; the hint sits 6 pt below the answers,
        // and a solution page starts 10 pt down.
        QCOMPARE(title.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::Alignment(Qt::AlignHCenter));
        QCOMPARE(title.blockFormat().bottomMargin(), 6 * 4.0 / 3);
        QCOMPARE(blockWithText(*doc, QStringLiteral("Tip: easy")).blockFormat().topMargin(), 6 * 4.0 / 3);
        QCOMPARE(blockWithText(*doc, QStringLiteral("1.\tA")).blockFormat().topMargin(), 10 * 4.0 / 3);
        QCOMPARE(blockWithText(*doc, QStringLiteral("Übrigens: Count!")).blockFormat().topMargin(), 6 * 4.0 / 3);
        // The worksheet section titles never appear on cards.
        QVERIFY(!paragraphs(*doc).contains(QStringLiteral("F R A G E N")));
        QVERIFY(!paragraphs(*doc).contains(QStringLiteral("L Ö S U N G E N")));
    }

    void specialFont_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("font");
        QTest::addColumn<bool>("questions");
        QTest::addColumn<bool>("answers");

        // A dash as the title's first character puts only the answers in the special font, no dash
        // only the questions, and a dash at the second character, or two dashes, both.
        QTest::newRow("dash first: answers only") << "-Verbs"
                                                  << "Symbol" << false << true;
        QTest::newRow("no dash: question only") << "Verbs"
                                                << "Symbol" << true << false;
        QTest::newRow("dash second: both") << "a-Verbs"
                                           << "Symbol" << true << true;
        QTest::newRow("two dashes: both") << "--Verbs"
                                          << "Symbol" << true << true;
        QTest::newRow("other special font") << "-Verbs"
                                            << "HebrewTH" << false << true;
        // MS Sans Serif counts as no special font, so nothing is set in another family.
        QTest::newRow("no special font") << "-Verbs"
                                         << "MS Sans Serif" << false << false;
    }

    void specialFont()
    {
        QFETCH(QString, title);
        QFETCH(QString, font);
        QFETCH(bool, questions);
        QFETCH(bool, answers);
        const QStringList lines = quizLines(
            {
                {QStringLiteral("lego"), {QStringLiteral("legw"), QStringLiteral("lexis")}, Typed},
                {QStringLiteral("graphw"), {QStringLiteral("egrapsa"), QStringLiteral("grafw")}, QStringLiteral("0")},
            },
            title, font);
        std::unique_ptr<QTextDocument> doc(built(lines, QStringLiteral("/q/Verbs.qze")));
        const bool symbol = font == QLatin1String("Symbol");
        // The Symbol font draws Greek letters for the line's bytes; the document holds the letters.
        const auto shown = [symbol](const QString &line, bool special) {
            return symbol && special ? symbolfont::drawn(line) : line;
        };
        // With MS Sans Serif no family is set at all, so the expected family is empty.
        const QString familyIfSpecial = font == QLatin1String("MS Sans Serif") ? QString() : font;

        const QString question = shown(QStringLiteral("lego"), questions);
        QVERIFY(blockWithText(*doc, QStringLiteral("1.      ") + question).isValid());
        QCOMPARE(familyOf(formatOf(*doc, question)), questions ? familyIfSpecial : QString());
        // The number prefix keeps the default family even when the question is in the special
        // font.
        QCOMPARE(familyOf(formatOf(*doc, QStringLiteral("1.      "))), QString());

        const QString answerA = shown(QStringLiteral("egrapsa"), answers);
        QVERIFY(blockWithText(*doc, QStringLiteral("a)      ") + answerA).isValid());
        QCOMPARE(familyOf(formatOf(*doc, answerA)), answers ? familyIfSpecial : QString());

        // The typed answers in the solutions follow the answers' font, or-word and all; letters never.
        const QString solution = shown(QStringLiteral("legw, or lexis"), answers);
        QVERIFY2(blockWithText(*doc, QStringLiteral("1.\t") + solution).isValid(),
                 qPrintable(paragraphs(*doc).join(u'|')));
        QCOMPARE(familyOf(formatOf(*doc, solution)), answers ? familyIfSpecial : QString());
        // A lettered solution keeps only the default family, whatever the special font.
        QCOMPARE(familiesIn(blockWithText(*doc, QStringLiteral("2.\tA"))), QSet<QString>{QString()});
    }

    void greekWordsWrittenInTheSymbolFont()
    {
        const QStringList lines = quizLines({{QStringLiteral("to say"), {QStringLiteral("lego")}, Typed}},
                                            QStringLiteral("-Verbs"), QStringLiteral("Symbol"));
        std::unique_ptr<QTextDocument> doc(built(lines, QStringLiteral("/q/Verbs.qzd")));
        // The writer names the Symbol font with the symbol character set and writes the line's own
        // bytes. Reading the RTF back turns them into the Greek letters again, while the question
        // keeps its Latin text.
        const QByteArray rtf = RtfWriter::write(*doc);
        QVERIFY2(rtf.contains("\\fcharset2 Symbol;"), rtf.constData());
        QVERIFY(rtf.contains(" lego}"));
        QTextDocument back;
        QVERIFY(RtfReader::read(rtf, &back).ok());
        QVERIFY(paragraphs(back).contains(QStringLiteral("1.\tλεγο")));
        QVERIFY(paragraphs(back).contains(QStringLiteral("1.      to say")));
    }

    void htmlTextsAreRendered()
    {
        // Only a marker at the very start of a line, in either case, renders the line as HTML;
        // tags take effect and entities such as &amp; are resolved.
        const QStringList lines = quizLines(
            {{QStringLiteral("<!--HTML-->Who is <b>bold</b>?"),
              {QStringLiteral("<!--html-->plain &amp; <i>slanted</i>"), QStringLiteral("x <!--html--><b>raw</b>")},
              QStringLiteral("0")}});
        std::unique_ptr<QTextDocument> doc(built(lines, QStringLiteral("/q/x.qze")));
        const QStringList texts = paragraphs(*doc);
        QVERIFY2(texts.contains(QStringLiteral("1.      Who is bold?")), qPrintable(texts.join(u'|')));
        QVERIFY(texts.contains(QStringLiteral("a)      plain & slanted")));
        // The marker anywhere but at the start is plain text.
        QVERIFY(texts.contains(QStringLiteral("b)      x <!--html--><b>raw</b>")));

        QCOMPARE(formatOf(*doc, QStringLiteral("bold")).fontWeight(), int(QFont::Bold));
        QVERIFY(formatOf(*doc, QStringLiteral("Who is")).fontWeight() != QFont::Bold);
        QVERIFY(formatOf(*doc, QStringLiteral("slanted")).fontItalic());
        QVERIFY(!formatOf(*doc, QStringLiteral("plain")).fontItalic());
        // The rendered text has the size of the text around it.
        QCOMPARE(formatOf(*doc, QStringLiteral("plain")).fontPointSize(), 11.0);
        // The question paragraph keeps its own settings.
        const QTextBlockFormat question = blockWithText(*doc, QStringLiteral("1.      Who is bold?")).blockFormat();
        QCOMPARE(question.leftMargin(), 38 * 4.0 / 3);
        QCOMPARE(question.topMargin(), 10 * 4.0 / 3);
    }

    void htmlLineReadsNoFiles()
    {
        QTemporaryDir dir;
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(dir.filePath(QStringLiteral("secret.png"))));
        // The HTML line names an image file that exists beside the questionnaire.
        const QStringList lines = quizLines(
            {{QStringLiteral("<!--html-->see <img src=\"%1\">").arg(dir.filePath(QStringLiteral("secret.png"))),
              {QStringLiteral("a"), QStringLiteral("b")},
              QStringLiteral("0")}});
        std::unique_ptr<QTextDocument> doc(built(lines, dir.filePath(QStringLiteral("x.qze"))));
        int images = 0;
        for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
            for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().isImageFormat()) {
                    ++images;
                    QVERIFY(!pictureLoaded(*doc, it.fragment().charFormat().toImageFormat().name()));
                }
        // The img tag still yields exactly one image fragment, but its picture is not loaded from
        // the file.
        QCOMPARE(images, 1);
    }

    void documentsOfRtfQuestions_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("expected"); // the paragraphs from question 1 to answer a)

        const QString dashes(3, QChar(0x2014));
        // A line naming a file in rtfQuestions, RTF or HTM with the extension in any case, puts
        // that document after the question, followed by a paragraph of three em dashes. A missing
        // file, a path out of the folder, or a file that is not RTF leaves just the line.
        QTest::newRow("RTF present") << "intro.rtf"
                                     << QStringList{"1.      intro.rtf", "Photosynthesis", dashes, "a)      yes"};
        QTest::newRow("RTF, other case") << "INTRO.RTF"
                                         << QStringList{"1.      INTRO.RTF", "Photosynthesis", dashes, "a)      yes"};
        QTest::newRow("HTML present") << "page.htm"
                                      << QStringList{"1.      page.htm", "Leaves", "are green", dashes, "a)      yes"};
        QTest::newRow("missing") << "missing.rtf" << QStringList{"1.      missing.rtf", "a)      yes"};
        QTest::newRow("outside the folder") << "../beside.rtf" << QStringList{"1.      ../beside.rtf", "a)      yes"};
        QTest::newRow("not RTF inside") << "broken.rtf" << QStringList{"1.      broken.rtf", "a)      yes"};
    }

    void documentsOfRtfQuestions()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, expected);
        QTemporaryDir dir;
        // The rtfQuestions folder sits next to the questionnaire file built below.
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("rtfQuestions")));
        QVERIFY(writeBytes(dir.filePath(QStringLiteral("rtfQuestions/intro.rtf")), rtfDocument("Photosynthesis")));
        QVERIFY(writeBytes(dir.filePath(QStringLiteral("rtfQuestions/page.htm")),
                           "<html><body><p><b>Leaves</b></p><p>are green</p></body></html>"));
        QVERIFY(writeBytes(dir.filePath(QStringLiteral("rtfQuestions/broken.rtf")), "not rich text"));
        QVERIFY(writeBytes(dir.filePath(QStringLiteral("beside.rtf")), rtfDocument("Outside")));

        const QStringList lines =
            quizLines({{line, {QStringLiteral("yes"), QStringLiteral("no")}, QStringLiteral("0")}});
        std::unique_ptr<QTextDocument> doc(built(lines, dir.filePath(QStringLiteral("Plants.qze"))));
        const QStringList texts = paragraphs(*doc);
        // Finds the question paragraph, then compares it and the paragraphs after it with the
        // expected list.
        const qsizetype first = texts.indexOf(expected.first());
        QVERIFY2(first >= 0, qPrintable(texts.join(u'|')));
        QCOMPARE(texts.mid(first, expected.size()), expected);
        if (expected.size() > 2) {
            // The document's own formats come along; the dashes stand in the paragraph after it.
            QCOMPARE(formatOf(*doc, expected[1]).fontWeight(), int(QFont::Bold));
            QCOMPARE(formatOf(*doc, QString(3, QChar(0x2014))).fontWeight(), int(QFont::Normal));
        }
    }

    void picturesOfInsertedDocuments()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("rtfQuestions")));
        // Two documents whose pictures the reader names alike.
        QVERIFY(writeBytes(dir.filePath(QStringLiteral("rtfQuestions/red.rtf")), rtfDocument("Red", Qt::red)));
        QVERIFY(writeBytes(dir.filePath(QStringLiteral("rtfQuestions/blue.rtf")), rtfDocument("Blue", Qt::blue)));
        QImage green(4, 4, QImage::Format_RGB32);
        green.fill(Qt::green);
        QVERIFY(green.save(dir.filePath(QStringLiteral("rtfQuestions/green.png"))));
        QVERIFY(green.save(dir.filePath(QStringLiteral("outside.png"))));
        QVERIFY(writeBytes(dir.filePath(QStringLiteral("rtfQuestions/page.html")),
                           "<p>in <img src=\"green.png\"> out <img src=\"../outside.png\"></p>"));

        // The question and both answers each name a document; the pictures come back in document
        // order: red, blue, then the two HTML images.
        const QStringList lines = quizLines({
            {QStringLiteral("red.rtf"), {QStringLiteral("blue.rtf"), QStringLiteral("page.html")}, QStringLiteral("0")},
        });
        std::unique_ptr<QTextDocument> doc(built(lines, dir.filePath(QStringLiteral("Colours.qze"))));
        const QList<QImage> images = pictures(*doc);
        QCOMPARE(images.size(), 4);
        // Red and blue differ, so the second document's picture did not replace the first under
        // the shared name.
        QCOMPARE(images[0].pixelColor(1, 1), QColor(Qt::red));
        QCOMPARE(images[1].pixelColor(1, 1), QColor(Qt::blue));
        QCOMPARE(images[2].pixelColor(1, 1), QColor(Qt::green));
        // A picture outside the folder is never read.
        QVERIFY(images[3].isNull() || images[3].pixelColor(0, 0) != QColor(Qt::green));
    }

    void clipboardIsLeftAlone()
    {
        // Rendered HTML and the documents of rtfQuestions reach the worksheet without the clipboard.
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("rtfQuestions")));
        QVERIFY(writeBytes(dir.filePath(QStringLiteral("rtfQuestions/intro.rtf")), rtfDocument("Intro", Qt::red)));
        QVERIFY(writeBytes(dir.filePath(QStringLiteral("rtfQuestions/page.htm")), "<p>Page</p>"));
        QClipboard *clipboard = QGuiApplication::clipboard();
        // Known text goes in first; after both layouts are built, the text is unchanged and the
        // clipboard holds no HTML.
        clipboard->setText(QStringLiteral("the teacher's own notes"));
        const QStringList lines = quizLines({{QStringLiteral("intro.rtf"),
                                              {QStringLiteral("<!--html--><b>bold</b>"), QStringLiteral("page.htm")},
                                              QStringLiteral("0")}});
        for (QuizLayout layout : {QuizLayout::Worksheet, QuizLayout::Cards})
            std::unique_ptr<QTextDocument>(built(lines, dir.filePath(QStringLiteral("x.qze")), layout));
        QCOMPARE(clipboard->text(), QStringLiteral("the teacher's own notes"));
        QVERIFY(!clipboard->mimeData()->hasHtml());
    }

    void documentName_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        // The questionnaire's extension, in any case, becomes .rtf; a name without an extension
        // gets .rtf appended, and a dot in the folder name is not an extension.
        QTest::newRow("German") << "/school/Quiz Files/Verbs.qzd"
                                << "/school/Quiz Files/Verbs.rtf";
        QTest::newRow("capitals") << "/q/Verbs.QZE"
                                  << "/q/Verbs.rtf";
        QTest::newRow("no extension") << "/q.d/Verbs"
                                      << "/q.d/Verbs.rtf";
    }

    void documentName()
    {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QCOMPARE(quizDocumentName(path), name);
    }
};

QTEST_MAIN(TestQuizDocument)
#include "test_quiz_document.moc"
