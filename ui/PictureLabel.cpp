#include "PictureLabel.h"

#include <QBitmap>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>

PictureLabel::PictureLabel(const QString& resource, QWidget* parent) : QLabel(parent) {
    const QImage picture(resource);
    QPixmap pixmap = QPixmap::fromImage(picture);
    pixmap.setMask(QBitmap::fromImage(picture.createMaskFromColor(picture.pixel(0, 0), Qt::MaskInColor)));
    setPixmap(pixmap);
    resize(pixmap.size());
}

void PictureLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) emit clicked();
    QLabel::mousePressEvent(event);
}
