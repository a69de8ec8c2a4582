// The headless host: popup menus, clipboard, dialogs, printing, shell and
// system, each answering from the test's script and recording what it was
// asked.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "host/headless/headless_host.h"
#include "host/window_style.h"

namespace host::headless {

// ---- Popup menus -----------------------------------------------------------

void HeadlessHost::openMenuBarPopup(Window window, int position) {
    // A position with no item, or an item without a submenu, sends nothing. Otherwise WM_INITMENU
    // for the bar comes first, then WM_INITMENUPOPUP with the position in lParam's low word.
    Menu bar = windowMenu(window);
    std::optional<MenuItem> item = menuItem(bar, position);
    if (!item || item->subMenu == kNoMenu) return;
    sendMessage(window, WM_INITMENU, WParam(bar), 0);
    sendMessage(window, WM_INITMENUPOPUP, WParam(item->subMenu), makeLParam(position, 0));
}

int HeadlessHost::runPopupMenu(Menu menu, Point, Window) {
    // Every menu shown is recorded, even when no answer is scripted and 0 (dismissed) comes back.
    popupsShown_.push_back(menu);
    if (popupAnswers_.empty()) return 0;
    const int chosen = popupAnswers_.front();
    popupAnswers_.pop_front();
    return chosen;
}

// ---- Clipboard --------------------------------------------------------------

namespace {
constexpr std::string_view kTextFormat = "text/plain";
}

bool HeadlessHost::openClipboard(Window) {
    // A second open fails even for the same owner, until closeClipboard. setClipboardBusy makes
    // every open fail.
    if (clipboardOpen_ || clipboardBusy_) return false;
    clipboardOpen_ = true;
    return true;
}
void HeadlessHost::closeClipboard() {
    clipboardOpen_ = false;
}
bool HeadlessHost::emptyClipboard() {
    // Emptying also drops the recorded picture, so clipboardPicture() then answers null.
    if (!clipboardOpen_) return false;
    clipboard_.clear();
    clipboardPicture_.reset();
    return true;
}
bool HeadlessHost::setClipboardData(std::string_view format, std::vector<std::uint8_t> bytes) {
    // Writing needs the clipboard open, and an empty format name is refused.
    if (!clipboardOpen_ || format.empty()) return false;
    clipboard_[std::string(format)] = std::move(bytes);
    return true;
}
bool HeadlessHost::isClipboardFormatAvailable(std::string_view format) const {
    // Unlike clipboardData, this and clipboardText answer whether or not the clipboard is open.
    return clipboard_.find(format) != clipboard_.end();
}
std::optional<std::vector<std::uint8_t>> HeadlessHost::clipboardData(
    std::string_view format) const {
    if (!clipboardOpen_) return std::nullopt;
    auto it = clipboard_.find(format);
    if (it == clipboard_.end()) return std::nullopt;
    return it->second;
}
bool HeadlessHost::setClipboardText(std::string_view text) {
    return setClipboardData(kTextFormat, std::vector<std::uint8_t>(text.begin(), text.end()));
}
std::optional<std::string> HeadlessHost::clipboardText() const {
    auto it = clipboard_.find(kTextFormat);
    if (it == clipboard_.end()) return std::nullopt;
    return std::string(it->second.begin(), it->second.end());
}
bool HeadlessHost::setClipboardPicture(std::unique_ptr<DeviceContext> picture) {
    // Only a recording context is accepted. Its draw operations are copied, and the two image
    // formats are listed with empty bytes: format queries find them, but their data is empty.
    auto* recording = dynamic_cast<RecordingContext*>(picture.get());
    if (!clipboardOpen_ || !recording) return false;
    clipboardPicture_ = recording->ops();
    clipboard_["image/svg+xml"] = {};
    clipboard_["image/png"] = {};
    return true;
}
const std::vector<DrawOp>* HeadlessHost::clipboardPicture() const {
    return clipboardPicture_ ? &*clipboardPicture_ : nullptr;
}

// ---- Dialogs and printing ---------------------------------------------------

int HeadlessHost::messageBox(Window owner, std::string_view text, std::string_view title,
                             std::uint32_t type) {
    MessageBoxCall call{owner, std::string(text), std::string(title), type, 0};
    // A handler, when set, takes precedence, and scripted answers stay queued untouched. Without
    // either, the low four bits of `type` pick the button set. MB_YESNO (4) answers IDYES, and any
    // value of 6 or more answers IDOK.
    if (messageBoxHandler_) {
        call.answer = messageBoxHandler_(call);
    } else if (!messageBoxAnswers_.empty()) {
        call.answer = messageBoxAnswers_.front();
        messageBoxAnswers_.pop_front();
    } else {
        static constexpr int kFirstButton[] = {IDOK, IDOK, IDABORT, IDYES, IDYES, IDRETRY};
        std::uint32_t buttons = type & 0xF;
        call.answer = buttons < 6 ? kFirstButton[buttons] : IDOK;
    }
    // The call is recorded after its answer. A box opened from inside the handler is therefore
    // listed before the one that opened it.
    messageBoxes_.push_back(call);
    return call.answer;
}

FileDialogAnswer HeadlessHost::fileDialog(const FileDialogRequest& request) {
    // The request is recorded even when no answer is scripted. The default-constructed answer then
    // stands for cancel.
    fileDialogs_.push_back(request);
    if (fileAnswers_.empty()) return {};
    FileDialogAnswer answer = std::move(fileAnswers_.front());
    fileAnswers_.pop_front();
    return answer;
}

bool HeadlessHost::printDialog(Window owner, PrintSettings& settings) {
    // What is recorded is a copy of the settings as offered, before a handler or a scripted answer
    // changes them.
    printDialogs_.push_back({owner, settings});
    if (printDialogHandler_) return printDialogHandler_(settings);
    if (printAnswers_.empty()) return false;
    std::optional<PrintSettings> answer = std::move(printAnswers_.front());
    printAnswers_.pop_front();
    // A scripted nullopt is a cancel. It uses up its entry and leaves `settings` as offered.
    if (!answer) return false;
    settings = *answer;
    return true;
}

// A printer whose pages are recorded into printedDocuments(): the paper the
// settings name (else 210 x 297 mm), turned as they say, less the margins
// they give, at 300 dots per inch.
class HeadlessHost::Printer : public PrinterContext {
  public:
    Printer(HeadlessHost& host, const PrintSettings& settings)
        : host_(host), outputFile_(settings.outputFile) {
        // Paper of A4 portrait with no margins gives 210 x 297 mm and 210 * 300 / 25.4 = 2480.3,
        // so 2480 x 3508 dots. Margins of 10 mm on each side give 190 x 277 mm, 2244 x 3272 dots.
        // Margins wider than the paper leave a 1 mm side, which is 12 dots.
        double width = settings.paperWidthMm > 0 ? settings.paperWidthMm : 210;
        double height = settings.paperHeightMm > 0 ? settings.paperHeightMm : 297;
        if (settings.orientation == PageOrientation::landscape) std::swap(width, height);
        if (settings.margins) {
            width -= settings.margins->left + settings.margins->right;
            height -= settings.margins->top + settings.margins->bottom;
        }
        widthMm_ = int(std::lround(std::max(width, 1.0)));
        heightMm_ = int(std::lround(std::max(height, 1.0)));
        width_ = int(std::lround(std::max(width, 1.0) * 300 / 25.4));
        height_ = int(std::lround(std::max(height, 1.0) * 300 / 25.4));
        // The context draws straight into page_. Anything drawn before startPage is cleared by it.
        dc_ = std::make_unique<RecordingContext>(host_.environment(), width_, height_, widthMm_,
                                                 heightMm_, &page_);
    }
    DeviceContext& dc() override { return *dc_; }
    int startDocument(const std::string& name) override {
        // One document at a time per context; a second start fails with EBUSY. The comma
        // expressions set errno and answer 0. On success the answer is the document's index + 1,
        // so it is never 0.
        if (document_) return errno = EBUSY, 0;
        if (host_.printDocumentError_ != 0) return errno = host_.printDocumentError_, 0;
        host_.printed_.push_back(
            {name, outputFile_, {}, false, width_, height_, widthMm_, heightMm_});
        document_ = host_.printed_.size();
        return int(document_);
    }
    int startPage() override {
        // A page needs an open document and no page already open; otherwise EINVAL.
        if (!document_ || pageOpen_) return errno = EINVAL, 0;
        pageOpen_ = true;
        page_.clear();
        return 1;
    }
    int endPage() override {
        if (!pageOpen_) return errno = EINVAL, 0;
        pageOpen_ = false;
        // The page is copied into the document before the handler runs. The count the handler gets
        // already includes it.
        std::vector<std::vector<DrawOp>>& pages = host_.printed_[document_ - 1].pages;
        pages.push_back(page_);
        page_.clear();
        if (host_.pagePrintedHandler_) host_.pagePrintedHandler_(pages.size());
        return 1;
    }
    int endDocument() override {
        if (!document_) return errno = EINVAL, 0;
        PrintedDocument& done = host_.printed_[document_ - 1];
        // The document is marked ended and the context is freed for another one before the output
        // file is written. A failed write answers 0 but leaves the document ended.
        done.ended = true;
        document_ = 0;
        // A file printed into is there afterwards, as a real printer's is;
        // what it holds is only a note of the pages.
        if (!outputFile_.empty()) {
            std::FILE* file = std::fopen(outputFile_.c_str(), "w");
            if (!file) return 0;
            std::fprintf(file, "headless print of %zu pages\n", done.pages.size());
            if (std::fclose(file) != 0) return 0;
        }
        return 1;
    }

  private:
    HeadlessHost& host_;
    std::string outputFile_;
    std::vector<DrawOp> page_;
    int width_ = 0, height_ = 0, widthMm_ = 0, heightMm_ = 0;
    std::unique_ptr<RecordingContext> dc_;
    std::size_t document_ = 0;  // index + 1 into printed_
    bool pageOpen_ = false;
};

std::unique_ptr<PrinterContext> HeadlessHost::createPrinterContext(const PrintSettings& s) {
    // With the printer off, nothing is recorded and errno is ENODEV.
    if (!printerAvailable_) {
        errno = ENODEV;
        return nullptr;
    }
    return std::make_unique<Printer>(*this, s);
}

// ---- Shell and system -------------------------------------------------------

bool HeadlessHost::shellExecute(std::string_view file, std::string_view parameters,
                                std::string_view folder, int showCommand) {
    shellCalls_.push_back(
        {std::string(file), std::string(parameters), std::string(folder), showCommand});
    return shellResult_;
}

bool HeadlessHost::moveToTrash(const std::string& path, std::string& error) {
    // Until setTrashFolder, every call fails with this message.
    if (trashFolder_.empty()) {
        error = "its file system has no trash";
        return false;
    }
    // A plain move into one folder: enough for a test to find the file, and
    // the real trash's own layout is the desktop's business.
    const std::filesystem::path from(path);
    // Only the file name is kept, so files of the same name from different folders land on the
    // same path in the trash.
    const std::filesystem::path to = std::filesystem::path(trashFolder_) / from.filename();
    std::error_code failure;
    std::filesystem::create_directories(trashFolder_, failure);
    // rename resets `failure`, so only its own outcome is reported.
    std::filesystem::rename(from, to, failure);
    if (failure) {
        error = failure.message();
        return false;
    }
    return true;
}

std::string HeadlessHost::specialFolder(int id) const {
    auto it = specialFolders_.find(id);
    // An unset id answers an empty string rather than a real folder.
    return it == specialFolders_.end() ? std::string() : it->second;
}

ColourRef HeadlessHost::systemColour(int index) const {
    // Only six indices have colours. Every other index answers 0, which is black.
    switch (index) {
        case COLOR_WINDOW:
            return rgb(255, 255, 255);
        case COLOR_WINDOWTEXT:
            return rgb(0, 0, 0);
        case COLOR_HIGHLIGHT:
            return rgb(0, 120, 215);
        case COLOR_BTNFACE:
            return rgb(240, 240, 240);
        case COLOR_GRAYTEXT:
            return rgb(109, 109, 109);
        case COLOR_BTNTEXT:
            return rgb(0, 0, 0);
        default:
            return 0;
    }
}

}  // namespace host::headless
