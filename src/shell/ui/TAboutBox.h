#pragma once

#include <QDialog>

class QLabel;

namespace examora::shell {

/**
 * The about window: a fixed-size dialog centred on the desktop that stays on top, caption "Info",
 * with the picture, the program icon, the name, the version, a few lines about who makes the
 * program and an "&OK" button. Created once at start and shown again whenever it is asked for;
 * instance() finds it. objectName "AboutBox", help topic 7.
 */
class TAboutBox : public QDialog
{
    Q_OBJECT

public:
    explicit TAboutBox(QWidget *parent = nullptr);
    ~TAboutBox() override;

    /** The about window created at start, or nullptr. */
    static TAboutBox *instance();

    /** Places the window in the middle of the free area of its screen. */
    void centreOnScreen();
    /** Sets the texts that follow the interface language, and fits the window to them. */
    void retranslate();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *m_makers;
    QLabel *m_comments;
};

} // namespace examora::shell
