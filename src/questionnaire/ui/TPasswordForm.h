#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace examora::questionnaire {

/**
 * The teacher-password window. With a stored password it asks for it once (check mode); without one it
 * says that a new teacher password is being defined and asks for it twice (define mode). Two entries
 * that differ are reported and the window stays open for another try; Cancel (or Escape) gives up.
 * The window is reused; its mode is decided on every call. Its height follows the mode's fields and
 * it opens centred on the screen in either mode.
 */
class TPasswordForm : public QDialog
{
    Q_OBJECT

public:
    explicit TPasswordForm(QWidget *parent = nullptr);

    /** "Define a new teacher password", shown in define mode only. */
    QLabel *DefineLabel() const { return m_DefineLabel; }
    QLabel *Label1() const { return m_Label1; }
    QLineEdit *Edit1() const { return m_Edit1; }
    QLineEdit *Edit2() const { return m_Edit2; }
    QLabel *Label2() const { return m_Label2; }
    QPushButton *OK() const { return m_OK; }
    QPushButton *CancelBtn() const { return m_CancelBtn; }

    /**
     * Runs the window for the stored text of settings line 7 and returns true when the guarded command
     * may run. `stored` receives what line 7 should hold now: a newly defined password, or an old
     * number form upgraded to a hash; it stays unchanged when the answer is refused or cancelled.
     */
    bool CheckPassword(QString &stored);

    /** Takes every caption and hint again from the texts in force. */
    void retranslate();

private:
    void applyHint();
    /** OK: in define mode two different entries are reported and cleared, and the window stays open. */
    void OKClick();
    void layoutFor(bool defineMode);

    bool m_defineMode = false;
    QLabel *m_DefineLabel = nullptr;
    QLabel *m_Label1 = nullptr;
    QLineEdit *m_Edit1 = nullptr;
    QLineEdit *m_Edit2 = nullptr;
    QLabel *m_Label2 = nullptr;
    QPushButton *m_OK = nullptr;
    QPushButton *m_CancelBtn = nullptr;
};

} // namespace examora::questionnaire
