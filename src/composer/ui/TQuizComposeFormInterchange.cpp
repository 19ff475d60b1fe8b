// The composer's "File" menu: questions in from other formats and out to them.
#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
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
#include "base/core/Prompter.h"
#include "base/ui/Hints.h"
#include "interchange/core/Interchange.h"

namespace examora::composer {

using base::InterfaceTexts;
using questionnaire::BlockLine;
using questionnaire::Questionnaire;

namespace {

QString importCaption()
{
    return InterfaceTexts::byLanguage(u"Import questions", u"Fragen importieren");
}

QString exportCaption()
{
    return InterfaceTexts::byLanguage(u"Export questions", u"Fragen exportieren");
}

/** Question k of a questionnaire as the composer's controls would hold it. */
QuestionFields fieldsOf(const Questionnaire &q, int k)
{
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
    return m_MainMenu1;
}

void TQuizComposeForm::applyInterchangeTexts()
{
    m_File1->setTitle(InterfaceTexts::byLanguage(u"&File", u"&Datei"));
    m_Import1->setText(InterfaceTexts::byLanguage(u"&Import...", u"&Importieren..."));
    base::setHint(m_Import1, InterfaceTexts::byLanguage(
                                 u"Import questions|Reads GIFT, Aiken, Moodle XML, QTI or a spreadsheet into a new "
                                 u"questionnaire",
                                 u"Fragen importieren|Liest GIFT, Aiken, Moodle XML, QTI oder eine Tabelle in einen "
                                 u"neuen Fragebogen"));
    m_Export1->setText(InterfaceTexts::byLanguage(u"&Export...", u"&Exportieren..."));
    base::setHint(m_Export1,
                  InterfaceTexts::byLanguage(u"Export questions|Writes the questionnaire as GIFT, Aiken or Moodle XML",
                                             u"Fragen exportieren|Schreibt den Fragebogen als GIFT, Aiken oder Moodle "
                                             u"XML"));
}

void TQuizComposeForm::Import1Click()
{
    if (!AskToSaveChanges())
        return;
    base::FileRequest request;
    request.caption = importCaption();
    request.folder = base::Folders::programFolder() + QStringLiteral("Quiz Files");
    request.filter =
        InterfaceTexts::byLanguage(u"Question files", u"Fragendateien") +
        QStringLiteral("|*.gift;*.txt;*.aiken;*.xml;*.zip;*.csv;*.tsv|GIFT|*.gift;*.txt|Aiken|*.aiken;*.txt|"
                       "Moodle XML|*.xml|QTI 2.1|*.zip;*.xml|") +
        InterfaceTexts::byLanguage(u"Spreadsheet (CSV)", u"Tabelle (CSV)") + QStringLiteral("|*.csv;*.tsv;*.txt");
    const std::optional<QString> path = base::Prompter::instance().openFile(request);
    if (!path)
        return;
    const std::optional<interchange::Format> format = interchange::formatFromPath(*path);
    if (!format) {
        base::Prompter::instance().inform(
            base::Beep::Error, base::BoxKind::Error,
            InterfaceTexts::format(InterfaceTexts::byLanguage(u"The format of \"%s\" is unknown.",
                                                              u"Das Format von \"%s\" ist unbekannt."),
                                   {QDir::toNativeSeparators(*path)}));
        return;
    }
    const auto language = InterfaceTexts::set() == base::TextSet::German ? interchange::QuestionnaireLanguage::German
                                                                         : interchange::QuestionnaireLanguage::English;
    interchange::ImportResult result = interchange::importFile(*path, *format, language);
    if (!result.report.failure.isEmpty() || result.report.questionsTaken == 0) {
        // Nothing to show: the questionnaire on screen stays as it was.
        base::Prompter::instance().inform(base::Beep::Error, base::BoxKind::Error, result.report.text());
        return;
    }

    const Questionnaire &imported = result.questionnaire;
    m_doc.reset();
    m_doc.setTitle(imported.title());
    for (int k = 1; k <= imported.questionCount(); ++k) {
        m_doc.padLines(k);
        m_doc.setCurrentQuestion(k);
        m_doc.storeQuestion(fieldsOf(imported, k));
    }
    m_importedFiles = result.attachments;
    showLoadedQuestionnaire();
    // Imported questions are work not yet saved anywhere.
    m_doc.setModified(true);
    m_SaveButton->setEnabled(true);
    showInterchangeReport(importCaption(), result.report.text());
}

bool TQuizComposeForm::Export1Click()
{
    m_doc.setCurrentQuestion(m_SpinEdit1->value());
    PadLines(m_doc.currentQuestion());
    storeAll();
    base::FileRequest request;
    request.caption = exportCaption();
    request.folder =
        m_doc.isUntitled() ? base::Folders::programFolder() + QStringLiteral("Quiz Files") : m_doc.folder();
    request.fileName = m_doc.isUntitled() ? QString() : QFileInfo(m_doc.fileName()).completeBaseName();
    request.filter = QStringLiteral("GIFT|*.gift|Aiken|*.txt|Moodle XML|*.xml");
    request.defaultExtensions = QStringLiteral("gift;txt;xml");
    const std::optional<QString> path = base::Prompter::instance().saveFile(request);
    if (!path)
        return false;
    const std::optional<interchange::Format> format = exportFormat(*path);
    if (!format) {
        base::Prompter::instance().inform(
            base::Beep::Error, base::BoxKind::Error,
            InterfaceTexts::format(InterfaceTexts::byLanguage(u"\"%s\" names no export format: use .gift, .txt (Aiken) "
                                                              u"or .xml (Moodle XML).",
                                                              u"\"%s\" nennt kein Exportformat: .gift, .txt (Aiken) "
                                                              u"oder .xml (Moodle XML) verwenden."),
                                   {QDir::toNativeSeparators(*path)}));
        return false;
    }
    interchange::ImportReport report;
    QString error;
    if (!interchange::exportFile(Questionnaire(m_doc.lines()), m_doc.folder(), *path, *format, report, &error)) {
        base::Prompter::instance().inform(base::Beep::Error, base::BoxKind::Error,
                                          QDir::toNativeSeparators(*path) + QStringLiteral("\r\n") + error);
        return false;
    }
    if (!report.lostNothing())
        showInterchangeReport(exportCaption(), report.text());
    return true;
}

bool TQuizComposeForm::writeImportedFiles(const QString &path)
{
    if (m_importedFiles.isEmpty())
        return true;
    Questionnaire lines(m_doc.lines());
    QString error;
    if (!interchange::writeAttachments(lines, m_importedFiles, QFileInfo(path).absolutePath(), &error)) {
        base::Prompter::instance().inform(base::Beep::Error, base::BoxKind::Error, error);
        return false;
    }
    // A document renamed for a clash in the folder is named so in its lines too.
    const int shown = m_doc.currentQuestion();
    for (int k = 1; k <= lines.questionCount(); ++k) {
        if (fieldsOf(lines, k) == m_doc.fields(k))
            continue;
        m_doc.setCurrentQuestion(k);
        m_doc.storeQuestion(fieldsOf(lines, k));
        if (k == shown)
            ShowQuestion(k);
    }
    m_doc.setCurrentQuestion(shown);
    m_importedFiles.clear();
    return true;
}

void TQuizComposeForm::showInterchangeReport(const QString &caption, const QString &report)
{
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("InterchangeReport"));
    dialog.setWindowTitle(caption);
    auto *text = new QPlainTextEdit(&dialog);
    text->setObjectName(QStringLiteral("ReportText"));
    text->setReadOnly(true);
    text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    text->setPlainText(report);
    text->setAccessibleName(caption);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
    QPushButton *ok = buttons->button(QDialogButtonBox::Ok);
    ok->setObjectName(QStringLiteral("OkButton"));
    ok->setText(InterfaceTexts::byLanguage(u"OK", u"OK"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(text);
    layout->addWidget(buttons);
    dialog.resize(560, 320);
    base::Prompter::instance().execDialog(&dialog);
}

} // namespace examora::composer
