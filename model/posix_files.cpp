/*
 * Two POSIX helpers shared by saving: a loop that puts a whole buffer out through write(), and the
 * folder part of a path, split at its last slash.
 */
#include "model/posix_files.h"

#include <unistd.h>

#include <cerrno>

namespace penwick::posix {

bool writeAll(int fd, const unsigned char* data, std::size_t length) {
    while (length > 0) {
        const ssize_t written = ::write(fd, data, length);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        length -= static_cast<std::size_t>(written);
    }
    return true;
}

std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    // For "/notes" the slash is at 0, and substr(0, 0) would give an empty folder.
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace penwick::posix
