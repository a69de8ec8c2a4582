#pragma once
// The desktop's shared cache of thumbnails, as the file manager keeps it:
// $XDG_CACHE_HOME/thumbnails (or ~/.cache/thumbnails), a folder per size
// ("normal", 128 pixels; "large", 256), each thumbnail a PNG named by the MD5
// of its file's URI and holding that URI and the file's time of change
// (the text chunks Thumb::URI and Thumb::MTime): a thumbnail whose time
// differs is stale. A page that cannot be read gets a failure entry under
// fail/penwick-VERSION/, so that no program tries it again until it
// changes. Files are written under a temporary name in their folder with
// mode 0600 and renamed into place, folders made with mode 0700.
//
// Nothing here touches a window: the drawing and writing may run on any
// thread (app/thumbnail_worker.h runs them off the user-interface thread).

#include <cstdint>
#include <string>
#include <string_view>

#include "render/band_workers.h"
#include "render/pixel_buffer.h"

namespace penwick {

// The side of the thumbnails in the "normal" folder, which the overview
// shows; the drawing is fitted whole into a square of it.
inline constexpr int kNormalThumbnailSide = 128;

// "file://" and the absolute path, bytes other than letters, digits and
// -._~!$&'()*+,=:@/ written as %XX (upper-case hex), as GLib writes it.
std::string fileUri(std::string_view absolutePath);

// $XDG_CACHE_HOME/thumbnails when it is set to an absolute path, else
// $HOME/.cache/thumbnails; empty when neither is known.
std::string thumbnailCacheFolder();

// Where the cache keeps what it knows of one file.
struct ThumbnailFiles {
    std::string uri;
    std::string normal;   // the 128-pixel thumbnail
    std::string failure;  // this program's failure entry
};
ThumbnailFiles thumbnailFilesFor(const std::string& page, const std::string& cacheFolder);

enum class ThumbnailState {
    fresh,   // the picture is the page's as it is now
    failed,  // the page, as it is now, cannot be read
    missing  // nothing, or something stale or damaged: it must be drawn
};

struct Thumbnail {
    ThumbnailState state = ThumbnailState::missing;
    PixelBuffer picture;  // fresh only
    // The page's time of change (seconds since 1970) the answer is for; -1
    // when the page is gone.
    std::int64_t mtime = -1;
};

// The page's time of change in whole seconds, or -1 when it is not there.
std::int64_t pageMtime(const std::string& page);

// What the cache holds for the page: its thumbnail when one of this time
// of change and URI, no larger than the normal size, is there; a failure
// when this program's entry for it is; else missing. Only regular files of
// at most 4 MiB are read from the cache.
Thumbnail cachedThumbnail(const std::string& page, const ThumbnailFiles& files);

// Reads the page, draws its thumbnail with Penwick's rasterizer on
// `workers`, and writes it into the cache; a page that cannot be read gets
// the failure entry instead. Nothing is written for a page whose time of
// change is this second (or later), or that changed while it was read. The
// answer holds the page's picture (or failure) also when the cache is not
// written.
Thumbnail drawThumbnail(const std::string& page, const ThumbnailFiles& files, BandWorkers& workers);

}  // namespace penwick
