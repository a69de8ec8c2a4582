// The canvas's drawing: the full redraw in its three forms, painting the
// buffers into the window, the preview, and the frame time in the title.
#include <cmath>

#include "canvas/canvas_view.h"
#include "canvas/pen_swatch.h"
#include "canvas/shape_picking.h"
#include "canvas/vector_drawing.h"
#include "canvas/view_grid.h"
#include "framework/platform/bitmap.h"
#include "framework/text/format.h"

namespace penwick {

bool CanvasView::platformRendering = false;
int32_t CanvasView::frameTime = 0;

void CanvasView::resizeBuffers(int width, int height) {
    buffers.resize(width, height);
    redrawAll();
}

void CanvasView::redrawAll(host::DeviceContext* dc, double scale) {
    const host::Rect client = host::instance().clientRect(handle());
    sketch.setWindowFit(client.width(), client.height());
    if (dc)
        drawSketchVector(host::instance(), *dc, sketch, scale);
    else if (platformRendering)
        platformRedraw();
    else
        rasterRedraw();
    // The redraw emptied the preview.
    if (!dc && interactionMode == InteractionMode::erase) showErasedFaded();
}

void CanvasView::rasterRedraw() {
    host::Host& h = host::instance();
    const std::int64_t start = h.processMilliseconds();
    buffers.redraw(sketch);
    // Shown before the time is taken, as a person waits for it.
    invalidate(h.clientRect(handle()), true);
    h.updateWindow(handle());

    const auto elapsed = int32_t(h.processMilliseconds() - start);
    if (frameTime == 0) frameTime = elapsed;
    frameTime = int32_t(std::trunc((elapsed + frameTime) * 0.5));
    const host::Window frame = h.parent(handle());
    if (frame != host::kNoWindow) h.setWindowText(frame, format("%d ms/frame", frameTime).view());
}

void CanvasView::showMovedView(const Transform3D& change) {
    // The view moves the selected shapes instead, and the platform's
    // picture is drawn by the platform. A stroke or an eraser under way
    // keeps its ink in the preview, which only a full redraw moves with it.
    if (platformRendering || !isValid() || sketch.selectedShapeCount() > 0 ||
        change == Transform3D::identity())
        return;
    const bool inking =
        interactionMode == InteractionMode::draw || interactionMode == InteractionMode::erase;
    if (inking && strokeInProgress()) return;
    host::Host& h = host::instance();
    buffers.moveView({change.col0.x, change.col0.y, change.col1.x, change.col1.y,
                      change.translation.x, change.translation.y},
                     sketch);
    viewMovedAtMs_ = h.millisecondsSinceStart();
    h.setTimer(handle(), kViewRestTimer, std::uint32_t(kViewRestMs));
    invalidate(h.clientRect(handle()), false);
    h.updateWindow(handle());
}

void CanvasView::platformRedraw() {
    host::Host& h = host::instance();
    ktBitmap* buffer = backBuffer();
    if (buffer && buffer->dc()) {
        host::DeviceContext& dc = *buffer->dc();
        const host::Rect client = h.clientRect(handle());
        const host::Brush paper = h.createSolidBrush(host::fromRgbColour(sketch.background));
        const host::Brush previous = dc.selectBrush(paper);
        dc.fillRect(client);
        dc.selectBrush(previous);
        h.deleteBrush(paper);
        drawSketchVector(h, dc, sketch, 1.0);
        // The platform's picture is the image the pen's strokes are laid
        // over until the next full redraw.
        PixelBuffer picture = pixelBufferOf(*buffer);
        buffers.takePicture(picture, sketch);
    }
    invalidate(h.clientRect(handle()), true);
    h.updateWindow(handle());
}

void CanvasView::onPaint(host::PaintRecord paint) {
    ktBitmap* buffer = backBuffer();
    if (!buffer || !buffer->isValid()) return;
    PixelBuffer target = pixelBufferOf(*buffer);
    if (target.isEmpty()) return;
    // The platform rendering mode shows its own picture, without the faded
    // sheet or the swatch, and the preview of a stroke under way over it.
    if (platformRendering) {
        buffers.compose(target, paint.paint, false);
        if (grid_) drawViewGrid(target, paint.paint, sketch.viewTransform());
        return;
    }
    buffers.compose(target, paint.paint, sketch.insertIndex >= 0);
    // The grid lies over the picture on the screen only: the buffers, the
    // export and the print never hold it.
    if (grid_) drawViewGrid(target, paint.paint, sketch.viewTransform());
    if (paint.paint.top < kSwatchHeight && paint.paint.left < kSwatchWidth)
        drawPenSwatch(target, penSize, sketch.current.colour, sketch.current.fillColour);
}

void CanvasView::setGrid(bool on) {
    if (grid_ == on) return;
    grid_ = on;
    // Painted again from the buffers: the picture itself does not change.
    if (isValid()) {
        invalidate(host::instance().clientRect(handle()), false);
        host::instance().updateWindow(handle());
    }
}

void CanvasView::drawShapeToPreview(const Shape& shape) {
    const host::Rect r = buffers.drawShape(shape);
    if (!r.isEmpty()) invalidate(r, false);
}

void CanvasView::fillPathToPreview(const Path& path, uint32_t colour, double opacity) {
    const host::Rect r = buffers.fillPath(path, colour, opacity);
    if (!r.isEmpty()) invalidate(r, false);
}

bool CanvasView::discardPreview(bool commit) {
    host::Rect repaint;
    if (!buffers.discard(commit, repaint)) return false;
    if (!repaint.isEmpty()) invalidate(repaint, false);
    return true;
}

void CanvasView::drawJoinedShape(int32_t index) {
    // With a view change pending, the image is of the view before it: the
    // full redraw due at the next tick comes now instead.
    host::Rect repaint;
    if (viewChanged || !buffers.join(sketch, index, repaint)) {
        viewChanged = false;
        redrawAll();
        return;
    }
    if (!repaint.isEmpty()) invalidate(repaint, false);
}

int32_t CanvasView::shapeAt(double x, double y) const {
    return penwick::shapeAt(sketch, x, y);
}

}  // namespace penwick
