#pragma once

#include <memory>

#include <QDialog>
#include <QString>

#include "records/core/ResultsReport.h"
#include "shell/core/DateFormat.h"

class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QPushButton;
class QTableView;
class QToolButton;

namespace examora::questionnaire {
class TPasswordForm;
}
namespace examora::shell {
class SettingsFile;
}

namespace examora::records {

class ResultsModel;
class TrainingDb;

/**
 * The results table: the ranking of the finished, ranked exercises of one questionnaire between two
 * dates, with its export as a comma-separated file, a print of the window and two printed reports
 * (the ranking list and the teacher's data sheet) shown in a print preview.
 *
 * It is made once and shown again: in browse mode (showBrowse, modeless, the questionnaire chosen from
 * the list) or in quiz mode (showQuiz, modal, preset to the quiz's file, with an OK button). While it
 * is shown the start-up date format is in force; hiding it puts back the format it found.
 *
 * Without a database file the window stays empty and says nothing; a database error is reported with
 * the engine's message and the window stays usable. The data sheet asks for the teacher password of
 * the settings list (line 7) it was given, which must outlive the window.
 */
class TScoreForm : public QDialog
{
    Q_OBJECT

public:
    explicit TScoreForm(shell::SettingsFile &settings, QWidget *parent = nullptr);
    ~TScoreForm() override;

    /** Shows the window modeless, the questionnaire to be chosen from the list. */
    void showBrowse();
    /** Shows the window modally, preset to the quiz's questionnaire file (when not empty); returns when
     *  it is closed. */
    void showQuiz(const QString &quizFileName);
    bool inQuizMode() const { return m_quizMode; }

    QWidget *ToolBar1() const { return m_ToolBar1; }
    QToolButton *ReportButton() const { return m_ReportButton; }
    QToolButton *ToolButton3() const { return m_ToolButton3; }
    QToolButton *PrintButton() const { return m_PrintButton; }
    QToolButton *ExportButton() const { return m_ExportButton; }
    QComboBox *ComboBox1() const { return m_ComboBox1; }
    QLabel *Label2() const { return m_Label2; }
    QDateEdit *DateEdit1() const { return m_DateEdit1; }
    QLabel *Label3() const { return m_Label3; }
    QDateEdit *DateEdit2() const { return m_DateEdit2; }
    /** The stretching gap that keeps CloseButton at the right end. */
    QWidget *ToolButton1() const { return m_ToolButton1; }
    QToolButton *CloseButton() const { return m_CloseButton; }
    QTableView *DBGrid1() const { return m_DBGrid1; }
    QPushButton *OK() const { return m_OK; }
    ResultsModel *model() const { return m_model; }
    /** Whether a ranking is shown (a questionnaire chosen and its rows read). */
    bool rankingOpen() const { return m_rankingOpen; }

    // The commands.
    void ExportButtonClick();
    void PrintButtonClick();
    void ReportButtonClick();
    void ToolButton3Click();

    /** The report's heading: the given word, the questionnaire and the date range as shown. */
    QString reportTitle(const QString &what) const;
    /** The texts of the language in force, everywhere in the window. */
    void retranslate();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildWindow();
    /** The date format protocol and the mode, before either showing. */
    void prepareShowing();
    void FormShow();
    void FormHide();
    /** Reads the ranking of the chosen questionnaire into the grid. */
    void openRanking();
    void dateChanged();
    void applyLayout();
    void updateCaption();
    void fitColumns();
    void applyDateFormat();
    ReportTexts reportTexts(const QString &what) const;
    /** The export's proposed name: the questionnaire's name without its extension, and "R". */
    QString proposedName() const;

    shell::SettingsFile &m_settings;
    bool m_quizMode = true;
    bool m_rankingOpen = false;
    bool m_filling = false;
    QString m_preset;
    shell::DateFormat m_savedFormat;
    std::unique_ptr<TrainingDb> m_db;
    std::unique_ptr<questionnaire::TPasswordForm> m_passwordForm;

    QWidget *m_ToolBar1 = nullptr;
    QToolButton *m_ReportButton = nullptr;
    QToolButton *m_ToolButton3 = nullptr;
    QToolButton *m_PrintButton = nullptr;
    QFrame *m_PrintSeparator = nullptr;
    QToolButton *m_ExportButton = nullptr;
    QComboBox *m_ComboBox1 = nullptr;
    QLabel *m_Label2 = nullptr;
    QDateEdit *m_DateEdit1 = nullptr;
    QLabel *m_Label3 = nullptr;
    QDateEdit *m_DateEdit2 = nullptr;
    QWidget *m_ToolButton1 = nullptr;
    QToolButton *m_CloseButton = nullptr;
    QTableView *m_DBGrid1 = nullptr;
    QPushButton *m_OK = nullptr;
    ResultsModel *m_model = nullptr;
};

} // namespace examora::records
