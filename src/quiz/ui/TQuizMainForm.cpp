#include "TQuizMainForm.h"

#include <cmath>
#include <memory>

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "Links.h"
#include "TAuswahlForm.h"
#include "TDInputForm.h"
#include "base/core/Folders.h"
#include "base/core/MainServices.h"
#include "base/core/Prompter.h"
#include "base/core/TextFile.h"
#include "base/ui/DisplayFonts.h"
#include "base/ui/Hints.h"
#include "questionnaire/core/Documents.h"
#include "questionnaire/core/SpecialFont.h"
#include "quiz/core/Explanation.h"
#include "quiz/core/QuizEngine.h"
#include "quiz/core/QuizTexts.h"
#include "richtext/core/CodePages.h"
#include "richtext/core/RtfReader.h"
#include "richtext/core/SymbolFont.h"
#include "richtext/ui/DocumentViewer.h"
#include "richtext/ui/HtmlView.h"

namespace examora::quiz {

using base::setHint;

namespace {

constexpr int ToolBarHeight = 29;
constexpr int Panel1Height = 87;
constexpr std::array<int, 4> ButtonTops{203, 261, 319, 377};
constexpr std::array<int, 4> MemoTops{190, 249, 307, 365};
constexpr std::array<int, 4> BrowserTops{193, 252, 310, 368};
constexpr int ZoomSize = 18;
// The design's window frame: the layout works on the outer size, as the rows were drawn for it.
constexpr int FrameWidth = 8;
constexpr int FrameHeight = 27;
const QString NormalFont = QStringLiteral("MS Sans Serif");
const QString SymbolFont = QStringLiteral("Symbol");
const std::array<QString, 5> HtmlFileNames{QStringLiteral("Question.html"), QStringLiteral("AnswerA.html"),
                                           QStringLiteral("AnswerB.html"), QStringLiteral("AnswerC.html"),
                                           QStringLiteral("AnswerD.html")};

/** Every quiz window of this process writes its HTML files below one folder that no other process
 *  or user shares, removed when the program ends. */
QTemporaryDir &processHtmlFolder()
{
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/examora-quiz-XXXXXX"));
    return folder;
}

/** Each text starts on a document of its own: nothing of the text before (the format of a link
 *  clicked last, lists, pictures) carries over into it. */
QTextDocument *freshDocument(QTextEdit *view)
{
    auto *document = new QTextDocument(view);
    document->setDefaultFont(view->font());
    // The view frees the document it showed before, its child.
    view->setDocument(document);
    return document;
}

/** A plain text, its web and mail addresses made links. */
void showPlainText(QTextEdit *view, const QString &text)
{
    freshDocument(view)->setPlainText(text);
    showLinks(view->document());
}

QFont pixelFont(const QFont &base, int pixels, bool bold = false)
{
    QFont f = base;
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

void setTextColour(QWidget *w, const QColor &colour)
{
    // A disabled control keeps the style's grey, so it does not look usable.
    QPalette p = w->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
            p.setColor(group, role, colour);
    w->setPalette(p);
}

/** The contrast ratio of two colours as the accessibility guidelines define it (1 to 21). */
double contrastRatio(const QColor &a, const QColor &b)
{
    const auto luminance = [](const QColor &c) {
        const auto linear = [](double s) { return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

/**
 * Black or white, whichever reads better on everything the gauge's centred percentage lies on: the
 * bar from 60 %, the white groove up to 40 %, both in between. Black on the dark green of a good
 * score would stay below a readable contrast.
 */
QColor gaugeTextColour(const QColor &bar, int value)
{
    QList<QColor> under;
    if (value > 40)
        under << bar;
    if (value < 60)
        under << QColor(Qt::white);
    const auto worst = [&under](const QColor &text) {
        double ratio = 21;
        for (const QColor &c : under)
            ratio = qMin(ratio, contrastRatio(text, c));
        return ratio;
    };
    return worst(Qt::white) > worst(Qt::black) ? QColor(Qt::white) : QColor(Qt::black);
}

/** What a caption shows: its text without the accelerator marks. */
QString shownCaption(const QString &caption)
{
    return QString(caption).replace(QLatin1String("&&"), QLatin1String("\x01")).remove(u'&').replace(u'\x01', u'&');
}

/**
 * Sets the font of a label or button at the given pixel size, made smaller step by step (never below
 * 7 pixels) until its caption fits the width it has: the window's places are fixed, and a longer
 * language's caption still shows whole.
 */
void fitCaption(QWidget *w, int width, int pixelSize)
{
    QString caption;
    int room = width;
    if (auto *label = qobject_cast<QLabel *>(w)) {
        caption = label->text();
        room -= 2 * label->margin() + 2 * label->frameWidth();
    } else if (auto *button = qobject_cast<QPushButton *>(w)) {
        caption = shownCaption(button->text());
        // The bevel and the picture beside the caption take their part of the width.
        room -= 12 + (button->icon().isNull() ? 0 : button->iconSize().width() + 4);
    }
    QFont f = w->font();
    f.setPixelSize(pixelSize);
    while (f.pixelSize() > 7 && QFontMetrics(f).horizontalAdvance(caption) > room)
        f.setPixelSize(f.pixelSize() - 1);
    w->setFont(f);
}

QString letterCaption(int i)
{
    return QStringLiteral("&") + QChar(u'A' + i);
}

} // namespace

TQuizMainForm::TQuizMainForm(base::MainServices &services, QWidget *parent) : TQuizMainForm(services, parent, false) {}

TQuizMainForm::TQuizMainForm(base::MainServices &services, QWidget *parent, bool noFeedback)
    : QWidget(parent), m_services(services), m_noFeedback(noFeedback)
{
    setObjectName(noFeedback ? QStringLiteral("QuizMainNoFForm") : QStringLiteral("QuizMainForm"));
    m_scale = logicalDpiX() / 96.0;
    QApplication::setOverrideCursor(Qt::BusyCursor);
    buildWindow();
    if (m_noFeedback)
        buildNoFeedbackControls();
    m_engine = new QuizEngine(*this, services, this);
    m_engine->setNoFeedback(m_noFeedback);
    m_engine->FormCreate();
    applyTexts();
    showEmpty();
    connect(base::InterfaceTexts::notifier(), &base::TextsNotifier::applied, this, &TQuizMainForm::applyTexts);
    QApplication::restoreOverrideCursor();
}

void TQuizMainForm::buildNoFeedbackControls()
{
    for (int i = 0; i < 4; ++i) {
        QPushButton *plain = m_BitBtn[i];
        auto *toggle = new QPushButton(letterCaption(i), this);
        toggle->setObjectName(QStringLiteral("SpeedButton") + QChar(u'A' + i));
        toggle->setFont(plain->font());
        toggle->setGeometry(plain->geometry());
        toggle->setCheckable(true);
        toggle->setAutoDefault(false);
        // A pressed toggle must be plain to see: the learner gets no other sign of the choice.
        toggle->setStyleSheet(QStringLiteral("QPushButton:checked { background-color: #1f5fbf; color: white; "
                                             "border: 2px solid #123a75; border-radius: 3px; }"));
        // The letter keys toggle the buttons; their mnemonics would do it a second time.
        toggle->setShortcut(QKeySequence());
        m_SpeedButton[i] = toggle;
        plain->hide();
    }
    m_SendButton = new QPushButton(QStringLiteral("&OK"), m_Panel1);
    m_SendButton->setObjectName(QStringLiteral("SendButton"));
    m_SendButton->setDefault(true);
    m_SendButton->setGeometry(px(241), px(44), px(70), px(30));
    m_SendButton->hide();
    connect(m_SendButton, &QPushButton::clicked, this, [this] { m_engine->SendButtonClick(selection()); });
    m_GelLabel = new QLabel(m_Panel1);
    m_GelLabel->setObjectName(QStringLiteral("GelLabel"));
    m_Gauge1->hide();
    m_ScoreLabel->hide();
    m_von->hide();
    m_Fragen->hide();
    qApp->installEventFilter(this);
    showAnswerMode(AnswerMode::Choice, m_usable);
}

std::array<bool, 4> TQuizMainForm::selection() const
{
    std::array<bool, 4> down{};
    for (int i = 0; i < 4; ++i)
        down[i] = m_SpeedButton[i]->isChecked();
    return down;
}

bool TQuizMainForm::eventFilter(QObject *watched, QEvent *event)
{
    // A press the widgets leave unused travels up to their parents and passes here once for each:
    // it toggles at its first passage, and the next press comes after a release.
    if (m_noFeedback && event->type() == QEvent::KeyRelease)
        m_lastKey = nullptr;
    if (m_noFeedback && event->type() == QEvent::KeyPress && watched->isWidgetType() && event != m_lastKey) {
        auto *widget = static_cast<QWidget *>(watched);
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((widget == this || isAncestorOf(widget)) && key >= Qt::Key_A && key <= Qt::Key_D) {
            m_lastKey = event;
            // A toggle without an answer stays up: a selection the learner cannot see undone would
            // turn a right answer into a mistake.
            QPushButton *toggle = m_SpeedButton[key - Qt::Key_A];
            if (toggle->isEnabled())
                toggle->setChecked(!toggle->isChecked());
        }
    }
    // Never consumed: in a typed question the letter also reaches the answer field.
    return QWidget::eventFilter(watched, event);
}

TQuizMainForm::~TQuizMainForm()
{
    if (!m_htmlFolder.isEmpty())
        QDir(m_htmlFolder).removeRecursively();
}

QString TQuizMainForm::htmlFolder()
{
    if (m_htmlFolder.isEmpty()) {
        QTemporaryDir &process = processHtmlFolder();
        if (!process.isValid())
            return {};
        static int windows = 0;
        const QString folder = process.filePath(QStringLiteral("window%1").arg(++windows));
        if (!QDir().mkpath(folder))
            return {};
        m_htmlFolder = base::Folders::withSlash(folder);
    }
    return m_htmlFolder;
}

QTimer *TQuizMainForm::Timer1() const
{
    return m_engine->Timer1();
}

int TQuizMainForm::px(int designPixels) const
{
    return qRound(designPixels * m_scale);
}

void TQuizMainForm::place(QWidget *w, int left, int top, int width, int height)
{
    const QSize hint = w->sizeHint();
    w->setGeometry(px(left), px(top), width < 0 ? hint.width() : px(width), height < 0 ? hint.height() : px(height));
}

void TQuizMainForm::buildWindow()
{
    setFont(pixelFont(font(), px(11)));
    resize(px(DesignWidth), px(DesignHeight));
    setMinimumSize(px(DesignWidth), px(DesignHeight));

    auto named = [](QWidget *w, const char *name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };

    m_ToolBar1 = new QToolBar(this);
    named(m_ToolBar1, "ToolBar1");
    m_ToolBar1->setIconSize(QSize(px(20), px(20)));
    m_ToolBar1->setMovable(false);
    auto toolButton = [&](const char *name, QStyle::StandardPixmap icon) {
        auto *b = new QToolButton(m_ToolBar1);
        named(b, name);
        b->setIcon(style()->standardIcon(icon));
        b->setAutoRaise(true);
        m_ToolBar1->addWidget(b);
        return b;
    };
    m_ToolButton1 = toolButton("ToolButton1", QStyle::SP_DialogOpenButton);
    m_ToolButton4 = toolButton("ToolButton4", QStyle::SP_FileDialogDetailedView);
    m_ToolBar1->addSeparator();
    m_ToolButton6 = toolButton("ToolButton6", QStyle::SP_DialogCloseButton);
    m_ToolBar1->setGeometry(0, 0, width(), px(ToolBarHeight));

    m_ThemaLabel = new QLabel(this);
    named(m_ThemaLabel, "ThemaLabel");
    m_ThemaLabel->setFont(pixelFont(font(), px(20), true));
    m_ThemaLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_ThemaLabel->setGeometry(0, px(33), width(), px(28));

    m_AutorLabel = new QLabel(this);
    named(m_AutorLabel, "AutorLabel");
    m_AutorLabel->setFont(pixelFont(font(), px(15)));
    setTextColour(m_AutorLabel, QColor(0, 0, 128));
    m_AutorLabel->setGeometry(px(19), px(61), px(620), px(20));

    m_Label1 = new QLabel(this);
    named(m_Label1, "Label1");
    m_Label1->setFont(pixelFont(font(), px(17), true));
    m_Label1->setGeometry(px(19), px(81), px(580), px(24));

    m_Panel2 = new QFrame(this);
    named(m_Panel2, "Panel2");
    m_Panel2->setFrameShape(QFrame::Panel);
    m_Panel2->setFrameShadow(QFrame::Sunken);
    m_Panel2->setGeometry(px(7), px(108), px(650), px(73));
    // Links are judged here, never followed by the view itself.
    auto linkView = [this](QWidget *parent) {
        auto *view = new QTextBrowser(parent);
        view->setOpenLinks(false);
        view->setOpenExternalLinks(false);
        connect(view, &QTextBrowser::anchorClicked, this, &TQuizMainForm::FMemoURLClick);
        return view;
    };
    m_FMemo = linkView(m_Panel2);
    named(m_FMemo, "FMemo");
    m_FMemo->setFrameShape(QFrame::NoFrame);
    m_FMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_WebBrowser[0] = new richtext::HtmlView(m_Panel2);
    named(m_WebBrowser[0], "WebBrowser1");
    auto *panelLayout = new QVBoxLayout(m_Panel2);
    panelLayout->setContentsMargins(1, 1, 1, 1);
    panelLayout->addWidget(m_FMemo);
    panelLayout->addWidget(m_WebBrowser[0]);

    auto zoomButton = [&](const QString &name, int top) {
        auto *b = new QToolButton(this);
        b->setObjectName(name);
        b->setAutoRaise(true);
        b->setIconSize(QSize(px(ZoomSize - 4), px(ZoomSize - 4)));
        b->setGeometry(px(DesignWidth - 21), px(top), px(ZoomSize), px(ZoomSize));
        return b;
    };
    m_SpeedButton1 = zoomButton(QStringLiteral("SpeedButton1"), 84);
    m_SpeedButton1->setCheckable(true);
    m_SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_TitleBarMaxButton));
    m_SpeedButton1->setGeometry(px(DesignWidth - 35), px(84), px(ZoomSize + 4), px(ZoomSize + 4));
    connect(m_SpeedButton1, &QToolButton::toggled, this, &TQuizMainForm::SpeedButton1Click);
    for (int i = 0; i < 5; ++i) {
        m_Zoom[i] = zoomButton(QStringLiteral("SpeedButton1%1").arg(i + 1), i == 0 ? 86 : MemoTops[i - 1]);
        m_Zoom[i]->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
        m_Zoom[i]->setEnabled(false);
        connect(m_Zoom[i], &QToolButton::clicked, this, [this, i] { zoomClick(i); });
    }
    m_Zoom[0]->move(px(DesignWidth - 61), px(86));

    for (int i = 0; i < 4; ++i) {
        auto *button = new QPushButton(letterCaption(i), this);
        button->setObjectName(QStringLiteral("BitBtn%1").arg(i + 1));
        button->setFont(pixelFont(font(), px(20), true));
        button->setGeometry(px(7), px(ButtonTops[i]), px(50), px(30));
        button->setAutoDefault(false);
        m_BitBtn[i] = button;
        connect(button, &QPushButton::clicked, this, [this, i] { m_engine->BitBtnClick(i); });

        auto *memo = linkView(this);
        memo->setObjectName(QStringLiteral("Memo%1").arg(i + 1));
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        memo->setGeometry(px(68), px(MemoTops[i]), px(576), px(55));
        m_Memo[i] = memo;

        auto *browser = new richtext::HtmlView(this);
        browser->setObjectName(QStringLiteral("WebBrowser%1").arg(i + 2));
        browser->setGeometry(px(70), px(BrowserTops[i]), px(570), px(49));
        m_WebBrowser[i + 1] = browser;
    }
    for (richtext::HtmlView *browser : m_WebBrowser)
        browser->hide();

    m_AntwortEdit = new QLineEdit(this);
    named(m_AntwortEdit, "AntwortEdit");
    m_LoesungButton = new QPushButton(this);
    named(m_LoesungButton, "LoesungButton");
    m_LoesungButton->setAutoDefault(false);
    m_OKButton = new QPushButton(QStringLiteral("&OK"), this);
    named(m_OKButton, "OKButton");
    m_OKButton->setFont(pixelFont(font(), px(23), true));
    m_OKButton->setDefault(true);
    m_OKButton->setGeometry(px(297), px(299), px(70), px(45));

    m_Panel1 = new QFrame(this);
    named(m_Panel1, "Panel1");
    m_Panel1->setFrameShape(QFrame::Panel);
    m_Panel1->setFrameShadow(QFrame::Raised);
    m_Panel1->setGeometry(0, height() - px(Panel1Height), width(), px(Panel1Height));

    auto label = [&](const char *name, const QString &text) {
        auto *l = new QLabel(text, m_Panel1);
        named(l, name);
        return l;
    };
    m_SkipButton = new QPushButton(m_Panel1);
    named(m_SkipButton, "SkipButton");
    setTextColour(m_SkipButton, QColor(0, 0, 255));
    m_SkipButton->setEnabled(false);
    m_SkipButton->setAutoDefault(false);
    m_BitBtn5 = new QPushButton(m_Panel1);
    named(m_BitBtn5, "BitBtn5");
    m_BitBtn5->setIcon(style()->standardIcon(QStyle::SP_MessageBoxQuestion));
    m_BitBtn5->setAutoDefault(false);
    m_ScoreLabel = label("ScoreLabel", QStringLiteral("Score"));
    m_ScoreLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_von = label("von", QString());
    m_Anzahl = label("Anzahl", QStringLiteral("0"));
    m_Anzahl->setFont(pixelFont(font(), px(11), true));
    m_Fragen = label("Fragen", QString());
    m_Gauge1 = new QProgressBar(m_Panel1);
    named(m_Gauge1, "Gauge1");
    m_Gauge1->setRange(0, 100);
    m_Gauge1->setAlignment(Qt::AlignCenter);
    m_Zeitaufwand = label("Zeitaufwand", QString());
    m_Zeitaufwand->setAlignment(Qt::AlignHCenter);
    m_tminLabel = label("tminLabel", QStringLiteral("0"));
    m_Min = label("Min", QStringLiteral("Min"));
    m_tSecLabel = label("tSecLabel", QStringLiteral("00"));
    m_Sec = label("Sec", QStringLiteral("Sec"));
    for (QLabel *number : {m_tminLabel, m_tSecLabel}) {
        number->setFont(pixelFont(font(), px(13), true));
        setTextColour(number, QColor(0, 128, 0));
    }
    m_ProgressBar1 = new QProgressBar(m_Panel1);
    named(m_ProgressBar1, "ProgressBar1");
    m_ProgressBar1->setRange(0, 100);
    m_ProgressBar1->setTextVisible(false);
    m_LimitLabel = label("LimitLabel", QString());
    m_LimValueLabel = label("LimValueLabel", QString());
    m_LimValueLabel->setFont(pixelFont(font(), px(11), true));
    setTextColour(m_LimValueLabel, QColor(0, 0, 128));
    m_MinLabel = label("MinLabel", QStringLiteral("Min"));

    connect(m_ToolButton1, &QToolButton::clicked, this, [this] { m_engine->ToolButton1Click(); });
    connect(m_ToolButton4, &QToolButton::clicked, this, [this] { m_engine->ToolButton4Click(); });
    connect(m_ToolButton6, &QToolButton::clicked, this, &TQuizMainForm::closeWindow);
    connect(m_OKButton, &QPushButton::clicked, this, [this] { m_engine->OKButtonClick(); });
    connect(m_AntwortEdit, &QLineEdit::returnPressed, this, [this] { m_engine->OKButtonClick(); });
    connect(m_AntwortEdit, &QLineEdit::textEdited, this, &TQuizMainForm::AntwortEditChange);
    connect(m_LoesungButton, &QPushButton::clicked, this, [this] { m_engine->LoesungButtonClick(); });
    connect(m_BitBtn5, &QPushButton::clicked, this, [this] {
        m_engine->BitBtn5Click();
        // The hint box gives the keyboard back to the button that opened it; the learner reads the
        // hint to go on typing the answer, as after "Show answer!".
        if (!m_closing && m_AntwortEdit->isVisible())
            m_AntwortEdit->setFocus();
    });
    connect(m_SkipButton, &QPushButton::clicked, this, [this] { m_engine->SkipButtonClick(); });

    resetDisplay();
    showAnswerMode(AnswerMode::Choice, m_usable);
}

void TQuizMainForm::applyTexts()
{
    setHint(m_ToolButton1, text(Text::OpenFile));
    setHint(m_ToolButton4, text(Text::ShowResultsTable));
    setHint(m_ToolButton6, text(Text::Exit));
    setHint(m_SpeedButton1, text(Text::ResizeQuestion));
    for (QToolButton *zoom : m_Zoom)
        setHint(zoom, text(Text::Zoom));
    m_LoesungButton->setText(text(Text::ShowAnswerCaption));
    setHint(m_LoesungButton, text(Text::ShowAnswerHint));
    m_BitBtn5->setText(text(Text::HintCaption));
    setHint(m_BitBtn5, text(Text::HintHint));
    m_SkipButton->setText(text(Text::SkipCaption));
    setHint(m_SkipButton, text(Text::SkipHint));
    m_von->setText(text(Text::Of));
    m_Fragen->setText(text(Text::Questions));
    if (m_GelLabel)
        m_GelLabel->setText(text(Text::NoSolved));
    m_Zeitaufwand->setText(text(Text::TimeElapsed));
    setHint(m_ProgressBar1, text(Text::TimeElapsed));
    m_LimitLabel->setText(text(Text::TimeLimit));
    m_Min->setText(base::InterfaceTexts::byLanguage(u"Min", u"Min"));
    m_MinLabel->setText(m_Min->text());
    m_Sec->setText(base::InterfaceTexts::byLanguage(u"Sec", u"Sek"));
    showToSolve(m_toSolve);
    nameControls();

    // Panel 1 keeps the design places; each caption takes the room its text needs, up to its
    // neighbour, and a longer one is drawn smaller.
    const int smallFont = px(11);
    place(m_SkipButton, 15, 10, 90, 28);
    fitCaption(m_SkipButton, m_SkipButton->width(), smallFont);
    place(m_BitBtn5, 15, 50, 90, 28);
    fitCaption(m_BitBtn5, m_BitBtn5->width(), smallFont);
    m_ScoreLabel->setGeometry(px(110), px(30), px(98), px(18));
    place(m_Anzahl, 257, 6, 46, -1);
    m_Anzahl->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    // The counter's caption ends before the count and may reach back to the buttons.
    for (QLabel *before : {m_von, m_GelLabel}) {
        if (!before)
            continue;
        const int room = m_Anzahl->x() - px(4) - px(110);
        fitCaption(before, room, smallFont);
        const int width = qMin(room, before->sizeHint().width());
        before->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        before->setGeometry(m_Anzahl->x() - px(4) - width, m_Anzahl->y(), width, m_Anzahl->height());
    }
    fitCaption(m_Fragen, px(402 - 310 - 2), smallFont);
    m_Fragen->setGeometry(px(310), px(6), qMin(px(402 - 310 - 2), m_Fragen->sizeHint().width()),
                          m_Fragen->sizeHint().height());
    place(m_Gauge1, 214, 30, 149, 24);
    fitCaption(m_Zeitaufwand, px(170), smallFont);
    m_Zeitaufwand->setGeometry(px(402), px(6), px(170), m_Zeitaufwand->sizeHint().height());
    const int limitRoom = px(DesignWidth - 584 - 4);
    fitCaption(m_LimitLabel, limitRoom, smallFont);
    m_LimitLabel->setGeometry(px(584), px(39), qMin(limitRoom, m_LimitLabel->sizeHint().width()),
                              m_LimitLabel->sizeHint().height());
    placeTimes();
    const int editHeight = m_AntwortEdit->sizeHint().height();
    m_AntwortEdit->setGeometry(px(17), px(234), px(485), qMax(editHeight, px(26)));
    const int answerRoom = px(DesignWidth - 516 - 8);
    fitCaption(m_LoesungButton, answerRoom, smallFont);
    place(m_LoesungButton, 516, 234);
    m_LoesungButton->resize(qBound(px(120), m_LoesungButton->width(), answerRoom), qMax(editHeight, px(28)));
    // New texts at another window size: the rows follow the size again, and an enlarged question
    // area stays enlarged.
    const bool enlarged = m_SpeedButton1->isChecked();
    FormResize(width() + px(FrameWidth), height() + px(FrameHeight));
    if (enlarged)
        m_SpeedButton1->setChecked(true);
}

void TQuizMainForm::placeNumber(QLabel *number, QLabel *unit, int end, int width, int top)
{
    const QFontMetrics numberMetrics(number->font());
    number->setAlignment(Qt::AlignRight | Qt::AlignTop);
    number->setGeometry(end - width, px(top), width, numberMetrics.height());
    // Number and unit stand on one baseline, though the number's font is the larger one.
    unit->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const QSize unitSize = unit->sizeHint();
    unit->setGeometry(end + px(3), px(top) + numberMetrics.ascent() - QFontMetrics(unit->font()).ascent(),
                      unitSize.width(), unitSize.height());
}

void TQuizMainForm::placeTimes()
{
    const auto needed = [this](QLabel *number, int designWidth) {
        return qMax(px(designWidth), number->sizeHint().width());
    };
    placeNumber(m_tminLabel, m_Min, px(446), needed(m_tminLabel, 42), 28);
    placeNumber(m_tSecLabel, m_Sec, px(503), needed(m_tSecLabel, 27), 28);
    // The limit ends where the design puts it and grows to the left; a longer one (a teacher may set
    // 20000 minutes) pushes its unit towards the window's edge, and the time bar beside it gives
    // way last: the whole number shows.
    const int limitWidth = needed(m_LimValueLabel, 30);
    const int barLeft = px(412);
    const int lastEnd = px(DesignWidth - 8 - 3) - m_MinLabel->sizeHint().width();
    const int limitEnd = qBound(px(620), px(412 + 150 + 6) + limitWidth, qMax(px(620), lastEnd));
    placeNumber(m_LimValueLabel, m_MinLabel, limitEnd, limitWidth, 59);
    const int barRight = qMin(px(412 + 150), limitEnd - limitWidth - px(6));
    m_ProgressBar1->setGeometry(barLeft, px(63), barRight - barLeft, px(12));
}

void TQuizMainForm::nameControls()
{
    // A screen reader announces a control by its caption; one without a caption by its hint's short
    // part, and a view by the text it holds.
    for (QToolButton *b : {m_ToolButton1, m_ToolButton4, m_ToolButton6, m_SpeedButton1})
        b->setAccessibleName(b->toolTip());
    const auto nameView = [](QWidget *view, const QString &name) {
        view->setAccessibleName(name);
        // An HTML view hands its focus to the browser inside it, which is what is announced.
        if (QWidget *proxy = view->focusProxy())
            proxy->setAccessibleName(name);
    };
    for (int i = 0; i < 5; ++i) {
        const QString shown = i == 0 ? text(Text::Question) : text(Text::Answer) + u' ' + QChar(u'A' + i - 1);
        nameView(textView(i), shown);
        nameView(m_WebBrowser[i], shown);
        m_Zoom[i]->setAccessibleName(m_Zoom[i]->toolTip());
        m_Zoom[i]->setAccessibleDescription(shown);
    }
    m_AntwortEdit->setAccessibleName(text(Text::Answer));
    m_Gauge1->setAccessibleName(m_ScoreLabel->text());
    m_ProgressBar1->setAccessibleName(text(Text::TimeLimit));
}

void TQuizMainForm::OpenQuizFile(const QString &path)
{
    m_engine->OpenQuizFile(path);
}

void TQuizMainForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    // Inside the main window the child-window frame frees it; on its own it frees itself.
    if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget())) {
        // A fixed border: minimised, maximised and restored, never resized by dragging it.
        frame->setWindowFlags(frame->windowFlags() | Qt::MSWindowsFixedSizeDialogHint);
    } else {
        setAttribute(Qt::WA_DeleteOnClose);
    }
    // FormShow's dialogs open while this window is still being shown: its frame and its own
    // background are not yet due to be drawn, only the controls on it, and the dialog's event loop
    // would leave strips of whatever was there before. Laid out and marked for drawing whole now,
    // the window stands complete (and empty) behind the dialog.
    QWidget *whole = parentWidget() ? parentWidget() : this;
    if (QLayout *frameLayout = whole->layout())
        frameLayout->activate();
    whole->update();
    m_engine->FormShow();
}

void TQuizMainForm::closeEvent(QCloseEvent *event)
{
    if (!mayClose()) {
        event->ignore();
        return;
    }
    m_closing = true;
    m_engine->FormClose();
    event->accept();
}

void TQuizMainForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_ToolBar1->setGeometry(0, 0, width(), px(ToolBarHeight));
    m_ThemaLabel->setGeometry(0, px(33), width(), m_ThemaLabel->height());
    m_Panel1->setGeometry(0, height() - px(Panel1Height), width(), px(Panel1Height));
    FormResize(width() + px(FrameWidth), height() + px(FrameHeight));
}

void TQuizMainForm::FormResize(int outerWidth, int outerHeight)
{
    const int w = qRound(outerWidth / m_scale);
    const int d = (qRound(outerHeight / m_scale) - 540) / 5;
    // The enlarged question area is laid out anew, not shrunk first.
    if (m_SpeedButton1->isChecked()) {
        m_releasingSpeedButton1 = true;
        m_SpeedButton1->setChecked(false);
        m_releasingSpeedButton1 = false;
    }
    const int right = w - FrameWidth;
    m_SpeedButton1->move(px(right - 35), m_SpeedButton1->y());
    m_Zoom[0]->move(px(right - 61), m_Zoom[0]->y());
    m_Panel2->setGeometry(px(7), px(108), px(w - 25), px(d + 73));
    for (int i = 0; i < 4; ++i) {
        const int k = i + 1;
        const int memoTop = k * d + MemoTops[i];
        m_Memo[i]->setGeometry(px(68), px(memoTop), px(w - 99), px(d + 55));
        m_WebBrowser[k]->setGeometry(px(70), px(k * d + BrowserTops[i]), px(w - 105), px(d + 49));
        // 1.5d, 2.5d, ...: the integer part, truncated toward zero.
        const int buttonTop = ((2 * k + 1) * d) / 2 + ButtonTops[i];
        m_BitBtn[i]->move(px(7), px(buttonTop));
        if (m_SpeedButton[i])
            m_SpeedButton[i]->move(px(7), px(buttonTop));
        m_Zoom[k]->move(px(right - 21), px(memoTop));
    }
    m_AntwortEdit->move(m_AntwortEdit->x(), px(d + 234));
    m_LoesungButton->move(m_LoesungButton->x(), px(d + 234));
    m_OKButton->move(m_OKButton->x(), px(d + 299));
}

void TQuizMainForm::SpeedButton1Click()
{
    if (m_releasingSpeedButton1)
        return;
    if (m_SpeedButton1->isChecked()) {
        m_Panel2->resize(m_Panel2->width(), m_Panel2->height() * 5);
        m_Panel2->raise();
        for (QToolButton *b : {m_SpeedButton1, m_Zoom[0]})
            b->raise();
    } else {
        m_Panel2->resize(m_Panel2->width(), m_Panel2->height() / 5);
    }
}

QTextEdit *TQuizMainForm::textView(int i) const
{
    return i == 0 ? static_cast<QTextEdit *>(m_FMemo) : m_Memo.at(i - 1);
}

void TQuizMainForm::zoomClick(int i)
{
    const QString path = m_DocumentPath.at(i);
    // The pages of HTML lines lie in this window's folder; every other document below "rtfQuestions".
    const bool html = !m_htmlFolder.isEmpty() && path.startsWith(m_htmlFolder);
    openDocument(path, html ? m_htmlFolder
                            : questionnaire::findBelow(m_engine->QuizFolder(), QStringLiteral("rtfQuestions"), false));
}

void TQuizMainForm::FMemoURLClick(const QUrl &link)
{
    const QString scheme = link.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto")) {
        // A questionnaire may come from anywhere: the learner decides whether it leaves the program,
        // told what would happen and where to.
        const bool mail = scheme == QLatin1String("mailto");
        const QString question = mail ? base::InterfaceTexts::byLanguage(u"Write an e-mail to this address?",
                                                                         u"Eine E-Mail an diese Adresse schreiben?") +
                                            QStringLiteral("\r\n") + link.path()
                                      : base::InterfaceTexts::byLanguage(u"Open this web page in your browser?",
                                                                         u"Diese Webseite im Browser öffnen?") +
                                            QStringLiteral("\r\n") + link.toDisplayString();
        if (base::Prompter::instance().ask(base::Beep::Question, base::BoxKind::Confirmation, question,
                                           base::Button::Yes | base::Button::No) == base::Button::Yes)
            QDesktopServices::openUrl(link);
        return;
    }
    if (scheme != QLatin1String("file") && !scheme.isEmpty()) {
        base::Prompter::instance().beep(base::Beep::Error);
        return;
    }
    // "file:rtfQuestions/name": a name below the questionnaire's folder, never beyond it.
    QString name = link.path();
    name.replace(u'\\', u'/');
    const QString quizFolder = m_engine->QuizFolder();
    const QString rtfFolder = questionnaire::findBelow(quizFolder, QStringLiteral("rtfQuestions"), false);
    QString relative = name;
    if (relative.startsWith(QLatin1String("rtfQuestions/"), Qt::CaseInsensitive))
        relative = relative.mid(int(qstrlen("rtfQuestions/")));
    const QString path = rtfFolder.isEmpty() ? QString() : questionnaire::findBelow(rtfFolder, relative);
    if (path.isEmpty()) {
        base::Prompter::instance().inform(base::Beep::Error, base::BoxKind::Error, text(Text::FileNotFound) + name);
        return;
    }
    openDocument(path, rtfFolder);
}

void TQuizMainForm::openDocument(const QString &path, const QString &folder)
{
    const ExplanationTarget target = ExplanationTarget::ofFile(path, folder);
    switch (target.kind) {
    case ExplanationTarget::Kind::Missing:
        base::Prompter::instance().inform(base::Beep::Error, base::BoxKind::Error, text(Text::FileNotFound) + path);
        break;
    case ExplanationTarget::Kind::Viewer:
        showDocument(target.path);
        break;
    case ExplanationTarget::Kind::Desktop:
        openExternally(target.path);
        break;
    case ExplanationTarget::Kind::Refused:
        base::Prompter::instance().beep(base::Beep::Error);
        break;
    }
}

// --- QuizView ---------------------------------------------------------------------------------

void TQuizMainForm::setCaption(const QString &caption)
{
    setWindowTitle(caption);
}

void TQuizMainForm::closeWindow()
{
    if (m_closing)
        return;
    m_closing = true;
    if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget()))
        frame->close();
    else
        close();
}

void TQuizMainForm::resetDisplay()
{
    const QFont answerFont = pixelFont(QFont(NormalFont), px(14));
    // The answer buttons wait for the first question (showAnswerMode); the player and repetition
    // dialogs come first.
    showEmpty();
    QFont questionFont = answerFont;
    questionFont.setBold(true);
    m_FMemo->setFont(questionFont);
    m_QuestionSymbol = false;
    m_AntwortEdit->setFont(answerFont);
    m_AntwortEdit->clear();
    for (QTextEdit *memo : m_Memo)
        memo->setFont(answerFont);
    m_AnswersSymbol = false;
    // Pages bring their own markup; they start from the answers' size, not the window's small one.
    for (richtext::HtmlView *browser : m_WebBrowser)
        browser->setFont(answerFont);
}

void TQuizMainForm::showTitle(const QString &title, const QString &author, const QString &font)
{
    // ApplyQuestionnaireFont: the title label spans the window and centres its text.
    m_ThemaLabel->setText(title);
    m_AutorLabel->setText(author);
    const questionnaire::SpecialFont special = questionnaire::specialFont(title, font);
    // The Symbol font's letters are drawn as the Greek ones, in a font of this machine that has them.
    const auto shownFont = [&special](const QFont &f) {
        return base::displayFont(f, special.family, special.symbolCharset);
    };
    if (special.answers) {
        m_AntwortEdit->setFont(shownFont(pixelFont(m_AntwortEdit->font(), px(16))));
        for (QTextEdit *memo : m_Memo)
            memo->setFont(shownFont(memo->font()));
        m_AnswersSymbol = special.symbolCharset;
    }
    if (special.question) {
        m_FMemo->setFont(shownFont(pixelFont(m_FMemo->font(), px(16), m_FMemo->font().bold())));
        m_QuestionSymbol = special.symbolCharset;
    }
}

void TQuizMainForm::showQuestionTexts(const QuestionTexts &texts)
{
    for (int i = 0; i < 5; ++i) {
        m_WebBrowser[i]->hide();
        m_showsHtml[i] = false;
        m_Zoom[i]->setEnabled(false);
        m_DocumentPath[i].clear();
    }
    for (int i = 0; i < 5; ++i) {
        const ShownText &shown = texts.texts[i];
        const QString &line = shown.line;
        QTextEdit *view = textView(i);
        freshDocument(view);
        const bool symbol = i == 0 ? m_QuestionSymbol : m_AnswersSymbol;
        questionnaire::DocumentReference ref = shown.document;
        if (shown.html) {
            // The whole line, marker included, is the page.
            const QString folder = htmlFolder();
            const QString path = folder + HtmlFileNames[i];
            if (!folder.isEmpty() && base::writeLines1252(path, {line})) {
                ref.kind = questionnaire::DocumentReference::Kind::Html;
                ref.path = path;
            }
        }
        m_DocumentPath[i] = ref.path;
        m_Zoom[i]->setEnabled(ref.kind != questionnaire::DocumentReference::Kind::None);
        switch (ref.kind) {
        case questionnaire::DocumentReference::Kind::None:
            showPlainText(view, symbol ? richtext::symbolfont::drawn(line) : line);
            break;
        case questionnaire::DocumentReference::Kind::Rtf: {
            // A document brings its own fonts: the Symbol mapping stays with the plain lines.
            QFile file(ref.path);
            // Only what the document marks bold is bold.
            QFont plain = view->font();
            plain.setBold(false);
            view->document()->setDefaultFont(plain);
            const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
            if (!richtext::RtfReader::read(bytes, view->document()).ok())
                view->setPlainText(base::decode1252(bytes));
            showLinks(view->document());
            break;
        }
        case questionnaire::DocumentReference::Kind::Html:
            // The page takes the text view's place; its source is never shown.
            view->setPlainText(line);
            m_WebBrowser[i]->navigate(ref.path);
            m_WebBrowser[i]->show();
            m_WebBrowser[i]->raise();
            m_showsHtml[i] = true;
            break;
        case questionnaire::DocumentReference::Kind::Other:
            view->setHtml(QStringLiteral("<a href=\"%1\">%2</a>")
                              .arg(ref.linkText.toHtmlEscaped(), ref.linkText.toHtmlEscaped()));
            break;
        }
    }
    // The answers' text views and buttons follow the answer mode (showAnswerMode).
    m_FMemo->setVisible(!m_showsHtml[0]);
}

void TQuizMainForm::showAnswerMode(AnswerMode mode, const std::array<bool, 4> &usable)
{
    m_usable = usable;
    const bool choice = mode == AnswerMode::Choice;
    for (int i = 0; i < 4; ++i) {
        m_BitBtn[i]->setVisible(choice);
        m_Memo[i]->setVisible(choice && !m_showsHtml[i + 1]);
        m_Zoom[i + 1]->setVisible(choice);
        m_WebBrowser[i + 1]->setVisible(choice && m_showsHtml[i + 1]);
    }
    for (int i = 0; i < 4; ++i)
        m_BitBtn[i]->setEnabled(usable[i]);
    m_AntwortEdit->setVisible(!choice);
    m_LoesungButton->setVisible(!choice);
    m_OKButton->setVisible(!choice);
    // Every question is shown with its answers' mode last: from now on the window tells how many
    // questions there are.
    m_questionShown = true;
    showToSolve(m_toSolve);
    if (m_noFeedback && m_SendButton) {
        m_SendButton->setEnabled(true);
        for (int i = 0; i < 4; ++i) {
            m_BitBtn[i]->hide();
            m_SpeedButton[i]->setChecked(false);
            m_SpeedButton[i]->setVisible(choice);
            m_SpeedButton[i]->setEnabled(usable[i]);
        }
        m_SendButton->setVisible(choice);
    }
    if (!choice)
        m_AntwortEdit->setFocus();
}

void TQuizMainForm::markAnswerButton(int i, ButtonMark mark)
{
    QPushButton *b = m_BitBtn.at(i);
    switch (mark) {
    case ButtonMark::Letter:
        b->setText(letterCaption(i));
        b->setPalette(QPalette());
        break;
    case ButtonMark::Ok:
        b->setText(markCaption(mark));
        setTextColour(b, QColor::fromRgb(MarkOkColour));
        break;
    case ButtonMark::Wrong:
        b->setText(markCaption(mark));
        setTextColour(b, QColor::fromRgb(MarkWrongColour));
        break;
    }
}

void TQuizMainForm::setHintEnabled(bool enabled)
{
    m_BitBtn5->setEnabled(enabled);
}

void TQuizMainForm::setSkipEnabled(bool enabled)
{
    m_SkipButton->setEnabled(enabled);
}

void TQuizMainForm::setResultsEnabled(bool enabled)
{
    m_ToolButton4->setEnabled(enabled);
}

QString TQuizMainForm::typedAnswer() const
{
    return m_AnswersSymbol ? richtext::symbolfont::line(m_AntwortEdit->text()) : m_AntwortEdit->text();
}

void TQuizMainForm::setTypedAnswer(const QString &text)
{
    m_AntwortEdit->setText(m_AnswersSymbol ? richtext::symbolfont::display(text) : text);
}

void TQuizMainForm::AntwortEditChange(const QString &text)
{
    // Typed in the Symbol font, "a" is an alpha: the field shows what that font would draw.
    if (!m_AnswersSymbol)
        return;
    const QString shown = richtext::symbolfont::display(richtext::symbolfont::line(text));
    if (shown == text)
        return;
    const int cursor = m_AntwortEdit->cursorPosition();
    m_AntwortEdit->setText(shown);
    m_AntwortEdit->setCursorPosition(cursor);
}

void TQuizMainForm::selectTypedAnswer()
{
    m_AntwortEdit->setFocus();
    m_AntwortEdit->selectAll();
}

void TQuizMainForm::showToSolve(int toSolve)
{
    m_toSolve = toSolve;
    // The count before the first question (the 0 of a window without a questionnaire, a count the
    // exercise may still change) would be a placeholder.
    m_Label1->setText(m_questionShown ? text(Text::PleaseSolve) + QString::number(toSolve) : QString());
    fitCaption(m_Label1, m_Label1->width(), px(17));
}

void TQuizMainForm::showEmpty()
{
    // Until its first question a quiz window shows nothing a learner might read or click: no
    // placeholder texts, no answer buttons. Its opening dialogs stand in front of it.
    m_questionShown = false;
    m_ThemaLabel->clear();
    m_AutorLabel->clear();
    m_Label1->clear();
    m_FMemo->clear();
    m_FMemo->show();
    for (QTextEdit *memo : m_Memo)
        memo->clear();
    for (int i = 0; i < 5; ++i) {
        m_WebBrowser[i]->hide();
        m_showsHtml[i] = false;
        m_Zoom[i]->setEnabled(false);
    }
    for (QPushButton *b : m_BitBtn)
        b->setEnabled(false);
    if (m_noFeedback && m_SendButton) {
        for (QPushButton *toggle : m_SpeedButton)
            toggle->setEnabled(false);
        m_SendButton->setEnabled(false);
    }
}

void TQuizMainForm::showAnswered(int answered)
{
    m_Anzahl->setText(QString::number(answered));
}

void TQuizMainForm::showGauge(const Gauge &gauge)
{
    const QColor bar = QColor::fromRgb(gauge.colour);
    m_Gauge1->setValue(gauge.value);
    m_Gauge1->setStyleSheet(QStringLiteral("QProgressBar { border: 1px solid gray; background: white; color: %2; "
                                           "text-align: center; }"
                                           "QProgressBar::chunk { background-color: %1; }")
                                .arg(bar.name(), gaugeTextColour(bar, gauge.value).name()));
}

void TQuizMainForm::showElapsed(int seconds)
{
    m_tminLabel->setText(QString::number(seconds / 60));
    m_tSecLabel->setText(QString::number(seconds % 60));
    placeTimes();
}

void TQuizMainForm::showTimeLimit(bool enabled, int minutes)
{
    m_ProgressBar1->setEnabled(enabled);
    m_LimitLabel->setEnabled(enabled);
    m_LimValueLabel->setEnabled(enabled);
    m_LimValueLabel->setText(QString::number(minutes));
    placeTimes();
}

void TQuizMainForm::showLimitProgress(int percent)
{
    m_ProgressBar1->setValue(percent);
}

QString TQuizMainForm::askPlayer(const QList<KnownName> &knownNames, const QString &defaultName,
                                 const QString &defaultId)
{
    TDInputForm dialog(m_services, this);
    dialog.setup(text(Text::Player), text(Text::WhatsYourName), defaultName, knownNames, defaultId,
                 text(Text::IdNumber));
    base::Prompter::instance().execDialog(&dialog);
    return dialog.playerKey();
}

RepetitionChoice TQuizMainForm::chooseRepetition(const QList<RepetitionEntry> &exercises)
{
    // The program's one repetition dialog, centred on this window; a window on its own makes one.
    std::unique_ptr<TAuswahlForm> own;
    TAuswahlForm *dialog = TAuswahlForm::shared();
    if (dialog) {
        dialog->adjustSize();
        dialog->move(mapToGlobal(rect().center()) - QPoint(dialog->width() / 2, dialog->height() / 2));
    } else {
        own = std::make_unique<TAuswahlForm>(this);
        dialog = own.get();
    }
    dialog->setExercises(exercises);
    base::Prompter::instance().execDialog(dialog);
    return dialog->choice();
}

void TQuizMainForm::showDocument(const QString &path)
{
    // The read-only viewer, modal as long as the learner reads: never the editor, whose document
    // must not be replaced unasked.
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("ExplanationViewer"));
    auto *viewer = new richtext::DocumentViewer(&dialog);
    viewer->setWindowFlags(Qt::Widget);
    if (!viewer->openFile(path))
        return;
    auto *layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(viewer);
    if (auto *close = viewer->findChild<QPushButton *>(QStringLiteral("CloseButton")))
        connect(close, &QPushButton::clicked, &dialog, &QDialog::accept);
    dialog.setWindowTitle(viewer->windowTitle());
    dialog.resize(viewer->size());
    base::Prompter::instance().execDialog(&dialog);
}

void TQuizMainForm::openExternally(const QString &path)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace examora::quiz
