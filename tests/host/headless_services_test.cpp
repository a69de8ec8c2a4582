/*
 * Tests the headless host's services without a display: menus built from nested templates,
 * painting recorded into a per-window draw log, text measurement, scripted message and print
 * dialogs, printing, and the clipboard. Each test gets a fresh HeadlessHost, installed as the
 * global instance, and one 400 by 300 overlapping window. That window's procedure, noteProc,
 * appends every message and its wParam to the file-wide seen list before handing the message to
 * the default procedure. Tests clear seen just before the step they check, so their assertions see
 * only the messages that step caused.
 */
#include <gtest/gtest.h>

#include "host/headless/headless_host.h"
#include "host/menu.h"
#include "host/window_style.h"

namespace {

using namespace host;
using host::headless::DrawOp;
using host::headless::HeadlessHost;

// File-wide because a window procedure is a plain function with nowhere else to record into. The
// fixture empties it on construction.
std::vector<std::pair<std::uint32_t, WParam>> seen;
LResult noteProc(Window w, std::uint32_t m, WParam wp, LParam lp) {
    seen.push_back({m, wp});
    // Forwards to whichever host is installed as the instance; the fixture installs its own host
    // before creating the window.
    return instance().defaultProc(w, m, wp, lp);
}

class HeadlessServicesTest : public ::testing::Test {
  protected:
    HeadlessServicesTest() {
        // Installed before createWindow, since creation already sends messages through noteProc,
        // which calls instance().
        setInstance(&host_);
        seen.clear();
        CreateRequest request;
        request.style = WS_OVERLAPPEDWINDOW;
        request.width = 400;
        request.height = 300;
        request.proc = noteProc;
        window_ = host_.createWindow(request);
    }
    // Clears the global pointer so that nothing reaches the host after the fixture, and the host,
    // are gone.
    ~HeadlessServicesTest() override { setInstance(nullptr); }
    HeadlessHost host_;
    Window window_{};
};

TEST_F(HeadlessServicesTest, MenuBuiltFromADescriptionCanBeQueriedAndChanged) {
    // Each entry is text, id, flags and sub-items. The separator has empty text and id 0, and the
    // Auto Save item starts checked.
    MenuTemplate file{"&File",
                      0,
                      0,
                      {{"&New\tCtrl+N", 40001, 0, {}},
                       {"", 0, MF_SEPARATOR, {}},
                       {"Auto &Save", 40002, MF_CHECKED, {}}}};
    // The root's own text is empty, and its two items become the bar's two entries. Each entry
    // carries a sub-menu built from its own items.
    MenuTemplate root{"", 0, 0, {file, {"&Help", 0, 0, {{"&About ...", 130, 0, {}}}}}};
    Menu bar = buildMenu(host_, root, false);
    ASSERT_EQ(host_.menuItemCount(bar), 2);
    Menu fileMenu = host_.menuItem(bar, 0)->subMenu;
    ASSERT_EQ(host_.menuItemCount(fileMenu), 3);
    EXPECT_EQ(host_.menuItem(fileMenu, 0)->text, "&New\tCtrl+N");
    EXPECT_EQ(host_.menuItem(fileMenu, 0)->id, 40001u);
    EXPECT_TRUE(host_.menuItem(fileMenu, 1)->flags & MF_SEPARATOR);
    EXPECT_TRUE(host_.menuItem(fileMenu, 2)->flags & MF_CHECKED);
    // An index past the end yields a null item rather than failing: the File menu has items 0 to 2
    // only.
    EXPECT_FALSE(host_.menuItem(fileMenu, 3));

    // Items are addressed by their position in the menu, not by their command id.
    host_.setMenuItemChecked(fileMenu, 2, false);
    host_.setMenuItemEnabled(fileMenu, 0, false);
    host_.setMenuItemText(fileMenu, 0, "&New   \tCtrl+N");
    EXPECT_EQ(host_.menuItem(fileMenu, 2)->flags & MF_CHECKED, 0u);
    EXPECT_TRUE(host_.menuItem(fileMenu, 0)->flags & MF_GRAYED);
    EXPECT_EQ(host_.menuItem(fileMenu, 0)->text, "&New   \tCtrl+N");

    // Attaching the bar takes a menu row from the client area.
    int before = host_.clientRect(window_).height();
    seen.clear();
    ASSERT_TRUE(host_.setWindowMenu(window_, bar));
    EXPECT_EQ(host_.clientRect(window_).height(), before - 20);
    // The resize reaches the procedure at once as WM_SIZE, which is the first message after
    // attaching.
    EXPECT_EQ(seen.at(0).first, WM_SIZE);
    seen.clear();
    // Opening bar entry 0 sends exactly two messages: WM_INITMENU with the bar, then
    // WM_INITMENUPOPUP with that entry's sub-menu.
    host_.openMenuBarPopup(window_, 0);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(WM_INITMENU, WParam(bar)));
    EXPECT_EQ(seen[1], std::make_pair(WM_INITMENUPOPUP, WParam(fileMenu)));
    host_.destroyMenu(bar);
    // A count of -1 marks a handle that no longer names a menu.
    EXPECT_EQ(host_.menuItemCount(fileMenu), -1);  // sub-menus go with it
}

TEST_F(HeadlessServicesTest, PaintRecordsDrawingAndErasesFirst) {
    host_.showWindow(window_, SW_SHOW);
    seen.clear();
    // updateWindow delivers WM_PAINT synchronously, so seen can be checked on the next line.
    host_.updateWindow(window_);
    // defaultProc does not paint; the paint message came, the region is valid.
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().first, WM_PAINT);
    EXPECT_FALSE(host_.dirtyRect(window_));

    Rect part{1, 2, 30, 40};
    // Marks a 29 by 38 part dirty with erasing asked for. beginPaint then reports exactly that
    // part as the area to paint.
    host_.invalidate(window_, &part, true);
    PaintRecord record = host_.beginPaint(window_);
    ASSERT_NE(record.dc, nullptr);
    EXPECT_EQ(record.paint, part);
    EXPECT_TRUE(record.erase);  // defaultProc left the background
    Brush brush = host_.createSolidBrush(rgb(1, 2, 3));
    record.dc->selectBrush(brush);
    record.dc->fillRect(part);
    record.dc->beginPath();
    record.dc->moveTo({0, 0});
    record.dc->bezierTo({1, 1}, {2, 2}, {3, 0});
    record.dc->closeFigure();
    record.dc->endPath();
    record.dc->fillPath();
    host_.endPaint(window_, record);
    const std::vector<DrawOp>& ops = host_.drawLog(window_);
    // There are seven ops. The rectangle fill is op 0, followed by one op each for beginPath,
    // moveTo, bezierTo, closeFigure, endPath and fillPath. That makes the curve's three points op
    // 3 and the path fill op 6.
    ASSERT_EQ(ops.size(), 7u);
    EXPECT_EQ(ops[0].kind, DrawOp::Kind::fillRect);
    // The fill takes its colour from the brush selected before it.
    EXPECT_EQ(ops[0].colour, rgb(1, 2, 3));
    EXPECT_EQ(ops[3].points, (std::vector<Point>{{1, 1}, {2, 2}, {3, 0}}));
    EXPECT_EQ(ops[6].kind, DrawOp::Kind::fillPath);
    EXPECT_TRUE(ops[6].hasBrush);
}

TEST_F(HeadlessServicesTest, TextMeasuresWithWrapTabsAndMnemonics) {
    auto dc = host_.getDC(window_);
    Font font = host_.createFont("MS Shell Dlg", 14, false, false);  // 7 pixels a character
    dc->selectFont(font);
    // The ampersand only marks the mnemonic and takes no width. "&OK" therefore measures two
    // characters, 2 × 7 = 14 pixels wide, and one 14-pixel line high.
    Rect wide = dc->measureText("&OK", {0, 0, 1000, 0}, DT_SINGLELINE);
    EXPECT_EQ(wide, (Rect{0, 0, 14, 14}));
    Rect tabbed = dc->measureText("a\tb", {0, 0, 1000, 0}, DT_EXPANDTABS | DT_NOPREFIX);
    // With tabs expanded, 'a' sits in column 0, the tab advances to column 8, and 'b' fills it:
    // nine columns, 9 × 7 = 63 pixels.
    EXPECT_EQ(tabbed.width(), 9 * 7);
    // The limit is 63 pixels, or nine columns, from x 5. "three four" needs ten columns, so it
    // breaks. The result narrows to the widest line, seven columns (49 pixels), and grows to three
    // lines of 14 pixels below the top at 5.
    Rect wrapped =
        dc->measureText("one two three four", {5, 5, 5 + 7 * 9, 5}, DT_WORDBREAK | DT_NOPREFIX);
    // "one two" / "three" / "four" in nine columns.
    EXPECT_EQ(wrapped, (Rect{5, 5, 5 + 7 * 7, 5 + 3 * 14}));
}

TEST_F(HeadlessServicesTest, DialogsAnswerFromTheScriptAndRecordTheQuestion) {
    // With nothing scripted, the box answers IDYES. The question is recorded with its owner either
    // way.
    EXPECT_EQ(host_.messageBox(window_, "Save changes to a.wnk?", "", MB_YESNOCANCEL), IDYES);
    // The scripted answer serves the next box, which here has no owner.
    host_.scriptMessageBox(IDCANCEL);
    EXPECT_EQ(host_.messageBox(kNoWindow, "x", "t", MB_OKCANCEL), IDCANCEL);
    ASSERT_EQ(host_.messageBoxes().size(), 2u);
    EXPECT_EQ(host_.messageBoxes()[0].text, "Save changes to a.wnk?");
    EXPECT_EQ(host_.messageBoxes()[0].owner, window_);

    PrintSettings settings;
    EXPECT_FALSE(host_.printDialog(window_, settings));  // cancelled when nothing scripted
    PrintSettings chosen;
    chosen.fromPage = 2;
    chosen.toPage = 3;
    host_.scriptPrintDialog(chosen);
    // The scripted choice is copied into the caller's settings, so pages 2 to 3 are printed below.
    ASSERT_TRUE(host_.printDialog(window_, settings));
    EXPECT_EQ(settings.toPage, 3);

    auto printer = host_.createPrinterContext(settings);
    ASSERT_NE(printer, nullptr);
    EXPECT_GT(printer->startDocument("page.wnk"), 0);
    // Prints two pages, 2 and 3. Each page is filled with a strip 10 pixels high and as wide as
    // the printer's HORZRES.
    for (int page = settings.fromPage; page <= settings.toPage; ++page) {
        EXPECT_GT(printer->startPage(), 0);
        printer->dc().fillRect({0, 0, printer->dc().deviceCaps(HORZRES), 10});
        EXPECT_GT(printer->endPage(), 0);
    }
    EXPECT_GT(printer->endDocument(), 0);
    ASSERT_EQ(host_.printedDocuments().size(), 1u);
    EXPECT_EQ(host_.printedDocuments()[0].name, "page.wnk");
    EXPECT_EQ(host_.printedDocuments()[0].pages.size(), 2u);
    // The second page's first op is the strip, so its right edge shows this printer's HORZRES of
    // 2480.
    EXPECT_EQ(host_.printedDocuments()[0].pages[1].at(0).rect.right, 2480);
    EXPECT_TRUE(host_.printedDocuments()[0].ended);

    host_.setPrinterAvailable(false);
    // errno is reset first, so the check below sees only what the failed creation set.
    errno = 0;
    EXPECT_EQ(host_.createPrinterContext(settings), nullptr);
    EXPECT_NE(errno, 0);
}

TEST_F(HeadlessServicesTest, PictureGoesToTheClipboardWithItsDrawing) {
    auto reference = host_.getDC(window_);
    auto picture = host_.createPicture(*reference, nullptr, 1.0, "A Meta File");
    ASSERT_NE(picture, nullptr);
    picture->setFillMode(FillMode::winding);
    // The picture is not used again after being moved into the rejected call, so a fresh one is
    // made for the real attempt.
    EXPECT_FALSE(host_.setClipboardPicture(std::move(picture)));  // clipboard not open
    picture = host_.createPicture(*reference, nullptr, 1.0, "A Meta File");
    picture->setFillMode(FillMode::winding);
    ASSERT_TRUE(host_.openClipboard(kNoWindow));
    EXPECT_FALSE(host_.openClipboard(kNoWindow));  // one opener at a time
    // The clipboard has to be open and emptied before it takes the picture.
    ASSERT_TRUE(host_.emptyClipboard());
    ASSERT_TRUE(host_.setClipboardPicture(std::move(picture)));
    host_.closeClipboard();
    ASSERT_NE(host_.clipboardPicture(), nullptr);
    // The picture holds one entry, from the fill-mode call, the only drawing made on it.
    EXPECT_EQ(host_.clipboardPicture()->size(), 1u);
    // The stored picture is offered in the SVG format.
    EXPECT_TRUE(host_.isClipboardFormatAvailable("image/svg+xml"));
}

}  // namespace
