#include "canvas/canvas_buffers.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "model/outline.h"
#include "render/rasterizer.h"
#include "render/sketch_drawing.h"

namespace penwick {

namespace {

// Composite modes: 8 + the global alpha.
constexpr int kCopy = 0;
constexpr int kPreviewMode = 8 + 255;
constexpr int kFadedMode = 8 + 223;

host::Rect intersect(const host::Rect& a, const host::Rect& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

host::Rect unite(const host::Rect& a, const host::Rect& b) {
    if (a.isEmpty()) return b;
    if (b.isEmpty()) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// Whether a shape's bounds reach into a buffer of this size at all.
bool reaches(const RectF& b, const PixelBuffer& buffer) {
    return b.right > 0 && b.bottom > 0 && float(buffer.width()) >= b.left &&
           float(buffer.height()) >= b.top;
}

// The pixels a fill whose curves lie inside `b` can touch, with pixels to
// spare on every side for the rasterizer's own margins, held to a buffer's
// size.
host::Rect coveredPixels(const RectF& b, int width, int height) {
    const double left = std::floor(double(b.left)) - 3;
    const double top = std::floor(double(b.top)) - 3;
    const double right = std::ceil(double(b.right)) + 3;
    const double bottom = std::ceil(double(b.bottom)) + 3;
    auto clamp = [](double v, int limit) { return int(std::clamp(v, 0.0, double(limit))); };
    return {clamp(left, width), clamp(top, height), clamp(right, width), clamp(bottom, height)};
}

// Lays `source` over `target` inside `area` (already inside both), pixel
// for pixel at the same place.
void composeArea(PixelBuffer& target, PixelBuffer& source, const host::Rect& area, int mode) {
    if (area.isEmpty()) return;
    PixelBuffer part;
    part.subView(source, area.left, area.top, area.width(), area.height());
    target.composite(part, area.left, area.top, area.width(), area.height(), mode);
}

// The bounds of what filling a shape (in window pixels) can touch: the
// control points of its outlines and centre lines, which the curves lie
// inside. The discs of its points are not enough: a tip's curve can reach
// past them.
RectF paintedBounds(const Shape& shape) {
    RectF all = RectF::emptyRect();
    bool first = true;
    auto add = [&](const Path& p) {
        if (p.isEmpty()) return;
        const RectF b = p.bounds();
        all = first
                  ? b
                  : RectF::fromCoords(std::min(all.left, b.left), std::min(all.top, b.top),
                                      std::max(all.right, b.right), std::max(all.bottom, b.bottom));
        first = false;
    };
    for (const StrokeGroup& g : shape.groups) {
        if (g.strokes.isEmpty()) continue;
        if (shape.fillColour >= 0) add(centreLine(g));
        if (shape.colour >= 0) add(outline(g));
    }
    return all;
}

// Whether drawing the shape draws anything: a group with a stroke.
bool drawsAnything(const Shape& shape) {
    for (const StrokeGroup& g : shape.groups)
        if (!g.strokes.isEmpty()) return true;
    return false;
}

}  // namespace

void CanvasBuffers::resize(int width, int height) {
    image_ = PixelBuffer();
    preview_ = PixelBuffer();
    faded_ = PixelBuffer();
    underSheet_ = PixelBuffer();
    spareImage_ = PixelBuffer();
    spareFaded_ = PixelBuffer();
    underSheetReady_ = false;
    holdsMore_ = false;
    moved_ = false;
    previewArea_ = {};
    fadedArea_ = {};
    nibArea_ = {};
    if (width <= 0 || height <= 0) return;
    // A size whose memory cannot be had leaves the buffers empty, as a size
    // of nothing does.
    if (!image_.allocate(width, height, PixelFormat::rgb32(), 0, 0) ||
        !preview_.allocate(width, height, PixelFormat::argb32(), 0, 0) ||
        !faded_.allocate(width, height, PixelFormat::argb32(), 0, 0)) {
        image_ = PixelBuffer();
        preview_ = PixelBuffer();
        faded_ = PixelBuffer();
    }
}

void CanvasBuffers::redraw(const Sketch& sketch) {
    if (previewDirty_) {
        preview_.fillAll(0);
        previewDirty_ = false;
    }
    previewArea_ = {};
    nibArea_ = {};
    drawSketch(sketch, image_, faded_);
    underSheetReady_ = false;
    moved_ = false;
    holdsMore_ = drawsAnything(sketch.current);
    if (sketch.insertIndex < 0) return;  // the faded buffer was left as it was
    fadedArea_ = {};
    for (int32_t i = std::max(sketch.insertIndex, 0); i <= sketch.shapes.count(); ++i) {
        const Shape shape = sketch.shapeForDrawing(i);
        const RectF b = paintedBounds(shape);
        if (!b.isEmpty()) fadedArea_ = unite(fadedArea_, coveredPixels(b, width(), height()));
    }
}

void CanvasBuffers::takePicture(PixelBuffer& picture, const Sketch& sketch) {
    if (previewDirty_) {
        preview_.fillAll(0);
        previewDirty_ = false;
    }
    previewArea_ = {};
    nibArea_ = {};
    underSheetReady_ = false;
    moved_ = false;
    holdsMore_ = drawsAnything(sketch.current);
    if (image_.isEmpty() || picture.isEmpty()) return;
    composeArea(image_, picture,
                {0, 0, std::min(width(), picture.width()), std::min(height(), picture.height())},
                kCopy);
}

void CanvasBuffers::layFaded(const host::Rect& area) {
    composeArea(underSheet_, image_, area, kCopy);
    composeArea(underSheet_, faded_, intersect(area, fadedArea_), kFadedMode);
}

void CanvasBuffers::compose(PixelBuffer& target, const host::Rect& area, bool withFaded) {
    if (image_.isEmpty() || target.isEmpty()) return;
    const host::Rect inside = intersect(
        area, {0, 0, std::min(width(), target.width()), std::min(height(), target.height())});
    if (inside.isEmpty()) return;
    // Outside the dirty rectangle the preview is transparent (a discard
    // clears what it drew) and outside the faded area the sheet is empty:
    // blending them there changes nothing.
    const host::Rect previewed = previewDirty_ ? intersect(inside, previewArea_) : host::Rect{};
    if (withFaded && !underSheetReady_ &&
        (!underSheet_.isEmpty() ||
         underSheet_.allocate(width(), height(), PixelFormat::rgb32(), 0, 0))) {
        layFaded({0, 0, width(), height()});
        underSheetReady_ = true;
    }
    if (!withFaded || !underSheetReady_) {
        composeArea(target, image_, inside, kCopy);
        composeArea(target, preview_, previewed, kPreviewMode);
        if (withFaded) composeArea(target, faded_, intersect(inside, fadedArea_), kFadedMode);
        return;
    }
    composeArea(target, underSheet_, inside, kCopy);
    if (previewed.isEmpty()) return;
    // The preview lies between the image and the sheet.
    composeArea(target, image_, previewed, kCopy);
    composeArea(target, preview_, previewed, kPreviewMode);
    composeArea(target, faded_, intersect(previewed, fadedArea_), kFadedMode);
}

host::Rect CanvasBuffers::markDrawn(const RectF& b) {
    const host::Rect r{int(std::trunc(b.left)), int(std::trunc(b.top)),
                       int(std::trunc(double(b.right) + 1)), int(std::trunc(double(b.bottom) + 1))};
    dirty_ = unite(dirty_, r);
    return r;
}

host::Rect CanvasBuffers::drawShape(const Shape& shape) {
    previewDirty_ = true;
    const RectF b = bounds(shape.groups);
    if (!reaches(b, preview_)) return {};
    penwick::drawShape(preview_, shape, shape.colour, shape.fillColour);
    const RectF painted = paintedBounds(shape);
    if (!painted.isEmpty())
        previewArea_ = unite(previewArea_, coveredPixels(painted, width(), height()));
    return markDrawn(b);
}

host::Rect CanvasBuffers::fillPath(const Path& path, uint32_t colour, double opacity) {
    if (path.isEmpty()) return {};
    previewDirty_ = true;
    const RectF b = path.bounds();
    if (!reaches(b, preview_)) return {};
    penwick::fillPath(preview_, path, colour | 0xFF000000u, opacity);
    // The curves lie inside their control points, the path's bounds.
    previewArea_ = unite(previewArea_, coveredPixels(b, width(), height()));
    return markDrawn(b);
}

host::Rect CanvasBuffers::drawNibPiece(const Path& path, uint32_t colour) {
    const host::Rect before = takeBackNibPiece();
    if (path.isEmpty() || preview_.isEmpty()) return before;
    const RectF b = path.bounds();
    if (!reaches(b, preview_)) return before;
    // All the fill can touch, kept row by row.
    const host::Rect area = coveredPixels(b, width(), height());
    if (area.isEmpty()) return before;
    const auto rowBytes = std::size_t(area.width()) * 4;
    nibUnder_.resize(std::size_t(area.width()) * std::size_t(area.height()));
    for (int y = area.top; y < area.bottom; ++y)
        std::memcpy(&nibUnder_[std::size_t(y - area.top) * std::size_t(area.width())],
                    preview_.row(y) + std::ptrdiff_t(area.left) * 4, rowBytes);
    nibArea_ = area;
    return unite(before, fillPath(path, colour));
}

host::Rect CanvasBuffers::takeBackNibPiece() {
    const host::Rect area = nibArea_;
    if (area.isEmpty()) return {};
    nibArea_ = {};
    const auto rowBytes = std::size_t(area.width()) * 4;
    for (int y = area.top; y < area.bottom; ++y)
        std::memcpy(preview_.row(y) + std::ptrdiff_t(area.left) * 4,
                    &nibUnder_[std::size_t(y - area.top) * std::size_t(area.width())], rowBytes);
    return area;
}

bool CanvasBuffers::discard(bool commit, host::Rect& repaint) {
    repaint = {};
    if (!previewDirty_) return false;
    // The piece through the newest sample was only ever a stand-in.
    const host::Rect nib = takeBackNibPiece();
    if (commit) {
        image_.composite(preview_, 0, 0, preview_.width(), preview_.height(), kPreviewMode);
        holdsMore_ = true;
        // Only where the preview was drawn did the image change.
        if (underSheetReady_) layFaded(previewArea_);
    }
    if (!dirty_.isEmpty())
        preview_.fillRect(0, dirty_.left, dirty_.top, dirty_.width(), dirty_.height());
    repaint = unite(dirty_, nib);
    dirty_ = {};
    return true;
}

bool CanvasBuffers::join(const Sketch& sketch, int32_t index, host::Rect& repaint) {
    repaint = {};
    // Only a shape of the image can be drawn alone over it.
    if (holdsMore_ || moved_ ||
        (index >= 0 && sketch.insertIndex >= 0 && index >= sketch.insertIndex))
        return false;
    // Since the last full redraw the preview was drawn only in the rows of
    // its area (the pen's pieces reach past the dirty rectangle, and a
    // fill's rows blend at alpha 0 to their ends, which leaves colour in
    // transparent pixels): those rows are emptied, every byte.
    nibArea_ = {};  // its rows are emptied with the rest
    repaint = unite(dirty_, previewArea_);
    if (!previewArea_.isEmpty())
        preview_.fillRect(0, 0, previewArea_.top, width(), previewArea_.height());
    previewDirty_ = false;
    previewArea_ = {};
    dirty_ = {};
    if (index < 0 || image_.isEmpty()) return true;
    drawSketchShape(sketch, index, image_, faded_);
    const RectF painted = paintedBounds(sketch.shapeForDrawing(index));
    if (painted.isEmpty()) return true;
    const host::Rect drawn = coveredPixels(painted, width(), height());
    if (underSheetReady_) layFaded(drawn);
    repaint = unite(repaint, drawn);
    return true;
}

void CanvasBuffers::moveView(const Affine2D& change, const Sketch& sketch) {
    if (image_.isEmpty()) return;
    const bool withSheet = sketch.insertIndex >= 0;
    if (spareImage_.isEmpty() &&
        !spareImage_.allocate(width(), height(), PixelFormat::rgb32(), 0, 0))
        return;
    if (withSheet && spareFaded_.isEmpty() &&
        !spareFaded_.allocate(width(), height(), PixelFormat::argb32(), 0, 0))
        return;
    // A shift by a fraction of a pixel (an arrow key's sixteenth of the
    // window) shows as the nearest whole one, with its strips; the fraction
    // waits for the rest.
    Affine2D shown = change;
    double restX = 0, restY = 0;
    if (change.a == 1 && change.b == 0 && change.c == 0 && change.d == 1 &&
        std::abs(change.e) < 1e9 && std::abs(change.f) < 1e9) {
        shown.e = std::round(change.e);
        shown.f = std::round(change.f);
        restX = change.e - shown.e;
        restY = change.f - shown.f;
    }
    BandWorkers& workers = BandWorkers::shared();
    warpPixels(image_, spareImage_, shown, uint32_t(sketch.background) & 0xFFFFFF, workers);
    std::swap(image_, spareImage_);
    if (withSheet) {
        warpPixels(faded_, spareFaded_, shown, 0, workers);
        std::swap(faded_, spareFaded_);
        fadedArea_ = {0, 0, width(), height()};
    }
    if (previewDirty_) {
        preview_.fillAll(0);
        previewDirty_ = false;
    }
    previewArea_ = {};
    nibArea_ = {};
    dirty_ = {};
    underSheetReady_ = false;
    moved_ = true;
    int dx = 0, dy = 0;
    if (!shown.isWholePixelShift(dx, dy)) return;
    // The strips the shift uncovered: rows above or below, then columns
    // beside what is left.
    const int w = width(), h = height();
    const host::Rect rows =
        dy > 0 ? host::Rect{0, 0, w, std::min(h, dy)} : host::Rect{0, std::max(0, h + dy), w, h};
    const host::Rect columns =
        dx > 0 ? host::Rect{0, rows.top == 0 ? rows.bottom : 0, std::min(w, dx),
                            rows.top == 0 ? h : rows.top}
               : host::Rect{std::max(0, w + dx), rows.top == 0 ? rows.bottom : 0, w,
                            rows.top == 0 ? h : rows.top};
    if (dy != 0 && !rows.isEmpty()) drawStrip(sketch, rows, restX, restY);
    if (dx != 0 && !columns.isEmpty()) drawStrip(sketch, columns, restX, restY);
}

void CanvasBuffers::drawStrip(const Sketch& sketch, const host::Rect& r, double restX,
                              double restY) {
    // The page as the strip sees it: the view moved so that the strip's
    // corner is the origin, and back by the fraction of a pixel the moved
    // picture has yet to move. The fit stays that of the whole window.
    Sketch seen = sketch.snapshot();
    Transform3D toStrip = Transform3D::identity();
    toStrip.thenTranslate({-double(r.left) - restX, -double(r.top) - restY, 0});
    seen.applyWindowTransform(toStrip);
    PixelBuffer image, faded;
    image.subView(image_, r.left, r.top, r.width(), r.height());
    faded.subView(faded_, r.left, r.top, r.width(), r.height());
    drawSketch(seen, image, faded);
}

}  // namespace penwick
