#pragma once

#include <array>
#include <functional>
#include <memory>

#include <QList>
#include <QString>
#include <QWidget>

#include "records/core/RecordsTransfer.h"
#include "records/core/TrainingDb.h"

class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressDialog;
class QTableWidget;
class QToolButton;

namespace examora::records {

/**
 * The maintenance window of the training records: it browses the records of the local results folder
 * or of another installation's ("…Tallyrix" folder), deletes learners and exercises of the local one,
 * copies single exercises from another folder into the local one, exchanges the whole database as
 * comma-separated files, copies all the records between two places (folders or servers), and restructures
 * the database (restructureDatabase).
 *
 * Another folder is only ever read; every write goes to the local results folder. While a browsing
 * window is open the program's date format is "MM/dd/yyyy"; the last one to close puts the start-up
 * format back.
 */
class TScDataForm : public QWidget
{
    Q_OBJECT

public:
    /** A browsing window on the local results folder. */
    explicit TScDataForm(QWidget *parent = nullptr);
    ~TScDataForm() override;

    /**
     * Creates a window in restructure mode that restructures the local database, says
     * "Database is restructured!" only when every step succeeded, and goes again without being shown.
     * Returns whether it succeeded.
     */
    static bool restructureDatabase(QWidget *parent = nullptr);

    /** Makes the progress window of long commands (restructure, export, import); tests cancel it. */
    using ProgressFactory = std::function<QProgressDialog *(QWidget *parent)>;
    static void setProgressFactory(ProgressFactory factory);

    /** The local results folder: the program folder followed by "Tallyrix". */
    static QString localFolder();
    /** What the folder field shows for this installation's records: the local folder, or the server's address. */
    static QString ownRecordsText();

    QLineEdit *ComboEdit1() const { return m_ComboEdit1; }
    QToolButton *ComboEdit1Browse() const { return m_browse; }
    QToolButton *SpeedButton1() const { return m_SpeedButton1; }
    QToolButton *ToolButton3() const { return m_ToolButton3; }
    QToolButton *ToolButton6() const { return m_ToolButton6; }
    QToolButton *ToolButton8() const { return m_ToolButton8; }
    /** Copies all the records of one place into another (TCopyRecordsForm); browsing windows only. */
    QToolButton *CopyRecordsButton() const { return m_CopyRecordsButton; }
    /** Says which server holds this installation's records; hidden while they are in the folder. */
    QLabel *ServerLabel() const { return m_ServerLabel; }
    QTableWidget *DBGrid1() const { return m_DBGrid1; }
    QTableWidget *DBGrid3() const { return m_DBGrid3; }
    QGroupBox *GroupBox1() const { return m_GroupBox1; }
    /** The navigator buttons: first, prior, next, last, delete; 1 for the names, 2 for the exercises. */
    QToolButton *navigatorButton(int navigator, int button) const;
    /** The strip of wrong answers: its number of columns and the texts of its panels. */
    int stripColumns() const { return m_columns; }
    QStringList stripTexts() const;
    QWidget *strip() const { return m_strip; }

    // The commands.
    void ComboEdit1BrowseClick();
    void SpeedButton1Click();
    void ToolButton3Click();
    void ToolButton6Click();
    void ToolButton8Click();
    void CopyRecordsButtonClick();
    void deleteCurrentName();
    void deleteCurrentExercise();
    /** Sorts the names by the column of DBGrid1 whose title was clicked. */
    void sortNames(int column);

    void retranslate();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Mode
    {
        Browse,
        Restructure
    };
    struct Navigator
    {
        QWidget *bar = nullptr;
        std::array<QToolButton *, 5> buttons{};
    };

    TScDataForm(Mode mode, QWidget *parent);
    void buildWindow();
    Navigator makeNavigator(const QString &name, QTableWidget *grid);
    void folderChanged(const QString &text);
    /** The database shown: the local one, the other folder's, or none. */
    TrainingDb *shown() const;
    void loadNames(qint64 keepNameNr = 0);
    void loadExercises();
    void loadStrip();
    void fillStrip();
    void adjustStripColumns();
    qint64 currentNameNr() const;
    qint64 currentDatNr() const;
    bool restructure();
    /** A progress window for the time of one command and the callback that drives it. */
    std::unique_ptr<QProgressDialog> makeProgress(const QString &label);
    static TransferProgress progressOf(QProgressDialog *dialog);

    Mode m_mode;
    std::unique_ptr<TrainingDb> m_local;
    std::unique_ptr<TrainingDb> m_foreign;
    bool m_showsLocal = false;
    TrainingDb::NameOrder m_nameOrder = TrainingDb::NameOrder::NameNr;
    QList<qint64> m_wrong;
    int m_columns = 15;

    QWidget *m_ToolBar1 = nullptr;
    QLineEdit *m_ComboEdit1 = nullptr;
    QToolButton *m_browse = nullptr;
    QToolButton *m_SpeedButton1 = nullptr;
    QToolButton *m_ToolButton3 = nullptr;
    QToolButton *m_ToolButton6 = nullptr;
    QToolButton *m_ToolButton8 = nullptr;
    QToolButton *m_CopyRecordsButton = nullptr;
    QLabel *m_ServerLabel = nullptr;
    QLabel *m_Label1 = nullptr;
    QLabel *m_Label2 = nullptr;
    Navigator m_nav1;
    Navigator m_nav2;
    QTableWidget *m_DBGrid1 = nullptr;
    QTableWidget *m_DBGrid3 = nullptr;
    QGroupBox *m_GroupBox1 = nullptr;
    QWidget *m_strip = nullptr;
    QGridLayout *m_stripLayout = nullptr;
    QList<QLabel *> m_panels;
};

} // namespace examora::records
