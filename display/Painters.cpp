#include "Painters.h"

#include <cstdio>

namespace life {

Colour CellColour(int32_t value, int32_t tail) {
    if (value == 0) return Black;
    if (value == tail + 1) return White;
    return FadeColour(value, tail);
}

void PaintCell(Canvas& canvas, const BoardState& board, int x, int y, int32_t value) {
    const Colour colour = CellColour(value, board.TailLength);
    canvas.SetPenColour(colour);
    canvas.SetBrushColour(colour);
    canvas.Rectangle(CellPixels * x, CellPixels * y, CellPixels * x + CellPixels,
                     CellPixels * y + CellPixels);
}

void PaintBoard(Canvas& canvas, const BoardState& board) {
    for (int x = 0; x < GridSize; ++x)
        for (int y = 0; y < GridSize; ++y) PaintCell(canvas, board, x, y, board.CurrentGrid[x][y]);
}

void PaintChanges(Canvas& canvas, const BoardState& board) {
    for (int x = 0; x < GridSize; ++x)
        for (int y = 0; y < GridSize; ++y)
            if (board.NextGrid[x][y] != board.CurrentGrid[x][y])
                PaintCell(canvas, board, x, y, board.NextGrid[x][y]);
}

void ShowIterationCount(TextBox& box, int32_t count) {
    char text[16];
    std::snprintf(text, sizeof text, "%i", static_cast<int>(count));
    box.SetText(text);
}

void CanvasDisplay::ShowIterationCount(int32_t count) { life::ShowIterationCount(counter_, count); }
void CanvasDisplay::PaintBoard() { life::PaintBoard(canvas_, board_); }
void CanvasDisplay::PaintChanges() { life::PaintChanges(canvas_, board_); }

}  // namespace life
