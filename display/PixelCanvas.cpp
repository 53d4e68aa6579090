#include "PixelCanvas.h"

#include <algorithm>

namespace life {

void PixelCanvas::Fill(int x1, int y1, int x2, int y2, uint32_t argb) {
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, width_);
    y2 = std::min(y2, height_);
    if (x2 <= x1 || y2 <= y1) return;
    for (int y = y1; y < y2; ++y) std::fill(pixels_ + y * stride_ + x1, pixels_ + y * stride_ + x2, argb);
    if (dirty_.empty()) {
        dirty_ = {x1, y1, x2, y2};
    } else {
        dirty_ = {std::min(dirty_.left, x1), std::min(dirty_.top, y1), std::max(dirty_.right, x2),
                  std::max(dirty_.bottom, y2)};
    }
}

void PixelCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    if (x2 <= x1 || y2 <= y1) return;
    if (pen_ == brush_) {
        Fill(x1, y1, x2, y2, brush_);
        return;
    }
    Fill(x1, y1, x2, y2, pen_);
    Fill(x1 + 1, y1 + 1, x2 - 1, y2 - 1, brush_);
}

PixelCanvas::Rect PixelCanvas::TakeDirty() {
    const Rect taken = dirty_;
    dirty_ = {};
    return taken;
}

}  // namespace life
