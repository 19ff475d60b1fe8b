/*
 * Builds a printable document from a questionnaire's lines, either as a worksheet with all
 * questions followed by all solutions, or as cards that put each question and each solution on a
 * page of its own. A Builder holds one cursor that always appends at the end, together with
 * paragraph settings that persist until changed, so the order of assignments before each
 * paragraph() call decides its spacing, indent and alignment. The fixed wording is chosen by the
 * questionnaire file's suffix. Documents that questions or answers refer to, and lines that are
 * HTML themselves, are inserted in place with their pictures renamed and supplied as resources.
 */
#include "QuizDocument.h"

#include <array>
#include <optional>

#include <QFileInfo>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QUrl>

#include "DocumentFiles.h"
#include "LocalResources.h"
#include "RtfReader.h"
#include "SymbolFont.h"
#include "base/core/TextFile.h"
#include "questionnaire/core/Documents.h"
#include "questionnaire/core/MarkerLine.h"
#include "questionnaire/core/Questionnaire.h"
#include "questionnaire/core/SpecialFont.h"

namespace examora::richtext {

namespace {

using questionnaire::Questionnaire;

/** The fixed wording of the document, in the questionnaire's language (not the interface's). */
struct Labels
{
    QString questions;
    QString hint;
    QString solutions;
    QString orWord;
    QString answerTextLead;
    QString explanationLead;
};

// Any other suffix, including an uppercase one, falls through to the English wording at the end.
Labels labelsFor(const QString &path)
{
    // Exact comparison: a questionnaire saved as ".QZD" gets the English wording.
    if (path.endsWith(QLatin1String(".qzd")))
        return {QStringLiteral("F R A G E N"),     QStringLiteral("Tip"),
                QStringLiteral("L Ö S U N G E N"), QStringLiteral(", oder "),
                QStringLiteral("Übrigens: "),      QStringLiteral("Weitere Informationen enthält die Datei: ")};
    if (path.endsWith(QLatin1String(".qzf")))
        // ‘ is the left single quotation mark, 0x91 in Windows-1252.
        return {QStringLiteral("Q U E S T I O N S"), QStringLiteral("Avis"),
                QStringLiteral("S O L U T I O N S"), QStringLiteral(", ou "),
                QStringLiteral("D\u2018ailleurs: "), QStringLiteral("Pour plus de l\u2018inforrmation, voyez: ")};
    if (path.endsWith(QLatin1String(".qzs")))
        return {QStringLiteral("P R E G U N T A S"),   QStringLiteral("Ayuda"),
                QStringLiteral("R E S P U E S T A S"), QStringLiteral(", o "),
                QStringLiteral("A propósito: "),       QStringLiteral("Para información adicional vea: ")};
    return {QStringLiteral("Q U E S T I O N S"), QStringLiteral("Hint"),
            QStringLiteral("S O L U T I O N S"), QStringLiteral(", or "),
            QStringLiteral("By the way: "),      QStringLiteral("For additional information see: ")};
}

/** Document lengths are pixels at 96 dots per inch; the layout is given in points. */
constexpr double points(double pt)
{
    // Example: 12 pt becomes 16 pixels, 38 pt about 50.7.
    return pt * 96.0 / 72.0;
}

/** Paragraph settings stay in force until changed, as in a word processor's ruler. */
struct ParagraphSettings
{
    Qt::Alignment alignment = Qt::AlignLeft;
    double spaceBefore = 0;
    double spaceAfter = 0;
    double hangingIndent = 0;
};

/** Character settings are given for each text anew. */
struct Chars
{
    double size = 11;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

// Bold keeps the default size of 11 and sets only the weight.
constexpr Chars Plain{};
constexpr Chars Bold{11, true};

// Three em dashes close an inserted document, marking where the referenced file's content ends.
const QString EmDashes = QString(3, QChar(0x2014));

class Builder
{
public:
    // Members initialise in declaration order, so m_questionnaire is built from the lines before
    // m_font reads its title and font.
    Builder(QTextDocument &document, const QStringList &lines, const QString &path, const QString &questionHeading)
        : m_document(document), m_cursor(&document), m_questionnaire(lines), m_labels(labelsFor(path)),
          m_folder(QFileInfo(path).absolutePath()), m_questionHeading(questionHeading),
          m_font(questionnaire::specialFont(m_questionnaire.title(), m_questionnaire.font()))
    {
    }

    // The header leaves spaceAfter at 12, so it is reset before the heading; the empty paragraph
    // with 12 pt before it separates questions from solutions.
    void worksheet()
    {
        header();
        m_paragraph.spaceAfter = 0;
        paragraph(m_labels.questions, Bold);
        const int n = m_questionnaire.questionCount();
        for (int k = 1; k <= n; ++k)
            question(k, 3);
        m_paragraph.spaceBefore = 12;
        paragraph(QString(), Plain);
        paragraph(m_labels.solutions, Bold);
        for (int k = 1; k <= n; ++k)
            solution(k, 12, 2);
    }

    // Each card sets its spacing and alignment afresh, since the previous card's solution left
    // other values in force.
    void cards()
    {
        header();
        m_paragraph.spaceAfter = 0;
        const int n = m_questionnaire.questionCount();
        for (int k = 1; k <= n; ++k) {
            // The break flag is taken by the next paragraph started, here the heading, so every
            // question begins a new page.
            m_breakBefore = true;
            m_paragraph.spaceBefore = 0;
            m_paragraph.alignment = Qt::AlignHCenter;
            m_paragraph.spaceAfter = 6;
            paragraph(m_questionHeading, Plain);
            m_paragraph.alignment = Qt::AlignLeft;
            question(k, 6);
            // The solution's first paragraph, its number line, takes this break, so each solution
            // lands on its own page.
            m_breakBefore = true;
            solution(k, 10, 6);
            m_paragraph.spaceBefore = 0;
        }
    }

private:
    void header()
    {
        m_paragraph.alignment = Qt::AlignHCenter;
        m_paragraph.spaceAfter = 12;
        paragraph(m_questionnaire.line(0), Chars{11, true, false, true});
        m_paragraph.alignment = Qt::AlignLeft;
        paragraph(m_questionnaire.title(), Chars{13, true});
        paragraph(m_questionnaire.author(), Plain);
        paragraph(QString(), Plain);
    }

    // hintSpaceBefore is the gap above the hint: 3 pt on worksheets, 6 on cards.
    void question(int k, double hintSpaceBefore)
    {
        m_paragraph.spaceBefore = 10;
        // The 38 pt hanging indent stays in force for the answers and hint too, so their prefixes
        // and text line up with the question's.
        m_paragraph.hangingIndent = 38;
        m_paragraph.spaceAfter = 4;
        addQuizText(m_questionnaire.question(k), m_font.question, QString::number(k) + QLatin1String(".      "), Bold);
        m_paragraph.spaceAfter = 0;
        m_paragraph.spaceBefore = 0;
        // A choice question lists its answers with letter prefixes; a typed one gets an empty line
        // and a dotted line to write on.
        if (!questionnaire::marker::isTyped(m_questionnaire.marker(k))) {
            static const std::array<QString, 4> prefixes{QStringLiteral("a)      "), QStringLiteral("b)      "),
                                                         QStringLiteral("c)      "), QStringLiteral("d)      ")};
            for (int choice = 0; choice < 4; ++choice) {
                const QString answer = m_questionnaire.answer(k, choice);
                // A and B always stand, even empty; C and D only when the question has them.
                if (choice >= 2 && answer.isEmpty())
                    continue;
                addQuizText(answer, m_font.answers, prefixes[choice], Plain);
            }
        } else {
            paragraph(QString(), Plain);
            paragraph(QStringLiteral("\t:  . . . ."), Plain);
        }
        // A hint is printed only when present, in italics, with the label in the questionnaire's
        // language.
        if (const QString hint = m_questionnaire.hint(k); !hint.isEmpty()) {
            m_paragraph.spaceBefore = hintSpaceBefore;
            paragraph(m_labels.hint + QLatin1String(": ") + hint, Chars{11, false, true});
        }
    }

    // The 12 pt hanging indent with its implied tab stop lines the text after "k.<tab>" up at the
    // indent.
    void solution(int k, double spaceBefore, double answerTextSpaceBefore)
    {
        m_paragraph.spaceBefore = spaceBefore;
        m_paragraph.hangingIndent = 12;
        const bool typed = questionnaire::marker::isTyped(m_questionnaire.marker(k));
        startParagraph(Bold);
        append(QString::number(k) + QLatin1String(".\t"), Bold, false);
        // The special font applies only to typed answers; the letters of a choice question are
        // plain text.
        append(solutionText(k), Bold, typed && m_font.answers);
        // The answer-text paragraph takes this gap; it is then reset, so the explanation gets it
        // only when there is no answer text.
        m_paragraph.spaceBefore = answerTextSpaceBefore;
        if (const QString text = m_questionnaire.answerText(k); !text.isEmpty()) {
            paragraph(m_labels.answerTextLead + text, Plain);
            m_paragraph.spaceBefore = 0;
        }
        if (const QString explanation = m_questionnaire.explanation(k); !explanation.isEmpty())
            paragraph(m_labels.explanationLead + explanation, Plain);
    }

    /** The correct answers: letters for a choice question, the accepted texts for a typed one. */
    QString solutionText(int k) const
    {
        const QString marker = m_questionnaire.marker(k);
        // Typed: answer 0, then answers 2 and 3 after commas, and answer 1 last after the or-word.
        // Answers "x", "y", "z" and "" give "x, z, or y" in English.
        if (questionnaire::marker::isTyped(marker)) {
            QString text = m_questionnaire.answer(k, 0);
            for (int choice : {2, 3})
                if (const QString answer = m_questionnaire.answer(k, choice); !answer.isEmpty())
                    text += QLatin1String(", ") + answer;
            if (const QString b = m_questionnaire.answer(k, 1); !b.isEmpty())
                text += m_labels.orWord + b;
            return text;
        }
        // From the marker's last digit back to its first, the first one's letter led by the or-word:
        // "013" reads "D, B, or A".
        const auto letter = [](QChar digit) -> std::optional<QChar> {
            if (digit >= u'0' && digit <= u'3')
                return QChar(u'A' + (digit.unicode() - u'0'));
            return std::nullopt;
        };
        QStringList letters;
        // Digits outside 0 to 3 are skipped. A one-digit marker "2" leaves no letters here and
        // gives just "C" below, without the or-word.
        for (qsizetype i = marker.size() - 1; i >= 1; --i)
            if (const auto l = letter(marker.at(i)))
                letters << QString(*l);
        QString text = letters.join(QLatin1String(", "));
        if (!marker.isEmpty()) {
            if (const auto first = letter(marker.at(0)))
                text += (text.isEmpty() ? QString() : m_labels.orWord) + *first;
        }
        return text;
    }

    /** AddQuizText: a question or answer line with its prefix, and the document it names if any. */
    void addQuizText(const QString &line, bool special, const QString &prefix, const Chars &chars)
    {
        startParagraph(chars);
        append(prefix, chars, false);
        // An HTML line is inserted as content in place of its text, with no document reference
        // looked up afterwards.
        if (questionnaire::isHtmlLine(line)) {
            // A line that is HTML is its own page: it may reach no file, only data it carries.
            QTextDocument page;
            // An empty folder gives the page no place to load files from; text without a size
            // takes the line's size.
            LocalResources(QString()).setHtml(&page, line);
            insertDocument(page, chars.size);
            return;
        }
        append(line, chars, special);
        // Only references to RTF or HTML files add content; any other line stays as typed.
        const questionnaire::DocumentReference reference = questionnaire::documentReference(m_folder, line);
        if (reference.kind != questionnaire::DocumentReference::Kind::Rtf &&
            reference.kind != questionnaire::DocumentReference::Kind::Html)
            return;
        // An unreadable file, or one over the size limit, is skipped silently, and so is RTF that
        // fails to parse, leaving just the line.
        const std::optional<QByteArray> bytes = base::readRegularFile(reference.path, LocalResources::MaxBytes);
        if (!bytes)
            return;
        QTextDocument content;
        if (reference.kind == questionnaire::DocumentReference::Kind::Rtf) {
            if (!RtfReader::read(*bytes, &content).ok())
                return;
        } else {
            const QString folder = QFileInfo(reference.path).absolutePath();
            // The trailing slash makes the folder the base, so relative links in the HTML resolve
            // inside it.
            DocumentFiles::readHtml(*bytes, QUrl::fromLocalFile(folder + u'/'), &content);
        }
        // The referenced content gets a fresh paragraph and keeps the sizes the file gives, since
        // baseSize 0 adds none.
        startParagraph(Plain);
        insertDocument(content, 0);
        paragraph(EmDashes, Plain);
    }

    /**
     * Copies all of `source` to the cursor with its formats and pictures. The pictures are renamed, so
     * that two documents' pictures of one name stay apart, and handed over as resources, so that the
     * document never looks for them itself. baseSize, when set, is the size of text the source gives none.
     */
    void insertDocument(QTextDocument &source, double baseSize)
    {
        // The counter makes each insertion's prefix distinct, e.g. "quizdocument1:" then
        // "quizdocument2:", so pictures of one name from two documents map to different resources.
        const QString prefix = QStringLiteral("quizdocument%1:").arg(++m_insertions);
        QSet<QString> names;
        for (QTextBlock block = source.begin(); block.isValid(); block = block.next()) {
            for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                QTextCharFormat format = fragment.charFormat();
                bool changed = false;
                // A base size fills in only where neither a point nor a pixel size is set, leaving
                // explicitly sized text as it is.
                if (baseSize > 0 && !format.hasProperty(QTextFormat::FontPointSize) &&
                    !format.hasProperty(QTextFormat::FontPixelSize)) {
                    format.setFontPointSize(baseSize);
                    changed = true;
                }
                if (format.isImageFormat()) {
                    QTextImageFormat image = format.toImageFormat();
                    // Unnamed pictures are left as they are; only named ones are collected for
                    // copying as resources.
                    if (!image.name().isEmpty()) {
                        names.insert(image.name());
                        image.setName(prefix + image.name());
                        format = image;
                        changed = true;
                    }
                }
                // The source itself is reformatted through a selection over the fragment, so the
                // copied fragment carries the new sizes and names.
                if (changed) {
                    QTextCursor select(&source);
                    select.setPosition(fragment.position());
                    select.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
                    select.setCharFormat(format);
                }
            }
        }
        for (const QString &name : std::as_const(names)) {
            const QVariant picture = source.resource(QTextDocument::ImageResource, QUrl(name));
            // The resources are registered under the prefixed names before the fragment arrives; a
            // picture the source cannot supply is replaced by the refused-picture image.
            m_document.addResource(QTextDocument::ImageResource, QUrl(prefix + name),
                                   picture.isNull() ? QVariant(LocalResources::refusedPicture()) : picture);
        }
        m_cursor.insertFragment(QTextDocumentFragment(&source));
    }

    QTextCharFormat charFormat(const Chars &chars) const
    {
        QTextCharFormat format;
        format.setFontPointSize(chars.size);
        format.setFontWeight(chars.bold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(chars.italic);
        format.setFontUnderline(chars.underline);
        return format;
    }

    /** Starts a paragraph with the settings in force (the first one reuses the empty document's block). */
    void startParagraph(const Chars &chars)
    {
        QTextBlockFormat block;
        block.setAlignment(m_paragraph.alignment);
        block.setTopMargin(points(m_paragraph.spaceBefore));
        block.setBottomMargin(points(m_paragraph.spaceAfter));
        block.setLeftMargin(points(m_paragraph.hangingIndent));
        // A negative first-line indent equal to the left margin makes a hanging paragraph: the
        // prefix starts at the margin, and wrapped lines start at the indent.
        block.setTextIndent(-points(m_paragraph.hangingIndent));
        // A word processor puts an implied tab stop at the hanging indent: "1.<tab>text" lines up there.
        if (m_paragraph.hangingIndent > 0)
            block.setTabPositions({QTextOption::Tab(points(m_paragraph.hangingIndent), QTextOption::LeftTab)});
        if (m_breakBefore)
            block.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        // The flag is cleared once used, so only the first paragraph after it is set begins a new
        // page.
        m_breakBefore = false;
        m_cursor.movePosition(QTextCursor::End);
        // Reusing the cleared document's only block for the first paragraph keeps the document
        // from starting with an empty line.
        if (m_started) {
            m_cursor.insertBlock(block, charFormat(chars));
        } else {
            m_cursor.setBlockFormat(block);
            m_cursor.setBlockCharFormat(charFormat(chars));
            m_started = true;
        }
    }

    void append(const QString &text, const Chars &chars, bool special)
    {
        // Empty text inserts nothing, so no empty run with its own format is left behind.
        if (text.isEmpty())
            return;
        QTextCharFormat format = charFormat(chars);
        // The special font applies only when it names a family; otherwise the text keeps the
        // default font.
        if (special && !m_font.family.isEmpty()) {
            format.setFontFamilies(QStringList{m_font.family});
            // The Symbol font draws Greek letters for the line's bytes; the document holds what it draws.
            m_cursor.insertText(m_font.symbolCharset ? symbolfont::drawn(text) : text, format);
            return;
        }
        m_cursor.insertText(text, format);
    }

    void paragraph(const QString &text, const Chars &chars)
    {
        startParagraph(chars);
        append(text, chars, false);
    }

    QTextDocument &m_document;
    QTextCursor m_cursor;
    const Questionnaire m_questionnaire;
    const Labels m_labels;
    const QString m_folder;
    const QString m_questionHeading;
    const questionnaire::SpecialFont m_font;
    // The paragraph settings in force; each startParagraph reads all of them.
    ParagraphSettings m_paragraph;
    bool m_breakBefore = false;
    bool m_started = false;
    // Counts insertDocument calls, giving each its own picture prefix.
    int m_insertions = 0;
};

} // namespace

void buildQuizDocument(QTextDocument &document, const QStringList &lines, const QString &path, QuizLayout layout,
                       const QString &questionHeading)
{
    // Building runs with undo off, so it is not one long undoable edit and earlier history is
    // discarded; the previous setting is restored at the end.
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    document.clear();
    Builder builder(document, lines, path, questionHeading);
    if (layout == QuizLayout::Cards)
        builder.cards();
    else
        builder.worksheet();
    document.setUndoRedoEnabled(undo);
    // The built document is new content that has not been saved, hence modified.
    document.setModified(true);
}

QString quizDocumentName(const QString &questionnairePath)
{
    const QString suffix = QFileInfo(questionnairePath).suffix();
    if (suffix.isEmpty())
        return questionnairePath + QLatin1String(".rtf");
    // Only the suffix changes: "quiz.qzd" becomes "quiz.rtf", and a name with no suffix gets
    // ".rtf" appended.
    return questionnairePath.chopped(suffix.size()) + QLatin1String("rtf");
}

} // namespace examora::richtext
