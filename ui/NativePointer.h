// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointF>
#include <optional>

class QMouseEvent;
class QWidget;

// Where a mouse press or move fell in `widget`, in logical pixels, from the
// window system's own event where Qt's position has lost precision: under
// X11 at a scale factor Qt rounds each position to a whole logical pixel.
// Nothing where the native event is unknown (another platform, a synthetic
// event); the caller then takes the event's position.
// Starts following the window system's pointer events for `widget`; call
// before the first press that needs NativePosition. A press Qt gives another
// widget of the window though it fell on `widget` is sent on to `widget`.
void FollowNativePointer(QWidget* widget);

std::optional<QPointF> NativePosition(const QMouseEvent& event, const QWidget& widget);
