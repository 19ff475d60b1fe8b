#pragma once

#include <functional>

#include <QRect>
#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QToolBar;
class QToolButton;

namespace examora::richtext {

class DocumentPages;
class TPrintPreview;

/**
 * The page preview: one TPrintPreview in tenths of a millimetre and a toolbar for paging, zooming, page
 * setup, printing and a PDF copy. The editor fills it (fill) and answers its requests (printRequested,
 * pageSetupRequested followed by a new fill, pdfRequested). It stays on top, keeps zoom and zoom state
 * between fillings, and gives its pages up when hidden.
 */
class TPreviewForm : public QWidget
{
    Q_OBJECT

public:
    explicit TPreviewForm(QWidget *parent = nullptr);
    ~TPreviewForm() override;

    /**
     * Shows `pages` under `caption`: clears the preview, takes the paper size, records every page and
     * shows the window. The document is ended also when painting a page throws; the exception then
     * goes on to the caller.
     */
    void fill(const QString &caption, const DocumentPages &pages);
    /** Asked at every new page whether it carries its number. */
    void setPageNumberOption(std::function<bool()> option);

    QRect placement() const;
    void setPlacement(const QRect &placement);

    TPrintPreview *preview() const { return PrintPreview1; }

public slots:
    void ToolButton2Click();
    void ToolButton4Click();
    void ToolButton7Click();
    void ToolButton8Click();
    void ComboBox1Change();
    void ToolButton11Click();
    void ToolButton12Click();
    void BitBtn1Click();
    void PdfButtonClick();
    void PageRxSpinEditChange();
    void PrintPreview1BeginDoc();
    void PrintPreview1EndDoc();
    void PrintPreview1NewPage();
    void PrintPreview1Change();
    /** Takes hints and captions again from the texts in force. */
    void retranslate();

signals:
    void printRequested();
    void pageSetupRequested();
    void pdfRequested();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void zoomBy(double factor);
    void writeZoomText(const QString &text);
    void endBusyCursor();

    TPrintPreview *PrintPreview1;
    QToolBar *ToolBar1;
    QToolButton *ToolButton2;
    QToolButton *ToolButton4;
    QLabel *Label1;
    QSpinBox *PageRxSpinEdit;
    QLabel *Panel1;
    QToolButton *ToolButton7;
    QToolButton *ToolButton8;
    QComboBox *ComboBox1;
    QToolButton *ToolButton11;
    QToolButton *ToolButton12;
    QToolButton *PdfButton;
    QPushButton *BitBtn1;
    /** True while the window writes the zoom box itself, so that its change handling keeps out. */
    bool SettingZoomText = false;
    bool m_busyCursor = false;
    bool m_filled = false;
    std::function<bool()> m_pageNumberOption;
};

} // namespace examora::richtext
