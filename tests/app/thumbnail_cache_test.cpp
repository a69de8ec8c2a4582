// Thumbnails in the desktop's shared cache: drawn from real page files in a
// private cache folder, written as the file manager expects them (checked
// by GIO when it is installed), found again while fresh, stale once the
// page changes, and a failure entry for a page that cannot be read.
#include "app/thumbnail_cache.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/text/md5.h"
#include "model/sketch_file.h"
#include "render/png_file.h"
#include "tests/support/temp_folder.h"
#include "tools/example_sketches.h"

namespace penwick {
namespace {

std::string textOf(const std::vector<PngText>& texts, const std::string& key) {
    for (const PngText& t : texts)
        if (t.key == key) return t.text;
    return "(none)";
}

int modeOf(const std::string& path) {
    struct stat s {};
    return stat(path.c_str(), &s) == 0 ? int(s.st_mode & 07777) : -1;
}

void setMtime(const std::string& path, time_t seconds) {
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// What GIO, which the file manager reads the cache through, says of the
// file's thumbnail: "TRUE" for a valid one; empty without GIO.
std::string gioSaysValid(const std::string& file, const std::string& cacheHome) {
    if (std::system("command -v gio >/dev/null 2>&1") != 0) return "";
    const std::string command = "XDG_CACHE_HOME='" + cacheHome +
                                "' gio info -a thumbnail::is-valid '" + file +
                                "' 2>/dev/null | sed -n 's/.*thumbnail::is-valid: //p'";
    std::string answer = "(no answer)";
    if (FILE* out = popen(command.c_str(), "r")) {
        char line[64] = {};
        if (fgets(line, sizeof line, out)) answer = line;  // "TRUE\n"
        pclose(out);
    }
    while (!answer.empty() && answer.back() == '\n')
        answer.pop_back();
    return answer;
}

// The URI GIO gives the file ("uri:" of gio info); empty without GIO.
std::string gioUri(const std::string& file) {
    if (std::system("command -v gio >/dev/null 2>&1") != 0) return "";
    const std::string command = "gio info '" + file + "' 2>/dev/null | sed -n 's/^uri: //p'";
    std::string answer = "(no answer)";
    if (FILE* out = popen(command.c_str(), "r")) {
        char line[4096] = {};
        if (fgets(line, sizeof line, out)) answer = line;
        pclose(out);
    }
    while (!answer.empty() && answer.back() == '\n')
        answer.pop_back();
    return answer;
}

// A cache entry of the given size that is the page's in all else.
void writeEntry(const ThumbnailFiles& files, std::int64_t mtime, int width, int height) {
    PixelBuffer picture;
    ASSERT_TRUE(picture.allocate(width, height, PixelFormat::rgb32(), 0, 0));
    BandWorkers one(1);
    writeFileBytes(files.normal,
                   withPngText(encodePng(picture, one), {{"Thumb::URI", files.uri},
                                                         {"Thumb::MTime", std::to_string(mtime)}}));
}

TEST(ThumbnailCache, APageGetsAThumbnailTheDesktopSharesUntilItChanges) {
    TempFolder folder;
    const std::string page = folder.file("my page é.wnk");
    ASSERT_TRUE(saveSketchFile(page, exampleSketches().front().sketch));
    setMtime(page, 1765000000);
    const std::string cache = folder.file("cache") + "/thumbnails";
    const ThumbnailFiles files = thumbnailFilesFor(page, cache);
    EXPECT_EQ(files.uri, "file://" + folder.path().string() + "/my%20page%20%C3%A9.wnk");
    EXPECT_EQ(files.normal, cache + "/normal/" + md5Hex(files.uri) + ".png");
    EXPECT_EQ(cachedThumbnail(page, files).state, ThumbnailState::missing);

    BandWorkers one(1);
    const Thumbnail drawn = drawThumbnail(page, files, one);
    ASSERT_EQ(drawn.state, ThumbnailState::fresh);
    EXPECT_EQ(drawn.mtime, 1765000000);
    // The file: for its owner only, in folders for the owner only, a PNG of
    // 128 x 128 with the page's URI and time, the picture the one drawn.
    EXPECT_EQ(modeOf(files.normal), 0600);
    EXPECT_EQ(modeOf(cache), 0700);
    EXPECT_EQ(modeOf(cache + "/normal"), 0700);
    const std::vector<unsigned char> bytes = readFileBytes(files.normal);
    PixelBuffer picture;
    std::vector<PngText> texts;
    ASSERT_TRUE(decodePng(bytes.data(), bytes.size(), picture, texts));
    EXPECT_EQ(textOf(texts, "Thumb::URI"), files.uri);
    EXPECT_EQ(textOf(texts, "Thumb::MTime"), "1765000000");
    ASSERT_EQ(picture.width(), 128);
    ASSERT_EQ(picture.height(), 128);
    int ink = 0;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const uint8_t* p = picture.row(y) + 4 * x;
            const uint8_t* q = drawn.picture.row(y) + 4 * x;
            ASSERT_TRUE(p[0] == q[0] && p[1] == q[1] && p[2] == q[2]) << x << ", " << y;
            ink += p[0] + p[1] + p[2] < 600;
        }
    EXPECT_GT(ink, 100);  // the drawing, not blank paper
    const std::string gio = gioSaysValid(page, folder.file("cache"));
    if (!gio.empty()) {
        EXPECT_EQ(gio, "TRUE");
    }

    Thumbnail found = cachedThumbnail(page, files);
    EXPECT_EQ(found.state, ThumbnailState::fresh);
    EXPECT_EQ(found.picture.width(), 128);
    // A page changed since is drawn again; a damaged cache file counts as
    // none.
    setMtime(page, 1765000100);
    EXPECT_EQ(cachedThumbnail(page, files).state, ThumbnailState::missing);
    if (!gio.empty()) {
        EXPECT_EQ(gioSaysValid(page, folder.file("cache")), "FALSE");
    }
    EXPECT_EQ(drawThumbnail(page, files, one).state, ThumbnailState::fresh);
    EXPECT_EQ(cachedThumbnail(page, files).state, ThumbnailState::fresh);
    writeFileText(files.normal, "\x89PNG\r\n\x1a\n but nothing after");
    EXPECT_EQ(cachedThumbnail(page, files).state, ThumbnailState::missing);
    // A picture wider or taller than the normal size, though its texts are
    // the page's, is drawn again; one that fits is taken.
    writeEntry(files, 1765000100, 129, 64);
    EXPECT_EQ(cachedThumbnail(page, files).state, ThumbnailState::missing);
    writeEntry(files, 1765000100, 64, 4000);
    EXPECT_EQ(cachedThumbnail(page, files).state, ThumbnailState::missing);
    writeEntry(files, 1765000100, 128, 64);
    EXPECT_EQ(cachedThumbnail(page, files).state, ThumbnailState::fresh);
    // A FIFO, or a link, under the entry's name is not read (a FIFO would
    // wait for a writer for ever): the page counts as not drawn, and
    // drawing it puts a real file there.
    std::filesystem::remove(files.normal);
    ASSERT_EQ(mkfifo(files.normal.c_str(), 0600), 0);
    EXPECT_EQ(cachedThumbnail(page, files).state, ThumbnailState::missing);
    EXPECT_EQ(drawThumbnail(page, files, one).state, ThumbnailState::fresh);
    EXPECT_TRUE(std::filesystem::is_regular_file(files.normal));
    EXPECT_EQ(cachedThumbnail(page, files).state, ThumbnailState::fresh);
    std::filesystem::rename(files.normal, files.normal + ".real");
    std::filesystem::create_symlink(files.normal + ".real", files.normal);
    EXPECT_EQ(cachedThumbnail(page, files).state, ThumbnailState::missing);
}

TEST(ThumbnailCache, TheUriIsTheOneTheDesktopGivesTheFile) {
    TempFolder folder;
    const std::string page = folder.file("a; b%20 #1? \xC3\xA9t\xC3\xA9 [x]&=,@.wnk");
    writeFileText(page, "");
    const std::string uri = thumbnailFilesFor(page, folder.file("cache")).uri;
    EXPECT_EQ(uri, "file://" + folder.path().string() +
                       "/a%3B%20b%2520%20%231%3F%20%C3%A9t%C3%A9%20%5Bx%5D&=,@.wnk");
    const std::string gio = gioUri(page);
    if (!gio.empty()) {
        EXPECT_EQ(uri, gio);
    }
}

TEST(ThumbnailCache, APageChangedThisSecondIsShownButNotCached) {
    TempFolder folder;
    const std::string page = folder.file("page.wnk");
    ASSERT_TRUE(saveSketchFile(page, exampleSketches().front().sketch));
    // Its time is later than now: a second change may come within the
    // same second, which the cache's whole seconds could not tell apart.
    const time_t later = time(nullptr) + 3600;
    setMtime(page, later);
    const ThumbnailFiles files = thumbnailFilesFor(page, folder.file("thumbnails"));
    BandWorkers one(1);
    const Thumbnail drawn = drawThumbnail(page, files, one);
    EXPECT_EQ(drawn.state, ThumbnailState::fresh);
    EXPECT_EQ(drawn.picture.width(), 128);
    EXPECT_EQ(drawn.mtime, std::int64_t(later));
    EXPECT_FALSE(std::filesystem::exists(files.normal));
    EXPECT_EQ(cachedThumbnail(page, files).state, ThumbnailState::missing);
    // Nor a failure entry for a page that cannot be read.
    writeFileText(page, "not a sketch");
    setMtime(page, later);
    EXPECT_EQ(drawThumbnail(page, files, one).state, ThumbnailState::failed);
    EXPECT_FALSE(std::filesystem::exists(files.failure));
    // Once its time is past, it is cached.
    setMtime(page, 1765000000);
    EXPECT_EQ(drawThumbnail(page, files, one).state, ThumbnailState::failed);
    EXPECT_TRUE(std::filesystem::exists(files.failure));
}

TEST(ThumbnailCache, APageThatCannotBeReadGetsTheFailureEntryUntilItChanges) {
    TempFolder folder;
    const std::string page = folder.file("damaged.wnk");
    writeFileText(page, "not a sketch");
    setMtime(page, 1765000000);
    const std::string cache = folder.file("thumbnails");
    const ThumbnailFiles files = thumbnailFilesFor(page, cache);
    BandWorkers one(1);
    EXPECT_EQ(drawThumbnail(page, files, one).state, ThumbnailState::failed);
    EXPECT_EQ(files.failure.rfind(cache + "/fail/penwick-", 0), 0u) << files.failure;
    EXPECT_EQ(modeOf(files.failure), 0600);
    EXPECT_FALSE(std::filesystem::exists(files.normal));
    EXPECT_EQ(cachedThumbnail(page, files).state, ThumbnailState::failed);
    // Mended, the page is drawn again.
    ASSERT_TRUE(saveSketchFile(page, exampleSketches().front().sketch));
    setMtime(page, 1765000100);
    EXPECT_EQ(cachedThumbnail(page, files).state, ThumbnailState::missing);
    EXPECT_EQ(drawThumbnail(page, files, one).state, ThumbnailState::fresh);
    // A page that is gone has nothing.
    std::filesystem::remove(page);
    EXPECT_EQ(cachedThumbnail(page, files).state, ThumbnailState::missing);
    EXPECT_EQ(drawThumbnail(page, files, one).mtime, -1);
}

}  // namespace
}  // namespace penwick
