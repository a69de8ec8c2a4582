/*
 * Sketch operations for drawing, viewing, selecting and editing a page. The view transform is
 * always recomputed from the fit and page transforms by their setters, and samples enter sketch
 * space through its inverse. Strokes build up in `current` until commitCurrent moves them into
 * `shapes` at the insertion point. Selection marks are written at the edit level, and delete,
 * removeStrokes and backStep then prune whatever is left empty. Only shapes an operation really
 * changes are asked for through shapes.edit.
 */
#include "model/sketch.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "model/outline.h"

namespace penwick {

// The shapes are shared with snapshots (see ShapeList): an operation asks for
// write access only to the shapes it really changes, and reads through a
// const view of the list, since the non-const operator[] is a write.

namespace {

// Write access to shape i, asked for the first time a change is made.
class ShapeWriter {
  public:
    ShapeWriter(ShapeList& shapes, int32_t i) : shapes_(shapes), i_(i) {}
    // The first call asks shapes_.edit(i_) and keeps the pointer; later calls reuse it, so a shape
    // that gets no new mark is never asked for write access at all.
    Shape& operator()() {
        if (!shape_) shape_ = &shapes_.edit(i_);
        return *shape_;
    }

  private:
    ShapeList& shapes_;
    int32_t i_;
    Shape* shape_ = nullptr;
};

}  // namespace

Sketch::Sketch() {
    // Members are already default-initialised; reset sets the same values explicitly and leaves
    // shapes and current empty as constructed.
    reset();
}

// --- Construction and reset ---

void Sketch::reset() {
    pageTransform_ = Transform3D::identity();
    fitTransform_ = Transform3D::identity();
    viewTransform_ = Transform3D::identity();
    insertIndex = -1;
    background = 0xFFFFFF;
    editLevel = EditLevel::Shape;
}

void Sketch::clear() {
    // reset sets the fit transform to identity, so it is saved here and put back, keeping the
    // window fit across a clear.
    const Transform3D fit = fitTransform_;
    reset();
    shapes.clear();
    current.groups.clear();
    fitTransform_ = fit;
    // reset left viewTransform_ at identity while the fit was restored; recomputing gives view =
    // fit, since the page transform is now identity.
    updateViewTransform();
}

// --- Transforms ---

void Sketch::updateViewTransform() {
    // The page transform is applied first, then the fit, matching sketch space to fitted space to
    // window pixels.
    viewTransform_ = Transform3D::compose(fitTransform_, pageTransform_);
}

void Sketch::setPageTransform(const Transform3D& t) {
    pageTransform_ = t;
    updateViewTransform();
}

void Sketch::setFitTransform(const Transform3D& t) {
    fitTransform_ = t;
    updateViewTransform();
}

void Sketch::setWindowFit(double width, double height) {
    Transform3D fit;
    // Example: an 800 by 600 window gives a scale of 350 and a shift of (400, 300), so sketch
    // point (1, 0) lands at pixel (750, 300) under an identity page transform.
    fit.thenScale((width + height) * 0.25).thenTranslate(Vec3d{width * 0.5, height * 0.5, 0});
    setFitTransform(fit);
}

void Sketch::applyWindowTransform(const Transform3D& m) {
    // With any shape selected, the change moves those shapes' points and leaves the view as it is.
    if (selectedShapeCount() > 0) {
        // Into window pixels, the change, and back into sketch space.
        const Transform3D t =
            Transform3D::compose(viewTransform_.inverse(), Transform3D::compose(m, viewTransform_));
        for (int32_t i = 0; i < shapes.count(); ++i) {
            // Reading through the const view means only selected shapes are asked for through
            // edit.
            if (std::as_const(shapes)[i].selected) transformPoints(shapes.edit(i).groups, t);
        }
        return;
    }
    // By the invariant this equals viewTransform_. The new page becomes fit⁻¹ · m · fit · page, so
    // the new view is fit · newPage = m · oldView, and the drawing moves on screen by exactly m.
    const Transform3D fitted = Transform3D::compose(fitTransform_, pageTransform_);
    setPageTransform(
        Transform3D::compose(fitTransform_.inverse(), Transform3D::compose(m, fitted)));
}

void Sketch::resetView(bool bake) {
    if (bake) {
        // Even the identity is applied: it turns -0 into +0, and the file
        // bytes must not depend on whether the view was moved.
        for (int32_t i = 0; i < shapes.count(); ++i)
            transformPoints(shapes.edit(i).groups, pageTransform_);
        // The shape being drawn is baked too, so it stays aligned with the committed shapes once
        // the page transform is reset.
        transformPoints(current.groups, pageTransform_);
    }
    // After this the view transform equals the fit transform.
    setPageTransform(Transform3D::identity());
}

// --- Drawing ---

void Sketch::addSample(double x, double y, double radius) {
    // The radius travels as the z coordinate, so it is mapped back through the same inverse view
    // as the position.
    const Vec3d p = viewTransform_.inverse().apply(Vec3d{x, y, radius});
    addPoint(current.groups, p.x, p.y, p.z);
}

void Sketch::removeLastPoint() {
    penwick::removeLastPoint(current.groups);
}
void Sketch::startStroke() {
    penwick::startStroke(current.groups);
}
void Sketch::startGroup() {
    penwick::startGroup(current.groups);
}
void Sketch::clearCurrent() {
    current.groups.clear();
}

void Sketch::commitCurrent(int32_t index) {
    // What prune returns decides whether the shape is kept. The shape being drawn is emptied
    // either way.
    if (prune(current.groups)) {
        // An explicit index wins over the insertion point. With neither given, the shape goes to
        // the end.
        if (index < 0 && insertIndex < 0) {
            shapes.append(std::move(current));
        } else {
            // The insertion point moves on after each use, so successive commits keep their order.
            // From insertIndex 2, the first shape goes to 2, the next to 3.
            if (index < 0) index = insertIndex++;
            shapes.insertAt(index, std::move(current));
        }
    }
    // Clearing after the move leaves current.groups empty, whatever state the move left behind.
    current.groups.clear();
}

Shape Sketch::shapeForDrawing(int32_t index) const {
    // Any out-of-range index, -1 included, selects the shape being drawn. The copy is transformed,
    // never the stored shape.
    Shape s = index < 0 || index >= shapes.count() ? current : shapes[index];
    transformPoints(s.groups, viewTransform_);
    return s;
}

RectF Sketch::shapeBoundsForDrawing(int32_t index) const {
    const Shape& s = index < 0 || index >= shapes.count() ? current : shapes[index];
    // Passing the transform to bounds measures in window pixels without copying the shape.
    return bounds(s.groups, &viewTransform_);
}

Path Sketch::newestPieceForDrawing(int32_t piece) const {
    if (current.groups.isEmpty() || current.groups.last().strokes.isEmpty()) return Path{};
    const Stroke& last = current.groups.last().strokes.last();
    // A loop's neighbours wrap around to its start.
    if (last.closed) return lastStrokeOutlinePiece(shapeForDrawing(-1).groups, piece);
    // The piece around point n-2 reaches the edges of n-3 .. n-1, and their
    // directions the points n-4 .. n-1 (the piece around n-1 less); an open
    // stroke's first point is its own neighbour either way.
    constexpr int32_t kReach = 4;
    // Only the last kReach points are copied. With n = 10 these are points 6 to 9; with n = 2,
    // both points.
    const int32_t n = last.points.count();
    StrokeGroup group;
    // append returns the new stroke's index, which is used to reach it inside the group.
    Stroke& tail = group.strokes[group.strokes.append(Stroke{})];
    for (int32_t i = std::max(0, n - kReach); i < n; ++i)
        tail.points.append(last.points[i]);
    StrokeGroups groups;
    groups.append(std::move(group));
    // The tail goes into window pixels just as shapeForDrawing would transform it, so the piece
    // matches the one from the full stroke.
    transformPoints(groups, viewTransform_);
    return outlinePiece(groups.last().strokes.last(), piece);
}

Path Sketch::lassoPath() const {
    if (current.groups.isEmpty()) return Path{};
    return centreLine(current.groups.last());
}

// --- Selection and editing ---

namespace {

// Compares against the exact mark, so every shape, group, stroke and point must equal it. Any
// other value counts as unmarked.
bool allMarked(const Shape& shape, uint8_t mark) {
    if (shape.selected != mark) return false;
    for (const StrokeGroup& g : shape.groups) {
        if (g.selected != mark) return false;
        for (const Stroke& s : g.strokes) {
            if (s.selected != mark) return false;
            for (const StrokePoint& p : s.points) {
                if (p.selected != mark) return false;
            }
        }
    }
    return true;
}

void markAll(Shape& shape, uint8_t mark) {
    shape.selected = mark;
    for (StrokeGroup& g : shape.groups) {
        g.selected = mark;
        for (Stroke& s : g.strokes) {
            s.selected = mark;
            for (StrokePoint& p : s.points)
                p.selected = mark;
        }
    }
}

}  // namespace

void Sketch::selectAll(bool flag) {
    const uint8_t mark = flag ? 1 : 0;
    for (int32_t i = 0; i < shapes.count(); ++i) {
        // A shape already fully marked is skipped without edit, so a repeated selectAll copies no
        // shared shape.
        if (!allMarked(std::as_const(shapes)[i], mark)) markAll(shapes.edit(i), mark);
    }
}

void Sketch::lassoSelect(const Path& path) {
    // A point is inside when the path winds round it a non-zero number of times.
    auto inside = [&path](const StrokePoint& p) { return path.windingAt(p.x, p.y) != 0; };
    auto strokeInside = [&](const Stroke& s) {
        for (const StrokePoint& p : s.points) {
            if (!inside(p)) return false;
        }
        return true;
    };
    auto groupInside = [&](const StrokeGroup& g) {
        for (const Stroke& s : g.strokes) {
            if (!strokeInside(s)) return false;
        }
        return true;
    };
    // Reads the shape as it was and writes the marks into this sketch's own
    // copy, made at the first mark that is new. The indices of the two agree.
    for (int32_t i = 0; i < shapes.count(); ++i) {
        const Shape& shape = std::as_const(shapes)[i];
        ShapeWriter write(shapes, i);
        const int32_t groupCount = shape.groups.count();
        switch (editLevel) {
            case EditLevel::Shape: {
                // A shape with no groups keeps all true and is marked, as the header promises for
                // elements without points.
                bool all = true;
                for (const StrokeGroup& g : shape.groups)
                    all = all && groupInside(g);
                // The write happens only when the mark is new, so a shape already selected is
                // never asked for through edit.
                if (all && shape.selected != 1) write().selected = 1;
                break;
            }
            case EditLevel::Group:
                for (int32_t g = 0; g < groupCount; ++g) {
                    const StrokeGroup& group = shape.groups[g];
                    if (group.selected != 1 && groupInside(group)) write().groups[g].selected = 1;
                }
                break;
            case EditLevel::Stroke:
                for (int32_t g = 0; g < groupCount; ++g) {
                    const DynArray<Stroke>& strokes = shape.groups[g].strokes;
                    for (int32_t k = 0; k < strokes.count(); ++k) {
                        if (strokes[k].selected != 1 && strokeInside(strokes[k])) {
                            write().groups[g].strokes[k].selected = 1;
                        }
                    }
                }
                break;
            case EditLevel::Point:
                for (int32_t g = 0; g < groupCount; ++g) {
                    const DynArray<Stroke>& strokes = shape.groups[g].strokes;
                    for (int32_t k = 0; k < strokes.count(); ++k) {
                        const DynArray<StrokePoint>& points = strokes[k].points;
                        for (int32_t j = 0; j < points.count(); ++j) {
                            if (points[j].selected != 1 && inside(points[j])) {
                                write().groups[g].strokes[k].points[j].selected = 1;
                            }
                        }
                    }
                }
                break;
        }
    }
}

// Counts shapes whose selected byte is non-zero, not only those equal to 1.
int32_t Sketch::selectedShapeCount() const {
    int32_t n = 0;
    for (const Shape& s : shapes)
        n += s.selected ? 1 : 0;
    return n;
}

namespace {

// Whether deleting at level (finer than Shape) would change the shape: a
// selected element of the level, or an empty one that would be swept up.
bool changedByDelete(const Shape& shape, EditLevel level) {
    // At Group level only group marks matter. At Stroke level an empty group also counts. At Point
    // level empty strokes count as well, since deleteSelectedIn would sweep them up.
    for (const StrokeGroup& g : shape.groups) {
        if (level == EditLevel::Group) {
            if (g.selected != 0) return true;
            continue;
        }
        if (g.strokes.isEmpty()) return true;
        for (const Stroke& s : g.strokes) {
            if (level == EditLevel::Stroke) {
                if (s.selected != 0) return true;
                continue;
            }
            if (s.points.isEmpty()) return true;
            for (const StrokePoint& p : s.points) {
                if (p.selected != 0) return true;
            }
        }
    }
    return false;
}

void deleteSelectedIn(Shape& shape, EditLevel level) {
    if (level == EditLevel::Group) {
        // Shapes emptied here are removed by deleteSelected, which filters shapes without groups
        // afterwards.
        shape.groups.removeIf([](const StrokeGroup& g) { return g.selected != 0; });
        return;
    }
    for (StrokeGroup& g : shape.groups) {
        if (level == EditLevel::Stroke) {
            g.strokes.removeIf([](const Stroke& s) { return s.selected != 0; });
            continue;
        }
        for (Stroke& s : g.strokes) {
            s.points.removeIf([](const StrokePoint& p) { return p.selected != 0; });
        }
        // Strokes whose points were all removed are dropped, and then groups left without strokes.
        g.strokes.removeIf([](const Stroke& s) { return s.points.isEmpty(); });
    }
    shape.groups.removeIf([](const StrokeGroup& g) { return g.strokes.isEmpty(); });
}

}  // namespace

bool Sketch::hasSelectionAtLevel() const {
    auto marked = [level = editLevel](const Shape& shape) {
        if (level == EditLevel::Shape) return shape.selected != 0;
        for (const StrokeGroup& g : shape.groups) {
            if (level == EditLevel::Group) {
                if (g.selected != 0) return true;
                continue;
            }
            for (const Stroke& s : g.strokes) {
                if (level == EditLevel::Stroke) {
                    if (s.selected != 0) return true;
                    continue;
                }
                for (const StrokePoint& p : s.points)
                    if (p.selected != 0) return true;
            }
        }
        return false;
    };
    for (const Shape& shape : shapes)
        if (marked(shape)) return true;
    return false;
}

void Sketch::deleteSelected() {
    const auto level = editLevel;
    if (level == EditLevel::Shape) {
        shapes.removeIf([](const Shape& s) { return s.selected != 0; });
        return;
    }
    for (int32_t i = 0; i < shapes.count(); ++i) {
        // Only shapes the delete would change are asked for through edit, so untouched shared
        // shapes stay shared.
        if (changedByDelete(std::as_const(shapes)[i], level))
            deleteSelectedIn(shapes.edit(i), level);
    }
    // This also drops shapes that had no groups before the delete.
    shapes.removeIf([](const Shape& s) { return s.groups.isEmpty(); });
}

void Sketch::removeShapeAt(int32_t index) {
    if (index >= shapes.count()) return;
    if (index < 0) {
        if (shapes.isEmpty()) return;
        index = shapes.count() - 1;
    }
    shapes.removeAt(index);
    // Keeps the insertion point on the same shape. With insertIndex 3, removing shape 1 makes it
    // 2.
    if (index < insertIndex) --insertIndex;
}

void Sketch::removeStrokes(std::vector<StrokeAddress> strokes) {
    // From the last place to the first, so that every place still names the
    // stroke it named.
    std::sort(strokes.begin(), strokes.end(), std::greater<>());
    // After the descending sort, equal places sit side by side, so unique drops duplicates and no
    // stroke is removed twice.
    strokes.erase(std::unique(strokes.begin(), strokes.end()), strokes.end());
    const int32_t count = shapes.count();
    std::size_t at = 0;
    while (at < strokes.size()) {
        const int32_t s = strokes[at].shape;
        std::size_t end = at;
        // Gathers the run of places in the same shape. Shapes come in descending order, so
        // removing one never shifts a shape still to be handled.
        while (end < strokes.size() && strokes[end].shape == s)
            ++end;
        // s equal to count names the shape being drawn; anything outside 0..count is skipped.
        if (s < 0 || s > count) {
            at = end;
            continue;
        }
        Shape& shape = s == count ? current : shapes.edit(s);
        for (std::size_t k = at; k < end; ++k) {
            const StrokeAddress& a = strokes[k];
            if (a.group < 0 || a.group >= shape.groups.count()) continue;
            DynArray<Stroke>& groupStrokes = shape.groups[a.group].strokes;
            if (a.stroke < 0 || a.stroke >= groupStrokes.count()) continue;
            groupStrokes.removeAt(a.stroke);
            // A group emptied here is removed at once. Places in lower groups are still to come
            // and keep their indices, and places in this group were all handled before its stroke
            // 0.
            if (groupStrokes.isEmpty()) shape.groups.removeAt(a.group);
        }
        // The shape being drawn is never removed. removeShapeAt also moves insertIndex back when
        // needed.
        if (s < count && shape.groups.isEmpty()) removeShapeAt(s);
        at = end;
    }
}

void Sketch::backStep() {
    if (current.groups.isEmpty() && !shapes.isEmpty()) {
        // Insertion point 0 has no shape before it, so nothing is taken back.
        if (insertIndex == 0) return;
        int32_t taken;
        // With 5 shapes and insertIndex 3, shape 2 is taken and insertIndex becomes 2. With -1 or
        // an index at or past the end, the last shape is taken and new shapes go to the end again.
        if (insertIndex > 0 && insertIndex < shapes.count()) {
            taken = insertIndex - 1;
            --insertIndex;
        } else {
            taken = shapes.count() - 1;
            insertIndex = -1;
        }
        current = shapes.take(taken);
    }
    StrokeGroups& groups = current.groups;
    switch (editLevel) {
        case EditLevel::Shape:
            groups.clear();
            break;
        case EditLevel::Group:
            if (!groups.isEmpty()) groups.removeAt(groups.count() - 1);
            break;
        case EditLevel::Stroke:
            if (!groups.isEmpty() && !groups.last().strokes.isEmpty()) {
                groups.last().strokes.removeAt(groups.last().strokes.count() - 1);
            }
            break;
        case EditLevel::Point:
            penwick::removeLastPoint(groups);
            break;
    }
    // Drops whatever the step left empty, such as a stroke that lost its last point.
    prune(groups);
}

void Sketch::invertColours() {
    // The high byte is untouched, so a negative colour stays negative.
    for (int32_t i = 0; i < shapes.count(); ++i) {
        Shape& s = shapes.edit(i);
        // Flips the low 24 bits: 0x000000 becomes 0xFFFFFF and 0x102030 becomes 0xEFDFCF.
        s.colour ^= 0xFFFFFF;
        s.fillColour ^= 0xFFFFFF;
    }
    current.colour ^= 0xFFFFFF;
    current.fillColour ^= 0xFFFFFF;
    background ^= 0xFFFFFFu;
}

int32_t Sketch::reducePoints() {
    return 0;
}

// --- Queries ---

RectF Sketch::viewBounds() const {
    RectF r = RectF::emptyRect();
    for (const Shape& s : shapes)
        r = RectF::unite(r, bounds(s.groups, &viewTransform_));
    return r;
}

RectF Sketch::drawingBounds() const {
    // Adds the shape being drawn, measured through the same view transform, to the committed
    // shapes' bounds.
    return RectF::unite(viewBounds(), bounds(current.groups, &viewTransform_));
}

}  // namespace penwick
