/*
 * Turns requested page paths into thumbnails on one thread of its own, from the cache when it
 * holds them and otherwise by drawing. The constructor starts the thread. request and
 * forgetRequests fill or empty a deque under one mutex, and work takes pages from its front.
 * Results wait in a vector until takeFinished swaps them out. drawing_ counts the page worked on
 * outside the lock, so busy stays true between taking a request and posting its result.
 */
#include "app/thumbnail_worker.h"

#include <algorithm>
#include <utility>

#include "render/band_workers.h"

namespace penwick {

// thread_ is declared last, so every other member exists before work runs.
ThumbnailWorker::ThumbnailWorker(std::string cacheFolder)
    : cacheFolder_(std::move(cacheFolder)), thread_([this] { work(); }) {}

ThumbnailWorker::~ThumbnailWorker() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        pending_.clear();
    }
    wake_.notify_all();
    thread_.join();
}

void ThumbnailWorker::request(const std::string& page) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Dropping any earlier copy keeps one entry per page: pending b,a plus request(a) gives
        // a,b.
        pending_.erase(std::remove(pending_.begin(), pending_.end(), page), pending_.end());
        pending_.push_front(page);
    }
    wake_.notify_one();
}

void ThumbnailWorker::forgetRequests() {
    std::lock_guard<std::mutex> lock(mutex_);
    pending_.clear();
}

std::vector<ThumbnailWorker::Finished> ThumbnailWorker::takeFinished() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Finished> done;
    done.swap(finished_);
    return done;
}

bool ThumbnailWorker::busy() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return !pending_.empty() || drawing_ > 0 || !finished_.empty();
}

void ThumbnailWorker::work() {
    // The drawing stays on this thread: the program's shared pool serves the
    // window.
    BandWorkers one(1);
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
        if (stopping_) return;
        std::string page = std::move(pending_.front());
        pending_.pop_front();
        ++drawing_;
        // Unlocked while reading or drawing, so that request and takeFinished never wait for a
        // page.
        lock.unlock();
        Thumbnail made;
        try {
            const ThumbnailFiles files = thumbnailFilesFor(page, cacheFolder_);
            made = cachedThumbnail(page, files);
            if (made.state == ThumbnailState::missing) made = drawThumbnail(page, files, one);
        } catch (const std::bad_alloc&) {
            made.state = ThumbnailState::failed;
        }
        lock.lock();
        --drawing_;
        finished_.push_back({std::move(page), std::move(made)});
    }
}

}  // namespace penwick
