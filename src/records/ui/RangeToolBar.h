#pragma once

#include <QHBoxLayout>
#include <QStyle>
#include <QWidget>

class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QToolButton;

namespace examora::records {

/**
 * The tool bar the results table and the statistics window share: their own tool buttons first, then
 * the questionnaire list, the "from" and "to" dates with their labels, a stretching gap and the close
 * button, in that order and look.
 */
class RangeToolBar
{
public:
    /** A bar named "ToolBar1" in window. */
    explicit RangeToolBar(QWidget *window);

    QWidget *widget() const { return m_widget; }
    QHBoxLayout *layout() const { return m_layout; }

    /** A flat tool button with the theme's picture, the style's where the theme has none. */
    QToolButton *addButton(const char *name, QStyle::StandardPixmap pixmap, const char *themeIcon);
    QFrame *addSeparator();

    /** The questionnaire list, the two dates and the close button; the labels get the names given. */
    struct Range
    {
        QComboBox *list = nullptr;
        QLabel *fromLabel = nullptr;
        QDateEdit *from = nullptr;
        QLabel *toLabel = nullptr;
        QDateEdit *to = nullptr;
        QWidget *gap = nullptr;
        QToolButton *close = nullptr;
    };
    Range addRange(const char *fromLabelName, const char *toLabelName);

private:
    QWidget *m_window;
    QWidget *m_widget;
    QHBoxLayout *m_layout;
};

} // namespace examora::records
