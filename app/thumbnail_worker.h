#pragma once
// Draws the thumbnails of pages on a thread of its own, the page asked for
// last first, so that the user-interface thread never waits for a page to
// be read or drawn. The window asks with `request` and collects what is
// done with `takeFinished` (on its timer); both from one thread.

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/thumbnail_cache.h"

namespace penwick {

class ThumbnailWorker {
  public:
    // Thumbnails are written into `cacheFolder` (thumbnailCacheFolder()).
    explicit ThumbnailWorker(std::string cacheFolder);
    // Waits for the page being drawn, if any, and drops the rest.
    ~ThumbnailWorker();
    ThumbnailWorker(const ThumbnailWorker&) = delete;
    ThumbnailWorker& operator=(const ThumbnailWorker&) = delete;

    // The page's thumbnail is drawn next (a page asked for again moves to
    // the front of the queue).
    void request(const std::string& page);
    // Drops every page not yet begun (what scrolled out of sight).
    void forgetRequests();

    struct Finished {
        std::string page;
        Thumbnail thumbnail;
    };
    std::vector<Finished> takeFinished();
    // Pages asked for and not yet taken back.
    bool busy() const;

  private:
    void work();

    const std::string cacheFolder_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::string> pending_;
    std::vector<Finished> finished_;
    int drawing_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace penwick
