// The main window's page and file commands: the save query, save and save
// as, open, new, copy as new, delete, and paging through the Sketchbook.
#include <filesystem>
#include <system_error>

#include "app/main_frame.h"
#include "app/page_file.h"
#include "app/page_order.h"
#include "app/page_overview.h"
#include "app/sketchbook.h"
#include "app/thumbnail_cache.h"
#include "framework/controls/message_box.h"
#include "framework/platform/file_dialog.h"
#include "framework/platform/paths.h"
#include "framework/platform/time.h"
#include "framework/text/format.h"
#include "framework/text/path_names.h"
#include "host/dialogs.h"
#include "host/host.h"

namespace penwick {

namespace {

constexpr std::string_view kOpenFilter = "Penwick Files (*.wnk)|*.wnk|All Files|*.*||";
constexpr std::string_view kSaveFilter =
    "Penwick Files (*.wnk)|*.wnk|Scalable Vector Graphics (*.svg)|*.svg;*.svgz|All Files|*.*||";

// The reference for paging from a page without a file: a name never made,
// which gives the Sketchbook's folder and the pages' extension.
std::string newPageReference() {
    return sketchbookFolder() + "/-.wnk";
}

ClientRect clientOf(const CanvasView& view) {
    host::Rect r = host::instance().clientRect(view.handle());
    return {r.left, r.top, r.right, r.bottom};
}

}  // namespace

bool MainFrame::loadPage(const std::string& path) {
    std::string error;
    if (view_->openPage(path, error)) {
        fileIdentity_ = identityOf(path);
        return true;
    }
    std::string text =
        format("The sketch %s cannot be opened:\n%s", path.c_str(), error.c_str()).c_str();
    if (started_)
        messageBox(handle(), text, "", host::MB_OK | host::MB_ICONEXCLAMATION);
    else
        startupReports_.push_back(text);
    return false;
}

void MainFrame::reportSaveFailure(const std::string& what, const std::string& reason) {
    // As the session ends nobody can answer a box; the recovery copy keeps
    // the page instead.
    if (endingSession_) return;
    messageBox(
        handle(),
        format("%s:\n%s\nThe page stays open with its changes.", what.c_str(), reason.c_str())
            .view(),
        "", host::MB_OK | host::MB_ICONHAND);
}

void MainFrame::reportSaveFailureOf(const std::string& path, const std::string& reason) {
    reportSaveFailure(format("The sketch cannot be saved as %s", path.c_str()).c_str(), reason);
}

bool MainFrame::saveQuery() {
    if (!view_->isModified()) return true;
    // A page is left only once its file holds it: a save that was an SVG
    // export keeps it here.
    if (autoSave()) return save() && !view_->isModified();
    std::string name(currentFile_.empty() ? std::string_view() : fileNameOf(currentFile_));
    switch (messageBox(handle(), format("Save changes to %s?", name.c_str()).view(), "",
                       host::MB_YESNOCANCEL)) {
        case host::IDYES:
            return save() && !view_->isModified();
        case host::IDNO:
            return true;
        default:
            return false;
    }
}

bool MainFrame::save() {
    bool claimed = false;
    // Another program replaced the page since this one read or wrote it:
    // its file stays as it is, and this drawing becomes a new page beside it.
    std::string replaced;
    if (!currentFile_.empty() && fileIdentity_) {
        const std::optional<PageIdentity> now = identityOf(currentFile_);
        if (now && *now != *fileIdentity_) {
            replaced = currentFile_;
            std::string error;
            currentFile_ =
                claimNewPage(std::string(folderOf(replaced, false).view()), penwick::now(), error);
            if (currentFile_.empty()) {
                currentFile_ = replaced;
                reportSaveFailure(format("The sketch %s was changed by another program, and no "
                                         "new page can be made beside it",
                                         replaced.c_str())
                                      .c_str(),
                                  error);
                return false;
            }
            claimed = true;
        }
    }
    if (currentFile_.empty()) {
        if (!autoSave()) return saveAs();
        const std::string& book = sketchbookFolder();
        std::string error = "no documents folder is known";
        if (!book.empty()) {
            makePath(book);
            currentFile_ = claimNewPage(book, now(), error);
        }
        if (currentFile_.empty()) {
            reportSaveFailure(
                format("The Sketchbook folder %s takes no new page", book.c_str()).c_str(), error);
            return false;
        }
        claimed = true;
    }
    // A page its owner made read-only is kept as it is; replacing it needs
    // only the folder's permission, so the file's own is asked here.
    SaveResult saved = isReadOnlyFile(currentFile_)
                           ? SaveResult{false, "the file is read-only"}
                           : saveToFile(currentFile_, view_->page(), clientOf(*view_));
    if (!saved) {
        reportSaveFailureOf(currentFile_, saved.error);
        // A new page whose file stayed empty stays new: a later save claims
        // a name afresh rather than one another window may have taken since.
        if (claimed && releaseClaimedPage(currentFile_)) currentFile_.clear();
        if (!replaced.empty()) currentFile_ = replaced;
        return false;
    }
    view_->markSaved();
    fileIdentity_ = identityOf(currentFile_);
    if (!replaced.empty() && !endingSession_)
        messageBox(handle(),
                   format("The sketch %s was changed by another program since it was opened "
                          "here. It is left as it is; this drawing is saved as a new page, %s.",
                          replaced.c_str(), currentFile_.c_str())
                       .view(),
                   "", host::MB_OK | host::MB_ICONEXCLAMATION);
    return true;
}

bool MainFrame::saveAs() {
    FileDialog dialog;
    std::string initial = liesIn(currentFile_, sketchbookFolder()) ? std::string() : currentFile_;
    if (dialog.run(false, "wnk", initial, host::OFN_OVERWRITEPROMPT | host::OFN_HIDEREADONLY,
                   kSaveFilter, handle(), sketchbookFolder()) != 1)
        return false;
    std::string chosen(dialog.result(0).view());
    if (chosen.empty()) return false;
    SaveResult saved = saveToFile(chosen, view_->page(), clientOf(*view_));
    if (!saved) {
        reportSaveFailureOf(chosen, saved.error);
        return false;
    }
    // An export leaves the page as it was: its file still lacks the changes.
    if (saveFormatOf(chosen) == SaveFormat::Sketch) {
        view_->markSaved();
        currentFile_ = chosen;
        fileIdentity_ = identityOf(chosen);
    }
    return true;
}

bool MainFrame::open(const std::string& given) {
    if (!saveQuery()) return false;
    // Absolute, so that paging and the Sketchbook know its folder.
    std::string path = given.empty() ? given : std::string(fullPath(given).view());
    if (path.empty()) {
        FileDialog dialog;
        if (dialog.run(true, "wnk", "", host::OFN_HIDEREADONLY | host::OFN_FILEMUSTEXIST,
                       kOpenFilter, handle(), sketchbookFolder()) != 1)
            return false;
        path = dialog.result(0).view();
        if (path.empty()) return false;
    }
    if (!loadPage(path)) return false;
    currentFile_ = path;
    return true;
}

void MainFrame::newPage() {
    if (!saveQuery()) return;
    currentFile_.clear();
    view_->newPage();
}

void MainFrame::copyAsNew() {
    currentFile_.clear();
    view_->markModified();
}

void MainFrame::deletePermanently() {
    // No is the default: one Return never deletes a page.
    constexpr std::uint32_t kQuestion = host::MB_YESNO | host::MB_DEFBUTTON2;
    if (messageBox(handle(), "Permanently delete this picture?", "", kQuestion) != host::IDYES)
        return;
    // The page to show next, found while the page is still in its folder.
    std::string target = currentFile_.empty() ? "" : steppedPage(currentFile_, +1);
    if (target == currentFile_) target.clear();
    if (!currentFile_.empty() && !removePage(currentFile_)) return;
    // The steps go with the page: none brings its drawing back.
    view_->newPage();
    if (currentFile_.empty()) return;
    if (target.empty()) {
        std::vector<std::string> pages = pagesInOrder(sketchbookFolder(), ".wnk");
        if (!pages.empty()) target = sketchbookFolder() + "/" + pages.back();
    }
    currentFile_.clear();
    if (!target.empty() && fileExists(target)) open(target);
}

bool MainFrame::removePage(const std::string& path) {
    // Into the desktop's trash, from where the file manager restores it.
    std::string reason;
    if (host::instance().moveToTrash(path, reason)) return true;
    // A file system without a trash: only a second yes deletes for good.
    constexpr std::uint32_t kQuestion =
        host::MB_YESNO | host::MB_DEFBUTTON2 | host::MB_ICONEXCLAMATION;
    if (messageBox(handle(),
                   format("The sketch %s cannot be moved to the Trash (%s).\nDelete it "
                          "permanently? It cannot be restored.",
                          path.c_str(), reason.c_str())
                       .view(),
                   "", kQuestion) != host::IDYES)
        return false;
    std::error_code error;
    if (!std::filesystem::remove(path, error) && error) {
        // The person learns that the file is still there; the page stays.
        messageBox(
            handle(),
            format("The sketch %s cannot be deleted:\n%s", path.c_str(), error.message().c_str())
                .view(),
            "", host::MB_OK | host::MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

void MainFrame::stepPage(int step) {
    if (!saveQuery()) return;
    std::string reference = currentFile_.empty() ? newPageReference() : currentFile_;
    // A page that cannot be read is reported and stepped over: one damaged
    // page does not hide the pages beyond it.
    for (;;) {
        std::string target = steppedPage(reference, step);
        if (target == reference || target == currentFile_ || !fileExists(target)) return;
        if (loadPage(target)) {
            currentFile_ = target;
            return;
        }
        reference = target;
    }
}

void MainFrame::showPageOverview() {
    const std::string& book = sketchbookFolder();
    const std::vector<std::string> names =
        book.empty() ? std::vector<std::string>() : pagesInOrder(book, ".wnk");
    if (names.empty()) {
        host::instance().beep(host::MB_ICONHAND);
        return;
    }
    std::vector<std::string> pages;
    pages.reserve(names.size());
    for (const std::string& name : names)
        pages.push_back(book + "/" + name);
    const std::size_t open =
        liesIn(currentFile_, book) ? indexOfPage(names, fileNameOf(currentFile_)) : names.size();
    PageOverview overview(std::move(pages), open < names.size() ? int(open) : -1,
                          thumbnailCacheFolder());
    if (!overview.create(handle()) || overview.runModal(handle()) != host::IDOK) return;
    // As paging: the page is left only through the save query, and one
    // that cannot be read is reported and the open page stays.
    const std::string target = book + "/" + names[std::size_t(overview.chosen())];
    if (target == currentFile_ || !saveQuery() || !fileExists(target)) return;
    if (loadPage(target)) currentFile_ = target;
}

void MainFrame::firstOrLastPage(bool last) {
    if (!saveQuery()) return;
    // The folder's own order is none on Linux: the order of paging.
    std::vector<std::string> pages = pagesInOrder(sketchbookFolder(), ".wnk");
    if (pages.empty()) return;
    std::string target = sketchbookFolder() + "/" + (last ? pages.back() : pages.front());
    if (target != currentFile_ && fileExists(target)) open(target);
}

}  // namespace penwick
