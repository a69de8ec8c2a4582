#pragma once
// What the pen's eraser end touches: the strokes of a page under a disc
// swept from one sample to the next, found at a cost that stays small on a
// page of thousands of strokes. The page's strokes are taken once, in window
// pixels, when the eraser touches down, cut into runs of a few points with
// their bounds; a sample tests the bounds of every run first and measures
// exactly only the runs whose bounds it reaches.
//
// The eraser only marks while it moves; the marked strokes leave the page in
// one step when it lifts (Sketch::removeStrokes), so one gesture is one undo
// step. A mark names a stroke by its place (shape, group, stroke): it holds
// only while the page keeps its strokes at their places.

#include <cstdint>
#include <vector>

#include "model/geometry.h"
#include "model/path.h"
#include "model/sketch.h"

namespace penwick {

class StrokeEraser {
  public:
    // Takes the strokes of `sketch` (the shape being drawn included) as the
    // window shows them; every mark goes.
    void take(const Sketch& sketch);
    // Takes the strokes again as the window now shows them (the view
    // changed, or the selection moved), keeping the marks by place; for a
    // page whose strokes are all where they were when it was taken.
    void retake(const Sketch& sketch);
    // The strokes the disc of `radius` touches anywhere on its way from `a`
    // to `b` (window pixels) are marked; those not marked before are
    // answered with their outlines in window pixels, to be shown faded.
    std::vector<Path> sweep(Vec2 a, Vec2 b, double radius);

    const std::vector<StrokeAddress>& marked() const { return marked_; }
    bool hasMarks() const { return !marked_.empty(); }
    // The outlines of the marked strokes in window pixels, as last taken.
    std::vector<Path> markedOutlines() const;
    // The page's edit count and structure count when it was taken (see
    // CanvasView).
    std::int64_t takenAt = -1;
    std::int64_t structureAt = -1;

  private:
    struct Run {
        RectF bounds;    // of the points' discs
        int32_t stroke;  // into strokes_
        int32_t first;   // the run's first point in points_
        int32_t count;   // its points; consecutive runs share one point
    };
    struct TakenStroke {
        StrokeAddress address;
        int32_t first;  // in points_
        int32_t count;
        bool marked;
    };
    bool touches(const Run& run, Vec2 a, Vec2 b, double radius) const;
    Path outlineOf(const TakenStroke& stroke) const;

    std::vector<Vec3> points_;  // x, y, radius in window pixels
    std::vector<TakenStroke> strokes_;
    std::vector<Run> runs_;
    std::vector<StrokeAddress> marked_;
};

}  // namespace penwick
