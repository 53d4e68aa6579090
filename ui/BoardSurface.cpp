#include "BoardSurface.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "BoardState.h"

namespace {

constexpr int FrameMilliseconds = 16;

}  // namespace

BoardSurface::BoardSurface(QWidget* parent)
    : QWidget(parent),
      image_(life::BoardPixels, life::BoardPixels, QImage::Format_RGB32),
      canvas_(reinterpret_cast<uint32_t*>(image_.bits()), image_.width(), image_.height(),
              static_cast<int>(image_.bytesPerLine() / sizeof(uint32_t))) {
    image_.fill(Qt::black);
    // Every pixel comes from the image, so nothing beneath needs painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
    sinceFrame_.start();
}

void BoardSurface::Present() {
    const auto dirty = canvas_.TakeDirty();
    sinceFrame_.restart();
    if (dirty.empty()) return;
    presenting_ = true;
    repaint(QRect(QPoint(dirty.left, dirty.top), QPoint(dirty.right - 1, dirty.bottom - 1)));
    presenting_ = false;
}

void BoardSurface::PresentAtFramePace() {
    if (sinceFrame_.elapsed() >= FrameMilliseconds) Present();
}

void BoardSurface::paintEvent(QPaintEvent* event) {
    if (!presenting_ && onExposed) {
        onExposed();
        // The fresh board must reach all of the screen, not only the exposed part.
        if (!event->region().contains(rect())) update();
        canvas_.TakeDirty();
    }
    QPainter painter(this);
    for (const QRect& r : event->region()) painter.drawImage(r.topLeft(), image_, r);
}

void BoardSurface::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    emit mouseDown(event->button(), event->modifiers(), p.x(), p.y());
}
