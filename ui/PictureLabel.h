#pragma once

#include <QLabel>

// A picture that reports a click, or Space or Enter while it has the focus.
// Its background colour (that of the top-left pixel) is masked out so the
// parent's colour shows around the figure.
class PictureLabel : public QLabel {
    Q_OBJECT
public:
    PictureLabel(const QString& resource, QWidget* parent);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
