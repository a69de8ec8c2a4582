#pragma once
// What tells one state of a page's file from another: its device, inode,
// size and modification time to the nanosecond. Another program that
// replaces the file (a second window, a sync tool, a restored backup)
// changes at least one of them, so a page is never saved over a file that
// changed since this program read or wrote it. Only a file rewritten in
// place, to the same size, within one tick of the file system's clock keeps
// all of them; for a file that young the bytes' checksum is kept too.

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
    // The CRC-32 of the bytes, for a file modified so recently that a
    // rewrite could still keep its time; none otherwise.
    std::optional<std::uint32_t> bytesChecksum;
};

// The identity of the file at `path` (through a link, as a save replaces
// what the link points to); none when there is no such file.
std::optional<PageIdentity> identityOf(const std::string& path);

// The file at `path` is no longer the one `known` describes. A file that is
// gone has not changed in this sense: saving there writes no one's page.
bool changedSince(const std::string& path, const PageIdentity& known);

}  // namespace penwick
