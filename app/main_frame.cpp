#include "app/main_frame.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "app/keys_help.h"
#include "app/print_sketch.h"
#include "app/program_resources.h"
#include "app/settings_merge.h"
#include "app/sketchbook.h"
#include "framework/application/app.h"
#include "framework/controls/message_box.h"
#include "framework/platform/paths.h"
#include "framework/text/format.h"
#include "framework/text/path_names.h"
#include "framework/value/xml_file.h"
#include "host/dialogs.h"
#include "host/messages.h"
#include "host/window_style.h"
#include "model/temporary_files.h"

namespace penwick {

namespace {

// The settings' keys.
constexpr std::string_view kAutoSaveKey = "autoSave";
constexpr std::string_view kUsePressureKey = "usePressure";
constexpr std::string_view kSmoothKey = "smooth";
constexpr std::string_view kLastFileKey = "lastFile";
constexpr std::string_view kGridKey = "grid";
constexpr std::string_view kPressureCurveKey = "pressureCurve";

// The Pressure Curve menu's items.
constexpr struct {
    int command;
    PressureCurve curve;
} kCurveCommands[] = {
    {kCommandCurveSoft, PressureCurve::soft},
    {kCommandCurveMedium, PressureCurve::medium},
    {kCommandCurveFirm, PressureCurve::firm},
    {kCommandCurveMinimumWidth, PressureCurve::minimumWidth},
};

// A curve the settings do not name (another program's, or none) is medium.
PressureCurve curveIn(const ValueNode& settings) {
    const ValueNode* node = settings.find(kPressureCurveKey);
    if (!node) return PressureCurve::medium;
    return pressureCurveNamed(node->asString().view()).value_or(PressureCurve::medium);
}

// What the title adds for a page another window holds.
constexpr const char* kReadOnlyNote = " (read-only: open in another window)";

std::string settingsFileIn(const ktString& folder) {
    return folder.isEmpty() ? std::string() : std::string(folder.view()) + "/config.xml";
}

// Reads the settings of `file` into `settings`. Files other programs wrote
// may begin with a declaration, comments or blank lines before the element
// that holds the settings.
bool loadSettingsFile(const std::string& file, ValueNode& settings) {
    if (settings.loadXml(file)) return true;
    XmlElement document;
    if (!loadXmlDocument(file, document)) return false;
    for (const XmlNodeRef& node : document.children())
        if (const XmlElement* element = node->asElement()) return settings.fromXml(*element);
    return false;
}

// Programs ending at once (a logout ends them all) take turns at reading,
// merging and writing the settings, so that no program writes between
// another's read and write. A turn that does not come within two seconds
// is taken anyway: an exit never hangs on another program.
class SettingsTurn {
  public:
    explicit SettingsTurn(const std::string& lockFile)
        : fd_(::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
        for (int wait = 0; fd_ >= 0 && wait < 200; ++wait) {
            if (::flock(fd_, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK) return;
            ::usleep(10000);
        }
    }
    ~SettingsTurn() {
        if (fd_ >= 0) ::close(fd_);
    }
    SettingsTurn(const SettingsTurn&) = delete;
    SettingsTurn& operator=(const SettingsTurn&) = delete;

  private:
    int fd_;
};

bool flag(const ValueNode& settings, std::string_view key) {
    const ValueNode* node = settings.find(key);
    return node && node->asBool();
}

}  // namespace

std::string titleFor(const std::string& path) {
    if (path.empty()) return "Untitled";
    return std::string(fileNameOf(path));
}

void MainFrame::setCurrentFile(const std::string& path) {
    currentFile_ = path;
    if (path.empty()) {
        pageLock_.release();
        readOnly_ = false;
        return;
    }
    readOnly_ = !pageLock_.take(path);
    // The page held before is the other window's business no more.
    if (readOnly_) pageLock_.release();
}

// ---- Creation and destruction -----------------------------------------------

MainFrame::MainFrame() {
    findSketchbookFolder();
}

bool MainFrame::onCreate() {
    host::Host& h = host::instance();
    host::Rect client = h.clientRect(handle());
    if (!view_->create(nullptr, "", host::WS_CHILD | host::WS_VISIBLE, 0, handle(), 0, 0,
                       client.width(), client.height(), 1))
        return false;
    readSettings();

    // The last page opens again, unless it cannot be read: then the person
    // is told, a new page starts, and that file is never written over.
    const ValueNode* last = settings_.find(kLastFileKey);
    if (last && !last->asString().isEmpty()) {
        std::string path(last->asString().view());
        if (fileExists(path) && loadPage(path)) setCurrentFile(path);
    }
    const std::string& book = sketchbookFolder();
    if (!book.empty()) {
        removeStaleTemporaries(book);
        removeStaleClaims(book);
    }
    if (currentFile_.empty()) {
        makePath(book);
        if (book.empty() || access(book.c_str(), W_OK) != 0) {
            // Drawing goes on; the pages can still be saved elsewhere.
            std::string reason =
                book.empty() ? "no documents folder is known" : std::strerror(errno);
            startupReports_.push_back(
                format("The Sketchbook folder %s cannot be made or written to (%s).\nPages can "
                       "still be saved elsewhere with Save As.",
                       book.c_str(), reason.c_str())
                    .c_str());
        }
    }
    view_->setOption(kSmooth, flag(settings_, kSmoothKey));
    view_->setOption(kUsePressure, flag(settings_, kUsePressureKey));
    view_->setGrid(flag(settings_, kGridKey));
    view_->setPressureCurve(curveIn(settings_));
    h.acceptFiles(handle(), true);
    return true;
}

void MainFrame::showStartupReports() {
    started_ = true;
    std::vector<std::string> reports;
    reports.swap(startupReports_);
    for (const std::string& text : reports)
        messageBox(handle(), text, "", host::MB_OK | host::MB_ICONEXCLAMATION);
}

void MainFrame::onDestroy() {
    // Only a page of the Sketchbook opens again at the next start.
    settings_.member(kLastFileKey)
        .setString(liesIn(currentFile_, sketchbookFolder()) ? currentFile_ : "");
    settings_.member(kSmoothKey).setInt(view_->hasOption(kSmooth) ? 1 : 0);
    settings_.member(kUsePressureKey).setInt(view_->hasOption(kUsePressure) ? 1 : 0);
    settings_.member(kGridKey).setInt(view_->hasGrid() ? 1 : 0);
    settings_.member(kPressureCurveKey).setString(pressureCurveName(view_->pressureCurve()));
    writeSettings();
    ktFrame::onDestroy();
}

namespace {

// The settings file's tree; a file that is missing, damaged or not a record
// of settings gives an empty one.
ValueNode settingsIn(const std::string& file) {
    ValueNode settings;
    settings.makeObject();
    if (file.empty() || !loadSettingsFile(file, settings) ||
        settings.kind() != ValueNode::Kind::Object) {
        settings.clear();
        settings.makeObject();
    }
    return settings;
}

}  // namespace

void MainFrame::readSettings() {
    settings_ = settingsIn(settingsFileIn(appDataFolder(false)));
    if (!settings_.find(kAutoSaveKey)) settings_.member(kAutoSaveKey).setInt(1);
    if (!settings_.find(kUsePressureKey)) settings_.member(kUsePressureKey).setInt(1);
    // The defaults count as read: a program that changed nothing writes
    // nothing over another's choice.
    settingsAsRead_ = settings_;
    for (std::string_view offByDefault : {kSmoothKey, kGridKey})
        if (!settingsAsRead_.find(offByDefault)) settingsAsRead_.member(offByDefault).setInt(0);
    if (!settingsAsRead_.find(kPressureCurveKey))
        settingsAsRead_.member(kPressureCurveKey)
            .setString(pressureCurveName(PressureCurve::medium));
}

void MainFrame::writeSettings() {
    // The data folder is made on the way out, so that settings last from the
    // first run on; a settings file that cannot be written is not worth a
    // box at exit.
    std::string file = settingsFileIn(appDataFolder(true));
    if (file.empty()) return;
    // Another program may have written its choices since this one read the
    // file: they stay, but where this one changed a setting itself.
    const SettingsTurn turn(file + ".lock");
    settings_ = mergedSettings(settings_, settingsAsRead_, settingsIn(file));
    settings_.saveXml(file);
}

bool MainFrame::autoSave() const {
    return flag(settings_, kAutoSaveKey);
}

// ---- Messages ---------------------------------------------------------------

void MainFrame::onSize(int width, int height, int) {
    if (view_->isValid()) view_->moveTo({0, 0, width, height});
}

host::LResult MainFrame::windowProc(std::uint32_t message, host::WParam wParam,
                                    host::LParam lParam) {
    host::Host& h = host::instance();
    // The drawing window takes the keyboard whenever the main window gets
    // it, also when the main window is activated.
    bool activated = message == host::WM_ACTIVATE && host::lowWord(wParam) != host::WA_INACTIVE;
    if ((message == host::WM_SETFOCUS || activated) && view_->isValid()) {
        h.setFocus(view_->handle());
        return 0;
    }
    if (message == host::WM_QUERYENDSESSION) {
        // The session ends (logout, shutdown, a signal): the page is kept
        // without a question, saved as File > Exit saves it with Auto Save
        // on, or else left to the recovery copy, which the next start offers.
        endingSession_ = true;
        // A stroke the end cut short is drawing too.
        if (view_->strokeInProgress()) view_->execute("stroke end");
        keptOnlyInCopy_ = view_->isModified() && !(autoSave() && save());
        if (keptOnlyInCopy_ && keepInCopy_) keepInCopy_();
        return 1;
    }
    if (message == host::WM_DROPFILES) {
        // Of several files dropped at once, the first opens. Paths are taken
        // whole: a cut one could name another file.
        std::vector<std::string> files = h.droppedFiles(wParam);
        h.finishDrop(wParam);
        if (!files.empty()) open(files.front());
        return 0;
    }
    return ktFrame::windowProc(message, wParam, lParam);
}

int MainFrame::onCommand(int id) {
    switch (id) {
        case kCommandNew:
            newPage();
            return 1;
        case kCommandCopyAsNew:
            copyAsNew();
            return 1;
        case kCommandOpen:
            open("");
            return 1;
        case kCommandSave:
            save();
            return 1;
        case kCommandSaveAs:
            saveAs();
            return 1;
        case kCommandDelete:
            deletePermanently();
            return 1;
        case kCommandAutoSave:
            settings_.member(kAutoSaveKey).setInt(autoSave() ? 0 : 1);
            return 1;
        case kCommandNextPage:
            stepPage(+1);
            return 1;
        case kCommandPreviousPage:
            stepPage(-1);
            return 1;
        case kCommandFirstPage:
            firstOrLastPage(false);
            return 1;
        case kCommandLastPage:
            firstOrLastPage(true);
            return 1;
        case kCommandPrint:
            printSketch(*view_, currentFile_);
            return 1;
        case kCommandExportPdf:
            exportPdf();
            return 1;
        case kCommandPages:
            showPageOverview();
            return 1;
        case kCommandExit:
            send(host::WM_CLOSE);
            return 1;
        case kCommandCopy:
            view_->copyShapes();
            return 1;
        case kCommandPaste:
            view_->pasteShapes();
            return 1;
        case kCommandCut:
            view_->cutShapes();
            return 1;
        case kCommandDeleteShapes:
            view_->execute("delete");
            return 1;
        case kCommandShowAll:
            view_->execute("show all");
            return 1;
        case kCommandGrid:
            view_->setGrid(!view_->hasGrid());
            return 1;
        case kCommandFullScreen:
            setFullScreen(!isFullScreen());
            return 1;
        case kCommandDraw:
            view_->setTool(Tool::draw);
            return 1;
        case kCommandSelect:
            view_->setTool(Tool::select);
            return 1;
        case kCommandSensePressure:
            view_->setOption(kUsePressure, !view_->hasOption(kUsePressure));
            return 1;
        case kCommandActiveSmooth:
            view_->setOption(kSmooth, !view_->hasOption(kSmooth));
            return 1;
        case kCommandCurveSoft:
        case kCommandCurveMedium:
        case kCommandCurveFirm:
        case kCommandCurveMinimumWidth:
            for (const auto& c : kCurveCommands)
                if (c.command == id) view_->setPressureCurve(c.curve);
            return 1;
        case kCommandHelp: {
            const ktApp* app = ktApp::current();
            showKeysHelp(handle(), app && app->instance() ? *app->instance() : programResources());
            return 1;
        }
        case kCommandAbout:
            showAboutModal(handle());
            return 1;
        default:
            return 0;
    }
}

int MainFrame::onUpdateCommand(CommandState& state) {
    if (ktApp* app = ktApp::current()) {
        ktString shortcut = app->acceleratorName(int(state.id));
        if (!shortcut.isEmpty()) {
            std::string_view text = state.text.view();
            // The label before any earlier shortcut, without the blanks put
            // before it, so that opening the menu again keeps the text.
            text = text.substr(0, text.find('\t'));
            while (!text.empty() && text.back() == ' ')
                text.remove_suffix(1);
            std::string label(text);
            state.setText(format("%s   \t%s", label.c_str(), shortcut.c_str()).view());
        }
    }
    switch (state.id) {
        case kCommandGrid:
            state.setChecked(view_->hasGrid());
            break;
        case kCommandFullScreen:
            state.setChecked(isFullScreen());
            break;
        case kCommandAutoSave:
            state.setChecked(autoSave());
            break;
        case kCommandDraw:
            state.setChecked(view_->activeTool() == Tool::draw);
            break;
        case kCommandSelect:
            state.setChecked(view_->activeTool() == Tool::select);
            break;
        case kCommandSensePressure:
            state.setChecked(view_->hasOption(kUsePressure));
            break;
        case kCommandActiveSmooth:
            state.setChecked(view_->hasOption(kSmooth));
            break;
        case kCommandCurveSoft:
        case kCommandCurveMedium:
        case kCommandCurveFirm:
        case kCommandCurveMinimumWidth:
            for (const auto& c : kCurveCommands)
                if (c.command == int(state.id)) state.setChecked(view_->pressureCurve() == c.curve);
            break;
        default:
            break;
    }
    return 1;
}

bool MainFrame::onIdle(int) {
    // Every pass: the canvas writes the time of a full redraw and the points
    // F4 removed into the title, and they show until this pass names the
    // page again. setText writes only when the window shows other text.
    setText(title());
    return false;
}

std::string MainFrame::title() {
    return format("%s%s%s%s", titleFor(currentFile_).c_str(), view_->isModified() ? " *" : "",
                  place_.textFor(currentFile_, sketchbookFolder()).c_str(),
                  readOnly_ ? kReadOnlyNote : "")
        .c_str();
}

bool MainFrame::queryClose(int) {
    return saveQuery();
}

}  // namespace penwick
