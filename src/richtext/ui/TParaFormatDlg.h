#pragma once

#include <QDialog>
#include <QTextBlockFormat>

class QRadioButton;
class QSpinBox;

namespace examora::richtext {

/**
 * The paragraph dialog, made for each use: indents, alignment and spacing in points. "Left" is the
 * indent of the following lines measured from the first line's, "First line" the first line's
 * indent from the margin. A line spacing of 0 or less means single spacing, more means at least that
 * many points.
 */
class TParaFormatDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TParaFormatDlg(QWidget *parent = nullptr);

    /** Fills the fields from a paragraph's format. */
    void setFormat(const QTextBlockFormat &format);
    /** The fields' values put into the paragraph's format. */
    QTextBlockFormat applyTo(QTextBlockFormat format) const;

    QSpinBox *LeftIndent;
    QSpinBox *RightIndent;
    QSpinBox *FirstIndent;
    QRadioButton *LeftAlign;
    QRadioButton *RightAlign;
    QRadioButton *CenterAlign;
    QSpinBox *SpaceBefore;
    QSpinBox *SpaceAfter;
    QSpinBox *LineSpacing;
};

} // namespace examora::richtext
