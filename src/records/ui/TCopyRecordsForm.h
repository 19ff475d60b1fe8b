#pragma once

#include <optional>

#include <QDialog>

#include "records/core/Location.h"
#include "records/core/RecordsTransfer.h"

class QAction;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace examora::records {

/**
 * Copies all the training records of one place into another (a "Tallyrix" folder or a server address
 * each), with their numbers and counters, as a school does when it moves its records to a server or
 * back. The target must hold no records. "From" starts with where this installation's records are.
 *
 * While a copy runs, the dialog stays responsive: the bar moves, Cancel stops the copy (the target is
 * left as it was), and neither Copy nor closing the dialog is possible.
 */
class TCopyRecordsForm : public QDialog
{
    Q_OBJECT

public:
    explicit TCopyRecordsForm(QWidget *parent = nullptr);
    ~TCopyRecordsForm() override;

    QLineEdit *FromEdit() const { return m_from; }
    QLineEdit *ToEdit() const { return m_to; }
    QAction *FromBrowse() const { return m_fromBrowse; }
    QAction *ToBrowse() const { return m_toBrowse; }
    QLabel *HelpLabel() const { return m_help; }
    QProgressBar *ProgressBar() const { return m_bar; }
    QPushButton *CopyButton() const { return m_copy; }
    QPushButton *CancelButton() const { return m_cancel; }
    QPushButton *CloseButton() const { return m_close; }

    bool isCopying() const { return m_copying; }

    /**
     * Checks both places and copies; every refusal and failure is said in a box and leaves the fields
     * as typed. True when the records arrived.
     */
    bool copy();
    /** Asks a running copy to stop at its next step. */
    void cancel();

    void retranslate();

signals:
    /** Records were copied into where this installation keeps its own. */
    void installationRecordsChanged();

protected:
    void closeEvent(QCloseEvent *event) override;

public slots:
    void reject() override;

private:
    enum class Side
    {
        From,
        To
    };
    void browse(QLineEdit *field);
    /** Where a field's text points; nothing (said already) when it names no place. */
    std::optional<Location> placeOf(Side side);
    /** Whether a server can be used, asking once for its password when the server wants one; said
     *  already when not. */
    bool reach(Location &server, Side side);
    void setCopying(bool copying);
    TransferProgress progress();

    QLabel *m_fromLabel = nullptr;
    QLabel *m_toLabel = nullptr;
    QLineEdit *m_from = nullptr;
    QLineEdit *m_to = nullptr;
    QAction *m_fromBrowse = nullptr;
    QAction *m_toBrowse = nullptr;
    QLabel *m_help = nullptr;
    QProgressBar *m_bar = nullptr;
    QPushButton *m_copy = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_close = nullptr;
    bool m_copying = false;
    bool m_cancelRequested = false;
};

} // namespace examora::records
