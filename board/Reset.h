// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "BoardState.h"

namespace life {

// What the board needs of a display after it changes the whole board.
class BoardDisplay {
public:
    virtual ~BoardDisplay() = default;
    virtual void ShowIterationCount(int32_t count) = 0;
    virtual void PaintBoard() = 0;
};

// Sets the count to 0 and shows it, fills CurrentGrid and NextGrid alike
// (random half alive, all dead, or MemoryGrid verbatim), then repaints.
// Leaves MemoryGrid and every setting alone.
void ResetBoard(BoardState& board, ResetMode mode, BoardDisplay& display);

}  // namespace life
