#include "render/sketch_drawing.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "model/outline.h"
#include "render/rasterizer.h"

namespace penwick {

namespace {

// Shapes from the insertion point on are drawn half-way to white.
constexpr uint32_t kFadeTowards = 0xFFFFFF;
constexpr double kFadeAmount = 0.5;
// Selected shapes at edit level Shape are drawn three quarters of the way to
// a dark blue (192 in the colour's low, blue byte).
constexpr uint32_t kSelectionTint = 0x0000C0;
constexpr double kSelectionAmount = 0.75;
// Global alpha of the faded buffer over the image (composite mode 8 + 223).
constexpr int kFadedCompositeMode = 8 + 223;

int32_t mixed(int32_t colour, uint32_t towards, double t) {
    if (colour < 0) return colour;
    return static_cast<int32_t>(mixColour(static_cast<uint32_t>(colour), towards, t));
}

}  // namespace

uint32_t mixColour(uint32_t c, uint32_t d, double t) {
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const double a = double((c >> shift) & 0xFF);
        const double b = double((d >> shift) & 0xFF);
        const auto byte = static_cast<uint32_t>(std::trunc((1.0 - t) * a + t * b));
        result |= (byte & 0xFF) << shift;
    }
    return result;
}

void drawShape(PixelBuffer& target, const Shape& shape, int32_t colour, int32_t fillColour) {
    const RectF b = bounds(shape.groups);
    if (b.right <= 0 || b.bottom <= 0 || float(target.width()) < b.left ||
        float(target.height()) < b.top)
        return;

    Rasterizer fill;
    fill.setTarget(&target);
    fill.setColour(static_cast<uint32_t>(fillColour));
    Rasterizer ink;
    ink.setTarget(&target);
    ink.setColour(static_cast<uint32_t>(colour));

    for (const StrokeGroup& g : shape.groups) {
        if (g.strokes.isEmpty()) continue;
        if (fillColour >= 0) {
            const Path p = centreLine(g);
            if (!p.isEmpty()) fill.fill(p);
        }
        if (colour >= 0) {
            const Path p = outline(g);
            if (!p.isEmpty()) ink.fill(p);
        }
    }
}

namespace {

// A shape's colours as drawn: faded from the insertion point on, tinted
// when selected at edit level Shape.
struct DrawnColours {
    int32_t colour;
    int32_t fillColour;
};

DrawnColours drawnColours(const Sketch& sketch, const Shape& s, bool isFaded) {
    DrawnColours c{s.colour, s.fillColour};
    if (isFaded) {
        c.colour = mixed(c.colour, kFadeTowards, kFadeAmount);
        c.fillColour = mixed(c.fillColour, kFadeTowards, kFadeAmount);
    }
    if (s.selected && sketch.editLevel == EditLevel::Shape) {
        c.colour = mixed(c.colour, kSelectionTint, kSelectionAmount);
        c.fillColour = mixed(c.fillColour, kSelectionTint, kSelectionAmount);
    }
    return c;
}

bool isFadedShape(const Sketch& sketch, int32_t i) {
    return sketch.insertIndex >= 0 && i >= sketch.insertIndex;
}

// A path ready for the bands, with the rows its points span (every point,
// also of contours without width), so that a band can pass over it.
struct Figure {
    Path path;
    uint32_t colour;
    float top;
    float bottom;
};

// One shape ready for the bands: its paths in drawing order with their colours.
struct ShapeFigures {
    bool faded = false;
    std::vector<Figure> paths;
};

void addFigure(ShapeFigures& figures, Path&& path, uint32_t colour) {
    float top = INFINITY, bottom = -INFINITY;
    for (const PathContour& contour : path.contours) {
        for (const PathPoint& point : contour.points) {
            top = std::min(top, point.y);
            bottom = std::max(bottom, point.y);
        }
    }
    figures.paths.push_back({std::move(path), colour, top, bottom});
}

// What drawShape would fill for shape i, into `figures`.
void buildFigures(const Sketch& sketch, int32_t i, int width, int height, ShapeFigures& figures) {
    figures.faded = isFadedShape(sketch, i);
    // Tested before the shape is copied: of a page drawn into a strip that a
    // moved view uncovered, most shapes lie outside it.
    const RectF b = sketch.shapeBoundsForDrawing(i);
    if (b.right <= 0 || b.bottom <= 0 || float(width) < b.left || float(height) < b.top) return;
    const Shape s = sketch.shapeForDrawing(i);
    const DrawnColours c = drawnColours(sketch, s, figures.faded);
    for (const StrokeGroup& g : s.groups) {
        if (g.strokes.isEmpty()) continue;
        if (c.fillColour >= 0) {
            Path p = centreLine(g);
            if (!p.isEmpty()) addFigure(figures, std::move(p), uint32_t(c.fillColour));
        }
        if (c.colour >= 0) {
            Path p = outline(g);
            if (!p.isEmpty()) addFigure(figures, std::move(p), uint32_t(c.colour));
        }
    }
}

// Shapes per part of the outline building: enough that taking a part costs
// little beside the work in it.
constexpr int kShapesPerPart = 8;
// Bands per thread, so that a thread whose bands hold little ink can take
// another band; and the fewest rows a band has, so that many cores do not
// cut the picture into slivers. Every band walks again the paths that cross
// into it: on a page of 2,000 strokes at 1920 x 1080, four bands cost 7 %
// more instructions than one, eight 14 %, bands of 64 rows 29 %, of 32 rows
// 57 %, of 16 rows 112 %.
constexpr int kBandsPerThread = 2;
constexpr int kMinBandRows = 64;

void drawInBands(const Sketch& sketch, PixelBuffer& image, PixelBuffer& faded, BandWorkers& workers,
                 int bandRows) {
    const int width = image.width();
    const int height = image.height();
    const int32_t shapeCount = sketch.shapes.count() + 1;  // the shape being drawn last
    std::vector<ShapeFigures> figures(static_cast<size_t>(shapeCount));
    const int parts = (shapeCount + kShapesPerPart - 1) / kShapesPerPart;
    workers.run(parts, [&](int part) {
        const int32_t end = std::min(shapeCount, (part + 1) * kShapesPerPart);
        for (int32_t i = part * kShapesPerPart; i < end; ++i)
            buildFigures(sketch, i, width, height, figures[size_t(i)]);
    });

    if (bandRows <= 0) {
        const int bands = workers.threadCount() * kBandsPerThread;
        bandRows = std::max(kMinBandRows, (height + bands - 1) / bands);
    }
    const bool hasFaded = sketch.insertIndex >= 0;
    const int bands = (height + bandRows - 1) / bandRows;
    workers.run(bands, [&](int band) {
        const int top = band * bandRows;
        const int end = std::min(height, top + bandRows);
        PixelBuffer rows;
        rows.subView(image, 0, top, width, end - top);
        rows.fillAll(sketch.background & 0xFFFFFF);
        if (hasFaded) {
            rows.subView(faded, 0, top, faded.width(), end - top);
            rows.fillAll(0);
        }
        Rasterizer r;
        r.setRowClip(top, end);
        for (const ShapeFigures& shape : figures) {
            r.setTarget(shape.faded ? &faded : &image);
            for (const Figure& figure : shape.paths) {
                // Cover stays within a row above and two below the points
                // (the rasterizer's own test, without walking the points).
                if (double(figure.bottom) + 2 <= top || end + 2 <= double(figure.top)) continue;
                r.setColour(figure.colour);
                r.fill(figure.path);
            }
        }
    });
}

}  // namespace

void drawSketch(const Sketch& sketch, PixelBuffer& image, PixelBuffer& faded) {
    drawSketch(sketch, image, faded, BandWorkers::shared());
}

void drawSketch(const Sketch& sketch, PixelBuffer& image, PixelBuffer& faded, BandWorkers& workers,
                int bandRows) {
    if ((workers.threadCount() > 1 || bandRows > 0) && !image.isEmpty()) {
        drawInBands(sketch, image, faded, workers, bandRows);
        return;
    }
    // The paper's top byte is 0 in every pixel of the image buffer.
    image.fillAll(sketch.background & 0xFFFFFF);
    if (sketch.insertIndex >= 0) faded.fillAll(0);
    for (int32_t i = 0; i <= sketch.shapes.count(); ++i)
        drawSketchShape(sketch, i, image, faded);
}

void drawSketchShape(const Sketch& sketch, int32_t i, PixelBuffer& image, PixelBuffer& faded) {
    const Shape s = sketch.shapeForDrawing(i);
    const bool isFaded = isFadedShape(sketch, i);
    const DrawnColours c = drawnColours(sketch, s, isFaded);
    drawShape(isFaded ? faded : image, s, c.colour, c.fillColour);
}

void composeFaded(PixelBuffer& target, const PixelBuffer& faded) {
    target.composite(faded, 0, 0, faded.width(), faded.height(), kFadedCompositeMode);
}

bool drawSketchPicture(const Sketch& sketch, int width, int height, PixelBuffer& picture) {
    return drawSketchPicture(sketch, width, height, picture, BandWorkers::shared());
}

bool drawSketchPicture(const Sketch& sketch, int width, int height, PixelBuffer& picture,
                       BandWorkers& workers) {
    picture = PixelBuffer();
    if (!picture.allocate(width, height, PixelFormat::rgb32(), 0, 0)) return false;
    PixelBuffer faded;
    if (sketch.insertIndex >= 0 && !faded.allocate(width, height, PixelFormat::argb32(), 0, 0)) {
        picture = PixelBuffer();
        return false;
    }
    drawSketch(sketch, picture, faded, workers);
    if (sketch.insertIndex >= 0) composeFaded(picture, faded);
    return true;
}

}  // namespace penwick
