// SPDX-License-Identifier: GPL-3.0-or-later
#include "Edits.h"

#include <span>
#include <utility>

namespace life {

namespace {

using Offset = std::pair<int, int>;

constexpr Offset GliderOffsets[] = {{0, -1}, {0, 0}, {0, 1}, {1, -1}, {2, 0}};
constexpr Offset RabbitsOffsets[] = {{-3, -1}, {1, -1}, {2, -1}, {3, -1}, {-3, 0}, {-2, 0}, {-1, 0}, {2, 0}, {-2, 1}};

std::span<const Offset> PatternOffsets(int32_t pattern) {
    switch (pattern) {
        case PatternGlider: return GliderOffsets;
        case PatternRabbits: return RabbitsOffsets;
        default: return {};
    }
}

}  // namespace

void ToggleCell(BoardState& board, int x, int y) {
    int32_t& cell = board.CurrentGrid[x][y];
    cell = cell == board.AliveValue() ? 0 : board.AliveValue();
}

bool InsideStampBounds(int x, int y) {
    return x >= StampMargin && x <= GridSize - StampMargin && y >= StampMargin && y <= GridSize - StampMargin;
}

void StampPattern(BoardState& board, int x, int y) {
    if (!InsideStampBounds(x, y)) return;
    for (auto [dx, dy] : PatternOffsets(board.SelectedPattern)) board.CurrentGrid[x + dx][y + dy] = board.AliveValue();
}

void ChangeTailLength(BoardState& board, int32_t tailLength) {
    board.StopRequested = true;
    board.TailLength = tailLength;
    const int32_t oldAlive = board.PreviousTailLength + 1;
    for (int x = 0; x < GridSize; ++x)
        for (int y = 0; y < GridSize; ++y) {
            const int32_t value = board.CurrentGrid[x][y] == oldAlive ? board.AliveValue() : 0;
            board.CurrentGrid[x][y] = board.NextGrid[x][y] = board.MemoryGrid[x][y] = value;
        }
    board.PreviousTailLength = board.TailLength;
}

}  // namespace life
