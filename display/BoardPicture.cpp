// SPDX-License-Identifier: GPL-3.0-or-later
#include "BoardPicture.h"

#include <algorithm>
#include <unordered_set>

#include "Painters.h"

namespace life {

BoardPicture::BoardPicture(int scale)
    : scale_(std::clamp(scale, 1, MaxScale)),
      side_(BoardPixels * scale_),
      pixels_(static_cast<std::size_t>(side_) * side_, ToArgb(Black)),
      canvas_(pixels_.data(), side_, side_, side_, scale_) {}

void BoardPicture::Paint(const BoardState& board, Theme theme) {
    PaintBoard(canvas_, board, theme);
    (void)canvas_.TakeDirty();
}

std::vector<uint32_t> BoardColours(const BoardState& board, Theme theme) {
    std::vector<uint32_t> colours;
    std::unordered_set<uint32_t> seen;
    const auto add = [&](int32_t value) {
        const uint32_t pixel = ToArgb(CellColour(value, board.TailLength, theme));
        if (seen.insert(pixel).second) colours.push_back(pixel);
    };
    for (int32_t value = 0; value <= std::clamp(board.TailLength, -1, MaxTailLength) + 1; ++value) add(value);
    for (const CellGrid* grid : {&board.CurrentGrid, &board.NextGrid})
        for (const auto& column : *grid)
            for (const int32_t value : column)
                if (value < 0 || value > board.TailLength + 1) add(value);
    return colours;
}

}  // namespace life
