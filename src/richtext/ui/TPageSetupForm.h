#pragma once

#include <QDialog>

#include "richtext/core/PagePrinting.h"

class QLabel;
class QPushButton;
class QSpinBox;

namespace examora::richtext {

/** The page setup dialog: the four page margins in whole millimetres. */
class TPageSetupForm : public QDialog
{
    Q_OBJECT

public:
    explicit TPageSetupForm(QWidget *parent = nullptr);

    void setMargins(const Margins &margins);
    Margins margins() const;

    QSpinBox *RxSpinEdit1; ///< top
    QSpinBox *RxSpinEdit2; ///< bottom
    QSpinBox *RxSpinEdit3; ///< left
    QSpinBox *RxSpinEdit4; ///< right
    QPushButton *OKButton;
};

} // namespace examora::richtext
