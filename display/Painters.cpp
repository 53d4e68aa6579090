// SPDX-License-Identifier: GPL-3.0-or-later
#include "Painters.h"

#include <array>
#include <cstdint>
#include <cstdio>

namespace life {

namespace {

// The colours of the values 0 … T + 1, worked out once per paint: the fade
// ramp's division costs more than drawing a cell.
class ColourTable {
public:
    ColourTable(int32_t tail, Theme theme)
        : tail_(tail), last_(tail >= 0 && tail <= MaxTailLength ? tail + 1 : -1), theme_(theme) {
        for (int32_t value = 0; value <= last_; ++value) colours_[value] = CellColour(value, tail_, theme_);
    }

    Colour Of(int32_t value) const {
        if (value < 0 || value > last_) return CellColour(value, tail_, theme_);
        return colours_[value];
    }

private:
    int32_t tail_, last_;
    Theme theme_;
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

// The same calls bound at compile time: PixelCanvas is final.
struct ExactPixelCanvas {
    PixelCanvas& canvas;
    void Cell(int x, int y, Colour colour) {
        canvas.PixelCanvas::SetPenColour(colour);
        canvas.PixelCanvas::SetBrushColour(colour);
        canvas.PixelCanvas::Rectangle(CellPixels * x, CellPixels * y, CellPixels * x + CellPixels,
                                      CellPixels * y + CellPixels);
    }
};

// The squares do not overlap, so the order they are drawn in shows nowhere
// but in the time. A column of cells at a time matches the grids' layout and
// is a little faster at scale 1. Above it the image outgrows the caches, and a
// column steps a whole image row, past what the hardware prefetches, for each
// row of pixels: there a row of cells at a time fills the pixels in the order
// they lie in memory.
enum class Order { Columns, Rows };

// Cell (x, y) for the inner index of the outer line, in that order.
template <Order order>
constexpr int X(int outer, int inner) {
    return order == Order::Columns ? outer : inner;
}
template <Order order>
constexpr int Y(int outer, int inner) {
    return order == Order::Columns ? inner : outer;
}

template <Order order = Order::Columns, class Target>
void PaintBoardOn(Target target, const BoardState& board, Theme theme) {
    const ColourTable colours(board.TailLength, theme);
    for (int outer = 0; outer < GridSize; ++outer)
        for (int inner = 0; inner < GridSize; ++inner) {
            const int x = X<order>(outer, inner), y = Y<order>(outer, inner);
            target.Cell(x, y, colours.Of(board.CurrentGrid[x][y]));
        }
}

// The cells a paint of changes draws, and the value each is drawn at.
struct NextDiffers {
    bool Changed(const BoardState& board, int x, int y) const {
        return board.NextGrid[x][y] != board.CurrentGrid[x][y];
    }
    int32_t Value(const BoardState& board, int x, int y) const { return board.NextGrid[x][y]; }
};
struct MarkedCells {
    const ChangeMarks& marks;
    bool Changed(const BoardState&, int x, int y) const { return marks.Marked(x, y); }
    int32_t Value(const BoardState& board, int x, int y) const { return board.CurrentGrid[x][y]; }
};

template <Order order, class Target, class Cells>
void PaintCellsOn(Target target, const BoardState& board, const Cells& cells, Theme theme) {
    const ColourTable colours(board.TailLength, theme);
    for (int outer = 0; outer < GridSize; ++outer) {
        // Which cells changed is close to random, so testing each as it is
        // drawn would mispredict half the time: the line's changes are
        // listed first, without a branch.
        std::array<uint8_t, GridSize> changed;
        int count = 0;
        for (int inner = 0; inner < GridSize; ++inner) {
            const int x = X<order>(outer, inner), y = Y<order>(outer, inner);
            changed[count] = static_cast<uint8_t>(inner);
            count += cells.Changed(board, x, y);
        }
        for (int i = 0; i < count; ++i) {
            const int x = X<order>(outer, changed[i]), y = Y<order>(outer, changed[i]);
            target.Cell(x, y, colours.Of(cells.Value(board, x, y)));
        }
    }
}

template <Order order = Order::Columns, class Target>
void PaintChangesOn(Target target, const BoardState& board, Theme theme) {
    PaintCellsOn<order>(target, board, NextDiffers{}, theme);
}

using Painter = void (*)(ExactPixelCanvas, const BoardState&, Theme);

void PaintOnPixelCanvas(PixelCanvas& canvas, const BoardState& board, Theme theme, Painter byColumns, Painter byRows) {
    (canvas.Scale() == 1 ? byColumns : byRows)(ExactPixelCanvas{canvas}, board, theme);
}

}  // namespace

Colour CellColour(int32_t value, int32_t tail, Theme theme) {
    if (value == 0) return DeadColour(theme);
    if (value == tail + 1) return LiveColour(theme);
    return FadingColour(theme, value, tail);
}

void PaintCell(Canvas& canvas, const BoardState& board, int x, int y, int32_t value, Theme theme) {
    DrawCell(canvas, x, y, CellColour(value, board.TailLength, theme));
}

void PaintBoard(Canvas& canvas, const BoardState& board, Theme theme) { PaintBoardOn(AnyCanvas{canvas}, board, theme); }

void PaintChanges(Canvas& canvas, const BoardState& board, Theme theme) {
    PaintChangesOn(AnyCanvas{canvas}, board, theme);
}

void PaintBoard(PixelCanvas& canvas, const BoardState& board, Theme theme) {
    PaintOnPixelCanvas(canvas, board, theme, PaintBoardOn<Order::Columns, ExactPixelCanvas>,
                       PaintBoardOn<Order::Rows, ExactPixelCanvas>);
}

void PaintChanges(PixelCanvas& canvas, const BoardState& board, Theme theme) {
    PaintOnPixelCanvas(canvas, board, theme, PaintChangesOn<Order::Columns, ExactPixelCanvas>,
                       PaintChangesOn<Order::Rows, ExactPixelCanvas>);
}

Colour CellColour(int32_t value, int32_t tail) { return CellColour(value, tail, Theme{}); }

void PaintCell(Canvas& canvas, const BoardState& board, int x, int y, int32_t value) {
    PaintCell(canvas, board, x, y, value, Theme{});
}

void PaintBoard(Canvas& canvas, const BoardState& board) { PaintBoard(canvas, board, Theme{}); }

void PaintChanges(Canvas& canvas, const BoardState& board) { PaintChanges(canvas, board, Theme{}); }

void PaintBoard(PixelCanvas& canvas, const BoardState& board) { PaintBoard(canvas, board, Theme{}); }

void PaintChanges(PixelCanvas& canvas, const BoardState& board) { PaintChanges(canvas, board, Theme{}); }

void PaintMarked(PixelCanvas& canvas, const BoardState& board, ChangeMarks& marks, Theme theme) {
    const MarkedCells cells{marks};
    if (canvas.Scale() == 1)
        PaintCellsOn<Order::Columns>(ExactPixelCanvas{canvas}, board, cells, theme);
    else
        PaintCellsOn<Order::Rows>(ExactPixelCanvas{canvas}, board, cells, theme);
    marks.Clear();
}

void ShowIterationCount(TextBox& box, int32_t count) {
    char text[16];
    std::snprintf(text, sizeof text, "%i", static_cast<int>(count));
    box.SetText(text);
}

}  // namespace life
