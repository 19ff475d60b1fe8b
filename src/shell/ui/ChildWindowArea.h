#pragma once

#include <QColor>
#include <QMdiArea>
#include <QPixmap>

class QMdiSubWindow;

namespace examora::shell {

/**
 * The main window's child-window area. It paints its own background: the workspace colour and,
 * unless the mode is NoImage, the background picture centred, stretched to the whole area or tiled
 * from the top-left corner. A picture without width or height is never painted.
 *
 * Child windows never lie past its edges: a new one, and every one whenever the area changes size,
 * is moved back inside (all of it when it fits, else its top-left corner with the title bar).
 */
class ChildWindowArea : public QMdiArea
{
    Q_OBJECT

public:
    enum class BackgroundMode
    {
        Tile,
        Center,
        Stretch,
        NoImage,
    };

    explicit ChildWindowArea(QWidget *parent = nullptr);

    QColor backgroundColour() const { return m_colour; }

    /** The picture behind the child windows (kept also while the mode is NoImage); repaints. */
    void setBackgroundPicture(const QPixmap &picture);
    QPixmap backgroundPicture() const { return m_picture; }
    void setBackgroundMode(BackgroundMode mode);
    BackgroundMode backgroundMode() const { return m_mode; }

    /** Lines the minimised child windows up along the bottom edge, left to right, as many rows as needed. */
    void arrangeMinimised();

    /** Moves a child window in its normal state back inside the visible area. */
    void keepInside(QMdiSubWindow *child);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    QColor m_colour;
    QPixmap m_picture;
    BackgroundMode m_mode = BackgroundMode::NoImage;
};

} // namespace examora::shell
