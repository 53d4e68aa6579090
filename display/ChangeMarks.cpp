#include "ChangeMarks.h"

namespace life {

void ChangeMarks::Mark(const BoardState& board) {
    // Plain loops over whole columns, so the compiler turns them into wide compares.
    for (int x = 0; x < GridSize; ++x) {
        const auto& now = board.CurrentGrid[x];
        const auto& next = board.NextGrid[x];
        auto& marks = marks_[x];
        for (int y = 0; y < GridSize; ++y) marks[y] |= static_cast<uint8_t>(now[y] != next[y]);
    }
}

}  // namespace life
