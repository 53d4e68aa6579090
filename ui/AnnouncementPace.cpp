// SPDX-License-Identifier: GPL-3.0-or-later
#include "AnnouncementPace.h"
#include "FramePace.h"

AnnouncementPace::AnnouncementPace(std::function<void()> announce) : announce_(std::move(announce)) {
    later_.setSingleShot(true);
    QObject::connect(&later_, &QTimer::timeout, [this] { Announce(); });
}

void AnnouncementPace::changed() {
    if (!since_.isValid() || since_.elapsed() >= FrameMilliseconds) {
        Announce();
    } else if (!later_.isActive()) {
        later_.start(static_cast<int>(FrameMilliseconds - since_.elapsed()));
    }
}

void AnnouncementPace::Announce() {
    later_.stop();
    since_.restart();
    announce_();
}
