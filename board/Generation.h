#pragma once

#include <cstdint>

#include "BoardState.h"
#include "Rule.h"

namespace life {

// The counter after one more generation: it wraps as the 32-bit counter it is.
inline int32_t NextCount(int32_t count) { return static_cast<int32_t>(static_cast<uint32_t>(count) + 1u); }

// One generation as the counter counts it: ComputeNextGeneration; then
// `between`, which sees the generation on screen (CurrentGrid) and the new
// one (NextGrid) side by side; CommitNext; and the counter raised.
template <class Between>
void AdvanceGeneration(BoardState& board, Between&& between) {
    ComputeNextGeneration(board);
    between(static_cast<const BoardState&>(board));
    CommitNext(board);
    board.IterationCount = NextCount(board.IterationCount);
}

inline void AdvanceGeneration(BoardState& board) {
    AdvanceGeneration(board, [](const BoardState&) {});
}

// Cells of grid holding exactly alive.
int32_t CountLiveCells(const CellGrid& grid, int32_t alive);
inline int32_t CountLiveCells(const BoardState& board) { return CountLiveCells(board.CurrentGrid, board.AliveValue()); }

}  // namespace life
