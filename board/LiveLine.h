// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

#include "BitStep.h"
#include "BoardState.h"
#include "LiveCells.h"

namespace life {

// The live cells of a line of generations, from a board onward, exactly as
// the step with tails gives them. The first generation is worked out from
// the grids, not only the live cells: a cell above the alive value keeps
// NextGrid's value, and a cell below it counts down from NextGrid's, which a
// click may have set to anything. From generation 1 on CurrentGrid and
// NextGrid agree, cells above the alive value stay where they are and are
// never born, and the live cells follow from the live cells alone.
class LiveLine {
public:
    explicit LiveLine(const BoardState& board);

    const LiveCells& First() const { return first_; }    // generation 0, the board
    const LiveCells& Second() const { return second_; }  // generation 1
    // The generation after `cells`, which must be generation 1 or later.
    LiveCells Next(const LiveCells& cells) const;
    // The same into `next`, which may not be `cells`: no copy.
    void Step(const LiveCells& cells, LiveCells& next) const;

private:
    LiveWordsStep step_;
    LiveCells first_, second_;
    LiveCells blocked_;  // cells above the alive value from generation 1 on
    bool anyBlocked_ = false;
};

// Live cells walking along a line between two buffers, so that a generation
// costs no copy of them.
class LiveWalk {
public:
    void Reset(const LiveCells& cells) {
        buffers_[0] = cells;
        at_ = 0;
    }
    const LiveCells& Cells() const { return buffers_[at_]; }
    void Advance(const LiveLine& line) {
        line.Step(buffers_[at_], buffers_[at_ ^ 1]);
        at_ ^= 1;
    }

private:
    std::array<LiveCells, 2> buffers_;
    int at_ = 0;
};

}  // namespace life
