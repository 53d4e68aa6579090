// SPDX-License-Identifier: GPL-3.0-or-later
#include "Rule.h"

namespace life {

namespace {

int Wrap(int coordinate) {
    if (coordinate < 0) return GridSize - 1;
    if (coordinate >= GridSize) return 0;
    return coordinate;
}

}  // namespace

int32_t CountLiveNeighbours(const BoardState& board, int x, int y) {
    const int32_t alive = board.AliveValue();
    int32_t count = 0;
    for (int nx = x - 1; nx <= x + 1; ++nx) {
        for (int ny = y - 1; ny <= y + 1; ++ny) {
            if (nx == x && ny == y) continue;
            if (board.CurrentGrid[Wrap(nx)][Wrap(ny)] == alive) ++count;
        }
    }
    return count;
}

void ComputeNextGenerationReference(BoardState& board) {
    const int32_t alive = board.AliveValue();
    for (int x = 0; x < GridSize; ++x) {
        for (int y = 0; y < GridSize; ++y) {
            const int32_t c = board.CurrentGrid[x][y];
            int32_t& next = board.NextGrid[x][y];
            if (c < alive) {
                if (board.Rule.Born(CountLiveNeighbours(board, x, y))) {
                    next = alive;
                } else {
                    // Subtracting one from INT32_MIN would overflow; it is below 0 anyway.
                    next = next <= 0 ? 0 : next - 1;
                }
            } else if (c == alive) {
                next = board.Rule.Survives(CountLiveNeighbours(board, x, y)) ? alive : board.TailLength;
            }
        }
    }
}

void CommitNext(BoardState& board) { board.CurrentGrid = board.NextGrid; }

}  // namespace life
