// SPDX-License-Identifier: GPL-3.0-or-later
#include "PixelCanvas.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "Geometry.h"

namespace life {

namespace {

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

// A board cell at scale Side / CellPixels, with the size known to the
// compiler: the painters draw little else, so it gets a path of its own that
// the compiler unrolls into a few stores per row.
template <int Side>
void FillSquare(uint32_t* row, int stride, uint32_t colour) {
    for (int y = 0; y < Side; ++y, row += stride)
        for (int x = 0; x < Side; ++x) row[x] = colour;
}

void FillScaledSquare(uint32_t* corner, int stride, int scale, uint32_t colour) {
    switch (scale) {
        case 2: FillSquare<2 * CellPixels>(corner, stride, colour); break;
        case 3: FillSquare<3 * CellPixels>(corner, stride, colour); break;
        default:
            for (int y = 0; y < CellPixels * scale; ++y, corner += stride)
                std::fill_n(corner, CellPixels * scale, colour);
    }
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
    // clang-format 14 reads the attribute after the parameters as a multiplication.
    // clang-format off
    constexpr auto anyRectangle = [](PixelCanvas& self, int x1, int y1, int x2, int y2) __attribute__((noinline)) {
        // clang-format on
        if (x2 <= x1 || y2 <= y1) return;
        // Far outside the buffer a coordinate times the scale would overflow;
        // any value past the edge clips alike.
        const auto scaled = [s = int64_t{self.scale_}](int v) {
            return static_cast<int>(std::clamp<int64_t>(v * s, -1, std::numeric_limits<int>::max()));
        };
        self.Fill(scaled(x1), scaled(y1), scaled(x2), scaled(y2), self.pen_);
        if (self.pen_ != self.brush_)
            self.Fill(scaled(x1 + 1), scaled(y1 + 1), scaled(x2 - 1), scaled(y2 - 1), self.brush_);
    };
    // Above scale 1, out of line too, for the same reason.
    // clang-format off
    constexpr auto scaledSquare = [](PixelCanvas& self, int x1, int y1, int x2, int y2) __attribute__((noinline)) {
        // clang-format on
        const int s = self.scale_;
        FillScaledSquare(self.pixels_ + y1 * s * self.stride_ + x1 * s, self.stride_, s, self.brush_);
        Grow(self.dirty_, x1 * s, y1 * s, x2 * s, y2 * s);
    };
    const uint32_t brush = brush_;
    // x1 and y1 first: with them not negative, the widths cannot overflow.
    if (x1 < 0 || y1 < 0 || pen_ != brush || x2 - x1 != CellPixels || y2 - y1 != CellPixels || x2 > fullCellsWide_ ||
        y2 > fullCellsHigh_)
        return anyRectangle(*this, x1, y1, x2, y2);
    if (scale_ != 1) return scaledSquare(*this, x1, y1, x2, y2);
    const int stride = stride_;  // a local: the stores might otherwise alias it
    FillSquare<CellPixels>(pixels_ + y1 * stride + x1, stride, brush);
    Grow(dirty_, x1, y1, x2, y2);
}

PixelCanvas::Rect PixelCanvas::TakeDirty() {
    const Rect taken = dirty_;
    dirty_ = {};
    return taken;
}

}  // namespace life
