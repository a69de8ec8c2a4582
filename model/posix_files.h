#pragma once
// The small POSIX file helpers that saving and the page files share; for
// model/ only.

#include <cstddef>
#include <string>

namespace penwick::posix {

// Writes all `length` bytes to the descriptor, again after a short write
// and after an interrupted one (EINTR). False, with errno set by write(),
// when it fails.
bool writeAll(int fd, const unsigned char* data, std::size_t length);

// The folder a file of this path lies in: the path up to its last "/", "/"
// for a file in the root and "." for a bare name.
std::string folderOf(const std::string& path);

}  // namespace penwick::posix
