/*
 * Builds the about dialog: the picture on the left, a name row, the version, two
 * language-dependent text blocks and a centred OK button that accepts. The first box constructed
 * registers itself in a file-level pointer, which instance() returns and the destructor clears.
 * retranslate() fills both texts from the interface language and computes a new fixed size. It
 * runs at construction and again whenever interface texts are applied. Every show centres the
 * frame on the free area of the dialog's screen.
 */
#include "TAboutBox.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "Artwork.h"
#include "HelpSystem.h"
#include "QuizPicture.h"
#include "base/core/InterfaceTexts.h"

namespace examora::shell {

namespace {
TAboutBox *g_aboutBox = nullptr;
}

TAboutBox::TAboutBox(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_makers(new QLabel(this)), m_comments(new QLabel(this))
{
    // Only the first box becomes the shared instance. A later box leaves it in place, and that
    // box's destructor leaves it alone as well.
    if (!g_aboutBox)
        g_aboutBox = this;
    setObjectName(QStringLiteral("AboutBox"));
    setProperty(HelpSystem::TopicProperty, 7);
    setWindowTitle(QStringLiteral("Info"));
    setWindowIcon(Artwork::programIcon());

    auto *picture = new QuizPicture(this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setFixedSize(150, 150);

    auto *icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("ProgramIcon"));
    icon->setPixmap(Artwork::programIconPixmap(32));

    auto *name = new QLabel(QStringLiteral("Examora"), this);
    name->setObjectName(QStringLiteral("ProductName"));
    // The style hint lets a system without DejaVu Sans fall back to another sans-serif face.
    QFont big(QStringLiteral("DejaVu Sans"));
    big.setStyleHint(QFont::SansSerif);
    big.setPixelSize(23);
    big.setBold(true);
    name->setFont(big);

    // The version is the project's own, so the window and the build never disagree.
    auto *version = new QLabel(QStringLiteral("Version ") + QStringLiteral(EXAMORA_VERSION), this);
    version->setObjectName(QStringLiteral("Version"));
    m_comments->setObjectName(QStringLiteral("Comments"));
    m_comments->setWordWrap(true);
    m_makers->setObjectName(QStringLiteral("Copyright"));
    m_makers->setWordWrap(true);

    auto *ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    QFont okFont(QStringLiteral("DejaVu Sans"));
    okFont.setStyleHint(QFont::SansSerif);
    okFont.setPixelSize(17);
    okFont.setBold(true);
    ok->setFont(okFont);
    ok->setMinimumWidth(110);
    // As the default button it is the one Enter presses while the dialog has focus.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(icon);
    nameRow->addWidget(name, 1);
    auto *text = new QVBoxLayout;
    text->addLayout(nameRow);
    text->addWidget(version);
    text->addSpacing(6);
    text->addWidget(m_comments);
    text->addSpacing(6);
    text->addWidget(m_makers);
    text->addStretch(1);
    auto *top = new QHBoxLayout;
    top->addWidget(picture, 0, Qt::AlignTop);
    top->addLayout(text, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(ok, 0, Qt::AlignHCenter);

    retranslate();
    // The box is the receiver, so the connection ends when the box is destroyed.
    connect(base::InterfaceTexts::notifier(), &base::TextsNotifier::applied, this, &TAboutBox::retranslate);
}

TAboutBox::~TAboutBox()
{
    if (g_aboutBox == this)
        g_aboutBox = nullptr;
}

TAboutBox *TAboutBox::instance()
{
    return g_aboutBox;
}

void TAboutBox::retranslate()
{
    using base::InterfaceTexts;
    m_comments->setText(InterfaceTexts::byLanguage(
        u"Questionnaires, quizzes and training records for schools: teachers compose, learners practise.",
        u"Fragebögen, Quiz und Übungsdaten für die Schule: Lehrkräfte erstellen, Lernende üben."));
    m_makers->setText(InterfaceTexts::byLanguage(
        u"Made by the Examora developers for classrooms everywhere. Free to use, share and translate.",
        u"Von den Examora-Entwicklern für Klassenzimmer überall. Frei zu nutzen, weiterzugeben und zu übersetzen."));
    // Fixed size, yet large enough for the texts of the language in force.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // The width is at least 440 pixels, or the layout's preferred width when that is larger. When
    // word-wrapped labels make the height depend on the width, heightForWidth gives the exact
    // height the wrapped texts need at that width. Otherwise the layout's preferred height is
    // used.
    const int width = qMax(440, layout()->sizeHint().width());
    setFixedSize(width,
                 layout()->hasHeightForWidth() ? layout()->heightForWidth(width) : layout()->sizeHint().height());
}

void TAboutBox::centreOnScreen()
{
    const QScreen *shownOn = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!shownOn)
        return;
    // frameGeometry includes the window frame, and move() positions the frame. So the whole framed
    // window is centred, not only its client area.
    QRect frame = frameGeometry();
    frame.moveCenter(shownOn->availableGeometry().center());
    move(frame.topLeft());
}

void TAboutBox::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centring runs after the base handler on every show, so a box the user dragged aside comes
    // back to the middle the next time it opens.
    centreOnScreen();
}

} // namespace examora::shell
