#pragma once

#include <QColor>
#include <QMdiArea>

class QMdiSubWindow;

namespace examora::shell {

/**
 * The main window's child-window area. It paints its own background, so the picture modes of the
 * background can be added here; for now a plain workspace colour.
 *
 * Child windows never lie past its edges: a new one, and every one whenever the area changes size,
 * is moved back inside (all of it when it fits, else its top-left corner with the title bar).
 */
class ChildWindowArea : public QMdiArea
{
    Q_OBJECT

public:
    explicit ChildWindowArea(QWidget *parent = nullptr);

    QColor backgroundColour() const { return m_colour; }

    /** Moves a child window in its normal state back inside the visible area. */
    void keepInside(QMdiSubWindow *child);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    QColor m_colour;
};

} // namespace examora::shell
