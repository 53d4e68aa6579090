// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <functional>

// Lets what screen readers are told through at most once a display frame: a
// change comes out at once when a frame has passed since the last one, else
// when the frame ends, so the last change is always told.
class AnnouncementPace {
public:
    explicit AnnouncementPace(std::function<void()> announce);
    void changed();

private:
    void Announce();

    std::function<void()> announce_;
    QElapsedTimer since_;
    QTimer later_;
};
