#include "app/sketch_app.h"

#include "app/program_resources.h"
#include "app/sketchbook.h"
#include "framework/platform/time.h"
#include "host/window_style.h"

namespace penwick {

SketchApp::~SketchApp() = default;

bool SketchApp::init() {
    if (!ktApp::init()) return false;
    // Before the first window: a Wayland window takes its app id, and with it
    // the installed entry's icon and name in the dock, when it is made.
    host::instance().setDesktopEntry(PENWICK_APP_ID);
    loadMenuAndAccelerators(kMainMenuResource);
    frame_ = std::make_shared<MainFrame>();
    if (!frame_->create(nullptr, "", host::WS_OVERLAPPEDWINDOW | host::WS_CLIPCHILDREN, 0,
                        host::kNoWindow, host::CW_USEDEFAULT, host::CW_USEDEFAULT,
                        host::CW_USEDEFAULT, host::CW_USEDEFAULT, 0))
        return false;
    host::Host& h = host::instance();
    h.setWindowIcon(frame_->handle(), loadIcon(kMainMenuResource), false);
    h.setWindowIcon(frame_->handle(), loadIcon(kMainMenuResource), true);
    h.setWindowMenu(frame_->handle(), menu());
    h.showWindow(frame_->handle(), showCommand());
    // What start-up could not read, and the file of the command line, once
    // the window shows, so that a failure is reported over it.
    frame_->showStartupReports();
    // A file that cannot be opened is reported (open says why).
    std::string file = fileOfCommandLine(commandLine().view());
    const bool opened = !file.empty() && frame_->open(file);

    // Drawings a crash left are offered before this run makes its own copy.
    RecoveryOffer offer =
        offerRecoveryCopies(frame_->handle(), recoveryFolder(), sketchbookFolder(), now());
    if (!opened && !offer.restoredPages.empty()) frame_->open(offer.restoredPages.back());
    recovery_ = std::make_unique<RecoveryCopy>(recoveryFolder(), recoveryTiming);
    RecoveryCopy::setForFatalReport(recovery_.get());
    frame_->whenKeptOnlyInCopy([this] {
        recovery_->tick(*frame_->view(), host::instance().millisecondsSinceStart());
        recovery_->writeNow();
    });
    registerWindow(frame_);
    return true;
}

bool SketchApp::onIdle(int count) {
    bool more = ktApp::onIdle(count);
    if (count == 0 && recovery_ && frame_ && frame_->view())
        recovery_->tick(*frame_->view(), host::instance().millisecondsSinceStart());
    return more;
}

int SketchApp::exit() {
    // The window is gone only after its page was saved or its changes
    // declined, or after the session ended with changes no page holds:
    // those stay in the recovery copy for the next start.
    if (recovery_ && frame_ && frame_->keptOnlyInCopy()) {
        recovery_->tick(*frame_->view(), host::instance().millisecondsSinceStart());
        recovery_->writeNow();
    } else if (recovery_)
        recovery_->exitCleanly();
    int result = ktApp::exit();
    frame_.reset();
    return result;
}

}  // namespace penwick
