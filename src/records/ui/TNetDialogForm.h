#pragma once

#include <QDialog>

#include "shell/core/DataRoot.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace examora::records {

/**
 * The network settings dialog ("SERVER"): where the training records live. Three choices: the program
 * folder (working locally, `Button1`), a shared folder on a file server (`ComboEdit1`), or a database
 * server (host, port, database, user, password). It only chooses; what the program makes of it (the
 * folder layout, settings line 8) is shell::chooseDataLocation's. With `CheckBox1` ticked, OK also tests
 * that a folder takes file locks, which shared training records need; a server is tried before OK takes
 * it, and its password is kept in the per-user settings.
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

    /**
     * Shows the dialog with the current location and returns the one chosen: a folder as
     * chooseServerFolder returns it, or a server that answered (its password stored per user).
     * Cancel returns current. remembered fills the server's fields when current is a folder (the stored
     * server that did not answer at start).
     */
    shell::DataLocation chooseLocation(const shell::DataLocation &current,
                                       const std::optional<Location> &remembered = std::nullopt);

    /** Tries the server the fields name and shows what was found under them; returns whether it is usable. */
    bool testConnection();
    /** The server the fields name, password included. */
    Location serverOfFields() const;

    QLineEdit *ComboEdit1() const { return m_ComboEdit1; }
    /** The folder field's browse button. */
    QAction *ComboEdit1Button() const { return m_ComboEdit1Button; }
    QPushButton *OK() const { return m_OK; }
    QPushButton *Button1() const { return m_Button1; }
    QPushButton *Cancel() const { return m_Cancel; }
    QGroupBox *GroupBox1() const { return m_GroupBox1; }
    QCheckBox *CheckBox1() const { return m_CheckBox1; }
    QLabel *Label1() const { return m_Label1; }
    QRadioButton *FolderChoice() const { return m_FolderChoice; }
    QRadioButton *ServerChoice() const { return m_ServerChoice; }
    QLineEdit *HostEdit() const { return m_HostEdit; }
    QSpinBox *PortEdit() const { return m_PortEdit; }
    QLineEdit *DatabaseEdit() const { return m_DatabaseEdit; }
    QLineEdit *UserEdit() const { return m_UserEdit; }
    QLineEdit *PasswordEdit() const { return m_PasswordEdit; }
    QPushButton *TestButton() const { return m_TestButton; }
    /** What the last test found, under the server's fields. */
    QLabel *ServerVerdict() const { return m_ServerVerdict; }

    /** Takes every caption and hint again from the texts in force. */
    void retranslate();

public slots:
    void OKClick();
    void Button1Click();
    void CancelClick();
    void ComboEdit1ButtonClick();
    void TestButtonClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void choiceChanged();
    /** Puts a server's address into the fields (a pasted "postgresql://" address, the current server). */
    void showServer(const Location &server);
    /** Says the result of a test under the fields; ok picks the picture. */
    void showVerdict(bool ok, const QString &text);
    void serverFieldsEdited();

    QLineEdit *m_ComboEdit1;
    QAction *m_ComboEdit1Button;
    QPushButton *m_OK;
    QPushButton *m_Button1;
    QPushButton *m_Cancel;
    QGroupBox *m_GroupBox1;
    QCheckBox *m_CheckBox1;
    QLabel *m_Label1;
    QRadioButton *m_FolderChoice;
    QRadioButton *m_ServerChoice;
    QWidget *m_ServerFields;
    QLineEdit *m_HostEdit;
    QSpinBox *m_PortEdit;
    QLineEdit *m_DatabaseEdit;
    QLineEdit *m_UserEdit;
    QLineEdit *m_PasswordEdit;
    QPushButton *m_TestButton;
    QLabel *m_ServerVerdict;
    QList<QLabel *> m_serverLabels;
    QString m_shownFolder;   ///< the folder field's text when the dialog was shown
    int m_verdictGrowth = 0; ///< how much taller the findings have made the window
};

} // namespace examora::records
