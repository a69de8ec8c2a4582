/*
 * Describes a file's state with stat (device, inode, size, modification time), adding a CRC-32 of
 * its bytes only when its time lies within 2 s of now. changedSince compares a stored identity
 * with the file's present one. IdentityCheckedFiles passes every call to the wrapped file system
 * and, before the rename, makes that check again against the target; it then keeps the identity of
 * the temporary file it renamed into place.
 */
#include "app/page_identity.h"

#include <cstdio>
#include <ctime>
#include <memory>

#include <sys/stat.h>
#include <zlib.h>

namespace penwick {

namespace {

// The coarsest clock of a file system a Sketchbook may live on (FAT keeps
// times to 2 s); a file older than that has a time no rewrite can keep.
constexpr std::int64_t kCoarsestTickNs = 2'000'000'000;

std::int64_t nanoseconds(std::int64_t seconds, std::int64_t nanos) {
    return seconds * 1'000'000'000 + nanos;
}

bool youngerThanATick(const struct stat& info) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // For example, a file modified 1.5 s ago gives 1.5e9 ns < 2e9 ns, so it is young and gets a
    // checksum.
    return nanoseconds(now.tv_sec, now.tv_nsec) -
               nanoseconds(info.st_mtim.tv_sec, info.st_mtim.tv_nsec) <
           kCoarsestTickNs;
}

std::optional<std::uint32_t> checksumOf(const std::string& path) {
    // The unique_ptr closes the file on every return.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rbe"),
                                                         &std::fclose);
    if (!file) return std::nullopt;
    uLong crc = ::crc32(0, nullptr, 0);
    unsigned char buffer[1 << 16];
    // The loop reads 64 KiB at a time and stops at the end of the file or at an error; ferror then
    // tells the two apart.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0;)
        crc = ::crc32(crc, buffer, uInt(n));
    if (std::ferror(file.get())) return std::nullopt;
    return std::uint32_t(crc);
}

std::optional<PageIdentity> statOf(const std::string& path, struct stat& info) {
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    // The checksum starts empty; identityOf adds it only for a young regular file.
    return PageIdentity{std::uint64_t(info.st_dev),         std::uint64_t(info.st_ino),
                        std::int64_t(info.st_size),         std::int64_t(info.st_mtim.tv_sec),
                        std::int64_t(info.st_mtim.tv_nsec), std::nullopt};
}

bool sameStat(const PageIdentity& a, const PageIdentity& b) {
    return a.device == b.device && a.inode == b.inode && a.size == b.size &&
           a.modifiedSeconds == b.modifiedSeconds && a.modifiedNanoseconds == b.modifiedNanoseconds;
}

}  // namespace

std::optional<PageIdentity> identityOf(const std::string& path) {
    struct stat info {};
    std::optional<PageIdentity> identity = statOf(path, info);
    // Only regular files are read for a checksum.
    if (identity && S_ISREG(info.st_mode) && youngerThanATick(info))
        identity->bytesChecksum = checksumOf(path);
    return identity;
}

bool changedSince(const std::string& path, const PageIdentity& known) {
    struct stat info {};
    const std::optional<PageIdentity> now = statOf(path, info);
    // A file that stat cannot reach counts as unchanged.
    if (!now) return false;
    if (!sameStat(*now, known)) return true;
    // When a checksum was kept and the file cannot be read now, the empty result differs from it,
    // so the file counts as changed.
    return known.bytesChecksum && checksumOf(path) != known.bytesChecksum;
}

bool IdentityCheckedFiles::rename(const std::string& from, const std::string& to,
                                  std::string& error) {
    // A refusal sets changed_, so the caller can tell this failure from any other save error.
    if (known_ && changedSince(to, *known_)) {
        changed_ = true;
        error = "another program changed the file while it was being saved";
        return false;
    }
    // Taken from the temporary before the rename: a rename keeps the inode, and afterwards the
    // target's name could already name another program's file.
    std::optional<PageIdentity> renamed = identityOf(from);
    if (!files_.rename(from, to, error)) return false;
    written_ = std::move(renamed);
    return true;
}

}  // namespace penwick
