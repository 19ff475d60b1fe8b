#pragma once

#include <QUrl>
#include <QWidget>

class QKeyEvent;
class QPushButton;
class QStackedWidget;
class QTextBrowser;
class QTextDocument;

namespace examora::richtext {

class HtmlView;

/**
 * A window that shows one document read-only: RTF, plain text or HTML, chosen by the file's
 * extension (case-insensitive; other files show as plain text, an .rtf file that is not RTF as its
 * text). Read-only documents of the program (explanations, the readme) open here and never replace a
 * document being edited. Hidden text is not shown. "Print" prints through the print dialog, "Close"
 * (the default button, also Return) closes the window. Links are not followed: a click raises linkClicked() for the
 * owner to judge.
 */
class DocumentViewer : public QWidget
{
    Q_OBJECT

public:
    explicit DocumentViewer(QWidget *parent = nullptr);
    ~DocumentViewer() override;

    /** Shows the file and names the window after it. A missing or unreadable file is reported with
     *  an error beep and box ("Could not find the file:" and the path); the view then stays as it
     *  was and false is returned. */
    bool openFile(const QString &path);
    QString fileName() const { return m_fileName; }
    /** True while an HTML page is shown (otherwise the rich text view is). */
    bool showsHtml() const;
    /** The rich or plain text shown (not the HTML view's page). */
    QTextDocument *document() const;
    HtmlView *htmlView() const { return m_html; }

public slots:
    /** Asks for a printer with the print dialog and prints the document shown. */
    void PrintButtonClick();
    /** Takes the buttons' captions again from the texts in force. */
    void retranslate();

signals:
    void linkClicked(const QUrl &url);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QStackedWidget *m_stack;
    QTextBrowser *m_text;
    HtmlView *m_html;
    QPushButton *m_print;
    QPushButton *m_close;
    QString m_fileName;
};

} // namespace examora::richtext
