#pragma once

#include <QLabel>

// A picture that reports a click. Its background colour (the colour of the
// top-left pixel) is masked out so the parent's colour shows around the figure.
class PictureLabel : public QLabel {
    Q_OBJECT
public:
    PictureLabel(const QString& resource, QWidget* parent);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};
