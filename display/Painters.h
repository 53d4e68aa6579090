// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "BoardState.h"
#include "Canvas.h"
#include "ChangeMarks.h"
#include "PixelCanvas.h"
#include "Theme.h"

namespace life {

// The theme's dead colour for 0, its live colour for the alive value, else
// its fading colour; in Classic black, white and the fade ramp. Each painter
// without a theme paints in Classic.
Colour CellColour(int32_t value, int32_t tail, Theme theme);
Colour CellColour(int32_t value, int32_t tail);

void PaintCell(Canvas& canvas, const BoardState& board, int x, int y, int32_t value, Theme theme);
void PaintCell(Canvas& canvas, const BoardState& board, int x, int y, int32_t value);
void PaintBoard(Canvas& canvas, const BoardState& board, Theme theme);
void PaintBoard(Canvas& canvas, const BoardState& board);
// Only the cells whose NextGrid value differs from CurrentGrid, in their
// NextGrid colour; call between ComputeNextGeneration and CommitNext.
void PaintChanges(Canvas& canvas, const BoardState& board, Theme theme);
void PaintChanges(Canvas& canvas, const BoardState& board);
// The same on the window's canvas, chosen by the canvas's static type: its
// calls are bound at compile time, a sixth off the time of a cell, and it
// draws in the order that suits its scale. A PixelCanvas reached through a
// Canvas& draws the same pixels by the slower path.
void PaintBoard(PixelCanvas& canvas, const BoardState& board, Theme theme);
void PaintBoard(PixelCanvas& canvas, const BoardState& board);
void PaintChanges(PixelCanvas& canvas, const BoardState& board, Theme theme);
void PaintChanges(PixelCanvas& canvas, const BoardState& board);
// The marked cells at their CurrentGrid value, then the marks cleared; call
// after CommitNext. Painting the changes of each generation as it comes and
// painting their marks once at the end leave the same pixels.
void PaintMarked(PixelCanvas& canvas, const BoardState& board, ChangeMarks& marks, Theme theme = {});
void ShowIterationCount(TextBox& box, int32_t count);

}  // namespace life
