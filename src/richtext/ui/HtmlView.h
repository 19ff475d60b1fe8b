#pragma once

#include <QUrl>
#include <QWidget>

class QPrinter;

namespace examora::richtext {

/**
 * Shows HTML: a local file or a text. It stands in for an embedded browser and offers only what the
 * program asks of one, so a full web engine could take its place behind the same members: navigate
 * to a local file (pictures beside it are found), loadFinished() when a page is shown, select all,
 * copy and print. Nothing is fetched from the network and no script runs. A page reads pictures and
 * style sheets only from its own folder and below (see LocalResources); what it names elsewhere stays
 * empty. A click on a link only raises linkClicked(); the view never follows a link by itself.
 */
class HtmlView : public QWidget
{
    Q_OBJECT

public:
    explicit HtmlView(QWidget *parent = nullptr);
    ~HtmlView() override;

    /** Shows a local file (".txt" as plain text, anything else as HTML). loadFinished() follows
     *  from the event loop, with false when the file cannot be read or is no regular file (the
     *  view is then empty). */
    void navigate(const QString &path);
    /** Shows an HTML text whose relative names resolve against baseUrl (a folder URL ending with
     *  '/'); loadFinished(true) follows from the event loop. */
    void setHtml(const QString &html, const QUrl &baseUrl = {});

    /** The file shown, or empty for a text set with setHtml(). */
    QUrl url() const { return m_url; }
    QString toPlainText() const;
    QString selectedText() const;
    void selectAll();
    /** Copies the selection to the clipboard. */
    void copy();
    void print(QPrinter *printer) const;

signals:
    void loadFinished(bool ok);
    /** A link was clicked; relative links come resolved against the page's location. */
    void linkClicked(const QUrl &url);

private:
    class Browser;
    void finishLoad(bool ok);

    Browser *m_browser;
    QUrl m_url;
};

} // namespace examora::richtext
