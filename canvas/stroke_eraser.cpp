/*
 * Finds which of a page's strokes a moving eraser disc touches. `take` copies every stroke's
 * points into one array in window pixels, with the radius in z, and records each stroke by its
 * place. It also cuts each stroke into runs of up to kRunPoints + 1 points, each with the bounding
 * box of its points' discs. `sweep` skips every run whose box misses the swept disc's box and
 * measures the rest segment by segment in `touches`; a hit marks the whole stroke and answers its
 * outline. `retake` rebuilds everything and restores marks by binary search, which relies on
 * `take` visiting strokes in ascending address order.
 */
#include "canvas/stroke_eraser.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "model/outline.h"

namespace penwick {

namespace {

// Points per run: few enough that a long stroke is measured only near the
// eraser, many enough that a page of short strokes has one run a stroke.
constexpr int32_t kRunPoints = 32;

struct Vec2d {
    double x, y;
};

Vec2d minus(Vec2d a, Vec2d b) {
    return {a.x - b.x, a.y - b.y};
}
double dot(Vec2d a, Vec2d b) {
    return a.x * b.x + a.y * b.y;
}

// The closest points of the segments p0-p1 and q0-q1: their parameters s
// on the first and t on the second (0 .. 1), and the squared distance.
// (The clamped solution of the two-segment least squares problem.)
double closestBetween(Vec2d p0, Vec2d p1, Vec2d q0, Vec2d q1, double& s, double& t) {
    // d1 and d2 run along each segment, and r runs from q0 to p0; a and e are the squared lengths,
    // so zero means a segment is a single point.
    const Vec2d d1 = minus(p1, p0), d2 = minus(q1, q0), r = minus(p0, q0);
    const double a = dot(d1, d1), e = dot(d2, d2), f = dot(d2, r);
    if (a <= 0 && e <= 0) {
        s = t = 0;
    } else if (a <= 0) {
        s = 0;
        t = std::clamp(f / e, 0.0, 1.0);
    } else {
        const double c = dot(d1, r);
        if (e <= 0) {
            t = 0;
            s = std::clamp(-c / a, 0.0, 1.0);
        } else {
            const double b = dot(d1, d2), denom = a * e - b * b;
            // denom is zero for parallel segments; s then falls back to 0 and t follows from it.
            s = denom > 0 ? std::clamp((b * f - c * e) / denom, 0.0, 1.0) : 0.0;
            // t is the point of q nearest to p(s). If it falls outside 0..1, t is clamped and s is
            // found again: for p (0,0)-(2,0) and q (1,1)-(1,3), s is 0.5 and t is -0.5, so t
            // becomes 0, s stays 0.5, and the answer is 1.
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0, 1.0);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0, 1.0);
            }
        }
    }
    const Vec2d pc{p0.x + d1.x * s, p0.y + d1.y * s}, qc{q0.x + d2.x * t, q0.y + d2.y * t};
    const Vec2d gap = minus(pc, qc);
    return dot(gap, gap);
}

}  // namespace

void StrokeEraser::take(const Sketch& sketch) {
    points_.clear();
    strokes_.clear();
    runs_.clear();
    marked_.clear();
    const Transform3D& view = sketch.viewTransform();
    const int32_t count = sketch.shapes.count();
    // The extra pass with s == count takes the shape being drawn, so its strokes carry shape index
    // count.
    for (int32_t s = 0; s <= count; ++s) {
        const Shape& shape = s < count ? sketch.shapes[s] : sketch.current;
        for (int32_t g = 0; g < shape.groups.count(); ++g) {
            const DynArray<Stroke>& groupStrokes = shape.groups[g].strokes;
            for (int32_t k = 0; k < groupStrokes.count(); ++k) {
                const Stroke& stroke = groupStrokes[k];
                // A stroke without points gets no entry and no runs.
                if (stroke.points.isEmpty()) continue;
                const auto first = int32_t(points_.size());
                for (const StrokePoint& p : stroke.points) {
                    Vec3 w = view.apply(p.position());
                    w.z = std::max(w.z, 0.0f);  // a negative radius draws as none
                    points_.push_back(w);
                }
                const int32_t n = stroke.points.count();
                // A loop's last segment closes it: its first point again.
                if (stroke.closed && n > 2) points_.push_back(points_[std::size_t(first)]);
                const int32_t taken = int32_t(points_.size()) - first;
                const auto index = int32_t(strokes_.size());
                strokes_.push_back({{s, g, k}, first, taken, false});
                // Each run's last point is the next run's first, so no segment falls between runs.
                // With 70 points, the runs cover 0..32, 32..64 and 64..69.
                for (int32_t at = 0; at < taken; at += kRunPoints) {
                    const int32_t end = std::min(taken, at + kRunPoints + 1);
                    RectF b = RectF::emptyRect();
                    for (int32_t i = at; i < end; ++i) {
                        const Vec3& p = points_[std::size_t(first + i)];
                        const RectF disc =
                            RectF::fromCoords(p.x - p.z, p.y - p.z, p.x + p.z, p.y + p.z);
                        b = i == at ? disc
                                    : RectF::fromCoords(std::min(b.left, disc.left),
                                                        std::min(b.top, disc.top),
                                                        std::max(b.right, disc.right),
                                                        std::max(b.bottom, disc.bottom));
                    }
                    runs_.push_back({b, index, first + at, end - at});
                    // Without this, a stroke of exactly 33 points would get a second run holding
                    // only its shared last point.
                    if (end == taken) break;
                }
            }
        }
    }
}

void StrokeEraser::retake(const Sketch& sketch) {
    // The marks are moved out first because `take` clears marked_.
    const std::vector<StrokeAddress> kept = std::move(marked_);
    take(sketch);
    // The strokes are taken in the order of their places.
    for (const StrokeAddress& address : kept) {
        const auto at = std::lower_bound(
            strokes_.begin(), strokes_.end(), address,
            [](const TakenStroke& s, const StrokeAddress& a) { return s.address < a; });
        // Addresses the new page no longer has are dropped, as are repeated ones.
        if (at == strokes_.end() || at->address != address || at->marked) continue;
        at->marked = true;
        marked_.push_back(address);
    }
}

std::vector<Path> StrokeEraser::markedOutlines() const {
    std::vector<Path> outlines;
    for (const TakenStroke& stroke : strokes_)
        if (stroke.marked) outlines.push_back(outlineOf(stroke));
    return outlines;
}

bool StrokeEraser::touches(const Run& run, Vec2 a, Vec2 b, double radius) const {
    const Vec2d e0{a.x, a.y}, e1{b.x, b.y};
    const Vec3* p = points_.data() + run.first;
    // A one-point stroke is measured as a disc: the point stands in as a segment of zero length.
    if (run.count == 1) {
        double s = 0, t = 0;
        const double reach = radius + p[0].z;
        return closestBetween(e0, e1, {p[0].x, p[0].y}, {p[0].x, p[0].y}, s, t) <= reach * reach;
    }
    for (int32_t i = 0; i + 1 < run.count; ++i) {
        double s = 0, t = 0;
        const double d2 = closestBetween(e0, e1, {p[i].x, p[i].y}, {p[i + 1].x, p[i + 1].y}, s, t);
        // The stroke's width runs from one point's radius to the next.
        const double reach = radius + p[i].z + t * (double(p[i + 1].z) - p[i].z);
        if (d2 <= reach * reach) return true;
    }
    return false;
}

// The rebuilt stroke has no closed flag; a closed loop keeps its repeated first point instead.
Path StrokeEraser::outlineOf(const TakenStroke& taken) const {
    Stroke stroke;
    for (int32_t i = 0; i < taken.count; ++i) {
        const Vec3& p = points_[std::size_t(taken.first + i)];
        StrokePoint point;
        point.x = p.x;
        point.y = p.y;
        point.radius = p.z;
        stroke.points.append(point);
    }
    return outline(stroke);
}

std::vector<Path> StrokeEraser::sweep(Vec2 a, Vec2 b, double radius) {
    std::vector<Path> newly;
    // The negated test also rejects a NaN radius.
    if (!(radius >= 0)) return newly;
    const RectF reach =
        RectF::fromCoords(float(std::min(a.x, b.x) - radius), float(std::min(a.y, b.y) - radius),
                          float(std::max(a.x, b.x) + radius), float(std::max(a.y, b.y) + radius));
    for (const Run& run : runs_) {
        TakenStroke& stroke = strokes_[std::size_t(run.stroke)];
        // Skipping marked strokes means a stroke hit by several runs, or by later sweeps, is
        // answered only once.
        if (stroke.marked || run.bounds.left > reach.right || run.bounds.right < reach.left ||
            run.bounds.top > reach.bottom || run.bounds.bottom < reach.top)
            continue;
        if (!touches(run, a, b, radius)) continue;
        stroke.marked = true;
        marked_.push_back(stroke.address);
        newly.push_back(outlineOf(stroke));
    }
    return newly;
}

}  // namespace penwick
