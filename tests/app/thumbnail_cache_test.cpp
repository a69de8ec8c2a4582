// Thumbnails in the desktop's shared cache: drawn from real page files in a
// private cache folder, written as the file manager expects them (checked
// by GIO when it is installed), found again while fresh, stale once the
// page changes, and a failure entry for a page that cannot be read.
#include "app/thumbnail_cache.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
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
    if (!gio.empty()) EXPECT_EQ(gio, "TRUE");

    Thumbnail found = cachedThumbnail(page, files);
    EXPECT_EQ(found.state, ThumbnailState::fresh);
    EXPECT_EQ(found.picture.width(), 128);
    // A page changed since is drawn again; a damaged cache file counts as
    // none.
    setMtime(page, 1765000100);
    EXPECT_EQ(cachedThumbnail(page, files).state, ThumbnailState::missing);
    if (!gio.empty()) EXPECT_EQ(gioSaysValid(page, folder.file("cache")), "FALSE");
    EXPECT_EQ(drawThumbnail(page, files, one).state, ThumbnailState::fresh);
    EXPECT_EQ(cachedThumbnail(page, files).state, ThumbnailState::fresh);
    writeFileText(files.normal, "\x89PNG\r\n\x1a\n but nothing after");
    EXPECT_EQ(cachedThumbnail(page, files).state, ThumbnailState::missing);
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
