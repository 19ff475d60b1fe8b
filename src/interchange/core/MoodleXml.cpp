/*
 * Reads and writes the Moodle XML quiz format for the interchange drafts. Reading decodes the
 * bytes into one kept string. QuizReader then walks the <question> elements of <quiz> and hands
 * each one to a QuestionReader, which fills a DraftQuestion and finishes it by type; any question
 * it cannot read goes into the report as refused. When the XML breaks, a fresh reader restarts at
 * the next question tag in the kept string. Writing goes the other way through QuizWriter, one
 * <question> per draft, turning file references into the @@PLUGINFILE@@ form and embedding the
 * files as base64.
 */
#include "interchange/core/MoodleXml.h"

#include <algorithm>
#include <memory>
#include <optional>

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include "base/core/InterfaceTexts.h"
#include "interchange/core/Interchange.h"
#include "questionnaire/core/CharacterReferences.h"

namespace examora::interchange {

using base::InterfaceTexts;

namespace {

// Prefix of a file reference in Moodle HTML: the reader strips it down to the bare file name, and
// the writer puts it back in front of the percent-encoded name.
const QString kPluginFile = QStringLiteral("@@PLUGINFILE@@/");

/** The text of a file of unknown encoding: a byte-order mark or the declaration decides, else UTF-8. */
QString decodeXml(const QByteArray &data)
{
    // A byte-order mark decides first; the expected first character '<' also lets Qt recognise
    // UTF-16 and UTF-32 without one.
    if (const auto bom = QStringConverter::encodingForData(data, u'<')) {
        QStringDecoder decoder(*bom);
        return decoder.decode(data);
    }
    static const QRegularExpression declared(QStringLiteral(R"(^\s*<\?xml[^>]*encoding\s*=\s*["']([^"']+)["'])"));
    // Only the first 200 bytes are searched for the declaration. They are read as Latin-1, which
    // keeps the ASCII of the declaration intact in any ASCII-based encoding.
    const auto match = declared.match(QString::fromLatin1(data.left(200)));
    if (match.hasMatch()) {
        QStringDecoder decoder(match.captured(1).toLatin1().constData());
        // A name Qt does not know gives an invalid decoder, and the text falls through to UTF-8.
        if (decoder.isValid())
            return decoder.decode(data);
    }
    QStringDecoder utf8(QStringConverter::Utf8);
    return utf8.decode(data);
}

TextFormat formatOf(const QString &moodleFormat)
{
    // Any other value, "plain_text" or an unknown name, is taken as plain text.
    if (moodleFormat == u"html")
        return TextFormat::Html;
    if (moodleFormat == u"markdown")
        return TextFormat::Markdown;
    return TextFormat::Plain;
}

/** A name as a person reads it in the report: tags dropped, spaces collapsed, shortened. */
QString shortName(const QString &text)
{
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    QString plain = QString(text).remove(tags).simplified();
    // More than 60 characters keep 57 and add an ellipsis, 58 in all.
    if (plain.size() > 60)
        plain = plain.left(57) + QStringLiteral("…");
    return plain;
}

/**
 * A text of a Moodle text element in our terms. The "Moodle auto-format" is plain text in which HTML
 * tags are allowed and line breaks are kept; with markup in it, it is HTML with the breaks written out.
 */
DraftText draftText(const QString &text, const QString &moodleFormat)
{
    if (moodleFormat.isEmpty() || moodleFormat == u"moodle_auto_format" || moodleFormat == u"moodle") {
        // Markup means an opening tag ("<b", "</", "<!") or an entity such as "&amp;". "a < b" has
        // neither and stays plain, while "a<br>b" becomes HTML with each newline also written as
        // <br>.
        static const QRegularExpression markup(QStringLiteral(R"(<[a-zA-Z/!]|&[#a-zA-Z0-9]+;)"));
        if (!text.contains(markup))
            return {text, TextFormat::Plain};
        QString html = text;
        html.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', QStringLiteral("<br>"));
        return {html, TextFormat::Html};
    }
    return {text, formatOf(moodleFormat)};
}

/** Plain text as HTML source. */
QString plainAsHtml(const QString &text)
{
    QString html = text.toHtmlEscaped();
    html.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', QStringLiteral("<br>"));
    return html;
}

/** Two texts as one, joined by a space; nothing when a Markdown text would have to meet another format. */
std::optional<DraftText> joined(const DraftText &a, const DraftText &b)
{
    // An empty side gives the other unchanged, whatever its format. Texts of the same format join
    // as they are, and plain meeting HTML is escaped into HTML first.
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    if (a.format == b.format)
        return DraftText{a.text + u' ' + b.text, a.format};
    if (a.format == TextFormat::Markdown || b.format == TextFormat::Markdown)
        return std::nullopt;
    const auto html = [](const DraftText &t) { return t.format == TextFormat::Html ? t.text : plainAsHtml(t.text); };
    return DraftText{html(a) + u' ' + html(b), TextFormat::Html};
}

/** Moodle's own default texts for the combined feedback, which say nothing a quiz does not say itself. */
bool isDefaultCombinedFeedback(const QString &text)
{
    static const QSet<QString> defaults{
        QStringLiteral("your answer is correct."),
        QStringLiteral("your answer is partially correct."),
        QStringLiteral("your answer is incorrect."),
        QStringLiteral("die antwort ist richtig."),
        QStringLiteral("die antwort ist teilweise richtig."),
        QStringLiteral("die antwort ist falsch."),
    };
    // The text is compared without tags, with spaces collapsed and in lower case. An empty
    // feedback counts as a default too, so it is neither kept nor reported.
    const QString plain = shortName(text).toLower();
    return plain.isEmpty() || defaults.contains(plain);
}

/** Something wrong inside one question; the rest of the file is read on. */
struct Damage
{
    // The reason, already in the interface language, that becomes the question's not-read entry in
    // the report.
    QString what;
};

/** Reads one <question> element; the reader stands on its start tag. */
class QuestionReader
{
public:
    // Holds the caller's reader and draft by reference. The draft is filled while reading, so on
    // failure it already holds the title and text that name it in the report.
    QuestionReader(QXmlStreamReader &xml, DraftQuestion &question) : m_xml(xml), m_q(question) {}

    /** False when the question is damaged (damage() says why) or the XML broke inside it. */
    bool read(const QString &type)
    {
        // Every branch must consume its whole element, so the loop stays among the question's
        // children and ends at </question>.
        while (m_xml.readNextStartElement()) {
            const auto name = m_xml.name();
            if (name == u"name")
                m_q.title = readText().text.simplified();
            else if (name == u"questiontext")
                m_q.text = readText();
            else if (name == u"generalfeedback")
                m_q.generalFeedback = readText();
            else if (name == u"answer")
                readAnswer();
            else if (name == u"hint") {
                const DraftText hint = readText();
                if (!hint.isEmpty())
                    m_q.hints << hint;
            } else if (name == u"single")
                m_q.singleAnswer = isTrue(m_xml.readElementText());
            else if (name == u"usecase")
                m_q.caseSensitive = isTrue(m_xml.readElementText());
            else if (name == u"correctfeedback")
                m_correctFeedback = readText();
            else if (name == u"partiallycorrectfeedback" || name == u"incorrectfeedback")
                m_otherFeedback << readText();
            else if (isIgnored(name))
                m_xml.skipCurrentElement();
            else {
                // An unknown element is reported only when it holds text, and only once per name
                // however often it appears.
                const QString element = name.toString();
                const QString content = readContent();
                if (!content.trimmed().isEmpty() && !m_unknown.contains(element))
                    m_unknown << element;
            }
        }
        // Broken XML sets no damage; the caller tells the two cases apart and reports the parse
        // error instead.
        if (m_xml.hasError())
            return false;
        // A damaged answer skips finishing. finish can still set damage itself (a true/false
        // question with the wrong answer count), so the result is read only afterwards.
        if (!m_damage)
            finish(type);
        return !m_damage;
    }

    std::optional<Damage> damage() const { return m_damage; }

private:
    static bool isTrue(const QString &value)
    {
        // Only "true" or "1" count, trimmed and in any case; anything else, "yes" included, is
        // false.
        const QString v = value.trimmed().toLower();
        return v == u"true" || v == u"1";
    }

    static bool isIgnored(QStringView name)
    {
        // Marks, order and numbering of the answers, and the platform's own bookkeeping: our quiz has its
        // own settings for all of these.
        static const QSet<QString> ignored{
            QStringLiteral("defaultgrade"),   QStringLiteral("penalty"),
            QStringLiteral("hidden"),         QStringLiteral("idnumber"),
            QStringLiteral("shuffleanswers"), QStringLiteral("answernumbering"),
            QStringLiteral("shownumcorrect"), QStringLiteral("showstandardinstruction"),
            QStringLiteral("tags"),           QStringLiteral("category"),
            QStringLiteral("info"),
        };
        return ignored.contains(name.toString());
    }

    /** The content of the current element as source text, child elements written back as markup. */
    QString readContent()
    {
        // Called right after an element's start tag. It reads to the matching end tag, tracked by
        // depth, and leaves the reader there.
        QString out;
        int depth = 0;
        while (!m_xml.atEnd()) {
            switch (m_xml.readNext()) {
            // Child elements are rebuilt as tags with escaped attribute values; an empty element
            // comes back as an opening and a closing tag.
            case QXmlStreamReader::StartElement:
                ++depth;
                out += u'<' + m_xml.qualifiedName().toString();
                for (const auto &a : m_xml.attributes())
                    out += u' ' + a.qualifiedName().toString() + QStringLiteral("=\"") +
                           a.value().toString().toHtmlEscaped() + u'"';
                out += u'>';
                break;
            case QXmlStreamReader::EndElement:
                if (depth == 0)
                    return out;
                --depth;
                out += QStringLiteral("</") + m_xml.qualifiedName().toString() + u'>';
                break;
            case QXmlStreamReader::Characters:
                // Inside markup written as elements the characters are HTML again; at the top they are
                // the source itself (escaped once for XML, or in a CDATA section).
                out += depth == 0 ? m_xml.text().toString() : m_xml.text().toString().toHtmlEscaped();
                break;
            case QXmlStreamReader::EntityReference:
                // An entity the reader leaves unresolved is written back as its reference rather
                // than lost.
                out += u'&' + m_xml.name().toString() + u';';
                break;
            default:
                break;
            }
        }
        return out;
    }

    /** A text element (<questiontext format="html"><text>…</text><file …/></questiontext>) and its files. */
    DraftText readText()
    {
        // The format attribute belongs to the start tag the reader stands on, so it is taken
        // before the reader moves into the children.
        const QString format = m_xml.attributes().value(QLatin1String("format")).toString();
        QString text;
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == u"text")
                text = readContent();
            else if (m_xml.name() == u"file")
                readFile();
            else
                m_xml.skipCurrentElement();
        }
        // Files inside the text element have already joined the question's files; the text is then
        // classified and its plugin-file references shortened.
        return withPluginFiles(draftText(text, format));
    }

    void readFile()
    {
        const auto attributes = m_xml.attributes();
        // Only the last part of the given name is kept, so a name with folders becomes a bare file
        // name.
        const QString name = QFileInfo(attributes.value(QLatin1String("name")).toString()).fileName();
        const QString encoding = attributes.value(QLatin1String("encoding")).toString();
        // readElementText consumes the element; base64 is ASCII, so Latin-1 keeps its bytes.
        const QByteArray content = m_xml.readElementText().toLatin1();
        if (name.isEmpty() || name.startsWith(u'.'))
            return leaveOut(
                InterfaceTexts::byLanguage(u"a file without a usable name", u"eine Datei ohne brauchbaren Namen"));
        // Decoding aborts on any character outside base64, and any encoding other than "base64" is
        // refused as well.
        const auto decoded = QByteArray::fromBase64Encoding(content, QByteArray::AbortOnBase64DecodingErrors);
        if (encoding != u"base64" || !decoded)
            return leaveOut(InterfaceTexts::format(
                InterfaceTexts::byLanguage(u"the file \"%s\" (not readable)", u"die Datei „%s“ (nicht lesbar)"),
                {name}));
        // Names compare without case. The same name with the same bytes is a silent repeat; with
        // other bytes it is reported, and the first file stays.
        for (const DraftFile &file : std::as_const(m_q.files)) {
            if (file.name.compare(name, Qt::CaseInsensitive) != 0)
                continue;
            if (file.data != *decoded)
                leaveOut(InterfaceTexts::format(
                    InterfaceTexts::byLanguage(u"a second, different file \"%s\"", u"eine zweite, andere Datei „%s“"),
                    {name}));
            return;
        }
        m_q.files << DraftFile{name, *decoded};
    }

    /** "@@PLUGINFILE@@/sub/my%20pic.png" in HTML becomes "my pic.png", the name the file gets beside us. */
    static DraftText withPluginFiles(DraftText text)
    {
        if (text.format == TextFormat::Plain || !text.text.contains(kPluginFile))
            return text;
        // A reference ends at a quote, whitespace, an angle bracket or a closing parenthesis,
        // which covers attribute values and Markdown links.
        static const QRegularExpression reference(QStringLiteral(R"(@@PLUGINFILE@@/([^"'\s<>)]*))"));
        QString out;
        qsizetype last = 0;
        for (auto it = reference.globalMatch(text.text); it.hasNext();) {
            const auto match = it.next();
            out += QStringView(text.text).mid(last, match.capturedStart() - last);
            // The path is percent-decoded, cut to its last part and escaped:
            // "@@PLUGINFILE@@/a%26b.png" becomes "a&amp;b.png".
            const QString path = QUrl::fromPercentEncoding(match.captured(1).toUtf8());
            out += QFileInfo(path).fileName().toHtmlEscaped();
            last = match.capturedEnd();
        }
        out += QStringView(text.text).mid(last);
        text.text = out;
        return text;
    }

    void readAnswer()
    {
        const auto attributes = m_xml.attributes();
        const QString format = attributes.value(QLatin1String("format")).toString();
        DraftAnswer answer;
        // Moodle gives the share in percent: "50" becomes 0.5 and "-33.333" becomes -0.33333. A
        // fraction that is no number damages the question, but the body is still read so the
        // reader stays in place.
        const QString fraction = attributes.value(QLatin1String("fraction")).toString().trimmed();
        if (!fraction.isEmpty()) {
            bool ok = false;
            answer.fraction = fraction.toDouble(&ok) / 100.0;
            if (!ok) {
                m_damage = Damage{
                    InterfaceTexts::format(InterfaceTexts::byLanguage(u"the weight \"%s\" of an answer is no number",
                                                                      u"das Gewicht „%s“ einer Antwort ist keine Zahl"),
                                           {fraction})};
            }
        }
        QString text;
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == u"text")
                text = readContent();
            else if (m_xml.name() == u"file")
                readFile();
            else if (m_xml.name() == u"feedback")
                answer.feedback = readText();
            else
                m_xml.skipCurrentElement(); // a tolerance of a numerical answer and the like
        }
        // The answer goes in even when the question is damaged, because a damaged question is
        // refused whole anyway.
        answer.text = withPluginFiles(draftText(text, format));
        m_q.answers << answer;
    }

    void leaveOut(const QString &what)
    {
        // Each reason appears once, however many times it arises.
        if (!m_q.leftOut.contains(what))
            m_q.leftOut << what;
    }

    void finish(const QString &type)
    {
        // QuizReader passes the type trimmed and in lower case. Only these three types get a kind;
        // any other keeps its name for the report.
        if (type == u"multichoice") {
            m_q.kind = DraftKind::MultipleChoice;
        } else if (type == u"truefalse") {
            m_q.kind = DraftKind::TrueFalse;
            finishTrueFalse();
        } else if (type == u"shortanswer") {
            m_q.kind = DraftKind::ShortAnswer;
            finishShortAnswer();
        } else {
            m_q.kind = DraftKind::Unsupported;
            m_q.kindName = type;
            return; // refused whole: what else it held does not matter
        }
        // A right-answer feedback that is not a default text is merged into the general feedback.
        // When a Markdown text would have to meet another format, it is reported instead.
        if (!isDefaultCombinedFeedback(m_correctFeedback.text)) {
            if (const auto both = joined(m_q.generalFeedback, m_correctFeedback))
                m_q.generalFeedback = *both;
            else
                leaveOut(
                    InterfaceTexts::format(InterfaceTexts::byLanguage(u"the feedback for a right answer \"%s\"",
                                                                      u"die Rückmeldung zur richtigen Antwort „%s“"),
                                           {shortName(m_correctFeedback.text)}));
        }
        // Feedback for wrong or partly right answers has no place in a draft, so each one that is
        // not a default text is named as left out.
        for (const DraftText &feedback : std::as_const(m_otherFeedback)) {
            if (!isDefaultCombinedFeedback(feedback.text))
                leaveOut(InterfaceTexts::format(
                    InterfaceTexts::byLanguage(
                        u"the feedback for a wrong or partly right answer \"%s\"",
                        u"die Rückmeldung zu einer falschen oder teilweise richtigen Antwort „%s“"),
                    {shortName(feedback.text)}));
        }
        for (const QString &element : std::as_const(m_unknown))
            leaveOut(InterfaceTexts::format(
                InterfaceTexts::byLanguage(u"the unknown element <%s>", u"das unbekannte Element <%s>"), {element}));
    }

    /** Moodle writes "true" and "false" (any case); the contract wants "True" first, "False" second. */
    void finishTrueFalse()
    {
        // Moodle's pair must have exactly two answers; any other count refuses the question.
        if (m_q.answers.size() != 2) {
            m_damage = Damage{InterfaceTexts::format(
                InterfaceTexts::byLanguage(u"a true/false question with %s answers instead of two",
                                           u"eine Wahr/Falsch-Frage mit %s statt zwei Antworten"),
                {QString::number(m_q.answers.size())})};
            return;
        }
        DraftAnswer first = m_q.answers.at(0);
        DraftAnswer second = m_q.answers.at(1);
        // The order is swapped only when the texts read "false" then "true"; any other texts keep
        // the file's order.
        if (shortName(first.text.text).compare(u"false", Qt::CaseInsensitive) == 0 &&
            shortName(second.text.text).compare(u"true", Qt::CaseInsensitive) == 0)
            std::swap(first, second);
        // Only the texts are replaced; each answer keeps its fraction and feedback.
        first.text = {QStringLiteral("True"), TextFormat::Plain};
        second.text = {QStringLiteral("False"), TextFormat::Plain};
        m_q.answers = {first, second};
    }

    /**
     * In a short answer "*" stands for any characters and "\*" for the star itself. Our quiz compares a
     * typed answer with each spelling as it stands, so a spelling with a wildcard cannot be kept.
     */
    void finishShortAnswer()
    {
        QList<DraftAnswer> kept;
        for (DraftAnswer answer : std::as_const(m_q.answers)) {
            QString &text = answer.text.text;
            // Escaped stars are removed before looking for a bare one. "5\*3" has none and is kept
            // as "5*3", while "colo*r" is left out.
            const QString withoutEscapes = QString(text).replace(QStringLiteral("\\*"), QString());
            if (withoutEscapes.contains(u'*')) {
                leaveOut(InterfaceTexts::format(InterfaceTexts::byLanguage(u"the answer \"%s\" with the wildcard *",
                                                                           u"die Antwort „%s“ mit dem Platzhalter *"),
                                                {text}));
                continue;
            }
            text.replace(QStringLiteral("\\*"), QStringLiteral("*"));
            kept << answer;
        }
        // When every spelling had a wildcard, the question is left with no answers.
        m_q.answers = kept;
    }

    QXmlStreamReader &m_xml;
    DraftQuestion &m_q;
    // Set by an answer weight that is no number or by a wrong true/false count; any value makes
    // read() fail.
    std::optional<Damage> m_damage;
    // The right-answer feedback and the other feedback are kept apart until finish, which needs
    // the whole question before it merges or reports them.
    DraftText m_correctFeedback;
    QList<DraftText> m_otherFeedback;
    // Names of unknown elements that held text, in order of first appearance.
    QStringList m_unknown;
};

/** The last part of a category path ("$course$/top/Biology/Cells" gives "Cells"); "//" is a slash in a name. */
QString categoryName(const QString &path)
{
    QStringList parts;
    QString part;
    for (qsizetype i = 0; i < path.size(); ++i) {
        // "//" is an escaped slash, so "top/A//B" gives "A/B", while "$course$/top" gives nothing
        // because its last part is "top".
        if (path.at(i) == u'/' && i + 1 < path.size() && path.at(i + 1) == u'/') {
            part += u'/';
            ++i;
        } else if (path.at(i) == u'/') {
            parts << part;
            part.clear();
        } else {
            part += path.at(i);
        }
    }
    parts << part;
    const QString last = parts.constLast().trimmed();
    if (last.isEmpty() || last.startsWith(u'$') || last == u"top")
        return {};
    return last;
}

/** The whole file read through, question by question, past damaged questions. */
class QuizReader
{
public:
    // The decoded document is kept whole, because restarts after broken XML cut their text from
    // this string.
    explicit QuizReader(const QByteArray &data) : m_doc(decodeXml(data)) {}

    QList<DraftQuestion> read(ImportReport &report)
    {
        QXmlStreamReader xml(m_doc);
        // No start element at all means the text is not XML; the failure is set and no question is
        // returned.
        if (!xml.readNextStartElement()) {
            report.failure = InterfaceTexts::format(
                InterfaceTexts::byLanguage(u"This is no Moodle XML file: it is no XML (line %s: %s).",
                                           u"Das ist keine Moodle-XML-Datei: Sie ist kein XML (Zeile %s: %s)."),
                {QString::number(xml.lineNumber()), xml.errorString()});
            return {};
        }
        if (xml.name() != u"quiz") {
            report.failure = InterfaceTexts::format(
                InterfaceTexts::byLanguage(u"This is no Moodle XML file: it begins with <%s> instead of <quiz>.",
                                           u"Das ist keine Moodle-XML-Datei: Sie beginnt mit <%s> statt mit <quiz>."),
                {xml.name().toString()});
            return {};
        }
        readQuestions(xml, report);
        return m_drafts;
    }

    QString title() const { return m_title; }

private:
    static QString lineText(int line)
    {
        return InterfaceTexts::format(InterfaceTexts::byLanguage(u"line %s", u"Zeile %s"), {QString::number(line)});
    }

    static QString brokenXml(const QXmlStreamReader &xml, int line)
    {
        return InterfaceTexts::format(
            InterfaceTexts::byLanguage(u"the XML is broken in line %s: %s", u"das XML ist in Zeile %s fehlerhaft: %s"),
            {QString::number(line), xml.errorString()});
    }

    static ReportEntry notRead(const DraftQuestion &question, int line, const QString &why)
    {
        // A refused question is named by its title, else by its shortened text; with neither, the
        // sentence goes without a name.
        const QString name = question.title.isEmpty() ? shortName(question.text.text) : question.title;
        const QString what =
            name.isEmpty()
                ? InterfaceTexts::format(InterfaceTexts::byLanguage(u"A question was not read: %s.",
                                                                    u"Eine Frage wurde nicht gelesen: %s."),
                                         {why})
                : InterfaceTexts::format(InterfaceTexts::byLanguage(u"The question \"%s\" was not read: %s.",
                                                                    u"Die Frage „%s“ wurde nicht gelesen: %s."),
                                         {name, why});
        // Question number 0 marks the question as refused.
        return ReportEntry{lineText(line), 0, what};
    }

    /**
     * Reads the questions from where xml stands (`start`: the document offset of the reader's first
     * character) to the end of the quiz. When the XML breaks, the question is named and reading goes on
     * with a new reader at the next question's start tag.
     */
    void readQuestions(QXmlStreamReader &first, ImportReport &report)
    {
        // owned keeps a restarted reader alive, while xml points at whichever reader is current.
        std::unique_ptr<QXmlStreamReader> owned;
        QXmlStreamReader *xml = &first;
        // start maps the current reader's character offsets to the document, and linesBefore maps
        // its line numbers; for the first reader both are 0.
        qsizetype start = 0;
        qsizetype linesBefore = 0;
        const auto lineAt = [&](qint64 readerLine) { return int(linesBefore + readerLine); };
        // The character after "<question" must be whitespace or '>', so "<questiontext" is not
        // taken for a question.
        static const QRegularExpression questionTag(QStringLiteral(R"(<question[\s>])"));
        while (true) {
            qsizetype resumeFrom = -1;
            while (xml->readNextStartElement()) {
                const int line = lineAt(xml->lineNumber());
                // characterOffset stands just past the question's start tag, so a search from it
                // finds the next question and not this one again.
                const qsizetype offset = start + xml->characterOffset();
                if (xml->name() != u"question") {
                    xml->skipCurrentElement();
                    continue;
                }
                const QString type = xml->attributes().value(QLatin1String("type")).toString().trimmed().toLower();
                // A category pseudo-question only feeds the title and never becomes a draft.
                if (type == u"category") {
                    readCategory(*xml);
                    continue;
                }
                DraftQuestion question;
                question.origin = lineText(line);
                QString why;
                // Without a type the element is skipped and the question refused.
                if (type.isEmpty()) {
                    xml->skipCurrentElement();
                    why = InterfaceTexts::byLanguage(u"it has no type", u"sie hat keinen Typ");
                } else {
                    QuestionReader reader(*xml, question);
                    if (reader.read(type)) {
                        m_drafts << question;
                        continue;
                    }
                    why = reader.damage() ? reader.damage()->what : brokenXml(*xml, lineAt(xml->lineNumber()));
                }
                report.entries << notRead(question, line, why);
                // After a parse error the reader cannot go on, so reading resumes past this
                // question's start tag.
                if (xml->hasError()) {
                    resumeFrom = offset;
                    break;
                }
            }
            if (xml->hasError() && resumeFrom < 0) {
                // Broken between questions, or in a question's start tag.
                const int line = lineAt(xml->lineNumber());
                report.entries << ReportEntry{lineText(line), 0, brokenXml(*xml, line)};
                // Broken outside a question read: resume just before the reader's offset, but
                // never before start + 7. After a restart at next = 1000, start is 994, so the
                // search begins at 1001 and cannot find the same tag and loop forever.
                resumeFrom = qMax(start + xml->characterOffset() - 1, start + 7);
            }
            // No error means the quiz was read to its end.
            if (resumeFrom < 0)
                return;
            const qsizetype next = m_doc.indexOf(questionTag, resumeFrom);
            if (next < 0)
                return;
            // The new reader's offsets count the six characters of "<quiz>" ahead of the document's text.
            owned = std::make_unique<QXmlStreamReader>(QStringLiteral("<quiz>") + m_doc.mid(next));
            xml = owned.get();
            // With start = next - 6, start plus the reader's offset still lands on the document's
            // character; the reader's offset 6 is next.
            start = next - 6;
            linesBefore = QStringView(m_doc).left(next).count(u'\n');
            // Steps past the wrapping <quiz> so the loop reads its children.
            xml->readNextStartElement();
        }
    }

    void readCategory(QXmlStreamReader &xml)
    {
        while (xml.readNextStartElement()) {
            if (xml.name() == u"category") {
                QString path;
                while (xml.readNextStartElement()) {
                    if (xml.name() == u"text")
                        path = xml.readElementText();
                    else
                        xml.skipCurrentElement();
                }
                // Only the first category names the title, even when its name comes out empty;
                // later categories change nothing, and questions are not grouped by them.
                if (m_firstCategory) {
                    m_firstCategory = false;
                    m_title = categoryName(path.trimmed());
                }
            } else {
                xml.skipCurrentElement();
            }
        }
    }

    QString m_doc;
    QList<DraftQuestion> m_drafts;
    QString m_title;
    bool m_firstCategory = true;
};

} // namespace

QList<DraftQuestion> readMoodleXml(const QByteArray &data, ImportReport &report)
{
    QuizReader reader(data);
    return reader.read(report);
}

QString moodleXmlTitle(const QByteArray &data)
{
    // The whole file is parsed again just for the title, and the report of that read is thrown
    // away.
    QuizReader reader(data);
    ImportReport ignored;
    reader.read(ignored);
    return reader.title();
}

namespace {

/** HTML as a name: tags dropped, the common entities turned back into characters. */
QString htmlAsPlain(const QString &html)
{
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    QString text = QString(html).remove(tags);
    text.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "))
        .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&#39;"), QStringLiteral("'"));
    // Numeric references are handed to questionnaire::withoutCharacterReferences after the named
    // ones.
    text = questionnaire::withoutCharacterReferences(text);
    // &amp; is replaced last so that "&amp;lt;" ends as the text "&lt;" and not as "<".
    return text.replace(QStringLiteral("&amp;"), QStringLiteral("&")).simplified();
}

/**
 * A questionnaire's HTML line as HTML for another program: without our marker, and with the numeric
 * references that only stood in for characters Windows-1252 lacks turned back into characters. References
 * to the characters that mean markup ("&#60;") stay, or the text would change.
 */
QString portableHtml(QString html)
{
    static const QString marker = QStringLiteral("<!--html-->");
    // The marker is dropped only at the very start, in letters of any case.
    if (html.startsWith(marker, Qt::CaseInsensitive))
        html.remove(0, marker.size());
    // Decimal or hexadecimal, with the semicolon optional.
    static const QRegularExpression reference(QStringLiteral("&#(?:[xX][0-9a-fA-F]+|[0-9]+);?"));
    QString out;
    qsizetype last = 0;
    for (auto it = reference.globalMatch(html); it.hasNext();) {
        const auto match = it.next();
        const QString decoded = questionnaire::withoutCharacterReferences(match.captured());
        // A reference is kept when it stands for one of < > & " ', so "&#60;" stays while
        // "&#8364;" becomes "€".
        const bool markup = decoded.size() == 1 && QStringLiteral("<>&\"'").contains(decoded.at(0));
        out += QStringView(html).mid(last, match.capturedStart() - last);
        out += markup ? match.captured() : decoded;
        last = match.capturedEnd();
    }
    out += QStringView(html).mid(last);
    return out;
}

/** A share of the mark in percent as Moodle writes it: at most five decimals, no trailing zeros. */
QString percent(double fraction)
{
    // Five decimals, then trailing zeros and a bare point are cut: 1/3 gives "33.33333", 1.0 gives
    // "100", and a negative zero or a tiny negative that rounds to "-0" gives "0".
    QString text = QString::number(fraction * 100.0, 'f', 5);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text == u"-0" ? QStringLiteral("0") : text;
}

/** "True"/"False" in the languages of our questionnaires, as a pair (true word, false word). */
bool isTrueFalsePair(const QString &first, const QString &second, bool *firstIsTrue)
{
    static const QList<QPair<QString, QString>> pairs{
        {QStringLiteral("true"), QStringLiteral("false")},
        {QStringLiteral("wahr"), QStringLiteral("falsch")},
        {QStringLiteral("vrai"), QStringLiteral("faux")},
        {QStringLiteral("verdadero"), QStringLiteral("falso")},
    };
    // The words are trimmed and lowercased, and both must come from the same language:
    // "Wahr"/"Falsch" match in either order, but "true"/"falsch" does not.
    const QString a = first.trimmed().toLower();
    const QString b = second.trimmed().toLower();
    for (const auto &[t, f] : pairs) {
        if (a == t && b == f) {
            *firstIsTrue = true;
            return true;
        }
        if (a == f && b == t) {
            *firstIsTrue = false;
            return true;
        }
    }
    return false;
}

class QuizWriter
{
public:
    // Starts the document and opens <quiz> at once; finish() closes it, so every question must be
    // written between the two.
    QuizWriter(QByteArray &out, ImportReport &report) : m_xml(&out), m_report(report)
    {
        m_xml.setAutoFormatting(true);
        m_xml.setAutoFormattingIndent(2);
        m_xml.writeStartDocument();
        m_xml.writeStartElement(QStringLiteral("quiz"));
    }

    // writeEndDocument closes every element still open, <quiz> among them.
    void finish() { m_xml.writeEndDocument(); }

    void write(const DraftQuestion &q, int number)
    {
        // Files belong to one question at a time, so m_files is reset for each one.
        m_files = q.files;
        m_referenced.clear();
        // These source calls only collect names. Files named by answers, their feedback, the
        // general feedback or hints are marked as referenced, so the question text does not repeat
        // them.
        if (!m_files.isEmpty()) {
            QList<DraftFile> elsewhere;
            for (const DraftAnswer &answer : q.answers) {
                source(answer.text, elsewhere);
                source(answer.feedback, elsewhere);
            }
            source(q.generalFeedback, elsewhere);
            for (const DraftText &hint : q.hints)
                source(hint, elsewhere);
            for (const DraftFile &file : std::as_const(elsewhere))
                m_referenced.insert(file.name);
        }
        // The report names the question by its origin in the source file, else by its number.
        m_origin = q.origin.isEmpty() ? InterfaceTexts::format(InterfaceTexts::byLanguage(u"Question %s", u"Frage %s"),
                                                               {QString::number(number)})
                                      : q.origin;
        if (q.kind == DraftKind::Unsupported) {
            notWritten(notWrittenSentence(
                m_origin,
                InterfaceTexts::format(InterfaceTexts::byLanguage(u"a question of the kind \"%s\" has no place in it.",
                                                                  u"eine Frage der Art „%s“ hat darin keinen Platz."),
                                       {q.kindName})));
            return;
        }
        bool firstIsTrue = true;
        // A true/false kind needs exactly two answers, else it is written as multiple choice. A
        // multiple choice qualifies when it has two plain answers, exactly one of them right,
        // whose texts form a true/false pair.
        const bool trueFalse =
            (q.kind == DraftKind::TrueFalse && q.answers.size() == 2) ||
            (q.kind == DraftKind::MultipleChoice && q.answers.size() == 2 &&
             (q.answers.at(0).fraction > 0) != (q.answers.at(1).fraction > 0) &&
             q.answers.at(0).text.format == TextFormat::Plain && q.answers.at(1).text.format == TextFormat::Plain &&
             isTrueFalsePair(q.answers.at(0).text.text, q.answers.at(1).text.text, &firstIsTrue));
        const QString type = trueFalse                          ? QStringLiteral("truefalse")
                             : q.kind == DraftKind::ShortAnswer ? QStringLiteral("shortanswer")
                                                                : QStringLiteral("multichoice");
        m_xml.writeStartElement(QStringLiteral("question"));
        m_xml.writeAttribute(QStringLiteral("type"), type);
        m_xml.writeStartElement(QStringLiteral("name"));
        m_xml.writeTextElement(QStringLiteral("text"), name(q, number));
        m_xml.writeEndElement();
        // The question text also carries the files no text names, so they travel all the same.
        writeTextElement(QStringLiteral("questiontext"), q.text, true);
        if (!q.generalFeedback.isEmpty())
            writeTextElement(QStringLiteral("generalfeedback"), q.generalFeedback);
        // Every question is written worth one mark.
        m_xml.writeTextElement(QStringLiteral("defaultgrade"), QStringLiteral("1"));
        if (trueFalse)
            writeTrueFalse(q, firstIsTrue);
        else if (q.kind == DraftKind::ShortAnswer)
            writeShortAnswer(q);
        else
            writeMultipleChoice(q);
        // Hints follow the answers, inside the question element.
        for (const DraftText &hint : q.hints)
            writeTextElement(QStringLiteral("hint"), hint);
        m_xml.writeEndElement();
    }

private:
    // Every entry carries question 0, also for questions written without something.
    void notWritten(const QString &what) { m_report.entries << ReportEntry{m_origin, 0, what}; }

    QString name(const DraftQuestion &q, int number) const
    {
        // The title comes first, else the question text as plain text. The name is cut to 49
        // characters and an ellipsis when longer than 50; when still empty it becomes "Question
        // N".
        QString name = q.title.simplified();
        if (name.isEmpty())
            name =
                q.text.format == TextFormat::Html ? htmlAsPlain(portableHtml(q.text.text)) : q.text.text.simplified();
        if (name.size() > 50)
            name = name.left(49) + QStringLiteral("…");
        if (name.isEmpty())
            name = InterfaceTexts::format(InterfaceTexts::byLanguage(u"Question %s", u"Frage %s"),
                                          {QString::number(number)});
        return name;
    }

    static QString formatName(TextFormat format)
    {
        switch (format) {
        case TextFormat::Html:
            return QStringLiteral("html");
        case TextFormat::Markdown:
            return QStringLiteral("markdown");
        case TextFormat::Plain:
            break;
        }
        // Plain text is written as plain_text.
        return QStringLiteral("plain_text");
    }

    /** A text's source as written: HTML made portable, the files it names pointed to where Moodle keeps them. */
    QString source(const DraftText &text, QList<DraftFile> &files) const
    {
        // Only HTML is rewritten; references in plain or Markdown text are left as they stand.
        if (text.format != TextFormat::Html)
            return text.text;
        const QString html = portableHtml(text.text);
        if (m_files.isEmpty())
            return html;
        static const QRegularExpression attribute(QStringLiteral(R"((\s(?:src|href)\s*=\s*)(["'])([^"'<>]*)\2)"),
                                                  QRegularExpression::CaseInsensitiveOption);
        QString out;
        qsizetype last = 0;
        for (auto it = attribute.globalMatch(html); it.hasNext();) {
            const auto match = it.next();
            // A value is compared with entities decoded and also percent-decoded, without case, so
            // src="my%20pic.png" finds the file "my pic.png". The loop does not stop at a match,
            // so the last matching file wins.
            const QString value = htmlAsPlain(match.captured(3));
            const QString decoded = QUrl::fromPercentEncoding(value.toUtf8());
            const DraftFile *file = nullptr;
            for (const DraftFile &f : m_files) {
                if (f.name.compare(value, Qt::CaseInsensitive) == 0 ||
                    f.name.compare(decoded, Qt::CaseInsensitive) == 0)
                    file = &f;
            }
            // Values naming no file of this question, such as outside links, stay untouched.
            if (!file)
                continue;
            out += QStringView(html).mid(last, match.capturedStart() - last);
            // The rewritten value keeps its quote, as in src="@@PLUGINFILE@@/my%20pic.png".
            out += match.captured(1) + match.captured(2) + kPluginFile +
                   QString::fromLatin1(QUrl::toPercentEncoding(file->name)) + match.captured(2);
            last = match.capturedEnd();
            // Each file is collected once per text, by its exact name.
            if (!std::any_of(files.cbegin(), files.cend(), [&](const DraftFile &f) { return f.name == file->name; }))
                files << *file;
        }
        out += QStringView(html).mid(last);
        return out;
    }

    /** <text> and the <file>s of a text, inside the element open now. */
    void writeTextBody(const DraftText &text, bool withUnreferencedFiles = false)
    {
        QList<DraftFile> files;
        const QString content = source(text, files);
        m_xml.writeStartElement(QStringLiteral("text"));
        static const QRegularExpression markup(QStringLiteral("[<>&]"));
        // Content holding <, > or & goes into a CDATA section, so HTML source is written as it is
        // instead of escaped.
        if (content.contains(markup))
            m_xml.writeCDATA(content);
        else
            m_xml.writeCharacters(content);
        m_xml.writeEndElement();
        // Only the question text adds the files no other text names, skipping any it already
        // lists.
        if (withUnreferencedFiles) {
            for (const DraftFile &file : std::as_const(m_files)) {
                const bool inFiles =
                    std::any_of(files.cbegin(), files.cend(), [&](const DraftFile &f) { return f.name == file.name; });
                if (!inFiles && !m_referenced.contains(file.name))
                    files << file;
            }
        }
        for (const DraftFile &file : std::as_const(files)) {
            m_xml.writeStartElement(QStringLiteral("file"));
            m_xml.writeAttribute(QStringLiteral("name"), file.name);
            m_xml.writeAttribute(QStringLiteral("path"), QStringLiteral("/"));
            m_xml.writeAttribute(QStringLiteral("encoding"), QStringLiteral("base64"));
            // Each file is written whole as base64, with path "/".
            m_xml.writeCharacters(QString::fromLatin1(file.data.toBase64()));
            m_xml.writeEndElement();
        }
    }

    void writeTextElement(const QString &element, const DraftText &text, bool withUnreferencedFiles = false)
    {
        m_xml.writeStartElement(element);
        m_xml.writeAttribute(QStringLiteral("format"), formatName(text.format));
        writeTextBody(text, withUnreferencedFiles);
        m_xml.writeEndElement();
    }

    void writeAnswer(const DraftAnswer &answer, const QString &fraction, std::optional<DraftText> text = {})
    {
        // A given text replaces the answer's own and is written as moodle_auto_format; the answer
        // still lends its feedback.
        const DraftText &shown = text ? *text : answer.text;
        m_xml.writeStartElement(QStringLiteral("answer"));
        m_xml.writeAttribute(QStringLiteral("fraction"), fraction);
        m_xml.writeAttribute(QStringLiteral("format"),
                             text ? QStringLiteral("moodle_auto_format") : formatName(shown.format));
        writeTextBody(shown);
        if (!answer.feedback.isEmpty())
            writeTextElement(QStringLiteral("feedback"), answer.feedback);
        m_xml.writeEndElement();
    }

    /** One right answer: 100 and 0. Several: the right ones share 100, each wrong one takes it all away. */
    void writeMultipleChoice(const DraftQuestion &q)
    {
        // Only the sign of a fraction counts here; its size is not written. Three right answers
        // out of five give each right one "33.33333" and each wrong one "-100".
        const auto rightCount =
            std::count_if(q.answers.cbegin(), q.answers.cend(), [](const DraftAnswer &a) { return a.fraction > 0; });
        // With no right answer the question is still written, single and with every answer at 0,
        // and the report says so.
        if (rightCount == 0)
            notWritten(writtenWithoutSentence(
                m_origin,
                InterfaceTexts::byLanguage(u"a right answer, which Moodle refuses for a multiple-choice "
                                           u"question",
                                           u"richtige Antwort, was Moodle bei einer Mehrfachauswahl ablehnt")));
        const bool single = rightCount <= 1;
        m_xml.writeTextElement(QStringLiteral("single"), single ? QStringLiteral("true") : QStringLiteral("false"));
        for (const DraftAnswer &answer : q.answers) {
            const bool right = answer.fraction > 0;
            writeAnswer(answer, right    ? percent(1.0 / double(rightCount))
                                : single ? QStringLiteral("0")
                                         : QStringLiteral("-100"));
        }
    }

    void writeTrueFalse(const DraftQuestion &q, bool firstIsTrue)
    {
        // firstIsTrue picks which draft answer stands behind Moodle's "true". The written texts
        // are always "true" and "false", and a positive fraction gives 100.
        const DraftAnswer &t = firstIsTrue ? q.answers.at(0) : q.answers.at(1);
        const DraftAnswer &f = firstIsTrue ? q.answers.at(1) : q.answers.at(0);
        writeAnswer(t, t.fraction > 0 ? QStringLiteral("100") : QStringLiteral("0"),
                    DraftText{QStringLiteral("true"), TextFormat::Plain});
        writeAnswer(f, f.fraction > 0 ? QStringLiteral("100") : QStringLiteral("0"),
                    DraftText{QStringLiteral("false"), TextFormat::Plain});
    }

    /** Accepted spellings; a star means any characters to Moodle, so a star of the spelling is escaped. */
    void writeShortAnswer(const DraftQuestion &q)
    {
        // usecase is written as 1 or 0, both of which the reader's isTrue accepts.
        m_xml.writeTextElement(QStringLiteral("usecase"), q.caseSensitive ? QStringLiteral("1") : QStringLiteral("0"));
        for (const DraftAnswer &answer : q.answers) {
            // HTML answers are flattened to plain text, and each star is escaped, so "5*3" is
            // written as "5\*3", the form the reader turns back.
            const QString plain =
                answer.text.format == TextFormat::Html ? htmlAsPlain(portableHtml(answer.text.text)) : answer.text.text;
            writeAnswer(answer, percent(answer.fraction),
                        DraftText{QString(plain).replace(u'*', QStringLiteral("\\*")), TextFormat::Plain});
        }
    }

    QXmlStreamWriter m_xml;
    ImportReport &m_report;
    QList<DraftFile> m_files;
    QSet<QString> m_referenced; ///< files some text other than the question text names
    // Name of the question being written, used for every report entry about it.
    QString m_origin;
};

} // namespace

// Drafts are numbered from 1 in list order; the bytes are UTF-8, QXmlStreamWriter's default.
QByteArray writeMoodleXml(const QList<DraftQuestion> &drafts, ImportReport &report)
{
    QByteArray out;
    QuizWriter writer(out, report);
    for (qsizetype i = 0; i < drafts.size(); ++i)
        writer.write(drafts.at(i), int(i + 1));
    writer.finish();
    return out;
}

} // namespace examora::interchange
