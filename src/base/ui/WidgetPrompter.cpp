#include "WidgetPrompter.h"

#include <utility>

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSpacerItem>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include "base/core/InterfaceTexts.h"
#include "base/core/TextFile.h"

namespace examora::base {

QString WidgetPrompter::defaultSuffixFor(const QString &qtFilter, const QString &defaultExtensions)
{
    static const QRegularExpression pattern(QStringLiteral("\\*\\.([A-Za-z0-9]+)[ );]"));
    const QRegularExpressionMatch m = pattern.match(qtFilter + u' ');
    if (m.hasMatch())
        return m.captured(1).toLower();
    // "*.qz?" and "*.*" name no single extension: the caller's first one serves.
    return defaultExtensions.section(u';', 0, 0);
}

QString WidgetPrompter::yesNoText(bool yes)
{
    // A language file has no line for them: the toolkit's own translation of the language in force
    // serves (French, Spanish), English where it has none.
    if (InterfaceTexts::set() == TextSet::LanguageFile)
        return QCoreApplication::translate("QPlatformTheme", yes ? "&Yes" : "&No");
    return yes ? InterfaceTexts::byLanguage(u"&Yes", u"&Ja") : InterfaceTexts::byLanguage(u"&No", u"&Nein");
}

QWidget *WidgetPrompter::dialogParent()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    QWidget *active = QApplication::activeWindow();
    if (active && (active->windowFlags() & Qt::WindowStaysOnTopHint))
        return active;
    // A window that stays on top (the results table) would cover a box that belongs to another
    // window or to none: the box then belongs to it and shows above it.
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->isVisible() && (top->windowFlags() & Qt::WindowStaysOnTopHint) && top->windowType() != Qt::ToolTip &&
            top->windowType() != Qt::Popup && top->windowType() != Qt::SplashScreen)
            return top;
    return active;
}

QStringList qtFilters(const QString &pipeFilter)
{
    const QStringList parts = pipeFilter.split(u'|');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns = QString(parts[i + 1]).replace(u';', u' ').simplified();
        QString caption = parts[i].trimmed();
        // Many captions name their patterns already ("Rich Text Files (*.RTF)"): they are given once,
        // in the spaced form the dialog reads.
        const qsizetype open = caption.lastIndexOf(u'(');
        if (open >= 0 && caption.endsWith(u')') &&
            QString(caption.mid(open + 1, caption.size() - open - 2))
                    .replace(u';', u' ')
                    .simplified()
                    .compare(patterns, Qt::CaseInsensitive) == 0)
            caption = caption.left(open).trimmed();
        out << QStringLiteral("%1 (%2)").arg(caption, patterns);
    }
    return out;
}

Qt::WindowFlags WidgetPrompter::dialogFlags()
{
    return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
}

QFont WidgetPrompter::titleFont()
{
    return QFontDatabase::systemFont(QFontDatabase::TitleFont);
}

int WidgetPrompter::widthForTitle(const QString &caption)
{
    const QFontMetrics metrics(titleFont());
    // Besides the caption a title bar holds the window icon and up to three buttons, each about
    // as wide as the bar is high, and a margin at either end.
    return metrics.horizontalAdvance(caption) + 4 * metrics.height() + 24;
}

void WidgetPrompter::stepAside()
{
    // The splash stays on top of every window, the box included, and would hide the very box that
    // asks the user something; once the program needs the user, the splash has done its work.
    if (m_stepAside && m_stepAside->isVisible())
        m_stepAside->hide();
}

void WidgetPrompter::beep(Beep kind)
{
    if (kind != Beep::None)
        QApplication::beep();
}

Button WidgetPrompter::message(BoxKind kind, const QString &text, Buttons buttons, const QString &caption)
{
    QMessageBox::Icon icon = QMessageBox::Information;
    switch (kind) {
    case BoxKind::Information:
        icon = QMessageBox::Information;
        break;
    case BoxKind::Confirmation:
        icon = QMessageBox::Question;
        break;
    case BoxKind::Warning:
        icon = QMessageBox::Warning;
        break;
    case BoxKind::Error:
        icon = QMessageBox::Critical;
        break;
    }
    QMessageBox box(icon, caption.isEmpty() ? QApplication::applicationName() : caption, text, QMessageBox::NoButton,
                    dialogParent(), dialogFlags() | Qt::MSWindowsFixedSizeDialogHint);
    struct Map
    {
        Button ours;
        QMessageBox::StandardButton qt;
    };
    const Map map[] = {{Button::Yes, QMessageBox::Yes},
                       {Button::No, QMessageBox::No},
                       {Button::Ok, QMessageBox::Ok},
                       {Button::Cancel, QMessageBox::Cancel}};
    for (const Map &m : map)
        if (buttons.testFlag(m.ours))
            box.addButton(m.qt);
    if (buttons == Buttons())
        box.addButton(QMessageBox::Ok);
    // The buttons speak the language of the texts in force, not the system's.
    const std::pair<QMessageBox::StandardButton, QString> captions[] = {
        {QMessageBox::Yes, yesNoText(true)},
        {QMessageBox::No, yesNoText(false)},
        {QMessageBox::Ok, QStringLiteral("OK")},
        {QMessageBox::Cancel, InterfaceTexts::text(Text::Cancel)}};
    for (const auto &[standard, caption] : captions)
        if (QAbstractButton *button = box.button(standard))
            button->setText(caption);
    // A short text ("Correct!") makes a narrow box whose title bar would show only "...". The box
    // sizes itself from its layout, so the caption's width goes in as an empty row.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout())) {
        int width = widthForTitle(box.windowTitle());
        if (const QScreen *screen = box.screen())
            width = qMin(width, screen->availableGeometry().width() - 40);
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
    }
    stepAside();
    const int r = box.exec();
    for (const Map &m : map)
        if (r == m.qt)
            return m.ours;
    if (buttons.testFlag(Button::Cancel))
        return Button::Cancel;
    return buttons.testFlag(Button::No) ? Button::No : Button::Ok;
}

namespace {

/** Opens a file dialog wide enough that size, type and date stand in full beside the name (Qt's own size clips
 * them to "492...tes"), never larger than the screen. */
void showDetails(QFileDialog &dlg)
{
    QSize size(900, 560);
    if (const QScreen *screen = dlg.screen())
        size = size.boundedTo(screen->availableGeometry().size() - QSize(40, 60));
    dlg.resize(size);
    if (auto *details = dlg.findChild<QTreeView *>(QStringLiteral("treeView"))) {
        QHeaderView *header = details->header();
        header->setStretchLastSection(false);
        for (int column = 1; column < header->count(); ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
    }
}

} // namespace

std::optional<QString> WidgetPrompter::fileDialog(const FileRequest &request, bool save)
{
    QFileDialog dlg(dialogParent(), request.caption, request.folder);
    dlg.setWindowFlags(dialogFlags());
    showDetails(dlg);
    dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Callers ask their own overwrite question, with their own words and beep.
    dlg.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filters = qtFilters(request.filter);
    if (!filters.isEmpty()) {
        dlg.setNameFilters(filters);
        dlg.selectNameFilter(filters.value(qBound(1, request.filterIndex, int(filters.size())) - 1));
    }
    if (save && !filters.isEmpty()) {
        // A name typed without an extension takes the one of the filter chosen: a teacher who picks
        // "Quiz Datei Deutsch (*.qzd)" gets a .qzd file.
        dlg.setDefaultSuffix(defaultSuffixFor(dlg.selectedNameFilter(), request.defaultExtensions));
        QObject::connect(&dlg, &QFileDialog::filterSelected, &dlg, [&dlg, &request](const QString &filter) {
            dlg.setDefaultSuffix(defaultSuffixFor(filter, request.defaultExtensions));
        });
    } else if (!request.defaultExtensions.isEmpty()) {
        dlg.setDefaultSuffix(request.defaultExtensions.section(u';', 0, 0));
    }
    if (!request.fileName.isEmpty())
        dlg.selectFile(request.fileName);
    stepAside();
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return std::nullopt;
    if (request.chosenFilter)
        *request.chosenFilter = int(filters.indexOf(dlg.selectedNameFilter())) + 1;
    return dlg.selectedFiles().constFirst();
}

std::optional<QString> WidgetPrompter::openFile(const FileRequest &request)
{
    return fileDialog(request, false);
}

std::optional<QString> WidgetPrompter::saveFile(const FileRequest &request)
{
    return fileDialog(request, true);
}

std::optional<QString> WidgetPrompter::chooseFolder(const QString &caption, const QString &start)
{
    QFileDialog dlg(dialogParent(), caption, start);
    dlg.setWindowFlags(dialogFlags());
    dlg.setFileMode(QFileDialog::Directory);
    dlg.setOption(QFileDialog::ShowDirsOnly);
    showDetails(dlg);
    stepAside();
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return std::nullopt;
    return dlg.selectedFiles().constFirst();
}

TPasswordDlg::TPasswordDlg(QWidget *parent) : QDialog(parent, WidgetPrompter::dialogFlags())
{
    setObjectName(QStringLiteral("TPasswordDlg"));
    m_Label1 = new QLabel(this);
    m_Label1->setObjectName(QStringLiteral("Label1"));
    m_Label1->setWordWrap(true);
    m_Password = new QLineEdit(this);
    m_Password->setObjectName(QStringLiteral("Password"));
    m_Password->setEchoMode(QLineEdit::Password);
    m_Label1->setBuddy(m_Password);
    m_OKBtn = new QPushButton(QStringLiteral("OK"), this);
    m_OKBtn->setObjectName(QStringLiteral("OKBtn"));
    m_OKBtn->setDefault(true);
    m_CancelBtn = new QPushButton(this);
    m_CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    connect(m_OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_OKBtn);
    buttons->addWidget(m_CancelBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_Label1);
    layout->addWidget(m_Password);
    layout->addLayout(buttons);
    setMinimumWidth(280);
    setQuestion(QString(), QString());
}

void TPasswordDlg::setQuestion(const QString &caption, const QString &label)
{
    setWindowTitle(caption);
    m_Label1->setText(label);
    m_CancelBtn->setText(InterfaceTexts::text(Text::Cancel));
    m_Password->setAccessibleName(label);
}

void TPasswordDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_Password->setFocus();
}

std::optional<QString> WidgetPrompter::askText(const QString &caption, const QString &label, const QString &text,
                                               bool password)
{
    if (password) {
        TPasswordDlg dlg(dialogParent());
        dlg.setQuestion(caption, label);
        dlg.Password()->setText(text);
        stepAside();
        if (dlg.exec() != QDialog::Accepted)
            return std::nullopt;
        return dlg.Password()->text();
    }
    QInputDialog dlg(dialogParent(), dialogFlags());
    dlg.setWindowTitle(caption);
    dlg.setLabelText(label);
    dlg.setTextEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
    dlg.setTextValue(text);
    stepAside();
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return dlg.textValue();
}

int WidgetPrompter::execDialog(QObject *dialog)
{
    if (auto *d = qobject_cast<QDialog *>(dialog)) {
        stepAside();
        return d->exec();
    }
    return 0;
}

namespace {

/** Writes the pages as a PDF file chosen through the prompter: asked before replacing a file, written
 *  through a temporary file, and a failure said. */
void savePagesAsPdf(const QString &fileName, const PagePainter &paint)
{
    Prompter &prompter = Prompter::instance();
    FileRequest request;
    request.caption = InterfaceTexts::byLanguage(u"Save as PDF", u"Als PDF speichern");
    request.fileName = fileName;
    request.filter = QStringLiteral("PDF|*.pdf");
    request.defaultExtensions = QStringLiteral("pdf");
    const std::optional<QString> path = prompter.saveFile(request);
    if (!path)
        return;
    if (QFileInfo::exists(*path) &&
        prompter.ask(Beep::Question, BoxKind::Confirmation,
                     InterfaceTexts::text(Text::TheFile) + *path + InterfaceTexts::text(Text::ExistsAlready),
                     Button::Yes | Button::No) != Button::Yes)
        return;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    bool painted = false;
    {
        QPdfWriter writer(&buffer);
        writer.setCreator(QApplication::applicationName());
        painted = paint(writer);
    }
    QString reason;
    if (!painted)
        reason = InterfaceTexts::byLanguage(u"The pages could not be drawn.",
                                            u"Die Seiten konnten nicht gezeichnet werden.");
    if (painted && saveFileSafely(*path, buffer.data(), &reason))
        return;
    prompter.inform(Beep::Error, BoxKind::Error, QDir::toNativeSeparators(*path) + QStringLiteral("\r\n") + reason);
}

} // namespace

std::unique_ptr<QDialog> WidgetPrompter::printPreviewDialog(const QString &caption, const QString &fileName,
                                                            const PagePainter &paint, QWidget *parent)
{
    auto dialog = std::make_unique<QDialog>(parent, dialogFlags() | Qt::WindowMaximizeButtonHint);
    dialog->setObjectName(QStringLiteral("PrintPreview"));
    dialog->setWindowTitle(caption);
    auto *printer = new QPrinter(QPrinter::HighResolution);
    auto *preview = new QPrintPreviewWidget(printer, dialog.get());
    preview->setObjectName(QStringLiteral("PreviewPages"));
    // The printer lives as long as the window that shows its pages.
    QObject::connect(dialog.get(), &QObject::destroyed, [printer] { delete printer; });
    QObject::connect(preview, &QPrintPreviewWidget::paintRequested, [paint](QPrinter *p) { paint(*p); });

    auto *bar = new QToolBar(dialog.get());
    bar->setObjectName(QStringLiteral("PreviewToolBar"));
    auto action = [&](const char *name, const QString &text, const std::function<void()> &run) {
        QAction *a = bar->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        QObject::connect(a, &QAction::triggered, dialog.get(), run);
        return a;
    };
    QDialog *window = dialog.get();
    action("PrintButton", QString(InterfaceTexts::line(Line::EditorFilePrintItemCaption)).remove(u'&'), [=] {
        QPrintDialog printDialog(printer, window);
        printDialog.setOption(QAbstractPrintDialog::PrintToFile);
        printDialog.setOption(QAbstractPrintDialog::PrintPageRange);
        if (Prompter::instance().execDialog(&printDialog) == QDialog::Accepted)
            paint(*printer);
    });
    action("SavePdfButton", InterfaceTexts::byLanguage(u"Save as PDF", u"Als PDF speichern"),
           [=] { savePagesAsPdf(fileName, paint); });
    bar->addSeparator();
    action("ZoomInButton", InterfaceTexts::line(Line::PreviewToolButton7Hint), [=] { preview->zoomIn(); });
    action("ZoomOutButton", InterfaceTexts::line(Line::PreviewToolButton8Hint), [=] { preview->zoomOut(); });
    action("FitButton", InterfaceTexts::line(Line::PreviewToolButton12Hint), [=] { preview->fitInView(); });
    bar->addSeparator();
    action("CloseButton", InterfaceTexts::line(Line::ResultsCloseButtonHint), [=] { window->accept(); });

    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(preview, 1);
    window->resize(800, 900);
    return dialog;
}

void WidgetPrompter::showPrintPreview(const QString &caption, const QString &fileName, const PagePainter &paint)
{
    const std::unique_ptr<QDialog> dialog = printPreviewDialog(caption, fileName, paint, dialogParent());
    stepAside();
    dialog->exec();
}

} // namespace examora::base
