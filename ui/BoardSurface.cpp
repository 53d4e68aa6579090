#include "BoardSurface.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>

#include "BoardState.h"

namespace {

constexpr int FrameMilliseconds = 16;

// The whole pixel that holds a logical position, as integer division takes
// it for whole pixels; rounding would give the next square for x.5.
int WholePixel(qreal position) {
    return static_cast<int>(std::clamp<qreal>(std::floor(position), std::numeric_limits<int>::min(),
                                              std::numeric_limits<int>::max()));
}

}  // namespace

BoardSurface::BoardSurface(QWidget* parent) : QWidget(parent) {
    // Every pixel comes from the image, so nothing beneath needs painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
    Allocate(ScreenScale());
    sinceFrame_.start();
}

BoardSurface::~BoardSurface() = default;

int BoardSurface::ScreenScale() const { return std::max(1, static_cast<int>(std::ceil(devicePixelRatioF() - 0.01))); }

void BoardSurface::Allocate(int scale) {
    scale_ = scale;
    const int side = life::BoardPixels * scale;
    image_ = QImage(side, side, QImage::Format_RGB32);
    image_.fill(Qt::black);
    image_.setDevicePixelRatio(scale);
    pixels_ = std::make_unique<life::PixelCanvas>(reinterpret_cast<uint32_t*>(image_.bits()), side, side,
                                                  static_cast<int>(image_.bytesPerLine() / sizeof(uint32_t)), scale);
}

void BoardSurface::Present() {
    const auto dirty = pixels_->TakeDirty();
    sinceFrame_.restart();
    if (dirty.empty()) return;
    const int s = scale_;
    const QRect logical(QPoint(dirty.left / s, dirty.top / s),
                        QPoint((dirty.right + s - 1) / s - 1, (dirty.bottom + s - 1) / s - 1));
    presenting_ = true;
    repaint(logical);
    presenting_ = false;
}

void BoardSurface::PresentAtFramePace() {
    if (sinceFrame_.elapsed() >= FrameMilliseconds) Present();
}

void BoardSurface::PresentLater() {
    if (painting_) return;  // the paint under way takes the fresh board to all of the screen
    pixels_->TakeDirty();
    fresh_ = true;
    update();
}

void BoardSurface::paintEvent(QPaintEvent* event) {
    const bool densityChanged = ScreenScale() != scale_;
    if (densityChanged) Allocate(ScreenScale());
    if (((!presenting_ && !fresh_) || densityChanged) && onExposed) {
        painting_ = true;
        onExposed();
        painting_ = false;
        // The fresh board must reach all of the screen, not only the exposed part.
        if (!event->region().contains(rect())) update();
        pixels_->TakeDirty();
    }
    fresh_ = false;
    QPainter painter(this);
    const int s = scale_;
    for (const QRect& r : event->region())
        painter.drawImage(QRectF(r), image_, QRectF(r.x() * s, r.y() * s, r.width() * s, r.height() * s));
}

void BoardSurface::mousePressEvent(QMouseEvent* event) {
    const QPointF p = event->position();
    emit mouseDown(event->button(), event->modifiers(), WholePixel(p.x()), WholePixel(p.y()));
}

void BoardSurface::contextMenuEvent(QContextMenuEvent* event) {
    if (event->reason() == QContextMenuEvent::Mouse)
        event->accept();
    else
        event->ignore();
}
