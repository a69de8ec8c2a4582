// View gestures on a page of many strokes: while a pan, zoom or turn is
// under way the picture is the one already drawn, moved with the view (a
// pan draws the strips it uncovers); once the gesture rests the buffers are
// exactly those of a full redraw, whatever came before.
#include <gtest/gtest.h>

#include <cstring>

#include "canvas/canvas_buffers.h"
#include "canvas/canvas_view.h"
#include "host/keys.h"
#include "host/window_style.h"
#include "tests/framework/headless_fixture.h"
#include "tests/render/random_paths.h"
#include "tests/support/canvas_internals.h"

namespace penwick {
namespace {

using namespace host;
using host::headless::MouseButton;

// Byte for byte, every row (the fourth byte of a pixel included).
int differingPixels(const PixelBuffer& a, const PixelBuffer& b) {
    if (a.width() != b.width() || a.height() != b.height()) return -1;
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            differing += std::memcmp(a.row(y) + 4 * x, b.row(y) + 4 * x, 4) != 0;
    return differing;
}

class ViewGestureTest : public testing::HeadlessTest {
  protected:
    ViewGestureTest() {
        frame_.create(nullptr, "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, kNoWindow, 0, 0, 700,
                      500, 0);
        const Rect client = host.clientRect(frame_.handle());
        view.create(nullptr, "", WS_CHILD | WS_VISIBLE, 0, frame_.handle(), 0, 0, client.width(),
                    client.height(), 0);
        host.setFocus(view.handle());
    }

    void drawPage(std::uint64_t seed, bool withSheet) {
        Sketch& s = inside(view).sketch;
        testing::TestRandom rnd(seed);
        const Rect c = host.clientRect(view.handle());
        for (int i = 0; i < 120; ++i) {
            s.current.colour = int32_t(rnd.next() & 0xFFFFFF);
            s.current.fillColour = rnd.chance(0.2) ? int32_t(rnd.next() & 0xFFFFFF) : -1;
            const Stroke stroke = testing::randomStroke(rnd, rnd.uniform(0, c.width()),
                                                        rnd.uniform(0, c.height()), 24, 1, 9);
            for (const StrokePoint& p : stroke.points)
                s.addSample(p.x, p.y, p.radius);
            s.commitCurrent(-1);
        }
        if (withSheet) s.insertIndex = 80;
        view.redrawAll();
        pump();
    }

    // The buffers a full redraw of the page as it stands makes.
    void expectAFullRedrawsPixels(const char* when) {
        const CanvasBuffers& shown = inside(view).buffers;
        EXPECT_FALSE(shown.moved()) << when << ": still the picture moved with the view";
        CanvasBuffers fresh;
        fresh.resize(shown.width(), shown.height());
        fresh.redraw(view.page());
        EXPECT_EQ(differingPixels(shown.image(), fresh.image()), 0) << when;
        if (view.page().insertIndex >= 0)
            EXPECT_EQ(differingPixels(shown.faded(), fresh.faded()), 0) << when;
    }

    void drag(MouseButton button, Point from, std::initializer_list<Point> through) {
        host.mousePress(view.handle(), button, from);
        pump();
        for (Point p : through) {
            host.mouseMove(view.handle(), p);
            pump();
            host.advance(8);  // a mouse reporting at 125 Hz
            pump();
        }
        host.mouseRelease(view.handle(), button, through.end()[-1]);
        pump();
    }
    // The exact picture comes when the gesture rests, not at a later tick:
    // the clock runs on in small steps, as a real one does.
    void rest() {
        for (std::int64_t ms = 0; ms < kViewRestMs; ms += 5) {
            host.advance(5);
            pump();
        }
    }

    ktWnd frame_;
    CanvasView view;
};

TEST_F(ViewGestureTest, AfterAnyGesturesTheRestingPictureIsTheFullRedraws) {
    for (std::uint64_t seed : {1, 2, 3}) {
        SCOPED_TRACE(seed);
        view.newPage();
        drawPage(seed, seed == 2);
        testing::TestRandom rnd(seed * 77);
        for (int step = 0; step < 24; ++step) {
            const int x = rnd.between(100, 600), y = rnd.between(100, 400);
            switch (rnd.between(0, 4)) {
                case 0:  // a pan by whole pixels
                    drag(MouseButton::right, {x, y},
                         {{x + rnd.between(-9, 9), y + rnd.between(-9, 9)},
                          {x + rnd.between(-30, 30), y + rnd.between(-30, 30)}});
                    break;
                case 1:  // a turn and zoom about the centre
                    drag(MouseButton::middle, {x, y},
                         {{x + rnd.between(-20, 20), y + rnd.between(-20, 20)}});
                    break;
                case 2:
                    host.wheel(rnd.chance(0.5) ? 120 : -120,
                               host.clientToScreen(view.handle(), {x, y}));
                    pump();
                    break;
                default: {
                    static constexpr int kKeys[] = {VK_LEFT, VK_RIGHT, VK_UP,
                                                    VK_DOWN, VK_ADD,   VK_SUBTRACT};
                    const int key = kKeys[rnd.between(0, 5)];
                    host.keyDown(key);
                    host.keyUp(key);
                    pump();
                    break;
                }
            }
            if (rnd.chance(0.5)) {
                rest();
                expectAFullRedrawsPixels("after a rest");
            }
        }
        rest();
        expectAFullRedrawsPixels("at the end");
    }
}

TEST_F(ViewGestureTest, APanShowsThePageMovedWithTheUncoveredStripsDrawnBeforeItRests) {
    drawPage(5, false);
    const int paintsBefore = inside(view).buffers.width();  // the buffers exist
    ASSERT_GT(paintsBefore, 0);
    host.mousePress(view.handle(), MouseButton::right, {300, 200});
    pump();
    host.mouseMove(view.handle(), {337, 179});
    pump();
    // Moved at once, not at the timer's next tick.
    EXPECT_TRUE(inside(view).buffers.moved());
    CanvasBuffers exact;
    exact.resize(inside(view).buffers.width(), inside(view).buffers.height());
    exact.redraw(view.page());
    const int differing = differingPixels(inside(view).buffers.image(), exact.image());
    // The moved picture and the strips are the page as a full redraw draws
    // it, but for the last bits of a few edges; blank strips would differ
    // in thousands of pixels.
    EXPECT_LE(differing, 50);
    host.mouseRelease(view.handle(), MouseButton::right, {337, 179});
    pump();
    rest();
    EXPECT_FALSE(inside(view).buffers.moved());
    expectAFullRedrawsPixels("at rest");

    // An arrow key's step, a sixteenth of the window, falls between pixels:
    // the picture moves by the nearest whole one with its strip drawn, and
    // only the fraction waits for the rest.
    const Rect c = host.clientRect(view.handle());
    const double step = c.height() / 16.0;
    ASSERT_NE(step, std::round(step)) << "the window's height makes the step whole";
    host.keyDown(VK_DOWN);
    host.keyUp(VK_DOWN);
    pump();
    ASSERT_TRUE(inside(view).buffers.moved());
    Sketch shownView = view.page().snapshot();
    Transform3D back = Transform3D::identity();
    back.thenTranslate({0, std::round(step) - step, 0});
    shownView.applyWindowTransform(back);
    exact.redraw(shownView);
    EXPECT_LE(differingPixels(inside(view).buffers.image(), exact.image()), 50);
    rest();
    expectAFullRedrawsPixels("at rest after the key");
}

}  // namespace
}  // namespace penwick
