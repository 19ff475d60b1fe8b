#pragma once

#include <QWidget>

namespace examora::richtext {

/** One of the ruler's three indent markers; dragging it reports its place in the ruler. */
class RulerMarker : public QWidget
{
    Q_OBJECT

public:
    enum class Kind
    {
        First,
        Left,
        Right
    };

    RulerMarker(Kind kind, QWidget *ruler);
    Kind kind() const { return m_kind; }
    /** The x in the ruler that the marker points at. */
    int pointsAt() const { return x() + width() / 2; }
    void pointAt(int rulerX);

signals:
    void dragged(int rulerX);
    void released(int rulerX);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    Kind m_kind;
    int m_grab = -1;
};

/** The ruler above the text: a scale in centimetres and the first-line, left and right indent markers. */
class EditorRuler : public QWidget
{
    Q_OBJECT

public:
    explicit EditorRuler(QWidget *parent = nullptr);

    /** Where the text's left edge is in the ruler, in pixels. */
    void setOrigin(int x);
    int origin() const { return m_origin; }
    /** Places the markers for a paragraph: first line and following lines from the text's left edge,
     *  the right indent from its right edge (at textWidth). */
    void setIndents(int first, int left, int right, int textWidth);

    RulerMarker *FirstInd;
    RulerMarker *LeftInd;
    RulerMarker *RightInd;

protected:
    void paintEvent(QPaintEvent *event) override;
    QSize sizeHint() const override;

private:
    int m_origin = 0;
};

} // namespace examora::richtext
