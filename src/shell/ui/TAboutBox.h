#pragma once

#include <QDialog>

namespace examora::shell {

/**
 * The about window: a fixed-size dialog that stays on top, caption "Info", with the picture, the
 * program icon, the name, the version and an "&OK" button. Created once at start and shown again
 * whenever it is asked for. objectName "AboutBox".
 */
class TAboutBox : public QDialog
{
    Q_OBJECT

public:
    explicit TAboutBox(QWidget *parent = nullptr);
};

} // namespace examora::shell
