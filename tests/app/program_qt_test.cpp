// The program on the Qt host with the offscreen platform: it starts, shows
// a file, follows a resize, shows the about box and closes cleanly.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QTouchEvent>
#include <QWheelEvent>
#include <QWidget>

#include "app/program_resources.h"
#include "app/sketch_app.h"
#include "framework/platform/bitmap.h"
#include "host/messages.h"
#include "host/qt/qt_host.h"
#include "host/window_style.h"
#include "model/sketch_file.h"
#include "render/sketch_drawing.h"
#include "tests/app/app_test_support.h"
#include "tests/app/script_driver.h"
#include "tests/support/canvas_internals.h"
#include "tests/support/command_output.h"
#include "tests/support/private_home.h"

namespace penwick {
namespace {

using namespace host;

// Path of the shared example sketch that the first test opens and drawnLikeTheExport reloads.
const std::string& kExample = testing::kExampleSketch;
using testing::sameColours;

// The canvas's back buffer is what the export draws, its pen swatch aside.
bool drawnLikeTheExport(CanvasView& view, int width, int height) {
    Sketch sketch;
    // Fails the comparison when the example cannot be loaded or the canvas has no back buffer yet.
    if (!loadSketchFile(kExample, sketch) || !view.backBuffer()) return false;
    // Fits the sketch to the canvas's own size, so the export and the window agree on scale.
    sketch.setWindowFit(width, height);
    PixelBuffer expected;
    return drawSketchPicture(sketch, width, height, expected) &&
           testing::sameColoursOutsideCorner(pixelBufferOf(*view.backBuffer()), expected,
                                             testing::kSwatchCornerWidth,
                                             testing::kSwatchCornerHeight);
}

using Driver = testing::ScriptDriver;

// The program's own host, in a private home, for one test.
class ProgramOnQt : public ::testing::Test {
  protected:
    // Makes qtHost the process's host for the length of one test. The destructor clears it, so no
    // later code reaches a host that has been destroyed.
    ProgramOnQt() { setInstance(&qtHost); }
    ~ProgramOnQt() override { setInstance(nullptr); }

    testing::PrivateHome home_;
    // Members are initialised in declaration order, so name_ and argv_ exist before qtHost
    // receives them. The array holds seven letters plus the terminator, and argv_ ends with a null
    // entry as argc 1 requires.
    char name_[8] = "penwick";
    char* argv_[2] = {name_, nullptr};
    qt::QtHost qtHost{1, argv_};
};

TEST_F(ProgramOnQt, StartsShowsAFileResizesShowsTheAboutBoxAndCloses) {
    {
        // The app and driver live in an inner block, so they are destroyed before the fixture's
        // destructor clears the host instance.
        SketchApp app;
        // Each step returns false while what it waits for is not there yet. At the end the test
        // checks that the driver reached the last step and did not give up.
        Driver driver;
        std::string aboutTitle;
        bool aboutClosed = false;
        // Read again on every call, because mainFrame() may be null before the program has built
        // its window.
        auto frame = [&] { return app.mainFrame(); };
        driver.steps = {
            // Shown, titled, and drawn as the export draws it at this size.
            [&] {
                if (!frame() || !frame()->view()) return false;
                Rect client = qtHost.clientRect(frame()->view()->handle());
                // The canvas buffers match the client width only once the canvas has been laid out
                // at its final size.
                if (inside(*frame()->view()).buffers.width() != client.width()) return false;
                // The title follows in the loop's idle work.
                if (qtHost.windowText(frame()->handle()) != "flower.wnk") return false;
                EXPECT_TRUE(qtHost.isVisible(frame()->handle()));
                EXPECT_TRUE(drawnLikeTheExport(*frame()->view(), client.width(), client.height()));
                qtHost.moveWindow(frame()->handle(), {40, 40, 640, 500}, true);
                return true;
            },
            // Redrawn at the new size.
            [&] {
                Rect client = qtHost.clientRect(frame()->view()->handle());
                const CanvasBuffers& buffers = inside(*frame()->view()).buffers;
                // Both buffer dimensions must follow the resize before the picture is compared
                // again.
                if (buffers.width() != client.width() || buffers.height() != client.height())
                    return false;
                EXPECT_TRUE(drawnLikeTheExport(*frame()->view(), client.width(), client.height()));
                frame()->post(WM_COMMAND, kCommandAbout, 0);
                return true;
            },
            // The modal about box: its OK button closes it.
            [&] {
                Window box = kNoWindow;
                // Focus may sit on a button inside the box, so the parent of the focus window is
                // tried as well as the foreground window. A candidate counts only if it is a
                // top-level window other than the main frame and the driver's own window.
                for (Window candidate :
                     {qtHost.parent(qtHost.focusWindow()), qtHost.foregroundWindow()})
                    if (qtHost.isWindow(candidate) && candidate != frame()->handle() &&
                        candidate != driver.handle() && qtHost.parent(candidate) == kNoWindow)
                        box = candidate;
                if (box == kNoWindow) return false;
                aboutTitle = qtHost.windowText(box);
                // The modal about box disables its owner while it is shown.
                EXPECT_FALSE(qtHost.isEnabled(frame()->handle()));
                for (Window button : qtHost.children(box))
                    if (qtHost.windowText(button) == "&OK")
                        qtHost.sendMessage(button, 0x00F5 /* BM_CLICK */, 0, 0);
                // True only if the click closed the box before sendMessage returned.
                aboutClosed = !qtHost.isWindow(box);
                return true;
            },
            // File > Exit.
            [&] {
                // Once the box has closed, the main frame must be enabled again.
                EXPECT_TRUE(qtHost.isEnabled(frame()->handle()));
                frame()->post(WM_COMMAND, kCommandExit, 0);
                return true;
            },
        };
        driver.start();
        // The path is quoted on the command line, so a path containing spaces would still arrive
        // as one argument.
        int result = app.run(&programResources(), "\"" + kExample + "\"", SW_SHOW);
        EXPECT_EQ(result, 0);
        EXPECT_FALSE(driver.gaveUp);
        EXPECT_EQ(driver.next, driver.steps.size());
        EXPECT_EQ(aboutTitle, "Penwick");
        EXPECT_TRUE(aboutClosed);
        // After Exit, every window the app opened is gone.
        EXPECT_EQ(app.windowCount(), 0);
    }
}

// The radii of a shape's points, in window pixels.
std::vector<float> radiiOf(const Shape& shape) {
    // Points are collected group by group, then stroke by stroke, in order. The front of the
    // result is therefore the first sample and the back is the last.
    std::vector<float> radii;
    for (const StrokeGroup& g : shape.groups)
        for (const Stroke& s : g.strokes)
            for (const StrokePoint& p : s.points)
                radii.push_back(p.radius);
    return radii;
}

bool inkedAt(CanvasView& view, int x, int y) {
    const PixelBuffer shown = pixelBufferOf(*view.backBuffer());
    // Reads four bytes per pixel at column x of row y.
    const uint8_t* p = shown.row(y) + 4 * x;
    // For example, white paper at 255 in each channel does not count as ink, while a pixel with
    // all three channels under 200 does.
    return p[0] < 200 && p[1] < 200 && p[2] < 200;  // black ink on white paper
}

std::string run(const std::string& command) {
    return penwick::testing::commandOutput(command);
}

// The clipboard's vector picture is well-formed XML, and rendered by another
// program it looks like the PNG beside it: the same size, the same pixels
// inked (allowing for the two renderers' edges).
void expectTheClipboardPictureRendersLikeItsPng(const std::string& folder) {
    // The copy must put both a vector picture and a PNG on the clipboard.
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    const QByteArray svg = data->data(QStringLiteral("image/svg+xml"));
    const QImage png = QImage::fromData(data->data(QStringLiteral("image/png")), "PNG")
                           .convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(svg.isEmpty());
    ASSERT_FALSE(png.isNull());
    // The SVG is written to a file so that the external tools below can read it.
    const std::string svgFile = folder + "/copy.svg", pngFile = folder + "/copy-rsvg.png";
    FILE* out = std::fopen(svgFile.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(svg.data(), 1, size_t(svg.size()), out);
    std::fclose(out);
    // Echoing the exit status makes the expected output exactly "0\n" when xmllint finds the XML
    // well-formed.
    EXPECT_EQ(run("xmllint --noout '" + svgFile + "' 2>&1; echo $?"), "0\n");
    // Renders the SVG on a white ground at the PNG's exact size, so the two pictures can be
    // compared pixel by pixel.
    EXPECT_EQ(
        run("rsvg-convert -b white -w " + std::to_string(png.width()) + " -h " +
            std::to_string(png.height()) + " -o '" + pngFile + "' '" + svgFile + "' 2>&1; echo $?"),
        "0\n");
    const QImage other =
        QImage(QString::fromStdString(pngFile)).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(other.size(), png.size());
    int inked = 0, disagree = 0;
    // Every fourth pixel each way is plenty for a picture thousands wide.
    for (int y = 0; y < png.height(); y += 4)
        for (int x = 0; x < png.width(); x += 4) {
            const QRgb ours = png.pixel(x, y);  // ink on a transparent ground
            // Our PNG has a transparent ground, so a pixel counts as ink only if it is mostly
            // opaque and dark. The other render is on white, so darkness alone decides there.
            const bool a = qAlpha(ours) >= 128 && qGray(ours) < 128;
            const bool b = qGray(other.pixel(x, y)) < 128;
            inked += a;
            disagree += a != b;
        }
    EXPECT_GT(inked, 50);
    // Fewer than a fifth of the inked samples may disagree. With 1000 inked samples, up to 199
    // differences are allowed.
    EXPECT_LT(disagree, inked / 5) << "of " << inked << " inked pixels";
}

TEST_F(ProgramOnQt, StrokesOfThePenAndTheMouseAppearInTheWindowAndTheSketch) {
    {
        SketchApp app;
        Driver driver;
        // A stylus with position and pressure, used for the pressure-driven stroke and for the pen
        // hovering near the screen.
        const QPointingDevice pen(
            QStringLiteral("test pen"), 4711, QInputDevice::DeviceType::Stylus,
            QPointingDevice::PointerType::Pen,
            QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3);
        // A touch screen device, used as the source of mouse events made from a touch to test the
        // palm case.
        const QPointingDevice finger(
            QStringLiteral("test touch screen"), 4712, QInputDevice::DeviceType::TouchScreen,
            QPointingDevice::PointerType::Finger, QInputDevice::Capability::Position, 10, 0);
        auto frame = [&] { return app.mainFrame(); };
        auto canvas = [&] { return qtHost.clientWidget(frame()->view()->handle()); };
        // When tip is true, the left button is both the changed button and the held button. When
        // it is false, the event is a hover or a lift.
        auto sendPen = [&](QEvent::Type type, QPointF at, double pressure, bool tip) {
            QTabletEvent e(type, &pen, at, canvas()->mapToGlobal(at), pressure, 0, 0, 0, 0, 0,
                           Qt::NoModifier, tip ? Qt::LeftButton : Qt::NoButton,
                           tip ? Qt::LeftButton : Qt::NoButton);
            QCoreApplication::sendEvent(canvas(), &e);
        };
        auto sendMouse = [&](QEvent::Type type, QPointF at, Qt::MouseButtons held,
                             const QPointingDevice* device) {
            // A move reports no changed button, and the held buttons travel separately in held.
            QMouseEvent e(type, at, at, canvas()->mapToGlobal(at),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                          Qt::NoModifier, device);
            QCoreApplication::sendEvent(canvas(), &e);
        };
        const QPointingDevice* mouse = QPointingDevice::primaryPointingDevice();
        auto shapes = [&] { return frame()->view()->page().shapes.count(); };
        driver.steps = {
            [&] { return frame() && frame()->view() && qtHost.isVisible(frame()->handle()); },
            // A pen stroke whose pressure grows, one sample a tick so each
            // is processed rather than passed over.
            [&] {
                sendPen(QEvent::TabletPress, {100, 100}, 0.1, true);
                return true;
            },
            [&] {
                // The static x keeps its value between runs of this step. The step repeats until x
                // reaches 200, so it sends ten moves, at x = 110, 120, up to 200.
                static int x = 100;
                x += 10;
                // The pressure rises with x: 110 gives 0.1 and 200 gives 1.0.
                sendPen(QEvent::TabletMove, {double(x), 100}, (x - 100) / 100.0, true);
                return x >= 200;
            },
            [&] {
                sendPen(QEvent::TabletRelease, {200, 100}, 0, false);
                return true;
            },
            [&] {
                // Waits until the release has stored the stroke as a shape.
                if (shapes() != 1) return false;
                const std::vector<float> radii =
                    radiiOf(frame()->view()->page().shapeForDrawing(0));
                // A press and ten moves should leave at least eight points in the stroke.
                EXPECT_GE(radii.size(), 8u);
                EXPECT_LT(radii.front(), radii.back());  // the width follows the pressure
                // The point (150, 100) lies on the pen stroke.
                EXPECT_TRUE(inkedAt(*frame()->view(), 150, 100));
                // A mouse stroke below it.
                sendMouse(QEvent::MouseButtonPress, {100, 200}, Qt::LeftButton, mouse);
                return true;
            },
            [&] {
                sendMouse(QEvent::MouseMove, {150, 200}, Qt::LeftButton, mouse);
                sendMouse(QEvent::MouseMove, {200, 200}, Qt::LeftButton, mouse);
                sendMouse(QEvent::MouseButtonRelease, {200, 200}, Qt::NoButton, mouse);
                return true;
            },
            [&] {
                if (shapes() != 2) return false;
                EXPECT_TRUE(inkedAt(*frame()->view(), 150, 200));
                // The palm: a touch made into mouse events while the pen is near.
                sendPen(QEvent::TabletMove, {300, 300}, 0, false);
                // Mouse events from the finger device stand in for a palm touch, which must not
                // draw while the pen is near.
                sendMouse(QEvent::MouseButtonPress, {100, 300}, Qt::LeftButton, &finger);
                sendMouse(QEvent::MouseMove, {200, 300}, Qt::LeftButton, &finger);
                sendMouse(QEvent::MouseButtonRelease, {200, 300}, Qt::NoButton, &finger);
                return true;
            },
            [&] {
                EXPECT_EQ(shapes(), 2);
                // No ink may appear where the palm dragged along y = 300.
                EXPECT_FALSE(inkedAt(*frame()->view(), 150, 300));
                // The drawing on the clipboard, as other programs paste it.
                inside(*frame()->view()).penSize = 1;
                frame()->view()->execute("copy all");
                expectTheClipboardPictureRendersLikeItsPng(home_.folder().path().string());
                frame()->post(WM_COMMAND, kCommandExit, 0);
                return true;
            },
        };
        driver.start();
        EXPECT_EQ(app.run(&programResources(), "", SW_SHOW), 0);
        EXPECT_FALSE(driver.gaveUp);
        EXPECT_EQ(driver.next, driver.steps.size());
    }
}

TEST_F(ProgramOnQt, ThePensEraserEndRemovesTheStrokeItCrossesAndCtrlZBringsItBack) {
    {
        SketchApp app;
        Driver driver;
        // The same kind of stylus, but reporting its eraser end.
        const QPointingDevice eraser(
            QStringLiteral("test pen"), 4713, QInputDevice::DeviceType::Stylus,
            QPointingDevice::PointerType::Eraser,
            QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3);
        auto frame = [&] { return app.mainFrame(); };
        auto canvas = [&] { return qtHost.clientWidget(frame()->view()->handle()); };
        auto sendEraser = [&](QEvent::Type type, QPointF at, double pressure, bool touching) {
            QTabletEvent e(type, &eraser, at, canvas()->mapToGlobal(at), pressure, 0, 0, 0, 0, 0,
                           Qt::NoModifier, touching ? Qt::LeftButton : Qt::NoButton,
                           touching ? Qt::LeftButton : Qt::NoButton);
            QCoreApplication::sendEvent(canvas(), &e);
        };
        auto sendMouse = [&](QEvent::Type type, QPointF at, Qt::MouseButtons held) {
            QMouseEvent e(type, at, at, canvas()->mapToGlobal(at),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                          Qt::NoModifier, QPointingDevice::primaryPointingDevice());
            QCoreApplication::sendEvent(canvas(), &e);
        };
        auto shapes = [&] { return frame()->view()->page().shapes.count(); };
        driver.steps = {
            [&] { return frame() && frame()->view() && qtHost.isVisible(frame()->handle()); },
            [&] {
                // Two strokes six wide, from x = 100 to x = 300, at y = 100 and y = 200.
                inside(*frame()->view()).penSize = 6;
                for (int y : {100, 200}) {
                    sendMouse(QEvent::MouseButtonPress, {100, double(y)}, Qt::LeftButton);
                    sendMouse(QEvent::MouseMove, {200, double(y)}, Qt::LeftButton);
                    sendMouse(QEvent::MouseMove, {300, double(y)}, Qt::LeftButton);
                    sendMouse(QEvent::MouseButtonRelease, {300, double(y)}, Qt::NoButton);
                }
                return true;
            },
            [&] {
                if (shapes() != 2) return false;
                // The eraser goes down at (200, 60) and moves to (200, 140), which crosses only
                // the upper stroke and stays clear of the lower one.
                sendEraser(QEvent::TabletPress, {200, 60}, 0.5, true);
                return true;
            },
            [&] {
                sendEraser(QEvent::TabletMove, {200, 140}, 0.5, true);
                return true;
            },
            [&] {
                sendEraser(QEvent::TabletRelease, {200, 140}, 0, false);
                return true;
            },
            [&] {
                // Waits until the erasing is applied and only the lower stroke is left.
                if (shapes() != 1) return false;
                // The erased stroke's pixels are gone, the other stroke's remain, and the page
                // counts as changed.
                EXPECT_FALSE(inkedAt(*frame()->view(), 250, 100));
                EXPECT_TRUE(inkedAt(*frame()->view(), 250, 200));
                EXPECT_TRUE(frame()->view()->isModified());
                // Ctrl+Z is sent as a key press and release straight to the canvas.
                QKeyEvent down(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier, 0, 0, 0,
                               QStringLiteral("\x1a"));
                QKeyEvent up(QEvent::KeyRelease, Qt::Key_Z, Qt::ControlModifier, 0, 0, 0);
                QCoreApplication::sendEvent(canvas(), &down);
                QCoreApplication::sendEvent(canvas(), &up);
                return true;
            },
            [&] {
                // Undo brings back the erased stroke, both in the sketch and on the screen.
                if (shapes() != 2) return false;
                EXPECT_TRUE(inkedAt(*frame()->view(), 250, 100));
                frame()->post(WM_COMMAND, kCommandExit, 0);
                return true;
            },
        };
        driver.start();
        EXPECT_EQ(app.run(&programResources(), "", SW_SHOW), 0);
        EXPECT_FALSE(driver.gaveUp);
        EXPECT_EQ(driver.next, driver.steps.size());
    }
}

TEST_F(ProgramOnQt, TwoFingersPanPinchAndTwistAndATouchpadScrollsWhileAWheelZooms) {
    {
        SketchApp app;
        Driver driver;
        const QPointingDevice screen(
            QStringLiteral("test touch screen"), 4714, QInputDevice::DeviceType::TouchScreen,
            QPointingDevice::PointerType::Finger, QInputDevice::Capability::Position, 10, 0);
        const QPointingDevice pen(
            QStringLiteral("test pen"), 4715, QInputDevice::DeviceType::Stylus,
            QPointingDevice::PointerType::Pen,
            QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3);
        auto frame = [&] { return app.mainFrame(); };
        auto canvas = [&] { return qtHost.clientWidget(frame()->view()->handle()); };
        // The current view transform, read again after each gesture.
        auto view = [&] { return frame()->view()->page().viewTransform(); };
        // Two fingers at a and b (client pixels).
        auto fingers = [&](QEvent::Type type, QPointF a, QPointF b) {
            // The touch state comes from the event type: begin means Pressed, end means Released,
            // and anything else means Updated.
            const auto state = type == QEvent::TouchBegin ? QEventPoint::State::Pressed
                               : type == QEvent::TouchEnd ? QEventPoint::State::Released
                                                          : QEventPoint::State::Updated;
            QList<QEventPoint> points{QEventPoint(1, state, a, canvas()->mapToGlobal(a)),
                                      QEventPoint(2, state, b, canvas()->mapToGlobal(b))};
            QTouchEvent e(type, &screen, Qt::NoModifier, points);
            QCoreApplication::sendEvent(canvas(), &e);
        };
        // Fingers each in its own state, in one event.
        auto touch = [&](QEvent::Type type,
                         std::initializer_list<std::tuple<int, QEventPoint::State, QPointF>> of) {
            QList<QEventPoint> points;
            for (const auto& [id, state, at] : of)
                points.append(QEventPoint(id, state, at, canvas()->mapToGlobal(at)));
            QTouchEvent e(type, &screen, Qt::NoModifier, points);
            QCoreApplication::sendEvent(canvas(), &e);
        };
        auto finger = [&](QEvent::Type type, QPointF at) {
            const auto state = type == QEvent::TouchBegin ? QEventPoint::State::Pressed
                               : type == QEvent::TouchEnd ? QEventPoint::State::Released
                                                          : QEventPoint::State::Updated;
            QTouchEvent e(type, &screen, Qt::NoModifier,
                          {QEventPoint(1, state, at, canvas()->mapToGlobal(at))});
            QCoreApplication::sendEvent(canvas(), &e);
        };
        // One finger drawing a horizontal line from x = 100 to x = 200 at height y.
        auto fingerStroke = [&](double y) {
            finger(QEvent::TouchBegin, {100, y});
            finger(QEvent::TouchUpdate, {150, y});
            finger(QEvent::TouchUpdate, {200, y});
            finger(QEvent::TouchEnd, {200, y});
        };
        auto shapes = [&] { return frame()->view()->page().shapes.count(); };
        // Sends a pixel delta and an angle delta at (200, 200). A scroll phase marks a touchpad
        // scroll, which pans; no phase marks a wheel notch, which zooms.
        auto wheel = [&](QPoint pixels, QPoint angle, Qt::ScrollPhase phase) {
            const QPointF at(200, 200);
            QWheelEvent e(at, canvas()->mapToGlobal(at), pixels, angle, Qt::NoButton,
                          Qt::NoModifier, phase, false);
            QCoreApplication::sendEvent(canvas(), &e);
        };
        Transform3D before;
        // Where the view puts a sketch point now, relative to where it put it
        // before the gesture.
        auto moved = [&](Vec3d window) {
            const Vec3d sketch = before.inverse().apply(window);
            const Vec3d now = view().apply(sketch);
            return Vec3d{now.x - window.x, now.y - window.y, 0};
        };
        driver.steps = {
            [&] { return frame() && frame()->view() && qtHost.isVisible(frame()->handle()); },
            [&] {
                before = view();
                // A drag of both fingers by (30, 20), the first landing (and
                // moving a little) before the second.
                using S = QEventPoint::State;
                // The first finger lands 3 pixels left of its start and moves alone before the
                // second lands. That solo move must neither draw nor pan, since the check below
                // finds exactly (30, 20).
                touch(QEvent::TouchBegin, {{1, S::Pressed, {97, 100}}});
                touch(QEvent::TouchUpdate, {{1, S::Updated, {100, 100}}});
                touch(QEvent::TouchUpdate,
                      {{1, S::Stationary, {100, 100}}, {2, S::Pressed, {200, 100}}});
                fingers(QEvent::TouchUpdate, {130, 120}, {230, 120});
                fingers(QEvent::TouchEnd, {130, 120}, {230, 120});
                return true;
            },
            [&] {
                const Vec3d d = moved({50, 50, 0});
                EXPECT_NEAR(d.x, 30, 1e-6);
                EXPECT_NEAR(d.y, 20, 1e-6);
                EXPECT_EQ(shapes(), 0);  // nothing drawn, not even a dot
                // A gesture leaves no entry in the undo history.
                EXPECT_EQ(inside(*frame()->view()).history.undoCount(), 0);
                before = view();
                // Apart to twice the distance about (150, 100): that point stays.
                fingers(QEvent::TouchBegin, {100, 100}, {200, 100});
                fingers(QEvent::TouchUpdate, {50, 100}, {250, 100});
                fingers(QEvent::TouchEnd, {50, 100}, {250, 100});
                return true;
            },
            [&] {
                EXPECT_NEAR(moved({150, 100, 0}).x, 0, 1e-6);
                EXPECT_NEAR(moved({250, 100, 0}).x, 100, 1e-6);  // 100 from the centre, now 200
                before = view();
                // A quarter turn clockwise about (150, 150).
                fingers(QEvent::TouchBegin, {100, 150}, {200, 150});
                fingers(QEvent::TouchUpdate, {150, 100}, {150, 200});
                fingers(QEvent::TouchEnd, {150, 100}, {150, 200});
                return true;
            },
            [&] {
                const Vec3d d = moved({200, 150, 0});  // right of the centre goes below it
                EXPECT_NEAR(d.x, -50, 1e-4);           // the turn's sine and cosine in floats
                EXPECT_NEAR(d.y, 50, 1e-4);
                before = view();
                // A touchpad's scroll pans; a wheel's notch zooms about the centre.
                wheel({-12, 30}, {-36, 90}, Qt::ScrollUpdate);
                return true;
            },
            [&] {
                const Vec3d d = moved({50, 50, 0});
                EXPECT_NEAR(d.x, -12, 1e-6);
                EXPECT_NEAR(d.y, 30, 1e-6);
                before = view();
                // A single wheel notch of 120 with no phase must multiply the view's scale, read
                // from col0.x, by 4.
                wheel({}, {0, 120}, Qt::NoScrollPhase);
                return true;
            },
            [&] {
                EXPECT_NEAR(view().col0.x / before.col0.x, 4, 1e-9);
                before = view();
                // The palm: fingers on the screen while the pen is near do nothing.
                const QPointF at(300, 300);
                // The pen hovering at (300, 300) makes the fingers that follow count as a palm.
                QTabletEvent hover(QEvent::TabletMove, &pen, at, canvas()->mapToGlobal(at), 0, 0, 0,
                                   0, 0, 0, Qt::NoModifier, Qt::NoButton, Qt::NoButton);
                QCoreApplication::sendEvent(canvas(), &hover);
                fingers(QEvent::TouchBegin, {100, 100}, {200, 100});
                fingers(QEvent::TouchUpdate, {130, 120}, {230, 120});
                fingers(QEvent::TouchEnd, {130, 120}, {230, 120});
                return true;
            },
            [&] {
                // The two-finger drag while the pen was near left the view unchanged.
                EXPECT_EQ(view(), before);
                fingerStroke(300);  // nor does one finger draw then
                return true;
            },
            [&] {
                EXPECT_EQ(shapes(), 0);
                // The pen goes away.
                QTabletEvent away(QEvent::TabletLeaveProximity, &pen, {}, {}, 0, 0, 0, 0, 0, 0,
                                  Qt::NoModifier, Qt::NoButton, Qt::NoButton);
                QCoreApplication::sendEvent(QCoreApplication::instance(), &away);
                return true;
            },
            [&] {
                // Once the pen has been away for half a second, one finger draws.
                static int ticks = 0;
                // This step returns false for its first 19 calls, letting time pass after the pen
                // has gone before the finger tries to draw.
                if (++ticks < 20) return false;
                fingerStroke(350);
                return true;
            },
            [&] {
                // One finger now draws a shape and leaves the view unchanged.
                if (shapes() != 1) return false;
                EXPECT_EQ(view(), before);
                frame()->post(WM_COMMAND, kCommandExit, 0);
                return true;
            },
        };
        driver.start();
        EXPECT_EQ(app.run(&programResources(), "", SW_SHOW), 0);
        EXPECT_FALSE(driver.gaveUp);
        EXPECT_EQ(driver.next, driver.steps.size());
    }
}

}  // namespace
}  // namespace penwick
