#pragma once
// One program at a time has a page open for writing. The program that
// opened a page holds an advisory lock (flock) on a small file in the data
// folder named after the page's path; the kernel lets it go however the
// program ends, so a crash never leaves a page locked. A second window asked
// to open the page gets no lock and opens it read-only.

#include <string>

namespace penwick {

// The folder of the page locks: the program's data folder followed by
// "/page-locks" (made); empty when there is no data folder.
std::string pageLockFolder();

class PageLock {
  public:
    // Locks are made in `folder`; an empty folder makes every page free to
    // take (nothing can tell two programs apart then).
    explicit PageLock(std::string folder);
    ~PageLock();
    PageLock(const PageLock&) = delete;
    PageLock& operator=(const PageLock&) = delete;

    // Holds the page at `path`, letting go of the one held before; false
    // when another program (or another window of this one) holds it, and
    // then the page held before stays held.
    bool take(const std::string& path);
    // Lets go of the page held, if any.
    void release();
    // The page held (as given to take), or empty.
    const std::string& page() const { return page_; }

  private:
    std::string lockFileFor(const std::string& path) const;

    std::string folder_;
    std::string page_;
    std::string lockFile_;
    int fd_ = -1;
};

}  // namespace penwick
