/*
 * Tests the application loop on the headless host: how run starts and ends, idle counting,
 * accelerators turned into commands and names, modeless dialogs and tool windows, the help file
 * path, relaunching and a fatal start-up failure. TestApp's init loads resource 128, creates one
 * TestFrame and registers it. Each test queues steps with host.whenIdle, which the host runs when
 * the loop has nothing to do. Most tests end by posting WM_CLOSE to the frame so that run returns.
 * TestFrame records what reaches it, and TestApp destroys every window on the host's starvation
 * quit.
 */
#include "framework/application/app.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/application/accelerators.h"
#include "framework/text/failure.h"
#include "host/dialogs.h"
#include "host/keys.h"
#include "host/messages.h"
#include "host/window_style.h"
#include "tests/framework/headless_fixture.h"

namespace penwick {
namespace {

using namespace host;
using testing::HeadlessTest;

// The main menu's accelerators, as the program carries them.
AcceleratorTable programAccelerators() {
    using A = Accelerator;
    // The first entry lacks kVirtKey, so it matches the typed character '/' rather than a key
    // code; the accelerator test sends VK_OEM_2 with Alt and expects command 130 from it.
    constexpr std::uint8_t v = A::kVirtKey | A::kNoInvert;
    return {{A::kAlt, '/', 130},
            {v | A::kControl, 'N', 40014},
            {v | A::kControl | A::kShift, 'S', 40009},
            {v | A::kControl, 'S', 40006},
            {v | A::kControl | A::kShift, VK_DELETE, 40011},
            {v | A::kAlt, VK_HOME, 40033},
            {v, VK_F11, 40005}};
}

// Records every command and idle count it is given; onCommand returns 1 to claim each command.
struct TestFrame : ktFrame {
    std::vector<int> commands;
    std::vector<int> idleCounts;
    // onIdle answers with the post-decrement, so with 3 it returns true for counts 0, 1 and 2 and
    // false at 3, leaving idleRounds at -1 so that later passes answer false at once.
    int idleRounds = 0;  // answer true this many times
    bool refuseClose = false;
    Window seenHandle{};
    // Thrown once: std::exchange clears it before the throw, so the next idle pass runs normally.
    const char* idleFailure = nullptr;
    int onCommand(int id) override {
        commands.push_back(id);
        return 1;
    }
    bool onIdle(int count) override {
        idleCounts.push_back(count);
        seenHandle = handle();
        // The throw comes before the decrement, so a failing pass uses none of idleRounds.
        if (idleFailure) throwFailure(std::exchange(idleFailure, nullptr));
        return idleRounds-- > 0;
    }
    // Answers false, which refuses the close, when refuseClose is set.
    bool queryClose(int) override { return !refuseClose; }
};

// An application whose start-up makes one frame; the loop's starvation
// (nothing left to do in the headless host) closes every window so that a
// test can never hang.
struct TestApp : ktApp {
    // Held through a shared_ptr so that it can be handed to registerWindow.
    std::shared_ptr<TestFrame> frame = std::make_shared<TestFrame>();
    bool initAnswer = true;
    bool throwInInit = false;
    bool init() override {
        if (throwInInit) throwFailure("Start-up failed");
        // Resource 128 is the menu and accelerator table that AppTest's constructor fills in.
        loadMenuAndAccelerators(128);
        if (!frame->create(nullptr, "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, kNoWindow, 0, 0,
                           640, 480, 0))
            return false;
        registerWindow(frame);
        return initAnswer;
    }
    bool preTranslateMessage(Message& m) override {
        // On the starvation quit every valid window is destroyed, because the loop ignores a quit
        // while a top-level window lives; the message still goes on to the base class.
        if (m.message == WM_QUIT && int(m.wParam) == headless::kStarvedExitCode) {
            starved = true;
            for (int i = 0; i < windowCount(); ++i)
                if (window(i)->isValid()) window(i)->destroy();
        }
        return ktApp::preTranslateMessage(m);
    }
    bool starved = false;
};

class AppTest : public HeadlessTest {
  protected:
    AppTest() {
        // The table and a one-item File menu under id 128, the id that init loads.
        resources.accelerators[128] = programAccelerators();
        resources.menus[128].children = {{"&File", 0, 0, {{"&Save", 40006, 0, {}}}}};
    }
    ktResources resources;
};

// starved staying false shows that the loop ended through the posted close and not through the
// host running dry.
TEST_F(AppTest, RunReturnsTheQuitCodeOnceTheMainWindowIsGone) {
    TestApp app;
    EXPECT_EQ(ktApp::current(), &app);
    host.whenIdle([&] { host.postMessage(app.frame->handle(), WM_CLOSE, 0, 0); });
    EXPECT_EQ(app.run(&resources, "sketch.wnk", SW_SHOWMAXIMIZED), 0);
    EXPECT_FALSE(app.starved);
    EXPECT_EQ(app.commandLine(), "sketch.wnk");
    EXPECT_EQ(app.showCommand(), SW_SHOWMAXIMIZED);
    EXPECT_EQ(app.windowCount(), 0);  // released by exit()
    EXPECT_EQ(app.menu(), kNoMenu);   // destroyed when run ends

    TestApp refusing;
    refusing.initAnswer = false;
    // init answers false after creating its frame, and run returns -1.
    EXPECT_EQ(refusing.run(&resources, "", SW_SHOW), -1);
}

TEST_F(AppTest, IdleCountsUpWhileAWindowWantsMoreAndRestartsAfterAMessage) {
    TestApp app;
    app.frame->idleRounds = 3;
    host.whenIdle([&] {
        EXPECT_EQ(app.frame->idleCounts, (std::vector<int>{0, 1, 2, 3}));
        app.frame->idleCounts.clear();
        // A message ends the idle run, so the next idle pass counts from 0 again.
        host.postMessage(app.frame->handle(), WM_COMMAND, 7, 0);
    });
    host.whenIdle([&] {
        // One idle pass after the command: the window wanted no more.
        EXPECT_EQ(app.frame->idleCounts, std::vector<int>{0});
        host.postMessage(app.frame->handle(), WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(app.run(&resources, "", SW_SHOW), 0);
    EXPECT_EQ(app.frame->commands, std::vector<int>{7});
}

TEST_F(AppTest, AFailureInIdleWorkIsReportedOwnedByTheMainWindowAndIdlingGoesOn) {
    TestApp app;
    app.frame->idleFailure = "Title update failed";
    // Pass 0 throws before the decrement, so idleRounds is still 1; after the report the count
    // restarts at 0, which answers true (1 > 0), and count 1 answers false, giving 0, 0, 1.
    app.frame->idleRounds = 1;
    host.whenIdle([&] { host.postMessage(app.frame->handle(), WM_CLOSE, 0, 0); });
    EXPECT_EQ(app.run(&resources, "", SW_SHOW), 0);
    ASSERT_EQ(host.messageBoxes().size(), 1u);
    EXPECT_NE(app.frame->seenHandle, kNoWindow);
    EXPECT_EQ(host.messageBoxes()[0].owner, app.frame->seenHandle);
    EXPECT_NE(host.messageBoxes()[0].text.find("Title update failed"), std::string::npos);
    // The failure is written to the log after an "ERROR:" line as well as shown in the box.
    EXPECT_NE(log().find("ERROR:\nTitle update failed"), std::string::npos);
    // After the report idling went on without counting: 0 (failed), 0, 1.
    EXPECT_EQ(app.frame->idleCounts, (std::vector<int>{0, 0, 1}));
}

TEST_F(AppTest, QuitIsIgnoredWhileATopLevelWindowLives) {
    TestApp app;
    // Quit code 5 is posted while the frame is alive; run still returns 0 from the later close.
    host.whenIdle([&] { host.postQuitMessage(5); });
    host.whenIdle([&] {
        EXPECT_TRUE(app.frame->isValid());  // the loop went on
        host.postMessage(app.frame->handle(), WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(app.run(&resources, "", SW_SHOW), 0);
    EXPECT_FALSE(app.starved);
}

TEST_F(AppTest, AcceleratorsBecomeCommandsOfTheFocusWindowAndClimb) {
    TestApp app;
    ktWnd child;
    host.whenIdle([&] {
        ASSERT_TRUE(child.create(nullptr, "", WS_CHILD | WS_VISIBLE, 0, app.frame->handle(), 0, 0,
                                 100, 100, 1));
        host.setFocus(child.handle());
        // Each accelerator is sent to the focused child and climbs to the frame, which records it.
        host.keyDown('S', {false, true, false});  // Ctrl+S
        host.keyUp('S', {false, true, false});
        host.keyDown('S', {true, true, false});  // Ctrl+Shift+S
        host.keyUp('S');
        host.keyDown(VK_OEM_2, {false, false, true});  // Alt+/ (a character)
        host.keyUp(VK_OEM_2);
        host.keyDown(VK_F11);
        host.keyDown('Q', {false, true, false});  // no accelerator
    });
    host.whenIdle([&] { host.postMessage(app.frame->handle(), WM_CLOSE, 0, 0); });
    EXPECT_EQ(app.run(&resources, "", SW_SHOW), 0);
    // Ctrl+S, Ctrl+Shift+S, Alt+/ and F11 in the order pressed; Ctrl+Q, having no entry, adds
    // nothing.
    EXPECT_EQ(app.frame->commands, (std::vector<int>{40006, 40009, 130, 40005}));
}

TEST_F(AppTest, AcceleratorNamesShowModifiersAndKeyNames) {
    TestApp app;
    EXPECT_EQ(app.acceleratorName(40006), "");  // no table loaded yet
    host.whenIdle([&] {
        // Names join the modifiers with '+' before the key's name, so VK_DELETE shows as "Del" and
        // VK_HOME as "Home".
        EXPECT_EQ(app.acceleratorName(40009), "Ctrl+Shift+S");
        EXPECT_EQ(app.acceleratorName(40006), "Ctrl+S");
        EXPECT_EQ(app.acceleratorName(130), "Alt+/");
        EXPECT_EQ(app.acceleratorName(40011), "Ctrl+Shift+Del");
        EXPECT_EQ(app.acceleratorName(40033), "Alt+Home");
        EXPECT_EQ(app.acceleratorName(40005), "F11");
        EXPECT_EQ(app.acceleratorName(40004), "");  // no accelerator
        host.postMessage(app.frame->handle(), WM_CLOSE, 0, 0);
    });
    app.run(&resources, "", SW_SHOW);
    // The table seen first is kept after the loaded one went.
    EXPECT_EQ(app.acceleratorName(40006), "Ctrl+S");
}

TEST_F(AppTest, TheCurrentDialogTakesItsKeysCtrlTabAndCtrlC) {
    TestApp app;
    host.whenIdle([&] {
        app.showAbout();
        Window box = app.currentDialog();
        ASSERT_TRUE(host.isWindow(box));
        // The about box is owned by the main frame and has the program's name as its title.
        EXPECT_EQ(host.owner(box), app.frame->handle());
        EXPECT_EQ(host.windowText(box), "Penwick");
        // The focus is on the box's OK button; Ctrl+C copies the box.
        host.keyDown('C', {false, true, false});
        host.keyUp('C');
    });
    host.whenIdle([&] {
        EXPECT_NE(host.clipboardText().value_or("").find("Penwick"), std::string::npos);
        // Ctrl+Tab leaves the dialog for the main window, and comes back.
        host.keyDown(VK_TAB, {false, true, false});
        host.keyUp(VK_TAB);
    });
    host.whenIdle([&] {
        EXPECT_EQ(host.focusWindow(), app.frame->handle());
        host.keyDown(VK_TAB, {false, true, false});
        host.keyUp(VK_TAB);
    });
    host.whenIdle([&] {
        EXPECT_EQ(host.focusWindow(), app.currentDialog());
        // Enter presses the default button: the box closes.
        host.keyDown(VK_RETURN);
    });
    host.whenIdle([&] {
        EXPECT_FALSE(host.isWindow(app.currentDialog()));
        host.postMessage(app.frame->handle(), WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(app.run(&resources, "", SW_SHOW), 0);
    // None of the keys taken by the dialog reached the frame as a command.
    EXPECT_TRUE(app.frame->commands.empty());
}

TEST_F(AppTest, ToolWindowSeesMessagesFirstAndGoesWhenFinished) {
    // Static so that the local Tool's windowProc, which cannot capture, can reach them; alive is
    // reset to 1 at the end because the static outlives the test.
    static std::vector<std::uint32_t> seen;
    static LResult alive = 1;
    seen.clear();
    struct Tool : ktWnd {
        LResult windowProc(std::uint32_t m, WParam w, LParam l) override {
            if (m == WM_TOOLWINDOW_MESSAGE) {
                auto* message = reinterpret_cast<const Message*>(l);
                seen.push_back(message->message);
                // Returning 1 for WM_COMMAND consumes it, so command 9 never reaches the frame;
                // WM_CHAR gets 0 and goes on.
                return message->message == WM_COMMAND ? 1 : 0;  // takes commands
            }
            if (m == WM_TOOLWINDOW_ALIVE) return alive;
            return ktWnd::windowProc(m, w, l);
        }
    };
    TestApp app;
    Tool tool;
    host.whenIdle([&] {
        ASSERT_TRUE(
            tool.create(nullptr, "Tool", WS_POPUP, 0, app.frame->handle(), 0, 0, 50, 50, 0));
        app.setModelessWindow(tool.handle(), 1);
        host.postMessage(app.frame->handle(), WM_COMMAND, 9, 0);
        host.postMessage(app.frame->handle(), WM_CHAR, 'x', 0);
    });
    host.whenIdle([&] {
        EXPECT_EQ(seen, (std::vector<std::uint32_t>{WM_COMMAND, WM_CHAR}));
        EXPECT_TRUE(app.frame->commands.empty());  // consumed by the tool
        // With alive 0 the next message makes the app find the tool finished.
        alive = 0;
        host.postMessage(app.frame->handle(), WM_CHAR, 'y', 0);
    });
    host.whenIdle([&] {
        EXPECT_FALSE(tool.isValid());  // finished: destroyed and forgotten
        EXPECT_EQ(app.currentToolWindow(), kNoWindow);
        host.postMessage(app.frame->handle(), WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(app.run(&resources, "", SW_SHOW), 0);
    alive = 1;
}

// Only one modeless window is kept: setting second destroys first, and currentDialog reports
// second.
TEST_F(AppTest, SettingAModelessWindowDestroysThePreviousOne) {
    TestApp app;
    ktWnd first, second;
    ASSERT_TRUE(first.create(nullptr, "", WS_POPUP, 0, kNoWindow, 0, 0, 10, 10, 0));
    ASSERT_TRUE(second.create(nullptr, "", WS_POPUP, 0, kNoWindow, 0, 0, 10, 10, 0));
    app.setModelessWindow(first.handle(), 0);
    app.setModelessWindow(second.handle(), 0);
    EXPECT_FALSE(first.isValid());
    EXPECT_TRUE(second.isValid());
    EXPECT_EQ(app.currentDialog(), second.handle());
}

// The first answer is kept: with only the .txt file present it is chosen, and a .chm written later
// changes nothing for the same app, while a fresh app picks the .chm.
TEST_F(AppTest, HelpFilePathPrefersChmAndKeepsItsFirstAnswer) {
    TestApp app;
    std::filesystem::path stem = folder() / "penwick";
    std::ofstream(stem.string() + ".txt") << "help";
    EXPECT_EQ(app.helpFilePath(), (stem.string() + ".txt").c_str());
    std::ofstream(stem.string() + ".chm") << "help";
    EXPECT_EQ(app.helpFilePath(), (stem.string() + ".txt").c_str());

    TestApp fresh;
    EXPECT_EQ(fresh.helpFilePath(), (stem.string() + ".chm").c_str());
}

// Each relaunch is one shell call that starts folder()/penwick with the given parameters, an empty
// string included.
TEST_F(AppTest, RelaunchStartsTheProgramWithItsArguments) {
    TestApp app;
    EXPECT_TRUE(app.relaunch("--page 3"));
    EXPECT_TRUE(app.relaunch(""));
    ASSERT_EQ(host.shellCalls().size(), 2u);
    EXPECT_EQ(host.shellCalls()[0].file, (folder() / "penwick").string());
    EXPECT_EQ(host.shellCalls()[0].parameters, "--page 3");
    EXPECT_EQ(host.shellCalls()[1].parameters, "");
}

TEST_F(AppTest, FailuresOfStartUpEndTheProcessThroughTheFatalReport) {
    // The failure thrown from init ends the child process with code 255; its text is then looked
    // for in log().
    EXPECT_EXIT(
        {
            TestApp app;
            app.throwInInit = true;
            app.run(&resources, "", SW_SHOW);
        },
        ::testing::ExitedWithCode(255), "");
    EXPECT_NE(log().find("Start-up failed"), std::string::npos);
}

}  // namespace
}  // namespace penwick
