// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// About one frame of a 60 Hz screen: what the window's timers wait between
// updates that a person watches.
inline constexpr int FrameMilliseconds = 16;
