// What a newcomer meets on the headless host: F1 and Help > Help open
// "Keys and pen", which lists every row of the canvas's key map and every
// accelerator; the Edit menu does what the clipboard keys and Delete do;
// View > Grid shows the grid and is remembered.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/keys_help.h"
#include "app/program_resources.h"
#include "app/sketch_app.h"
#include "canvas/canvas_keys.h"
#include "framework/application/accelerators.h"
#include "framework/controls/text_window.h"
#include "framework/platform/bitmap.h"
#include "framework/platform/clipboard.h"
#include "framework/platform/graphics.h"
#include "host/dialogs.h"
#include "host/keys.h"
#include "host/menu.h"
#include "host/messages.h"
#include "host/window_style.h"
#include "model/memory_stream.h"
#include "model/sketch_file.h"
#include "render/pixel_format.h"
#include "tests/app/app_test_support.h"
#include "tests/app/program_fixture.h"

namespace penwick {
namespace {

namespace fs = std::filesystem;
using namespace host;

struct ShownLine {
    std::string keys;
    std::string what;
};

// The lines a text window shows: a piece of text and the one beside it on
// the same line make a line; a heading stands alone.
std::vector<ShownLine> shownLines(const ktTextWindow& window) {
    // A piece pairs with the next one when that piece has the same top and starts at or right of
    // this piece's right edge. For example, "Ctrl+C" at top 40, left 10, right 80 and "Copy" at
    // top 40, left 90 make {"Ctrl+C", "Copy"}, and the skip stops "Copy" from starting a line of
    // its own. Any other piece becomes a line with an empty second column.
    std::vector<ShownLine> lines;
    const auto& pieces = window.pieces();
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i + 1 < pieces.size() && pieces[i + 1].rect.top == pieces[i].rect.top &&
            pieces[i + 1].rect.left >= pieces[i].rect.right) {
            lines.push_back({pieces[i].text.c_str(), pieces[i + 1].text.c_str()});
            ++i;
        } else {
            lines.push_back({pieces[i].text.c_str(), ""});
        }
    }
    return lines;
}

// Whether a line shows `keys` (alone, or among others: "Num +, =") doing
// `what`.
bool lists(const std::vector<ShownLine>& lines, const std::string& keys, const std::string& what) {
    return std::any_of(lines.begin(), lines.end(), [&](const ShownLine& line) {
        if (line.what != what) return false;
        // The trailing ", " means every key, including the last, ends at a separator. For "Num +,
        // =" the string is "Num +, =, ": at 0 the key is "Num +", the find returns 5, and the next
        // start is 7; at 7 the key is "=" and the next start is 10, the size, so the loop ends.
        // The keys must match one of these parts exactly.
        std::string all = line.keys + ", ";
        for (std::size_t at = 0; at < all.size();) {
            const std::size_t end = all.find(", ", at);
            if (all.substr(at, end - at) == keys) return true;
            at = end + 2;
        }
        return false;
    });
}

// Strict comparisons: two rectangles that only share an edge, such as a right of 80 against a left
// of 80, do not count as overlapping.
bool overlap(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

std::vector<uint32_t> pixelsOf(CanvasView& view) {
    // Paints through the headless host first so the back buffer holds the current picture, not the
    // one from before the last change.
    static_cast<host::headless::HeadlessHost&>(host::instance()).paint();
    const PixelBuffer b = pixelBufferOf(*view.backBuffer());
    std::vector<uint32_t> out;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            out.push_back(loadPixel(b.row(y) + x * 4, 4) & 0xFFFFFF);
    return out;
}

class HelpAndEditMenuTest : public testing::ProgramTest {
  protected:
    // A menu item chosen with the mouse.
    void choose(MainFrame& frame, int command) {
        // Delivers WM_COMMAND straight to the frame with an lParam of 0, the way a menu choice
        // arrives, instead of going through an accelerator key.
        host.sendMessage(frame.handle(), WM_COMMAND, WParam(command), 0);
    }

    // What the clipboard holds in the private format.
    std::optional<std::vector<std::uint8_t>> clipboardBytes() {
        if (!host.openClipboard(kNoWindow)) return std::nullopt;
        // Empty when the clipboard holds nothing in the private "KT_BINARY" format. A failed open
        // also gives no value, so a caller cannot tell the two cases apart.
        auto bytes = host.clipboardData("KT_BINARY");
        host.closeClipboard();
        return bytes;
    }

    // The shapes the clipboard holds in the private format (-1: none).
    int clipboardShapes() {
        MemoryStream stream;
        if (!getBinary(stream)) return -1;
        // The stream is rewound after getBinary has written to it, so the paste reads from the
        // first byte. A failure in either getBinary or pasteClipboard gives -1.
        stream.setPosition(0);
        Sketch sketch;
        const ReadResult read = pasteClipboard(stream, sketch);
        return read ? int(read.shapeCount) : -1;
    }

    // Something else than shapes on the clipboard.
    void clearClipboard() {
        ASSERT_TRUE(host.openClipboard(kNoWindow));
        host.emptyClipboard();
        // Replacing the private data with plain text means that shapes found on the clipboard
        // afterwards can only come from the command under test.
        host.setClipboardText("text");
        host.closeClipboard();
        ASSERT_FALSE(clipboardBytes().has_value());
    }

    // Kept in the fixture so a later step of runProgram can check that the window found in an
    // earlier step is gone.
    Window helpWindow = kNoWindow;
};

TEST_F(HelpAndEditMenuTest, F1AndHelpShowEveryRowOfTheKeyMapAndEveryAcceleratorAndEscCloses) {
    // Help > Help on a large screen; F1 on a common laptop's screen too,
    // where the whole text must still fit.
    struct Way {
        bool byMenu;
        int width, height;
    };
    // One way opens help by the menu on the large screen. Two ways press F1, on the large screen
    // and on the 1366x768 one.
    for (Way way : {Way{true, 1920, 1080}, Way{false, 1920, 1080}, Way{false, 1366, 768}}) {
        const bool byMenu = way.byMenu;
        // The display mode is set before the program starts, so the help window is sized and
        // placed against this screen.
        host.setDisplayMode(DisplayMode{way.width, way.height, 32, 60});
        SCOPED_TRACE((byMenu ? "Help > Help on " : "F1 on ") + std::to_string(way.width) + "x" +
                     std::to_string(way.height));
        runProgram(
            {[&](MainFrame& frame) {
                 Menu bar = host.windowMenu(frame.handle());
                 host.openMenuBarPopup(frame.handle(), 5);
                 // Reads the first item of the sixth popup of the menu bar, after opening that
                 // popup, and expects the Help item enabled with F1 shown as its key.
                 const auto item = host.menuItem(host.menuItem(bar, 5)->subMenu, 0);
                 EXPECT_EQ(item->text, "&Help   \tF1");
                 EXPECT_FALSE(item->flags & MF_GRAYED);
                 if (byMenu)
                     frame.post(WM_COMMAND, kCommandHelp, 0);
                 else
                     host.keyDown(VK_F1);
             },
             [&](MainFrame& frame) {
                 helpWindow = host.foregroundWindow();
                 // The dynamic_cast yields null when the foreground window is not a text window,
                 // and the assertion reports that as a missing help window.
                 auto* help = dynamic_cast<ktTextWindow*>(ktWnd::fromHandle(helpWindow));
                 ASSERT_NE(help, nullptr) << "no Keys and pen window";
                 EXPECT_EQ(host.windowText(helpWindow), "Keys and pen");
                 // While help is shown the main frame is disabled; the last step checks that Esc
                 // enables it again.
                 EXPECT_FALSE(host.isEnabled(frame.handle()));
                 const std::vector<ShownLine> lines = shownLines(*help);
                 for (const KeyBinding& row : canvasKeyMap())
                     EXPECT_TRUE(lists(lines, keyBindingName(row), row.what))
                         << keyBindingName(row) << ": " << row.what;
                 // Each accelerator must have a line whose keys column is exactly its text, with a
                 // description that is not empty and does not contain the word "command".
                 for (const Accelerator& a : programResources().accelerators.at(kMainMenuResource))
                     EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                             [&](const ShownLine& line) {
                                                 return line.keys == acceleratorText(a).c_str() &&
                                                        !line.what.empty() &&
                                                        line.what.find("command") ==
                                                            std::string::npos;
                                             }))
                         << acceleratorText(a).c_str();
                 // A few as a person reads them.
                 EXPECT_TRUE(lists(lines, "Num +", "zoom in"));
                 EXPECT_TRUE(lists(lines, "=", "zoom in"));
                 EXPECT_TRUE(
                     lists(lines, "Ctrl+Shift+Up", "insertion point before the first shape"));
                 EXPECT_TRUE(lists(lines, "Alt+PgDown", "Next Page"));
                 EXPECT_TRUE(lists(lines, "Alt+Home", "First Page"));
                 EXPECT_TRUE(lists(lines, "Ctrl+Shift+Del", "Delete Permanently"));
                 // Headings stand alone, so they are found as lines with an empty second column.
                 for (const char* title :
                      {"Tools", "Colours", "Pen size", "View", "Clipboard", "Pages and the window"})
                     EXPECT_TRUE(lists(lines, title, "")) << title;
                 // Everything shows inside the window, nothing over anything
                 // else, and the window inside the screen.
                 const Rect client = host.clientRect(helpWindow);
                 const auto& pieces = help->pieces();
                 // Every pair of pieces is compared once (j > i): each piece must lie inside the
                 // client area and overlap no later piece.
                 for (std::size_t i = 0; i < pieces.size(); ++i) {
                     const Rect& r = pieces[i].rect;
                     EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= client.right &&
                                 r.bottom <= client.bottom)
                         << pieces[i].text.c_str();
                     for (std::size_t j = i + 1; j < pieces.size(); ++j)
                         EXPECT_FALSE(overlap(r, pieces[j].rect))
                             << pieces[i].text.c_str() << " / " << pieces[j].text.c_str();
                 }
                 const Rect outer = host.windowRect(helpWindow);
                 const auto screen = displayMode();
                 ASSERT_TRUE(screen.has_value());
                 // The window's top, bottom and right edges are checked against the screen size of
                 // the current display mode.
                 EXPECT_GE(outer.top, 0);
                 EXPECT_LE(outer.bottom, screen->height);
                 EXPECT_LE(outer.right, screen->width);
                 host.keyDown(VK_ESCAPE);
             },
             [&](MainFrame& frame) {
                 EXPECT_FALSE(host.isWindow(helpWindow)) << "Esc closes it";
                 EXPECT_TRUE(host.isEnabled(frame.handle()));
             }});
    }
}

TEST_F(HelpAndEditMenuTest, EditMenuCopiesPastesCutsAndDeletesAsTheKeysDo) {
    // The example sketch's path is quoted, so it reaches the program as one command-line argument.
    const std::string example = "\"" + testing::kExampleSketch + "\"";
    int shapes = 0;
    std::optional<std::vector<std::uint8_t>> byKey;
    std::vector<uint32_t> before;
    runProgram({[&](MainFrame& frame) {
                    shapes = frame.view()->page().shapes.count();
                    ASSERT_GT(shapes, 1);
                    // Captured before any edit; later steps compare against it to show the page
                    // has returned to its first state.
                    before = pixelsOf(*frame.view());
                    host.keyDown('C', {.control = true});
                    host.keyUp('C', {.control = true});
                },
                [&](MainFrame& frame) {
                    // Copy with nothing selected takes every shape, byte for byte
                    // as Ctrl+C did.
                    byKey = clipboardBytes();
                    ASSERT_TRUE(byKey.has_value());
                    // Clearing between Ctrl+C and the menu's Copy means equal bytes can only come
                    // from the menu command writing the same data.
                    clearClipboard();
                    choose(frame, kCommandCopy);
                    EXPECT_EQ(clipboardBytes(), byKey);
                    EXPECT_EQ(clipboardShapes(), shapes);

                    // Paste: the copies come in selected, and the page is changed.
                    CanvasView& view = *frame.view();
                    choose(frame, kCommandPaste);
                    // Paste adds a copy of every shape: with 5 shapes the page holds 10, and the 5
                    // new ones are the selection.
                    EXPECT_EQ(view.page().shapes.count(), 2 * shapes);
                    EXPECT_EQ(view.page().selectedShapeCount(), shapes);
                    EXPECT_NE(pixelsOf(view), before) << "the pasted shapes show selected";
                },
                [&](MainFrame& frame) {
                    EXPECT_TRUE(frame.view()->isModified());
                    // Delete takes the selection away: the window is as before.
                    CanvasView& view = *frame.view();
                    choose(frame, kCommandDeleteShapes);
                    EXPECT_EQ(view.page().shapes.count(), shapes);
                    EXPECT_EQ(view.page().selectedShapeCount(), 0);
                    // With the pasted copies deleted, the same shapes are drawn with none
                    // selected, so every pixel matches the first capture.
                    EXPECT_EQ(pixelsOf(view), before);
                    // Selects all shapes, so that the next step has a selection to cut.
                    host.keyDown('A', {.control = true});  // select all
                    host.keyUp('A', {.control = true});
                },
                [&](MainFrame& frame) {
                    // Cut: the selection goes onto the clipboard and off the page.
                    CanvasView& view = *frame.view();
                    ASSERT_EQ(view.page().selectedShapeCount(), shapes);
                    clearClipboard();
                    choose(frame, kCommandCut);
                    EXPECT_EQ(clipboardShapes(), shapes);
                    EXPECT_EQ(view.page().shapes.count(), 0);
                    EXPECT_TRUE(host.beeps().empty());

                    // Cut on an empty page beeps and leaves the clipboard alone;
                    // Paste brings the drawing back.
                    choose(frame, kCommandCut);
                    // The second Cut finds no selection and gives exactly one MB_ICONHAND beep.
                    // The clipboard still holds the shapes from the first Cut.
                    EXPECT_EQ(host.beeps(), std::vector<std::uint32_t>{MB_ICONHAND});
                    EXPECT_EQ(clipboardShapes(), shapes);
                    choose(frame, kCommandPaste);
                    EXPECT_EQ(view.page().shapes.count(), shapes);
                    // Esc clears the selection left by the Paste; without that, the selected tint
                    // would keep the pixels from matching the first capture.
                    host.keyDown(VK_ESCAPE);  // select nothing
                    host.keyUp(VK_ESCAPE);
                },
                [&](MainFrame& frame) {
                    EXPECT_EQ(pixelsOf(*frame.view()), before);
                    // Nothing to save over the example.
                    frame.view()->markSaved();
                }},
               example);
}

TEST_F(HelpAndEditMenuTest, ViewGridIsCheckedShownAndRememberedInTheSettings) {
    auto gridItem = [&](MainFrame& frame) {
        Menu bar = host.windowMenu(frame.handle());
        // Third popup of the menu bar, second item. The popup is opened before each read, so the
        // check mark is read as the menu shows it.
        host.openMenuBarPopup(frame.handle(), 2);
        return *host.menuItem(host.menuItem(bar, 2)->subMenu, 1);
    };
    std::vector<uint32_t> plain;
    runProgram({[&](MainFrame& frame) {
        EXPECT_EQ(gridItem(frame).text, "Grid");
        EXPECT_FALSE(gridItem(frame).flags & MF_CHECKED);
        plain = pixelsOf(*frame.view());
        const std::int64_t edits = frame.view()->editCount();
        choose(frame, kCommandGrid);
        EXPECT_TRUE(gridItem(frame).flags & MF_CHECKED);
        EXPECT_NE(pixelsOf(*frame.view()), plain) << "the grid shows at once";
        // Turning on the grid is not an edit: the edit count and the modified flag stay as they
        // were.
        EXPECT_EQ(frame.view()->editCount(), edits);
        EXPECT_FALSE(frame.view()->isModified());
    }});
    ValueNode settings;
    // Read after runProgram returns, from the settings file the program wrote, which must hold
    // grid = 1.
    ASSERT_TRUE(settings.loadXml(config().string()));
    ASSERT_NE(settings.find("grid"), nullptr);
    EXPECT_EQ(settings.find("grid")->asInt(), 1);

    runProgram({[&](MainFrame& frame) {
        // A fresh run starts with the grid on, taken from the settings. Turning it off brings back
        // exactly the plain pixels of the first run.
        EXPECT_TRUE(gridItem(frame).flags & MF_CHECKED);
        EXPECT_TRUE(frame.view()->hasGrid());
        EXPECT_NE(pixelsOf(*frame.view()), plain);
        choose(frame, kCommandGrid);
        EXPECT_EQ(pixelsOf(*frame.view()), plain);
    }});
    ASSERT_TRUE(settings.loadXml(config().string()));
    // The second run wrote grid = 0 back to the same settings file.
    EXPECT_EQ(settings.find("grid")->asInt(), 0);
}

}  // namespace
}  // namespace penwick
