#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace examora::richtext {
class DocumentViewer;
}

namespace examora::shell {

/** Centres a window over another (the screen's centre without one), kept inside that screen's free area. */
void placeBeside(QWidget *window, const QWidget *beside);

/**
 * The program's help: HTML pages shipped in the program folder, one set per interface language,
 * shown in a read-only viewer of our own (which works the same on every platform and under test).
 *
 * The help file name in force (entry 0: "ExamoraEn.hlp", "ExamoraDe.hlp", or what a language file
 * names) picks the set by its base name: "ExamoraDe.hlp" reads ProgramFolder/Help/ExamoraDe/. A
 * name without such a folder (a language file that ships no help of its own) falls back to the
 * English set, as a teacher would rather read English help than none. The set holds "index.html"
 * (the contents) and "topic<n>.html" for each help topic number the windows carry in their
 * "helpTopic" property; a number without a page opens the contents. A page that is missing all the
 * same is reported by the viewer ("Could not find the file:" and the path).
 *
 * Links between pages are followed only inside the Help folder.
 */
class HelpSystem : public QObject
{
    Q_OBJECT

public:
    /** The dynamic property that carries a window's or control's help topic number. */
    static constexpr const char *TopicProperty = "helpTopic";
    static QString englishSetName() { return QStringLiteral("ExamoraEn"); }

    explicit HelpSystem(QObject *parent = nullptr);
    ~HelpSystem() override;

    /** The application's help file: program folder + the help file name in force. */
    void setHelpFile(const QString &path);
    QString helpFile() const { return m_helpFile; }

    /** The folder of the pages of the set in force, ending with '/'. */
    QString pageFolder() const;
    QString contentsPage() const;
    /** The page of a topic, or the contents when the set has none for it. */
    QString topicPage(int topic) const;

    void showContents();
    void showTopic(int topic);
    /**
     * Context help: the topic of the focused control, else of the nearest window or control around
     * it that carries one (a control without a topic of its own gets its window's), else the contents.
     */
    void showContextHelp(QWidget *focused);
    /** The topic that showContextHelp() would open (0 for the contents). */
    static int contextTopic(const QWidget *focused);

    /** The viewer, once help was shown. */
    richtext::DocumentViewer *viewer() const;

private:
    void showPage(const QString &path);
    QString helpRoot() const;

    QString m_helpFile;
    QPointer<richtext::DocumentViewer> m_viewer;
    bool m_placed = false;
};

} // namespace examora::shell
