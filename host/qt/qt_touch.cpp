// The Qt host: fingers and touchpads. Two fingers on a touch screen, a
// touchpad's pinch and twist, and its two-finger scrolling become view
// gestures (WM_GESTURE); one finger on a touch screen is a mouse with its
// left button, marked as made by a touch so that the palm rule can pass it
// over. That finger's press is held back until it has moved or stayed alone
// for a moment, so that the first finger of two leaves no dot.
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QTouchEvent>
#include <QWheelEvent>
#include <QWidget>
#include <cmath>
#include <numbers>

#include "host/qt/qt_host.h"
#include "host/qt/qt_surface.h"

namespace host::qt {

namespace {

// A touchpad's scrolling without pixel distances, in pixels per step of the
// wheel's 120.
constexpr double kPixelsPerWheelStep = 40;
// A finger alone on a touch screen draws once it has moved this far (in the
// toolkit's pixels) or stayed alone this long; a second finger before then
// makes a view gesture of both and nothing is drawn.
constexpr double kFingerDrawsAfterPixels = 8;
constexpr quint64 kFingerDrawsAfterMs = 100;

Point pointOf(const QPointF& p) {
    const QPoint q = p.toPoint();
    return {q.x(), q.y()};
}

bool onScreen(const QInputEvent& e) {
    return e.device() && e.device()->type() == QInputDevice::DeviceType::TouchScreen;
}

}  // namespace

bool QtHost::touchEvent(CoreWindow& w, QEvent* event) {
    auto* e = static_cast<QTouchEvent*>(event);
    // Taken, so that Qt makes no mouse input of it: one finger becomes the
    // mouse here.
    e->accept();
    if (!takesInput(w.handle)) return true;
    const double k = clientScale(w);
    const bool screen = onScreen(*e);
    std::vector<const QEventPoint*> down;
    if (event->type() != QEvent::TouchCancel)
        for (const QEventPoint& p : e->points())
            if (p.state() != QEventPoint::Released) down.push_back(&p);
    InputState state;
    state.valid = true;
    state.shift = e->modifiers() & Qt::ShiftModifier;
    state.control = e->modifiers() & Qt::ControlModifier;
    state.alt = e->modifiers() & Qt::AltModifier;
    state.fromTouch = screen;

    auto finger = [&](std::uint32_t message, QPointF at, const QPointF& global) {
        const Window target = find(captureWindow()) ? captureWindow() : w.handle;
        state.left = message != WM_LBUTTONUP;
        const Point p = pointOf(at * k);
        postInput(target, message, state.mouseFlags(), makeLParam(p.x, p.y), state,
                  pointOf(global));
    };
    if (down.size() != 1) {
        // A lone finger lifted before its press was sent was a tap: its
        // dot, as a click leaves one. Held back when a second finger came.
        if (fingerHeld_ && down.empty() && event->type() != QEvent::TouchCancel) {
            finger(WM_LBUTTONDOWN, fingerLandedAt_, fingerLandedGlobal_);
            fingerAsMouse_ = true;
        }
        fingerHeld_ = false;
        // A second finger that came late ends what the first was drawing.
        // FIXME: that stroke stays on the page; it could be taken back instead.
        if (fingerAsMouse_) {
            finger(WM_LBUTTONUP, fingerAt_, fingerGlobal_);
            fingerAsMouse_ = false;
        }
    }
    if (down.size() == 2) {
        fingersGestured_ = true;
        // From the screen's points: the events a widget is sent need not
        // carry their own place in it.
        const QWidget* client = surfaceOf(w).client;
        const QPointF a = client->mapFromGlobal(down[0]->globalPosition()) * k;
        const QPointF b = client->mapFromGlobal(down[1]->globalPosition()) * k;
        const QPointF centre = (a + b) / 2;
        const QPointF d = b - a;
        const double distance = std::hypot(d.x(), d.y());
        const double angle = std::atan2(d.y(), d.x());
        const int ids[2] = {down[0]->id(), down[1]->id()};
        if (twoFingers_.active && ids[0] == twoFingers_.ids[0] && ids[1] == twoFingers_.ids[1]) {
            ViewGesture g;
            g.centreX = twoFingers_.centre.x();
            g.centreY = twoFingers_.centre.y();
            g.panX = centre.x() - g.centreX;
            g.panY = centre.y() - g.centreY;
            if (twoFingers_.distance > 0 && distance > 0) g.scale = distance / twoFingers_.distance;
            g.rotation = std::remainder(angle - twoFingers_.angle, 2 * std::numbers::pi);
            postViewGesture(w.handle, g, state, pointOf(down[0]->globalPosition()));
        }
        twoFingers_ = {true, {ids[0], ids[1]}, centre, distance, angle};
        return true;
    }
    twoFingers_.active = false;
    if (down.empty()) {
        fingersGestured_ = false;
        return true;
    }
    // One finger on the screen draws, unless it is what is left of a
    // two-finger gesture; on a touchpad the system's pointer is its part.
    if (down.size() == 1 && screen && !fingersGestured_) {
        const QEventPoint& p = *down[0];
        fingerAt_ = surfaceOf(w).client->mapFromGlobal(p.globalPosition());
        fingerGlobal_ = p.globalPosition();
        if (fingerAsMouse_) {
            finger(WM_MOUSEMOVE, fingerAt_, fingerGlobal_);
        } else if (!fingerHeld_) {
            // Its press waits: the finger may be the first of two.
            fingerHeld_ = true;
            fingerLandedAt_ = fingerAt_;
            fingerLandedGlobal_ = fingerGlobal_;
            fingerLandedMs_ = e->timestamp();
        } else {
            const QPointF d = fingerAt_ - fingerLandedAt_;
            const quint64 now = e->timestamp();
            if (std::hypot(d.x(), d.y()) >= kFingerDrawsAfterPixels ||
                (now >= fingerLandedMs_ && now - fingerLandedMs_ >= kFingerDrawsAfterMs)) {
                // A stroke, from where the finger landed.
                fingerHeld_ = false;
                fingerAsMouse_ = true;
                finger(WM_LBUTTONDOWN, fingerLandedAt_, fingerLandedGlobal_);
                finger(WM_MOUSEMOVE, fingerAt_, fingerGlobal_);
            }
        }
    }
    return true;
}

bool QtHost::nativeGestureEvent(CoreWindow& w, QEvent* event) {
    auto* e = static_cast<QNativeGestureEvent*>(event);
    if (!takesInput(w.handle)) return true;
    const double k = clientScale(w);
    const QPointF at = e->position() * k;
    ViewGesture g;
    g.centreX = at.x();
    g.centreY = at.y();
    switch (e->gestureType()) {
        case Qt::ZoomNativeGesture:
            g.scale = 1 + e->value();
            break;
        case Qt::RotateNativeGesture:
            // Degrees, clockwise on the screen.
            // FIXME: the direction is Qt's documented one; not tried on a touchpad.
            g.rotation = e->value() * std::numbers::pi / 180;
            break;
        case Qt::PanNativeGesture:
            g.panX = e->delta().x() * k;
            g.panY = e->delta().y() * k;
            break;
        default:
            return false;
    }
    if (!(g.scale > 0) || !std::isfinite(g.scale)) return true;
    InputState state;
    state.valid = true;
    postViewGesture(w.handle, g, state, pointOf(e->globalPosition()));
    return true;
}

bool QtHost::smoothScroll(CoreWindow& w, const QWheelEvent& e) {
    // A touchpad's scrolling: distances in pixels or scroll phases; a wheel
    // with notches has neither.
    const bool touchpad = e.device() && e.device()->type() == QInputDevice::DeviceType::TouchPad;
    if (e.pixelDelta().isNull() && e.phase() == Qt::NoScrollPhase && !touchpad) return false;
    const double k = clientScale(w);
    // Positive is the paper moving down and right, as scrolling up shows;
    // a system set to natural scrolling has already turned it over.
    const QPointF d = e.pixelDelta().isNull()
                          ? QPointF(e.angleDelta()) * (kPixelsPerWheelStep / 120)
                          : QPointF(e.pixelDelta()) * k;
    if (d.isNull()) return true;  // a phase's beginning or end alone
    if (!takesInput(w.handle)) return true;
    ViewGesture g;
    g.panX = d.x();
    g.panY = d.y();
    InputState state;
    state.valid = true;
    postViewGesture(w.handle, g, state, pointOf(e.globalPosition()));
    return true;
}

}  // namespace host::qt
