// SPDX-License-Identifier: GPL-3.0-or-later
#include "Fate.h"

#include <algorithm>
#include <bit>

namespace life {

namespace {

constexpr size_t MostCheckpoints = 1024;

}  // namespace

FateSearch::FateSearch(const BoardState& board) : counter_(board.IterationCount), line_(board) {
    tortoise_ = line_.Second();
    Remember(1, tortoise_);
    hare_.Reset(tortoise_);
    hare_.Advance(line_);
}

void FateSearch::Remember(int64_t index, const LiveCells& cells) {
    if (index % spacing_ != 1 % spacing_) return;
    if (checkpoints_.size() == MostCheckpoints) {
        // Keep every second one: the spacing doubles, the memory stays put.
        size_t kept = 0;
        for (size_t i = 0; i < checkpoints_.size(); i += 2) checkpoints_[kept++] = checkpoints_[i];
        checkpoints_.resize(kept);
        spacing_ *= 2;
        if (index % spacing_ != 1 % spacing_) return;
    }
    checkpoints_.push_back({index, cells});
}

int64_t FateSearch::RuledOut() const {
    if (result_) return result_->start - counter_ + result_->period - 1;
    // Brent's search stops in the first round whose tortoise has reached the
    // cycle and whose power reaches the period, so every round before this
    // one had G + P above its power. Once the period is known, G + P ≥ P.
    return phase_ == Phase::Period ? std::max<int64_t>(power_ / 2 - 1, 0) : period_ - 1;
}

bool FateSearch::Advance(int64_t generations) {
    if (result_) return true;
    int64_t budget = generations;
    if (phase_ == Phase::Period && !StepBrent(budget)) return false;
    return StepStart(budget);
}

bool FateSearch::StepBrent(int64_t& budget) {
    int64_t length = hareIndex_ - tortoiseIndex_;
    while (!(tortoise_ == hare_.Cells())) {
        if (budget <= 0) return false;
        if (power_ == length) {
            tortoise_ = hare_.Cells();
            tortoiseIndex_ = hareIndex_;
            power_ *= 2;
            length = 0;
        }
        hare_.Advance(line_);
        ++hareIndex_;
        ++length;
        --budget;
        Remember(hareIndex_, hare_.Cells());
    }
    period_ = length;
    phase_ = Phase::Start;
    // The cycle begins at or before the tortoise. Checkpoints at or before
    // it are searched by halves when that is cheaper than walking from
    // generation 1: each probe costs a period, the walk twice the distance.
    size_t count = 0;
    while (count < checkpoints_.size() && checkpoints_[count].index <= tortoiseIndex_) ++count;
    const int64_t probes = std::bit_width(count);
    lo_ = 0;
    hi_ = static_cast<int64_t>(count);
    probing_ = count > 1 && probes * period_ + 2 * spacing_ < period_ + 2 * tortoiseIndex_;
    if (probing_) {
        lo_ = -1;
        mid_ = (lo_ + hi_) / 2;
        BeginFrom(mid_);
    } else {
        BeginFrom(0);
    }
    return true;
}

void FateSearch::BeginFrom(int64_t checkpoint) {
    lead_.Reset(checkpoints_[checkpoint].cells);
    trail_.Reset(checkpoints_[checkpoint].cells);
    leadIndex_ = checkpoints_[checkpoint].index;
    ahead_ = 0;
}

bool FateSearch::StepStart(int64_t& budget) {
    for (;;) {
        for (; ahead_ < period_; ++ahead_, --budget) {
            if (budget <= 0) return false;
            trail_.Advance(line_);
        }
        if (!probing_) break;
        // Once a generation equals the one a period later, every later one does.
        (lead_.Cells() == trail_.Cells() ? hi_ : lo_) = mid_;
        if (hi_ - lo_ > 1) {
            mid_ = (lo_ + hi_) / 2;
            BeginFrom(mid_);
        } else {
            probing_ = false;
            BeginFrom(std::max<int64_t>(lo_, 0));
        }
    }
    while (!(lead_.Cells() == trail_.Cells())) {
        if (budget <= 0) return false;
        lead_.Advance(line_);
        trail_.Advance(line_);
        ++leadIndex_;
        budget -= 2;
    }
    Finish();
    return true;
}

// The walk found the first generation from 1 on that is in the cycle. The
// board itself is in it too when the cycle's last generation equals it.
void FateSearch::Finish() {
    int64_t start = leadIndex_;
    LiveCells settled = lead_.Cells();
    if (start == 1) {
        LiveWalk last;
        last.Reset(checkpoints_.front().cells);
        for (int64_t i = 1; i < period_; ++i) last.Advance(line_);
        if (last.Cells() == line_.First()) {
            start = 0;
            settled = line_.First();
        }
    }
    result_ = Fate{counter_ + start, period_, settled};
    checkpoints_.clear();
    checkpoints_.shrink_to_fit();
}

std::optional<Fate> FindFate(const BoardState& board, int64_t limit) {
    FateSearch search(board);
    constexpr int64_t Slice = int64_t{1} << 20;
    while (!search.Advance(Slice))
        if (search.RuledOut() >= limit) return std::nullopt;
    const Fate& fate = *search.Result();
    if (fate.start - board.IterationCount + fate.period > limit) return std::nullopt;
    return fate;
}

}  // namespace life
