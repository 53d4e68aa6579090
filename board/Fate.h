// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "BoardState.h"
#include "LiveCells.h"
#include "LiveLine.h"

namespace life {

// Where a line of generations ends up. From generation `start` on, the live
// cells repeat with period `period`, and no earlier generation repeats one
// before it: generation start + period is the first that equals an earlier
// one. Both generations are counted as the counter shows them.
struct Fate {
    int64_t start = 0;
    int64_t period = 1;
    LiveCells settled;  // the live cells at `start`

    bool DiesOut() const { return period == 1 && settled.Empty(); }
    int Population() const { return settled.Population(); }
    // From here on the whole board, tails included, repeats with the period.
    int64_t WholeBoardRepeatsFrom(int32_t tailLength) const { return start + tailLength + 1; }
    bool operator==(const Fate&) const = default;
};

// The exact search for a board's fate, run in slices: each Advance computes
// at most a given number of generations, so that a caller can spread it over
// idle time or run it on a worker thread and drop it when the board changes.
// The board is copied; the search holds no reference to it.
//
// Cycle finding compares whole sets of live cells, never hashes alone, so the
// answer is exact. Memory stays bounded however long the search runs.
class FateSearch {
public:
    explicit FateSearch(const BoardState& board);

    // Computes at most `generations` more generations; true once the fate is
    // known.
    bool Advance(int64_t generations);
    bool Done() const { return result_.has_value(); }
    const std::optional<Fate>& Result() const { return result_; }
    // Generations computed ahead of the board so far, for progress.
    int64_t GenerationsSoFar() const { return hareIndex_; }
    // The furthest generation after the board that the first repeat can lie
    // beyond, given what the search has ruled out: none of the first
    // RuledOut() generations after the board repeats an earlier one.
    int64_t RuledOut() const;

private:
    struct Checkpoint {
        int64_t index;
        LiveCells cells;
    };

    void Remember(int64_t index, const LiveCells& cells);
    bool StepBrent(int64_t& budget);
    bool StepStart(int64_t& budget);
    void BeginFrom(int64_t checkpoint);
    void Finish();

    int64_t counter_;
    LiveLine line_;

    enum class Phase { Period, Start } phase_ = Phase::Period;
    // Brent's cycle finding over generations 1, 2, …: the tortoise waits at
    // generation tortoiseIndex_, the hare runs up to power_ generations past it.
    LiveCells tortoise_;
    LiveWalk hare_;
    int64_t tortoiseIndex_ = 1, hareIndex_ = 2, power_ = 1, period_ = 0;
    // Copies of generations spaced spacing_ apart, thinned as they grow, from
    // which the start of the cycle is found without running from the board.
    std::vector<Checkpoint> checkpoints_;
    int64_t spacing_ = 256;
    // The start search: generation leadIndex_ and the one period_ after it
    // walk forward together until they agree, from a checkpoint found by
    // halving [lo_, hi_] when probing_.
    LiveWalk lead_, trail_;
    int64_t leadIndex_ = 0, ahead_ = 0;
    bool probing_ = false;
    int64_t lo_ = 0, hi_ = 0, mid_ = 0;
    std::optional<Fate> result_;
};

// The whole search at once: nullopt when no generation within the first
// `limit` generations after the board repeats an earlier one.
std::optional<Fate> FindFate(const BoardState& board, int64_t limit = std::numeric_limits<int64_t>::max());

}  // namespace life
