#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace examora::richtext {

/**
 * The editor's find and replace dialog, run once per command: its result says which button ended it.
 * Find Next in the editor repeats the last search without it.
 */
class FindTextDialog : public QDialog
{
    Q_OBJECT

public:
    enum Result
    {
        Cancelled = 0,
        FindNext = 1,
        Replace = 2,
        ReplaceAll = 3
    };

    FindTextDialog(bool replacing, QWidget *parent = nullptr);

    QLineEdit *FindEdit;
    QLineEdit *ReplaceEdit;
    QCheckBox *MatchCase;
    QPushButton *FindButton;
    QPushButton *ReplaceButton;
    QPushButton *ReplaceAllButton;
    QPushButton *CancelButton;
};

} // namespace examora::richtext
