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
    // Taken before the read: a file another program replaces while it is
    // read differs from it, so this window never saves over that version.
    std::optional<PageIdentity> identity = identityOf(path);
    std::string error;
    if (view_->openPage(path, error)) {
        fileIdentity_ = std::move(identity);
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
    // The page this drawing goes to: its own file, unless another window has
    // it open or another program replaced it since this one read or wrote
    // it (also while this save wrote it). Then that file stays as it is,
    // and the drawing becomes a new page beside it.
    constexpr const char* kOpenElsewhere = "is open in another window";
    constexpr const char* kChangedElsewhere =
        "was changed by another program since it was opened here";
    std::string target = currentFile_;
    std::string leftAlone;
    const char* because = "";
    if (!target.empty()) {
        // The other window may have closed since the page opened here.
        if (readOnly_) setCurrentFile(currentFile_);
        if (readOnly_) {
            leftAlone = target;
            because = kOpenElsewhere;
        } else if (fileIdentity_ && changedSince(target, *fileIdentity_)) {
            leftAlone = target;
            because = kChangedElsewhere;
        }
    }
    for (;;) {
        bool claimed = false;
        if (!leftAlone.empty() && target == leftAlone) {
            std::string error;
            target = claimNewPage(std::string(folderOf(leftAlone, false).view()), now(), error);
            if (target.empty()) {
                reportSaveFailure(format("The sketch %s %s, and no new page can be made beside it",
                                         leftAlone.c_str(), because)
                                      .c_str(),
                                  error);
                return false;
            }
            claimed = true;
        }
        if (target.empty()) {
            if (!autoSave()) return saveAs();
            const std::string& book = sketchbookFolder();
            std::string error = "no documents folder is known";
            if (!book.empty()) {
                makePath(book);
                target = claimNewPage(book, now(), error);
            }
            if (target.empty()) {
                reportSaveFailure(
                    format("The Sketchbook folder %s takes no new page", book.c_str()).c_str(),
                    error);
                return false;
            }
            claimed = true;
        }
        IdentityCheckedFiles files(systemFileSystem(), claimed ? std::nullopt : fileIdentity_);
        // A page its owner made read-only is kept as it is; replacing it
        // needs only the folder's permission, so the file's own is asked
        // here.
        SaveResult saved = isReadOnlyFile(target)
                               ? SaveResult{false, "the file is read-only"}
                               : saveToFile(target, view_->page(), clientOf(*view_), files);
        if (!saved && files.changedDuringSave() && leftAlone.empty()) {
            leftAlone = target;
            because = kChangedElsewhere;
            continue;
        }
        if (!saved) {
            reportSaveFailureOf(target, saved.error);
            // A new page whose file stayed empty stays unclaimed: a later
            // save claims a name afresh rather than one another window may
            // have taken since.
            if (claimed) releaseClaimedPage(target);
            return false;
        }
        view_->markSaved();
        if (target != currentFile_) setCurrentFile(target);
        fileIdentity_ = files.written() ? files.written() : identityOf(target);
        if (!leftAlone.empty() && !endingSession_)
            messageBox(handle(),
                       format("The sketch %s %s. It is left as it is; this drawing is saved as a "
                              "new page, %s.",
                              leftAlone.c_str(), because, target.c_str())
                           .view(),
                       "", host::MB_OK | host::MB_ICONEXCLAMATION);
        return true;
    }
}

bool MainFrame::saveAs() {
    FileDialog dialog;
    std::string initial = liesIn(currentFile_, sketchbookFolder()) ? std::string() : currentFile_;
    if (dialog.run(false, "wnk", initial, host::OFN_OVERWRITEPROMPT | host::OFN_HIDEREADONLY,
                   kSaveFilter, handle(), sketchbookFolder()) != 1)
        return false;
    std::string chosen(dialog.result(0).view());
    if (chosen.empty()) return false;
    const bool page = saveFormatOf(chosen) == SaveFormat::Sketch;
    // Another window's page is that window's to write.
    if (page && (chosen != currentFile_ || readOnly_)) {
        PageLock probe(pageLockFolder());
        if (!probe.take(chosen)) {
            reportSaveFailureOf(chosen, "the page is open in another window");
            return false;
        }
    }
    SaveResult saved = saveToFile(chosen, view_->page(), clientOf(*view_));
    if (!saved) {
        reportSaveFailureOf(chosen, saved.error);
        return false;
    }
    // An export leaves the page as it was: its file still lacks the changes.
    if (page) {
        view_->markSaved();
        setCurrentFile(chosen);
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
    setCurrentFile(path);
    return true;
}

void MainFrame::newPage() {
    if (!saveQuery()) return;
    setCurrentFile("");
    view_->newPage();
}

void MainFrame::copyAsNew() {
    setCurrentFile("");
    view_->markModified();
}

void MainFrame::deletePermanently() {
    if (readOnly_) {
        messageBox(handle(),
                   format("The sketch %s is open in another window; it can be deleted there.",
                          currentFile_.c_str())
                       .view(),
                   "", host::MB_OK | host::MB_ICONEXCLAMATION);
        return;
    }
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
    setCurrentFile("");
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
    // From the page the person is on, also when the save query saves its
    // drawing as a new page beside it; a new page steps from where it was
    // saved.
    const std::string from = currentFile_;
    if (!saveQuery()) return;
    std::string reference = !from.empty()          ? from
                            : currentFile_.empty() ? newPageReference()
                                                   : currentFile_;
    // A page that cannot be read is reported and stepped over: one damaged
    // page does not hide the pages beyond it.
    for (;;) {
        std::string target = steppedPage(reference, step);
        if (target == reference || target == currentFile_ || !fileExists(target)) return;
        if (loadPage(target)) {
            setCurrentFile(target);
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
    // A page gone since the overview listed it is reported as unreadable.
    if (target == currentFile_ || !saveQuery()) return;
    if (loadPage(target)) setCurrentFile(target);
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
