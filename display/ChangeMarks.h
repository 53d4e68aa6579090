// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

#include "BoardState.h"
#include "CompactRun.h"

namespace life {

// The cells whose value changed at any generation since the marks were last
// painted, so that many generations reach the image in one paint with the
// pixels painting each of them would have left: a cell that changed and
// changed back is still marked, and one that never changed keeps whatever
// colour it was painted in, however stale.
class ChangeMarks {
public:
    // Marks the cells whose NextGrid value differs from CurrentGrid; call
    // between ComputeNextGeneration and CommitNext.
    void Mark(const BoardState& board);
    // Marks the cells that the run's generations changed.
    void Mark(const CompactRun& run);
    bool Marked(int x, int y) const { return marks_[x][y] != 0; }
    void Clear() { marks_ = {}; }

private:
    // Nonzero where marked: words the width of the cells', so marking is two
    // wide operations a line with no narrowing.
    std::array<std::array<uint32_t, GridSize>, GridSize> marks_{};
};

}  // namespace life
