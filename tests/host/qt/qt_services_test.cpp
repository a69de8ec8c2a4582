// The Qt host's tablet, clipboard, clipboard picture, printing, menus and
// system answers, under Qt's offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPointingDevice>
#include <QPushButton>
#include <QTabletEvent>
#include <QTimer>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "host/qt/painter_context.h"
#include "host/qt/qt_host.h"
#include "host/qt/tablet_mapping.h"
#include "host/window_style.h"
#include "tests/host/qt/qt_test_host.h"
#include "tests/support/command_output.h"

namespace {

using namespace host;
using qt_test::testHost;

// Holds the id of each message that plainProc receives, in order. It is shared by every fixture
// test, so the fixture constructor clears it, and tests clear it again just before a step whose
// messages they count or compare.
std::vector<std::uint32_t> messages;
// Window procedure for the fixture's windows: it logs the message id, then hands the message to
// the host's default handling so the window still behaves as usual.
LResult plainProc(Window w, std::uint32_t m, WParam wp, LParam lp) {
    messages.push_back(m);
    return testHost().defaultProc(w, m, wp, lp);
}

// Each test borrows the one shared test host. The constructor clears the message log and empties
// the queue, so a later peek or get sees only messages this test caused. The destructor destroys
// every window made through make.
class QtServicesTest : public ::testing::Test {
  protected:
    QtServicesTest() : host_(testHost()) {
        messages.clear();
        Message m;
        // Removes queued messages until the host reports none, so leftovers from an earlier test
        // cannot answer this test's peek or get.
        while (host_.peekMessage(m, kNoWindow, 0, 0, true)) {
        }
    }
    ~QtServicesTest() override {
        // Destroys every window made by make, so the shared host does not carry them into the next
        // test.
        for (Window w : made_)
            host_.destroyWindow(w);
    }
    // Creates an overlapped window of the requested size, with plainProc as its procedure, and
    // records it for destruction when the test ends.
    Window make(int width, int height) {
        CreateRequest request;
        request.style = WS_OVERLAPPEDWINDOW;
        request.width = width;
        request.height = height;
        request.proc = plainProc;
        Window w = host_.createWindow(request);
        made_.push_back(w);
        return w;
    }
    qt::QtHost& host_;
    std::vector<Window> made_;
};

// Returns the text a shell command prints. The pdfinfo and xmllint calls append "2>&1" so errors
// show up in failure messages; the xmllint call also appends "echo $?", so the exit status becomes
// part of the text.
std::string run(const std::string& command) {
    return penwick::testing::commandOutput(command);
}

TEST(TabletMapping, CoversTheClientAreaWithItsMarginYUp) {
    // The widened area's corners: top-left of the margin is (0, 65536).
    TabletPacket p = qt::tabletPacketFor({-32, -32, 1.0, true}, 200, 100, 5);
    // The 200 x 100 client area widened by 32 on each side spans 264 x 164. Here x = (px + 32) /
    // 264 of 65536, and y counts up from the bottom: (100 + 32 - py) / 164 of 65536. For (-32,
    // -32), x is 0 and y is 164/164, which gives 65536.
    EXPECT_EQ(p.x, 0u);
    EXPECT_EQ(p.y, 65536u);
    // Pressure scales by 1024: 1.0 gives 1024, and the 0.25 below gives 256. The last argument is
    // copied into the packet's time.
    EXPECT_EQ(p.normalPressure, 1024u);
    EXPECT_EQ(p.buttons, 1u);
    EXPECT_EQ(p.time, 5u);
    p = qt::tabletPacketFor({232, 132, 0.25, true}, 200, 100, 0);
    // (232, 132) is the bottom-right corner of the margin: (232 + 32) / 264 is 1, giving 65536,
    // and y flips to 0.
    EXPECT_EQ(p.x, 65536u);
    EXPECT_EQ(p.y, 0u);
    EXPECT_EQ(p.normalPressure, 256u);
    // Beyond the margin the sample is held at the edge.
    p = qt::tabletPacketFor({-500, 900, 0.5, true}, 200, 100, 0);
    // x of -500 is held at the left edge, 0. y of 900 lies below the area, and the bottom edge is
    // y 0 in this y-up mapping.
    EXPECT_EQ(p.x, 0u);
    EXPECT_EQ(p.y, 0u);
    // The canvas's inverse mapping lands back on the pixel.
    p = qt::tabletPacketFor({50, 25, 0.5, true}, 200, 100, 0);
    // Undoing the mapping: 264x - 32 recovers the pixel x, and 132 - 164y recovers the pixel y.
    // For (50, 25), x is 82/264 and y is 107/164.
    const double x = p.x / 65536.0, y = p.y / 65536.0;
    EXPECT_NEAR((200 + 32) * x - 32 * (1 - x), 50.0, 0.01);
    EXPECT_NEAR((100 + 32) * (1 - y) - 32 * y, 25.0, 0.01);
    // Hovering: no pressure; barrel buttons in bits 1 and 2.
    p = qt::tabletPacketFor({10, 10, 0.7, false, true, false}, 200, 100, 0);
    // The tip flag is false, so bit 0 is clear and the 0.7 pressure is dropped; the second flag
    // sets bit 1, giving 2.
    EXPECT_EQ(p.buttons, 2u);
    EXPECT_EQ(p.normalPressure, 0u);
    p = qt::tabletPacketFor({10, 10, 0.7, true, false, true}, 200, 100, 0);
    // Tip down plus the third flag gives bits 0 and 2: 1 + 4 = 5.
    EXPECT_EQ(p.buttons, 5u);
}

TEST_F(QtServicesTest, TabletEventBecomesAPacketForItsSerial) {
    Window w = make(200, 100);
    host_.showWindow(w, SW_SHOW);
    QWidget* client = host_.clientWidget(w);
    // A pressure-capable stylus that sendPen passes as the source device of every tablet event
    // below.
    const QPointingDevice pen(
        QStringLiteral("test pen"), 4711, QInputDevice::DeviceType::Stylus,
        QPointingDevice::PointerType::Pen,
        QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3);
    // Sends one tablet event straight to the client widget, with the global point derived through
    // mapToGlobal. It returns true only when the event was handled and left accepted.
    auto sendPen = [&](QEvent::Type type, QPointF at, double pressure, Qt::MouseButton button,
                       Qt::MouseButtons buttons) {
        QTabletEvent e(type, &pen, at, client->mapToGlobal(at), pressure, 0, 0, 0, 0, 0,
                       Qt::NoModifier, button, buttons);
        // The event starts unaccepted, so an accepted result can only come from the host taking
        // the event.
        e.setAccepted(false);
        bool consumed = QCoreApplication::sendEvent(client, &e);
        return consumed && e.isAccepted();
    };

    // Without a tablet context the pen is left to Qt, which makes mouse
    // events of it.
    sendPen(QEvent::TabletMove, {5, 5}, 0, Qt::NoButton, Qt::NoButton);
    Message m;
    // A non-removing peek filtered to WT_PACKET: no packet may exist before a context is opened.
    EXPECT_FALSE(host_.peekMessage(m, kNoWindow, WT_PACKET, WT_PACKET, false));

    TabletContext context = host_.openTablet(w);
    ASSERT_NE(context, kNoTablet);
    // Removes whatever is queued, so the first message getMessage returns below is the packet.
    while (host_.peekMessage(m, kNoWindow, 0, 0, true)) {
    }

    EXPECT_TRUE(sendPen(QEvent::TabletPress, {50, 25}, 0.5, Qt::LeftButton, Qt::LeftButton))
        << "taken, so that Qt makes no mouse events of it";
    ASSERT_TRUE(host_.getMessage(m));
    EXPECT_EQ(m.message, WT_PACKET);
    EXPECT_EQ(m.window, w);
    // The packet message carries the context in lParam and the packet's serial in wParam;
    // tabletPacket looks the packet up by that serial.
    EXPECT_EQ(m.lParam, LParam(context));
    TabletPacket packet;
    ASSERT_TRUE(host_.tabletPacket(context, m.wParam, packet));
    EXPECT_EQ(packet.x, 20356u);  // (50 + 32) / 264 of 65536
    EXPECT_EQ(packet.y, 42758u);  // (100 + 32 - 25) / 164 of 65536
    // A pressure of 0.5 gives 512.
    EXPECT_EQ(packet.normalPressure, 512u);
    EXPECT_EQ(packet.buttons, 1u);
    const WParam first = m.wParam;

    // The tip and the lower side switch; then lifted.
    sendPen(QEvent::TabletMove, {60, 30}, 0.75, Qt::NoButton, Qt::LeftButton | Qt::MiddleButton);
    // The move adds the middle button, which lands in bit 1 next to the tip: buttons 3, pressure
    // 0.75 gives 768. The move and the release each queue a packet, and they are read back in that
    // order.
    sendPen(QEvent::TabletRelease, {60, 30}, 0, Qt::LeftButton, Qt::NoButton);
    ASSERT_TRUE(host_.getMessage(m));
    EXPECT_GT(m.wParam, first) << "serials rise";
    ASSERT_TRUE(host_.tabletPacket(context, m.wParam, packet));
    EXPECT_EQ(packet.buttons, 3u);
    EXPECT_EQ(packet.normalPressure, 768u);
    ASSERT_TRUE(host_.getMessage(m));
    ASSERT_TRUE(host_.tabletPacket(context, m.wParam, packet));
    EXPECT_EQ(packet.buttons, 0u);
    EXPECT_EQ(packet.normalPressure, 0u);
    // A serial that was never issued is not found.
    EXPECT_FALSE(host_.tabletPacket(context, 999999, packet));

    // A disabled context (the window is inactive) takes no samples.
    host_.enableTablet(context, false);
    // While disabled, the context queues nothing for the pen.
    sendPen(QEvent::TabletMove, {5, 5}, 0, Qt::NoButton, Qt::NoButton);
    EXPECT_FALSE(host_.peekMessage(m, kNoWindow, WT_PACKET, WT_PACKET, false));
    // A stroke that began as mouse input stays so when the context is
    // enabled meanwhile (the press activated the window).
    EXPECT_FALSE(sendPen(QEvent::TabletPress, {5, 5}, 0.5, Qt::LeftButton, Qt::LeftButton));
    host_.enableTablet(context, true);
    EXPECT_FALSE(sendPen(QEvent::TabletMove, {6, 6}, 0.5, Qt::NoButton, Qt::LeftButton));
    EXPECT_FALSE(sendPen(QEvent::TabletRelease, {6, 6}, 0, Qt::LeftButton, Qt::NoButton));
    EXPECT_FALSE(host_.peekMessage(m, kNoWindow, WT_PACKET, WT_PACKET, false));
    EXPECT_TRUE(sendPen(QEvent::TabletPress, {6, 6}, 0.5, Qt::LeftButton, Qt::LeftButton));
    EXPECT_TRUE(host_.peekMessage(m, kNoWindow, WT_PACKET, WT_PACKET, false));

    host_.closeTablet(context);
    // Closing the context drops its packets, so the first serial no longer resolves.
    EXPECT_FALSE(host_.tabletPacket(context, first, packet));
}

TEST_F(QtServicesTest, PrivateClipboardFormatRoundTrips) {
    EXPECT_EQ(qt::mimeTypeForFormat(kBinaryClipboardFormat), "application/x-kt-binary");
    // The payload holds zero bytes and 0xFF, so it only round-trips if it is carried as raw bytes
    // rather than text.
    const std::vector<std::uint8_t> payload = {0x4B, 0x54, 0x00, 0xFF, 0x10, 0x00};
    ASSERT_TRUE(host_.openClipboard(kNoWindow));
    // While the clipboard is open, a second open fails.
    EXPECT_FALSE(host_.openClipboard(kNoWindow)) << "one opener at a time";
    ASSERT_TRUE(host_.emptyClipboard());
    ASSERT_TRUE(host_.setClipboardData(kBinaryClipboardFormat, payload));
    ASSERT_TRUE(host_.setClipboardText("two shapes"));
    host_.closeClipboard();

    // Other programs see the bytes under the MIME type.
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    QByteArray seen = data->data(QStringLiteral("application/x-kt-binary"));
    EXPECT_EQ(std::vector<std::uint8_t>(seen.begin(), seen.end()), payload);

    // The availability check runs while the clipboard is closed; the data reads below need it
    // open.
    EXPECT_TRUE(host_.isClipboardFormatAvailable(kBinaryClipboardFormat));
    ASSERT_TRUE(host_.openClipboard(kNoWindow));
    std::optional<std::vector<std::uint8_t>> back = host_.clipboardData(kBinaryClipboardFormat);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, payload);
    EXPECT_EQ(host_.clipboardText(), std::optional<std::string>("two shapes"));
    // A format name the host does not carry gives no value.
    EXPECT_FALSE(host_.clipboardData("OTHER_FORMAT").has_value());

    // Emptied, nothing of ours is left; an empty payload still counts.
    ASSERT_TRUE(host_.emptyClipboard());
    EXPECT_FALSE(host_.isClipboardFormatAvailable(kBinaryClipboardFormat));
    // An empty payload is stored as present-but-empty, which the check below tells apart from
    // absent.
    ASSERT_TRUE(host_.setClipboardData(kBinaryClipboardFormat, {}));
    back = host_.clipboardData(kBinaryClipboardFormat);
    ASSERT_TRUE(back.has_value());
    EXPECT_TRUE(back->empty());
    host_.closeClipboard();
    // After closing, reads give no value even though the data is still on the clipboard.
    EXPECT_FALSE(host_.clipboardData(kBinaryClipboardFormat).has_value())
        << "reading needs the clipboard open";
}

TEST_F(QtServicesTest, PictureGoesToTheClipboardAsSvgAndPng) {
    std::unique_ptr<DeviceContext> screen = host_.getDC(kNoWindow);
    ASSERT_NE(screen, nullptr);
    EXPECT_GT(screen->deviceCaps(HORZRES), 0);
    // The description is a string_view with an explicit length of 16, so its embedded zero bytes
    // are kept. The SVG's desc joins its non-empty parts with a space.
    std::unique_ptr<DeviceContext> picture =
        host_.createPicture(*screen, nullptr, 1.0, std::string_view("Penwick\0Page 1\0\0", 16));
    Brush red = host_.createSolidBrush(rgb(255, 0, 0));
    picture->selectBrush(red);
    // Winding fill is written to the SVG as fill-rule nonzero.
    picture->setFillMode(FillMode::winding);
    picture->beginPath();
    picture->moveTo({10, 10});
    picture->bezierTo({40, 0}, {60, 0}, {90, 10});
    picture->bezierTo({90, 40}, {90, 40}, {10, 40});
    picture->closeFigure();
    picture->endPath();
    picture->fillPath();
    // The rectangle is given as left, top, right, bottom, so it is written as x 100, y 10, width
    // 20, height 20.
    picture->fillRect({100, 10, 120, 30});

    ASSERT_TRUE(host_.openClipboard(kNoWindow));
    host_.emptyClipboard();
    // The picture context is moved into the clipboard call, which produces both the SVG and the
    // PNG from it. The brush is deleted only after this hand-over.
    ASSERT_TRUE(host_.setClipboardPicture(std::move(picture)));
    host_.closeClipboard();
    host_.deleteBrush(red);

    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    const std::string svg = data->data(QStringLiteral("image/svg+xml")).toStdString();
    // The two bezierTo calls come out as cubic C segments, and closeFigure becomes Z.
    EXPECT_NE(svg.find("<path d=\"M10 10 C40 0 60 0 90 10 C90 40 90 40 10 40 Z\" fill=\"#ff0000\" "
                       "fill-rule=\"nonzero\"/>"),
              std::string::npos)
        << svg;
    EXPECT_NE(svg.find("<rect x=\"100\" y=\"10\" width=\"20\" height=\"20\""), std::string::npos);
    // The bounds follow the curve, which stays below its control points.
    EXPECT_NE(svg.find("viewBox=\"10 2 110 38\""), std::string::npos) << svg;
    // The curve from (10, 10) through controls at y 0 peaks at t = 0.5, where y = 0.125*10 +
    // 0.125*10 = 2.5. The box's top of 2 and bottom of 40 give height 38, and x runs from 10 to
    // 120, giving width 110.
    EXPECT_NE(svg.find("<desc>Penwick Page 1</desc>"), std::string::npos);
    const std::string file = qt_test::scratchFolder() + "/picture.svg";
    std::ofstream(file) << svg;
    // xmllint checks that the saved SVG parses as XML; the appended exit status must read 0.
    EXPECT_EQ(run("xmllint --noout " + file + " 2>&1; echo $?"), "0\n");

    QImage png = QImage::fromData(data->data(QStringLiteral("image/png")), "PNG");
    ASSERT_FALSE(png.isNull());
    // The PNG's origin is (10, 2). Pixel (95, 18) is picture point (105, 20), inside the
    // rectangle. (40, 25) is (50, 27), inside the curved shape. (85, 35) is (95, 37): right of the
    // curve's end at 90 and below the rectangle's bottom at 30.
    ASSERT_EQ(png.size(), QSize(110, 38));  // from (10, 2)
    EXPECT_EQ(png.pixelColor(95, 18), QColor(255, 0, 0)) << "the rectangle";
    EXPECT_EQ(png.pixelColor(40, 25), QColor(255, 0, 0)) << "inside the curved shape";
    EXPECT_EQ(png.pixelColor(85, 35).alpha(), 0) << "between them";
}

TEST_F(QtServicesTest, PrinterContextPrintsTwoPagesToPdf) {
    PrintSettings settings;
    settings.outputFile = qt_test::scratchFolder() + "/two pages.pdf";
    std::unique_ptr<PrinterContext> printer = host_.createPrinterContext(settings);
    ASSERT_NE(printer, nullptr);
    DeviceContext& dc = printer->dc();
    EXPECT_GT(dc.deviceCaps(HORZRES), 1000) << "printer dots";
    EXPECT_NEAR(dc.deviceCaps(HORZSIZE), 200, 15) << "an A4 or Letter page, in millimetres";
    // startPage returns 0 until a document has been started.
    EXPECT_EQ(printer->startPage(), 0) << "no page before the document";

    ASSERT_GT(printer->startDocument("Sketchbook"), 0);
    Brush black = host_.createSolidBrush(rgb(0, 0, 0));
    dc.selectBrush(black);
    ASSERT_GT(printer->startPage(), 0);
    dc.fillRect({100, 100, 900, 900});
    ASSERT_GT(printer->endPage(), 0);
    ASSERT_GT(printer->startPage(), 0);
    dc.drawText("Page two", {100, 100, 2000, 400}, DT_LEFT | DT_SINGLELINE);
    ASSERT_GT(printer->endPage(), 0);
    ASSERT_GT(printer->endDocument(), 0);
    // The printer context is released before pdfinfo reads the file.
    printer.reset();
    host_.deleteBrush(black);

    const std::string info = run("pdfinfo '" + settings.outputFile + "' 2>&1");
    std::size_t pages = info.find("Pages:");
    ASSERT_NE(pages, std::string::npos) << info;
    // stoi skips the spaces after "Pages:" and reads the page count.
    EXPECT_EQ(std::stoi(info.substr(pages + 6)), 2) << info;

    // A file that cannot be written fails the document's start.
    settings.outputFile = qt_test::scratchFolder() + "/no such folder/page.pdf";
    // The creation still succeeds; the missing folder only surfaces when the document starts,
    // which returns 0 and sets errno. Later pages also return 0.
    printer = host_.createPrinterContext(settings);
    ASSERT_NE(printer, nullptr);
    errno = 0;
    EXPECT_EQ(printer->startDocument("Sketchbook"), 0);
    EXPECT_NE(errno, 0) << "for the system's text";
    EXPECT_EQ(printer->startPage(), 0);
}

TEST_F(QtServicesTest, PictureDrawnFinerThanTheScreenStatesItsTrueSize) {
    // A window of 800 x 600 pixels drawn at 12.5 units a pixel: the SVG's
    // view box holds the units, its size the window's millimetres on the
    // screen, and the PNG (4096 pixels wide at most) a density that gives
    // the same size.
    std::unique_ptr<DeviceContext> screen = host_.getDC(kNoWindow);
    ASSERT_NE(screen, nullptr);
    // Screen millimetres per pixel, taken from the screen's size and resolution caps.
    const double mmPerPixel = double(screen->deviceCaps(HORZSIZE)) / screen->deviceCaps(HORZRES);
    ASSERT_GT(mmPerPixel, 0);
    // The frame is the window's size in millimetres times 100. At 12.5 units a pixel, the view box
    // is 800 * 12.5 by 600 * 12.5, that is 10000 x 7500.
    const Rect frame{0, 0, int(800 * mmPerPixel * 100), int(600 * mmPerPixel * 100)};
    std::unique_ptr<DeviceContext> picture = host_.createPicture(*screen, &frame, 12.5, "");
    Brush blue = host_.createSolidBrush(rgb(0, 0, 255));
    picture->selectBrush(blue);
    // 5000 is half of the 10000-unit width.
    picture->fillRect({0, 0, 5000, 7500});  // the left half
    ASSERT_TRUE(host_.openClipboard(kNoWindow));
    host_.emptyClipboard();
    ASSERT_TRUE(host_.setClipboardPicture(std::move(picture)));
    host_.closeClipboard();
    host_.deleteBrush(blue);

    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    const std::string svg = data->data(QStringLiteral("image/svg+xml")).toStdString();
    EXPECT_NE(svg.find("viewBox=\"0 0 10000 7500\""), std::string::npos) << svg;
    const std::size_t width = svg.find(" width=\"");
    const std::size_t height = svg.find(" height=\"");
    ASSERT_NE(width, std::string::npos);
    ASSERT_NE(height, std::string::npos);
    // The width and height attributes are read as numbers right after their quotes; they must
    // match the window's millimetres.
    EXPECT_NEAR(std::stod(svg.substr(width + 8)), 800 * mmPerPixel, 0.05) << svg;
    EXPECT_NEAR(std::stod(svg.substr(height + 9)), 600 * mmPerPixel, 0.05) << svg;

    QImage png = QImage::fromData(data->data(QStringLiteral("image/png")), "PNG");
    ASSERT_FALSE(png.isNull());
    // 10000 units are capped at 4096 pixels wide, and the 4:3 ratio gives 3072 high. The
    // dots-per-metre values then make 4096 pixels span the same millimetres.
    EXPECT_EQ(png.size(), QSize(4096, 3072));
    EXPECT_NEAR(4096 * 1000.0 / png.dotsPerMeterX(), 800 * mmPerPixel, 0.1) << "millimetres";
    EXPECT_NEAR(3072 * 1000.0 / png.dotsPerMeterY(), 600 * mmPerPixel, 0.1) << "millimetres";
    // The half boundary falls at pixel 2048, so 2046 is inside the left half and 2050 is outside
    // it.
    EXPECT_EQ(png.pixelColor(2046, 1536), QColor(0, 0, 255));
    EXPECT_EQ(png.pixelColor(2050, 1536).alpha(), 0) << "the right half is empty";
}

TEST_F(QtServicesTest, PrinterContextPrintsOnThePaperTurnedAndInsideTheMargins) {
    PrintSettings settings;
    settings.outputFile = qt_test::scratchFolder() + "/a5.pdf";
    settings.paperName = "A5";
    settings.paperWidthMm = 148;
    settings.paperHeightMm = 210;
    settings.orientation = PageOrientation::landscape;
    // A file without margins chosen: the whole paper, turned.
    std::unique_ptr<PrinterContext> printer = host_.createPrinterContext(settings);
    // Landscape swaps the sizes: 210 mm wide and 148 mm high.
    ASSERT_NE(printer, nullptr);
    EXPECT_EQ(printer->dc().deviceCaps(HORZSIZE), 210);
    EXPECT_EQ(printer->dc().deviceCaps(VERTSIZE), 148);
    // Dots per millimetre, derived from the width so the height can be checked against it.
    const double dotsPerMm = printer->dc().deviceCaps(HORZRES) / 210.0;
    // Qt's A5 is 420 points high: 148.17 mm.
    EXPECT_NEAR(printer->dc().deviceCaps(VERTRES), 148 * dotsPerMm, 15);
    ASSERT_GT(printer->startDocument("A5"), 0);
    ASSERT_GT(printer->startPage(), 0);
    ASSERT_GT(printer->endPage(), 0);
    ASSERT_GT(printer->endDocument(), 0);
    printer.reset();
    const std::string info = run("pdfinfo '" + settings.outputFile + "' 2>&1");
    // 210 x 148 mm is 595.3 x 419.5 points.
    double width = 0, height = 0;
    // sscanf reads the two point sizes that follow "Page size:" in pdfinfo's output.
    const std::size_t size = info.find("Page size:");
    ASSERT_NE(size, std::string::npos) << info;
    ASSERT_EQ(std::sscanf(info.c_str() + size, "Page size: %lf x %lf", &width, &height), 2) << info;
    // 210 mm / 25.4 * 72 = 595.3 points, and 148 mm gives 419.5.
    EXPECT_NEAR(width, 595.3, 0.8) << info;
    EXPECT_NEAR(height, 419.5, 0.8) << info;
    EXPECT_NE(info.find("(A5)"), std::string::npos) << info;

    // Margins chosen: the page is what lies inside them.
    settings.margins = PageMargins{10, 20, 10, 20};
    // With margins {10, 20, 10, 20}, the first and third values come off the width and the second
    // and fourth off the height: 210 - 20 = 190 and 148 - 40 = 108.
    printer = host_.createPrinterContext(settings);
    ASSERT_NE(printer, nullptr);
    EXPECT_EQ(printer->dc().deviceCaps(HORZSIZE), 190);
    EXPECT_EQ(printer->dc().deviceCaps(VERTSIZE), 108);
}

TEST_F(QtServicesTest, MenuBarTakesRoomAndSendsCommands) {
    Window w = make(300, 200);
    host_.showWindow(w, SW_SHOW);
    MenuTemplate root;
    // Each template entry is text, id, flags and children. Open has id 101 and keeps its
    // tab-separated shortcut in its text; the separator has no id; Exit has id 102 and starts
    // greyed.
    MenuTemplate file{"&File", 0, 0, {}};
    file.children.push_back({"&Open...\tCtrl+O", 101, 0, {}});
    file.children.push_back({"", 0, MF_SEPARATOR, {}});
    file.children.push_back({"E&xit", 102, MF_GRAYED, {}});
    root.children.push_back(file);
    Menu bar = buildMenu(host_, root, false);
    ASSERT_NE(bar, kNoMenu);

    const int before = host_.clientRect(w).height();
    messages.clear();
    ASSERT_TRUE(host_.setWindowMenu(w, bar));
    EXPECT_EQ(host_.windowMenu(w), bar);
    const int after = host_.clientRect(w).height();
    EXPECT_LT(after, before) << "the bar sits above the client area";
    // Attaching the bar shrinks the client area and sends exactly one WM_SIZE.
    EXPECT_EQ(std::count(messages.begin(), messages.end(), WM_SIZE), 1);

    // The host's bar is found as a QMenuBar child of the window's outer widget, and the popup is
    // reached through its single action.
    auto* qtBar = host_.outerWidget(w)->findChild<QMenuBar*>();
    ASSERT_NE(qtBar, nullptr);
    ASSERT_EQ(qtBar->actions().size(), 1);
    EXPECT_EQ(qtBar->actions()[0]->text(), QStringLiteral("&File"));
    QMenu* popup = qtBar->actions()[0]->menu();
    ASSERT_NE(popup, nullptr);

    // Before the popup shows, the window updates it: here it enables Exit.
    messages.clear();
    std::optional<MenuItem> fileItem = host_.menuItem(bar, 0);
    ASSERT_TRUE(fileItem.has_value());
    // Index 2 of the File submenu is Exit and index 0 is Open; both changes must be visible once
    // the popup opens.
    host_.setMenuItemEnabled(fileItem->subMenu, 2, true);
    host_.setMenuItemChecked(fileItem->subMenu, 0, true);
    // Emitting aboutToShow stands in for the popup opening. The window must then receive exactly
    // WM_INITMENU followed by WM_INITMENUPOPUP.
    Q_EMIT popup->aboutToShow();
    EXPECT_EQ(messages, (std::vector<std::uint32_t>{WM_INITMENU, WM_INITMENUPOPUP}));
    QList<QAction*> items = popup->actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]->text(), QStringLiteral("&Open...\tCtrl+O"));
    EXPECT_TRUE(items[0]->isChecked());
    EXPECT_TRUE(items[1]->isSeparator());
    EXPECT_TRUE(items[2]->isEnabled());

    // Triggering Exit queues a WM_COMMAND to the window, with id 102 in the low word and 0 in the
    // high word.
    items[2]->trigger();
    Message m;
    ASSERT_TRUE(host_.getMessage(m));
    EXPECT_EQ(m.message, WM_COMMAND);
    EXPECT_EQ(m.window, w);
    EXPECT_EQ(lowWord(m.wParam), 102u);
    EXPECT_EQ(highWord(m.wParam), 0u);

    // The bar's own items change in place: an open popup stays.
    ASSERT_TRUE(host_.setMenuItemText(bar, 0, "&Document"));
    ASSERT_EQ(qtBar->actions().size(), 1);
    EXPECT_EQ(qtBar->actions()[0]->text(), QStringLiteral("&Document"));
    EXPECT_EQ(qtBar->actions()[0]->menu(), popup);

    ASSERT_TRUE(host_.setWindowMenu(w, kNoMenu));
    // Detaching the bar gives back the client height it took.
    EXPECT_EQ(host_.clientRect(w).height(), before);
    host_.destroyMenu(bar);
    // After destruction, the menu reports a count of -1.
    EXPECT_EQ(host_.menuItemCount(bar), -1);
}

TEST_F(QtServicesTest, SystemAnswersFollowTheDesktop) {
    EXPECT_EQ(host_.specialFolder(CSIDL_APPDATA), qt_test::scratchFolder() + "/config");
    EXPECT_EQ(host_.specialFolder(CSIDL_PERSONAL), qt_test::scratchFolder() + "/Documents");
    // A folder id the host does not know gives an empty string.
    EXPECT_EQ(host_.specialFolder(12345), "");
    // The name Wayland windows made from now on carry as their app id.
    host_.setDesktopEntry("com.corvana.Penwick");
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("com.corvana.Penwick"));
    EXPECT_EQ(host_.desktopEntry(), "com.corvana.Penwick");
    const std::string program = host_.modulePath();
    // The module path names the running test program.
    EXPECT_NE(program.find("host_qt_tests"), std::string::npos) << program;
    std::optional<DisplayMode> mode = host_.displayMode();
    ASSERT_TRUE(mode.has_value());
    EXPECT_GT(mode->width, 0);
    EXPECT_GT(mode->bitsPerPixel, 0);
    EXPECT_GT(host_.wallTime(), 1.7e9);
    const std::int64_t t0 = host_.millisecondsSinceStart();
    // After a 15 ms sleep, the start-relative millisecond counter has advanced by at least 15.
    host_.sleep(15);
    EXPECT_GE(host_.millisecondsSinceStart() - t0, 15);
}

TEST_F(QtServicesTest, MemoryContextsDrawIntoTheProgramsPixels) {
    std::vector<std::uint8_t> bits(16 * 8 * 4, 0);
    // A 16 x 8 view of 32-bit pixels, with rows of 64 bytes and no colour table.
    PixelView view{bits.data(), 16, 8, 16 * 4, 32, nullptr};
    std::unique_ptr<DeviceContext> dc = host_.createMemoryContext(view);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(dc->deviceCaps(HORZRES), 16);
    Brush green = host_.createSolidBrush(rgb(0, 200, 0));
    dc->selectBrush(green);
    dc->fillRect({4, 2, 8, 6});
    // The context is dropped before the bytes are read.
    dc.reset();
    // Pixel (5, 3) starts at byte (3 * 16 + 5) * 4. Byte +1 holds green (200) and byte +2 holds
    // red (0). The rectangle covers x 4 to 7 and y 2 to 5, so pixel (1, 3) stays zero.
    EXPECT_EQ(bits[(3 * 16 + 5) * 4 + 1], 200);
    EXPECT_EQ(bits[(3 * 16 + 5) * 4 + 2], 0);
    EXPECT_EQ(bits[(3 * 16 + 1) * 4 + 1], 0) << "outside the rectangle";

    // 8-bit pixels keep indices into the grey table.
    std::vector<std::uint8_t> table(256 * 4);
    for (int i = 0; i < 256; ++i)
        table[i * 4] = table[i * 4 + 1] = table[i * 4 + 2] = std::uint8_t(i);
    std::vector<std::uint8_t> grey(8 * 4, 7);
    // An 8 x 4 view of one-byte indices with 8-byte rows; every pixel starts at index 7.
    PixelView greyView{grey.data(), 8, 4, 8, 8, table.data()};
    dc = host_.createMemoryContext(greyView);
    ASSERT_NE(dc, nullptr);
    Brush mid = host_.createSolidBrush(rgb(128, 128, 128));
    dc->selectBrush(mid);
    dc->fillRect({0, 0, 2, 4});
    dc.reset();
    // A fill of grey 128 stores index 128, the entry with that exact grey. The fill covers columns
    // 0 and 1, so row 1 column 1 changes and column 3 keeps its index.
    EXPECT_EQ(grey[0], 128);
    EXPECT_EQ(grey[8 + 1], 128);
    EXPECT_EQ(grey[3], 7) << "untouched pixels keep their index";
    host_.deleteBrush(green);
    host_.deleteBrush(mid);
}

TEST_F(QtServicesTest, TextIsMeasuredWithWrappingAndTabs) {
    std::unique_ptr<DeviceContext> dc = host_.getDC(kNoWindow);
    Font font = host_.createFont("DejaVu Sans", 16, false, false);
    dc->selectFont(font);
    // An empty rectangle at (5, 7) grows from its top-left corner.
    Rect one = dc->measureText("Sketch", {5, 7, 5, 7}, DT_SINGLELINE);
    EXPECT_EQ(one.left, 5);
    EXPECT_EQ(one.top, 7);
    EXPECT_GT(one.width(), 0);
    EXPECT_LE(one.height(), 17) << "the cell height asked for";
    // An 80-unit width with word breaking forces at least three lines of the single-line height.
    Rect wrapped =
        dc->measureText("one two three four five six seven eight", {0, 0, 80, 0}, DT_WORDBREAK);
    EXPECT_LE(wrapped.width(), 80);
    EXPECT_GE(wrapped.height(), 3 * one.height());
    Rect tabbed = dc->measureText("a\tb", {0, 0, 0, 0}, DT_EXPANDTABS | DT_SINGLELINE);
    Rect spaced = dc->measureText("a       b", {0, 0, 0, 0}, DT_SINGLELINE);
    // "a" sits in column 0 and the tab runs to column 8, the same as seven spaces.
    EXPECT_EQ(tabbed.width(), spaced.width()) << "a tab runs to the eighth column";
    // "&" marks a mnemonic and takes no room unless DT_NOPREFIX.
    EXPECT_LT(dc->measureText("&File", {0, 0, 0, 0}, DT_SINGLELINE).width(),
              dc->measureText("&File", {0, 0, 0, 0}, DT_SINGLELINE | DT_NOPREFIX).width());
    host_.deleteFont(font);
}

}  // namespace

namespace {

TEST(PainterContext, PixelsDrawnThroughAClipKeepTheirPlace) {
    qt_test::testHost();
    // A 40 x 30 block whose pixel (x, y) has red x and green y, fourth byte 0.
    const int width = 40, height = 30;
    std::vector<std::uint8_t> bits(std::size_t(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &bits[(std::size_t(y) * width + x) * 4];
            // Bytes in order: 0, y, x, 0. The first check shows the third byte read as red and the
            // second as green.
            p[0] = 0, p[1] = std::uint8_t(y), p[2] = std::uint8_t(x), p[3] = 0;
        }
    host::PixelView view{bits.data(), width, height, width * 4, 32, nullptr};
    QImage target(60, 50, QImage::Format_ARGB32);
    target.fill(Qt::white);
    {
        // The painter is started on the target and clipped after the context exists, and the inner
        // block ends the context before any pixel is checked.
        host::qt::PainterContext dc(qt_test::testHost(), host::qt::paintDeviceCaps(target));
        dc.painter().begin(&target);
        dc.painter().setClipRect(QRect(10, 8, 12, 6));
        dc.drawPixels(5, 3, view);
    }
    // Drawn at (5, 3), target (10, 8) is block pixel (5, 5), opaque even though its fourth byte is
    // 0. (21, 13) is block pixel (16, 10); both lie at opposite corners inside the clip (10, 8,
    // 12, 6).
    EXPECT_EQ(target.pixel(10, 8), qRgba(5, 5, 0, 255)) << "block pixel (5, 5), opaque";
    EXPECT_EQ(target.pixel(21, 13), qRgba(16, 10, 0, 255));
    EXPECT_EQ(target.pixel(9, 8), qRgba(255, 255, 255, 255)) << "outside the clip";
    EXPECT_EQ(target.pixel(22, 13), qRgba(255, 255, 255, 255));
}

}  // namespace

namespace {

// Answers the message box that is about to run, once it shows.
void answerNextBox(std::function<void(QMessageBox&)> answer) {
    // A zero-delay timer fires once the message box's modal loop runs, when the box is the active
    // modal widget. If no box is active, the answer is skipped.
    QTimer::singleShot(0, [answer = std::move(answer)] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box) answer(*box);
    });
}

TEST(QtMessageBox, ButtonSetsAndIconsAnswerTheirIds) {
    host::qt::QtHost& h = qt_test::testHost();
    QString seenText, seenTitle;
    QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
    int buttonCount = 0;
    answerNextBox([&](QMessageBox& box) {
        seenText = box.text();
        seenTitle = box.windowTitle();
        seenIcon = box.icon();
        buttonCount = int(box.buttons().size());
        // Clicking No must make messageBox return IDNO. The lambda also records the text, title,
        // icon and button count, which the checks below compare.
        box.button(QMessageBox::No)->click();
    });
    EXPECT_EQ(h.messageBox(host::kNoWindow, "Save the changes?", "penwick",
                           host::MB_YESNOCANCEL | host::MB_ICONQUESTION),
              host::IDNO);
    EXPECT_EQ(seenText, QStringLiteral("Save the changes?"));
    EXPECT_EQ(seenTitle, QStringLiteral("penwick"));
    EXPECT_EQ(seenIcon, QMessageBox::Question);
    EXPECT_EQ(buttonCount, 3);

    // Retry in the abort-retry-ignore set returns IDRETRY.
    answerNextBox([](QMessageBox& box) { box.button(QMessageBox::Retry)->click(); });
    EXPECT_EQ(h.messageBox(host::kNoWindow, "Disk busy", "penwick",
                           host::MB_ABORTRETRYIGNORE | host::MB_ICONHAND),
              host::IDRETRY);

    // Closed without a button: Cancel where the set has one.
    answerNextBox([](QMessageBox& box) { box.reject(); });
    EXPECT_EQ(h.messageBox(host::kNoWindow, "Print?", "penwick", host::MB_OKCANCEL),
              host::IDCANCEL);
    // An OK-only set has no Cancel, so closing the box answers IDOK.
    answerNextBox([](QMessageBox& box) { box.reject(); });
    EXPECT_EQ(h.messageBox(host::kNoWindow, "Done.", "penwick", host::MB_OK), host::IDOK);
}

}  // namespace
