// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include "BoardState.h"
#include "Colour.h"
#include "PixelCanvas.h"
#include "Theme.h"

namespace life {

// The board drawn by the painters into pixels of its own, exactly as the
// window's board surface shows it: 500 × scale pixels a side, each cell a
// square of 5 × scale, pixels 0xFFRRGGBB.
class BoardPicture {
public:
    static constexpr int MaxScale = 8;

    // scale 1 … MaxScale; others are clamped.
    explicit BoardPicture(int scale = 1);

    // A full repaint (PaintBoard) of board.
    void Paint(const BoardState& board, Theme theme = {});

    const uint32_t* Pixels() const { return pixels_.data(); }
    int Side() const { return side_; }
    int Scale() const { return scale_; }

private:
    int scale_, side_;
    std::vector<uint32_t> pixels_;
    PixelCanvas canvas_;
};

// Every colour a repaint of board in theme can show from now on while its
// tail length stays: those of the values 0 … T + 1, then those of any other
// value its grids hold, in pixels' layout (0xFFRRGGBB), each once.
std::vector<uint32_t> BoardColours(const BoardState& board, Theme theme = {});

}  // namespace life
