/*
 * Keeps a crash copy of the modified page in the recovery folder, and offers leftover copies at
 * start-up. RecoveryCopy is driven by tick from idle work: edit counts and timestamps decide when
 * to snapshot the page and start a worker thread that saves it, and collect later joins that
 * worker on the same thread and takes its result. A lock file, taken before the first write and
 * held through an open descriptor, marks the copy as belonging to a live process. writeNow is the
 * synchronous path reached through a static pointer on fatal ends and at exit. offerRecoveryCopies
 * scans the folder, removes stale locks, and asks for each orphaned copy whether to restore,
 * discard or keep it.
 */
#include "app/recovery_copy.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "app/sketchbook.h"
#include "framework/error/error_report.h"
#include "framework/platform/paths.h"
#include "framework/platform/time.h"
#include "framework/text/format.h"
#include "host/dialogs.h"
#include "host/host.h"
#include "model/sketch_file.h"
#include "model/temporary_files.h"

namespace penwick {

namespace {

// A copy and its lock share the stem "<pid>-<ms>" and differ only in these suffixes; an unreadable
// copy gets the damaged suffix added after its own.
constexpr std::string_view kCopyExtension = ".wnk";
constexpr std::string_view kLockExtension = ".lock";
constexpr std::string_view kDamagedExtension = ".damaged";

// The single copy that the fatal hook and the atexit handler write; set through setForFatalReport.
RecoveryCopy* fatalCopy = nullptr;

// Does nothing once the pointer is cleared, so the atexit handler, which cannot be unregistered,
// stays harmless.
void writeFatalCopy() {
    if (fatalCopy) fatalCopy->writeNow();
}

// The program that wrote a copy is gone when nobody holds its lock. A
// second open of our own lock file does not get it either: locks belong to
// the open file, not the process.
bool ownerGone(const std::string& lockPath) {
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CLOEXEC);
    // Only a missing lock file counts as gone; any other open failure keeps the copy.
    if (fd < 0) return errno == ENOENT;
    // The lock is granted only if no other open file holds it, and is released again by the close
    // below.
    bool gone = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return gone;
}

// The toolkit's own box: the offer comes before the program's windows are
// in use.
int ask(host::Window owner, std::string_view text, std::uint32_t type) {
    return host::instance().messageBox(owner, text, "Penwick", type);
}

void removeQuietly(const std::string& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

// Expects `path` to end in `extension`: "/r/12-34.wnk" minus ".wnk" gives "/r/12-34".
std::string withoutExtension(const std::string& path, std::string_view extension) {
    return path.substr(0, path.size() - extension.size());
}

}  // namespace

std::string recoveryFolder() {
    ktString data = appDataFolder(true);
    if (data.isEmpty()) return {};
    std::string folder = std::string(data.view()) + "/recovery";
    makePath(folder);
    return folder;
}

RecoveryCopy::RecoveryCopy(std::string folder, RecoveryTiming timing)
    : folder_(std::move(folder)), timing_(timing) {
    // With no folder, path_ and lockPath_ stay empty, and tick and writeNow test that to do
    // nothing.
    if (folder_.empty()) return;
    // The process and its start tell this run's copy from every other's.
    std::string id =
        std::to_string(::getpid()) + "-" + std::to_string(std::int64_t(now() * 1000.0));
    path_ = folder_ + "/" + id + std::string(kCopyExtension);
    lockPath_ = folder_ + "/" + id + std::string(kLockExtension);
}

RecoveryCopy::~RecoveryCopy() {
    // Waits for the worker so that it never outlives the members it writes; the files stay, and
    // closing the descriptor releases the lock.
    collect(true);
    if (fatalCopy == this) setForFatalReport(nullptr);
    if (lockFd_ >= 0) ::close(lockFd_);
}

void RecoveryCopy::setForFatalReport(RecoveryCopy* copy) {
    fatalCopy = copy;
    setFatalEndHook(copy ? &writeFatalCopy : nullptr);
    // The toolkit ends the process with exit() when the display goes away
    // (the X server died, the session's connection broke): the drawing is
    // still in memory, and the copy is written on the way out. A clean end
    // has removed the copy and unregistered it long before.
    static const bool registered = std::atexit(writeFatalCopy) == 0;
    (void)registered;
}

void RecoveryCopy::tick(const CanvasView& view, std::int64_t nowMs) {
    if (path_.empty()) return;
    // Remembered for writeNow.
    view_ = &view;
    // Takes a finished write's result without blocking.
    collect(false);
    if (!view.isModified()) {
        // The page itself holds everything now: an older copy would only
        // mislead after a crash.
        if (!worker_.joinable() && onDisk_) removeCopy();
        seen_ = view.editCount();
        uncopiedSinceMs_.reset();
        return;
    }
    const std::int64_t edits = view.editCount();
    // On the first tick, or when the count moved, the still wait restarts, while uncopiedSinceMs_
    // keeps the oldest change the copy lacks.
    if (!seen_ || edits != *seen_) {
        lastChangeMs_ = nowMs;
        if (!uncopiedSinceMs_) uncopiedSinceMs_ = nowMs;
    }
    seen_ = edits;
    if (worker_.joinable()) return;
    if (copied_ && edits == *copied_) return;
    if (view.strokeInProgress()) return;
    // Between two strokes, a copy that lags too far behind is brought up to
    // date at once: someone drawing without a pause never rests long enough
    // for the still moment.
    const bool behind = uncopiedSinceMs_ && nowMs - *uncopiedSinceMs_ >= timing_.lagMs;
    if (!behind) {
        // For example, a last change at 10000 and a tick at 10800 give 800 < 1000, so the tick
        // waits.
        if (nowMs - lastChangeMs_ < timing_.stillMs) return;
        if (lastWriteStartMs_ && nowMs - *lastWriteStartMs_ < timing_.intervalMs) return;
    }
    startWrite(view, nowMs);
}

bool RecoveryCopy::ensureLock() {
    if (lockFd_ >= 0) return true;
    makePath(folder_);
    // Opened once and held until exitCleanly or destruction.
    lockFd_ = ::open(lockPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lockFd_ < 0) {
        lastError_ = std::strerror(errno);
        return false;
    }
    // Non-blocking: if another open file holds the lock, this fails rather than waits.
    if (::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
        lastError_ = std::strerror(errno);
        ::close(lockFd_);
        lockFd_ = -1;
        return false;
    }
    return true;
}

void RecoveryCopy::startWrite(const CanvasView& view, std::int64_t nowMs) {
    // Set before the lock attempt, so a failed lock still makes the still path wait an interval.
    lastWriteStartMs_ = nowMs;
    if (!ensureLock()) return;
    // The worker gets only a pointer into writing_, which stays in place until collect resets it
    // after the join.
    writing_ = view.page().snapshot();
    // Set at the start, so ticks at the same count start no second write; collect clears it if the
    // write fails.
    copied_ = view.editCount();
    uncopiedSinceMs_.reset();
    workerDone_.store(false, std::memory_order_relaxed);
    const Sketch* snapshot = &*writing_;
    worker_ = std::thread([this, snapshot] {
        SaveResult saved = saveSketchFile(path_, *snapshot);
        workerOk_ = saved.ok;
        workerError_ = saved.error;
        // The release pairs with the acquire in collect, so workerOk_ and workerError_ are visible
        // once done is seen.
        workerDone_.store(true, std::memory_order_release);
    });
}

void RecoveryCopy::collect(bool wait) {
    if (!worker_.joinable()) return;
    if (!wait && !workerDone_.load(std::memory_order_acquire)) return;
    worker_.join();
    if (workerOk_) {
        ++completed_;
        onDisk_ = true;
        lastWritten_ = std::move(writing_);
    } else {
        // The next still moment tries again; what the write would have held
        // is as old as its start, at the least.
        lastError_ = workerError_;
        copied_.reset();
        // The copy still lacks what it lacked when the write began: a write started at 40000 with
        // a later edit at 42000 sets this back to 40000.
        if (lastWriteStartMs_ && (!uncopiedSinceMs_ || *lastWriteStartMs_ < *uncopiedSinceMs_))
            uncopiedSinceMs_ = lastWriteStartMs_;
    }
    // The snapshot is dropped here, on this thread.
    writing_.reset();
}

void RecoveryCopy::removeCopy() {
    // Waiting first keeps a running write from recreating the file after the removal.
    collect(true);
    if (onDisk_) removeQuietly(path_);
    onDisk_ = false;
    copied_.reset();
    uncopiedSinceMs_.reset();
    lastWriteStartMs_.reset();
    lastWritten_.reset();
}

void RecoveryCopy::pageLeft() {
    removeCopy();
    // Forgetting the count makes the next page's first tick count as a change.
    seen_.reset();
}

void RecoveryCopy::exitCleanly() {
    removeCopy();
    // Without a view, a later writeNow from the atexit handler writes nothing.
    view_ = nullptr;
    if (lockFd_ >= 0) {
        // The lock file goes while it is still held, then the descriptor is closed.
        removeQuietly(lockPath_);
        ::close(lockFd_);
        lockFd_ = -1;
    }
}

bool RecoveryCopy::writeNow() {
    collect(true);
    if (path_.empty() || !view_ || !view_->isModified()) return false;
    const std::int64_t edits = view_->editCount();
    if (copied_ && edits == *copied_) return true;
    if (!ensureLock()) return false;
    // A synchronous save of the live page, not a snapshot.
    SaveResult saved = saveSketchFile(path_, view_->page());
    if (!saved) {
        lastError_ = saved.error;
        return false;
    }
    copied_ = edits;
    uncopiedSinceMs_.reset();
    onDisk_ = true;
    ++completed_;
    return true;
}

// ---- The offer at start-up --------------------------------------------------

namespace {

// On failure the claim is released, the user is told, and `page` is cleared; the default error
// text covers an empty sketchbook.
bool restoreAsPage(host::Window owner, const Sketch& sketch, const std::string& sketchbook,
                   double time, std::string& page) {
    std::string error = "no documents folder is known";
    if (!sketchbook.empty()) {
        makePath(sketchbook);
        page = claimNewPage(sketchbook, time, error);
    }
    if (!page.empty()) {
        SaveResult saved = saveSketchFile(page, sketch);
        if (saved) return true;
        error = saved.error;
        releaseClaimedPage(page);
    }
    ask(owner,
        format("The recovered drawing cannot be saved into the Sketchbook %s:\n%s\nIt "
               "is kept for the next start.",
               sketchbook.c_str(), error.c_str())
            .view(),
        host::MB_OK | host::MB_ICONHAND);
    page.clear();
    return false;
}

}  // namespace

RecoveryOffer offerRecoveryCopies(host::Window owner, const std::string& folder,
                                  const std::string& sketchbook, double time) {
    RecoveryOffer offer;
    if (folder.empty()) return offer;
    std::vector<std::string> copies;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::string name = entry.path().filename().string();
        if (!entry.is_regular_file(error) || isTemporaryName(name)) continue;
        // The lock of a program that ended before it wrote a copy.
        if (name.ends_with(kLockExtension)) {
            std::string lock = entry.path().string();
            // A lock with no copy beside it is removed once its owner is gone; a lock next to a
            // copy waits until that copy is handled.
            if (!fileExists(withoutExtension(lock, kLockExtension) + std::string(kCopyExtension)) &&
                ownerGone(lock))
                removeQuietly(lock);
            continue;
        }
        // Needs a stem before ".wnk", so a bare ".wnk" is skipped.
        if (name.size() <= kCopyExtension.size() ||
            name.compare(name.size() - kCopyExtension.size(), kCopyExtension.size(),
                         kCopyExtension) != 0)
            continue;
        std::string path = entry.path().string();
        // A copy whose lock is still held belongs to a running program, this one included.
        if (ownerGone(withoutExtension(path, kCopyExtension) + std::string(kLockExtension)))
            copies.push_back(path);
    }
    // Sorting by path makes the order of the offers independent of the listing order.
    std::sort(copies.begin(), copies.end());
    for (const std::string& path : copies) {
        std::string lock = withoutExtension(path, kCopyExtension) + std::string(kLockExtension);
        Sketch sketch;
        ReadResult read = loadSketchFile(path, sketch);
        if (!read) {
            // The rename keeps a later start from offering the copy again; if the rename fails,
            // the copy keeps its own name and is reported as such.
            std::string aside = path + std::string(kDamagedExtension);
            std::error_code renameError;
            std::filesystem::rename(path, aside, renameError);
            if (renameError) aside = path;
            offer.damaged.push_back(aside);
            ask(owner,
                format("A recovery copy of a drawing cannot be read (%s).\nIt is kept "
                       "as %s.",
                       read.error.c_str(), aside.c_str())
                    .view(),
                host::MB_OK | host::MB_ICONEXCLAMATION);
            removeQuietly(lock);
            continue;
        }
        ktString when;
        std::error_code timeError;
        // On error, the question says the copy's time is unknown.
        auto written = std::filesystem::last_write_time(path, timeError);
        if (!timeError) {
            auto system = std::chrono::file_clock::to_sys(written);
            when =
                formatTime(std::chrono::duration<double>(system.time_since_epoch()).count(), "%c");
        }
        int answer =
            ask(owner,
                format("Penwick ended without saving a drawing (%d shapes, copied %s).\n\nRestore "
                       "it as a new page in the Sketchbook?\nYes restores it, No discards it, "
                       "Cancel keeps it for the next start.",
                       int(read.shapeCount), when.isEmpty() ? "at an unknown time" : when.c_str())
                    .view(),
                host::MB_YESNOCANCEL | host::MB_ICONQUESTION);
        if (answer == host::IDYES) {
            std::string page;
            // A failed restore keeps the copy and its lock for the next start.
            if (!restoreAsPage(owner, sketch, sketchbook, time, page)) continue;
            offer.restoredPages.push_back(page);
        } else if (answer == host::IDNO) {
            ++offer.discarded;
        } else {
            // Cancel, or any other answer, keeps both files.
            continue;
        }
        removeQuietly(path);
        removeQuietly(lock);
    }
    return offer;
}

}  // namespace penwick
