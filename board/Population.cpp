// SPDX-License-Identifier: GPL-3.0-or-later
#include "Population.h"

#include <algorithm>

#include "Rule.h"

namespace life {
namespace {

int32_t AliveCells(const BoardState& board) {
    const int32_t alive = board.AliveValue();
    int32_t count = 0;
    for (const auto& column : board.CurrentGrid)
        for (const int32_t value : column) count += value == alive;
    return count;
}

}  // namespace

void PopulationRecord::Count(const BoardState& board) {
    const int32_t alive = board.AliveValue();
    PopulationFigures figures;
    before_.resize(GridSize * GridSize);
    uint8_t* flag = before_.data();
    for (const auto& column : board.CurrentGrid)
        for (const int32_t value : column) {
            const uint8_t now = value == alive;
            figures.alive += now;
            figures.born += now & (*flag ^ 1);
            figures.died += *flag & (now ^ 1);
            *flag++ = now;
        }
    if (figures_.empty()) figures.born = figures.died = 0;
    figures_.push_back(figures);
    mostAlive_ = std::max(mostAlive_, figures.alive);
}

bool PopulationRecord::Update(const History& history, const BoardState& board, int64_t most) {
    const int64_t behind = history.GenerationsBehind();
    const int64_t count = behind + history.GenerationsAhead() + 1;
    const auto size = static_cast<int64_t>(figures_.size());
    // Another segment shows in its count, or in the figures it has where the
    // record has some.
    bool same = size <= count && (size <= behind || figures_[behind].alive == AliveCells(board));
    if (same && size > 0) {
        history.VisitGenerations(0, 0, [&](const BoardState& start) {
            same = AliveCells(start) == figures_[0].alive;
            return false;
        });
    }
    const bool changed = current_ != behind || !same || size != count;
    current_ = behind;
    segmentSize_ = count;
    if (!same || figures_.empty()) {
        figures_.clear();
        mostAlive_ = 0;
        history.VisitGenerations(0, 0, [&](const BoardState& start) {
            last_ = start;
            return false;
        });
        Count(last_);
        --most;
    }
    // A generation follows from the one before it alone, exactly as the
    // history recomputes it.
    for (; most > 0 && static_cast<int64_t>(figures_.size()) < count; --most) {
        ComputeNextGeneration(last_);
        CommitNext(last_);
        Count(last_);
    }
    return changed;
}

}  // namespace life
