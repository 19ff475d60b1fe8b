#include "TQuizMainForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "TAuswahlForm.h"
#include "TDInputForm.h"
#include "base/core/MainServices.h"
#include "base/core/Prompter.h"
#include "quiz/core/QuizEngine.h"
#include "quiz/core/QuizTexts.h"
#include "richtext/ui/DocumentViewer.h"

namespace examora::quiz {

namespace {

constexpr int ToolBarHeight = 29;
constexpr int Panel1Height = 87;
constexpr std::array<int, 4> ButtonTops{203, 261, 319, 377};
constexpr std::array<int, 4> MemoTops{190, 249, 307, 365};
const QString NormalFont = QStringLiteral("MS Sans Serif");

void setHint(QWidget *w, const QString &hint)
{
    // "short|long": the short part is the tooltip, the long part goes to the status bar.
    const qsizetype bar = hint.indexOf(u'|');
    w->setToolTip(bar < 0 ? hint : hint.left(bar));
    w->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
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

QString letterCaption(int i)
{
    return QStringLiteral("&") + QChar(u'A' + i);
}

} // namespace

TQuizMainForm::TQuizMainForm(base::MainServices &services, QWidget *parent) : QWidget(parent), m_services(services)
{
    setObjectName(QStringLiteral("QuizMainForm"));
    m_scale = logicalDpiX() / 96.0;
    QApplication::setOverrideCursor(Qt::BusyCursor);
    buildWindow();
    m_engine = new QuizEngine(*this, services, this);
    m_engine->FormCreate();
    applyTexts();
    QApplication::restoreOverrideCursor();
}

TQuizMainForm::~TQuizMainForm() = default;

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
    m_FMemo = new QTextEdit(m_Panel2);
    named(m_FMemo, "FMemo");
    m_FMemo->setReadOnly(true);
    m_FMemo->setFrameShape(QFrame::NoFrame);
    m_FMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto *panelLayout = new QVBoxLayout(m_Panel2);
    panelLayout->setContentsMargins(1, 1, 1, 1);
    panelLayout->addWidget(m_FMemo);

    for (int i = 0; i < 4; ++i) {
        auto *button = new QPushButton(letterCaption(i), this);
        button->setObjectName(QStringLiteral("BitBtn%1").arg(i + 1));
        button->setFont(pixelFont(font(), px(20), true));
        button->setGeometry(px(7), px(ButtonTops[i]), px(50), px(30));
        button->setAutoDefault(false);
        m_BitBtn[i] = button;
        connect(button, &QPushButton::clicked, this, [this, i] { m_engine->BitBtnClick(i); });

        auto *memo = new QTextEdit(this);
        memo->setObjectName(QStringLiteral("Memo%1").arg(i + 1));
        memo->setReadOnly(true);
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        memo->setGeometry(px(68), px(MemoTops[i]), px(576), px(55));
        m_Memo[i] = memo;
    }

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
        number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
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
    connect(m_LoesungButton, &QPushButton::clicked, this, [this] { m_engine->LoesungButtonClick(); });
    connect(m_BitBtn5, &QPushButton::clicked, this, [this] { m_engine->BitBtn5Click(); });
    connect(m_SkipButton, &QPushButton::clicked, this, [this] { m_engine->SkipButtonClick(); });

    resetDisplay();
    showAnswerMode(AnswerMode::Choice);
}

void TQuizMainForm::applyTexts()
{
    setHint(m_ToolButton1, text(Text::OpenFile));
    setHint(m_ToolButton4, text(Text::ShowResultsTable));
    setHint(m_ToolButton6, text(Text::Exit));
    m_ThemaLabel->setText(text(Text::Title));
    m_AutorLabel->setText(text(Text::Author));
    m_FMemo->setPlainText(text(Text::Question));
    m_LoesungButton->setText(text(Text::ShowAnswerCaption));
    setHint(m_LoesungButton, text(Text::ShowAnswerHint));
    m_BitBtn5->setText(text(Text::HintCaption));
    setHint(m_BitBtn5, text(Text::HintHint));
    m_SkipButton->setText(text(Text::SkipCaption));
    setHint(m_SkipButton, text(Text::SkipHint));
    m_von->setText(text(Text::Of));
    m_Fragen->setText(text(Text::Questions));
    m_Zeitaufwand->setText(text(Text::TimeElapsed));
    setHint(m_ProgressBar1, text(Text::TimeElapsed));
    m_LimitLabel->setText(text(Text::TimeLimit));
    showToSolve(m_toSolve);

    // Panel 1 keeps the design places; each label takes the room its text needs.
    place(m_SkipButton, 15, 10, 90, 28);
    place(m_BitBtn5, 15, 50, 90, 28);
    m_ScoreLabel->setGeometry(px(110), px(30), px(98), px(18));
    place(m_von, 214, 6);
    place(m_Anzahl, 257, 6, 46, -1);
    m_Anzahl->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    place(m_Fragen, 310, 6);
    place(m_Gauge1, 214, 30, 149, 24);
    m_Zeitaufwand->setGeometry(px(402), px(6), px(170), m_Zeitaufwand->sizeHint().height());
    m_tminLabel->setGeometry(px(404), px(27), px(42), px(20));
    place(m_Min, 449, 29);
    m_tSecLabel->setGeometry(px(476), px(27), px(27), px(20));
    place(m_Sec, 506, 29);
    place(m_ProgressBar1, 412, 63, 150, 12);
    place(m_LimitLabel, 584, 39);
    place(m_LimValueLabel, 590, 59, 30, -1);
    m_LimValueLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    place(m_MinLabel, 625, 59);
    const int editHeight = m_AntwortEdit->sizeHint().height();
    m_AntwortEdit->setGeometry(px(17), px(234), px(485), qMax(editHeight, px(26)));
    place(m_LoesungButton, 516, 232);
    m_LoesungButton->resize(qMax(m_LoesungButton->width(), px(120)), qMax(editHeight, px(28)));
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
    if (!qobject_cast<QMdiSubWindow *>(parentWidget()))
        setAttribute(Qt::WA_DeleteOnClose);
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
    for (QPushButton *b : m_BitBtn)
        b->setEnabled(true);
    QFont questionFont = answerFont;
    questionFont.setBold(true);
    questionFont.setPixelSize(px(15));
    m_FMemo->setFont(questionFont);
    m_AntwortEdit->setFont(answerFont);
    m_AntwortEdit->clear();
    for (QTextEdit *memo : m_Memo)
        memo->setFont(answerFont);
}

void TQuizMainForm::showTitle(const QString &title, const QString &author, const QString &)
{
    m_ThemaLabel->setText(title);
    m_AutorLabel->setText(author);
}

void TQuizMainForm::showQuestionTexts(const QStringList &lines, int b)
{
    m_FMemo->setPlainText(lines.value(b));
    for (int i = 0; i < 4; ++i)
        m_Memo[i]->setPlainText(lines.value(b + 1 + i));
}

QString TQuizMainForm::answerViewText(int i) const
{
    return m_Memo.at(i)->toPlainText();
}

void TQuizMainForm::setAnswerViewText(int i, const QString &text)
{
    m_Memo.at(i)->setPlainText(text);
}

void TQuizMainForm::showAnswerMode(AnswerMode mode)
{
    const bool choice = mode == AnswerMode::Choice;
    for (int i = 0; i < 4; ++i) {
        m_BitBtn[i]->setVisible(choice);
        m_Memo[i]->setVisible(choice);
    }
    m_BitBtn[0]->setEnabled(true);
    m_BitBtn[1]->setEnabled(true);
    m_BitBtn[2]->setEnabled(!m_Memo[2]->toPlainText().isEmpty());
    m_BitBtn[3]->setEnabled(!m_Memo[3]->toPlainText().isEmpty());
    m_AntwortEdit->setVisible(!choice);
    m_LoesungButton->setVisible(!choice);
    m_OKButton->setVisible(!choice);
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
    return m_AntwortEdit->text();
}

void TQuizMainForm::setTypedAnswer(const QString &text)
{
    m_AntwortEdit->setText(text);
}

void TQuizMainForm::selectTypedAnswer()
{
    m_AntwortEdit->setFocus();
    m_AntwortEdit->selectAll();
}

void TQuizMainForm::showToSolve(int toSolve)
{
    m_toSolve = toSolve;
    m_Label1->setText(text(Text::PleaseSolve) + QString::number(toSolve));
}

void TQuizMainForm::showAnswered(int answered)
{
    m_Anzahl->setText(QString::number(answered));
}

void TQuizMainForm::showGauge(const Gauge &gauge)
{
    m_Gauge1->setValue(gauge.value);
    m_Gauge1->setStyleSheet(QStringLiteral("QProgressBar { border: 1px solid gray; background: white; "
                                           "text-align: center; }"
                                           "QProgressBar::chunk { background-color: %1; }")
                                .arg(QColor::fromRgb(gauge.colour).name()));
}

void TQuizMainForm::showElapsed(int seconds)
{
    m_tminLabel->setText(QString::number(seconds / 60));
    m_tSecLabel->setText(QString::number(seconds % 60));
}

void TQuizMainForm::showTimeLimit(bool enabled, int minutes)
{
    m_ProgressBar1->setEnabled(enabled);
    m_LimitLabel->setEnabled(enabled);
    m_LimValueLabel->setEnabled(enabled);
    m_LimValueLabel->setText(QString::number(minutes));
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
    TAuswahlForm dialog(this);
    dialog.setExercises(exercises);
    base::Prompter::instance().execDialog(&dialog);
    return dialog.choice();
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
