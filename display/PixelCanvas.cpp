#include "PixelCanvas.h"

#include <algorithm>

namespace life {

namespace {

// The size of a board cell: the painters draw little else, so it gets a
// path of its own that the compiler unrolls into a few stores per row.
constexpr int Square = 5;

// Written only where it grows: drawing cell after cell, it seldom does.
void Grow(PixelCanvas::Rect& dirty, int x1, int y1, int x2, int y2) {
    if (dirty.empty()) {
        dirty = {x1, y1, x2, y2};
        return;
    }
    if (x1 < dirty.left) dirty.left = x1;
    if (y1 < dirty.top) dirty.top = y1;
    if (x2 > dirty.right) dirty.right = x2;
    if (y2 > dirty.bottom) dirty.bottom = y2;
}

}  // namespace

void PixelCanvas::Fill(int x1, int y1, int x2, int y2, uint32_t argb) {
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, width_);
    y2 = std::min(y2, height_);
    if (x2 <= x1 || y2 <= y1) return;
    for (int y = y1; y < y2; ++y) std::fill(pixels_ + y * stride_ + x1, pixels_ + y * stride_ + x2, argb);
    Grow(dirty_, x1, y1, x2, y2);
}

void PixelCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    // Out of line, so that the common case needs no stack frame.
    constexpr auto anyRectangle = [](PixelCanvas& self, int x1, int y1, int x2, int y2) __attribute__((noinline)) {
        if (x2 <= x1 || y2 <= y1) return;
        const int s = self.scale_;
        self.Fill(x1 * s, y1 * s, x2 * s, y2 * s, self.pen_);
        if (self.pen_ != self.brush_) self.Fill((x1 + 1) * s, (y1 + 1) * s, (x2 - 1) * s, (y2 - 1) * s, self.brush_);
    };
    const uint32_t brush = brush_;
    if (scale_ != 1 || pen_ != brush || x2 - x1 != Square || y2 - y1 != Square || x1 < 0 || y1 < 0 || x2 > width_ ||
        y2 > height_)
        return anyRectangle(*this, x1, y1, x2, y2);
    const int stride = stride_;  // a local: the stores might otherwise alias it
    uint32_t* row = pixels_ + y1 * stride + x1;
    for (int y = 0; y < Square; ++y, row += stride)
        for (int x = 0; x < Square; ++x) row[x] = brush;
    Grow(dirty_, x1, y1, x2, y2);
}

PixelCanvas::Rect PixelCanvas::TakeDirty() {
    const Rect taken = dirty_;
    dirty_ = {};
    return taken;
}

}  // namespace life
