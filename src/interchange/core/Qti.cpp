/*
 * Reads QTI 2.1 questions into drafts, either from a zip package or from a single item XML file.
 * readQti chooses the route: a ".zip" name or content that starts with the zip signature goes to
 * readPackage, and anything else goes to readItemFile. readPackage takes the item list from the
 * resources of imsmanifest.xml, or from the tests' assessmentItemRefs when it lists no items. It
 * reads each item once through a FileSource lambda and hands it to an ItemReader. ItemReader
 * parses the declarations, body and feedback, and finish() maps the item's one interaction onto a
 * multiple-choice, short-answer or unsupported draft. Whole-file problems set report.failure, and
 * item problems become report entries.
 */
#include "interchange/core/Qti.h"

#include <algorithm>
#include <functional>
#include <optional>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>
#include <QXmlStreamReader>

#include "base/core/InterfaceTexts.h"
#include "base/core/TextFile.h"
#include "interchange/core/Interchange.h"
#include "package/core/ZipArchive.h"

namespace examora::interchange {

using base::InterfaceTexts;

namespace {

// Cap in bytes on reading the manifest, a test or an item, whether from the zip or from disk.
constexpr qint64 kMaxItemBytes = 16 * 1024 * 1024;
// Cap in bytes on reading one picture through a FileSource.
constexpr qint64 kMaxPictureBytes = 32 * 1024 * 1024;

// Picks the English or German text through InterfaceTexts and fills its %s places from values.
QString say(const char16_t *english, const char16_t *german, const QStringList &values = {})
{
    return InterfaceTexts::format(InterfaceTexts::byLanguage(english, german), values);
}

/**
 * A file named by an href, found inside the package (or beside a single item file). Nothing for names
 * that lead out of it ("../", absolute paths) or name something on the web.
 */
using FileSource = std::function<std::optional<QByteArray>(const QString &path, qint64 maxBytes)>;

/** The package path an href of a file at `base` (a folder, "" for the top) names; nothing when it leaves the package.
 */
std::optional<QString> resolve(const QString &base, const QString &href)
{
    // Percent-decoding comes before the checks, so an encoded "../" is judged like a plain one.
    // Empty, absolute (leading / or \) and colon-bearing names (a scheme such as "http:", or a
    // drive letter) are refused outright.
    const QString decoded = QUrl::fromPercentEncoding(href.trimmed().toUtf8());
    if (decoded.isEmpty() || decoded.startsWith(u'/') || decoded.startsWith(u'\\') || decoded.contains(u':'))
        return std::nullopt;
    // Backslashes are turned into slashes after joining, so cleanPath also folds Windows-style
    // "..\" steps.
    QString joined = base.isEmpty() ? decoded : base + u'/' + decoded;
    joined.replace(u'\\', u'/');
    // Example: base "items" and href "../img/x.png" give "items/../img/x.png", which cleans to
    // "img/x.png" and is kept. Href "../../x" cleans to "../x" and is refused. "." (the package
    // top itself) is refused too.
    const QString clean = QDir::cleanPath(joined);
    if (clean == u".." || clean.startsWith(QStringLiteral("../")) || clean.startsWith(u'/') || clean == u".")
        return std::nullopt;
    return clean;
}

QString folderOf(const QString &path)
{
    // "items/a.xml" gives "items"; "a.xml" with no slash gives "", the package top.
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? QString() : path.left(slash);
}

QString fileNameOf(const QString &path)
{
    // With no slash, lastIndexOf gives -1, so mid(0) returns the whole path.
    return path.mid(path.lastIndexOf(u'/') + 1);
}

/** The XHTML elements an item body may hold that are plain markup; every other element means something to QTI. */
bool isMarkup(QStringView name)
{
    // Built once on first use; lookup is case-sensitive, so "P" or "BR" count as foreign elements
    // and are left out.
    static const QSet<QString> markup{
        "a",   "abbr",     "acronym", "address", "b",      "big", "blockquote", "br",    "caption", "cite", "code",
        "col", "colgroup", "dd",      "dfn",     "div",    "dl",  "dt",         "em",    "h1",      "h2",   "h3",
        "h4",  "h5",       "h6",      "hr",      "i",      "img", "kbd",        "li",    "ol",      "p",    "pre",
        "q",   "samp",     "small",   "span",    "strong", "sub", "sup",        "table", "tbody",   "td",   "tfoot",
        "th",  "thead",    "tr",      "tt",      "ul",     "var", "u",
    };
    return markup.contains(name.toString());
}

// Elements that readMarkup closes with no end tag; startTag still writes them as plain "<br>"
// without a slash.
bool isVoid(QStringView name)
{
    return name == u"br" || name == u"img" || name == u"hr" || name == u"col";
}

/** What a response declaration says is right: the correct values, and the points a mapping gives each value. */
struct Response
{
    // Values of correctResponse, trimmed, in document order.
    QStringList correct;
    // mapKey and mappedValue of each mapEntry, in document order; duplicates are kept.
    QList<QPair<QString, double>> mapped;
    bool hasMapping = false;
    // Points for a key the mapping does not list; 0 when the attribute is missing.
    double defaultValue = 0.0;
    bool caseSensitive = true; ///< QTI compares strings exactly unless a map entry says otherwise
};

/** Reads one assessmentItem into a draft, or says why it cannot. */
class ItemReader
{
public:
    // files and names are held by reference, not copied, so the caller's lambda and list must
    // outlive the reader. names is shared by every item of one package so that pictures can be
    // named apart.
    ItemReader(const QString &path, const FileSource &files, QList<DraftFile> &names)
        : m_folder(folderOf(path)), m_files(files), m_takenNames(names)
    {
    }

    /** The draft, or nothing with why() saying what is wrong. */
    std::optional<DraftQuestion> read(const QByteArray &data, bool *notAnItem)
    {
        // notAnItem must point to a valid bool, because it is written when the root is not
        // assessmentItem.
        QXmlStreamReader xml(data);
        // Empty or non-XML data fails here, before any element is seen.
        if (!xml.readNextStartElement()) {
            m_why = brokenXml(xml);
            return std::nullopt;
        }
        // Only this case sets notAnItem, which lets readItemFile tell a foreign XML file from a
        // broken item.
        if (xml.name() != u"assessmentItem") {
            *notAnItem = true;
            m_why = say(u"it begins with <%s> instead of <assessmentItem>",
                        u"sie beginnt mit <%s> statt mit <assessmentItem>", {xml.name().toString()});
            return std::nullopt;
        }
        m_q.title = xml.attributes().value(QLatin1String("title")).toString().simplified();
        // Children are read in order: a later itemBody replaces an earlier one, a second
        // declaration with the same identifier replaces the first, and each modalFeedback is kept.
        while (xml.readNextStartElement()) {
            const auto name = xml.name();
            if (name == u"responseDeclaration")
                readResponse(xml);
            else if (name == u"itemBody")
                m_body = readBody(xml);
            else if (name == u"modalFeedback")
                m_feedback << readFlow(xml);
            else
                xml.skipCurrentElement(); // outcomes, templates, response processing, stylesheets
        }
        // readNextStartElement also stops on a parse error, so the error is checked after the
        // loop, not inside it.
        if (xml.hasError()) {
            m_why = brokenXml(xml);
            return std::nullopt;
        }
        if (!finish())
            return std::nullopt;
        return m_q;
    }

    QString why() const { return m_why; }

private:
    static QString brokenXml(const QXmlStreamReader &xml)
    {
        // An empty document ends at offset 0 with a premature-end error; it gets its own message
        // rather than a line and error text.
        if (xml.error() == QXmlStreamReader::PrematureEndOfDocumentError && xml.lineNumber() <= 1 &&
            xml.characterOffset() == 0)
            return say(u"it is empty", u"sie ist leer");
        return say(u"the XML is broken in line %s: %s", u"das XML ist in Zeile %s fehlerhaft: %s",
                   {QString::number(xml.lineNumber()), xml.errorString()});
    }

    void readResponse(QXmlStreamReader &xml)
    {
        // Keyed by identifier so that finish() can look up the response named by the interaction's
        // responseIdentifier.
        const QString id = xml.attributes().value(QLatin1String("identifier")).toString();
        Response r;
        while (xml.readNextStartElement()) {
            if (xml.name() == u"correctResponse") {
                while (xml.readNextStartElement()) {
                    if (xml.name() == u"value")
                        r.correct << xml.readElementText().trimmed();
                    else
                        xml.skipCurrentElement();
                }
            } else if (xml.name() == u"mapping") {
                r.hasMapping = true;
                r.defaultValue = xml.attributes().value(QLatin1String("defaultValue")).toDouble();
                bool anyInsensitive = false, anySensitive = false;
                while (xml.readNextStartElement()) {
                    if (xml.name() == u"mapEntry") {
                        const auto a = xml.attributes();
                        r.mapped << qMakePair(a.value(QLatin1String("mapKey")).toString(),
                                              a.value(QLatin1String("mappedValue")).toDouble());
                        // Anything but "false", including a missing attribute, counts as
                        // case-sensitive.
                        const bool sensitive = a.value(QLatin1String("caseSensitive")).trimmed() != u"false";
                        (sensitive ? anySensitive : anyInsensitive) = true;
                    }
                    // Also reached after a mapEntry: its attributes were read without consuming
                    // the element, so it is skipped here.
                    xml.skipCurrentElement();
                }
                // Insensitive only when at least one entry is insensitive and none is sensitive.
                // No entries gives true; entries marked false and true together also give true.
                r.caseSensitive = anySensitive || !anyInsensitive;
            } else {
                xml.skipCurrentElement();
            }
        }
        m_responses.insert(id, r);
    }

    /** The body as HTML, each interaction noted and put in its place: a choice's prompt, a gap for a typed answer. */
    QString readBody(QXmlStreamReader &xml) { return readMarkup(xml, true); }

    /** Markup as it stands, for a simple choice, a prompt or modal feedback. */
    QString readFlow(QXmlStreamReader &xml) { return readMarkup(xml, false).trimmed(); }

    /** The markup up to the end of the current element; elements that are no markup are named and left out. */
    QString readMarkup(QXmlStreamReader &xml, bool interactions)
    {
        // depth counts the markup elements opened inside. An end tag at depth 0 closes the element
        // readMarkup was called for and ends the loop, leaving the reader just past it.
        QString html;
        int depth = 0;
        while (!xml.atEnd()) {
            const auto token = xml.readNext();
            if (token == QXmlStreamReader::EndElement) {
                if (depth == 0)
                    break;
                --depth;
                if (!isVoid(xml.name()))
                    html += QStringLiteral("</") + xml.name().toString() + u'>';
            } else if (token == QXmlStreamReader::StartElement) {
                const QString name = xml.name().toString();
                // Only in the item body; in a prompt, choice or feedback an interaction is not
                // markup, so it falls to the left-out branch.
                if (interactions && name.endsWith(QStringLiteral("Interaction"))) {
                    html += readInteraction(xml);
                } else if (isMarkup(name)) {
                    html += startTag(xml);
                    ++depth;
                } else {
                    // Feedback shown inside the text, rubrics for the teacher, formulas, templates.
                    leaveOut(say(u"the element <%s> in the question", u"das Element <%s> in der Frage", {name}));
                    // Skipping consumes the whole subtree, so depth is unaffected and nothing of
                    // its text reaches the HTML.
                    xml.skipCurrentElement();
                }
            } else if (token == QXmlStreamReader::Characters) {
                // Text (CDATA included) is escaped again because the reader has decoded it.
                // Comments and processing instructions are other token types and are dropped.
                html += xml.text().toString().toHtmlEscaped();
            }
        }
        return html;
    }

    QString startTag(QXmlStreamReader &xml)
    {
        // Attribute values are escaped on output. An img src is replaced by the name picture()
        // gives the file.
        const QString name = xml.name().toString();
        QString tag = u'<' + name;
        for (const auto &attribute : xml.attributes()) {
            QString value = attribute.value().toString();
            if (name == u"img" && attribute.name() == u"src")
                value = picture(value);
            tag += u' ' + attribute.name().toString() + QStringLiteral("=\"") + value.toHtmlEscaped() + u'"';
        }
        return tag + u'>';
    }

    /** A picture the item names, taken along under a plain name; a name outside the package stays a reference. */
    QString picture(const QString &src)
    {
        // The picture path is resolved against the item's folder, so "img/a.png" in item
        // "items/q.xml" is read as "items/img/a.png".
        const auto path = resolve(m_folder, src);
        if (!path) {
            // An href with a colon is kept as written without a note. Other refused names
            // (absolute or leading out) are noted as lying outside the package.
            if (!src.contains(u':')) // a web address or data URL is the browser's business
                leaveOut(say(u"the picture \"%s\" outside the package", u"das Bild „%s“ außerhalb des Pakets", {src}));
            return src;
        }
        // A missing picture, or one the FileSource cannot deliver within 32 MiB, keeps its
        // original src and is noted.
        const auto data = m_files(*path, kMaxPictureBytes);
        if (!data) {
            leaveOut(say(u"the picture \"%s\", which is not in the package", u"das Bild „%s“, das nicht im Paket ist",
                         {src}));
            return src;
        }
        // Pictures of several items go into one folder: the same name for different pictures gets a number.
        QString name = fileNameOf(*path);
        // Searches the names taken so far, ignoring case. Identical bytes under the same name
        // reuse that name; different bytes try "2-a.png", then "3-a.png", and so on, until a free
        // name or a match is found.
        for (int n = 2;; ++n) {
            const auto same = std::find_if(m_takenNames.cbegin(), m_takenNames.cend(), [&](const DraftFile &f) {
                return f.name.compare(name, Qt::CaseInsensitive) == 0;
            });
            if (same == m_takenNames.cend()) {
                m_takenNames << DraftFile{name, *data};
                break;
            }
            if (same->data == *data)
                break;
            name = QStringLiteral("%1-%2").arg(n).arg(fileNameOf(*path));
        }
        // Each name enters this question's files once, even when the body shows the picture
        // several times.
        if (std::none_of(m_q.files.cbegin(), m_q.files.cend(), [&](const DraftFile &f) { return f.name == name; }))
            m_q.files << DraftFile{name, *data};
        return name;
    }

    QString readInteraction(QXmlStreamReader &xml)
    {
        const QString name = xml.name().toString();
        const auto attributes = xml.attributes();
        // Every interaction is recorded, supported or not, so finish() can count them.
        // m_responseId keeps the last one's identifier.
        m_interactions << name;
        m_responseId = attributes.value(QLatin1String("responseIdentifier")).toString();
        if (name == u"choiceInteraction") {
            const QString maxChoices = attributes.value(QLatin1String("maxChoices")).toString().trimmed();
            // A missing maxChoices or "1" means radio buttons. "0" (no limit) or any other number
            // means several answers may be right.
            m_q.singleAnswer = maxChoices.isEmpty() || maxChoices == u"1";
            QString prompt;
            // A later prompt replaces an earlier one; choices keep document order together with
            // their identifiers.
            while (xml.readNextStartElement()) {
                if (xml.name() == u"prompt") {
                    prompt = readFlow(xml);
                } else if (xml.name() == u"simpleChoice") {
                    const QString id = xml.attributes().value(QLatin1String("identifier")).toString();
                    m_choices << qMakePair(id, readFlow(xml));
                } else {
                    xml.skipCurrentElement();
                }
            }
            // The prompt is set as its own paragraph where the interaction stood in the body.
            return prompt.isEmpty() ? QString() : QStringLiteral("<p>") + prompt + QStringLiteral("</p>");
        }
        xml.skipCurrentElement();
        // A text entry leaves a gap in the text where the learner types. Other interactions leave
        // nothing, and finish() marks the draft unsupported.
        return name == u"textEntryInteraction" ? QStringLiteral("_____") : QString();
    }

    void leaveOut(const QString &what)
    {
        // Repeated elements of the same name produce one note, not one per occurrence.
        if (!m_q.leftOut.contains(what))
            m_q.leftOut << what;
    }

    static DraftText html(const QString &source)
    {
        // readMarkup escapes every < and &, so a text without them holds neither tags nor entities
        // and can be plain. "a &lt; b" is marked HTML, while "a > b" stays plain.
        static const QRegularExpression markup(QStringLiteral("[<&]"));
        const QString text = source.trimmed();
        if (!text.contains(markup))
            return {text, TextFormat::Plain};
        return {text, TextFormat::Html};
    }

    bool finish()
    {
        // The body always becomes the question text, even when the item is refused below.
        m_q.text = html(m_body);
        // The first feedback is taken as it is. Each later one is appended after a space, the
        // combined text becomes HTML, and a plain earlier text is escaped first.
        for (const QString &feedback : std::as_const(m_feedback)) {
            if (m_q.generalFeedback.isEmpty())
                m_q.generalFeedback = html(feedback);
            else
                m_q.generalFeedback = {(m_q.generalFeedback.format == TextFormat::Html
                                            ? m_q.generalFeedback.text
                                            : m_q.generalFeedback.text.toHtmlEscaped()) +
                                           u' ' + feedback,
                                       TextFormat::Html};
        }
        // An item without any interaction, or with several, is refused; its reason is left in
        // m_why.
        if (m_interactions.isEmpty()) {
            m_why = say(u"it asks nothing (no interaction)", u"sie fragt nichts (keine Interaktion)");
            return false;
        }
        if (m_interactions.size() > 1) {
            m_why = say(u"it has %s interactions (%s); a question holds one",
                        u"sie hat %s Interaktionen (%s); eine Frage fasst eine",
                        {QString::number(m_interactions.size()), m_interactions.join(QStringLiteral(", "))});
            return false;
        }
        const QString interaction = m_interactions.constFirst();
        // An unknown identifier yields a default Response with no correct values and no mapping,
        // so every answer gets fraction 0.
        const Response response = m_responses.value(m_responseId);
        if (interaction == u"choiceInteraction") {
            m_q.kind = DraftKind::MultipleChoice;
            // Scale is the largest positive mapped value for one answer, or the sum of positive
            // values for several. Mapping A=2, B=1, C=-1 gives 1, 0.5 and -0.5 with one answer,
            // and 0.667, 0.333 and -0.333 with several.
            double scale = 0.0;
            if (response.hasMapping) {
                for (const auto &[key, value] : response.mapped) {
                    if (value > 0)
                        scale = m_q.singleAnswer ? qMax(scale, value) : scale + value;
                }
            }
            const auto rightCount = std::count_if(m_choices.cbegin(), m_choices.cend(), [&](const auto &choice) {
                return response.correct.contains(choice.first);
            });
            for (const auto &[id, text] : std::as_const(m_choices)) {
                DraftAnswer answer;
                answer.text = html(text);
                // A choice the mapping does not list gets defaultValue divided by scale. With no
                // positive mapped value, correctResponse decides instead.
                if (response.hasMapping && scale > 0) {
                    const auto entry = std::find_if(response.mapped.cbegin(), response.mapped.cend(),
                                                    [&](const auto &e) { return e.first == id; });
                    answer.fraction = (entry == response.mapped.cend() ? response.defaultValue : entry->second) / scale;
                } else if (response.correct.contains(id)) {
                    // With several answers the right ones share full credit: 2 right choices of 4
                    // get 0.5 each, and the others 0.
                    answer.fraction = m_q.singleAnswer ? 1.0 : 1.0 / double(rightCount);
                }
                m_q.answers << answer;
            }
            return true;
        }
        if (interaction == u"textEntryInteraction") {
            m_q.kind = DraftKind::ShortAnswer;
            m_q.caseSensitive = response.caseSensitive;
            // Scale is the largest mapped value, kept at least 0, so mappings of only zero or
            // negative points give every mapped spelling 0.
            double scale = 0.0;
            for (const auto &[key, value] : response.mapped)
                scale = qMax(scale, value);
            QStringList seen;
            // Correct values come first, each once, with full credit. Mapped keys not already
            // listed follow: "Bern"=1 and "Berne"=0.5 with correct "Bern" give Bern 1.0 and Berne
            // 0.5.
            for (const QString &value : response.correct) {
                if (!seen.contains(value)) {
                    seen << value;
                    m_q.answers << DraftAnswer{{value, TextFormat::Plain}, 1.0, {}};
                }
            }
            for (const auto &[key, value] : response.mapped) {
                if (seen.contains(key))
                    continue;
                seen << key;
                m_q.answers << DraftAnswer{{key, TextFormat::Plain}, scale > 0 && value > 0 ? value / scale : 0.0, {}};
            }
            return true;
        }
        // Any other interaction still yields a draft, which names the QTI element so the refusal
        // can say what kind it was.
        m_q.kind = DraftKind::Unsupported;
        m_q.kindName = interaction;
        return true;
    }

    QString m_folder;
    // References to the caller's FileSource and picture list.
    const FileSource &m_files;
    QList<DraftFile> &m_takenNames;
    DraftQuestion m_q;
    QString m_why;
    QString m_body;
    QStringList m_feedback;
    QHash<QString, Response> m_responses;
    QStringList m_interactions;
    QString m_responseId;
    // Choice identifiers with their markup, in document order.
    QList<QPair<QString, QString>> m_choices;
};

QString itemOrigin(const QString &name)
{
    return say(u"item %s", u"Element %s", {name});
}

/** The hrefs of the items a test names (assessmentItemRef), resolved against the test's folder. */
QStringList itemsOfTest(const QByteArray &data, const QString &testPath)
{
    // Every assessmentItemRef in the document counts, at any depth; parse errors just end the
    // scan.
    QStringList hrefs;
    QXmlStreamReader xml(data);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"assessmentItemRef")
            hrefs << QDir::cleanPath(folderOf(testPath) + u'/' +
                                     xml.attributes().value(QLatin1String("href")).toString());
    }
    return hrefs;
}

QList<DraftQuestion> readPackage(const QString &path, ImportReport &report)
{
    package::ZipArchive zip;
    QString error;
    if (!zip.openForReading(path, &error)) {
        report.failure = say(u"This is no QTI package: the zip file cannot be opened (%s).",
                             u"Das ist kein QTI-Paket: die Zip-Datei lässt sich nicht öffnen (%s).", {error});
        return {};
    }
    // Entries by their cleaned name: "./items/a.xml" and "items/a.xml" are one file.
    QHash<QString, qint64> entries;
    // Encrypted entries and any the archive calls neither plain file nor folder stay out of the
    // table, so the FileSource treats them as missing. Two entries that clean to one name keep the
    // later index.
    for (qint64 i = 0; i < zip.count(); ++i) {
        const QString name = QDir::cleanPath(zip.name(i));
        if (!zip.isEncrypted(i) && zip.isPlainFileOrFolder(i))
            entries.insert(name, i);
    }
    // Captures zip and entries by reference, so it is only usable inside readPackage, where every
    // ItemReader lives. Any read status other than Ok yields nothing.
    const FileSource files = [&](const QString &name, qint64 maxBytes) -> std::optional<QByteArray> {
        const auto it = entries.constFind(name);
        QByteArray out;
        if (it == entries.cend() || zip.read(*it, {}, maxBytes, out) != package::ZipArchive::ReadStatus::Ok)
            return std::nullopt;
        return out;
    };
    // The manifest must be at the package top under exactly this name.
    const auto manifest = files(QStringLiteral("imsmanifest.xml"), kMaxItemBytes);
    if (!manifest) {
        report.failure = say(u"This is no QTI package: it holds no imsmanifest.xml.",
                             u"Das ist kein QTI-Paket: es enthält keine imsmanifest.xml.");
        return {};
    }
    QStringList items;
    QStringList tests;
    QXmlStreamReader xml(*manifest);
    // Every resource of the QTI 2.1 item or test type is collected at any depth; hrefs are
    // resolved later.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"resource")
            continue;
        const QString type = xml.attributes().value(QLatin1String("type")).toString();
        const QString href = xml.attributes().value(QLatin1String("href")).toString();
        if (type == u"imsqti_item_xmlv2p1")
            items << href;
        else if (type == u"imsqti_test_xmlv2p1")
            tests << href;
    }
    if (xml.hasError()) {
        report.failure = say(u"This is no QTI package: its imsmanifest.xml is broken in line %s: %s",
                             u"Das ist kein QTI-Paket: seine imsmanifest.xml ist in Zeile %s fehlerhaft: %s",
                             {QString::number(xml.lineNumber()), xml.errorString()});
        return {};
    }
    // Tests are consulted only when the manifest names no items directly. A test that cannot be
    // resolved or read is skipped without an entry.
    if (items.isEmpty()) {
        // A package may name only its tests, which name the items.
        for (const QString &test : std::as_const(tests)) {
            const auto testPath = resolve(QString(), test);
            if (const auto data = testPath ? files(*testPath, kMaxItemBytes) : std::nullopt)
                items << itemsOfTest(*data, *testPath);
        }
    }
    if (items.isEmpty()) {
        report.failure = say(u"This QTI package holds no items of QTI 2.1.",
                             u"Dieses QTI-Paket enthält keine Elemente nach QTI 2.1.");
        return {};
    }
    QList<DraftQuestion> drafts;
    // Shared by all items so that pictures with the same name but different bytes get distinct
    // names.
    QList<DraftFile> names;
    // Resolved paths already read, so an item listed twice is read once.
    QSet<QString> done;
    for (const QString &href : std::as_const(items)) {
        const auto itemPath = resolve(QString(), href);
        if (!itemPath) {
            report.entries << ReportEntry{itemOrigin(href), 0,
                                          say(u"Not read: the item lies outside the package.",
                                              u"Nicht gelesen: das Element liegt außerhalb des Pakets.")};
            continue;
        }
        if (done.contains(*itemPath))
            continue;
        done.insert(*itemPath);
        const auto data = files(*itemPath, kMaxItemBytes);
        if (!data) {
            report.entries << ReportEntry{itemOrigin(href), 0,
                                          say(u"Not read: the item is missing from the package or unreadable.",
                                              u"Nicht gelesen: das Element fehlt im Paket oder ist unlesbar.")};
            continue;
        }
        ItemReader reader(*itemPath, files, names);
        bool notAnItem = false;
        if (auto draft = reader.read(*data, &notAnItem)) {
            // The origin names the resolved package path, not the href as written.
            draft->origin = itemOrigin(*itemPath);
            drafts << *draft;
        } else {
            report.entries << ReportEntry{itemOrigin(*itemPath), 0,
                                          say(u"Not read: %s.", u"Nicht gelesen: %s.", {reader.why()})};
        }
    }
    return drafts;
}

QList<DraftQuestion> readItemFile(const QString &path, const QByteArray &data, ImportReport &report)
{
    // Pictures beside the item, in its folder or below it.
    const QString folder = QFileInfo(path).absolutePath();
    // Names are resolved before this runs, so they are read relative to the item file's own
    // folder.
    const FileSource files = [&](const QString &name, qint64 maxBytes) {
        return base::readRegularFile(folder + u'/' + name, maxBytes);
    };
    QList<DraftFile> names;
    // The reader gets a bare file name, so its folder is "" and pictures resolve against the
    // item's own folder.
    ItemReader reader(fileNameOf(QFileInfo(path).fileName()), files, names);
    bool notAnItem = false;
    auto draft = reader.read(data, &notAnItem);
    if (draft) {
        draft->origin = itemOrigin(QFileInfo(path).fileName());
        return {*draft};
    }
    // A wrong root, or data that does not start with '<' (empty data included), means the file is
    // no item at all and fails as a whole. A broken item only adds an entry.
    if (notAnItem || !data.trimmed().startsWith('<'))
        report.failure = say(u"This is no QTI item: %s.", u"Das ist kein QTI-Element: %s.", {reader.why()});
    else
        report.entries << ReportEntry{itemOrigin(QFileInfo(path).fileName()), 0,
                                      say(u"Not read: %s.", u"Nicht gelesen: %s.", {reader.why()})};
    return {};
}

} // namespace

QList<DraftQuestion> readQti(const QString &path, ImportReport &report)
{
    // A ".zip" name goes to the package reader without the file being read here.
    if (path.endsWith(QStringLiteral(".zip"), Qt::CaseInsensitive))
        return readPackage(path, report);
    // Reading is capped at the item limit, since the file is expected to be one item.
    const auto data = base::readRegularFile(path, kMaxItemBytes);
    if (!data) {
        report.failure = say(u"The file \"%s\" cannot be read.", u"Die Datei „%s“ ist nicht lesbar.",
                             {QDir::toNativeSeparators(path)});
        return {};
    }
    // The zip signature catches a package under another name; readPackage opens it again by path.
    if (data->startsWith("PK\x03\x04"))
        return readPackage(path, report);
    return readItemFile(path, *data, report);
}

} // namespace examora::interchange
