// window_probe --events WINDOW COUNT PERIOD_MS EVENT...: sends the EVENTs
// in turn, COUNT rounds, to the X server itself and times each from just
// before it is sent until the window's pixels change. An EVENT is a key's
// X name (Right, Left, Up, Down, KP_Add, KP_Subtract, ...), pressed and
// released, or wheel-up / wheel-down, a notch of the wheel (buttons 4 and
// 5) where the pointer is. The keys go to the window that has the keyboard
// and the wheel to the one under the pointer: the caller sees to both.
//
// A key's change may be anywhere in the window, so a sparse grid of small
// patches over the window is read from the X server after each event: of
// an 8 x 6 grid below the top 64 rows (a menu bar, and the pen swatch,
// which a zoom redraws at another size), the patches that hold more than
// one colour at the start, at most 12 and spread over the grid. A pan by a
// sixteenth of the window or a zoom about its centre changes at least one
// of those. Reading them costs a few dozen microseconds each, where a
// capture of the whole window costs milliseconds.
//
// Before the first event the probe waits until the patches have stayed
// the same for half a second (the view rests after the caller's last
// gesture, its full redraw shown). The events then follow PERIOD_MS apart
// (40 to 60, a key's repeat, which the X server sends at a steady rate
// however long the program takes), or at once after the last one's change
// when that came later: one change is timed at a time. A period short of
// the canvas's rest keeps its full redraw from coming between two steps.
// Prints, for each EVENT, the median and 90th percentile and every time; a
// step without a change in 1 s counts 1000 ms. With a PERIOD_MS of 200 or
// more the view rests between events, and the probe also watches on until
// just before the next one, timing the last change: the picture at rest,
// drawn exactly.
//
// A measurement, never a part of the program: its Xlib use is the one the
// layering check allows here.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

// XTest's two calls, with the prototypes its manual documents. The
// extension's runtime (libXtst.so.6) is on every X desktop, its headers
// (libxtst-dev) are not among the build's packages, and two declarations
// do not justify one more: the library is opened at run time instead.
// Sending the events from this process, not through a program started for
// each (xdotool), keeps a process start's milliseconds out of the times.
using FakeKeyEvent = int (*)(Display*, unsigned int keycode, Bool isPress, unsigned long delay);
using FakeButtonEvent = int (*)(Display*, unsigned int button, Bool isPress, unsigned long delay);

struct Patch {
    int x, y;
};
constexpr int kPatchSide = 16;
constexpr int kMaxPatches = 12;
constexpr int kTopRows = 64;
// Between two reads: a probe that polled without a pause would take a
// core of two, with the X server answering it, from the program it times.
constexpr std::chrono::microseconds kPollGap{300};

using Clock = std::chrono::steady_clock;

int xErrors = 0;
int countError(Display*, XErrorEvent*) {
    ++xErrors;
    return 0;
}

// The bytes of every patch, one after the other; empty when one could
// not be read.
std::vector<char> readPatches(Display* display, Window window, const std::vector<Patch>& patches) {
    std::vector<char> bytes;
    for (const Patch& p : patches) {
        XImage* image =
            XGetImage(display, window, p.x, p.y, kPatchSide, kPatchSide, AllPlanes, ZPixmap);
        if (!image) return {};
        bytes.insert(bytes.end(), image->data, image->data + image->bytes_per_line * image->height);
        XDestroyImage(image);
    }
    return bytes;
}

bool manyColoured(Display* display, Window window, Patch p) {
    XImage* image =
        XGetImage(display, window, p.x, p.y, kPatchSide, kPatchSide, AllPlanes, ZPixmap);
    if (!image) return false;
    const unsigned long first = XGetPixel(image, 0, 0);
    bool many = false;
    for (int y = 0; y < kPatchSide && !many; ++y)
        for (int x = 0; x < kPatchSide && !many; ++x)
            many = XGetPixel(image, x, y) != first;
    XDestroyImage(image);
    return many;
}

std::vector<Patch> choosePatches(Display* display, Window window, int width, int height) {
    constexpr int columns = 8, rows = 6;
    std::vector<Patch> inked;
    const int tall = height - kTopRows;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            const Patch p{(2 * column + 1) * width / (2 * columns) - kPatchSide / 2,
                          kTopRows + (2 * row + 1) * tall / (2 * rows) - kPatchSide / 2};
            if (p.x >= 0 && p.y >= 0 && p.x + kPatchSide <= width && p.y + kPatchSide <= height &&
                manyColoured(display, window, p))
                inked.push_back(p);
        }
    if (int(inked.size()) <= kMaxPatches) return inked;
    std::vector<Patch> spread;
    for (int i = 0; i < kMaxPatches; ++i)
        spread.push_back(inked[i * inked.size() / kMaxPatches]);
    return spread;
}

// Until the patches have not changed for half a second, or 20 s passed.
bool waitForRest(Display* display, Window window, const std::vector<Patch>& patches) {
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    std::vector<char> last = readPatches(display, window, patches);
    int still = 0;
    while (Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::vector<char> now = readPatches(display, window, patches);
        still = now == last ? still + 1 : 0;
        if (still >= 5) return true;
        last = std::move(now);
    }
    return false;
}

}  // namespace

int probeEvents(int argc, char** argv) {
    if (argc < 6) {
        std::fputs("usage: window_probe --events WINDOW COUNT PERIOD_MS EVENT...\n", stderr);
        return 2;
    }
    const Window window = Window(std::strtoull(argv[2], nullptr, 0));
    const int count = std::atoi(argv[3]), periodMs = std::atoi(argv[4]);
    const std::vector<std::string> events(argv + 5, argv + argc);
    if (count <= 0 || periodMs < 0) return 2;

    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fputs("window_probe: cannot open the display\n", stderr);
        return 1;
    }
    XSetErrorHandler(countError);
    int opcode = 0, event = 0, error = 0;
    void* xtest = dlopen("libXtst.so.6", RTLD_NOW);
    const auto fakeKey = xtest ? FakeKeyEvent(dlsym(xtest, "XTestFakeKeyEvent")) : nullptr;
    const auto fakeButton = xtest ? FakeButtonEvent(dlsym(xtest, "XTestFakeButtonEvent")) : nullptr;
    if (!fakeKey || !fakeButton || !XQueryExtension(display, "XTEST", &opcode, &event, &error)) {
        std::fputs("window_probe: no XTest (libXtst.so.6, or the server's extension)\n", stderr);
        return 1;
    }

    // Each event as a key code or a button.
    struct Input {
        unsigned keycode = 0, button = 0;
    };
    std::vector<Input> inputs;
    for (const std::string& name : events) {
        Input in;
        if (name == "wheel-up") {
            in.button = 4;
        } else if (name == "wheel-down") {
            in.button = 5;
        } else {
            const KeySym sym = XStringToKeysym(name.c_str());
            in.keycode = sym == NoSymbol ? 0 : XKeysymToKeycode(display, sym);
            if (in.keycode == 0) {
                std::fprintf(stderr, "window_probe: no key %s on this keyboard\n", name.c_str());
                return 2;
            }
        }
        inputs.push_back(in);
    }

    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) return 1;
    std::vector<Patch> patches =
        choosePatches(display, window, attributes.width, attributes.height);
    if (patches.empty()) {
        std::fputs("window_probe: no patch of the window holds ink\n", stderr);
        return 1;
    }
    if (!waitForRest(display, window, patches))
        std::fputs("window_probe: the window never rested\n", stderr);
    // Chosen again on the rested picture.
    patches = choosePatches(display, window, attributes.width, attributes.height);
    if (patches.empty()) return 1;

    std::map<std::string, std::vector<double>> times, restTimes;
    const bool rests = periodMs >= 200;
    auto next = Clock::now();
    for (int round = 0; round < count; ++round)
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            const Input& in = inputs[i];
            std::this_thread::sleep_until(next);
            const std::vector<char> before = readPatches(display, window, patches);
            const auto start = Clock::now();
            next = start + std::chrono::milliseconds(periodMs);
            if (in.button) {
                // A notch is a press and a release at once.
                fakeButton(display, in.button, True, 0);
                fakeButton(display, in.button, False, 0);
            } else {
                fakeKey(display, in.keycode, True, 0);
            }
            XFlush(display);
            double ms = 1000;
            while (Clock::now() - start < std::chrono::seconds(1)) {
                const std::vector<char> now = readPatches(display, window, patches);
                if (!now.empty() && now != before) {
                    ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                    break;
                }
                std::this_thread::sleep_for(kPollGap);
            }
            // The key is let go once it showed, as a finger lifts.
            if (!in.button) fakeKey(display, in.keycode, False, 0);
            XFlush(display);
            times[events[i]].push_back(ms);
            if (rests && ms < 1000) {
                std::vector<char> last = readPatches(display, window, patches);
                double lastMs = ms;
                while (Clock::now() < next - std::chrono::milliseconds(5)) {
                    std::vector<char> now = readPatches(display, window, patches);
                    if (!now.empty() && now != last) {
                        lastMs =
                            std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                        last = std::move(now);
                    }
                    std::this_thread::sleep_for(kPollGap);
                }
                restTimes[events[i]].push_back(lastMs);
            }
        }
    XSync(display, False);

    std::printf("%zu patches of %dx%d pixels watched in a %dx%d window\n", patches.size(),
                kPatchSide, kPatchSide, attributes.width, attributes.height);
    std::vector<std::string> reported;
    for (const std::string& name : events) {
        if (std::find(reported.begin(), reported.end(), name) != reported.end()) continue;
        reported.push_back(name);
        const std::vector<double>& all = times[name];
        std::vector<double> sorted = all;
        std::sort(sorted.begin(), sorted.end());
        std::printf("%s to changed pixels: median %.2f ms, 90th percentile %.2f ms (of",
                    name.c_str(), sorted[sorted.size() / 2], sorted[sorted.size() * 9 / 10]);
        for (double t : all)
            std::printf(" %.2f", t);
        std::printf(" ms)\n");
        const std::vector<double>& rested = restTimes[name];
        if (rested.empty()) continue;
        sorted = rested;
        std::sort(sorted.begin(), sorted.end());
        std::printf(
            "%s to the picture at rest: median %.2f ms, 90th percentile %.2f ms, most %.2f ms\n",
            name.c_str(), sorted[sorted.size() / 2], sorted[sorted.size() * 9 / 10], sorted.back());
    }
    if (xErrors) std::printf("(%d X errors while reading)\n", xErrors);
    XCloseDisplay(display);
    return 0;
}
