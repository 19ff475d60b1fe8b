#pragma once

#include <QDialog>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace examora::records {

/**
 * The network settings dialog ("SERVER"): the folder of the shared training records on a server, or
 * the program folder for working locally. It only chooses the folder; what the program makes of it
 * (the folder layout, settings line 8) is shell::chooseServerFolder's. With `CheckBox1` ticked, OK
 * also tests that the folder takes file locks, which shared training records need.
 */
class TNetDialogForm : public QDialog
{
    Q_OBJECT

public:
    /** parent is the main window, on which the dialog is centred. */
    explicit TNetDialogForm(QWidget *parent = nullptr);

    /**
     * Shows the dialog modally (through the Prompter) with dataRoot in the folder field and returns the
     * folder chosen, ending with '/'. Cancel, or a field that names no existing folder (error beep and
     * "This is no valid directory!"), returns dataRoot. A chosen folder that does not take file locks
     * is returned all the same, after a warning.
     */
    QString chooseServerFolder(const QString &dataRoot);

    QLineEdit *ComboEdit1() const { return m_ComboEdit1; }
    /** The folder field's browse button. */
    QAction *ComboEdit1Button() const { return m_ComboEdit1Button; }
    QPushButton *OK() const { return m_OK; }
    QPushButton *Button1() const { return m_Button1; }
    QPushButton *Cancel() const { return m_Cancel; }
    QGroupBox *GroupBox1() const { return m_GroupBox1; }
    QCheckBox *CheckBox1() const { return m_CheckBox1; }
    QLabel *Label1() const { return m_Label1; }

    /** Takes every caption and hint again from the texts in force. */
    void retranslate();

public slots:
    void OKClick();
    void Button1Click();
    void CancelClick();
    void ComboEdit1ButtonClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLineEdit *m_ComboEdit1;
    QAction *m_ComboEdit1Button;
    QPushButton *m_OK;
    QPushButton *m_Button1;
    QPushButton *m_Cancel;
    QGroupBox *m_GroupBox1;
    QCheckBox *m_CheckBox1;
    QLabel *m_Label1;
};

} // namespace examora::records
