#pragma once
// What tells one state of a page's file from another without reading it:
// its device, inode, size and modification time to the nanosecond. Another
// program that replaces the file (a second window, a sync tool, a restored
// backup) changes at least one of them, so a page is never saved over a
// file that changed since this program read or wrote it.

#include <cstdint>
#include <optional>
#include <string>

namespace penwick {

struct PageIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;
    bool operator==(const PageIdentity&) const = default;
};

// The identity of the file at `path` (through a link, as a save replaces
// what the link points to); none when there is no such file.
std::optional<PageIdentity> identityOf(const std::string& path);

}  // namespace penwick
