// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlaneCells.h"

#include <algorithm>
#include <bit>
#include <climits>

namespace life {

PlaneCells Normalised(PlaneCells cells) {
    int minX = INT_MAX, minY = INT_MAX;
    for (const PlaneCell& c : cells) {
        minX = std::min(minX, c.x);
        minY = std::min(minY, c.y);
    }
    for (PlaneCell& c : cells) c = {c.x - minX, c.y - minY};
    std::sort(cells.begin(), cells.end());
    return cells;
}

std::optional<PlaneRun> PlaneRun::Start(const PlaneCells& cells) {
    PlaneRun run;
    if (cells.empty()) return run;
    int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
    for (const PlaneCell& c : cells) {
        minX = std::min(minX, c.x);
        minY = std::min(minY, c.y);
        maxX = std::max(maxX, c.x);
        maxY = std::max(maxY, c.y);
    }
    if (maxX - minX >= Reach || maxY - minY >= Reach) return std::nullopt;
    run.originX_ = minX - (Size - (maxX - minX + 1)) / 2;
    run.originY_ = minY - (Size - (maxY - minY + 1)) / 2;
    for (const PlaneCell& c : cells) run.rows_[c.y - run.originY_] |= uint64_t{1} << (c.x - run.originX_);
    return run;
}

namespace {

// Adds one bit-vector to a four-bit counter held across four words.
inline void Count(uint64_t (&sum)[4], uint64_t v) {
    for (uint64_t& s : sum) {
        const uint64_t carry = s & v;
        s ^= v;
        v = carry;
    }
}

inline uint64_t Equals(const uint64_t (&sum)[4], int n) {
    uint64_t match = ~uint64_t{0};
    for (int bit = 0; bit < 4; ++bit) match &= (n >> bit) & 1 ? sum[bit] : ~sum[bit];
    return match;
}

}  // namespace

bool PlaneRun::Step(const LifeRule& rule) {
    // The pattern keeps a margin of two cells, so nothing is born beyond the window.
    std::array<uint64_t, Size> next{};
    for (int y = 1; y < Size - 1; ++y) {
        const uint64_t above = rows_[y - 1], row = rows_[y], below = rows_[y + 1];
        if (!(above | row | below)) continue;
        uint64_t sum[4] = {0, 0, 0, 0};
        for (const uint64_t line : {above, below}) {
            Count(sum, line << 1);
            Count(sum, line);
            Count(sum, line >> 1);
        }
        Count(sum, row << 1);
        Count(sum, row >> 1);
        uint64_t born = 0, stays = 0;
        for (int n = 0; n <= 8; ++n) {
            if (rule.Born(n)) born |= Equals(sum, n);
            if (rule.Survives(n)) stays |= Equals(sum, n);
        }
        next[y] = (row & stays) | (~row & born);
    }
    rows_ = next;
    return Recentre();
}

bool PlaneRun::Recentre() {
    int top = Size, bottom = -1;
    uint64_t columns = 0;
    for (int y = 0; y < Size; ++y) {
        if (!rows_[y]) continue;
        top = std::min(top, y);
        bottom = y;
        columns |= rows_[y];
    }
    if (bottom < 0) return true;
    const int left = std::countr_zero(columns), right = 63 - std::countl_zero(columns);
    if (top >= 2 && bottom < Size - 2 && left >= 2 && right < Size - 2) return true;
    if (right - left >= Reach || bottom - top >= Reach) return false;
    const int shiftX = left - (Size - (right - left + 1)) / 2;
    const int shiftY = top - (Size - (bottom - top + 1)) / 2;
    std::array<uint64_t, Size> moved{};
    for (int y = top; y <= bottom; ++y) moved[y - shiftY] = shiftX >= 0 ? rows_[y] >> shiftX : rows_[y] << -shiftX;
    rows_ = moved;
    originX_ += shiftX;
    originY_ += shiftY;
    return true;
}

PlaneCells PlaneRun::Cells() const {
    PlaneCells cells;
    for (int y = 0; y < Size; ++y)
        for (uint64_t row = rows_[y]; row; row &= row - 1)
            cells.push_back({originX_ + std::countr_zero(row), originY_ + y});
    return cells;
}

int PlaneRun::Population() const {
    int count = 0;
    for (const uint64_t row : rows_) count += std::popcount(row);
    return count;
}

std::optional<PlaneCell> PlaneRun::OffsetTo(const PlaneRun& other) const {
    if (Population() != other.Population()) return std::nullopt;
    const PlaneCells mine = Cells(), theirs = other.Cells();
    if (mine.empty()) return PlaneCell{0, 0};
    // Both lists run row by row from the top, left to right, so the first cells correspond.
    const int dx = theirs.front().x - mine.front().x, dy = theirs.front().y - mine.front().y;
    for (size_t i = 0; i < mine.size(); ++i)
        if (theirs[i].x - mine[i].x != dx || theirs[i].y - mine[i].y != dy) return std::nullopt;
    return PlaneCell{dx, dy};
}

}  // namespace life
