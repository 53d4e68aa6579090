// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace life {

// An outer-totalistic rule on the eight neighbours. Bit n of Birth: a cell
// that is not alive and has n live neighbours is born; bit n of Survival: a
// live cell with n live neighbours stays alive. Only bits 0 … 8 are used.
struct LifeRule {
    uint16_t Birth = 1u << 3;
    uint16_t Survival = (1u << 2) | (1u << 3);

    bool Born(int neighbours) const { return (Birth >> neighbours) & 1u; }
    bool Survives(int neighbours) const { return (Survival >> neighbours) & 1u; }
    bool operator==(const LifeRule&) const = default;
};

inline constexpr LifeRule ConwayRule{};
inline constexpr uint16_t RuleCountsMask = 0x1FF;

}  // namespace life
