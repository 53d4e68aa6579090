// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>

namespace life {

// Keeps a run from showing more than three new boards a second, the most that
// photosensitive users can bear: a board may reach the screen only when
// MinimumInterval has passed since the last one did. Boards shown on their
// own (a step, an edit, Back) count as shown but are never held back.
class FlashLimit {
public:
    using Clock = std::chrono::steady_clock;
    // A little over a third of a second: GIF's nearest step above it, so that a
    // rendered animation and the window agree.
    static constexpr std::chrono::milliseconds MinimumInterval{340};

    // Whether a run's new board may be shown at now, without counting it.
    bool Due(Clock::time_point now = Clock::now()) const { return !shown_ || now - last_ >= MinimumInterval; }
    // Whether a run's new board may be shown at now; if so it counts as shown.
    bool Take(Clock::time_point now = Clock::now()) {
        if (!Due(now)) return false;
        Shown(now);
        return true;
    }
    void Shown(Clock::time_point now = Clock::now()) {
        last_ = now;
        shown_ = true;
    }

private:
    Clock::time_point last_{};
    bool shown_ = false;
};

}  // namespace life
