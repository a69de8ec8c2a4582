// Pen and mouse input: strokes and view gestures.
//
// The tablet, per processed packet (f = the button word's low 16 bits, |2
// with Ctrl, else |4 with Shift; "changed" = the button word differs from
// the previous packet's):
//
//   mode        event                  condition      -> actions                        mode
//   none        changed, f = 1         -              -> undo snapshot, lastPoint = p   draw
//   draw        changed, f = 1         -              -> lastPoint = p                  draw
//   move, zoom  changed, f = 1         -              -> lastPoint = p                  (kept)
//   any         changed, f = 3         was draw       -> "stroke end", lastPoint = p    move
//   any         changed, f = 3         otherwise      -> lastPoint = p                  move
//   any         changed, f = 5         was draw       -> "stroke end", lastPoint = p    zoom
//   any         changed, f = 5         otherwise      -> lastPoint = p                  zoom
//   any         changed, other f       was draw       -> tap dot, "stroke end"          none
//   any         changed, other f       otherwise      -> lastPoint = p                  none
//   any         unchanged, word 0      -              -> -                              none
//   draw        moved beyond dead zone pressure > 0   -> add the sample, fill its piece draw
//   move        moved beyond dead zone -              -> pan by the movement            move
//   zoom        moved beyond dead zone -              -> rotate by dx, zoom by dy       zoom
//
// The eraser end, whatever the tool and the buttons (samples without pull-back
// or dead zone; the disc's radius is the pen's at the sample's pressure):
//
//   mode        event                  condition      -> actions                        mode
//   draw        eraser touches         the pen's tip  -> "stroke end", take the page    erase
//                                      was down
//   other       eraser touches         -              -> take the page                  erase
//   erase       eraser touches         strokes moved  -> drop the marks, full redraw,   erase
//                                      to other places   take the page afresh
//   erase       eraser touches         other edit     -> take the page again, marks     erase
//                                      (view, colour)    kept by place
//   erase       eraser touches         -              -> mark what the disc swept,      erase
//                                                        shown faded
//   erase       eraser lifts, or a     something      -> undo snapshot, the marked      none
//               sample of the pen's    marked, no        strokes go, full redraw
//               own end                stroke moved
//   erase       the same               strokes moved  -> full redraw (marks unused)     none
//   erase       the same               nothing marked -> -                              none
//
// "Strokes moved to other places": an edit other than a view change or a
// colour (an undo, a deletion, a stroke), which may leave another stroke at
// a marked place (structureCount_). A full redraw while erasing shows the
// marks faded again.
//
// A pen without ink shows its fill: the whole shape is drawn again instead
// of the newest piece. With the Select tool, the strokes the shape being
// drawn already has are set aside when a gesture starts to draw (the lasso
// takes their place) and come back at its "stroke end".
//
// The mouse (the mode stays as it is after a release):
//
//   event       condition                  -> actions                                 mode  capture
//   press       right or middle held       -> snapshot                                move  taken
//   press       Ctrl                       -> snapshot                                draw  -
//   press       Alt                        -> snapshot, pick the colours under it     draw  -
//   press       Shift                      -> snapshot, a point at lastPoint and one   draw  taken
//                                             here (a straight segment)
//   press       plain                      -> snapshot, a point here                  draw  taken
//   move        no capture                 -> -                                       -     -
//   move        move, middle held          -> rotate and zoom (Shift: stretch)        move  held
//   move        move, otherwise            -> pan                                     move  held
//   move        draw, moved                -> a point here, its piece drawn (Shift:    draw  held
//                                             replaces the last, the shape redrawn)
//   release     -                          -> "stroke end"                            - released
#include <cmath>
#include <numbers>

#include "canvas/canvas_view.h"
#include "host/keys.h"
#include "model/stroke.h"

namespace penwick {

namespace {
constexpr uint32_t kTipOnly = 1;
constexpr uint32_t kPanButtons = 3;
constexpr uint32_t kZoomButtons = 5;
constexpr double kRadiansPerPixel = -std::numbers::pi / 1920;
constexpr double kZoomPerPixel = -0.025;
constexpr double kStretchPerPixel = 0.025;
constexpr float kMousePressure = 1.0f;
constexpr uint32_t kLassoColour = 0xFF0000;
// How long after the pen left touches are still taken for the palm.
constexpr int64_t kPalmMilliseconds = 500;

Vec3 pointOf(host::LParam at) {
    return {float(host::pointX(at)), float(host::pointY(at)), kMousePressure};
}

bool keyDown(int key) {
    return host::instance().isKeyDown(key);
}

// Rotates by dx and zooms by dy pixels of movement about c.
Transform3D rotateAndZoomAbout(Vec3d c, double dx, double dy) {
    Transform3D t = Transform3D::identity();
    t.thenTranslate({-c.x, -c.y, 0});
    t.thenRotate(dx * kRadiansPerPixel);
    t.thenScale(std::exp2(dy * kZoomPerPixel));
    t.thenTranslate(c);
    return t;
}

// Stretches x by dx and y by dy pixels of movement about c.
Transform3D stretchAbout(Vec3d c, double dx, double dy) {
    Transform3D t = Transform3D::identity();
    t.thenTranslate({-c.x, -c.y, 0});
    t.thenScale(Vec3{float(std::exp2(dx * kStretchPerPixel)),
                     float(std::exp2(dy * kStretchPerPixel)), 1.0f});
    t.thenTranslate(c);
    return t;
}
}  // namespace

void CanvasView::openTablet() {
    tabletContext = host::instance().openTablet(handle());
    // A host without tablet input at all; the mouse still draws. (With no
    // pen attached the context opens all the same, and nothing is said.)
    if (tabletContext == host::kNoTablet)
        host::instance().messageBox(handle(), " Could Not Open Tablet Context.", "", 0);
}

// ---- The tablet ---------------------------------------------------------------

void CanvasView::onTabletPacket(host::WParam serial, host::LParam context) {
    host::Host& h = host::instance();
    host::TabletPacket packet;
    if (!h.tabletPacket(host::TabletContext(context), serial, packet)) return;
    // When drawing fell behind, a move counts as the newest of the moves
    // queued behind it: the pen's position now, not its way there. A packet
    // that changes the buttons (the tip touching or lifting, a barrel
    // button) is neither passed over nor moved, so quick strokes stay apart
    // and each begins and ends where the pen did.
    host::Message newer;
    host::TabletPacket next;
    while (packet.buttons == previousTabletButtons &&
           h.peekMessage(newer, handle(), host::WT_PACKET, host::WT_PACKET, false) &&
           h.tabletPacket(host::TabletContext(newer.lParam), newer.wParam, next) &&
           next.buttons == packet.buttons && next.eraser == packet.eraser) {
        h.peekMessage(newer, handle(), host::WT_PACKET, host::WT_PACKET, true);
        packet = next;
        ++tabletCounts.coalesced;
    }
    ++tabletCounts.processed;

    const double x = double(packet.x) / host::kTabletExtent;
    const double y = double(packet.y) / host::kTabletExtent;
    // With pressure sensing off every sample has the same width, whatever
    // the curve.
    const bool usePressure = (options & kUsePressure) != 0;
    double sensed = tabletPressure(packet.normalPressure, usePressure);
    if (usePressure) sensed = curvedPressure(sensed, pressureCurve_);
    const auto pressure = float(sensed);
    // The tablet's area is the client area widened by the margin, y up.
    const host::Rect client = h.clientRect(handle());
    const double m = host::kTabletMargin;
    const double px = (client.right + m) * x - m * (1 - x);
    const double py = (client.bottom + m) * (1 - y) - m * y;
    // The pointer follows the pen by itself on this desktop; no warp.

    // The eraser end erases whatever the tool; when it lifts, or the pen's
    // own end comes back, what it touched goes.
    if (packet.eraser || interactionMode == InteractionMode::erase) {
        const bool touching = packet.eraser && (packet.buttons & kTipOnly) != 0;
        eraserPacket(touching, Vec3{float(px), float(py), pressure});
        previousTabletButtons = packet.buttons;
        if (packet.eraser) return;
        // The pen's end: its packet is taken as one after a lift.
        previousTabletButtons = 0;
    }

    if (packet.buttons != previousTabletButtons) {
        uint32_t f = packet.buttons & 0xFFFF;
        if (keyDown(host::VK_CONTROL))
            f |= 2;
        else if (keyDown(host::VK_SHIFT))
            f |= 4;
        InteractionMode mode = InteractionMode::none;
        if (f == kPanButtons) {
            mode = InteractionMode::move;
        } else if (f == kZoomButtons) {
            mode = InteractionMode::zoom;
        } else if (f == kTipOnly) {
            mode = interactionMode;
            if (mode == InteractionMode::none) {
                history.takeSnapshot(sketch);
                beginLasso();
                mode = InteractionMode::draw;
                tap_ = {tool == Tool::draw, Vec3{float(px), float(py), pressure}};
            }
        }
        if (mode != interactionMode && interactionMode == InteractionMode::draw) {
            // A tap that never moved leaves its dot, as a mouse click does,
            // once the tip lifts; a barrel button pressed before the pen
            // moved starts a pan or a zoom and leaves nothing.
            if (tap_.pending && mode == InteractionMode::none) {
                if (const auto w = tabletSampleRadius(tap_.at.z, penSize)) {
                    sketch.addSample(tap_.at.x, tap_.at.y, *w);
                    edited();
                }
            }
            tap_.pending = false;
            execute("stroke end");
        }
        interactionMode = mode;
        lastPoint = {float(px), float(py), pressure};
        previousTabletButtons = packet.buttons;
    } else if (packet.buttons == 0) {
        interactionMode = InteractionMode::none;
    }
    if (interactionMode == InteractionMode::draw && tap_.pending)
        tap_.at.z = std::max(tap_.at.z, pressure);

    // The stored point trails the pen by its radius, so a stroke ends where
    // the tip's edge was rather than overshooting it.
    const double r = pressure * penSize;
    double ux = lastPoint.x - px, uy = lastPoint.y - py;
    const double len = std::sqrt(ux * ux + uy * uy);
    if (len > 0) {
        ux /= len;
        uy /= len;
    } else {
        ux = uy = 0;
    }
    Vec3 p{float(px + r * ux), float(py + r * uy), pressure};
    const double dx = p.x - lastPoint.x, dy = p.y - lastPoint.y, dz = p.z - lastPoint.z;
    if (dx * dx + dy * dy + dz * dz < (r / 2) * (r / 2)) p = lastPoint;

    if (interactionMode != InteractionMode::none &&
        !(p.x == lastPoint.x && p.y == lastPoint.y && p.z == lastPoint.z)) {
        if (interactionMode == InteractionMode::move) {
            Transform3D t = Transform3D::identity();
            t.thenTranslate({double(p.x) - lastPoint.x, double(p.y) - lastPoint.y, 0});
            applyView(t);
        } else if (interactionMode == InteractionMode::zoom) {
            applyView(rotateAndZoomAbout(clientCentre(), double(p.x) - lastPoint.x,
                                         double(p.y) - lastPoint.y));
        } else {
            tabletDraw(p);
            p = lastPoint;  // tabletDraw moved it on
        }
    }
    lastPoint = p;
}

// One sample of a tablet stroke: smoothed when asked, added, and only the
// newest piece of the outline drawn.
void CanvasView::tabletDraw(Vec3 p) {
    if (options & kSmooth) {
        const double dx = p.x - lastPoint.x, dy = p.y - lastPoint.y, dz = p.z - lastPoint.z;
        const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
        const double t = std::max(0.25, std::min(1.0, 0.0625 * d));
        p = Vec3{float(lastPoint.x + t * dx), float(lastPoint.y + t * dy),
                 float(lastPoint.z + t * dz)};
    }
    if (const auto w = tabletSampleRadius(p.z, penSize)) {
        sketch.addSample(p.x, p.y, *w);
        edited();
        tap_.pending = false;
        if (tool == Tool::draw && sketch.current.colour < 0) {
            // Only the fill shows, and a fill is the whole shape's.
            discardPreview(false);
            drawShapeToPreview(sketch.shapeForDrawing(-1));
        } else {
            const uint32_t colour =
                tool == Tool::draw ? uint32_t(sketch.current.colour) & 0xFFFFFF : kLassoColour;
            drawNewestPieces(colour);
        }
    }
    lastPoint = p;
}

// ---- The eraser ---------------------------------------------------------------

namespace {
// How much of a stroke about to be erased still shows under the eraser.
constexpr double kErasedShows = 0.25;
}  // namespace

void CanvasView::eraserPacket(bool touching, Vec3 p) {
    if (!touching) {
        if (interactionMode == InteractionMode::erase) finishErasing();
        lastPoint = p;
        return;
    }
    if (interactionMode != InteractionMode::erase) {
        // A stroke of the pen's own end whose tip never lifted ends first,
        // as when its tip lifts. (After a mouse stroke the mode is still
        // draw, but that stroke has ended.)
        if (interactionMode == InteractionMode::draw && (previousTabletButtons & kTipOnly) != 0) {
            tap_.pending = false;
            execute("stroke end");
        }
        interactionMode = InteractionMode::erase;
        eraser_.take(sketch);
        eraser_.takenAt = editCount_;
        eraser_.structureAt = structureCount_;
        lastPoint = p;
    } else if (followPageWhileErasing()) {
        // What was shown faded shows as it is again.
        redrawAll();
    }
    // The disc's radius is the pen's at this pressure.
    if (const auto r = tabletSampleRadius(p.z, penSize)) {
        // Covered by the paper, the strokes about to go show faded.
        for (const Path& outline : eraser_.sweep({lastPoint.x, lastPoint.y}, {p.x, p.y}, *r))
            fillPathToPreview(outline, sketch.background, 1.0 - kErasedShows);
    }
    lastPoint = p;
}

bool CanvasView::followPageWhileErasing() {
    if (eraser_.structureAt != structureCount_) {
        // An undo, a deletion, a stroke: a place may now hold another
        // stroke, so the marks would remove what was never touched.
        const bool dropped = eraser_.hasMarks();
        eraser_.take(sketch);
        eraser_.takenAt = editCount_;
        eraser_.structureAt = structureCount_;
        return dropped;
    }
    if (eraser_.takenAt != editCount_) {
        // The view, the selection moved with it, a colour: the same strokes
        // at the same places, perhaps elsewhere in the window.
        eraser_.retake(sketch);
        eraser_.takenAt = editCount_;
    }
    return false;
}

void CanvasView::showErasedFaded() {
    if (eraser_.structureAt == structureCount_) {
        // Taken again even without an edit, as a resize changes the window's
        // fit; the full redraw costs more.
        eraser_.retake(sketch);
        eraser_.takenAt = editCount_;
    } else {
        followPageWhileErasing();  // the marks go; the preview is empty already
    }
    for (const Path& outline : eraser_.markedOutlines())
        fillPathToPreview(outline, sketch.background, 1.0 - kErasedShows);
}

void CanvasView::finishErasing() {
    interactionMode = InteractionMode::none;
    // Marks taken before an edit that moved strokes to other places name
    // other strokes now: they go unused, and what they showed faded shows
    // as it is.
    if (eraser_.structureAt != structureCount_) {
        if (eraser_.hasMarks()) redrawAll();
    } else if (eraser_.hasMarks()) {
        history.takeSnapshot(sketch);
        sketch.removeStrokes(eraser_.marked());
        markModified();
        redrawAll();
    }
    eraser_ = StrokeEraser();
}

// The ink reaches the nib: the piece that closes through the newest sample
// is drawn too, and taken back when the next sample replaces it; the piece
// before it stays. Both cost the same however long the stroke.
void CanvasView::drawNewestPieces(uint32_t colour) {
    const host::Rect back = buffers.takeBackNibPiece();
    if (!back.isEmpty()) invalidate(back, false);
    fillPathToPreview(sketch.newestPieceForDrawing(-2), colour);
    const host::Rect nib = buffers.drawNibPiece(sketch.newestPieceForDrawing(-1), colour);
    if (!nib.isEmpty()) invalidate(nib, false);
}

// ---- The mouse ----------------------------------------------------------------

// While the pen is near the screen, the palm resting on it must not draw:
// mouse input the system made from a touch is not taken then.
bool CanvasView::touchIgnored() const {
    const host::Host& h = host::instance();
    return h.mouseFromTouch() && h.penNearWithin(kPalmMilliseconds);
}

void CanvasView::onMouseDown(host::WParam flags, host::LParam at) {
    host::Host& h = host::instance();
    history.takeSnapshot(sketch);
    const Vec3 p = pointOf(at);
    interactionMode = InteractionMode::draw;
    if (flags & (host::MK_RBUTTON | host::MK_MBUTTON)) {
        interactionMode = InteractionMode::move;
        h.setCapture(handle());
    } else if (flags & host::MK_CONTROL) {
        // Only the snapshot.
    } else if (keyDown(host::VK_MENU)) {
        const int32_t i = shapeAt(p.x, p.y);
        if (i == -1) return;
        sketch.current.colour = sketch.shapes[i].colour;
        sketch.current.fillColour = sketch.shapes[i].fillColour;
        edited();
        invalidate(h.clientRect(handle()), false);
    } else {
        beginLasso();
        const double w = mouseSampleRadius(penSize);
        if (flags & host::MK_SHIFT) sketch.addSample(lastPoint.x, lastPoint.y, w);
        sketch.addSample(p.x, p.y, w);
        edited();
        discardPreview(false);
        drawShapeToPreview(sketch.shapeForDrawing(-1));
        h.setCapture(handle());
    }
    lastPoint = p;
}

void CanvasView::onMouseMove(host::WParam flags, host::LParam at) {
    if (host::instance().captureWindow() != handle()) return;
    const Vec3 p = pointOf(at);
    const double dx = double(p.x) - lastPoint.x, dy = double(p.y) - lastPoint.y;
    float pressure = p.z;
    if (interactionMode == InteractionMode::move) {
        if (flags & host::MK_MBUTTON) {
            applyView(flags & host::MK_SHIFT ? stretchAbout(clientCentre(), dx, dy)
                                             : rotateAndZoomAbout(clientCentre(), dx, dy));
        } else {
            Transform3D t = Transform3D::identity();
            t.thenTranslate({dx, dy, 0});
            applyView(t);
        }
    } else {
        pressure = float(0.1 * std::sqrt(dx * dx + dy * dy));
        if (pressure > 0) {
            const double w = mouseSampleRadius(penSize);
            const bool rubberBand = flags & host::MK_SHIFT;
            if (rubberBand) sketch.removeLastPoint();
            sketch.addSample(p.x, p.y, w);
            edited();
            if (rubberBand || sketch.current.colour < 0) {
                // The segment moved, or only the fill shows: the whole shape.
                const Shape drawn = sketch.shapeForDrawing(-1);
                discardPreview(false);
                drawShapeToPreview(drawn);
            } else {
                // As the pen does: the newest pieces, at one cost however
                // long the stroke. The stroke's end draws the whole shape.
                drawNewestPieces(uint32_t(sketch.current.colour) & 0xFFFFFF);
            }
        }
    }
    lastPoint = {p.x, p.y, pressure};
}

void CanvasView::onMouseUp() {
    execute("stroke end");
    host::instance().releaseCapture();
}

void CanvasView::onWheel(int delta) {
    scaleBy(std::exp2(delta / 60.0));
}

void CanvasView::onViewGesture(host::WParam serial) {
    host::ViewGesture g;
    if (!host::instance().viewGesture(serial, g)) return;
    Transform3D t = Transform3D::identity();
    t.thenTranslate({-g.centreX, -g.centreY, 0});
    // Clockwise on the screen (y down) is a negative angle here.
    if (g.rotation != 0) t.thenRotate(-g.rotation);
    if (g.scale != 1 && std::isfinite(g.scale) && g.scale > 0) t.thenScale(g.scale);
    t.thenTranslate({g.centreX + g.panX, g.centreY + g.panY, 0});
    applyView(t);
}

}  // namespace penwick
