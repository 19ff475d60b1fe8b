/*
 * Converts a QTextBlockFormat to and from dialog fields in points. setFormat reads a paragraph's
 * margins, indent, alignment and line height into spin boxes and radio buttons, and applyTo writes
 * the fields back into a copy of a format, so the caller's other format properties survive. Points
 * and the document's pixels are converted at 72 points to 96 pixels. The "Left" field holds the
 * following lines' indent measured from the first line, so both directions translate between that
 * model and Qt's leftMargin plus textIndent.
 */
#include "TParaFormatDlg.h"

#include <cmath>

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "base/core/InterfaceTexts.h"

namespace examora::richtext {

namespace {

using base::InterfaceTexts;
namespace Text = base::Text;

// A document measures in pixels at 96 per inch, the dialog in points.
int toPoints(double pixels)
{
    // Rounded to whole points: 96 pixels gives 72, and 10 pixels gives 7.5, rounded to 8.
    return int(std::lround(pixels * 72.0 / 96.0));
}

double toPixels(int points)
{
    // Exact inverse of the scale without rounding: 18 points become 24 pixels.
    return points * 96.0 / 72.0;
}

QSpinBox *pointBox(QWidget *parent, const char *name, int minimum, int step = 1)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    // 1584 points is 22 inches at 72 per inch; a minimum below zero allows negative values.
    box->setRange(minimum, 1584); // 22 inches
    box->setSingleStep(step);
    return box;
}

} // namespace

TParaFormatDlg::TParaFormatDlg(QWidget *parent)
    : QDialog(parent), LeftIndent(pointBox(this, "LeftIndent", -1584)), RightIndent(pointBox(this, "RightIndent", 0)),
      FirstIndent(pointBox(this, "FirstIndent", 0)), LeftAlign(new QRadioButton(this)),
      RightAlign(new QRadioButton(this)), CenterAlign(new QRadioButton(this)),
      SpaceBefore(pointBox(this, "SpaceBefore", 0)), SpaceAfter(pointBox(this, "SpaceAfter", 0)),
      LineSpacing(pointBox(this, "LineSpacing", -1584, 5))
{
    setObjectName(QStringLiteral("TParaFormatDlg"));
    setWindowTitle(InterfaceTexts::text(Text::Paragraph));
    LeftAlign->setObjectName(QStringLiteral("LeftAlign"));
    RightAlign->setObjectName(QStringLiteral("RightAlign"));
    CenterAlign->setObjectName(QStringLiteral("CenterAlign"));
    LeftAlign->setText(InterfaceTexts::text(Text::AlignLeft));
    RightAlign->setText(InterfaceTexts::text(Text::AlignRight));
    CenterAlign->setText(InterfaceTexts::text(Text::AlignCenter));

    auto *indent = new QGroupBox(InterfaceTexts::text(Text::Indent), this);
    indent->setObjectName(QStringLiteral("IndentGroup"));
    auto *indentForm = new QFormLayout(indent);
    indentForm->addRow(InterfaceTexts::text(Text::IndentLeft), LeftIndent);
    indentForm->addRow(InterfaceTexts::text(Text::IndentRight), RightIndent);
    indentForm->addRow(InterfaceTexts::text(Text::FirstLine), FirstIndent);

    auto *alignment = new QGroupBox(InterfaceTexts::text(Text::Alignment), this);
    alignment->setObjectName(QStringLiteral("AlignmentGroup"));
    auto *alignmentBox = new QVBoxLayout(alignment);
    alignmentBox->addWidget(LeftAlign);
    alignmentBox->addWidget(RightAlign);
    alignmentBox->addWidget(CenterAlign);
    alignmentBox->addStretch();

    auto *spacing = new QGroupBox(InterfaceTexts::text(Text::Spacing), this);
    spacing->setObjectName(QStringLiteral("SpacingGroup"));
    auto *spacingForm = new QFormLayout(spacing);
    spacingForm->addRow(InterfaceTexts::text(Text::SpaceBefore), SpaceBefore);
    spacingForm->addRow(InterfaceTexts::text(Text::SpaceAfter), SpaceAfter);
    spacingForm->addRow(InterfaceTexts::text(Text::LineSpacing), LineSpacing);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(InterfaceTexts::byLanguage(u"&OK", u"&OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);
    QPushButton *cancel = buttons->addButton(InterfaceTexts::text(Text::Cancel), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *top = new QHBoxLayout;
    top->addWidget(indent);
    top->addWidget(alignment);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(spacing);
    layout->addWidget(buttons);
}

void TParaFormatDlg::setFormat(const QTextBlockFormat &format)
{
    // The first line stands at margin + text indent, the following lines at the margin.
    FirstIndent->setValue(toPoints(format.leftMargin() + format.textIndent()));
    LeftIndent->setValue(toPoints(-format.textIndent()));
    RightIndent->setValue(toPoints(format.rightMargin()));
    const Qt::Alignment align = format.alignment() & Qt::AlignHorizontal_Mask;
    // Checking center and right from the masked flags, and left otherwise, leaves exactly one
    // button checked, with justified text shown as left.
    CenterAlign->setChecked(align & Qt::AlignHCenter);
    RightAlign->setChecked(align & Qt::AlignRight);
    LeftAlign->setChecked(!(align & (Qt::AlignHCenter | Qt::AlignRight)));
    SpaceBefore->setValue(toPoints(format.topMargin()));
    SpaceAfter->setValue(toPoints(format.bottomMargin()));
    // Only a minimum line height is shown in points; any other height type shows as 0, which
    // applyTo reads as single spacing.
    LineSpacing->setValue(format.lineHeightType() == QTextBlockFormat::MinimumHeight ? toPoints(format.lineHeight())
                                                                                     : 0);
}

QTextBlockFormat TParaFormatDlg::applyTo(QTextBlockFormat format) const
{
    const double first = toPixels(FirstIndent->value());
    const double following = toPixels(LeftIndent->value());
    // Example: First 0 and Left 18 points give textIndent -24 and leftMargin 24 pixels. The first
    // line stands at 0 and the later lines at 24.
    format.setTextIndent(-following);
    // The margin is clamped at zero, so a negative Left larger than First leaves the first line to
    // the right of the value asked for.
    format.setLeftMargin(std::max(0.0, first + following));
    format.setRightMargin(toPixels(RightIndent->value()));
    format.setAlignment(CenterAlign->isChecked()  ? Qt::AlignHCenter
                        : RightAlign->isChecked() ? Qt::AlignRight
                                                  : Qt::AlignLeft);
    format.setTopMargin(toPixels(SpaceBefore->value()));
    format.setBottomMargin(toPixels(SpaceAfter->value()));
    // Zero or negative means single spacing; larger values become a minimum line height in pixels.
    if (LineSpacing->value() <= 0)
        format.setLineHeight(0, QTextBlockFormat::SingleHeight);
    else
        format.setLineHeight(toPixels(LineSpacing->value()), QTextBlockFormat::MinimumHeight);
    return format;
}

} // namespace examora::richtext
