// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "Apgcode.h"
#include "LifeRule.h"
#include "LiveCells.h"

namespace life {

// One object of a settled board, or a group of cells that could not be named.
struct CensusObject {
    std::string code;    // the apgcode, or "zz_<cells>" for a group without one
    std::string reason;  // why a group has no code; empty for an object
    ObjectKind kind = ObjectKind::StillLife;
    int period = 1;     // its own period, alone on the plane
    PlaneCell heading;  // a spaceship's move over one period (y down); (0, 0) otherwise
    PlaneCells cells;   // its live cells on the board at the settling generation, x and y 0 … 99

    bool Named() const { return reason.empty(); }
};

// The objects of a board whose live cells repeat every period generations
// under rule (settled: the fate's generation G and period P). Cells that never
// come within two of each other through the cycle are apart. A group that
// does is split into as many parts as a search finds that each, run alone,
// repeat exactly as they do on the board, so a pseudo still life counts as
// its parts; a part is made of whole islands (cells that touch, even at a
// corner, followed through the cycle), as the community's census splits, so
// that the ship-tie and the half-bakery stay one object each. Every object is
// checked by running it alone through the whole cycle. Together the objects
// hold every live cell once, in board order. The board must repeat with
// period; a group that cannot be followed is reported with its reason (the
// rule gives birth on empty ground, the cycle is longer than
// LongestCensusPeriod, the group wraps around the torus or is too large).
std::vector<CensusObject> TakeCensus(const LiveCells& settled, int period, const LifeRule& rule);

// The longest cycle the census follows object by object.
inline constexpr int LongestCensusPeriod = 10000;

}  // namespace life
