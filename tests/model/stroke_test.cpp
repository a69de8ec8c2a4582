/*
 * Checks the stroke model: the byte layout and defaults of points and strokes, and how adding
 * points and starting strokes or groups build the nested group list. Starting a stroke or group
 * reuses an empty last one instead of stacking another. The tests also cover how removing,
 * pruning, transforming and bounding treat that list. Each test works only through the free
 * functions on StrokeGroups, starting from an empty or hand-built list.
 */
#include "model/stroke.h"

#include <gtest/gtest.h>

using namespace penwick;

namespace {

// Builds groups from stroke sizes; x counts up across every point, so a point's x is its place in
// the whole list and pruning tests can check that order survives. For {{0}, {2, 0, 1}} the
// two-point stroke holds x 0 and 1 and the last stroke holds x 2.
StrokeGroups groupsOf(std::initializer_list<std::initializer_list<int>> strokesPerGroup) {
    // Each inner number is a stroke with that many points.
    StrokeGroups groups;
    int x = 0;
    for (auto strokes : strokesPerGroup) {
        StrokeGroup g;
        for (int n : strokes) {
            Stroke s;
            for (int i = 0; i < n; ++i)
                s.points.append(StrokePoint{float(x++), 0, 1});
            g.strokes.append(s);
        }
        groups.append(g);
    }
    return groups;
}

}  // namespace

TEST(StrokePoint, LayoutAndNewValues) {
    StrokePoint p;
    EXPECT_EQ(p.onCurve, 1);
    EXPECT_EQ(p.selected, 0);
    // Offsets are pinned: radius at byte 8, onCurve at 12 and selected at 13.
    EXPECT_EQ(offsetof(StrokePoint, radius), 8u);
    EXPECT_EQ(offsetof(StrokePoint, onCurve), 12u);
    EXPECT_EQ(offsetof(StrokePoint, selected), 13u);
    Stroke s;
    EXPECT_EQ(s.closed, 0);
    EXPECT_EQ(s.selected, 0);
    EXPECT_TRUE(s.points.isEmpty());
}

TEST(Strokes, AddPointCreatesGroupAndStroke) {
    StrokeGroups groups;
    // addPoint returns the point's index within the stroke it lands in, 0 for a stroke's first
    // point.
    EXPECT_EQ(addPoint(groups, 1, 2, 3), 0);
    ASSERT_EQ(groups.count(), 1);
    ASSERT_EQ(groups[0].strokes.count(), 1);
    EXPECT_EQ(groups[0].strokes[0].points[0], (StrokePoint{1, 2, 3, 1, 0}));
    EXPECT_EQ(addPoint(groups, 4, 5, 6), 1);

    startGroup(groups);
    startGroup(groups);  // an empty group is reused
    EXPECT_EQ(groups.count(), 2);
    EXPECT_EQ(addPoint(groups, 7, 8, 9), 0);  // the empty group gets its first stroke
    EXPECT_EQ(groups[1].strokes.count(), 1);

    startStroke(groups);
    startStroke(groups);  // an empty stroke is reused
    EXPECT_EQ(groups[1].strokes.count(), 2);
    EXPECT_EQ(addPoint(groups, 1, 1, 1), 0);
    EXPECT_EQ(groups[1].strokes[1].points.count(), 1);
}

TEST(Strokes, StartOperationsOnEmptyGroupsDoNothing) {
    StrokeGroups groups;
    startStroke(groups);
    startGroup(groups);
    EXPECT_EQ(groups.count(), 0);
    groups.append(StrokeGroup{});
    startStroke(groups);  // no stroke to end yet
    startGroup(groups);   // the last group holds no stroke yet
    EXPECT_EQ(groups.count(), 1);
    EXPECT_EQ(groups[0].strokes.count(), 0);
}

TEST(Strokes, RemoveLastPoint) {
    StrokeGroups groups;
    removeLastPoint(groups);  // nothing to remove
    addPoint(groups, 1, 1, 1);
    addPoint(groups, 2, 2, 1);
    startStroke(groups);
    // Only the last stroke is looked at, so the points of the stroke before it stay.
    removeLastPoint(groups);  // the last stroke is empty: nothing changes
    EXPECT_EQ(groups[0].strokes.count(), 2);
    EXPECT_EQ(groups[0].strokes[0].points.count(), 2);
    EXPECT_EQ(groups[0].strokes[1].points.count(), 0);
    groups[0].strokes.removeAt(1);
    removeLastPoint(groups);
    EXPECT_EQ(groups[0].strokes[0].points.count(), 1);
    EXPECT_EQ(groups[0].strokes[0].points[0].x, 1);
}

TEST(Strokes, PruneRemovesEmptyStrokesThenEmptyGroups) {
    StrokeGroups groups = groupsOf({{0}, {2, 0, 1}, {}, {0, 0}});
    // prune yields true here with one group left, and false below once everything was empty.
    EXPECT_TRUE(prune(groups));
    ASSERT_EQ(groups.count(), 1);
    ASSERT_EQ(groups[0].strokes.count(), 2);
    EXPECT_EQ(groups[0].strokes[0].points.count(), 2);
    EXPECT_EQ(groups[0].strokes[1].points.count(), 1);
    EXPECT_EQ(groups[0].strokes[1].points[0].x, 2);  // order kept

    StrokeGroups empty = groupsOf({{0}});
    EXPECT_FALSE(prune(empty));
    EXPECT_EQ(empty.count(), 0);
}

TEST(Strokes, TransformPointsKeepsFlags) {
    StrokeGroups groups;
    addPoint(groups, 1, 2, 3);
    groups[0].strokes[0].points[0].onCurve = 0;
    groups[0].strokes[0].points[0].selected = 1;
    Transform3D t;
    // Scale then translate: (1, 2, 3) becomes (2, 4, 6) and then (3, 4, 6.5), so the radius is
    // transformed along with x and y.
    t.thenScale(2).thenTranslate(Vec3d{1, 0, 0.5});
    transformPoints(groups, t);
    EXPECT_EQ(groups[0].strokes[0].points[0], (StrokePoint{3, 4, 6.5f, 0, 1}));
}

TEST(Strokes, BoundsCoverEveryDisc) {
    StrokeGroups groups;
    EXPECT_EQ(bounds(groups), RectF::emptyRect());
    groups.append(StrokeGroup{});
    EXPECT_EQ(bounds(groups), RectF::emptyRect());
    addPoint(groups, 2, 3, 1);
    // Rectangles are left, top, right, bottom: the disc at (2, 3) of radius 1 spans 1 to 3 and 2
    // to 4; adding (10, 0) of radius 0.5 stretches this to 10.5 and down to -0.5.
    EXPECT_EQ(bounds(groups), RectF(1, 2, 3, 4));
    startGroup(groups);
    addPoint(groups, 10, 0, 0.5);
    EXPECT_EQ(bounds(groups), RectF(1, -0.5f, 10.5f, 4));
    Transform3D t;
    t.thenScale(2);
    // The radius is scaled as well, so every edge doubles.
    EXPECT_EQ(bounds(groups, &t), RectF(2, -1, 21, 8));
}

TEST(Strokes, SampleRadius) {
    EXPECT_EQ(tabletPressure(512, true), 0.5);
    EXPECT_EQ(tabletPressure(1000, false), 0.5);
    // Without pressure sensing even a packet of no pressure draws.
    EXPECT_EQ(tabletPressure(0, false), 0.5);
    // A pressure of zero or below gives no radius at all.
    EXPECT_FALSE(tabletSampleRadius(0, 10).has_value());
    EXPECT_FALSE(tabletSampleRadius(-0.25, 10).has_value());
    EXPECT_DOUBLE_EQ(tabletSampleRadius(0.45, 10).value(), 5);
    EXPECT_EQ(mouseSampleRadius(8), 4);
}
