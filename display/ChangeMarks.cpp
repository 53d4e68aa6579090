// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChangeMarks.h"

namespace life {

namespace {

// Where two values differ their XOR is nonzero, and OR keeps a mark once set.
// Marking runs every generation of a fast run, so it takes the widest
// vectors the processor has.
#if defined(__GNUC__) && defined(__x86_64__)
__attribute__((target_clones("avx2", "default")))
#endif
void MarkDifferences(uint32_t* marks, const int32_t* now, const int32_t* next, int count) {
    for (int i = 0; i < count; ++i) marks[i] |= static_cast<uint32_t>(now[i] ^ next[i]);
}

}  // namespace

void ChangeMarks::Mark(const BoardState& board) {
    for (int x = 0; x < GridSize; ++x)
        MarkDifferences(marks_[x].data(), board.CurrentGrid[x].data(), board.NextGrid[x].data(), GridSize);
}

void ChangeMarks::Mark(const CompactRun& run) {
    for (int x = 0; x < GridSize; ++x) {
        const uint8_t* changed = run.ChangedLine(x);
        for (int y = 0; y < GridSize; ++y) marks_[x][y] |= changed[y];
    }
}

}  // namespace life
