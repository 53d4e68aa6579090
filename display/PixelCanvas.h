// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "Canvas.h"

namespace life {

// A buffer pixel, in the layout of a 32-bit RGB image: 0xFFRRGGBB, red
// above blue, the other way round from a Colour's 0xBBGGRR.
constexpr uint32_t ToArgb(Colour c) { return 0xFF000000u | RedOf(c) << 16 | GreenOf(c) << 8 | BlueOf(c); }

// A canvas over a caller-owned buffer of 32-bit pixels. Drawing outside the
// buffer is clipped. Remembers the bounding box drawn since the last
// TakeDirty so that only that part needs to reach the screen. Final, so that
// the painters may bind its calls at compile time.
class PixelCanvas final : public Canvas {
public:
    struct Rect {
        int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
        bool empty() const { return right <= left || bottom <= top; }
    };

    // width, height and stride count the buffer's pixels; the painters'
    // coordinates are multiplied by scale, so that on a high-density screen
    // each of their pixels is a whole scale × scale block.
    PixelCanvas(uint32_t* pixels, int width, int height, int stridePixels, int scale = 1)
        : pixels_(pixels),
          width_(width),
          height_(height),
          stride_(stridePixels),
          scale_(scale < 1 ? 1 : scale),
          fullCellsWide_(width / scale_),
          fullCellsHigh_(height / scale_) {}

    void SetPenColour(Colour colour) override { pen_ = ToArgb(colour); }
    void SetBrushColour(Colour colour) override { brush_ = ToArgb(colour); }
    void Rectangle(int x1, int y1, int x2, int y2) override;

    int Scale() const { return scale_; }

    // In the buffer's pixels.
    Rect TakeDirty();

private:
    void Fill(int x1, int y1, int x2, int y2, uint32_t argb);

    uint32_t* pixels_;
    int width_, height_, stride_, scale_;
    // How far the painters' coordinates reach before a scaled pixel is cut.
    int fullCellsWide_, fullCellsHigh_;
    uint32_t pen_ = ToArgb(Black), brush_ = ToArgb(White);
    Rect dirty_;
};

}  // namespace life
