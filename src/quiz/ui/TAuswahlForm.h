#pragma once

#include <QDialog>

#include "quiz/core/QuizView.h"

class QComboBox;
class QLabel;
class QPushButton;
class QStandardItemModel;

namespace examora::quiz {

/**
 * The repetition dialog ("Choice"): the learner's earlier exercises on this questionnaire that had
 * mistakes or nothing solved, by number of mistakes and date. OK takes the exercise picked in the
 * list (none picked: a new exercise), "&All" asks for all questions plus every one ever answered
 * wrongly, Cancel (also Escape and the close box) begins a new exercise.
 */
class TAuswahlForm : public QDialog
{
    Q_OBJECT

public:
    explicit TAuswahlForm(QWidget *parent = nullptr);
    ~TAuswahlForm() override;
    /** Creates the dialog that lives from the program's start to its end and is reused by every quiz
     *  window; the caller owns it. */
    static TAuswahlForm *createShared();
    /** That dialog, or nullptr when the program did not create one (a window on its own, in tests). */
    static TAuswahlForm *shared();

    /** Fills the list with the earlier exercises and, last, the one about to begin (dated now);
     *  nothing is picked yet. */
    void setExercises(const QList<RepetitionEntry> &exercises);
    RepetitionChoice choice() const { return m_choice; }

    QLabel *ComboBoxLabel1() const { return m_ComboBoxLabel1; }
    QLabel *FehlerLabel() const { return m_FehlerLabel; }
    QLabel *DatumLabel() const { return m_DatumLabel; }
    QComboBox *DBLookupComboBox1() const { return m_DBLookupComboBox1; }
    QPushButton *OK() const { return m_OK; }
    QPushButton *Cancel() const { return m_Cancel; }
    QPushButton *AllButton() const { return m_AllButton; }

    /** Takes every caption and hint again from the texts in force. */
    void retranslate();

public slots:
    void OKClick();
    void CancelClick();
    void AllButtonClick();
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void DBLookupComboBox1Click(int index);

private:
    void fitColumns();

    QLabel *m_ComboBoxLabel1;
    QLabel *m_FehlerLabel;
    QLabel *m_DatumLabel;
    QComboBox *m_DBLookupComboBox1;
    QStandardItemModel *m_model;
    QPushButton *m_OK;
    QPushButton *m_Cancel;
    QPushButton *m_AllButton;
    QList<RepetitionEntry> m_exercises;
    bool m_chosen = false;
    RepetitionChoice m_choice;
};

} // namespace examora::quiz
