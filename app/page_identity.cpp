#include "app/page_identity.h"

#include <sys/stat.h>

namespace penwick {

// FIXME: a file rewritten in place within one tick of a file system whose
// times are coarse, to the same size, looks unchanged; a hash of the bytes
// would tell.
std::optional<PageIdentity> identityOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return PageIdentity{std::uint64_t(info.st_dev), std::uint64_t(info.st_ino),
                        std::int64_t(info.st_size), std::int64_t(info.st_mtim.tv_sec),
                        std::int64_t(info.st_mtim.tv_nsec)};
}

}  // namespace penwick
