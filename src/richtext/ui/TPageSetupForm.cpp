/*
 * A modal dialog that edits four page margins in spin boxes of whole millimetres (0 to 200), with
 * preset defaults. setMargins fills them from a Margins value and margins() reads them back, in
 * the order top, bottom, left, right. The single OK button accepts the dialog.
 */
#include "TPageSetupForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "base/core/InterfaceTexts.h"

namespace examora::richtext {

namespace {

// Each margin box accepts 0 to 200; setValue clamps values outside that range.
QSpinBox *marginBox(QWidget *parent, const char *name, int value)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setRange(0, 200);
    box->setValue(value);
    return box;
}

} // namespace

// Defaults are top 25, bottom 20, left 25 and right 25. setMargins overwrites them when the caller
// has stored margins.
TPageSetupForm::TPageSetupForm(QWidget *parent)
    : QDialog(parent), RxSpinEdit1(marginBox(this, "RxSpinEdit1", 25)), RxSpinEdit2(marginBox(this, "RxSpinEdit2", 20)),
      RxSpinEdit3(marginBox(this, "RxSpinEdit3", 25)), RxSpinEdit4(marginBox(this, "RxSpinEdit4", 25)),
      OKButton(new QPushButton(this))
{
    using base::InterfaceTexts;
    namespace Line = base::Line;
    namespace Derived = base::Derived;
    setObjectName(QStringLiteral("TPageSetupForm"));
    setWindowTitle(InterfaceTexts::line(Line::PageSetupWindowCaption));
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setText(InterfaceTexts::byLanguage(u"OK", u"OK"));
    // As the default button, it accepts the dialog when Return is pressed in a spin box.
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    auto *title = new QLabel(InterfaceTexts::line(Line::PageSetupLabel1Caption), this);
    title->setObjectName(QStringLiteral("Label1"));
    auto *grid = new QGridLayout;
    const auto row = [&](int at, const char *name, const QString &text, QSpinBox *box) {
        auto *label = new QLabel(text, this);
        label->setObjectName(QLatin1String(name));
        // The buddy lets the label's mnemonic move focus to its spin box.
        label->setBuddy(box);
        grid->addWidget(label, at, 0);
        grid->addWidget(box, at, 1);
    };
    row(0, "Label2", InterfaceTexts::line(Line::PageSetupLabel2Caption), RxSpinEdit1);
    row(1, "Label3", InterfaceTexts::line(Line::PageSetupLabel3Caption), RxSpinEdit2);
    row(2, "Label4", InterfaceTexts::derived(Derived::PageSetupLabel4Caption), RxSpinEdit3);
    row(3, "Label5", InterfaceTexts::derived(Derived::PageSetupLabel5Caption), RxSpinEdit4);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addLayout(grid);
    layout->addLayout(buttons);
}

void TPageSetupForm::setMargins(const Margins &margins)
{
    RxSpinEdit1->setValue(margins.top);
    RxSpinEdit2->setValue(margins.bottom);
    RxSpinEdit3->setValue(margins.left);
    RxSpinEdit4->setValue(margins.right);
}

Margins TPageSetupForm::margins() const
{
    // Brace initialisation fills Margins' members in declaration order, so this order must match
    // them as setMargins pairs them: top, bottom, left, right.
    return {RxSpinEdit1->value(), RxSpinEdit2->value(), RxSpinEdit3->value(), RxSpinEdit4->value()};
}

} // namespace examora::richtext
