// The Qt host's windows, painting, queue, timers and input, under Qt's
// offscreen platform.
#include "host/qt/qt_host.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWheelEvent>
#include <QWindow>
#include <functional>
#include <vector>

#include "host/keys.h"
#include "host/window_style.h"
#include "tests/host/qt/qt_test_host.h"

namespace {

using namespace host;
using qt_test::testHost;

// One message exactly as recordingProc received it, kept in arrival order in received.
struct Received {
    Window window;
    std::uint32_t message;
    WParam wParam;
    LParam lParam;
};
std::vector<Received> received;
// What recordingProc draws between beginPaint and endPaint. Tests set it to closures over their
// locals, so the fixture resets it both before and after each test.
std::function<void(DeviceContext&)> painter;

// The window procedure for every window made through make. It logs each message, paints through
// painter, and answers WM_USER + 5 with 42 so that sendMessage's return can be checked. Everything
// else goes to the default procedure.
LResult recordingProc(Window w, std::uint32_t m, WParam wp, LParam lp) {
    received.push_back({w, m, wp, lp});
    if (m == WM_PAINT) {
        // Every WM_PAINT is answered with a full begin and end pair, whether or not a painter is
        // set.
        PaintRecord record = testHost().beginPaint(w);
        // record.dc may be null, in which case nothing is drawn.
        if (painter && record.dc) painter(*record.dc);
        testHost().endPaint(w, record);
        return 0;
    }
    if (m == WM_USER + 5) return 42;
    return testHost().defaultProc(w, m, wp, lp);
}

// Picks out the received messages of one kind, keeping their arrival order.
std::vector<Received> of(std::uint32_t message) {
    std::vector<Received> out;
    for (const Received& r : received)
        if (r.message == message) out.push_back(r);
    return out;
}

class QtHostTest : public ::testing::Test {
  protected:
    // The host is shared by every test. Each test therefore starts by clearing the log, the
    // painter, and any messages the previous test left in the queue.
    QtHostTest() : host_(testHost()) {
        received.clear();
        painter = nullptr;
        Message m;
        while (host_.peekMessage(m, kNoWindow, 0, 0, true)) {
        }
    }
    // Only top-level windows are listed for destruction, since destroying a parent destroys its
    // children with it.
    ~QtHostTest() override {
        for (Window w : made_)
            host_.destroyWindow(w);
        painter = nullptr;
    }
    Window make(int width, int height, std::uint32_t style = WS_OVERLAPPEDWINDOW,
                Window parent = kNoWindow, int x = 10, int y = 10) {
        CreateRequest request;
        request.title = "Test";
        request.style = style;
        request.parent = parent;
        request.x = x;
        request.y = y;
        request.width = width;
        request.height = height;
        request.proc = recordingProc;
        Window w = host_.createWindow(request);
        // Children are left out of made_ because destroying them again with their parent would
        // name windows already gone.
        if (!(style & WS_CHILD)) made_.push_back(w);
        return w;
    }
    // Takes every queued message (timers included) of the kinds asked for.
    std::vector<Message> drain(std::uint32_t first = 0, std::uint32_t last = 0) {
        std::vector<Message> out;
        Message m;
        // Bounds of 0 and 0 mean every kind of message, as in the fixture's constructor.
        while (host_.peekMessage(m, kNoWindow, first, last, true))
            out.push_back(m);
        return out;
    }
    qt::QtHost& host_;
    std::vector<Window> made_;
};

TEST_F(QtHostTest, WindowIsCreatedSizedAndPaintedFromPixels) {
    Window w = make(200, 150);
    ASSERT_NE(w, kNoWindow);
    // Creation sends its messages synchronously, in the order NCCREATE, CREATE, SIZE, MOVE.
    ASSERT_GE(received.size(), 4u);
    EXPECT_EQ(received[0].message, WM_NCCREATE);
    EXPECT_EQ(received[1].message, WM_CREATE);
    EXPECT_EQ(received[2].message, WM_SIZE);
    EXPECT_EQ(received[3].message, WM_MOVE);
    // WM_SIZE packs the client width into the low part of lParam and the height into the high
    // part.
    EXPECT_EQ(pointX(received[2].lParam), 200);
    EXPECT_EQ(pointY(received[2].lParam), 150);
    EXPECT_EQ(host_.clientRect(w), (Rect{0, 0, 200, 150}));

    received.clear();
    Rect r = host_.windowRect(w);
    // Keeps the top-left corner and makes the window 120 by 90. The size reported is 120 by 90 as
    // well, the same as the client rect at creation.
    host_.moveWindow(w, {r.left, r.top, r.left + 120, r.top + 90}, false);
    ASSERT_EQ(of(WM_SIZE).size(), 1u);
    EXPECT_EQ(pointX(of(WM_SIZE)[0].lParam), 120);
    EXPECT_EQ(pointY(of(WM_SIZE)[0].lParam), 90);

    // Left half red, right half blue, the fourth byte 0 as the renderer
    // leaves it.
    const int width = 120, height = 90;
    // Rows are width × 4 bytes, with each pixel stored as blue, green, red, then the fourth byte.
    // Pixel (x, y) therefore starts at (y × width + x) × 4.
    std::vector<std::uint8_t> bits(std::size_t(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &bits[(std::size_t(y) * width + x) * 4];
            p[0] = x < width / 2 ? 0 : 255;  // blue
            p[1] = 0;
            p[2] = x < width / 2 ? 255 : 0;  // red
            p[3] = 0;
        }
    // 32 bits per pixel, with a stride of width × 4 = 480 bytes per row.
    PixelView view{bits.data(), width, height, width * 4, 32, nullptr};
    painter = [&](DeviceContext& dc) { dc.drawPixels(0, 0, view); };

    host_.showWindow(w, SW_SHOW);
    EXPECT_TRUE(host_.isVisible(w));
    // The display shows the window when its events are handled.
    Message m;
    host_.peekMessage(m, kNoWindow, 0, 0, false);
    received.clear();
    host_.invalidate(w, nullptr, false);
    host_.updateWindow(w);
    EXPECT_EQ(of(WM_PAINT).size(), 1u) << "updateWindow paints at once";

    QImage shown = host_.clientWidget(w)->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(shown.size(), QSize(width, height));
    // The halves split at x = 60, so column 59 is the last red one and column 60 the first blue.
    // Every pixel comes out with full alpha, despite the zero fourth byte.
    EXPECT_EQ(shown.pixel(10, 10), qRgba(255, 0, 0, 255));
    EXPECT_EQ(shown.pixel(100, 80), qRgba(0, 0, 255, 255));
    EXPECT_EQ(shown.pixel(59, 45), qRgba(255, 0, 0, 255));
    EXPECT_EQ(shown.pixel(60, 45), qRgba(0, 0, 255, 255));

    // The window is given focus first, so destroying it also sends WM_KILLFOCUS, which leads the
    // three messages.
    host_.setFocus(w);
    received.clear();
    host_.destroyWindow(w);
    EXPECT_FALSE(host_.isWindow(w));
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[0].message, WM_KILLFOCUS);
    EXPECT_EQ(received[1].message, WM_DESTROY);
    EXPECT_EQ(received[2].message, WM_NCDESTROY);
}

TEST_F(QtHostTest, ChildWindowsSitInTheirParentsClientArea) {
    Window top = make(300, 200);
    Window child = make(100, 50, WS_CHILD | WS_VISIBLE, top, 30, 40);
    ASSERT_NE(child, kNoWindow);
    EXPECT_EQ(host_.parent(child), top);
    EXPECT_EQ(host_.children(top), std::vector<Window>{child});
    // A child's window rect is in its parent's client coordinates: the origin 30,40 plus the 100
    // by 50 size gives {30, 40, 130, 90}.
    EXPECT_EQ(host_.windowRect(child), (Rect{30, 40, 130, 90}));
    Point topOrigin = host_.clientToScreen(top, {0, 0});
    // Worked: child point (5, 6) lies 30 + 5 = 35 and 40 + 6 = 46 from the parent's client origin,
    // and screenToClient maps it back.
    EXPECT_EQ(host_.clientToScreen(child, {5, 6}), (Point{topOrigin.x + 35, topOrigin.y + 46}));
    EXPECT_EQ(host_.screenToClient(child, {topOrigin.x + 35, topOrigin.y + 46}), (Point{5, 6}));

    // Destroying the parent takes the child with it, child after parent's
    // WM_DESTROY and before its WM_NCDESTROY; the focused child loses the
    // keyboard first.
    host_.setFocus(child);
    received.clear();
    host_.destroyWindow(top);
    EXPECT_FALSE(host_.isWindow(child));
    std::vector<std::pair<Window, std::uint32_t>> order;
    for (const Received& r : received)
        order.push_back({r.window, r.message});
    EXPECT_EQ(order, (std::vector<std::pair<Window, std::uint32_t>>{{child, WM_KILLFOCUS},
                                                                    {top, WM_DESTROY},
                                                                    {child, WM_DESTROY},
                                                                    {child, WM_NCDESTROY},
                                                                    {top, WM_NCDESTROY}}));
    // With the focused window gone, no window holds the keyboard any longer.
    EXPECT_EQ(host_.focusWindow(), kNoWindow);
}

// A window shown from its own pixels lands at its place in its parent,
// opaque whatever their fourth byte holds, and nothing is drawn under it.
TEST_F(QtHostTest, OpaquePixelsLandAtTheirPlaceOnEverySurface) {
    Window top = make(300, 200);
    Window child = make(100, 50, WS_CHILD | WS_VISIBLE, top, 30, 40);
    // Marks the child as painting every pixel itself, which its widget's Qt attribute
    // WA_OpaquePaintEvent reflects.
    host_.setOpaquePaint(child, true);
    EXPECT_TRUE(host_.clientWidget(child)->testAttribute(Qt::WA_OpaquePaintEvent));
    std::vector<std::uint8_t> bits(std::size_t(100) * 50 * 4);
    for (std::size_t i = 0; i < bits.size(); i += 4) {
        // Each column sets blue to its own x, from 0 to 99, so every pixel checked shows which
        // column landed there.
        const int x = int(i / 4 % 100);
        bits[i] = std::uint8_t(x);  // blue tells the column
        bits[i + 1] = 200;
        bits[i + 2] = 0;
        bits[i + 3] = 0x3C;  // not 0xFF: the surface must not show it
    }
    const PixelView view{bits.data(), 100, 50, 100 * 4, 32, nullptr};
    Brush red = host_.createSolidBrush(rgb(255, 0, 0));
    painter = [&](DeviceContext& dc) {
        // The last logged message is the WM_PAINT being handled, so its window tells which of the
        // two is painting.
        if (received.back().window == child) {
            dc.drawPixels(0, 0, view);
        } else {
            dc.selectBrush(red);
            dc.fillRect({0, 0, 300, 200});
        }
    };
    host_.showWindow(top, SW_SHOW);
    // The same checks run on a premultiplied surface, a plain 32-bit surface and a 24-bit surface.
    // Each is filled black first, so any pixel left undrawn would show.
    for (QImage::Format format :
         {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32, QImage::Format_RGB888}) {
        QImage surface(300, 200, format);
        surface.fill(Qt::black);
        host_.clientWidget(top)->render(&surface);
        const QImage shown = surface.convertToFormat(QImage::Format_ARGB32);
        SCOPED_TRACE(int(format));
        // The child covers x 30 to 129 and y 40 to 89. So (30, 40) is column 0, (129, 89) is
        // column 99, and (77, 60) is column 77 − 30 = 47. One pixel past any of its edges shows
        // the parent's red.
        EXPECT_EQ(shown.pixel(30, 40), qRgba(0, 200, 0, 255));
        EXPECT_EQ(shown.pixel(129, 89), qRgba(0, 200, 99, 255));
        EXPECT_EQ(shown.pixel(77, 60), qRgba(0, 200, 47, 255));
        EXPECT_EQ(shown.pixel(29, 40), qRgba(255, 0, 0, 255));
        EXPECT_EQ(shown.pixel(130, 89), qRgba(255, 0, 0, 255));
        EXPECT_EQ(shown.pixel(129, 90), qRgba(255, 0, 0, 255));
    }
    host_.deleteBrush(red);
}

TEST_F(QtHostTest, PostedMessagesQueueAndSentOnesRunAtOnce) {
    Window w = make(100, 100);
    // sendMessage runs the procedure at once and returns its answer, which is 42 for WM_USER + 5.
    EXPECT_EQ(host_.sendMessage(w, WM_USER + 5, 1, 2), 42);
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(received.back().message, WM_USER + 5u);

    received.clear();
    ASSERT_TRUE(host_.postMessage(w, WM_USER + 1, 11, 12));
    ASSERT_TRUE(host_.postMessage(w, WM_APP, 21, 22));
    // Posting with no window queues a message for the loop itself rather than for any window.
    ASSERT_TRUE(host_.postMessage(kNoWindow, WM_USER + 2, 31, 32));
    EXPECT_TRUE(received.empty()) << "posting calls nothing";

    Message m;
    // A range finds the later message and, without removal, leaves it.
    ASSERT_TRUE(host_.peekMessage(m, kNoWindow, WM_APP, WM_APP, false));
    EXPECT_EQ(m.message, WM_APP);
    EXPECT_EQ(m.wParam, 21u);
    // Removing with the same range takes the message, so a further peek in that range finds
    // nothing.
    ASSERT_TRUE(host_.peekMessage(m, kNoWindow, WM_APP, WM_APP, true));
    EXPECT_FALSE(host_.peekMessage(m, kNoWindow, WM_APP, WM_APP, false));
    // A window filter skips the loop's own message.
    EXPECT_FALSE(host_.peekMessage(m, w, WM_USER + 2, WM_USER + 2, false));

    // getMessage takes the earliest of what remains: WM_USER + 1 first, then the loop's own
    // message.
    ASSERT_TRUE(host_.getMessage(m));
    EXPECT_EQ(m.window, w);
    EXPECT_EQ(m.message, WM_USER + 1u);
    EXPECT_EQ(m.lParam, 12);
    // Dispatching calls the target window's procedure with the message's parameters, so received
    // gets one entry carrying wParam 11.
    host_.dispatchMessage(m);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].wParam, 11u);
    ASSERT_TRUE(host_.getMessage(m));
    EXPECT_EQ(m.window, kNoWindow);
    EXPECT_EQ(m.message, WM_USER + 2u);

    host_.postQuitMessage(3);
    // getMessage returns false on WM_QUIT and still fills m, putting the exit code 3 in wParam.
    EXPECT_FALSE(host_.getMessage(m));
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wParam, 3u);

    // Messages of a destroyed window leave the queue with it.
    host_.postMessage(w, WM_USER + 9, 0, 0);
    host_.destroyWindow(w);
    EXPECT_FALSE(host_.peekMessage(m, kNoWindow, WM_USER + 9, WM_USER + 9, false));
    // Posting to a destroyed window fails and queues nothing.
    EXPECT_FALSE(host_.postMessage(w, WM_USER, 0, 0));
}

TEST_F(QtHostTest, TimersFireWhenNothingElseWaitsAndStopWhenKilled) {
    Window w = make(100, 100);
    // Sets timer id 7 on w, due every 5 ms; the timer's message carries that id in wParam.
    ASSERT_TRUE(host_.setTimer(w, 7, 5));
    // After 20 ms the timer is due, yet the message posted afterwards still comes out first.
    host_.sleep(20);
    host_.postMessage(w, WM_USER + 1, 0, 0);
    Message m;
    ASSERT_TRUE(host_.getMessage(m));
    EXPECT_EQ(m.message, WM_USER + 1u) << "a due timer waits behind queued messages";
    ASSERT_TRUE(host_.getMessage(m));  // blocks until the timer is due
    EXPECT_EQ(m.message, WM_TIMER);
    EXPECT_EQ(m.window, w);
    EXPECT_EQ(m.wParam, 7u);

    // Killing the same timer twice: the second call finds no timer and reports false.
    ASSERT_TRUE(host_.killTimer(w, 7));
    EXPECT_FALSE(host_.killTimer(w, 7));
    // Takes anything queued before the kill, so the later drain sees only what came after it.
    drain();
    host_.sleep(20);
    for (const Message& left : drain())
        EXPECT_NE(left.message, WM_TIMER);
}

TEST_F(QtHostTest, KeysBecomeKeyAndCharacterMessages) {
    Window w = make(100, 100);
    // The window is shown and focused so that key events land on its client widget.
    host_.showWindow(w, SW_SHOW);
    received.clear();
    host_.setFocus(w);
    EXPECT_EQ(host_.focusWindow(), w);
    ASSERT_FALSE(of(WM_SETFOCUS).empty());
    QWidget* client = host_.clientWidget(w);
    // Empties the queue, so each block below reads only its own messages.
    drain();

    auto press = [&](int key, Qt::KeyboardModifiers mods, const QString& text,
                     bool repeat = false) {
        // Native keycode 0 gives no physical place, so each key here reads by its Qt symbol as on
        // a US layout.
        QKeyEvent e(QEvent::KeyPress, key, mods, 0, 0, 0, text, repeat);
        QCoreApplication::sendEvent(client, &e);
    };
    auto release = [&](int key, Qt::KeyboardModifiers mods, bool repeat = false) {
        QKeyEvent e(QEvent::KeyRelease, key, mods, 0, 0, 0, QString(), repeat);
        QCoreApplication::sendEvent(client, &e);
    };

    {  // A letter: key-down, then the character from translation.
        press(Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        Message m;
        ASSERT_TRUE(host_.getMessage(m));
        EXPECT_EQ(m.window, w);
        EXPECT_EQ(m.message, WM_KEYDOWN);
        EXPECT_EQ(m.wParam, WParam('A'));
        // The low word of lParam is the repeat count, 1 here. The previous-state and released bits
        // are clear on a first press.
        EXPECT_EQ(m.lParam & 0xFFFF, 1);
        EXPECT_EQ(m.lParam & (kKeyPreviouslyDown | kKeyReleased), 0);
        EXPECT_TRUE(host_.isKeyDown('A'));
        // Translation queues a WM_CHAR with the press's text, which getMessage takes next.
        EXPECT_TRUE(host_.translateMessage(m));
        ASSERT_TRUE(host_.getMessage(m));
        EXPECT_EQ(m.message, WM_CHAR);
        EXPECT_EQ(m.wParam, WParam('a'));
        release(Qt::Key_A, Qt::NoModifier, true);  // auto-repeat: no key-up
        release(Qt::Key_A, Qt::NoModifier);
        std::vector<Message> up = drain();
        // Only the real release yields a message, and its previous-down and released bits are both
        // set.
        ASSERT_EQ(up.size(), 1u);
        EXPECT_EQ(up[0].message, WM_KEYUP);
        EXPECT_EQ(up[0].lParam & (kKeyPreviouslyDown | kKeyReleased),
                  kKeyPreviouslyDown | kKeyReleased);
        EXPECT_FALSE(host_.isKeyDown('A'));
    }
    {  // Shift with a cursor key: the extended bit, and Shift down meanwhile.
        // Shift comes as a modifier of the press only, yet isKeyDown reads it as held from then
        // on.
        press(Qt::Key_Left, Qt::ShiftModifier, QString());
        Message m;
        ASSERT_TRUE(host_.getMessage(m));
        EXPECT_EQ(m.wParam, WParam(VK_LEFT));
        EXPECT_NE(m.lParam & kKeyExtended, 0);
        EXPECT_TRUE(host_.isKeyDown(VK_SHIFT));
        // The press carries no text, so translation has no character to make.
        EXPECT_FALSE(host_.translateMessage(m));
        // A release whose modifiers lack Shift leaves Shift up as well.
        release(Qt::Key_Left, Qt::NoModifier);
        drain();
        EXPECT_FALSE(host_.isKeyDown(VK_SHIFT));
    }
    {  // Ctrl+S makes the control character; Alt+F a system key and character.
        // The press carries no text. The control character comes from translation: 0x13 is S's
        // position in the alphabet, counting A as 1.
        press(Qt::Key_S, Qt::ControlModifier, QString());
        Message m;
        ASSERT_TRUE(host_.getMessage(m));
        EXPECT_EQ(m.message, WM_KEYDOWN);
        EXPECT_TRUE(host_.isKeyDown(VK_CONTROL));
        ASSERT_TRUE(host_.translateMessage(m));
        ASSERT_TRUE(host_.getMessage(m));
        EXPECT_EQ(m.wParam, WParam(0x13));
        // Alt makes the key a system key, and its translated character a WM_SYSCHAR.
        press(Qt::Key_F, Qt::AltModifier, QStringLiteral("f"));
        ASSERT_TRUE(host_.getMessage(m));
        EXPECT_EQ(m.message, WM_SYSKEYDOWN);
        ASSERT_TRUE(host_.translateMessage(m));
        ASSERT_TRUE(host_.getMessage(m));
        EXPECT_EQ(m.message, WM_SYSCHAR);
        EXPECT_EQ(m.wParam, WParam('f'));
        release(Qt::Key_F, Qt::AltModifier);
        // Alt's own release reports VK_MENU as a system key-up too, so the two releases make two
        // WM_SYSKEYUP messages.
        release(Qt::Key_Alt, Qt::NoModifier);
        std::vector<Message> ups = drain();
        ASSERT_EQ(ups.size(), 2u);
        EXPECT_EQ(ups[0].message, WM_SYSKEYUP);
        EXPECT_EQ(ups[1].message, WM_SYSKEYUP) << "Alt's own release";
        EXPECT_EQ(ups[1].wParam, WParam(VK_MENU));
        // F10 alone is also a system key.
        press(Qt::Key_F10, Qt::NoModifier, QString());
        ASSERT_TRUE(host_.getMessage(m));
        EXPECT_EQ(m.message, WM_SYSKEYDOWN);
        EXPECT_EQ(m.wParam, WParam(VK_F10));
    }
    {  // Keypad keys have their own codes; a held key repeats as a key-down.
        press(Qt::Key_Plus, Qt::KeypadModifier, QStringLiteral("+"));
        // A press flagged as a repeat is not dropped. It becomes another key-down with the
        // previous-down bit set.
        press(Qt::Key_Plus, Qt::KeypadModifier, QStringLiteral("+"), true);
        std::vector<Message> keys = drain(WM_KEYDOWN, WM_KEYDOWN);
        ASSERT_EQ(keys.size(), 2u);
        EXPECT_EQ(keys[0].wParam, WParam(VK_ADD));
        EXPECT_EQ(keys[1].lParam & kKeyPreviouslyDown, kKeyPreviouslyDown);
    }
}

TEST_F(QtHostTest, KeysActByTheirPlaceWhereTheLayoutsSymbolWouldMislead) {
    Window w = make(100, 100);
    host_.showWindow(w, SW_SHOW);
    host_.setFocus(w);
    QWidget* client = host_.clientWidget(w);
    drain();

    // A press and release as the X server and Qt report them: the key's
    // symbol, its X keycode and the text it makes. Answers the key code of
    // the key-down and the character it translated to (0 for none).
    struct Heard {
        WParam key;
        WParam character;
        bool extended;
    };
    // Sends a press and a release, then empties the queue, translating each key-down so that its
    // character is caught. If several arrive, the last key-down and the last character win.
    auto press = [&](int key, std::uint32_t keycode, const QString& text,
                     Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QKeyEvent down(QEvent::KeyPress, key, mods, keycode, 0, 0, text);
        QCoreApplication::sendEvent(client, &down);
        QKeyEvent up(QEvent::KeyRelease, key, mods, keycode, 0, 0, QString());
        QCoreApplication::sendEvent(client, &up);
        Heard heard{0, 0, false};
        Message m;
        while (host_.peekMessage(m, kNoWindow, 0, 0, true)) {
            if (m.message == WM_KEYDOWN) {
                heard.key = m.wParam;
                heard.extended = m.lParam & kKeyExtended;
                host_.translateMessage(m);
            } else if (m.message == WM_CHAR) {
                heard.character = m.wParam;
            }
        }
        return heard;
    };

    {  // A French layout: the digit row by its place, letters by the layout.
        // Keycode 10 is the place of the US '1' key, so the key reads as '1' even though the
        // layout's symbol is the ampersand.
        Heard h = press(Qt::Key_Ampersand, 10, QStringLiteral("&"));
        EXPECT_EQ(h.key, WParam('1'));
        EXPECT_EQ(h.character, WParam('&'));  // the layout still says what it types
        EXPECT_EQ(press(Qt::Key_1, 10, QStringLiteral("1"), Qt::ShiftModifier).key, WParam('1'));
        h = press(Qt::Key_Eacute, 11, QString(QChar(0xE9)));
        EXPECT_EQ(h.key, WParam('2'));
        EXPECT_EQ(h.character, WParam(0xE9));
        EXPECT_EQ(press(Qt::Key_Minus, 15, QStringLiteral("-")).key, WParam('6'));
        EXPECT_EQ(press(Qt::Key_A, 24, QStringLiteral("a")).key, WParam('A'));  // in Q's place
        EXPECT_EQ(press(Qt::Key_Q, 38, QStringLiteral("q")).key, WParam('Q'));
        // Keys outside the letters and digits read by place as well: keycodes 21, 61 and 48 give
        // the codes of the US keys in those places, whatever symbol the layout shows.
        EXPECT_EQ(press(Qt::Key_Equal, 21, QStringLiteral("=")).key, WParam(VK_OEM_PLUS));
        EXPECT_EQ(press(Qt::Key_Exclam, 61, QStringLiteral("!")).key, WParam(VK_OEM_2));
        EXPECT_EQ(press(Qt::Key_Ugrave, 48, QString(QChar(0xF9))).key, WParam(VK_OEM_7));
    }
    {  // A Russian layout: the keys of the US letters' places.
        // A symbol with no US letter falls back to its place, and keycode 27 is R's place.
        Heard h = press(0x41A, 27, QString(QChar(0x43A)));  // Cyrillic ka
        EXPECT_EQ(h.key, WParam('R'));
        EXPECT_EQ(h.character, 0u);  // beyond the program's 8-bit text
        EXPECT_EQ(press(0x41B, 45, QString(QChar(0x43B))).key, WParam('K'));  // el
        // The control character follows the key read by place, S, not the layout's text, which
        // already carries 0x19.
        h = press(0x42B, 39, QString(QChar(0x19)), Qt::ControlModifier);      // Ctrl+yeru
        EXPECT_EQ(h.key, WParam('S'));
        EXPECT_EQ(h.character, WParam(0x13));                                      // as Ctrl+S
        EXPECT_EQ(press(0x416, 47, QString(QChar(0x436))).key, WParam(VK_OEM_1));  // zhe
    }
    {  // The keypad with Num Lock off is the cursor block's twin, without the
       // extended bit; with Num Lock on it has its own codes.
        Heard h = press(Qt::Key_PageUp, 81, QString(), Qt::KeypadModifier);
        EXPECT_EQ(h.key, WParam(VK_PRIOR));
        EXPECT_FALSE(h.extended);
        // The same arrow symbol on keycode 112, without the keypad modifier, is the cursor block's
        // own key and sets the extended bit.
        h = press(Qt::Key_PageUp, 112, QString());
        EXPECT_EQ(h.key, WParam(VK_PRIOR));
        EXPECT_TRUE(h.extended);
        EXPECT_EQ(press(Qt::Key_Delete, 91, QString(), Qt::KeypadModifier).key, WParam(VK_DELETE));
        // The keypad place again, now with a digit symbol, which means Num Lock is on; it gives
        // the numeric keypad code.
        EXPECT_EQ(press(Qt::Key_9, 81, QStringLiteral("9"), Qt::KeypadModifier).key,
                  WParam(VK_NUMPAD0 + 9));
    }
    {  // A key of unknown place (made by a program) reads as on a US layout.
        // With keycode 0 the symbol alone decides, as on a US layout, where the ampersand is on
        // the 7 key.
        EXPECT_EQ(press(Qt::Key_Ampersand, 0, QStringLiteral("&")).key, WParam('7'));
        // A symbol with no US key and no place gives no key-down, so key stays 0.
        EXPECT_EQ(press(0x41A, 0, QString(QChar(0x43A))).key, 0u);  // no key message at all
    }
}

// Answers a caption to the hit test while Shift is held for the press, and
// pulls a dragged right edge in by 3 pixels.
LResult captionWithShiftProc(Window w, std::uint32_t m, WParam wp, LParam lp) {
    // The hit-test point arrives in screen coordinates in lParam. Client columns from right − 3
    // onwards, which is 97 to 99 for a width of 100, count as the right border.
    if (m == WM_NCHITTEST) {
        if (!testHost().isKeyDown(VK_SHIFT)) return HTCLIENT;
        Point at = testHost().screenToClient(w, {pointX(lp), pointY(lp)});
        return at.x >= testHost().clientRect(w).right - 3 ? HTRIGHT : HTCAPTION;
    }
    // lParam of WM_SIZING points at the proposed window rectangle, which the procedure may change
    // in place.
    if (m == WM_SIZING) reinterpret_cast<Rect*>(lp)->right -= 3;
    return recordingProc(w, m, wp, lp);
}

TEST_F(QtHostTest, PressesOnACaptionOrBorderMoveOrSizeTheWindow) {
    Window top = make(300, 200);
    CreateRequest request;
    request.style = WS_CHILD | WS_VISIBLE;
    request.parent = top;
    request.x = 30;
    request.y = 40;
    request.width = 100;
    request.height = 50;
    request.proc = captionWithShiftProc;
    // Made directly rather than through make, to give it captionWithShiftProc. As a child of top,
    // it is destroyed with top.
    Window child = host_.createWindow(request);
    host_.showWindow(top, SW_SHOW);
    QWidget* widget = host_.clientWidget(child);
    drain();

    // Mouse events at screen points, given to the child's widget wherever
    // it is by then.
    auto send = [&](QEvent::Type type, QPoint global, Qt::MouseButton button,
                    Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
        // The local point is recomputed on each call, since the widget moves while it is being
        // dragged.
        QPointF local = widget->mapFromGlobal(QPointF(global));
        QMouseEvent e(type, local, QPointF(global), button, buttons, mods);
        QCoreApplication::sendEvent(widget, &e);
    };
    const QPoint start = widget->mapToGlobal(QPoint(10, 10));

    // Without Shift the press is the window's own.
    send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    send(QEvent::MouseButtonRelease, start, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    // The range from WM_MOUSEMOVE to WM_MBUTTONUP holds both the press and the release, two
    // messages.
    std::vector<Message> got = drain(WM_MOUSEMOVE, WM_MBUTTONUP);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].message, WM_LBUTTONDOWN);
    EXPECT_EQ(host_.windowRect(child), (Rect{30, 40, 130, 90}));

    // With Shift the caption follows the mouse; no mouse message arrives.
    send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    send(QEvent::MouseMove, start + QPoint(15, 7), Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier);
    send(QEvent::MouseButtonRelease, start + QPoint(15, 7), Qt::LeftButton, Qt::NoButton,
         Qt::ShiftModifier);
    EXPECT_TRUE(drain(WM_MOUSEMOVE, WM_MBUTTONUP).empty());
    // The drag moves the mouse by 15,7, so the window goes from 30,40 to 45,47 and keeps its 100
    // by 50 size.
    EXPECT_EQ(host_.windowRect(child), (Rect{45, 47, 145, 97}));
    // The drag holds no capture once the button is released.
    EXPECT_EQ(host_.captureWindow(), kNoWindow);

    // The right border sizes it, as the window adjusts it in WM_SIZING.
    const QPoint edge = widget->mapToGlobal(QPoint(99, 20));
    send(QEvent::MouseButtonPress, edge, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    send(QEvent::MouseMove, edge + QPoint(20, 9), Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier);
    send(QEvent::MouseButtonRelease, edge + QPoint(20, 9), Qt::LeftButton, Qt::NoButton,
         Qt::ShiftModifier);
    drain();
    // The right edge follows the 20-pixel drag less the 3 that WM_SIZING trims: 145 + 20 − 3 =
    // 162. The vertical 9 pixels leave a right-edge drag's height unchanged.
    EXPECT_EQ(host_.windowRect(child), (Rect{45, 47, 145 + 20 - 3, 97}));
    ASSERT_FALSE(of(WM_SIZING).empty());
    EXPECT_EQ(of(WM_SIZING)[0].wParam, WParam(WMSZ_RIGHT));
}

TEST_F(QtHostTest, MouseMessagesCarryClientPointsButtonsAndCapture) {
    Window top = make(300, 200);
    Window child = make(100, 50, WS_CHILD | WS_VISIBLE, top, 30, 40);
    host_.showWindow(top, SW_SHOW);
    QWidget* client = host_.clientWidget(top);
    drain();

    auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons,
                    Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QMouseEvent e(type, at, client->mapToGlobal(at), button, buttons, mods);
        QCoreApplication::sendEvent(client, &e);
    };

    // Shift, held as a modifier of the mouse event, shows both in wParam and in isKeyDown.
    send(QEvent::MouseButtonPress, {15, 25}, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    Message m;
    ASSERT_TRUE(host_.getMessage(m));
    EXPECT_EQ(m.window, top);
    EXPECT_EQ(m.message, WM_LBUTTONDOWN);
    EXPECT_EQ(m.wParam, MK_LBUTTON | MK_SHIFT);
    EXPECT_EQ(pointX(m.lParam), 15);
    EXPECT_EQ(pointY(m.lParam), 25);
    EXPECT_TRUE(host_.isKeyDown(VK_LBUTTON));
    EXPECT_TRUE(host_.isKeyDown(VK_SHIFT));
    QPoint global = client->mapToGlobal(QPoint(15, 25));
    // m.point holds the screen position of the event, not its client position.
    EXPECT_EQ(m.point, (Point{global.x(), global.y()}));

    // With the capture held by the child, the parent's moves go to it, in
    // its client coordinates.
    host_.setCapture(child);
    EXPECT_EQ(host_.captureWindow(), child);
    // Point 50,60 in the parent is 50 − 30 = 20 and 60 − 40 = 20 in the child, whose origin sits
    // at 30,40.
    send(QEvent::MouseMove, {50, 60}, Qt::NoButton, Qt::LeftButton);
    ASSERT_TRUE(host_.getMessage(m));
    EXPECT_EQ(m.window, child);
    EXPECT_EQ(m.message, WM_MOUSEMOVE);
    EXPECT_EQ(pointX(m.lParam), 20);
    EXPECT_EQ(pointY(m.lParam), 20);
    received.clear();
    // Releasing the capture sends WM_CAPTURECHANGED to the window that held it, the child.
    host_.releaseCapture();
    ASSERT_EQ(of(WM_CAPTURECHANGED).size(), 1u);
    EXPECT_EQ(of(WM_CAPTURECHANGED)[0].window, child);

    send(QEvent::MouseButtonRelease, {15, 25}, Qt::LeftButton, Qt::NoButton);
    ASSERT_TRUE(host_.getMessage(m));
    EXPECT_EQ(m.message, WM_LBUTTONUP);
    // No button is held after the release, so wParam is 0.
    EXPECT_EQ(m.wParam, 0u);
    EXPECT_FALSE(host_.isKeyDown(VK_LBUTTON));

    // The right button's release, left to the default, asks for the context
    // menu at the screen point.
    send(QEvent::MouseButtonRelease, {15, 25}, Qt::RightButton, Qt::NoButton);
    ASSERT_TRUE(host_.getMessage(m));
    EXPECT_EQ(m.message, WM_RBUTTONUP);
    received.clear();
    host_.dispatchMessage(m);
    ASSERT_EQ(of(WM_CONTEXTMENU).size(), 1u);
    EXPECT_EQ(pointX(of(WM_CONTEXTMENU)[0].lParam), global.x());
    EXPECT_EQ(pointY(of(WM_CONTEXTMENU)[0].lParam), global.y());
    EXPECT_EQ(of(WM_SETCURSOR).size(), 1u) << "the cursor is asked for before each mouse message";

    // The wheel goes to the focus window with the screen point.
    host_.setFocus(top);
    drain();
    // A downward notch of −120 with Control held. The high word of wParam carries the delta, the
    // low word carries the keys, and lParam holds the screen point.
    QWheelEvent wheel(QPointF(5, 5), client->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(client, &wheel);
    ASSERT_TRUE(host_.getMessage(m));
    EXPECT_EQ(m.message, WM_MOUSEWHEEL);
    EXPECT_EQ(m.window, top);
    EXPECT_EQ(wheelDelta(m.wParam), -120);
    EXPECT_EQ(lowWord(m.wParam), MK_CONTROL);
    EXPECT_EQ(pointX(m.lParam), client->mapToGlobal(QPoint(5, 5)).x());
}

TEST_F(QtHostTest, DisablingAWindowLeavesItsOwnedWindowsTheInput) {
    Window owner = make(300, 200);
    Window control = make(100, 50, WS_CHILD | WS_VISIBLE, owner, 30, 40);
    // A popup given a parent is owned by it rather than being its child, as owner(box) confirms.
    Window box = make(150, 100, WS_POPUP | WS_CAPTION | WS_SYSMENU, owner, 60, 60);
    Window button = make(60, 20, WS_CHILD | WS_VISIBLE, box, 10, 10);
    host_.showWindow(owner, SW_SHOW);
    host_.showWindow(box, SW_SHOW);
    ASSERT_EQ(host_.owner(box), owner);
    drain();

    // Keys as the display delivers them: to the native window, which hands
    // them to the widget that has Qt's focus.
    auto key = [&](Window window) {
        QWindow* native = host_.outerWidget(window)->window()->windowHandle();
        ASSERT_NE(native, nullptr);
        QKeyEvent e(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QCoreApplication::sendEvent(native, &e);
    };
    auto click = [&](Window window) {
        QWidget* client = host_.clientWidget(window);
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(5, 5), client->mapToGlobal(QPointF(5, 5)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(client, &e);
    };
    auto inputTo = [&] {
        std::vector<Window> to;
        for (const Message& m : drain())
            if (m.message == WM_KEYDOWN || m.message == WM_LBUTTONDOWN) to.push_back(m.window);
        return to;
    };

    received.clear();
    // The result tells whether the window was disabled before: false here, and true when it is
    // enabled again below.
    EXPECT_FALSE(host_.enableWindow(owner, false));
    ASSERT_EQ(of(WM_ENABLE).size(), 1u);
    EXPECT_EQ(of(WM_ENABLE)[0].window, owner);
    EXPECT_FALSE(host_.isEnabled(owner));
    EXPECT_TRUE(host_.windowStyle(owner) & WS_DISABLED);
    // The owner's child keeps its own state (and is drawn so); the box and
    // its button are not touched.
    EXPECT_TRUE(host_.isEnabled(control));
    EXPECT_TRUE(host_.isEnabled(box));
    EXPECT_TRUE(host_.isEnabled(button));
    EXPECT_FALSE(host_.windowStyle(button) & WS_DISABLED);

    {  // The box's button takes keys and clicks.
        host_.setFocus(button);
        EXPECT_EQ(host_.focusWindow(), button);
        key(box);
        click(button);
        EXPECT_EQ(inputTo(), (std::vector<Window>{button, button}));
    }
    {  // The disabled owner and its child get neither.
        // Focus is asked for the disabled owner. Its key, its click and the click on its child all
        // make no message.
        host_.setFocus(owner);
        key(owner);
        click(owner);
        click(control);
        EXPECT_TRUE(inputTo().empty());
        // Activating it and clicking on it leave the keyboard with the box.
        host_.setFocus(button);
        QApplication::setActiveWindow(host_.outerWidget(owner));
        QWindow* native = host_.outerWidget(owner)->windowHandle();
        QPointF at = host_.clientWidget(owner)->mapTo(host_.outerWidget(owner), QPointF(5, 5));
        QMouseEvent press(QEvent::MouseButtonPress, at, native->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(native, &press);
        // The press on the owner's native window does not take the focus from the box's button, so
        // the next key still goes to the button.
        EXPECT_EQ(host_.focusWindow(), button);
        key(owner);
        EXPECT_EQ(inputTo(), (std::vector<Window>{button}));
        // Its close box does nothing either.
        received.clear();
        host_.outerWidget(owner)->close();
        EXPECT_TRUE(of(WM_CLOSE).empty());
        EXPECT_TRUE(host_.isWindow(owner));
    }
    {  // Enabled again, the owner takes input as before.
        received.clear();
        // WM_ENABLE carries 1 in wParam when the window is enabled and is sent to that window
        // only.
        EXPECT_TRUE(host_.enableWindow(owner, true));
        ASSERT_EQ(of(WM_ENABLE).size(), 1u);
        EXPECT_EQ(of(WM_ENABLE)[0].wParam, 1u);
        host_.setFocus(owner);
        key(owner);
        click(control);
        // The owner takes the key and its child takes the click, in the order they were sent.
        EXPECT_EQ(inputTo(), (std::vector<Window>{owner, control}));
    }
}

TEST_F(QtHostTest, DroppedFilesArriveOnlyWhereAccepted) {
    Window w = make(100, 100);
    host_.showWindow(w, SW_SHOW);
    QWidget* client = host_.clientWidget(w);
    QMimeData data;
    // Two local files around a web address, which names no local file and is dropped from the
    // list.
    data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a b.wnk")),
                  QUrl(QStringLiteral("https://example.org/page")),
                  QUrl::fromLocalFile(QStringLiteral("/tmp/c.wnk"))});
    // Handed to the host as the widget would: Qt's own routing of drops
    // belongs to the drag in progress, which a test does not have.
    auto drop = [&] {
        QDropEvent e(QPointF(10, 10), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
        host_.clientEvent(w, &e);
    };
    drain();
    drop();
    // Before acceptFiles, a drop makes no message at all.
    EXPECT_TRUE(drain().empty());

    host_.acceptFiles(w, true);
    EXPECT_TRUE(client->acceptDrops());
    drop();
    Message m;
    ASSERT_TRUE(host_.peekMessage(m, kNoWindow, 0, 0, true));
    EXPECT_EQ(m.message, WM_DROPFILES);
    EXPECT_EQ(host_.droppedFiles(m.wParam),
              (std::vector<std::string>{"/tmp/a b.wnk", "/tmp/c.wnk"}))
        << "local files only, in the order dropped";
    // finishDrop releases the list, after which the same handle yields no files.
    host_.finishDrop(m.wParam);
    EXPECT_TRUE(host_.droppedFiles(m.wParam).empty());
}

TEST_F(QtHostTest, DrawingOutsidePaintShowsOverTheWindow) {
    Window w = make(100, 80);
    Brush blue = host_.createSolidBrush(rgb(0, 0, 255));
    Brush red = host_.createSolidBrush(rgb(255, 0, 0));
    painter = [&](DeviceContext& dc) {
        dc.selectBrush(blue);
        dc.fillRect({0, 0, 100, 80});
    };
    host_.showWindow(w, SW_SHOW);
    Message m;
    // Lets Qt show the window and run its first paint before anything is drawn over it.
    host_.peekMessage(m, kNoWindow, 0, 0, false);
    {
        // The context is released at the end of this scope, before the window is grabbed below.
        std::unique_ptr<DeviceContext> dc = host_.getDC(w);
        ASSERT_NE(dc, nullptr);
        dc->selectBrush(red);
        dc->fillRect({10, 10, 30, 30});
    }
    // Drawing through getDC leaves the client size as it was.
    EXPECT_TRUE(host_.clientRect(w) == (Rect{0, 0, 100, 80}));
    QImage shown = host_.clientWidget(w)->grab().toImage();
    EXPECT_EQ(shown.pixelColor(15, 15), QColor(255, 0, 0)) << "what getDC drew";
    EXPECT_EQ(shown.pixelColor(50, 50), QColor(0, 0, 255)) << "what the paint drew";
    host_.deleteBrush(blue);
    host_.deleteBrush(red);
}

TEST_F(QtHostTest, CloseBoxAsksTheProgram) {
    Window w = make(100, 100);
    host_.showWindow(w, SW_SHOW);
    received.clear();
    host_.outerWidget(w)->close();
    // The close box sends WM_CLOSE, which recordingProc passes on to the default.
    ASSERT_EQ(of(WM_CLOSE).size(), 1u);
    // The default destroys the window; its widget goes once Qt is back.
    EXPECT_FALSE(host_.isWindow(w));
    Message m;
    host_.peekMessage(m, kNoWindow, 0, 0, false);
}

}  // namespace
