// The program's start-up, main window and drawing window on the headless
// host.
#include "app/sketch_app.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/program_resources.h"
#include "framework/controls/message_box.h"
#include "framework/platform/bitmap.h"
#include "host/dialogs.h"
#include "host/keys.h"
#include "host/messages.h"
#include "host/window_style.h"
#include "model/sketch_file.h"
#include "render/sketch_drawing.h"
#include "tests/app/app_test_support.h"
#include "tests/framework/headless_fixture.h"
#include "tests/support/canvas_internals.h"

namespace penwick {
namespace {

using namespace host;
using testing::HeadlessTest;

// The example sketch is both opened by the program and loaded directly here, so the expected
// picture comes from the same file the window shows.
const std::string& kExample = testing::kExampleSketch;
using testing::sameColours;

// Each test builds a SketchApp and queues steps with host.whenIdle before calling run. Those steps
// then run in order inside run's message loop, and exitWhenIdle ends the loop so run can return 0.
class SketchAppTest : public HeadlessTest {
  protected:
    // Closes the main window through File > Exit at the next wait.
    void exitWhenIdle(SketchApp& app) {
        // The command is posted rather than handled at once, so the exit comes through the frame's
        // queue after the idle step that sent it has returned.
        host.whenIdle([&] { app.mainFrame()->post(WM_COMMAND, kCommandExit, 0); });
    }
};

// The file named on the command line must fill the client area exactly, and the back buffer must
// match an independent rendering of that file, both at the first size and after a resize.
TEST_F(SketchAppTest, ShowsTheFileFittedToTheWindowAndRedrawsOnResize) {
    SketchApp app;
    // This step runs only once the loop first goes idle, after the window is shown and the file
    // has been opened.
    host.whenIdle([&] {
        MainFrame* frame = app.mainFrame();
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(host.isVisible(frame->handle()));
        EXPECT_EQ(host.windowText(frame->handle()), "flower.wnk");
        EXPECT_EQ(host.windowMenu(frame->handle()), app.menu());
        CanvasView* view = frame->view();
        Rect client = host.clientRect(frame->handle());
        EXPECT_EQ(host.clientRect(view->handle()), client);
        // Painting makes the view render into its back buffer before the test reads that buffer.
        host.paint();
        // The picture is what the export draws at this size.
        Sketch sketch;
        ASSERT_TRUE(loadSketchFile(kExample, sketch));
        // Fitting the test's own copy to the same client size scales it as the view scales its
        // page, so drawSketchPicture produces comparable pixels.
        sketch.setWindowFit(client.width(), client.height());
        PixelBuffer expected;
        ASSERT_TRUE(drawSketchPicture(sketch, client.width(), client.height(), expected));
        // The back buffer holds it, the pen swatch in its corner aside.
        ASSERT_NE(view->backBuffer(), nullptr);
        // The view draws its pen swatch in a corner of kSwatchCornerWidth by kSwatchCornerHeight,
        // and the export does not, so that area is left out of the comparison.
        EXPECT_TRUE(testing::sameColoursOutsideCorner(pixelBufferOf(*view->backBuffer()), expected,
                                                      testing::kSwatchCornerWidth,
                                                      testing::kSwatchCornerHeight));

        // Resize: the view follows and draws again at the new size.
        host.moveWindow(frame->handle(), {0, 0, 500, 400}, true);
        host.paint();
        // The new size is read back from the client rectangle rather than taken from the rectangle
        // passed to moveWindow.
        Rect smaller = host.clientRect(frame->handle());
        // The view's buffers take the new client size, which shows the view followed the frame's
        // resize.
        EXPECT_EQ(inside(*view).buffers.width(), smaller.width());
        EXPECT_EQ(inside(*view).buffers.height(), smaller.height());
        sketch.setWindowFit(smaller.width(), smaller.height());
        ASSERT_TRUE(drawSketchPicture(sketch, smaller.width(), smaller.height(), expected));
        EXPECT_TRUE(testing::sameColoursOutsideCorner(pixelBufferOf(*view->backBuffer()), expected,
                                                      testing::kSwatchCornerWidth,
                                                      testing::kSwatchCornerHeight));
    });
    exitWhenIdle(app);
    // The path is wrapped in quotes, as a shell would pass one holding blanks. An empty
    // messageBoxes list afterwards means the file opened without an error box.
    EXPECT_EQ(app.run(&programResources(), "\"" + kExample + "\"", SW_SHOW), 0);
    EXPECT_TRUE(host.messageBoxes().empty());
}

TEST_F(SketchAppTest, TheWindowIsMadeUnderTheNameOfTheDesktopEntryThatIsInstalled) {
    SketchApp app;
    host.whenIdle([&] {
        // The window's desktop entry name must match a template in the source tree's desktop
        // folder, so the installed entry and the running window agree.
        const std::string entry = host.windowDesktopEntry(app.mainFrame()->handle());
        ASSERT_FALSE(entry.empty());
        // desktop/ holds the entry that cmake --install writes under this name.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::string(PENWICK_SOURCE_DIR) + "/desktop/" +
                                                     entry + ".desktop.in"))
            << entry;
    });
    exitWhenIdle(app);
    EXPECT_EQ(app.run(&programResources(), "", SW_SHOW), 0);
}

TEST_F(SketchAppTest, AnUnreadableFileIsReportedAndTheWindowOpensEmpty) {
    std::filesystem::path broken = folder() / "broken.wnk";
    // This content is not a valid sketch, so loading the file fails and the error box appears
    // before the first idle step.
    std::ofstream(broken) << "not a sketch";
    SketchApp app;
    std::string reported;
    host.whenIdle([&] {
        // The message box runs modally over the shown main window.
        Window box = host.foregroundWindow();
        reported = host.windowText(box);
        EXPECT_NE(box, app.mainFrame()->handle());
        // The frame is disabled while the box runs modally, so only the box receives input.
        EXPECT_FALSE(host.isEnabled(app.mainFrame()->handle()));
        // Return presses the box's default button and ends its modal loop, so the next idle step
        // runs back in the main loop.
        host.keyDown(VK_RETURN);
    });
    host.whenIdle([&] {
        // The page stays the new one it was: nothing will save over the file.
        EXPECT_EQ(host.windowText(app.mainFrame()->handle()), "Untitled");
        EXPECT_EQ(app.mainFrame()->currentFile(), "");
        EXPECT_EQ(app.mainFrame()->view()->page().shapes.count(), 0);
    });
    exitWhenIdle(app);
    EXPECT_EQ(app.run(&programResources(), broken.string(), SW_SHOW), 0);
    // The box's title and its single exclamation beep are checked once run has returned.
    EXPECT_EQ(reported, "Penwick");
    EXPECT_EQ(host.beeps(), std::vector<std::uint32_t>{MB_ICONEXCLAMATION});
}

TEST_F(SketchAppTest, APathHoldingQuotesOpensAndAFileThatIsNotThereIsReported) {
    const std::filesystem::path quoted = folder() / "my \"best\" flower.wnk";
    std::filesystem::copy_file(kExample, quoted);
    const std::filesystem::path gone = folder() / "gone \"x\".wnk";
    // Each path gets its own SketchApp run. The quoted path is a real copy of the example, and the
    // gone path does not exist.
    for (const std::filesystem::path& path : {quoted, gone}) {
        SCOPED_TRACE(path.string());
        // As the system hands the program its arguments.
        std::string program = "penwick", argument = path.string();
        // commandLineOf builds the line from argv as main receives it, so the embedded quotes go
        // through its quoting before being read back.
        char* argv[] = {program.data(), argument.data()};
        SketchApp app;
        std::string text;
        host.whenIdle([&] {
            Window front = host.foregroundWindow();
            // If the main window is in front, no box opened and nothing is pressed.
            if (front == app.mainFrame()->handle()) return;
            // dynamic_cast gives null for a front window that is not a ktMessageBox, and text then
            // stays empty.
            if (auto* box = dynamic_cast<ktMessageBox*>(ktWnd::fromHandle(front)))
                text = box->copyText().c_str();
            host.keyDown(VK_RETURN);
        });
        host.whenIdle([&, path] {
            // Only the quoted path should open. The gone path leaves the page Untitled and empty,
            // with a report that names the path with its quotes intact.
            const bool opens = path == quoted;
            EXPECT_EQ(app.mainFrame()->currentFile(), opens ? path.string() : "");
            EXPECT_EQ(host.windowText(app.mainFrame()->handle()),
                      opens ? "my \"best\" flower.wnk" : "Untitled");
            EXPECT_EQ(app.mainFrame()->view()->page().shapes.count() > 0, opens);
            if (opens)
                EXPECT_EQ(text, "") << "no box";
            else
                EXPECT_NE(text.find("The sketch " + path.string() + " cannot"), std::string::npos)
                    << text;
        });
        exitWhenIdle(app);
        EXPECT_EQ(app.run(&programResources(), commandLineOf(2, argv), SW_SHOW), 0);
    }
}

TEST_F(SketchAppTest, MenuShowsShortcutsHelpEnabledAndFullScreenChecked) {
    SketchApp app;
    host.whenIdle([&] {
        Window frame = app.mainFrame()->handle();
        Menu bar = host.windowMenu(frame);
        // Opening the popup is what appends the shortcut text to each item, so the items are read
        // only after it opens.
        host.openMenuBarPopup(frame, 0);
        Menu file = host.menuItem(bar, 0)->subMenu;
        EXPECT_EQ(host.menuItem(file, 0)->text, "&New   \tCtrl+N");
        EXPECT_EQ(host.menuItem(file, 5)->text, "Save &As...   \tCtrl+Shift+S");
        // Auto Save has no accelerator, so its text carries no tab part.
        EXPECT_EQ(host.menuItem(file, 9)->text, "Auto Save");  // no accelerator
        EXPECT_EQ(host.menuItem(file, 7)->text, "&Delete Permanently   \tCtrl+Shift+Del");
        EXPECT_EQ(host.menuItem(file, 11)->text, "N&ext Page   \tAlt+PgDown");
        EXPECT_EQ(host.menuItem(file, 12)->text, "&Previous Page   \tAlt+PgUp");
        // Opening again does not add the shortcut twice.
        host.openMenuBarPopup(frame, 0);
        EXPECT_EQ(host.menuItem(file, 0)->text, "&New   \tCtrl+N");

        host.keyDown(VK_F11);  // Full Screen through its accelerator
    });
    host.whenIdle([&] {
        Window frame = app.mainFrame()->handle();
        EXPECT_TRUE(app.mainFrame()->isFullScreen());
        // Full screen removes the menu bar. It comes back after setFullScreen(false), so the bar
        // is fetched again afterwards.
        EXPECT_EQ(host.windowMenu(frame), kNoMenu);
        app.mainFrame()->setFullScreen(false);
        Menu bar = host.windowMenu(frame);
        host.openMenuBarPopup(frame, 5);
        Menu help = host.menuItem(bar, 5)->subMenu;
        EXPECT_FALSE(host.menuItem(help, 0)->flags & MF_GRAYED);
        EXPECT_EQ(host.menuItem(help, 0)->text, "&Help   \tF1");
        EXPECT_EQ(host.menuItem(help, 2)->text, "&About ...   \tAlt+/");
        host.openMenuBarPopup(frame, 2);
        Menu view = host.menuItem(bar, 2)->subMenu;
        EXPECT_FALSE(host.menuItem(view, 2)->flags & MF_CHECKED);
        app.mainFrame()->setFullScreen(true);
        // WM_INITMENUPOPUP is sent directly because the popup cannot be opened from a bar that
        // full screen has removed. The check mark must follow the current full-screen state.
        host.sendMessage(frame, WM_INITMENUPOPUP, WParam(view), 0);
        EXPECT_TRUE(host.menuItem(view, 2)->flags & MF_CHECKED);
        // The window is returned to its normal state so the exit step runs in it.
        app.mainFrame()->setFullScreen(false);
    });
    exitWhenIdle(app);
    EXPECT_EQ(app.run(&programResources(), "", SW_SHOW), 0);
}

TEST_F(SketchAppTest, AboutShowsTheModalBoxAndExitCloses) {
    SketchApp app;
    std::string title;
    host.whenIdle([&] {
        // Alt+/ is About.
        host.keyDown(VK_OEM_2, {false, false, true});
    });
    host.whenIdle([&] {
        Window box = host.foregroundWindow();
        title = host.windowText(box);
        EXPECT_FALSE(host.isEnabled(app.mainFrame()->handle()));
        host.keyDown(VK_RETURN, {});
    });
    exitWhenIdle(app);
    EXPECT_EQ(app.run(&programResources(), "", SW_SHOW), 0);
    EXPECT_EQ(title, "Penwick");
}

TEST(CommandLine, FirstTokenOrTheRestNamesTheFile) {
    char program[] = "penwick", first[] = "my sketch.wnk", second[] = "x";
    char* argv[] = {program, first, second};
    // An argument containing a blank is quoted and the bare x is not. With only the program name,
    // the line is empty.
    EXPECT_EQ(commandLineOf(3, argv), "\"my sketch.wnk\" x");
    EXPECT_EQ(commandLineOf(1, argv), "");

    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("penwick-cmdline-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::string spaced = (folder / "a b.wnk").string();
    // fileOfCommandLine picks the candidate that exists on disk, so each test file is created
    // first.
    std::ofstream(spaced) << "x";
    EXPECT_EQ(fileOfCommandLine("\"" + spaced + "\""), spaced);
    // After a switch, the rest of the line names the file, whether quoted or not.
    EXPECT_EQ(fileOfCommandLine("--switch \"" + spaced + "\""), spaced);
    EXPECT_EQ(fileOfCommandLine("--switch " + spaced), spaced);
    // Unquoted, neither the first word nor the rest names the file: the
    // rest (else the first word) is given back, so that opening it tells
    // the person why. (Such a line was once passed over in silence.)
    EXPECT_EQ(fileOfCommandLine(spaced), "b.wnk");
    // Leading blanks are skipped, and a single missing word is returned as it is so that opening
    // it can report the problem.
    EXPECT_EQ(fileOfCommandLine("  missing.wnk"), "missing.wnk");
    // An empty or blank-only line gives no file.
    EXPECT_EQ(fileOfCommandLine(""), "");
    EXPECT_EQ(fileOfCommandLine("  "), "");
    // Whatever a path holds, the line made of the arguments gives it back,
    // alone or after a switch.
    for (std::string name :
         {"say \"hi\".wnk", "\"quoted\".wnk", "two\"\"quotes", "\"", "tab\tand blank .wnk"}) {
        std::string path = (folder / name).string(), option = "--switch";
        std::ofstream(path) << "x";
        char* alone[] = {program, path.data()};
        EXPECT_EQ(fileOfCommandLine(commandLineOf(2, alone)), path);
        char* afterSwitch[] = {program, option.data(), path.data()};
        EXPECT_EQ(fileOfCommandLine(commandLineOf(3, afterSwitch)), path);
    }
    std::filesystem::remove_all(folder);

    // --help and --version answer without starting; anything else starts.
    char help[] = "--help", version[] = "--version";
    char* asked[] = {program, help};
    std::ostringstream out;
    // For --help and --version, answerInformationOption writes its answer and returns 0. The
    // stream is cleared before each use so each check sees only its own answer.
    EXPECT_EQ(answerInformationOption(2, asked, out), 0);
    EXPECT_NE(out.str().find("Usage: penwick [FILE]"), std::string::npos);
    asked[1] = version;
    out.str("");
    EXPECT_EQ(answerInformationOption(2, asked, out), 0);
    EXPECT_EQ(out.str(), std::string("penwick ") + PENWICK_PROJECT_VERSION + "\n");
    // Any other first argument returns nullopt, so the program goes on to start.
    EXPECT_EQ(answerInformationOption(3, argv, out), std::nullopt);
}

}  // namespace
}  // namespace penwick
