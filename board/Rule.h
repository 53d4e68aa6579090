// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "BoardState.h"

namespace life {

// Live neighbours of [x][y] on the torus, 0 … 8. Only cells holding exactly
// the alive value count. x and y must be 0 … 99.
int32_t CountLiveNeighbours(const BoardState& board, int x, int y);

// Fills NextGrid from CurrentGrid under board.Rule: a live cell stays alive
// when the rule lets it survive, else it starts its tail at TailLength; a
// cell below the alive value is born when the rule says so. One that is not born
// counts down from NextGrid's own value (which differs from CurrentGrid only
// in cells edited by a click); a value above the alive value is left alone.
void ComputeNextGeneration(BoardState& board);

// The rule written plainly, cell by cell: the fast version must match it for
// every input.
void ComputeNextGenerationReference(BoardState& board);

void CommitNext(BoardState& board);

}  // namespace life
