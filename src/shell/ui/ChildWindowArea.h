#pragma once

#include <QColor>
#include <QMdiArea>

namespace examora::shell {

/**
 * The main window's child-window area. It paints its own background, so the picture modes of the
 * background can be added here; for now a plain workspace colour.
 */
class ChildWindowArea : public QMdiArea
{
    Q_OBJECT

public:
    explicit ChildWindowArea(QWidget *parent = nullptr);

    QColor backgroundColour() const { return m_colour; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_colour;
};

} // namespace examora::shell
