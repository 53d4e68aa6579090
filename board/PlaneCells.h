// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <vector>

#include "LifeRule.h"

namespace life {

// A cell of a finite pattern on the unbounded plane: x to the right, y down.
struct PlaneCell {
    int x = 0;
    int y = 0;
    auto operator<=>(const PlaneCell&) const = default;
};
using PlaneCells = std::vector<PlaneCell>;

// The cells moved so that their bounding box starts at (0, 0), sorted.
PlaneCells Normalised(PlaneCells cells);

// A finite pattern run on the plane in a window of 64 × 64 cells that follows
// it as it moves. Rules that give birth on empty ground cannot be run so and
// are refused by the callers.
class PlaneRun {
public:
    static constexpr int Size = 64;
    // The largest extent a pattern may have in either direction and still be run.
    static constexpr int Reach = Size - 4;

    // Empty if the cells span more than Reach in either direction.
    static std::optional<PlaneRun> Start(const PlaneCells& cells);

    // One generation; false, and the run no longer usable, if the pattern outgrew Reach.
    bool Step(const LifeRule& rule);
    PlaneCells Cells() const;
    int Population() const;
    // Where other holds the same cells moved by (dx, dy), that move.
    std::optional<PlaneCell> OffsetTo(const PlaneRun& other) const;

private:
    bool Recentre();

    std::array<uint64_t, Size> rows_{};  // row y − originY_, bit x − originX_
    int originX_ = 0;
    int originY_ = 0;
};

}  // namespace life
