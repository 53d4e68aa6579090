#include "Painters.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <typeinfo>

#include "PixelCanvas.h"

namespace life {

namespace {

// The colours of the values 0 … T + 1, worked out once per paint: the fade
// ramp's division costs more than drawing a cell.
class ColourTable {
public:
    explicit ColourTable(int32_t tail) : tail_(tail), last_(tail >= 0 && tail <= MaxTailLength ? tail + 1 : -1) {
        for (int32_t value = 0; value <= last_; ++value) colours_[value] = CellColour(value, tail_);
    }

    Colour Of(int32_t value) const {
        if (value < 0 || value > last_) return CellColour(value, tail_);
        return colours_[value];
    }

private:
    int32_t tail_, last_;
    std::array<Colour, MaxTailLength + 2> colours_;
};

void DrawCell(Canvas& canvas, int x, int y, Colour colour) {
    canvas.SetPenColour(colour);
    canvas.SetBrushColour(colour);
    canvas.Rectangle(CellPixels * x, CellPixels * y, CellPixels * x + CellPixels, CellPixels * y + CellPixels);
}

// Any canvas, through its interface.
struct AnyCanvas {
    Canvas& canvas;
    void Cell(int x, int y, Colour colour) { DrawCell(canvas, x, y, colour); }
};

// The same calls bound at compile time, for a canvas known to be exactly a
// PixelCanvas, the window's usual one: a sixth off the time of a cell.
struct ExactPixelCanvas {
    PixelCanvas& canvas;
    void Cell(int x, int y, Colour colour) {
        canvas.PixelCanvas::SetPenColour(colour);
        canvas.PixelCanvas::SetBrushColour(colour);
        canvas.PixelCanvas::Rectangle(CellPixels * x, CellPixels * y, CellPixels * x + CellPixels,
                                      CellPixels * y + CellPixels);
    }
};

template <class Target>
void PaintBoardOn(Target target, const BoardState& board) {
    const ColourTable colours(board.TailLength);
    for (int x = 0; x < GridSize; ++x)
        for (int y = 0; y < GridSize; ++y) target.Cell(x, y, colours.Of(board.CurrentGrid[x][y]));
}

template <class Target>
void PaintChangesOn(Target target, const BoardState& board) {
    const ColourTable colours(board.TailLength);
    for (int x = 0; x < GridSize; ++x) {
        // Which cells changed is close to random, so testing each as it is
        // drawn would mispredict half the time: the column's changes are
        // listed first, without a branch.
        std::array<uint8_t, GridSize> changed;
        int count = 0;
        for (int y = 0; y < GridSize; ++y) {
            changed[count] = static_cast<uint8_t>(y);
            count += board.NextGrid[x][y] != board.CurrentGrid[x][y];
        }
        for (int i = 0; i < count; ++i) {
            const int y = changed[i];
            target.Cell(x, y, colours.Of(board.NextGrid[x][y]));
        }
    }
}

// The squares do not overlap, so the order they are drawn in shows nowhere
// but in the time. Above scale 1 the image outgrows the caches, and a column
// of cells steps a whole image row, past what the hardware prefetches, for
// each row of pixels: there a row of cells at a time fills the pixels in the
// order they lie in memory. At scale 1 the columns, which match the grids'
// layout, are a little faster.
void PaintBoardByRows(ExactPixelCanvas target, const BoardState& board) {
    const ColourTable colours(board.TailLength);
    for (int y = 0; y < GridSize; ++y)
        for (int x = 0; x < GridSize; ++x) target.Cell(x, y, colours.Of(board.CurrentGrid[x][y]));
}

void PaintChangesByRows(ExactPixelCanvas target, const BoardState& board) {
    const ColourTable colours(board.TailLength);
    for (int y = 0; y < GridSize; ++y) {
        std::array<uint8_t, GridSize> changed;
        int count = 0;
        for (int x = 0; x < GridSize; ++x) {
            changed[count] = static_cast<uint8_t>(x);
            count += board.NextGrid[x][y] != board.CurrentGrid[x][y];
        }
        for (int i = 0; i < count; ++i) {
            const int x = changed[i];
            target.Cell(x, y, colours.Of(board.NextGrid[x][y]));
        }
    }
}

using Painter = void (*)(ExactPixelCanvas, const BoardState&);

void PaintOnPixelCanvas(PixelCanvas& canvas, const BoardState& board, Painter byColumns, Painter byRows) {
    (canvas.Scale() == 1 ? byColumns : byRows)(ExactPixelCanvas{canvas}, board);
}

}  // namespace

Colour CellColour(int32_t value, int32_t tail) {
    if (value == 0) return Black;
    if (value == tail + 1) return White;
    return FadeColour(value, tail);
}

void PaintCell(Canvas& canvas, const BoardState& board, int x, int y, int32_t value) {
    DrawCell(canvas, x, y, CellColour(value, board.TailLength));
}

void PaintBoard(Canvas& canvas, const BoardState& board) {
    if (typeid(canvas) == typeid(PixelCanvas))
        PaintOnPixelCanvas(static_cast<PixelCanvas&>(canvas), board, PaintBoardOn<ExactPixelCanvas>, PaintBoardByRows);
    else
        PaintBoardOn(AnyCanvas{canvas}, board);
}

void PaintChanges(Canvas& canvas, const BoardState& board) {
    if (typeid(canvas) == typeid(PixelCanvas))
        PaintOnPixelCanvas(static_cast<PixelCanvas&>(canvas), board, PaintChangesOn<ExactPixelCanvas>,
                           PaintChangesByRows);
    else
        PaintChangesOn(AnyCanvas{canvas}, board);
}

void ShowIterationCount(TextBox& box, int32_t count) {
    char text[16];
    std::snprintf(text, sizeof text, "%i", static_cast<int>(count));
    box.SetText(text);
}

}  // namespace life
