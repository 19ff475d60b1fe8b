#include "TAboutBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "Artwork.h"
#include "QuizPicture.h"

namespace examora::shell {

TAboutBox::TAboutBox(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("AboutBox"));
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
    QFont big(QStringLiteral("DejaVu Sans"));
    big.setStyleHint(QFont::SansSerif);
    big.setPixelSize(23);
    big.setBold(true);
    name->setFont(big);

    auto *version = new QLabel(QStringLiteral("Version %1").arg(QStringLiteral(EXAMORA_VERSION)), this);
    version->setObjectName(QStringLiteral("Version"));
    auto *comments = new QLabel(QStringLiteral("Questionnaires, quizzes and training records for schools."), this);
    comments->setObjectName(QStringLiteral("Comments"));
    comments->setWordWrap(true);

    auto *ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    QFont okFont = ok->font();
    okFont.setBold(true);
    okFont.setPointSizeF(okFont.pointSizeF() * 1.3);
    ok->setFont(okFont);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(icon);
    nameRow->addWidget(name, 1);
    auto *text = new QVBoxLayout;
    text->addLayout(nameRow);
    text->addWidget(version);
    text->addWidget(comments);
    text->addStretch(1);
    auto *top = new QHBoxLayout;
    top->addWidget(picture);
    top->addLayout(text, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(ok, 0, Qt::AlignHCenter);

    setFixedSize(sizeHint().expandedTo(QSize(400, 0)));
}

} // namespace examora::shell
