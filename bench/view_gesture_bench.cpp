// One step of a view gesture through the canvas at 1920 x 1080 on a page of
// 5,000 strokes, on the headless host: the mouse move (a right-drag pan by
// 8 pixels, a middle-drag turn and zoom) or the wheel's notch, and the
// window's paint of it. Beside them, the full redraw every step cost before
// the picture moved with the view, and the exact redraw once it rests.
#include <benchmark/benchmark.h>

#include "canvas/canvas_view.h"
#include "host/headless/headless_host.h"
#include "host/window_style.h"
#include "tests/render/random_paths.h"
#include "tests/support/canvas_internals.h"

namespace penwick::bench {
namespace {

using namespace host;
using host::headless::MouseButton;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

struct GestureScene {
    headless::HeadlessHost host;
    ktWnd frame;
    CanvasView view;

    GestureScene() {
        setInstance(&host);
        const Rect outer =
            host.adjustWindowRect({0, 0, kWidth, kHeight}, WS_OVERLAPPEDWINDOW, false);
        frame.create(nullptr, "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, kNoWindow, 0, 0,
                     outer.width(), outer.height(), 0);
        const Rect client = host.clientRect(frame.handle());
        view.create(nullptr, "", WS_CHILD | WS_VISIBLE, 0, frame.handle(), 0, 0, client.width(),
                    client.height(), 0);
        Sketch& s = inside(view).sketch;
        testing::TestRandom rnd(5);
        for (int i = 0; i < 5000; ++i) {
            s.current.colour = int32_t(rnd.next() & 0xFFFFFF);
            const Stroke stroke = testing::randomStroke(rnd, rnd.uniform(0, kWidth),
                                                        rnd.uniform(0, kHeight), 20, 1, 6);
            for (const StrokePoint& p : stroke.points)
                s.addSample(p.x, p.y, p.radius);
            s.commitCurrent(-1);
        }
        host.setFocus(view.handle());
        view.redrawAll();
        pump();
    }
    ~GestureScene() { setInstance(nullptr); }

    void pump() {
        Message m;
        while (host.peekMessage(m, kNoWindow, 0, 0, true))
            host.dispatchMessage(m);
        host.paint();
    }
};

// A drag of `button` with one 8-pixel step per iteration, back and forth.
void DragStep(benchmark::State& state, MouseButton button) {
    GestureScene scene;
    int x = 900;
    scene.host.mousePress(scene.view.handle(), button, {x, 500});
    scene.pump();
    int direction = 8;
    for (auto _ : state) {
        if (x > 1400 || x < 400) direction = -direction;
        x += direction;
        scene.host.mouseMove(scene.view.handle(), {x, 500});
        scene.pump();
    }
    scene.host.mouseRelease(scene.view.handle(), button, {x, 500});
}

void PanStep(benchmark::State& state) {
    DragStep(state, MouseButton::right);
}

void TurnAndZoomStep(benchmark::State& state) {
    DragStep(state, MouseButton::middle);
}

void WheelStep(benchmark::State& state) {
    GestureScene scene;
    int notch = 120;
    for (auto _ : state) {
        notch = -notch;
        scene.host.wheel(notch, scene.host.clientToScreen(scene.view.handle(), {700, 400}));
        scene.pump();
    }
}

// What each step cost when it waited for the full redraw, and what the rest
// costs now.
void FullRedraw(benchmark::State& state) {
    GestureScene scene;
    for (auto _ : state) {
        scene.view.redrawAll();
        scene.pump();
    }
}

BENCHMARK(PanStep)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(TurnAndZoomStep)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(WheelStep)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FullRedraw)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace penwick::bench
