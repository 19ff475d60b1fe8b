/*
 * Builds a horizontal strip of widgets inside a given window. The constructor makes the strip
 * widget and its tight layout. Each add call creates a child of the strip and appends it to the
 * layout, so the order of the calls is the order on screen. addRange appends the list, two
 * labelled dates, a stretching gap and a close button in one go, and hands their pointers back in
 * a Range; the strip widget owns all of them.
 */
#include "RangeToolBar.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QToolButton>

namespace examora::records {

RangeToolBar::RangeToolBar(QWidget *window) : m_window(window), m_widget(new QWidget(window))
{
    m_widget->setObjectName(QStringLiteral("ToolBar1"));
    m_layout = new QHBoxLayout(m_widget);
    m_layout->setContentsMargins(2, 2, 2, 2);
    m_layout->setSpacing(2);
}

QToolButton *RangeToolBar::addButton(const char *name, QStyle::StandardPixmap pixmap, const char *themeIcon)
{
    auto *b = new QToolButton(m_widget);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoRaise(true);
    // The window's style supplies the fallback picture, which is used when the icon theme has
    // nothing under themeIcon.
    b->setIcon(QIcon::fromTheme(QString::fromLatin1(themeIcon), m_window->style()->standardIcon(pixmap)));
    b->setIconSize(QSize(20, 20));
    m_layout->addWidget(b);
    return b;
}

QFrame *RangeToolBar::addSeparator()
{
    auto *line = new QFrame(m_widget);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    m_layout->addWidget(line);
    return line;
}

RangeToolBar::Range RangeToolBar::addRange(const char *fromLabelName, const char *toLabelName)
{
    Range r;
    r.list = new QComboBox(m_widget);
    r.list->setObjectName(QStringLiteral("ComboBox1"));
    r.list->setMinimumWidth(150);
    r.list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    r.list->setInsertPolicy(QComboBox::NoInsert);
    // A stretch factor of 1 gives the list the spare width ahead of the widgets added with none.
    m_layout->addWidget(r.list, 1);
    auto label = [&](const char *name) {
        auto *l = new QLabel(m_widget);
        l->setObjectName(QString::fromLatin1(name));
        m_layout->addWidget(l);
        return l;
    };
    auto date = [&](const char *name) {
        auto *edit = new QDateEdit(m_widget);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setCalendarPopup(true);
        m_layout->addWidget(edit);
        return edit;
    };
    r.fromLabel = label(fromLabelName);
    r.from = date("DateEdit1");
    r.toLabel = label(toLabelName);
    r.to = date("DateEdit2");
    // With buddies, each label's mnemonic moves focus to its date field.
    r.fromLabel->setBuddy(r.from);
    r.toLabel->setBuddy(r.to);
    // This empty expanding widget pushes the close button to the right end; its 4-pixel minimum
    // keeps a gap even on a narrow bar.
    r.gap = new QWidget(m_widget);
    r.gap->setObjectName(QStringLiteral("ToolButton1"));
    r.gap->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    r.gap->setMinimumWidth(4);
    m_layout->addWidget(r.gap);
    r.close = addButton("CloseButton", QStyle::SP_DialogCloseButton, "window-close");
    return r;
}

} // namespace examora::records
