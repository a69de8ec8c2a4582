#include "app/page_lock.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "framework/platform/paths.h"
#include "model/posix_files.h"

namespace penwick {

namespace {

// The lock's name is a hash of the page's path: the path itself may be
// longer than a file name can be. FNV-1a is fixed, so every version of the
// program finds the same lock for a page.
std::uint64_t fnv1a(std::string_view text) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

// One page under every name it may be opened by: through links, "..", and
// relative to any folder.
std::string canonicalPath(const std::string& path) {
    std::error_code error;
    std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
    return error ? path : canonical.string();
}

bool sameFile(int fd, const std::string& path) {
    struct stat opened {
    }, named{};
    return ::fstat(fd, &opened) == 0 && ::stat(path.c_str(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

}  // namespace

std::string pageLockFolder() {
    ktString data = appDataFolder(true);
    if (data.isEmpty()) return {};
    std::string folder = std::string(data.view()) + "/page-locks";
    makePath(folder);
    return folder;
}

PageLock::PageLock(std::string folder) : folder_(std::move(folder)) {}

PageLock::~PageLock() {
    release();
}

std::string PageLock::lockFileFor(const std::string& path) const {
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.lock",
                  static_cast<unsigned long long>(fnv1a(canonicalPath(path))));
    return folder_ + "/" + name;
}

bool PageLock::take(const std::string& path) {
    if (folder_.empty()) {
        page_ = path;
        return true;
    }
    std::string lockFile = lockFileFor(path);
    if (fd_ >= 0 && lockFile == lockFile_) {
        page_ = path;
        return true;
    }
    // The holder removes its lock file as it lets go: a lock won on a file
    // no longer in the folder is nobody's, and the file is made again.
    for (int attempt = 0; attempt < 8; ++attempt) {
        int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) {
            // A data folder that takes no file cannot tell two programs
            // apart; the check of the page's file before a save still holds.
            release();
            page_ = path;
            return true;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const bool held = errno == EWOULDBLOCK;
            ::close(fd);
            if (held) return false;
            // A file system that keeps no locks (ENOLCK) tells nothing
            // either: as without a lock folder.
            release();
            page_ = path;
            return true;
        }
        if (!sameFile(fd, lockFile)) {
            ::close(fd);
            continue;
        }
        // The page's path, for a person who looks into the folder.
        std::string text = canonicalPath(path) + "\n";
        if (::ftruncate(fd, 0) == 0)
            posix::writeAll(fd, reinterpret_cast<const unsigned char*>(text.data()), text.size());
        release();
        fd_ = fd;
        lockFile_ = std::move(lockFile);
        page_ = path;
        return true;
    }
    return false;
}

void PageLock::release() {
    if (fd_ >= 0) {
        ::unlink(lockFile_.c_str());
        ::close(fd_);
    }
    fd_ = -1;
    lockFile_.clear();
    page_.clear();
}

}  // namespace penwick
