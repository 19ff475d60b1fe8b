// The composer's "File" menu: questions in from other formats and out to them.
#include <QAction>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "TQuizComposeForm.h"
#include "base/core/Folders.h"
#include "base/core/InterfaceTexts.h"
#include "base/core/MainServices.h"
#include "base/core/Prompter.h"
#include "base/ui/Hints.h"
#include "interchange/core/Interchange.h"

namespace examora::composer {

using base::InterfaceTexts;
using questionnaire::BlockLine;
using questionnaire::Questionnaire;

namespace {

// Besides the import dialog's caption, the report window compares its caption with this text to
// tell an import's report from an export's, so both must come from the same call.
QString importCaption()
{
    return InterfaceTexts::byLanguage(u"Import questions", u"Fragen importieren");
}

// The export dialog's caption, and the report window's caption after an export that lost
// something.
QString exportCaption()
{
    return InterfaceTexts::byLanguage(u"Export questions", u"Fragen exportieren");
}

/** The import dialog's filters, "all supported files" first; the others name one format each. */
struct ImportFilter
{
    const char16_t *english;
    const char16_t *german;
    const char *patterns;
    std::optional<interchange::Format> format;
};

// The order matters: Import1Click maps the one-based filter the dialog returns to entry chosen -
// 1, so moving an entry changes which format a choice reads. Only the first entry has no format,
// which leaves the format to the file's name.
const ImportFilter kImportFilters[] = {
    {u"Question files", u"Fragendateien", "*.gift;*.txt;*.aiken;*.xml;*.zip;*.csv;*.tsv", std::nullopt},
    {u"GIFT", u"GIFT", "*.gift;*.txt", interchange::Format::Gift},
    {u"Aiken", u"Aiken", "*.aiken;*.txt", interchange::Format::Aiken},
    {u"Moodle XML", u"Moodle XML", "*.xml", interchange::Format::MoodleXml},
    {u"QTI 2.1", u"QTI 2.1", "*.zip;*.xml", interchange::Format::Qti},
    {u"Spreadsheet (CSV)", u"Tabelle (CSV)", "*.csv;*.tsv;*.txt", interchange::Format::Csv},
};

/** Whether two paths name the same file, also through another spelling of the path. */
bool sameFile(const QString &a, const QString &b)
{
    // canonicalFilePath is empty for a path that does not exist, so then both paths are only made
    // absolute and compared as written. For two existing spellings such as "q/../q/a.xml" and
    // "q/a.xml", the canonical paths match.
    const QString canonicalA = QFileInfo(a).canonicalFilePath();
    return !canonicalA.isEmpty() ? canonicalA == QFileInfo(b).canonicalFilePath()
                                 : QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

/** Question k of a questionnaire as the composer's controls would hold it. */
QuestionFields fieldsOf(const Questionnaire &q, int k)
{
    // Always fills all four answers, whatever the question holds, so the result compares equal
    // with the composition's own fields in writeImportedFiles.
    QuestionFields f;
    f.question = q.question(k);
    for (int i = 0; i < 4; ++i)
        f.answers[size_t(i)] = q.answer(k, i);
    f.showMarkerLine(q.marker(k));
    f.keepOrder = q.keepsOrder(k);
    f.answerText = q.answerText(k);
    f.hint = q.hint(k);
    f.explanation = q.explanation(k);
    return f;
}

/** The format an export goes to, by the extension the save dialog gave the file. */
std::optional<interchange::Format> exportFormat(const QString &path)
{
    // The suffix is lower-cased, so "BANK.GIFT" counts as GIFT. "txt" always means Aiken here,
    // although the import also reads GIFT from .txt. Any other suffix yields no format, and
    // Export1Click then names the accepted ones.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("gift"))
        return interchange::Format::Gift;
    if (suffix == QLatin1String("txt") || suffix == QLatin1String("aiken"))
        return interchange::Format::Aiken;
    if (suffix == QLatin1String("xml"))
        return interchange::Format::MoodleXml;
    return std::nullopt;
}

} // namespace

// The captions are left empty here and applyInterchangeTexts fills them. "Last import report"
// stays disabled until an import succeeds.
QMenuBar *TQuizComposeForm::buildInterchangeMenu()
{
    m_MainMenu1 = new QMenuBar(this);
    m_MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    // Inside the main window's child area the composer's menu stays its own, whatever the platform does
    // with a main window's menu bar.
    m_MainMenu1->setNativeMenuBar(false);
    m_File1 = m_MainMenu1->addMenu(QString());
    m_File1->setObjectName(QStringLiteral("File1"));
    m_Import1 = m_File1->addAction(QString(), this, [this] { Import1Click(); });
    m_Import1->setObjectName(QStringLiteral("Import1"));
    m_Export1 = m_File1->addAction(QString(), this, [this] { Export1Click(); });
    m_Export1->setObjectName(QStringLiteral("Export1"));
    m_File1->addSeparator();
    m_LastReport1 = m_File1->addAction(QString(), this, [this] { LastReport1Click(); });
    m_LastReport1->setObjectName(QStringLiteral("LastReport1"));
    m_LastReport1->setEnabled(false);
    return m_MainMenu1;
}

// The hints hold a short and a long text joined by '|', as base::setHint takes them. The report
// window, if one exists, follows the language too.
void TQuizComposeForm::applyInterchangeTexts()
{
    m_File1->setTitle(InterfaceTexts::byLanguage(u"&File", u"&Datei"));
    m_Import1->setText(InterfaceTexts::byLanguage(u"&Import...", u"&Importieren..."));
    base::setHint(m_Import1, InterfaceTexts::byLanguage(
                                 u"Import questions|Reads GIFT, Aiken, Moodle XML, QTI or a spreadsheet into a new "
                                 u"questionnaire",
                                 u"Fragen importieren|Liest GIFT, Aiken, Moodle XML, QTI oder eine Tabelle in ein "
                                 u"neues Questionnaire"));
    m_Export1->setText(InterfaceTexts::byLanguage(u"&Export...", u"&Exportieren..."));
    base::setHint(m_Export1,
                  InterfaceTexts::byLanguage(u"Export questions|Writes the questionnaire as GIFT, Aiken or Moodle XML",
                                             u"Fragen exportieren|Schreibt das Questionnaire als GIFT, Aiken oder "
                                             u"Moodle XML"));
    m_LastReport1->setText(InterfaceTexts::byLanguage(u"&Last import report", u"&Letzter Importbericht"));
    base::setHint(m_LastReport1,
                  InterfaceTexts::byLanguage(u"Last import report|Shows again what the last import left out or refused",
                                             u"Letzter Importbericht|Zeigt noch einmal, was der letzte Import "
                                             u"weggelassen oder abgelehnt hat"));
    retranslateReportWindow();
}

// The shown questionnaire is replaced by the import, so a cancelled save question ends the command
// before any dialog.
void TQuizComposeForm::Import1Click()
{
    if (!AskToSaveChanges())
        return;
    base::FileRequest request;
    request.caption = importCaption();
    request.folder = base::Folders::programFolder() + QStringLiteral("Quiz Files");
    QStringList filter;
    for (const ImportFilter &f : kImportFilters)
        filter << InterfaceTexts::byLanguage(f.english, f.german) << QString::fromLatin1(f.patterns);
    request.filter = filter.join(u'|');
    // Preselects the first filter. The dialog writes the picked one back through the pointer, and
    // the code below reads that value as one-based.
    int chosen = 1;
    request.chosenFilter = &chosen;
    const std::optional<QString> path = base::Prompter::instance().openFile(request);
    if (!path)
        return;
    // The filter the teacher picked says the format; only "all question files" leaves it to the name.
    std::optional<interchange::Format> format;
    // A value outside the table keeps no format. Example: chosen 3 gives kImportFilters[2], Aiken.
    // Chosen 1 gives no format, so the extension decides through formatFromPath.
    if (chosen >= 1 && chosen <= int(std::size(kImportFilters)))
        format = kImportFilters[chosen - 1].format;
    if (!format)
        format = interchange::formatFromPath(*path);
    if (!format) {
        base::Prompter::instance().inform(
            base::Beep::Error, base::BoxKind::Error,
            InterfaceTexts::format(InterfaceTexts::byLanguage(u"The format of \"%s\" is unknown: choose the file "
                                                              u"type of its format in the dialog.",
                                                              u"Das Format von \"%s\" ist unbekannt: wählen Sie im "
                                                              u"Dialog den Dateityp seines Formats."),
                                   {QDir::toNativeSeparators(*path)}));
        return;
    }
    // The importer is told the interface's language.
    const auto language = InterfaceTexts::set() == base::TextSet::German ? interchange::QuestionnaireLanguage::German
                                                                         : interchange::QuestionnaireLanguage::English;
    interchange::ImportResult result = interchange::importFile(*path, *format, language);
    // In this case neither the shown questionnaire nor the last report changes; the report only
    // appears in the error box.
    if (!result.report.failure.isEmpty() || result.report.questionsTaken == 0) {
        // Nothing to show: the questionnaire on screen stays as it was.
        base::Prompter::instance().inform(base::Beep::Error, base::BoxKind::Error, result.report.text());
        return;
    }
    // The quiz compares typed answers as its own option says, whatever the file did.
    if (result.typedWithoutCase > 0 && m_services.quizOptions().caseSensitive)
        result.report.entries.append(interchange::caseSensitiveQuizNotice(result.typedWithoutCase));

    const Questionnaire &imported = result.questionnaire;
    // For each question the lines are padded first and question k is made current, because
    // storeQuestion writes into the current question. Example: three imported questions are stored
    // as k = 1, 2, 3 in that order.
    m_doc.reset();
    m_doc.setTitle(imported.title());
    for (int k = 1; k <= imported.questionCount(); ++k) {
        m_doc.padLines(k);
        m_doc.setCurrentQuestion(k);
        m_doc.storeQuestion(fieldsOf(imported, k));
    }
    // These files are only written into a folder by writeImportedFiles at the first save.
    m_importedFiles = result.attachments;
    showLoadedQuestionnaire();
    // completeBaseName keeps every dot but the last, so "bank.v2.gift" proposes "bank.v2".
    m_importedName = QFileInfo(*path).completeBaseName();
    // Imported questions are work not yet saved anywhere.
    m_doc.setModified(true);
    m_SaveButton->setEnabled(true);
    // Kept for "Last import report" until the next successful import.
    m_lastImportReport = result.report.text();
    m_LastReport1->setEnabled(true);
    showInterchangeReport(importCaption(), m_lastImportReport);
}

void TQuizComposeForm::LastReport1Click()
{
    if (!m_lastImportReport.isEmpty())
        showInterchangeReport(importCaption(), m_lastImportReport);
}

// Returns true only when the file was written. Cancelling the dialog, an unknown extension, the
// questionnaire's own file, declining to replace, or a failed write all give false.
bool TQuizComposeForm::Export1Click()
{
    // Writing another format changes nothing in the questionnaire: storing the fields as they stand must not
    // make it "changed" when nothing was edited.
    const QStringList before = m_doc.lines();
    const bool wasModified = m_doc.modified();
    const bool saveWasEnabled = m_SaveButton->isEnabled();
    // The fields are stored into the number the spin box shows, which is the question they
    // display.
    m_doc.setCurrentQuestion(m_SpinEdit1->value());
    PadLines(m_doc.currentQuestion());
    storeAll();
    if (m_doc.lines() == before) {
        m_doc.setModified(wasModified);
        m_SaveButton->setEnabled(saveWasEnabled);
    }
    base::FileRequest request;
    request.caption = exportCaption();
    // An untitled questionnaire proposes the quiz folder and the last imported name, which is
    // empty when nothing was imported.
    request.folder =
        m_doc.isUntitled() ? base::Folders::programFolder() + QStringLiteral("Quiz Files") : m_doc.folder();
    request.fileName = m_doc.isUntitled() ? m_importedName : QFileInfo(m_doc.fileName()).completeBaseName();
    // Only the chosen file's extension decides the format, through exportFormat; the filter picked
    // is not read back.
    request.filter = QStringLiteral("GIFT|*.gift|Aiken|*.txt|Moodle XML|*.xml");
    request.defaultExtensions = QStringLiteral("gift;txt;xml");
    base::Prompter &prompter = base::Prompter::instance();
    const std::optional<QString> path = prompter.saveFile(request);
    if (!path)
        return false;
    const std::optional<interchange::Format> format = exportFormat(*path);
    if (!format) {
        prompter.inform(
            base::Beep::Error, base::BoxKind::Error,
            InterfaceTexts::format(InterfaceTexts::byLanguage(u"\"%s\" names no export format: use .gift, .txt (Aiken) "
                                                              u"or .xml (Moodle XML).",
                                                              u"\"%s\" nennt kein Exportformat: .gift, .txt (Aiken) "
                                                              u"oder .xml (Moodle XML) verwenden."),
                                   {QDir::toNativeSeparators(*path)}));
        return false;
    }
    const QString shown = QDir::toNativeSeparators(*path);
    if (!m_doc.isUntitled() && sameFile(*path, m_doc.fileName())) {
        prompter.inform(base::Beep::Error, base::BoxKind::Error,
                        InterfaceTexts::format(InterfaceTexts::byLanguage(
                                                   u"\"%s\" is this questionnaire's own file: an export never "
                                                   u"replaces it. Choose another name.",
                                                   u"\"%s\" ist die Datei dieses Questionnaires: ein Export ersetzt "
                                                   u"sie nie. Wählen Sie einen anderen Namen."),
                                               {shown}));
        return false;
    }
    // The file may be the very bank the questions came from.
    if ((QFileInfo::exists(*path) || QFileInfo(*path).isSymLink()) &&
        prompter.ask(base::Beep::Question, base::BoxKind::Confirmation,
                     InterfaceTexts::format(InterfaceTexts::byLanguage(u"The file \"%s\" exists already. Replace it?",
                                                                       u"Die Datei \"%s\" existiert bereits. Wollen "
                                                                       u"Sie sie ersetzen?"),
                                            {shown}),
                     base::Button::Yes | base::Button::No) != base::Button::Yes)
        return false;
    interchange::ImportReport report;
    QString error;
    // Writes from a Questionnaire made of the current lines. The import's files that were not yet
    // written go along too.
    if (!interchange::exportFile(Questionnaire(m_doc.lines()), m_doc.folder(), *path, *format, report, &error,
                                 m_importedFiles)) {
        prompter.inform(base::Beep::Error, base::BoxKind::Error, shown + QStringLiteral("\r\n") + error);
        return false;
    }
    // A report is shown only when something was not written; the export counts as done either way.
    if (!report.lostNothing())
        showInterchangeReport(exportCaption(), report.text());
    return true;
}

// Returns true at once when nothing is pending. On failure the files stay pending, so the next
// save tries again.
bool TQuizComposeForm::writeImportedFiles(const QString &path)
{
    if (m_importedFiles.isEmpty())
        return true;
    Questionnaire lines(m_doc.lines());
    QString error;
    // Files go into the folder of the saved questionnaire. Writing may rename a file that clashes,
    // and changes the lines to match.
    if (!interchange::writeAttachments(lines, m_importedFiles, QFileInfo(path).absolutePath(), &error)) {
        base::Prompter::instance().inform(base::Beep::Error, base::BoxKind::Error, error);
        return false;
    }
    // A document renamed for a clash in the folder is named so in its lines too.
    const int shown = m_doc.currentQuestion();
    // Only questions whose lines changed are stored again. The shown question is redrawn, so its
    // fields do not hold the old name that a later store would write back.
    for (int k = 1; k <= lines.questionCount(); ++k) {
        if (fieldsOf(lines, k) == m_doc.fields(k))
            continue;
        m_doc.setCurrentQuestion(k);
        m_doc.storeQuestion(fieldsOf(lines, k));
        if (k == shown)
            ShowQuestion(k);
    }
    // Restores the question the teacher was on, which the loop moved.
    m_doc.setCurrentQuestion(shown);
    // Cleared so a later save does not write the files again.
    m_importedFiles.clear();
    return true;
}

// The window is built once and kept. Closing only hides it, and the QPointer becomes null if it is
// ever deleted, which makes the next report build a new one.
void TQuizComposeForm::showInterchangeReport(const QString &caption, const QString &report)
{
    if (!m_reportWindow) {
        // A window of its own beside the composer, not a box: the teacher reads it while mending the questions.
        auto *window = new QDialog(this, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                                             Qt::WindowMinMaxButtonsHint | Qt::CustomizeWindowHint);
        window->setObjectName(QStringLiteral("InterchangeReport"));
        window->setModal(false);
        window->setSizeGripEnabled(true);
        auto *text = new QPlainTextEdit(window);
        text->setObjectName(QStringLiteral("ReportText"));
        text->setReadOnly(true);
        text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        auto *buttons = new QDialogButtonBox(window);
        QPushButton *copy = buttons->addButton(QString(), QDialogButtonBox::ActionRole);
        copy->setObjectName(QStringLiteral("CopyButton"));
        QPushButton *close = buttons->addButton(QDialogButtonBox::Close);
        close->setObjectName(QStringLiteral("CloseButton"));
        // The copy handler is tied to the window, so it goes with it; it copies whatever report
        // the text holds when clicked.
        QObject::connect(copy, &QPushButton::clicked, window,
                         [text] { QGuiApplication::clipboard()->setText(text->toPlainText()); });
        QObject::connect(close, &QPushButton::clicked, window, &QDialog::close);
        auto *layout = new QVBoxLayout(window);
        layout->addWidget(text);
        layout->addWidget(buttons);
        window->resize(640, 360);
        m_reportWindow = window;
    }
    m_reportWindow->setWindowTitle(caption);
    // 1 marks an import and 2 an export. retranslateReportWindow chooses the caption from this,
    // not from the text, which changes with the language.
    m_reportWindow->setProperty("captionKind", caption == importCaption() ? 1 : 2);
    auto *text = m_reportWindow->findChild<QPlainTextEdit *>(QStringLiteral("ReportText"));
    text->setPlainText(report);
    text->setAccessibleName(caption);
    retranslateReportWindow();
    // show, raise and activate bring back a hidden window, or one behind the composer, in front
    // with the new report.
    m_reportWindow->show();
    m_reportWindow->raise();
    m_reportWindow->activateWindow();
}

// Null until the first report.
QDialog *TQuizComposeForm::reportWindow() const
{
    return m_reportWindow;
}

// With no window there is nothing to rename. Any kind other than 1 gets the export caption.
void TQuizComposeForm::retranslateReportWindow()
{
    if (!m_reportWindow)
        return;
    const QString caption = m_reportWindow->property("captionKind").toInt() == 1 ? importCaption() : exportCaption();
    m_reportWindow->setWindowTitle(caption);
    m_reportWindow->findChild<QPlainTextEdit *>(QStringLiteral("ReportText"))->setAccessibleName(caption);
    m_reportWindow->findChild<QPushButton *>(QStringLiteral("CopyButton"))
        ->setText(InterfaceTexts::byLanguage(u"&Copy", u"&Kopieren"));
    m_reportWindow->findChild<QPushButton *>(QStringLiteral("CloseButton"))
        ->setText(InterfaceTexts::byLanguage(u"Close", u"Schließen"));
}

} // namespace examora::composer
