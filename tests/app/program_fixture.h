#pragma once
// The whole program on the headless host, driven step by step: what the
// main window's tests share.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/main_frame.h"
#include "app/program_resources.h"
#include "app/sketch_app.h"
#include "host/messages.h"
#include "host/window_style.h"
#include "tests/framework/headless_fixture.h"

namespace penwick::testing {

class ProgramTest : public HeadlessTest {
  protected:
    std::filesystem::path config() const {
        return folder() / "appdata" / "Corvana" / "Penwick" / "config.xml";
    }

    // Runs the program; `steps` run one after another whenever it is idle,
    // then File > Exit closes it (through the save query).
    void runProgram(std::vector<std::function<void(MainFrame&)>> steps,
                    const std::string& commandLine = "") {
        SketchApp app;
        for (auto& step : steps)
            host.whenIdle([&app, step] { step(*app.mainFrame()); });
        host.whenIdle([&app] { app.mainFrame()->post(host::WM_COMMAND, kCommandExit, 0); });
        keepTheLoopFed();
        EXPECT_EQ(app.run(&programResources(), commandLine, host::SW_SHOW), 0);
    }

    // With no step left the headless host ends the loop it waits in, which
    // may still be a box's: one step more lets the main loop see its end.
    void keepTheLoopFed() {
        host.whenIdle([] {});
    }
};

}  // namespace penwick::testing
