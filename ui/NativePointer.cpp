// SPDX-License-Identifier: GPL-3.0-or-later
#include "NativePointer.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#ifdef LIFE_XCB
#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <cstring>
#include <vector>
#endif

namespace {

#ifdef LIFE_XCB

// The last press and the last move the X server sent, in device pixels of
// the window they went to.
struct NativeEvent {
    bool valid = false;
    uint32_t window = 0, time = 0;
    qreal x = 0, y = 0;
};

class XcbPointer : public QObject, public QAbstractNativeEventFilter {
public:
    XcbPointer() {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (!x11) return;
        const char name[] = "XInputExtension";
        xcb_connection_t* connection = x11->connection();
        if (auto* reply = xcb_query_extension_reply(
                connection, xcb_query_extension(connection, std::strlen(name), name), nullptr)) {
            if (reply->present) xinputOpcode_ = reply->major_opcode;
            std::free(reply);
        }
        qGuiApp->installNativeEventFilter(this);
        qGuiApp->installEventFilter(this);
    }

    void Follow(QWidget* widget) { followed_.push_back(widget); }

    // Qt picks the widget under a rounded position: a press on the last device
    // pixels of a followed widget goes to the one beside it. It is sent on to
    // the followed widget, at the exact position.
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseMove) return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        auto* widget = qobject_cast<QWidget*>(receiver);
        if (!widget || !mouse->spontaneous()) return false;
        for (QWidget* target : followed_) {
            if (!target || target == widget || target->window() != widget->window()) continue;
            const std::optional<QPointF> at = NativePosition(*mouse, *target);
            if (!at || !QRectF(target->rect()).contains(*at)) continue;
            QMouseEvent exact(mouse->type(), *at, target->mapToGlobal(*at), mouse->button(), mouse->buttons(),
                              mouse->modifiers());
            QCoreApplication::sendEvent(target, &exact);
            return true;
        }
        return false;
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        switch (event->response_type & 0x7f) {
            case XCB_BUTTON_PRESS: Keep(press, *static_cast<const xcb_button_press_event_t*>(message)); break;
            case XCB_MOTION_NOTIFY: Keep(move, *static_cast<const xcb_motion_notify_event_t*>(message)); break;
            case XCB_GE_GENERIC: {
                const auto* ge = static_cast<const xcb_ge_generic_event_t*>(message);
                if (xinputOpcode_ < 0 || ge->extension != xinputOpcode_) break;
                // Presses and moves share one layout; positions are 16.16 fixed point.
                const auto* xi = static_cast<const xcb_input_button_press_event_t*>(message);
                if (ge->event_type == XCB_INPUT_BUTTON_PRESS) Keep(press, *xi);
                if (ge->event_type == XCB_INPUT_MOTION) Keep(move, *xi);
                break;
            }
        }
        return false;
    }

    NativeEvent press, move;

private:
    template <typename CoreEvent>
    static void Keep(NativeEvent& kept, const CoreEvent& e) {
        kept = {true, e.event, e.time, qreal(e.event_x), qreal(e.event_y)};
    }
    static void Keep(NativeEvent& kept, const xcb_input_button_press_event_t& e) {
        kept = {true, e.event, e.time, e.event_x / 65536.0, e.event_y / 65536.0};
    }

    int xinputOpcode_ = -1;
    std::vector<QPointer<QWidget>> followed_;
};

XcbPointer* Pointer() {
    static XcbPointer* pointer = QGuiApplication::platformName() == QLatin1String("xcb") ? new XcbPointer : nullptr;
    return pointer;
}

#endif

}  // namespace

void FollowNativePointer(QWidget* widget) {
#ifdef LIFE_XCB
    if (XcbPointer* pointer = Pointer()) pointer->Follow(widget);
#else
    (void)widget;
#endif
}

std::optional<QPointF> NativePosition(const QMouseEvent& event, const QWidget& widget) {
#ifdef LIFE_XCB
    XcbPointer* pointer = Pointer();
    if (!pointer || !event.spontaneous()) return std::nullopt;
    const NativeEvent& native = event.type() == QEvent::MouseMove ? pointer->move : pointer->press;
    const QWindow* window = widget.window()->windowHandle();
    if (!native.valid || !window || native.window != window->winId() || native.time != event.timestamp())
        return std::nullopt;
    const qreal ratio = window->devicePixelRatio();
    return QPointF(native.x / ratio, native.y / ratio) - QPointF(widget.mapTo(widget.window(), QPoint(0, 0)));
#else
    (void)event;
    (void)widget;
    return std::nullopt;
#endif
}
