/*
 * Finds and shows the program's help pages. The help file name in force picks a page folder under
 * the Help/ folder beside it, and a topic number maps to a topic<n>.html page, with the contents
 * page as fallback. One viewer window is created on first use and reused after that. Context help
 * walks from a widget up through its parents to the first positive help topic property. showPage
 * opens the file, retitles the viewer, hands it to any active modal dialog, and places it beside
 * the asking window only on its first showing or after such a change of parent.
 */
#include "HelpSystem.h"

#include <algorithm>

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QScreen>
#include <QUrl>
#include <QWidget>

#include "base/core/Folders.h"
#include "base/core/InterfaceTexts.h"
#include "richtext/ui/DocumentViewer.h"

namespace examora::shell {

void placeBeside(QWidget *window, const QWidget *beside)
{
    const QScreen *screen = beside ? beside->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect free = screen->availableGeometry();
    // The window keeps at most nine tenths of the free area in each direction: a 2000×1200 window
    // on a 1920×1040 free area becomes 1728×936.
    const QSize size = window->size().boundedTo(free.size() * 9 / 10);
    window->resize(size);
    QRect r(QPoint(), size);
    r.moveCenter(beside ? beside->frameGeometry().center() : free.center());
    // Shifted into the screen where the window it belongs to stands near an edge.
    r.moveLeft(std::clamp(r.left(), free.left(), free.right() - r.width() + 1));
    // The +1 is needed because QRect::bottom() is top + height − 1. The size bound above keeps the
    // upper limit of std::clamp at or above the lower one.
    r.moveTop(std::clamp(r.top(), free.top(), free.bottom() - r.height() + 1));
    window->move(r.topLeft());
}

HelpSystem::HelpSystem(QObject *parent) : QObject(parent) {}

HelpSystem::~HelpSystem()
{
    // m_viewer is a QPointer, so a viewer already destroyed with a dialog it was handed to reads
    // as null and is not deleted twice.
    delete m_viewer;
}

richtext::DocumentViewer *HelpSystem::viewer() const
{
    return m_viewer;
}

void HelpSystem::setHelpFile(const QString &path)
{
    m_helpFile = path;
}

QString HelpSystem::helpRoot() const
{
    // Without a help file, the program folder plus the English set name stands in for the file.
    // Only its folder counts, because absolutePath() drops the file name.
    const QFileInfo file(m_helpFile.isEmpty() ? base::Folders::programFolder() + englishSetName() : m_helpFile);
    return base::Folders::withSlash(file.absolutePath()) + QStringLiteral("Help/");
}

QString HelpSystem::pageFolder() const
{
    const QString root = helpRoot();
    const QString set = QFileInfo(m_helpFile).completeBaseName();
    // Example: a help file ending in ExamoraDe.hlp gives the set ExamoraDe. When root + ExamoraDe
    // is no folder, the English set's folder is returned.
    if (!set.isEmpty() && QFileInfo(root + set).isDir())
        return root + set + u'/';
    return root + englishSetName() + u'/';
}

QString HelpSystem::contentsPage() const
{
    return pageFolder() + QStringLiteral("index.html");
}

QString HelpSystem::topicPage(int topic) const
{
    const QString page = pageFolder() + QStringLiteral("topic%1.html").arg(topic);
    // A topic of 0 or below, or a topic whose page file is missing, opens the contents. Example:
    // topic 7 gives topic7.html when that file exists.
    return topic > 0 && QFileInfo(page).isFile() ? page : contentsPage();
}

void HelpSystem::showContents()
{
    showPage(contentsPage());
}

void HelpSystem::showTopic(int topic)
{
    showPage(topicPage(topic));
}

int HelpSystem::contextTopic(const QWidget *focused)
{
    // The first positive topic wins. A property that is missing or not a number converts to 0 and
    // is passed over.
    for (const QWidget *w = focused; w; w = w->parentWidget())
        if (const int topic = w->property(TopicProperty).toInt(); topic > 0)
            return topic;
    return 0;
}

void HelpSystem::showContextHelp(QWidget *focused)
{
    showTopic(contextTopic(focused));
}

void HelpSystem::showPage(const QString &path)
{
    if (!m_viewer) {
        // The viewer is created without a parent, so it is a top-level window. Turning
        // WA_DeleteOnClose off keeps it alive after closing, ready for the next page.
        m_viewer = new richtext::DocumentViewer;
        m_viewer->setObjectName(QStringLiteral("HelpViewer"));
        m_viewer->setAttribute(Qt::WA_DeleteOnClose, false);
        connect(m_viewer, &richtext::DocumentViewer::linkClicked, this, [this](const QUrl &url) {
            if (url.isLocalFile()) {
                // Pages lead to pages of the help, never to files elsewhere on the machine.
                const QString target = url.toLocalFile();
                // The target is checked against the whole Help folder, so links from one language
                // set into another are still followed.
                if (base::Folders::liesInside(target, helpRoot()))
                    showPage(target);
                return;
            }
            if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
                QDesktopServices::openUrl(url);
        });
    }
    // When the file cannot be opened, the viewer is neither retitled, moved nor shown.
    if (!m_viewer->openFile(path))
        return;
    m_viewer->setWindowTitle(base::InterfaceTexts::byLanguage(u"Examora Help", u"Examora Hilfe"));
    // A dialog waiting for an answer would block the help window: the help then belongs to the dialog.
    QWidget *modal = QApplication::activeModalWidget();
    // With Qt::Window the viewer stays a separate window but is owned by the dialog, so it goes
    // when the dialog is deleted. Clearing m_placed makes it centre again over the dialog.
    if (modal && m_viewer->parentWidget() != modal && modal != m_viewer) {
        m_viewer->setParent(modal, Qt::Window);
        m_placed = false;
    }
    if (!m_placed) {
        // The first showing stands beside the window that asked, not over the menus at the screen's corner.
        placeBeside(m_viewer, modal ? modal : QApplication::activeWindow());
        m_placed = true;
    }
    m_viewer->show();
    m_viewer->raise();
    m_viewer->activateWindow();
}

} // namespace examora::shell
