/*
 * A tool dialog where the teacher chooses the options that travel in a locked package, a password
 * and whether to include documents, then writes the package. Each switch button has an include box
 * below it, and the time-limit button has a minutes spin box beside it. There is one shared form,
 * made on first use by instance(); lock() remembers the questionnaire, runs the dialog modally and
 * returns whether the last write succeeded. The save button builds a WriteRequest from the
 * controls through options(), calls the package writer, and either shows the error and stays open
 * or reports the path and closes. retranslate() refills every text whenever the interface texts
 * change.
 */
#include "TZipForm.h"

#include <algorithm>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/core/InterfaceTexts.h"
#include "base/core/Prompter.h"
#include "base/ui/Hints.h"
#include "package/core/PackageTexts.h"

namespace examora::package {

using base::InterfaceTexts;

namespace {

/** The setting of each switch button, SpeedButton1 first. */
constexpr std::array<SettingKey, SwitchCount> kButtonKeys = {
    SettingKey::Sound,          SettingKey::CaseSensitive,   SettingKey::Skipping,  SettingKey::NoFeedback,
    SettingKey::TimeLimit,      SettingKey::PreventCheating, SettingKey::NoResults, SettingKey::MixAnswers,
    SettingKey::NoExplanations, SettingKey::AutoIdNo};
// Buttons 1 to 7 show pictures; buttons from 8 on show text.
constexpr int kPictureButtons = 7;
constexpr int kTimeLimitButton = 5;

/** The include box under switch button n (CheckBox8 is the documents box). */
int checkBoxOf(int button)
{
    // Boxes after the picture buttons move up by one to leave CheckBox8 for the documents box:
    // button 7 gets CheckBox7, button 8 gets CheckBox9 and button 10 gets CheckBox11.
    return button <= kPictureButtons ? button : button + 1;
}

TZipForm::PictureSource &pictureSource()
{
    // Shared by every form and kept after a form is deleted; an empty source means letter icons
    // are drawn.
    static TZipForm::PictureSource source;
    return source;
}

/** A picture of its own where the main window lends none: a letter on the button face. */
QIcon letterIcon(const QString &letter)
{
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(14);
    painter.setFont(font);
    painter.setPen(QColor(0x26, 0x32, 0x38));
    painter.drawText(pixmap.rect(), Qt::AlignCenter, letter);
    return QIcon(pixmap);
}

QPointer<TZipForm> &sharedForm()
{
    // QPointer becomes null when the form is deleted, so instance() then builds a new one.
    static QPointer<TZipForm> form;
    return form;
}

void deleteSharedForm()
{
    delete sharedForm().data();
}

} // namespace

// The include boxes, the time-limit spin box and the documents box all start in fixed states;
// lock() does not reset them, so choices carry over from one use to the next.
TZipForm::TZipForm(QWidget *parent) : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("TZipForm"));
    setProperty("helpTopic", 20);
    setSizeGripEnabled(true);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);
    int column = 0;
    for (int n = 1; n <= SwitchCount; ++n) {
        auto *button = new QToolButton(this);
        button->setObjectName(QStringLiteral("SpeedButton%1").arg(n));
        button->setCheckable(true);
        button->setAutoRaise(false);
        if (n <= kPictureButtons) {
            button->setIconSize(QSize(24, 24));
            button->setMinimumSize(32, 32);
        } else {
            button->setToolButtonStyle(Qt::ToolButtonTextOnly);
            button->setMinimumHeight(32);
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        }
        // m_speed is indexed from 0 by button number, and m_check by box number, so that
        // m_check[7] is left for the documents box.
        m_speed[size_t(n - 1)] = button;
        auto *include = new QCheckBox(this);
        include->setObjectName(QStringLiteral("CheckBox%1").arg(checkBoxOf(n)));
        include->setChecked(true);
        m_check[size_t(checkBoxOf(n) - 1)] = include;
        // Unticking an include box disables its button, so a setting that is left out cannot be
        // changed.
        connect(include, &QCheckBox::toggled, button, &QWidget::setEnabled);
        connect(button, &QToolButton::toggled, this, &TZipForm::updatePictures);
        grid->addWidget(button, 0, column, Qt::AlignHCenter);
        grid->addWidget(include, 1, column, Qt::AlignHCenter);
        ++column;
        // The spin box takes the next column, so every later button sits one column further to the
        // right.
        if (n == kTimeLimitButton) {
            m_RxSpinEdit1 = new QSpinBox(this);
            m_RxSpinEdit1->setObjectName(QStringLiteral("RxSpinEdit1"));
            m_RxSpinEdit1->setRange(1, 9999);
            m_RxSpinEdit1->setValue(45);
            grid->addWidget(m_RxSpinEdit1, 0, column, Qt::AlignVCenter);
            ++column;
        }
    }
    // Sound, case sensitivity and automatic ID numbers start switched on.
    SpeedButton(1)->setChecked(true);
    SpeedButton(2)->setChecked(true);
    SpeedButton(10)->setChecked(true);
    connect(SpeedButton(kTimeLimitButton), &QToolButton::toggled, this, &TZipForm::updateSpinColour);

    m_Label1 = new QLabel(this);
    m_Label1->setObjectName(QStringLiteral("Label1"));
    m_Edit1 = new QLineEdit(this);
    m_Edit1->setObjectName(QStringLiteral("Edit1"));
    m_Label1->setBuddy(m_Edit1);
    auto *documents = new QCheckBox(this);
    documents->setObjectName(QStringLiteral("CheckBox8"));
    // Slot 7 of m_check is CheckBox8, which CheckBox8() reads.
    m_check[7] = documents;
    m_BitBtn1 = new QToolButton(this);
    m_BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    m_BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    m_BitBtn1->setIconSize(QSize(24, 24));
    m_BitBtn1->setMinimumSize(40, 36);
    connect(m_BitBtn1, &QToolButton::clicked, this, &TZipForm::WritePackage);

    auto *password = new QVBoxLayout;
    password->setSpacing(2);
    password->addWidget(m_Label1);
    password->addWidget(m_Edit1);
    auto *bottom = new QHBoxLayout;
    bottom->addLayout(password, 1);
    bottom->addWidget(documents, 0, Qt::AlignBottom);
    bottom->addStretch(1);
    bottom->addWidget(m_BitBtn1, 0, Qt::AlignBottom);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(grid);
    // Room the window has beyond its controls goes between the rows, so the label stays on its field.
    layout->addStretch(1);
    layout->addLayout(bottom);

    // The pictures and the spin colour are set once here, because the toggled signals fire only on
    // later changes.
    updatePictures();
    updateSpinColour();
    retranslate();
    connect(InterfaceTexts::notifier(), &base::TextsNotifier::applied, this, &TZipForm::retranslate);

    const QScreen *screen = QGuiApplication::primaryScreen();
    const qreal scale = screen ? screen->logicalDotsPerInch() / 96.0 : 1.0;
    // The design size is scaled by the screen's logical DPI (120 DPI gives 1.25) but never made
    // smaller than the layout needs.
    resize(QSize(qRound(DesignWidth * scale), qRound(DesignHeight * scale)).expandedTo(sizeHint()));
}

TZipForm &TZipForm::instance()
{
    QPointer<TZipForm> &form = sharedForm();
    if (!form) {
        // Made without a parent, so it is freed only by the post routine or by a delete elsewhere.
        form = new TZipForm;
        // Freed with the application, while the widgets may still go.
        qAddPostRoutine(deleteSharedForm);
    }
    return *form;
}

void TZipForm::setPictureSource(PictureSource source)
{
    pictureSource() = std::move(source);
    // A form that already exists switches to the new pictures at once.
    if (TZipForm *form = sharedForm())
        form->updatePictures();
}

bool TZipForm::lock(const QString &questionnairePath, bool untitled)
{
    base::Prompter &prompter = base::Prompter::instance();
    if (untitled || questionnairePath.isEmpty()) {
        // Refused before the dialog opens, with the same text that WritePackage would give.
        prompter.inform(base::Beep::Error, base::BoxKind::Error, texts::untitled());
        return false;
    }
    m_fileName = questionnairePath;
    m_untitled = untitled;
    // Failed is preset so that closing the dialog without a successful write makes lock() return
    // false.
    m_lastResult = WriteResult{WriteResult::Status::Failed, {}, {}, {}};
    // The dialog keeps its own states between uses and never copies the main window's options: a
    // learner's package that switched options on must not travel into the teacher's next package.
    retranslate();
    // The dialog runs modally until WritePackage calls accept() or the teacher closes it.
    prompter.execDialog(this);
    hide();
    return m_lastResult.ok();
}

PackageOptions TZipForm::options() const
{
    PackageOptions options;
    for (int n = 1; n <= SwitchCount; ++n) {
        // An unticked include box leaves the setting out of the package.
        if (CheckBox(checkBoxOf(n))->isChecked())
            options[kButtonKeys[size_t(n - 1)]] = SpeedButton(n)->isChecked();
    }
    // The minutes are always set, even when the time-limit include box is unticked.
    options.timeLimitMinutes = m_RxSpinEdit1->value();
    return options;
}

void TZipForm::WritePackage()
{
    WriteRequest request;
    request.questionnairePath = m_fileName;
    request.untitled = m_untitled;
    request.options = options();
    request.password = m_Edit1->text();
    // The path and untitled flag come from lock(); the rest is read from the controls at the
    // moment of the press.
    request.includeDocuments = CheckBox8()->isChecked();
    m_lastResult = package::WritePackage(request);
    if (!m_lastResult.ok()) {
        // The teacher may mend the cause (or the password) and press again, or close the dialog.
        base::Prompter::instance().inform(base::Beep::Error, base::BoxKind::Error, m_lastResult.message());
        return;
    }
    // The teacher learns where the locked quiz went, and that a ticked documents box found nothing.
    QString said = InterfaceTexts::format(
        InterfaceTexts::byLanguage(u"The locked quiz was saved:\r\n%s", u"Das gesperrte Quiz wurde gespeichert:\r\n%s"),
        {QDir::toNativeSeparators(m_lastResult.packagePath)});
    // Only document entries hold a '/', because the questionnaire and settings entries are bare
    // file names.
    const bool documents = std::any_of(m_lastResult.entries.cbegin(), m_lastResult.entries.cend(),
                                       [](const QString &entry) { return entry.contains(u'/'); });
    if (request.includeDocuments && !documents)
        said +=
            QStringLiteral("\r\n\r\n") +
            InterfaceTexts::byLanguage(u"No \"Knowledge\" or \"rtfQuestions\" folder with documents was found beside "
                                       u"the questionnaire: the package holds no documents.",
                                       u"Neben dem Fragebogen wurde kein Ordner \"Knowledge\" oder \"rtfQuestions\" "
                                       u"mit Dokumenten gefunden: Das Paket enthält keine Dokumente.");
    base::Prompter::instance().inform(
        base::Beep::Default,
        documents || !request.includeDocuments ? base::BoxKind::Information : base::BoxKind::Warning, said);
    // Ends the modal run, so lock() returns true.
    accept();
}

void TZipForm::updatePictures()
{
    static const char *const letters[kPictureButtons] = {"\u266a", "Aa",     "\u00bb", "\u2205",
                                                         "\u23f1", "\u26bf", "\u25a6"};
    // Only the picture buttons get icons; the source receives the setting and the button's state,
    // so it can show a different picture for on and off.
    for (int n = 1; n <= kPictureButtons; ++n) {
        QToolButton *button = SpeedButton(n);
        const PictureSource &source = pictureSource();
        button->setIcon(source ? source(kButtonKeys[size_t(n - 1)], button->isChecked())
                               : letterIcon(QString::fromUtf8(letters[n - 1])));
    }
}

void TZipForm::updateSpinColour()
{
    QPalette palette = m_RxSpinEdit1->palette();
    const QPalette standard = QGuiApplication::palette();
    // With the time limit off, the spin box takes the button colour so that it looks inactive
    // while it stays editable.
    palette.setColor(QPalette::Base, SpeedButton(kTimeLimitButton)->isChecked() ? standard.color(QPalette::Base)
                                                                                : standard.color(QPalette::Button));
    m_RxSpinEdit1->setPalette(palette);
}

void TZipForm::retranslate()
{
    namespace Line = base::Line;
    namespace Derived = base::Derived;
    const auto line = [](int n) { return InterfaceTexts::line(n); };
    // The switches say what the main window's option items and toolbar buttons say.
    const QString hints[SwitchCount] = {
        InterfaceTexts::derived(Derived::MainTonein1Hint),
        line(Line::MainCasesensitive1Hint),
        line(Line::MainAllowskip1Hint),
        line(Line::MainNofeedback1Hint),
        line(Line::MainTimelimit1Hint),
        line(Line::MainMogelnverhindern1Hint),
        line(Line::MainNoResultstable1Hint),
        line(Line::MainMixAnswers1Hint),
        line(Line::MainNoexpl1Hint) + InterfaceTexts::text(base::Text::KnowMore) + u'"',
        // The hint's format takes "ID Number?" without its question mark.
        [] {
            const QString idNumber = InterfaceTexts::text(base::Text::IdNumber);
            return InterfaceTexts::format(InterfaceTexts::line(Line::MainAUTOIDNo1Hint),
                                          {idNumber.left(idNumber.size() - 1)});
        }(),
    };
    for (int n = 1; n <= SwitchCount; ++n) {
        base::setHint(SpeedButton(n), hints[n - 1]);
        // The accessible name is the tool tip as it stands after setHint, so screen readers hear
        // the same short hint.
        const QString shortHint = SpeedButton(n)->toolTip();
        SpeedButton(n)->setAccessibleName(shortHint);
    }
    SpeedButton(8)->setText(line(Line::MainMixAnswers1Caption));
    SpeedButton(9)->setText(line(Line::MainNoexpl1Caption));
    SpeedButton(10)->setText(InterfaceTexts::byLanguage(u"AUTO ID No", u"AUTO ID Nr."));
    base::setHint(m_RxSpinEdit1, InterfaceTexts::derived(Derived::MainRxSpinEdit3Hint));
    m_RxSpinEdit1->setAccessibleName(m_RxSpinEdit1->toolTip());

    const QString include = line(Line::PackageCheckBox1Hint);
    for (int n = 1; n <= SwitchCount; ++n) {
        QCheckBox *box = CheckBox(checkBoxOf(n));
        base::setHint(box, include);
        // Each include box's accessible name adds its button's hint, because all the boxes share
        // one tool tip.
        box->setAccessibleName(include + QStringLiteral(": ") + SpeedButton(n)->toolTip());
    }
    m_Label1->setText(line(Line::PackageLabel1Caption));
    CheckBox8()->setText(line(Line::PackageCheckBox8Caption));
    base::setHint(m_BitBtn1, line(Line::SaveAndLockHint));
    m_BitBtn1->setAccessibleName(m_BitBtn1->toolTip());
}

} // namespace examora::package
