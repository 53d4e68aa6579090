// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "BoardState.h"

namespace life {

// Flips [x][y] in CurrentGrid only: alive becomes 0, anything else alive.
// NextGrid keeps the old value, so a cell killed by a click fades from the
// top of its tail in the next generation. x and y must be 0 … 99.
void ToggleCell(BoardState& board, int x, int y);

// Clicked cells closer than this to an edge stamp nothing, which keeps every
// stamped cell on the board without wrapping.
inline constexpr int StampMargin = 10;

// Whether a stamp centred on [x][y] is allowed at all.
bool InsideStampBounds(int x, int y);

// Sets the selected pattern's cells alive in CurrentGrid around [x][y]; never
// kills. Does nothing outside the stamp bounds or with no pattern selected.
void StampPattern(BoardState& board, int x, int y);

// Requests a stop, then re-bases all three grids on the new tail length:
// cells alive at the old alive value are alive at the new one, every other
// cell becomes 0, and MemoryGrid becomes that board.
void ChangeTailLength(BoardState& board, int32_t tailLength);

}  // namespace life
