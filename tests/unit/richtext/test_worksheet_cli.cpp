/*
 * Runs the examora-cli program's worksheet command as a child process against a German
 * questionnaire written into a temporary folder. Its results are checked with outside tools:
 * LibreOffice converts documents to text or PDF, pdfinfo counts pages and reads the page size, and
 * pdftotext and unzip inspect files made in-process. Folders owns the temporary folder for one
 * case, writes the settings and questionnaire files, and runs the command with the program folder
 * pointed into it. officeConversion and pdfPages record a failure themselves when their tool is
 * missing. Refusals must exit with code 2, leave an existing output file untouched, and create
 * none where the folder is missing.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QUrl>

#include "TestPaths.h"
#include "base/core/TextFile.h"
#include "common/FileBytes.h"
#include "questionnaire/core/Questionnaire.h"
#include "richtext/core/DocumentFiles.h"
#include "richtext/core/PagePrinting.h"
#include "richtext/core/QuizDocument.h"
#include "richtext/core/RtfReader.h"
#include "richtext/core/TextProperties.h"

using namespace examora;
using namespace examora::richtext;

namespace {

// Path of the built command-line program; each run here starts it with a command group as the
// first argument.
const QString kCli = QStringLiteral(EXAMORA_BIN_DIR "/examora-cli");

// Outcome of one run. exitCode stays -1 and err stays empty when the process timed out or did not
// exit normally, so checks for 0 fail.
struct Run
{
    int exitCode = -1;
    QString err;
};

/** A program folder of its own (with a settings file when lines are given) and a questionnaire folder. */
class Folders
{
public:
    // Creates the program folder and the questionnaire folder with its rtfQuestions subfolder,
    // which questionnaire() writes into. Everything goes away with m_dir.
    Folders()
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("program"));
        QDir(m_dir.path()).mkpath(QStringLiteral("quiz/rtfQuestions"));
    }

    QString program() const { return m_dir.filePath(QStringLiteral("program")); }
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // Writes Examora.ini as exactly 44 lines in Windows-1252, taking line i from lines and leaving
    // every other line empty; keys of 44 or more are dropped. QVERIFY here only leaves this
    // helper, so a failed write is recorded but the caller carries on.
    void settings(const QMap<int, QString> &lines) const
    {
        QStringList all;
        for (int i = 0; i < 44; ++i)
            all << lines.value(i);
        QVERIFY(base::writeLines1252(program() + QStringLiteral("/Examora.ini"), all));
    }

    /**
     * A German questionnaire with what a worksheet shows: a choice question with a hint and an answer
     * text, a typed one with two spellings, an HTML question and one naming an RTF document.
     */
    QString questionnaire() const
    {
        // Four header lines, then ten lines per question, 44 in all. Question 4's first line names
        // the RTF file written below; question 1's last line names a file that is never created.
        const QStringList lines{
            questionnaire::kHeader20,
            QStringLiteral("Pflanzen"),
            QStringLiteral("Frau Vega"),
            QStringLiteral("MS Sans Serif"),
            // 1
            QStringLiteral("Welche Farbe haben Blätter?"),
            QStringLiteral("grün"),
            QStringLiteral("rot"),
            QStringLiteral("blau"),
            QString(),
            QStringLiteral("02"),
            QString(),
            QStringLiteral("Chlorophyll"),
            QStringLiteral("Denk an den Sommer"),
            QStringLiteral("Farben.rtf"),
            // 2
            QStringLiteral("Was brauchen Pflanzen außer Wasser?"),
            QStringLiteral("Licht"),
            QString(),
            QStringLiteral("Sonnenlicht"),
            QString(),
            QStringLiteral("4"),
            QString(),
            QString(),
            QString(),
            QString(),
            // 3
            QStringLiteral("<!--html-->Wer macht <b>Zucker</b> &amp; Sauerstoff?"),
            QStringLiteral("Blätter"),
            QStringLiteral("Wurzeln"),
            QString(),
            QString(),
            QStringLiteral("0"),
            QString(),
            QString(),
            QString(),
            QString(),
            // 4
            QStringLiteral("Zelle.rtf"),
            QStringLiteral("Kern"),
            QStringLiteral("Wand"),
            QString(),
            QString(),
            QStringLiteral("1"),
            QString(),
            QString(),
            QString(),
            QString(),
        };
        const QString file = path(QStringLiteral("quiz/Pflanzen.qzd"));
        // Uses qFatal rather than QVERIFY because this helper returns a value, and without the
        // questionnaire every later check would be meaningless.
        if (!base::writeLines1252(file, lines))
            qFatal("cannot write %s", qPrintable(file));
        // The document that question 4 names, placed in rtfQuestions; the expected texts show its
        // words "Die Zelle mit Kern" inside the worksheet.
        writeBytes(path(QStringLiteral("quiz/rtfQuestions/Zelle.rtf")),
                   "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard Die {\\b Zelle} mit Kern\\par}");
        return file;
    }

    // Runs "examora-cli worksheet" with args and sets EXAMORA_PROGRAM_FOLDER to this object's
    // program folder, so the settings written by settings() are the ones read. Waits at most 60 s,
    // and only a normal exit fills in the code and stderr.
    Run run(const QStringList &args) const
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("EXAMORA_PROGRAM_FOLDER"), program());
        // A GUI application without XDG_RUNTIME_DIR warns on stderr, which the tests read.
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.path());
        process.setProcessEnvironment(env);
        process.start(kCli, QStringList{QStringLiteral("worksheet")} + args);
        Run run;
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
            return run;
        run.exitCode = process.exitCode();
        run.err = QString::fromLocal8Bit(process.readAllStandardError());
        return run;
    }

private:
    QTemporaryDir m_dir;
};

// Drops U+FEFF, which can lead a UTF-8 text export. Then collapses every whitespace run, line
// breaks included, to one space, so texts from different sources compare as a single line.
QString normalised(QString text)
{
    text.remove(QChar(0xFEFF));
    return text.simplified();
}

/**
 * What LibreOffice makes of a document in `format` ("txt:Text (encoded):UTF8", "pdf"), the file's bytes;
 * empty (and a failed check) when it could not.
 */
QByteArray officeConversion(const QString &document, const QString &folder, const QString &format)
{
    // Output lands in folder/text, named by the document's complete base name plus the part of
    // format before the first colon, e.g. "txt" for the text filter and "pdf" for "pdf". qFail
    // records a failure but does not end the calling test, so callers also see the empty result.
    const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (office.isEmpty()) {
        QTest::qFail("LibreOffice (soffice) is needed to check the documents and is not installed", __FILE__, __LINE__);
        return {};
    }
    // A profile of its own, so a LibreOffice already running for the user or another test is not asked.
    const QString profile = QUrl::fromLocalFile(folder + QStringLiteral("/profile")).toString();
    QProcess process;
    process.start(office, {QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--headless"),
                           QStringLiteral("--convert-to"), format, QStringLiteral("--outdir"),
                           folder + QStringLiteral("/text"), document});
    // Waits up to three minutes; on timeout the process is killed and waited for before failing,
    // so no converter outlives the test.
    if (!process.waitForFinished(180000)) {
        process.kill();
        process.waitForFinished();
        QTest::qFail("LibreOffice did not finish", __FILE__, __LINE__);
        return {};
    }
    const QString extension = format.section(u':', 0, 0);
    const QByteArray converted =
        fileBytes(folder + QStringLiteral("/text/") + QFileInfo(document).completeBaseName() + u'.' + extension);
    // An empty or missing result also counts as a failure, and LibreOffice's stderr goes into the
    // message.
    if (converted.isEmpty())
        QTest::qFail(qPrintable(QStringLiteral("LibreOffice converted nothing: ") +
                                QString::fromLocal8Bit(process.readAllStandardError())),
                     __FILE__, __LINE__);
    return converted;
}

// Page count of a PDF as pdfinfo reports it. Returns -1 when pdfinfo is missing or its output has
// no "Pages:" line, which is also the outcome after a timeout, since the wait's result is not
// checked.
int pdfPages(const QString &pdf)
{
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    if (pdfinfo.isEmpty()) {
        QTest::qFail("poppler's pdfinfo is needed to check PDF files and is not installed", __FILE__, __LINE__);
        return -1;
    }
    QProcess info;
    info.start(pdfinfo, {pdf});
    info.waitForFinished(60000);
    const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)\\n"))
                                              .match(QString::fromUtf8(info.readAllStandardOutput()));
    return pages.hasMatch() ? pages.captured(1).toInt() : -1;
}

} // namespace

class TestWorksheetCli : public QObject
{
    Q_OBJECT

private slots:
    void documentsLeaveAsShown()
    {
        // Hidden text stays behind, a list starting at 4 keeps its numbers and a picture goes along, in
        // an OpenDocument file as read by LibreOffice and in a PDF file.
        QTemporaryDir dir;
        QTextDocument document;
        QTextCursor cursor(&document);
        cursor.insertText(QStringLiteral("Shown "));
        QTextCharFormat hidden;
        hidden.setProperty(TextProperty::Hidden, true);
        cursor.insertText(QStringLiteral("secretword"), hidden);
        cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
        QTextListFormat list;
        list.setStyle(QTextListFormat::ListDecimal);
        // The list numbers from 4 through TextProperty::ListStart; both the text export and the
        // PDF must show "4." and "5.".
        list.setProperty(TextProperty::ListStart, 4);
        cursor.createList(list);
        cursor.insertText(QStringLiteral("fourth"));
        cursor.insertBlock();
        cursor.insertText(QStringLiteral("fifth"));
        cursor.insertBlock(QTextBlockFormat());
        // If the new block still belongs to the list, it is taken out, so the picture's paragraph
        // carries no number.
        if (QTextList *numbered = cursor.currentList())
            numbered->remove(cursor.block());
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::red);
        document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("red")), picture);
        QTextImageFormat image;
        image.setName(QStringLiteral("red"));
        cursor.insertImage(image);

        // Saved through DocumentFiles. The checks expect the hidden run to be left out of the file
        // while the document in memory keeps it.
        const QString odt = dir.filePath(QStringLiteral("lesson.odt"));
        QVERIFY(DocumentFiles::save(document, odt).ok());
        const QString text =
            normalised(QString::fromUtf8(officeConversion(odt, dir.path(), QStringLiteral("txt:Text (encoded):UTF8"))));
        QVERIFY2(text.contains(QStringLiteral("4.")) && text.contains(QStringLiteral("5.")), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("secretword")), qPrintable(text));
        // unzip -l lists the ODT archive's entries; a Pictures/ entry shows the image was packed
        // into the file.
        QProcess unzip;
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-l"), odt});
        QVERIFY(unzip.waitForFinished(30000));
        QVERIFY(QString::fromUtf8(unzip.readAllStandardOutput()).contains(QStringLiteral("Pictures/")));
        // The document itself is untouched.
        QVERIFY(document.toPlainText().contains(QStringLiteral("secretword")));

        const QString pdf = dir.filePath(QStringLiteral("lesson.pdf"));
        // Printed with the default page setup, then read back as text through pdftotext, whose "-"
        // sends the text to stdout.
        QVERIFY(writePdf(document, PageSetup{}, pdf, {}));
        QProcess pdftotext;
        pdftotext.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY(pdftotext.waitForFinished(30000));
        const QString printed = QString::fromUtf8(pdftotext.readAllStandardOutput()).simplified();
        // The numbers and the items after their tab come out as columns.
        QVERIFY2(printed.contains(QStringLiteral("4. 5.")) && printed.contains(QStringLiteral("fourth")),
                 qPrintable(printed));
        QVERIFY(!printed.contains(QStringLiteral("secretword")));
    }

    // Each row names the output file, whose extension picks the format, and says whether --cards
    // is passed.
    void officeReadsOurDocument_data()
    {
        QTest::addColumn<QString>("out");
        QTest::addColumn<bool>("cards");
        QTest::newRow("worksheet as ODT") << "Pflanzen.odt" << false;
        QTest::newRow("worksheet as RTF") << "Pflanzen.rtf" << false;
        QTest::newRow("cards as ODT") << "Karten.odt" << true;
        QTest::newRow("cards as RTF") << "Karten.rtf" << true;
    }

    // The command's output, as LibreOffice reads it, is compared with a document built in-process
    // from the same questionnaire. Any difference in content between the two paths, after
    // whitespace is collapsed, fails the case. The heading "Question" is what the command uses
    // without a settings file, as the cardHeading rows show.
    void officeReadsOurDocument()
    {
        QFETCH(QString, out);
        QFETCH(bool, cards);
        Folders folders;
        const QString quiz = folders.questionnaire();
        const QString document = folders.path(out);
        QStringList args{quiz, document};
        if (cards)
            args << QStringLiteral("--cards");
        const Run run = folders.run(args);
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        // Exit code 0 is not enough: stderr must also be empty, which is why run() sets
        // XDG_RUNTIME_DIR.
        QCOMPARE(run.err, QString());

        questionnaire::Questionnaire lines;
        QVERIFY(lines.read(quiz).ok());
        QTextDocument ours;
        richtext::buildQuizDocument(ours, lines.lines(), quiz,
                                    cards ? richtext::QuizLayout::Cards : richtext::QuizLayout::Worksheet,
                                    QStringLiteral("Question"));
        const QString office = QString::fromUtf8(officeConversion(document, folders.path(QStringLiteral("office")),
                                                                  QStringLiteral("txt:Text (encoded):UTF8")));
        QCOMPARE(normalised(office), normalised(ours.toPlainText()));
        // What the comparison rests on: the German wording, the rendered HTML and the inserted document.
        const QString text = normalised(office);
        // The phrases depend on the questionnaire above: question 2's two spellings joined by a
        // comma, question 3's HTML rendered with &amp; as &, question 4's inserted RTF text, and
        // question 1's file reference.
        for (const char *expected : {"2. Licht, Sonnenlicht", "3. Wer macht Zucker & Sauerstoff?",
                                     "4. Zelle.rtf Die Zelle mit Kern \u2014\u2014\u2014 a) Kern", "4. B",
                                     "Weitere Informationen enthält die Datei: Farben.rtf"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
        // Only the worksheet layout carries the spaced-out solutions heading.
        QCOMPARE(text.contains(QStringLiteral("L Ö S U N G E N")), !cards);
        // Every card's question page is headed "Question" (the header line's "Questionnaire" is no heading).
        QCOMPARE(text.count(QRegularExpression(QStringLiteral("\\bQuestion \\d\\. "))), cards ? 4 : 0);

        // The page breaks survive: a page for the header, then a question page and a solution page each.
        if (cards) {
            // LibreOffice turns the ODT or RTF file into a PDF in a folder of its own, apart from
            // the text conversion's output. One header page plus four questions times two pages
            // gives 9.
            const QString folder = folders.path(QStringLiteral("pages"));
            QVERIFY(!officeConversion(document, folder, QStringLiteral("pdf")).isEmpty());
            QCOMPARE(pdfPages(folder + QStringLiteral("/text/Karten.pdf")), 9);
        }
    }

    // Here the command writes the PDF itself, chosen by the .pdf extension, and the same 9 pages
    // must come out.
    void pdfCardsTakeAPageEach()
    {
        Folders folders;
        const QString pdf = folders.path(QStringLiteral("Karten.pdf"));
        const Run run = folders.run({folders.questionnaire(), pdf, QStringLiteral("--cards")});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        // The header page and a question page and a solution page for each of the four questions.
        QCOMPARE(pdfPages(pdf), 9);
        // Reads the page size from pdfinfo. A4 is about 595 by 842 points, and the pattern accepts
        // 841 or 842 with any decimals to allow for rounding.
        QProcess info;
        info.start(QStandardPaths::findExecutable(QStringLiteral("pdfinfo")), {pdf});
        QVERIFY(info.waitForFinished(60000));
        const QString output = QString::fromUtf8(info.readAllStandardOutput());
        // A4 portrait.
        QVERIFY2(
            output.contains(QRegularExpression(QStringLiteral("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts"))),
            qPrintable(output));
    }

    void cardHeadingFollowsTheSettings_data()
    {
        QTest::addColumn<QString>("language"); // settings line 3; "-" for no settings file
        QTest::addColumn<QString>("heading");
        QTest::newRow("no settings file") << "-"
                                          << "Question";
        QTest::newRow("English") << "English"
                                 << "Question";
        QTest::newRow("German") << "Deutsch"
                                << "Frage";
        QTest::newRow("German language file") << "german.lgex"
                                              << "Frage";
        QTest::newRow("language file gone") << "gone.lgex"
                                            << "Question";
    }

    // ".lgex" rows turn into absolute paths in the program folder, and only the "gone" row skips
    // writing the file.
    void cardHeadingFollowsTheSettings()
    {
        QFETCH(QString, language);
        QFETCH(QString, heading);
        Folders folders;
        if (language.endsWith(QLatin1String(".lgex"))) {
            language = folders.program() + u'/' + language;
            if (!language.endsWith(QLatin1String("gone.lgex"))) {
                QProcess write;
                write.start(kCli,
                            {QStringLiteral("language"), QStringLiteral("write"), QStringLiteral("german"), language});
                QVERIFY(write.waitForFinished(60000));
                QCOMPARE(write.exitCode(), 0);
            }
        }
        if (language != QLatin1String("-"))
            folders.settings({{3, language}});
        const QString out = folders.path(QStringLiteral("Karten.rtf"));
        const Run run = folders.run({folders.questionnaire(), out, QStringLiteral("--cards")});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QTextDocument doc;
        QVERIFY(richtext::RtfReader::read(fileBytes(out), &doc).ok());
        // Counts blocks whose whole text is the heading, so one per card is expected, four in all.
        int headings = 0;
        for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
            headings += block.text() == heading;
        QCOMPARE(headings, 4);
    }

    // Each row picks a questionnaire, an output path, an extra argument and a fragment stderr must
    // contain. "good" is the generated questionnaire, "bad" one with a header for another version,
    // and "missing" a path that is never written.
    void refusals_data()
    {
        QTest::addColumn<QString>("what"); // which questionnaire
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("message");

        QTest::newRow("no questionnaire header") << "bad"
                                                 << "out.rtf"
                                                 << ""
                                                 << "This is no valid questionnaire!\n";
        QTest::newRow("questionnaire missing") << "missing"
                                               << "out.rtf"
                                               << ""
                                               << "Could not find the file:\n";
        QTest::newRow("unknown output type") << "good"
                                             << "out.doc"
                                             << ""
                                             << "unknown document type";
        QTest::newRow("unknown option") << "good"
                                        << "out.rtf"
                                        << "--cars"
                                        << "usage: examora-cli worksheet";
        QTest::newRow("no folder for the output") << "good"
                                                  << "none/out.odt"
                                                  << ""
                                                  << "Cannot write";
        QTest::newRow("no folder for the PDF") << "good"
                                               << "none/out.pdf"
                                               << ""
                                               << "Cannot write";
    }

    void refusals()
    {
        QFETCH(QString, what);
        QFETCH(QString, out);
        QFETCH(QString, option);
        QFETCH(QString, message);
        Folders folders;
        // The generated questionnaire is always written, which also creates the quiz folder that
        // the other rows' paths point into.
        QString quiz = folders.questionnaire();
        if (what == QLatin1String("bad")) {
            quiz = folders.path(QStringLiteral("quiz/Bad.qze"));
            // A header line for another version followed by three lines; the command must reject
            // it as no valid questionnaire.
            QVERIFY(base::writeLines1252(quiz,
                                         {QStringLiteral("** Questionnaire for Quiz Version 3.0 **"),
                                          QStringLiteral("t"), QStringLiteral("a"), QStringLiteral("MS Sans Serif")}));
        } else if (what == QLatin1String("missing")) {
            quiz = folders.path(QStringLiteral("quiz/None.qze"));
        }
        // An earlier document of that name stays as it was.
        const QString target = folders.path(out);
        // "none/" targets have no folder, and for those no file may appear. For the rest, a
        // pre-written "earlier" must survive the refusal.
        const bool folderThere = QFileInfo(target).absoluteDir().exists();
        if (folderThere)
            QVERIFY(writeBytes(target, "earlier"));
        QStringList args{quiz, target};
        if (!option.isEmpty())
            args << option;
        const Run run = folders.run(args);
        // Every refusal exits with code 2, whichever check failed.
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        if (folderThere)
            QCOMPARE(fileBytes(target), QByteArray("earlier"));
        else
            QVERIFY(!QFileInfo::exists(target));
    }

    // An unknown command group must print the general usage, and that usage has to include the
    // worksheet line with its --cards option.
    void usageBesideTheOthers()
    {
        QProcess process;
        process.start(kCli, {QStringLiteral("no-such-group")});
        QVERIFY(process.waitForFinished(60000));
        QVERIFY(QString::fromUtf8(process.readAllStandardError())
                    .contains(QStringLiteral("examora-cli worksheet QUESTIONNAIRE OUT [--cards]")));
    }
};

QTEST_MAIN(TestWorksheetCli)
#include "test_worksheet_cli.moc"
