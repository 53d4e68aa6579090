// SPDX-License-Identifier: GPL-3.0-or-later
#include "LiveLine.h"

namespace life {

namespace {

LiveCells Where(const CellGrid& grid, auto&& test) {
    LiveCells cells;
    for (int x = 0; x < GridSize; ++x)
        for (int y = 0; y < GridSize; ++y)
            if (test(grid[x][y])) cells.Set(x, y, true);
    return cells;
}

LiveCells operator&(LiveCells a, const LiveCells& b) {
    for (int i = 0; i < LiveCells::Words; ++i) a.words[i] &= b.words[i];
    return a;
}

LiveCells operator|(LiveCells a, const LiveCells& b) {
    for (int i = 0; i < LiveCells::Words; ++i) a.words[i] |= b.words[i];
    return a;
}

// The 28 unused bits of every second word stay clear.
LiveCells operator~(LiveCells a) {
    for (int i = 0; i < LiveCells::Words; ++i) a.words[i] = ~a.words[i];
    for (int x = 0; x < GridSize; ++x) a.words[2 * x + 1] &= (uint64_t{1} << (GridSize - 64)) - 1;
    return a;
}

}  // namespace

LiveLine::LiveLine(const BoardState& board) : step_(board.Rule) {
    const int32_t alive = board.AliveValue();
    first_ = LiveCells::FromGrid(board.CurrentGrid, alive);
    const LiveCells above = Where(board.CurrentGrid, [&](int32_t v) { return v > alive; });
    const LiveCells below = ~(first_ | above);
    LiveCells ruled{LiveCells::Unset{}};
    step_(first_.words.data(), ruled.words.data());
    const LiveCells countsToAlive = Where(board.NextGrid, [&](int32_t v) { return v == alive + 1; });
    const LiveCells keepsAlive = Where(board.NextGrid, [&](int32_t v) { return v == alive; });
    const LiveCells countsAbove = Where(board.NextGrid, [&](int32_t v) { return v > alive + 1; });
    const LiveCells keepsAbove = Where(board.NextGrid, [&](int32_t v) { return v > alive; });
    second_ = (ruled & ~above) | (below & countsToAlive) | (above & keepsAlive);
    blocked_ = (below & ~ruled & countsAbove) | (above & keepsAbove);
    anyBlocked_ = !blocked_.Empty();
}

LiveCells LiveLine::Next(const LiveCells& cells) const {
    LiveCells next{LiveCells::Unset{}};
    Step(cells, next);
    return next;
}

void LiveLine::Step(const LiveCells& cells, LiveCells& next) const {
    step_(cells.words.data(), next.words.data());
    if (anyBlocked_)
        for (int i = 0; i < LiveCells::Words; ++i) next.words[i] &= ~blocked_.words[i];
}

}  // namespace life
