#include "app/thumbnail_cache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "framework/platform/version.h"
#include "framework/text/md5.h"
#include "model/drawing_fit.h"
#include "model/sketch.h"
#include "model/sketch_file.h"
#include "model/temporary_files.h"
#include "render/png_file.h"
#include "render/sketch_drawing.h"

namespace penwick {

namespace {

constexpr std::string_view kUriKey = "Thumb::URI";
constexpr std::string_view kMtimeKey = "Thumb::MTime";
// Larger files in the cache are none of ours and not read.
constexpr off_t kMaxThumbnailBytes = 4 << 20;

bool plainInUri(unsigned char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("-._~!$&'()*+,=:@/").find(char(c)) != std::string_view::npos;
}

// Makes the folder and those above it that are missing, each for its owner
// only.
bool makeFolders(const std::string& folder) {
    for (std::size_t at = 1; at <= folder.size(); ++at) {
        if (at < folder.size() && folder[at] != '/') continue;
        const std::string part = folder.substr(0, at);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return true;
}

std::string folderOfFile(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// Writes the bytes under a temporary name beside `path`, for its owner
// only, and renames them into place: a reader sees the old file or the new
// one, never a part.
bool writeAtomically(const std::string& path, const std::vector<unsigned char>& bytes) {
    const std::string folder = folderOfFile(path);
    if (bytes.empty() || !makeFolders(folder)) return false;
    const std::string temporary = folder + "/" + newTemporaryName();
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = fchmod(fd, 0600) == 0;
    for (std::size_t at = 0; ok && at < bytes.size();) {
        const ssize_t wrote = write(fd, bytes.data() + at, bytes.size() - at);
        if (wrote < 0 && errno == EINTR) continue;
        ok = wrote > 0;
        if (ok) at += std::size_t(wrote);
    }
    ok = close(fd) == 0 && ok;
    ok = ok && rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) unlink(temporary.c_str());
    return ok;
}

// Reads a regular file of at most kMaxThumbnailBytes. Anything else under
// the name (a FIFO, a device, a link) is refused without waiting on it.
bool readSmallFile(const std::string& path, std::vector<unsigned char>& bytes) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat s {};
    bool ok = fstat(fd, &s) == 0 && S_ISREG(s.st_mode) && s.st_size > 0 &&
              s.st_size <= kMaxThumbnailBytes;
    if (ok) {
        bytes.resize(std::size_t(s.st_size));
        std::size_t at = 0;
        while (at < bytes.size()) {
            const ssize_t got = read(fd, bytes.data() + at, bytes.size() - at);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            at += std::size_t(got);
        }
        ok = at == bytes.size();
    }
    close(fd);
    return ok;
}

// The picture of a cache file whose URI and time of change are the page's.
// A picture larger than the normal size is none of a normal thumbnail's:
// it counts as missing and the page is drawn again.
bool readEntry(const std::string& path, const std::string& uri, std::int64_t mtime,
               PixelBuffer& picture) {
    std::vector<unsigned char> bytes;
    std::vector<PngText> texts;
    if (!readSmallFile(path, bytes) || !decodePng(bytes.data(), bytes.size(), picture, texts))
        return false;
    if (picture.width() > kNormalThumbnailSide || picture.height() > kNormalThumbnailSide)
        return false;
    bool uriMatches = false;
    bool mtimeMatches = false;
    for (const PngText& t : texts) {
        if (t.key == kUriKey) uriMatches = t.text == uri;
        if (t.key == kMtimeKey) mtimeMatches = t.text == std::to_string(mtime);
    }
    return uriMatches && mtimeMatches;
}

std::vector<PngText> entryTexts(const ThumbnailFiles& files, std::int64_t mtime) {
    return {{std::string(kUriKey), files.uri},
            {std::string(kMtimeKey), std::to_string(mtime)},
            {"Software", "Penwick"}};
}

// The failure entry: a picture of one white pixel with the page's texts.
void writeFailure(const ThumbnailFiles& files, std::int64_t mtime) {
    PixelBuffer dot;
    if (!dot.allocate(1, 1, PixelFormat::rgb32(), 0, 0)) return;
    dot.row(0)[0] = dot.row(0)[1] = dot.row(0)[2] = 0xFF;
    BandWorkers one(1);
    writeAtomically(files.failure, withPngText(encodePng(dot, one), entryTexts(files, mtime)));
}

}  // namespace

std::string fileUri(std::string_view absolutePath) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (char c : absolutePath) {
        const auto byte = static_cast<unsigned char>(c);
        if (plainInUri(byte)) {
            uri += c;
        } else {
            uri += '%';
            uri += kHex[byte >> 4];
            uri += kHex[byte & 15];
        }
    }
    return uri;
}

std::string thumbnailCacheFolder() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache && cache[0] == '/') return std::string(cache) + "/thumbnails";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.cache/thumbnails";
    return {};
}

ThumbnailFiles thumbnailFilesFor(const std::string& page, const std::string& cacheFolder) {
    ThumbnailFiles files;
    files.uri = fileUri(page);
    if (cacheFolder.empty()) return files;
    const std::string name = md5Hex(files.uri) + ".png";
    files.normal = cacheFolder + "/normal/" + name;
    files.failure = cacheFolder + "/fail/penwick-" +
                    std::string(versionRecord().productVersion.view()) + "/" + name;
    return files;
}

std::int64_t pageMtime(const std::string& page) {
    struct stat s {};
    if (stat(page.c_str(), &s) != 0) return -1;
    return std::int64_t(s.st_mtim.tv_sec);
}

Thumbnail cachedThumbnail(const std::string& page, const ThumbnailFiles& files) {
    Thumbnail found;
    found.mtime = pageMtime(page);
    if (found.mtime < 0 || files.normal.empty()) return found;
    if (readEntry(files.normal, files.uri, found.mtime, found.picture)) {
        found.state = ThumbnailState::fresh;
        return found;
    }
    PixelBuffer ignored;
    if (readEntry(files.failure, files.uri, found.mtime, ignored))
        found.state = ThumbnailState::failed;
    found.picture = PixelBuffer();
    return found;
}

Thumbnail drawThumbnail(const std::string& page, const ThumbnailFiles& files,
                        BandWorkers& workers) {
    Thumbnail made;
    struct stat before {};
    if (stat(page.c_str(), &before) != 0) return made;
    made.mtime = std::int64_t(before.st_mtim.tv_sec);
    // The cache knows a page's time only to the second: an entry for a page
    // changed in this second (or later, by its clock) could look fresh
    // after a second change within it, and one for a page changed while it
    // was read would be of neither version. Such a page is drawn and shown
    // but nothing of it is written to the cache.
    auto unchanged = [&] {
        struct stat after {};
        return stat(page.c_str(), &after) == 0 && after.st_mtim.tv_sec == before.st_mtim.tv_sec &&
               after.st_mtim.tv_nsec == before.st_mtim.tv_nsec && after.st_size == before.st_size &&
               after.st_ino == before.st_ino && before.st_mtim.tv_sec < std::int64_t(time(nullptr));
    };
    Sketch sketch;
    if (!loadSketchFile(page, sketch)) {
        made.state = ThumbnailState::failed;
        if (!files.failure.empty() && unchanged()) writeFailure(files, made.mtime);
        return made;
    }
    fitDrawingInto(sketch, kNormalThumbnailSide, kNormalThumbnailSide);
    if (!drawSketchPicture(sketch, kNormalThumbnailSide, kNormalThumbnailSide, made.picture,
                           workers))
        return made;
    made.state = ThumbnailState::fresh;
    if (!files.normal.empty() && unchanged())
        writeAtomically(files.normal, withPngText(encodePng(made.picture, workers),
                                                  entryTexts(files, made.mtime)));
    return made;
}

}  // namespace penwick
