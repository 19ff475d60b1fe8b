#pragma once

#include <QDialog>
#include <QStringList>

#include "quiz/core/LearnerKey.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace examora::base {
class MainServices;
}

namespace examora::quiz {

/**
 * The player dialog: the learner's name (typed, or picked from the known names) and ID number.
 * It has no cancel: closing it in any way keeps what the two fields hold. Picking a known name
 * fills its stored ID while "AUTO ID No" is on (read at the moment of the pick); typing a name
 * never does. Created anew for every use.
 */
class TDInputForm : public QDialog
{
    Q_OBJECT

public:
    explicit TDInputForm(base::MainServices &services, QWidget *parent = nullptr);

    /** Fills the dialog before it is shown. */
    void setup(const QString &caption, const QString &nameLabel, const QString &defaultName,
               const QList<KnownName> &knownNames, const QString &defaultId, const QString &idLabel);
    /** The name box's text, "," and the ID field's text, nothing trimmed. */
    QString playerKey() const;

    QComboBox *ComboBox1() const { return m_ComboBox1; }
    QLineEdit *Edit1() const { return m_Edit1; }
    QLabel *Label1() const { return m_Label1; }
    QLabel *Label2() const { return m_Label2; }
    QPushButton *OK() const { return m_OK; }

private slots:
    void ComboBox1Change(int index);

private:
    base::MainServices &m_services;
    QComboBox *m_ComboBox1;
    QLabel *m_Label1;
    QLineEdit *m_Edit1;
    QLabel *m_Label2;
    QPushButton *m_OK;
    /** Parallel to the name box's list: the ID stored with each name. */
    QStringList m_ids;
};

} // namespace examora::quiz
