#include "Population.h"

#include <algorithm>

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

void PopulationRecord::CountFrom(const History& history, int64_t first, int64_t last) {
    bool seeded = first > 0;  // the generation before first gives births and deaths
    history.VisitGenerations(seeded ? first - 1 : first, last, [&](const BoardState& board) {
        const int32_t alive = board.AliveValue();
        PopulationFigures figures;
        std::vector<uint8_t>& flags = before_;
        flags.resize(GridSize * GridSize);
        uint8_t* flag = flags.data();
        for (const auto& column : board.CurrentGrid)
            for (const int32_t value : column) {
                const uint8_t now = value == alive;
                figures.alive += now;
                figures.born += now & (*flag ^ 1);
                figures.died += *flag & (now ^ 1);
                *flag++ = now;
            }
        if (seeded) {
            seeded = false;  // only the flags were wanted
            return true;
        }
        if (figures_.empty()) figures.born = figures.died = 0;
        figures_.push_back(figures);
        mostAlive_ = std::max(mostAlive_, figures.alive);
        return true;
    });
}

bool PopulationRecord::Update(const History& history, const BoardState& board) {
    const int64_t behind = history.GenerationsBehind();
    const int64_t count = behind + history.GenerationsAhead() + 1;
    const auto size = static_cast<int64_t>(figures_.size());
    // Another segment shows in its count, or in the figures it has where the
    // record has some.
    bool same = size <= count && (size <= behind || figures_[behind].alive == AliveCells(board));
    if (same && size > 0) {
        bool first = true;
        history.VisitGenerations(0, 0, [&](const BoardState& start) {
            first = AliveCells(start) == figures_[0].alive;
            return false;
        });
        same = first;
    }
    const bool moved = current_ != behind;
    current_ = behind;
    if (same && size == count) return moved;
    if (!same) {
        figures_.clear();
        mostAlive_ = 0;
    }
    CountFrom(history, static_cast<int64_t>(figures_.size()), count - 1);
    return true;
}

}  // namespace life
