#pragma once

#include "BoardState.h"
#include "Canvas.h"

namespace life {

// Black for 0, white for the alive value, else the fade ramp.
Colour CellColour(int32_t value, int32_t tail);

void PaintCell(Canvas& canvas, const BoardState& board, int x, int y, int32_t value);
void PaintBoard(Canvas& canvas, const BoardState& board);
// Only the cells whose NextGrid value differs from CurrentGrid, in their
// NextGrid colour; call between ComputeNextGeneration and CommitNext.
void PaintChanges(Canvas& canvas, const BoardState& board);
void ShowIterationCount(TextBox& box, int32_t count);

}  // namespace life
