#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace examora::composer {

struct FindOptions;

/**
 * The composer's find dialog. It stays open beside the composer while the teacher searches;
 * each press of Find Next (or Return) asks for the next match with findNext(). The search always
 * runs through the questions in one direction, so there is no direction to choose.
 */
class QuestionFindDialog : public QDialog
{
    Q_OBJECT

public:
    explicit QuestionFindDialog(QWidget *parent = nullptr);

    QString findText() const;
    FindOptions options() const;

    QLineEdit *FindEdit;
    QCheckBox *WholeWord;
    QCheckBox *MatchCase;
    QPushButton *FindButton;
    QPushButton *CancelButton;

public slots:
    void retranslate();

signals:
    void findNext();

private:
    QLabel *m_findLabel;
};

} // namespace examora::composer
