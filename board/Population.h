#pragma once

#include <cstdint>
#include <vector>

#include "BoardState.h"
#include "History.h"

namespace life {

// A generation's live cells, and how many were born and died since the one
// before (both 0 for the first of a segment).
struct PopulationFigures {
    int32_t alive = 0, born = 0, died = 0;
    bool operator==(const PopulationFigures&) const = default;
};

// The figures of every generation Back walks through, kept up with a history
// cheaply: only generations not yet counted are replayed, and everything is
// counted again when the segment is another one.
class PopulationRecord {
public:
    // Brings the record up to date with history, whose current point board
    // shows; true when anything changed.
    bool Update(const History& history, const BoardState& board);

    // Offsets 0 … Count() - 1 of the segment, as History numbers them.
    const std::vector<PopulationFigures>& Figures() const { return figures_; }
    int64_t Current() const { return current_; }
    int32_t MostAlive() const { return mostAlive_; }

private:
    void CountFrom(const History& history, int64_t first, int64_t last);

    std::vector<PopulationFigures> figures_;
    std::vector<uint8_t> before_;  // alive flags of the last generation counted
    int64_t current_ = 0;
    int32_t mostAlive_ = 0;
};

}  // namespace life
