#pragma once
// Listing a folder by a wildcard pattern, and the n-th file of a listing.

#include <cstdint>
#include <vector>

#include "framework/text/string.h"

namespace penwick {

struct FileEntry {
    ktString name;  // the name only, without the folder
    bool isFolder = false;
    bool isReadOnly = false;
    double modified = 0;  // seconds since 1970
    std::int64_t size = 0;
};

// The entries of the pattern's folder whose names match its last part
// ("/sketches/*.wnk"; wildcards as wildcardMatch, ignoring case), without
// "." and "..", sorted by name in byte order so that the order does not
// depend on the file system. Empty when the folder cannot be read.
std::vector<FileEntry> listFiles(std::string_view pattern);

// The listing without folders; i counts from the end when negative (-1 is
// the last). The pattern's folder followed by the i-th name, or empty when
// out of range.
ktString nthFile(std::string_view pattern, int i);

}  // namespace penwick
