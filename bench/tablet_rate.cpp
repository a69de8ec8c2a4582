// Whether the canvas keeps up with a fast tablet: a 5 s stroke of pen events
// at 240 Hz, posted into Qt's queue at their own times and taken by the
// program's kind of loop on the Qt host (offscreen), on a page of 5,000
// strokes. Prints how many samples were processed and how many were passed
// over because a newer one was already queued.
//
// What touches Qt is in bench/qt_pen.cpp; this file sees the host interface.
//
//   QT_QPA_PLATFORM=offscreen build-bench/bench/tablet_rate
#include <chrono>
#include <cmath>
#include <cstdio>

#include "bench/qt_pen.h"
#include "canvas/canvas_view.h"
#include "host/window_style.h"
#include "tests/support/canvas_internals.h"

using namespace penwick;
using namespace host;

int main(int argc, char** argv) {
    bench::QtPen qtPen(argc, argv);
    Host& qtHost = qtPen.host();
    setInstance(&qtHost);
    int exitCode = 0;
    {
        ktWnd frame;
        CanvasView view;
        frame.create(nullptr, "tablet rate", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, kNoWindow, 0, 0,
                     1280, 800, 0);
        const Rect client = qtHost.clientRect(frame.handle());
        view.create(nullptr, "", WS_CHILD | WS_VISIBLE, 0, frame.handle(), 0, 0, client.width(),
                    client.height(), 0);
        inside(view).penSize = 8;
        for (int i = 0; i < 5000; ++i) {
            const double cx = (i * 37) % client.width(), cy = (i * 53) % client.height();
            for (int k = 0; k < 20; ++k)
                inside(view).sketch.addSample(cx + 3 * k, cy + (k % 5), 2);
            inside(view).sketch.commitCurrent(-1);
        }
        view.redrawAll();

        constexpr int kRate = 240, kSeconds = 5, kSamples = kRate * kSeconds;
        const auto start = std::chrono::steady_clock::now();
        int posted = 0;
        Message m;
        while (posted < kSamples || qtHost.peekMessage(m, kNoWindow, 0, 0, false)) {
            const double elapsed =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            while (posted < kSamples && posted <= elapsed * kRate) {
                const double t = double(posted) / kRate;
                const bench::PenEvent event = posted == 0              ? bench::PenEvent::press
                                              : posted == kSamples - 1 ? bench::PenEvent::release
                                                                       : bench::PenEvent::move;
                qtPen.post(view.handle(), event, 100 + 200 * t, 400 + 250 * std::sin(6 * t),
                           0.3 + 0.5 * std::fabs(std::sin(3 * t)));
                ++posted;
            }
            while (qtHost.peekMessage(m, kNoWindow, 0, 0, true)) {
                qtHost.translateMessage(m);
                qtHost.dispatchMessage(m);
            }
        }
        const auto& counts = view.tabletPacketCounts();
        std::printf("samples posted %d, processed %lld, passed over %lld, points %d\n", posted,
                    static_cast<long long>(counts.processed),
                    static_cast<long long>(counts.coalesced),
                    view.page().shapes.last().groups[0].strokes[0].points.count());
        if (counts.processed + counts.coalesced != posted) exitCode = 1;
        qtHost.destroyWindow(frame.handle());
    }
    setInstance(nullptr);
    return exitCode;
}
