#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace examora::richtext {

/**
 * The editor's find and replace dialog. It stays open beside the text while the user searches: each
 * button asks for its step with requested(), and Return is Find Next. Cancel (or Escape) closes it.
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

    bool isReplacing() const { return m_replacing; }

    QLineEdit *FindEdit;
    QLineEdit *ReplaceEdit;
    QCheckBox *MatchCase;
    QPushButton *FindButton;
    QPushButton *ReplaceButton;
    QPushButton *ReplaceAllButton;
    QPushButton *CancelButton;

public slots:
    void retranslate();

signals:
    /** A button was pressed: FindNext, Replace or ReplaceAll. */
    void requested(int result);

private:
    bool m_replacing;
    QLabel *m_findLabel;
    QLabel *m_replaceLabel;
};

} // namespace examora::richtext
