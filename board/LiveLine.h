// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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
    const LifeRule& Rule() const { return rule_; }

private:
    LifeRule rule_;
    LiveCells first_, second_;
    LiveCells blocked_;  // cells above the alive value from generation 1 on
    bool anyBlocked_ = false;
};

}  // namespace life
