#pragma once

#include <QWidget>

namespace examora::shell {

/**
 * The splash window shown while the long-lived windows are created: borderless, centred on the
 * screen, 389 x 408, with a navy frame around a group box holding the picture, the program icon,
 * the name and the version. objectName "SplashForm".
 */
class TSplashForm : public QWidget
{
    Q_OBJECT

public:
    static constexpr int DesignWidth = 389;
    static constexpr int DesignHeight = 408;

    explicit TSplashForm(QWidget *parent = nullptr);

    /** Shows the window centred on the primary screen and paints it before returning. */
    void showAndPaint();

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace examora::shell
