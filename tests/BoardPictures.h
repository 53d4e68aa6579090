// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "BoardState.h"

namespace life::testing {

// A picture's rows run top to bottom: 'O' is alive, anything else leaves the
// cell alone. Its top-left character lands on [left][top].
inline void Draw(BoardState& board, int left, int top, const std::vector<std::string>& rows) {
    for (int dy = 0; dy < static_cast<int>(rows.size()); ++dy)
        for (int dx = 0; dx < static_cast<int>(rows[dy].size()); ++dx)
            if (rows[dy][dx] == 'O') {
                const int x = (left + dx) % GridSize, y = (top + dy) % GridSize;
                board.CurrentGrid[x][y] = board.NextGrid[x][y] = board.AliveValue();
            }
}

// Live cells of the whole board as (x, y) pairs, in board order.
inline std::vector<std::pair<int, int>> LiveCells(const BoardState& board) {
    std::vector<std::pair<int, int>> cells;
    for (int x = 0; x < GridSize; ++x)
        for (int y = 0; y < GridSize; ++y)
            if (board.CurrentGrid[x][y] == board.AliveValue()) cells.emplace_back(x, y);
    return cells;
}

}  // namespace life::testing
