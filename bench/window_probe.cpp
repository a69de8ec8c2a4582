// window_probe WINDOW ORIGIN_X ORIGIN_Y X Y STEP COUNT: with a button held
// (the caller's), moves the pointer COUNT times by STEP pixels to the right
// from (X, Y) in the window whose top-left lies at (ORIGIN_X, ORIGIN_Y) on
// the screen, and after each move reads the window's pixels around the
// pointer from the X server until they change. Prints the median time from
// the move to the changed pixels and every time. Reading a few dozen pixels
// takes microseconds, where a capture of the whole window takes
// milliseconds: this is the one outside probe fine enough for a pen's
// latency. A measurement, never a part of the program: its Qt use is the
// one the layering check allows here.
//
// window_probe --events ...: keys and wheel notches sent to the X server,
// each timed to a change anywhere in the window (window_probe_events.cpp).
#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

int probeEvents(int argc, char** argv);  // window_probe_events.cpp

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--events") == 0) return probeEvents(argc, argv);
    if (argc != 8) {
        std::fputs(
            "usage: window_probe WINDOW ORIGIN_X ORIGIN_Y X Y STEP COUNT\n"
            "       window_probe --events WINDOW COUNT PERIOD_MS EVENT...\n",
            stderr);
        return 2;
    }
    QGuiApplication app(argc, argv);
    const WId window = WId(std::strtoull(argv[1], nullptr, 0));
    const int originX = std::atoi(argv[2]), originY = std::atoi(argv[3]);
    const int x = std::atoi(argv[4]), y = std::atoi(argv[5]);
    const int step = std::atoi(argv[6]), count = std::atoi(argv[7]);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || step <= 0 || count <= 0) return 2;
    using Clock = std::chrono::steady_clock;
    std::vector<double> times;
    for (int i = 1; i <= count; ++i) {
        const int px = x + i * step;
        // From the last point to a little past the new one, rows about it.
        const int left = px - step - 8, top = y - 10, width = step + 16, height = 21;
        const QImage before = screen->grabWindow(window, left, top, width, height).toImage();
        const auto start = Clock::now();
        QCursor::setPos(screen, originX + px, originY + y);
        double ms = 1000;
        while (Clock::now() - start < std::chrono::seconds(1)) {
            if (screen->grabWindow(window, left, top, width, height).toImage() != before) {
                ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                break;
            }
            // Not a busy loop: on a machine of two cores it would take one,
            // with the X server answering it, from the program it times.
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        times.push_back(ms);
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    std::printf("pointer move to changed pixels: median %.2f ms, 90th percentile %.2f ms (of",
                sorted[sorted.size() / 2], sorted[sorted.size() * 9 / 10]);
    for (double t : times)
        std::printf(" %.2f", t);
    std::printf(" ms)\n");
    return 0;
}
