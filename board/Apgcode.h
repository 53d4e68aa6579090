// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "PlaneCells.h"

namespace life {

enum class ObjectKind { StillLife, Oscillator, Spaceship };

// The extended Wechsler code of cells as they lie: strips of five rows from
// the top, one character a column (bit 0 the strip's top row), 'z' between
// strips, runs of empty columns as "0", "w", "x" or 'y' and a count, and
// empty columns at a strip's end left out.
std::string WechslerCode(const PlaneCells& cells);

// The canonical code of an object from its phases (one for a still life):
// the shortest, then first in character order, of every phase's code in its
// eight orientations.
std::string CanonicalWechsler(const std::vector<PlaneCells>& phases);

// "xs<population>_", "xp<period>_" or "xq<period>_" and the canonical code.
std::string Apgcode(ObjectKind kind, const std::vector<PlaneCells>& phases);

struct DecodedApgcode {
    ObjectKind kind = ObjectKind::StillLife;
    int number = 0;    // the population of a still life, the period otherwise
    PlaneCells cells;  // one phase, its bounding box from (0, 0)
};

// Empty for anything but a well-formed "xs", "xp" or "xq" code.
std::optional<DecodedApgcode> DecodeApgcode(std::string_view code);

}  // namespace life
