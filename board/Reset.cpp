// SPDX-License-Identifier: GPL-3.0-or-later
#include "Reset.h"

#include "Random.h"

namespace life {

void ResetBoard(BoardState& board, ResetMode mode, BoardDisplay& display) {
    board.IterationCount = 0;
    display.ShowIterationCount(board.IterationCount);
    const int32_t alive = board.AliveValue();
    for (int x = 0; x < GridSize; ++x) {
        for (int y = 0; y < GridSize; ++y) {
            int32_t value = 0;
            switch (mode) {
                case ResetRandom: value = RandomBelow(2) == 1 ? alive : 0; break;
                case ResetRecall: value = board.MemoryGrid[x][y]; break;
                case ResetDead: break;
            }
            board.CurrentGrid[x][y] = value;
            board.NextGrid[x][y] = value;
        }
    }
    display.PaintBoard();
}

}  // namespace life
