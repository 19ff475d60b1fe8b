/*
 * Builds a fixed-size, frameless, stay-on-top splash window and gets it visible before the caller
 * goes on with blocking start-up work. The constructor puts an inner panel in the window with an
 * 8-pixel margin, so the navy fill that paintEvent lays over the whole window shows only as a
 * border. Inside the panel, a group box stacks the picture, a row with the icon, name and version,
 * a description and a status line. showAndPaint centres the window, waits briefly for the window
 * system to expose it, and paints it at once.
 */
#include "TSplashForm.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QThread>
#include <QVBoxLayout>
#include <QWindow>

#include "Artwork.h"
#include "QuizPicture.h"

namespace examora::shell {

namespace {

// Width of the navy border: the outer layout keeps this margin free, so paintEvent's fill shows
// only there.
constexpr int kFrame = 8;

QLabel *label(const QString &text, QWidget *parent, const char *name)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

} // namespace

TSplashForm::TSplashForm(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("SplashForm"));
    setFixedSize(DesignWidth, DesignHeight);
    // Closing only hides the window and does not delete it, so its owner decides when it goes.
    setAttribute(Qt::WA_DeleteOnClose, false);

    // The navy frame is painted around the inner panel (paintEvent).
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setAutoFillBackground(true);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(kFrame, kFrame, kFrame, kFrame);
    outer->addWidget(panel);

    auto *group = new QGroupBox(panel);
    group->setObjectName(QStringLiteral("GroupBox1"));
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(8, 6, 8, 8);
    panelLayout->addWidget(group);

    auto *picture = new QuizPicture(group);
    picture->setObjectName(QStringLiteral("Image1"));
    // With stretch 1 in the group layout, the picture also takes any height the text rows leave
    // free.
    picture->setMinimumHeight(200);

    auto *icon = label(QString(), group, "ProgramIcon");
    icon->setPixmap(Artwork::programIconPixmap(48));
    icon->setFixedSize(48, 48);

    auto *name = label(QStringLiteral("Examora"), group, "ProductName");
    QFont nameFont(QStringLiteral("DejaVu Sans"));
    nameFont.setStyleHint(QFont::SansSerif);
    nameFont.setPixelSize(23);
    nameFont.setBold(true);
    name->setFont(nameFont);
    QPalette nameColour = name->palette();
    nameColour.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x80));
    name->setPalette(nameColour);

    // EXAMORA_VERSION must expand to a string literal, because QStringLiteral needs one at compile
    // time.
    auto *version = label(QStringLiteral("Version %1").arg(QStringLiteral(EXAMORA_VERSION)), group, "Version");
    auto *maker = label(QStringLiteral("Questionnaires, quizzes and training records"), group, "Comments");
    maker->setWordWrap(true);
    auto *loading = label(QStringLiteral("Starting..."), group, "Status");
    // Quieter than the texts above it, yet readable: a dark grey, not the pale grey of a disabled label.
    QPalette statusColour = loading->palette();
    statusColour.setColor(QPalette::WindowText, QColor(0x50, 0x50, 0x50));
    loading->setPalette(statusColour);

    auto *titleBox = new QVBoxLayout;
    titleBox->setSpacing(2);
    titleBox->addWidget(name);
    titleBox->addWidget(version);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(12);
    titleRow->addWidget(icon, 0, Qt::AlignTop);
    titleRow->addLayout(titleBox, 1);

    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->setContentsMargins(10, 10, 10, 10);
    groupLayout->setSpacing(8);
    groupLayout->addWidget(picture, 1);
    groupLayout->addLayout(titleRow);
    groupLayout->addWidget(maker);
    groupLayout->addWidget(loading);
}

void TSplashForm::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The auto-filled panel covers everything but the kFrame margin, which is how the border
    // appears.
    p.fillRect(rect(), QColor(0x00, 0x00, 0x80));
}

void TSplashForm::showAndPaint()
{
    // The area's centre minus the window's own centre gives the position: on a 1920 x 1040 area at
    // (0, 0) that is (959, 519) minus (194, 203), so the window moves to (765, 316). Without a
    // primary screen the window stays where it is.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    // The window system has to map the window before anything drawn on it becomes visible; wait
    // for that briefly, as the creation of the other windows blocks the event loop afterwards.
    QElapsedTimer waited;
    waited.start();
    // Polls for at most about 300 ms, handles every event except user input, and sleeps 5 ms
    // between checks; it ends at once if there is no native window.
    while (windowHandle() && !windowHandle()->isExposed() && waited.elapsed() < 300) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (!windowHandle()->isExposed())
            QThread::msleep(5);
    }
    // repaint draws now instead of scheduling a paint, and the last processEvents hands the result
    // to the window system before the caller blocks.
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace examora::shell
