#pragma once

#include <QWidget>

namespace examora::shell {

/** Shows the program's picture (Artwork::paintQuizPicture), scaled to the widget. */
class QuizPicture : public QWidget
{
    Q_OBJECT

public:
    explicit QuizPicture(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace examora::shell
