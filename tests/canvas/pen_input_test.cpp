// Drawing with the pen and the mouse on the headless host: the tablet's and
// the mouse's gestures row by row, the lasso and what a selection does to
// the view gestures, the text commands, and touches while the pen is near.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "canvas/canvas_view.h"
#include "framework/platform/bitmap.h"
#include "host/keys.h"
#include "host/window_style.h"
#include "render/sketch_drawing.h"
#include "tests/framework/headless_fixture.h"
#include "tests/support/canvas_internals.h"
#include "tests/support/pixels.h"

namespace penwick {
namespace {

using namespace host;
using host::headless::Modifiers;
using host::headless::MouseButton;
using testing::HeadlessTest;

constexpr uint32_t kTip = 1;
constexpr uint32_t kBarrel1 = 2;

int32_t pointCount(const Shape& shape) {
    int32_t n = 0;
    for (const StrokeGroup& g : shape.groups)
        for (const Stroke& s : g.strokes)
            n += s.points.count();
    return n;
}

const StrokePoint& lastPointOf(const Shape& shape) {
    const Stroke& s = shape.groups.last().strokes.last();
    return s.points[s.points.count() - 1];
}

class PenTest : public HeadlessTest {
  protected:
    PenTest() {
        frame_.create(nullptr, "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, kNoWindow, 0, 0, 700,
                      500, 0);
        const Rect client = host.clientRect(frame_.handle());
        view.create(nullptr, "", WS_CHILD | WS_VISIBLE, 0, frame_.handle(), 0, 0, client.width(),
                    client.height(), 0);
        inside(view).penSize = 10;
        host.setFocus(view.handle());
        pump();
        setUp();
    }

    // A pen sample at a client point (pressure 0..1), queued.
    void queuePen(uint32_t buttons, double x, double y, double pressure, bool eraser = false) {
        const Rect c = host.clientRect(view.handle());
        const double m = kTabletMargin;
        const auto X = uint32_t(std::lround((x + m) / (c.right + 2 * m) * kTabletExtent));
        const auto Y =
            uint32_t(std::lround((c.bottom + m - y) / (c.bottom + 2 * m) * kTabletExtent));
        host.tabletSample(inside(view).tabletContext, buttons, X, Y,
                          uint32_t(std::lround(pressure * kTabletPressureScale)), eraser);
    }
    // The same, processed.
    void pen(uint32_t buttons, double x, double y, double pressure) {
        queuePen(buttons, x, y, pressure);
        pump();
    }
    // A sample of the pen's eraser end, processed.
    void eraser(uint32_t buttons, double x, double y, double pressure) {
        queuePen(buttons, x, y, pressure, true);
        pump();
    }
    void press(MouseButton b, int x, int y, Modifiers mods = {}) {
        host.mousePress(view.handle(), b, {x, y}, mods);
        pump();
    }
    void move(int x, int y, Modifiers mods = {}) {
        host.mouseMove(view.handle(), {x, y}, mods);
        pump();
    }
    void release(MouseButton b, int x, int y, Modifiers mods = {}) {
        host.mouseRelease(view.handle(), b, {x, y}, mods);
        pump();
    }
    void holdKey(int vk, bool down) {
        if (down)
            host.keyDown(vk);
        else
            host.keyUp(vk);
        pump();
    }
    // A committed shape drawn with the mouse along a horizontal line.
    void mouseLine(int x0, int x1, int y) {
        press(MouseButton::left, x0, y);
        for (int x = x0 + 10; x <= x1; x += 10)
            move(x, y);
        release(MouseButton::left, x1, y);
    }
    // The view's origin and scale relative to where the test began.
    Vec3d origin() const {
        const Vec3d t = view.page().viewTransform().translation;
        return {t.x - start_.translation.x, t.y - start_.translation.y, 0};
    }
    double scale() const { return view.page().viewTransform().col0.x / start_.col0.x; }
    void setUp() { start_ = view.page().viewTransform(); }
    Transform3D start_ = Transform3D::identity();

    ktWnd frame_;
    CanvasView view;
};

// ---- The tablet, row by row ----------------------------------------------

TEST_F(PenTest, TheTipTouchingTakesOneSnapshotAndDrawsFromTheNextMovingPacket) {
    ASSERT_NE(inside(view).tabletContext, kNoTablet);
    EXPECT_TRUE(host.messageBoxes().empty());  // no tablet attached is no failure
    pen(kTip, 100, 100, 0.5);
    EXPECT_EQ(inside(view).interactionMode, InteractionMode::draw);
    EXPECT_EQ(inside(view).history.undoCount(), 1);
    EXPECT_EQ(pointCount(view.page().current), 0);  // collapsed onto lastPoint
    pen(kTip, 120, 100, 0.5);
    pen(kTip, 140, 100, 0.5);
    EXPECT_EQ(pointCount(view.page().current), 2);
    EXPECT_EQ(inside(view).history.undoCount(), 1);
    // The stored point trails the pen by r = pressure × penSize = 5 pixels,
    // and takes the radius (pressure + 0.05) × penSize.
    const StrokePoint p = lastPointOf(view.page().shapeForDrawing(-1));
    EXPECT_NEAR(p.x, 135, 0.01);
    EXPECT_NEAR(p.y, 100, 0.01);
    EXPECT_NEAR(p.radius, 5.5, 0.01);

    // Lifting ends the stroke once: the shape joins the drawing.
    pen(0, 140, 100, 0);
    EXPECT_EQ(inside(view).interactionMode, InteractionMode::none);
    EXPECT_EQ(view.page().shapes.count(), 1);
    EXPECT_TRUE(view.isModified());
    view.markSaved();
    pen(0, 150, 100, 0);  // unchanged button word 0
    EXPECT_EQ(inside(view).interactionMode, InteractionMode::none);
    EXPECT_EQ(view.page().shapes.count(), 1);
    EXPECT_FALSE(view.isModified());
}

TEST_F(PenTest, RadiiFollowPressureOnlyWhenSensedAndNothingIsAddedAtPressureZero) {
    inside(view).options = 0;
    pen(kTip, 100, 100, 0.9);
    pen(kTip, 130, 100, 0.2);
    EXPECT_NEAR(lastPointOf(view.page().shapeForDrawing(-1)).radius, 0.55 * inside(view).penSize,
                1e-4);
    pen(0, 130, 100, 0);

    inside(view).options = kUsePressure;
    pen(kTip, 200, 200, 0);
    pen(kTip, 240, 200, 0);  // hovering with the tip reported down
    EXPECT_EQ(pointCount(view.page().current), 0);
}

TEST_F(PenTest, EachPressureCurveKeepsItsRadiiInItsBoundsAndMediumIsThePressureAsReported) {
    // One stroke whose pressure rises from 0.1 to 1, drawn under each curve.
    auto radiiUnder = [&](PressureCurve curve, double y) {
        view.setPressureCurve(curve);
        for (int i = 0; i <= 18; ++i)
            pen(kTip, 100 + 20 * i, y, 0.1 + 0.05 * i);
        pen(0, 460, y, 0);
        std::vector<double> radii;
        const Shape shape = view.page().shapeForDrawing(view.page().shapes.count() - 1);
        for (const StrokePoint& p : shape.groups[0].strokes[0].points)
            radii.push_back(p.radius);
        return radii;
    };
    const double size = inside(view).penSize;
    struct Bounds {
        PressureCurve curve;
        double thinnest, widest;  // times the pen size, with the 0.05 of every radius
    };
    const Bounds bounds[] = {{PressureCurve::soft, std::sqrt(0.1) + 0.05, 1.05},
                             {PressureCurve::medium, 0.15, 1.05},
                             {PressureCurve::firm, 0.01 + 0.05, 1.05},
                             {PressureCurve::minimumWidth, 0.325 + 0.05, 1.05}};
    std::vector<std::vector<double>> all;
    double y = 40;
    for (const Bounds& b : bounds) {
        const std::vector<double> radii = radiiUnder(b.curve, y += 40);
        ASSERT_GE(radii.size(), 12u);
        for (double r : radii) {
            EXPECT_GE(r, b.thinnest * size - 1e-3) << pressureCurveName(b.curve);
            EXPECT_LE(r, b.widest * size + 1e-3) << pressureCurveName(b.curve);
        }
        all.push_back(radii);
    }
    // The same samples: soft is wider than medium, and medium wider than
    // firm, everywhere below full pressure.
    for (std::size_t i = 0; i + 1 < all[1].size() && i < all[0].size() && i < all[2].size(); ++i) {
        EXPECT_GE(all[0][i], all[1][i]);
        EXPECT_GE(all[1][i], all[2][i]);
    }
    // Medium is the linear mapping the pen always had, sample by sample (the
    // first sample only places the tip).
    const std::vector<double>& medium = all[1];
    ASSERT_EQ(medium.size(), 18u);
    for (std::size_t i = 0; i < medium.size(); ++i) {
        const double raw = std::lround((0.1 + 0.05 * double(i + 1)) * kTabletPressureScale);
        EXPECT_NEAR(medium[i], *tabletSampleRadius(tabletPressure(raw, true), size), 1e-4) << i;
    }
}

TEST_F(PenTest, SmoothingTakesAQuarterOfASlowStepAndAJumpOfSixteenPixelsWhole) {
    inside(view).options = kUsePressure | kSmooth;
    inside(view).penSize = 0;  // no pull-back, no dead zone
    pen(kTip, 100, 100, 0.5);
    pen(kTip, 104, 100, 0.5);
    const Shape s1 = view.page().shapeForDrawing(-1);
    EXPECT_NEAR(lastPointOf(s1).x, 101, 0.05);  // a quarter of 4
    pen(kTip, 101 + 16, 100, 0.5);
    EXPECT_NEAR(lastPointOf(view.page().shapeForDrawing(-1)).x, 117, 0.05);
}

TEST_F(PenTest, CtrlPansShiftZoomsBothPanAndTheBarrelButtonPans) {
    const Vec3d from = origin();
    holdKey(VK_CONTROL, true);
    pen(kTip, 100, 100, 0.5);
    EXPECT_EQ(inside(view).interactionMode, InteractionMode::move);
    EXPECT_EQ(inside(view).history.undoCount(), 0);  // a pan is no drawing gesture
    pen(kTip, 150, 120, 0.5);
    EXPECT_GT(origin().x, from.x + 40);
    EXPECT_EQ(pointCount(view.page().current), 0);
    pen(0, 150, 120, 0);
    host.keyDown(VK_SHIFT, {.shift = true, .control = true});  // both: Ctrl wins
    pump();
    pen(kTip, 100, 100, 0.5);
    EXPECT_EQ(inside(view).interactionMode, InteractionMode::move);
    pen(0, 100, 100, 0);
    host.keyUp(VK_CONTROL, {.shift = true});
    pump();
    pen(kTip, 100, 100, 0.5);
    EXPECT_EQ(inside(view).interactionMode, InteractionMode::zoom);
    const double before = scale();
    pen(kTip, 100, 60, 0.5);  // upwards zooms in
    EXPECT_GT(scale(), before * 1.5);
    pen(0, 100, 60, 0);
    holdKey(VK_SHIFT, false);
    pen(kTip | kBarrel1, 100, 100, 0.5);
    EXPECT_EQ(inside(view).interactionMode, InteractionMode::move);
}

TEST_F(PenTest, LiftingAModifierWithTheTipDownKeepsPanningAndNeverStartsAStroke) {
    holdKey(VK_CONTROL, true);
    pen(kTip, 100, 100, 0.5);
    holdKey(VK_CONTROL, false);
    pen(kTip | kBarrel1, 120, 100, 0.5);  // a changed word without Ctrl ...
    pen(kTip, 140, 100, 0.5);             // ... and back to the tip alone
    EXPECT_EQ(inside(view).interactionMode, InteractionMode::move);
    EXPECT_EQ(pointCount(view.page().current), 0);
}

TEST_F(PenTest, ATapThatNeverMovedLeavesADotAsAClickDoes) {
    pen(kTip, 300, 200, 0.2);
    pen(kTip, 300, 200, 0.6);
    pen(0, 300, 200, 0);
    ASSERT_EQ(view.page().shapes.count(), 1);
    const Shape dot = view.page().shapeForDrawing(0);
    ASSERT_EQ(pointCount(dot), 1);
    EXPECT_NEAR(lastPointOf(dot).x, 300, 0.01);
    EXPECT_NEAR(lastPointOf(dot).radius, 6.5, 0.01);  // the highest pressure seen
}

TEST_F(PenTest, PacketsQueuedWhileBusyPassOverMovesButNeverATipUpOrDown) {
    // Two quick strokes arrive while the program is busy: the moves within
    // a stroke may be passed over, the tip lifting and touching may not.
    inside(view).sketch.editLevel = EditLevel::Shape;
    for (int y : {100, 200}) {
        queuePen(kTip, 100, y, 0.5);
        queuePen(kTip, 140, y, 0.5);
        queuePen(kTip, 180, y, 0.5);
        queuePen(0, 180, y, 0);
    }
    pump();
    ASSERT_EQ(view.page().shapes.count(), 2);
    for (int i : {0, 1}) {
        const Shape shape = view.page().shapeForDrawing(i);
        const Stroke& stroke = shape.groups[0].strokes[0];
        ASSERT_EQ(stroke.points.count(), 1);  // the newest move, less the pen's trail
        EXPECT_NEAR(stroke.points[0].y, 100 + 100 * i, 0.01);
        EXPECT_GT(stroke.points[0].x, 170);
    }
    EXPECT_EQ(view.tabletPacketCounts().coalesced, 2);  // the middle move of each
    EXPECT_EQ(view.tabletPacketCounts().processed, 6);
}

TEST_F(PenTest, ABarrelButtonBeforeThePenMovesPansAndLeavesNoDot) {
    pen(kTip, 300, 200, 0.6);
    pen(kTip | kBarrel1, 300, 200, 0.6);
    pen(kTip | kBarrel1, 340, 230, 0.6);
    pen(0, 340, 230, 0);
    EXPECT_EQ(view.page().shapes.count(), 0);
    EXPECT_EQ(pointCount(view.page().current), 0);
    EXPECT_GT(origin().x, 30);  // the pen's way, less its trail
}

TEST_F(PenTest, APenWithoutInkShowsItsFillWhileDrawingNeverWhite) {
    inside(view).sketch.background = 0x000000;
    view.redrawAll();
    inside(view).sketch.current.colour = -1;
    inside(view).sketch.current.fillColour = 0x00FF00;
    // A closed loop: its fill is what shows.
    pen(kTip, 200, 100, 1);
    for (auto [x, y] : {std::pair{300, 100}, {300, 200}, {200, 200}, {200, 110}})
        pen(kTip, x, y, 1);
    host.paint();
    const PixelBuffer shown = pixelBufferOf(*view.backBuffer());
    int green = 0, white = 0;
    for (int y = 90; y < 210; ++y)
        for (int x = 190; x < 310; ++x) {
            const uint8_t* p = shown.row(y) + 4 * x;
            green += p[1] > 0xF0 && p[2] < 0x10 && p[0] < 0x10;
            white += p[0] > 0x80 && p[2] > 0x80;
        }
    EXPECT_GT(green, 1000);
    EXPECT_EQ(white, 0);
}

// ---- The mouse, row by row -------------------------------------------------

TEST_F(PenTest, AMouseStrokeIsDrawnWhileItGrowsAndCommittedOnRelease) {
    press(MouseButton::left, 100, 100);
    EXPECT_EQ(host.cursor(), Cursor::cross);
    EXPECT_EQ(host.captureWindow(), view.handle());
    EXPECT_EQ(inside(view).history.undoCount(), 1);
    move(130, 100);
    move(160, 110);
    EXPECT_EQ(pointCount(view.page().current), 3);
    EXPECT_NEAR(lastPointOf(view.page().shapeForDrawing(-1)).radius, inside(view).penSize / 2,
                1e-4);
    EXPECT_EQ(view.page().shapes.count(), 0);
    release(MouseButton::left, 160, 110);
    EXPECT_EQ(host.captureWindow(), kNoWindow);
    EXPECT_EQ(view.page().shapes.count(), 1);
    EXPECT_EQ(inside(view).interactionMode, InteractionMode::draw);  // a release leaves the mode
    move(200, 200);                                                  // no capture: nothing
    EXPECT_EQ(pointCount(view.page().current), 0);
}

TEST_F(PenTest, CtrlPressOnlySnapshotsAltPicksColoursAndShiftContinuesStraight) {
    inside(view).sketch.current.colour = 0x123456;
    inside(view).sketch.current.fillColour = 0x654321;
    mouseLine(100, 200, 100);
    inside(view).sketch.current.colour = 0;
    inside(view).sketch.current.fillColour = -1;

    press(MouseButton::left, 150, 100, {.control = true});
    EXPECT_EQ(inside(view).history.undoCount(), 2);
    EXPECT_EQ(host.captureWindow(), kNoWindow);
    move(180, 100);
    EXPECT_EQ(pointCount(view.page().current), 0);
    release(MouseButton::left, 180, 100);

    host.keyDown(VK_MENU);
    press(MouseButton::left, 150, 100, {.alt = true});
    EXPECT_EQ(view.page().current.colour, 0x123456);
    EXPECT_EQ(view.page().current.fillColour, 0x654321);
    release(MouseButton::left, 150, 100, {.alt = true});
    host.keyUp(VK_MENU);
    pump();

    // Shift: the new stroke begins where the last point was.
    press(MouseButton::left, 300, 300, {.shift = true});
    const Shape s = view.page().shapeForDrawing(-1);
    ASSERT_EQ(pointCount(s), 2);
    EXPECT_NEAR(s.groups.last().strokes.last().points[0].x, 150, 0.01);
    // Moving with Shift drags the end of the straight segment.
    move(320, 300, {.shift = true});
    move(340, 300, {.shift = true});
    const Shape band = view.page().shapeForDrawing(-1);
    EXPECT_EQ(pointCount(band), 2);
    EXPECT_NEAR(lastPointOf(band).x, 340, 0.01);
    release(MouseButton::left, 340, 300);
}

TEST_F(PenTest, RightDragPansMiddleDragRotatesAndTheWheelZoomsAboutTheCentre) {
    press(MouseButton::right, 100, 100);
    EXPECT_EQ(inside(view).interactionMode, InteractionMode::move);
    move(130, 90);
    EXPECT_NEAR(origin().x, 30, 1e-9);
    EXPECT_NEAR(origin().y, -10, 1e-9);
    release(MouseButton::right, 130, 90);
    EXPECT_EQ(pointCount(view.page().current), 0);
    EXPECT_EQ(view.page().shapes.count(), 0);

    // Undoing the pan brings the view back.
    EXPECT_EQ(inside(view).history.undo(1, inside(view).sketch), 1);
    EXPECT_EQ(origin().x, 0);

    press(MouseButton::middle, 100, 100);
    move(100 + 1920, 100);  // half a turn
    EXPECT_NEAR(scale(), -1, 1e-9);
    release(MouseButton::middle, 2020, 100);
    EXPECT_EQ(inside(view).history.undo(1, inside(view).sketch), 1);

    const double pen = inside(view).penSize;
    const Vec3d c{double(host.clientRect(view.handle()).width() / 2),
                  double(host.clientRect(view.handle()).height() / 2), 0};
    host.wheel(120, host.clientToScreen(view.handle(), {0, 0}));
    pump();
    EXPECT_DOUBLE_EQ(scale(), 4);
    EXPECT_DOUBLE_EQ(inside(view).penSize, 4 * pen);
    // The centre stays put: x' = 4 (x - c) + c.
    EXPECT_NEAR(view.page().viewTransform().translation.x, 4 * (start_.translation.x - c.x) + c.x,
                1e-6);
    EXPECT_TRUE(inside(view).viewChanged);
    host.advance(kViewRestMs + kCanvasTimerPeriodMs);
    pump();
    EXPECT_FALSE(inside(view).viewChanged);
}

// ---- The lasso and the selection -------------------------------------------

TEST_F(PenTest, ALassoSelectsWhatItEnclosesAtEveryEditLevel) {
    for (EditLevel level :
         {EditLevel::Shape, EditLevel::Group, EditLevel::Stroke, EditLevel::Point}) {
        SCOPED_TRACE(int(level));
        inside(view).sketch.clear();
        inside(view).sketch.editLevel = EditLevel::Shape;
        view.setTool(Tool::draw);
        mouseLine(100, 140, 100);  // inside the loop
        mouseLine(400, 440, 100);  // outside
        inside(view).sketch.editLevel = level;
        view.setTool(Tool::select);
        view.markSaved();
        press(MouseButton::left, 80, 80);
        for (auto [x, y] : {std::pair{160, 80}, {160, 120}, {80, 120}, {80, 81}})
            move(x, y);
        release(MouseButton::left, 80, 81);
        EXPECT_EQ(view.page().currentGroupCount(), 0);  // the lasso is gone
        EXPECT_TRUE(view.isModified());
        // The mark of the level, on the shape inside only.
        auto mark = [level](const Shape& s) -> int {
            switch (level) {
                case EditLevel::Shape:
                    return s.selected;
                case EditLevel::Group:
                    return s.groups[0].selected;
                case EditLevel::Stroke:
                    return s.groups[0].strokes[0].selected;
                case EditLevel::Point:
                    return s.groups[0].strokes[0].points[0].selected;
            }
            return -1;
        };
        EXPECT_EQ(mark(view.page().shapes[0]), 1);
        EXPECT_EQ(mark(view.page().shapes[1]), 0);
        EXPECT_EQ(view.page().selectedShapeCount(), level == EditLevel::Shape ? 1 : 0);
    }
}

TEST_F(PenTest, DeleteRemovesWhatALassoSelectedAtItsLevelAndALassoErasesNoStroke) {
    // Two strokes of one shape and a second shape; the insertion point on
    // the second, as after stepping back through the drawing.
    auto lassoAround = [&](int x0, int y0, int x1, int y1) {
        view.setTool(Tool::select);
        press(MouseButton::left, x0, y0);
        for (auto [x, y] : {std::pair{x1, y0}, {x1, y1}, {x0, y1}, {x0, y0 + 1}})
            move(x, y);
        release(MouseButton::left, x0, y0 + 1);
        view.setTool(Tool::draw);
    };
    for (EditLevel level : {EditLevel::Group, EditLevel::Stroke, EditLevel::Point}) {
        SCOPED_TRACE(int(level));
        view.newPage();
        inside(view).sketch.editLevel = EditLevel::Group;
        mouseLine(100, 140, 100);
        mouseLine(100, 140, 200);
        inside(view).sketch.editLevel = EditLevel::Shape;
        view.execute("stroke end");  // the two strokes become one shape
        mouseLine(400, 440, 300);
        ASSERT_EQ(view.page().shapes.count(), 2);
        inside(view).sketch.insertIndex = 1;
        inside(view).sketch.editLevel = level;
        lassoAround(80, 80, 160, 120);  // the first stroke only
        view.execute("delete");
        ASSERT_EQ(view.page().shapes.count(), 2) << "the other shape stays";
        EXPECT_EQ(pointCount(view.page().shapes[1]), 5);
        const Shape& first = view.page().shapes[0];
        ASSERT_EQ(first.groups.count(), 1);
        ASSERT_EQ(first.groups[0].strokes.count(), 1);
        EXPECT_NEAR(view.page().shapeForDrawing(0).groups[0].strokes[0].points[0].y, 200, 1e-3);
    }

    // Strokes not yet committed stay through a lasso at every level.
    for (EditLevel level : {EditLevel::Group, EditLevel::Stroke, EditLevel::Point}) {
        SCOPED_TRACE(int(level));
        view.newPage();
        inside(view).sketch.editLevel = level;
        mouseLine(100, 140, 300);
        mouseLine(100, 140, 350);
        const int32_t drawn = pointCount(view.page().current);
        ASSERT_GT(drawn, 0);
        lassoAround(380, 80, 460, 120);  // around nothing
        EXPECT_EQ(pointCount(view.page().current), drawn);
        // The next stroke continues the same shape, and the window shows it.
        mouseLine(100, 140, 400);
        EXPECT_GT(pointCount(view.page().current), drawn);
        EXPECT_EQ(view.page().shapes.count(), 0);
        host.paint();
        EXPECT_NE(pixelBufferOf(*view.backBuffer()).row(300)[4 * 120], 0xFF);
    }
}

TEST_F(PenTest, WhileShapesAreSelectedTheGesturesMoveThemAndNotThePaper) {
    mouseLine(100, 140, 100);
    view.setTool(Tool::select);
    press(MouseButton::left, 80, 80);
    for (auto [x, y] : {std::pair{160, 80}, {160, 120}, {80, 120}, {80, 81}})
        move(x, y);
    release(MouseButton::left, 80, 81);
    ASSERT_EQ(view.page().selectedShapeCount(), 1);

    auto firstX = [&] { return view.page().shapeForDrawing(0).groups[0].strokes[0].points[0].x; };
    const float x0 = firstX();
    press(MouseButton::right, 200, 200);
    move(250, 200);
    release(MouseButton::right, 250, 200);
    EXPECT_EQ(origin().x, 0);
    EXPECT_NEAR(firstX(), x0 + 50, 1e-3);

    const double pen = inside(view).penSize;
    host.wheel(-120, {0, 0});
    pump();
    EXPECT_EQ(scale(), 1);
    EXPECT_DOUBLE_EQ(inside(view).penSize, pen / 4);

    // A lasso around nothing empties the selection; the paper moves again.
    press(MouseButton::left, 600, 400);
    for (auto [x, y] : {std::pair{640, 400}, {640, 440}, {600, 440}})
        move(x, y);
    release(MouseButton::left, 600, 440);
    EXPECT_EQ(view.page().selectedShapeCount(), 0);
    press(MouseButton::right, 200, 200);
    move(250, 200);
    release(MouseButton::right, 250, 200);
    EXPECT_NEAR(origin().x, 50, 1e-9);
}

TEST_F(PenTest, APenLassoShowsRedWhileItIsDrawnAndSelectsLikeTheMouse) {
    mouseLine(100, 140, 100);
    view.setTool(Tool::select);
    pen(kTip, 80, 80, 1);
    for (auto [x, y] : {std::pair{160, 80}, {160, 120}, {80, 120}, {80, 79}})
        pen(kTip, x, y, 1);
    host.paint();
    const PixelBuffer shown = pixelBufferOf(*view.backBuffer());
    int red = 0;  // red laid over the paper
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const uint8_t* p = shown.row(y) + 4 * x;
            red += p[2] == 0xFF && p[1] < 0x20 && p[0] < 0x20;
        }
    EXPECT_GT(red, 100);
    pen(0, 80, 79, 0);
    EXPECT_EQ(view.page().selectedShapeCount(), 1);
    EXPECT_EQ(view.page().currentGroupCount(), 0);
}

// ---- The commands ------------------------------------------------------------

TEST_F(PenTest, CommandsAreWholeCaseSensitiveTokensAndIgnoreWhatFollows) {
    press(MouseButton::left, 100, 100);
    move(150, 100);
    host.releaseCapture();  // a stroke still being drawn
    for (const char* nothing :
         {"Stroke End", "strokeend", "stroke", "stroke en", "show", "scale", "scale x", "frob"}) {
        EXPECT_EQ(view.execute(nothing), 1);
        EXPECT_EQ(view.page().shapes.count(), 0) << nothing;
        EXPECT_EQ(scale(), 1) << nothing;
    }
    EXPECT_EQ(view.execute(" \tstroke  \t end and more"), 1);
    EXPECT_EQ(view.page().shapes.count(), 1);

    // An empty stroke end does nothing at all.
    view.markSaved();
    view.execute("stroke end");
    EXPECT_FALSE(view.isModified());

    const double pen = inside(view).penSize;
    view.execute("scale 0.5 please");
    EXPECT_EQ(scale(), 0.5);
    EXPECT_EQ(inside(view).penSize, pen / 2);
}

TEST_F(PenTest, EditLevelsDecideWhetherAStrokeEndFinishesTheShape) {
    inside(view).sketch.editLevel = EditLevel::Stroke;
    mouseLine(100, 140, 100);
    mouseLine(100, 140, 200);
    EXPECT_EQ(view.page().shapes.count(), 0);
    EXPECT_EQ(view.page().current.groups.last().strokes.count(), 3);  // two and the next
    inside(view).sketch.editLevel = EditLevel::Shape;
    mouseLine(100, 140, 300);
    ASSERT_EQ(view.page().shapes.count(), 1);
    EXPECT_EQ(pointCount(view.page().shapes[0]), 15);
}

// Whether two buffers of one format hold the same bytes, all four of each
// pixel; else where the first difference lies.
std::string firstDifference(const PixelBuffer& a, const PixelBuffer& b) {
    if (a.width() != b.width() || a.height() != b.height()) return "size";
    for (int y = 0; y < a.height(); ++y)
        if (std::memcmp(a.row(y), b.row(y), size_t(a.width()) * 4) != 0)
            for (int x = 0; x < a.width(); ++x)
                if (std::memcmp(a.row(y) + 4 * x, b.row(y) + 4 * x, 4) != 0)
                    return std::to_string(x) + "," + std::to_string(y);
    return "";
}

TEST_F(PenTest, WhileTheTipIsDownTheInkReachesTheNewestSampleAndNoFurther) {
    // Preview ink, mostly opaque, within a pixel of a point.
    auto inkedNear = [&](double x, double y) {
        const PixelBuffer& preview = inside(view).buffers.preview();
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (preview.row(int(y) + dy)[4 * (int(x) + dx) + 3] >= 0x80) return true;
        return false;
    };
    auto newest = [&] { return lastPointOf(view.page().shapeForDrawing(-1)); };
    // The mouse, at 12-pixel steps: the ink ends at the pointer.
    press(MouseButton::left, 100, 100);
    for (int x = 112; x <= 196; x += 12) {
        move(x, 100);
        EXPECT_TRUE(inkedNear(x, 100)) << x;
        EXPECT_FALSE(inkedNear(x + 8, 100)) << x;  // the pen is 10 wide: 5 each side of the line
    }
    // Turning sharply.
    move(196, 160);
    EXPECT_TRUE(inkedNear(196, 160));
    release(MouseButton::left, 196, 160);

    // The pen: the ink reaches the newest point it stored.
    for (int x = 100; x <= 220; x += 12) {
        pen(kTip, x, 300, 0.5);
        if (pointCount(view.page().current) < 2) continue;
        EXPECT_TRUE(inkedNear(newest().x, newest().y)) << x;
    }
    pen(0, 220, 300, 0);
}

TEST_F(PenTest, AfterEveryStrokeThatEndsAShapeTheWindowShowsExactlyAFullRedraw) {
    // Strokes of the mouse and the pen in any colours and widths, partly
    // outside the window, at every level, sometimes with an insertion point
    // (the new shape goes under the tracing paper) or a zoom still waiting
    // for its redraw.
    uint32_t seed = 2718;
    auto next = [&](int lo, int hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + int((seed >> 8) % uint32_t(hi - lo + 1));
    };
    Sketch& s = inside(view).sketch;
    const Rect c = host.clientRect(view.handle());
    // The swatch and its shadow at the widest pen.
    const int cornerWidth = 80, cornerHeight = 48;
    int joined = 0;
    for (int step = 0; step < 60; ++step) {
        s.current.colour = next(0, 4) == 0 ? -1 : next(0, 0xFFFFFF);
        s.current.fillColour = s.current.colour < 0 || next(0, 2) == 0 ? next(0, 0xFFFFFF) : -1;
        inside(view).penSize = next(1, 24) / 2.0;
        s.editLevel = next(0, 2) == 0 ? EditLevel(next(1, 3)) : EditLevel::Shape;
        if (next(0, 5) == 0) {
            s.insertIndex = next(-1, s.shapes.count());
            view.redrawAll();
        }
        if (next(0, 6) == 0) view.execute(next(0, 1) ? "scale 0.8" : "scale 1.25");
        const int points = next(1, 7);
        if (next(0, 1) == 0) {
            press(MouseButton::left, next(0, c.right - 1), next(0, c.bottom - 1));
            for (int k = 0; k < points; ++k)
                move(next(-20, c.right + 20), next(-20, c.bottom + 20));
            release(MouseButton::left, 0, 0);
        } else {
            for (int k = 0; k <= points; ++k)
                pen(kTip, next(-20, c.right + 20), next(-20, c.bottom + 20), next(10, 100) / 100.0);
            pen(0, 0, 0, 0);
        }
        if (s.editLevel != EditLevel::Shape) continue;  // the shape goes on
        ASSERT_EQ(view.page().currentGroupCount(), 0);
        ++joined;

        // The same sketch drawn afresh, as the window and as the export.
        Sketch fresh = view.page();
        fresh.setWindowFit(c.width(), c.height());
        PixelBuffer image, faded, picture;
        ASSERT_TRUE(image.allocate(c.width(), c.height(), PixelFormat::rgb32(), 0, 0));
        ASSERT_TRUE(faded.allocate(c.width(), c.height(), PixelFormat::argb32(), 0, 0));
        drawSketch(fresh, image, faded);
        ASSERT_TRUE(drawSketchPicture(fresh, c.width(), c.height(), picture));
        ASSERT_EQ(firstDifference(inside(view).buffers.image(), image), "") << "step " << step;
        // The preview is empty, every byte: what the stroke left there, also
        // past the rectangle a discard clears, would colour the next one.
        PixelBuffer clear;
        ASSERT_TRUE(clear.allocate(c.width(), c.height(), PixelFormat::argb32(), 0, 0));
        ASSERT_EQ(firstDifference(inside(view).buffers.preview(), clear), "") << "step " << step;
        host.paint();
        ASSERT_TRUE(testing::sameColoursOutsideCorner(pixelBufferOf(*view.backBuffer()), picture,
                                                      cornerWidth, cornerHeight))
            << "step " << step;
    }
    EXPECT_GE(joined, 30);
    EXPECT_GE(view.page().shapes.count(), 30);
}

TEST_F(PenTest, EveryCommandThatChangesTheDrawingMarksIt) {
    mouseLine(100, 140, 100);
    mouseLine(100, 140, 200);
    // Every change of the drawing marks it, or leaving the page would lose it.
    for (const char* command : {"invert", "back"}) {
        view.markSaved();
        view.execute(command);
        EXPECT_TRUE(view.isModified()) << command;
    }
    EXPECT_EQ(view.page().shapes.count(), 1);  // back took the last shape
    view.markSaved();
    inside(view).sketch.shapes[0].selected = 1;
    view.execute("delete");  // the selection
    EXPECT_TRUE(view.isModified());
    EXPECT_EQ(view.page().shapes.count(), 0);
    mouseLine(100, 140, 100);
    view.markSaved();

    // With nothing selected and no insertion point, delete commits the shape
    // being drawn and removes nothing else. The page's file keeps a shape
    // being drawn as such (a page opened again goes on with it), so the
    // commit changes the page: it is modified.
    press(MouseButton::left, 300, 300);
    move(340, 300);
    host.releaseCapture();
    view.execute("delete");
    EXPECT_EQ(view.page().shapes.count(), 2);
    EXPECT_TRUE(view.isModified());
    view.markSaved();
    inside(view).sketch.insertIndex = 0;
    view.execute("delete");
    EXPECT_EQ(view.page().shapes.count(), 1);
    EXPECT_TRUE(view.isModified());
    view.markSaved();
    view.execute("cls");
    EXPECT_TRUE(view.isModified());
    EXPECT_EQ(view.page().shapes.count(), 0);
}

TEST_F(PenTest, ThePlatformRenderingModeShowsStrokesWhileAndAfterTheyAreDrawn) {
    struct Off {
        ~Off() { CanvasView::platformRendering = false; }
    } off;
    host.keyDown(VK_F5, {.control = true});
    pump();
    ASSERT_TRUE(CanvasView::platformRendering);
    // Whether the window shows the black ink there (the blend's shift may
    // leave a trace of the paper below) or the white paper.
    auto shown = [&](int x, int y) {
        host.paint();
        const PixelBuffer picture = pixelBufferOf(*view.backBuffer());
        const uint8_t* p = picture.row(y) + 4 * x;
        if (p[0] <= 1 && p[1] <= 1 && p[2] <= 1) return "ink";
        return p[0] == 255 && p[1] == 255 && p[2] == 255 ? "paper" : "other";
    };
    ASSERT_STREQ(shown(150, 100), "paper");
    // Black ink, 5 pixels either side of the line: under way, then done.
    press(MouseButton::left, 100, 100);
    for (int x = 110; x <= 200; x += 10)
        move(x, 100);
    EXPECT_STREQ(shown(150, 100), "ink");
    release(MouseButton::left, 200, 100);
    EXPECT_STREQ(shown(150, 100), "ink");
    // At the group level the stroke stays in the shape being drawn.
    host.keyDown('3');
    pump();
    mouseLine(100, 200, 200);
    EXPECT_STREQ(shown(150, 200), "ink");
    EXPECT_STREQ(shown(150, 100), "ink");
    EXPECT_STREQ(shown(150, 150), "paper");
}

TEST_F(PenTest, TheTimerRepeatsItsCommand) {
    inside(view).repeatCommand = "scale 0.5";
    host.advance(kCanvasTimerPeriodMs);
    pump();
    EXPECT_EQ(scale(), 0.5);
}

// ---- The eraser end ---------------------------------------------------------

TEST_F(PenTest, TheEraserRemovesWhatItCrossesInOneUndoStepShowingItFadedWhileItMoves) {
    mouseLine(100, 300, 100);  // crossed
    mouseLine(100, 300, 200);  // crossed, while the lasso tool is active
    mouseLine(100, 300, 300);  // passed by closer than its own width, never touched
    // A shape of two strokes at the group level, one of which is crossed.
    inside(view).sketch.editLevel = EditLevel::Group;
    mouseLine(400, 600, 100);
    mouseLine(400, 600, 200);
    view.execute("stroke end");
    inside(view).sketch.editLevel = EditLevel::Shape;
    view.execute("stroke end");
    ASSERT_EQ(view.page().shapes.count(), 4);
    const int undoSteps = inside(view).history.undoCount();
    inside(view).sketch.shapes[2].selected = 1;  // a selection does not stop it
    view.setTool(Tool::select);
    inside(view).modified = false;

    // Down through the first two lines and across to the two-stroke shape;
    // the eraser's disc is 0.55 x 10 pixels at half pressure.
    eraser(kTip, 150, 60, 0.5);
    eraser(kTip, 150, 240, 0.5);
    eraser(kTip, 150, 280, 0.5);  // 20 pixels from the third line's centre
    eraser(kTip, 500, 150, 0.5);
    eraser(kTip, 500, 60, 0.5);
    EXPECT_EQ(inside(view).interactionMode, InteractionMode::erase);
    // Nothing has gone yet: what will go shows faded, over the paper.
    EXPECT_EQ(view.page().shapes.count(), 4);
    const PixelBuffer& preview = inside(view).buffers.preview();
    auto previewAt = [&](int x, int y) {
        uint32_t v;
        std::memcpy(&v, preview.row(y) + 4 * x, 4);
        return v;
    };
    EXPECT_GT(previewAt(200, 100) >> 24, 150u);
    for (int shift : {0, 8, 16})
        EXPECT_GE((previewAt(200, 100) >> shift) & 0xFF, 0xF0u);  // the paper's white
    EXPECT_EQ(previewAt(200, 300), 0u);

    eraser(0, 500, 60, 0);
    EXPECT_EQ(inside(view).interactionMode, InteractionMode::none);
    ASSERT_EQ(view.page().shapes.count(), 2);
    EXPECT_NEAR(view.page().shapeForDrawing(0).groups[0].strokes[0].points[0].y, 300, 1e-3);
    ASSERT_EQ(view.page().shapes[1].groups.count(), 1);  // the other stroke stays
    EXPECT_TRUE(view.isModified());
    EXPECT_EQ(inside(view).history.undoCount(), undoSteps + 1);

    host.keyDown('Z', {.control = true});
    host.keyUp('Z', {.control = true});
    pump();
    EXPECT_EQ(view.page().shapes.count(), 4);
    EXPECT_EQ(view.page().shapes[3].groups.count(), 2);

    // An eraser that touches nothing takes no undo step and leaves the
    // page as it was, also after a mouse stroke that left the shape open.
    view.setTool(Tool::draw);
    inside(view).sketch.editLevel = EditLevel::Group;
    mouseLine(100, 140, 450);
    const int32_t groups = view.page().currentGroupCount();
    inside(view).modified = false;
    eraser(kTip, 650, 450, 0.5);
    eraser(kTip, 680, 450, 0.5);
    eraser(0, 680, 450, 0);
    EXPECT_EQ(view.page().shapes.count(), 4);
    EXPECT_EQ(view.page().currentGroupCount(), groups);
    EXPECT_FALSE(view.isModified());
}

TEST_F(PenTest, TheEraserKeepsItsMarksThroughAViewOrColourChangeAndDropsThemWhenStrokesMove) {
    auto previewAlpha = [&](int x, int y) {
        return inside(view).buffers.preview().row(y)[4 * x + 3];
    };
    auto key = [&](int vk, Modifiers mods = {}) {
        host.keyDown(vk, mods);
        host.keyUp(vk, mods);
        pump();
    };
    mouseLine(100, 300, 100);  // A
    mouseLine(100, 300, 300);  // B
    const int undoSteps = inside(view).history.undoCount();

    // A is marked; a colour and a pan come before the eraser goes on.
    eraser(kTip, 150, 60, 0.5);
    eraser(kTip, 150, 140, 0.5);
    key('R');
    key(VK_RIGHT);
    const double dx = origin().x;
    ASSERT_GT(dx, 20);
    host.advance(4 * kCanvasTimerPeriodMs);  // the redraw after the pan
    pump();
    EXPECT_FALSE(inside(view).viewChanged);
    EXPECT_GT(previewAlpha(int(200 + dx), 100), 150);  // A shows faded where it now is
    // B where it now is, past where it was.
    const int x = int(300 + dx / 2);
    eraser(kTip, x, 260, 0.5);
    eraser(kTip, x, 340, 0.5);
    eraser(0, x, 340, 0);
    EXPECT_EQ(view.page().shapes.count(), 0);
    EXPECT_EQ(inside(view).history.undoCount(), undoSteps + 1);
    key('Z', {.control = true});
    ASSERT_EQ(view.page().shapes.count(), 2);

    // C, then the first shape deleted: B and C are shapes 0 and 1.
    mouseLine(100, 300, 400);
    key('E');
    key(VK_DELETE);
    ASSERT_EQ(view.page().shapes.count(), 2);
    const Shape b = view.page().shapes[0], c = view.page().shapes[1];
    // The eraser marks B (shape 0); an undo brings A back as shape 0.
    eraser(kTip, int(150 + dx), 260, 0.5);
    eraser(kTip, int(150 + dx), 340, 0.5);
    EXPECT_GT(previewAlpha(int(200 + dx), 300), 150);
    const int steps = inside(view).history.undoCount();
    key('Z', {.control = true});
    ASSERT_EQ(view.page().shapes.count(), 3);
    EXPECT_EQ(previewAlpha(int(200 + dx), 300), 0);  // B shows as it is
    eraser(0, int(150 + dx), 340, 0);
    // Nothing the eraser never touched went; the marks took no step.
    ASSERT_EQ(view.page().shapes.count(), 3);
    EXPECT_EQ(pointCount(view.page().shapes[1]), pointCount(b));
    EXPECT_EQ(pointCount(view.page().shapes[2]), pointCount(c));
    EXPECT_EQ(inside(view).history.undoCount(), steps - 1);
    EXPECT_FALSE(inside(view).buffers.previewDirty());
}

// ---- Touch beside the pen --------------------------------------------------

TEST_F(PenTest, TouchesDoNotDrawWhileThePenIsNearOrForHalfASecondAfter) {
    const Modifiers touch{.touch = true};
    host.penNear(true);
    press(MouseButton::left, 100, 100, touch);
    move(150, 100, touch);
    release(MouseButton::left, 150, 100, touch);
    EXPECT_EQ(inside(view).history.undoCount(), 0);
    host.penNear(false);
    host.advance(400);
    press(MouseButton::left, 100, 100, touch);
    EXPECT_EQ(inside(view).history.undoCount(), 0);
    host.advance(100);
    press(MouseButton::left, 100, 100, touch);
    move(150, 100, touch);
    release(MouseButton::left, 150, 100, touch);
    EXPECT_EQ(view.page().shapes.count(), 1);
    // A mouse is always a mouse.
    host.penNear(true);
    mouseLine(100, 140, 300);
    EXPECT_EQ(view.page().shapes.count(), 2);
}

}  // namespace
}  // namespace penwick
