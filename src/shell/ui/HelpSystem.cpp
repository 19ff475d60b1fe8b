#include "HelpSystem.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <QWidget>

#include "base/core/Folders.h"
#include "base/core/InterfaceTexts.h"
#include "richtext/ui/DocumentViewer.h"

namespace examora::shell {

HelpSystem::HelpSystem(QObject *parent) : QObject(parent) {}

HelpSystem::~HelpSystem()
{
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
    const QFileInfo file(m_helpFile.isEmpty() ? base::Folders::programFolder() + englishSetName() : m_helpFile);
    return base::Folders::withSlash(file.absolutePath()) + QStringLiteral("Help/");
}

QString HelpSystem::pageFolder() const
{
    const QString root = helpRoot();
    const QString set = QFileInfo(m_helpFile).completeBaseName();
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
        m_viewer = new richtext::DocumentViewer;
        m_viewer->setObjectName(QStringLiteral("HelpViewer"));
        m_viewer->setAttribute(Qt::WA_DeleteOnClose, false);
        connect(m_viewer, &richtext::DocumentViewer::linkClicked, this, [this](const QUrl &url) {
            if (url.isLocalFile()) {
                // Pages lead to pages of the help, never to files elsewhere on the machine.
                const QString target = url.toLocalFile();
                if (base::Folders::liesInside(target, helpRoot()))
                    showPage(target);
                return;
            }
            if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
                QDesktopServices::openUrl(url);
        });
    }
    if (!m_viewer->openFile(path))
        return;
    m_viewer->setWindowTitle(base::InterfaceTexts::byLanguage(u"Examora Help", u"Examora Hilfe"));
    m_viewer->show();
    m_viewer->raise();
    m_viewer->activateWindow();
}

} // namespace examora::shell
