/*
 * Checks the folder listing helpers against a fixture folder holding four .wnk files, a folder
 * named sub.wnk and a text file. listFiles matches a wildcard pattern without regard to case and
 * flags folders. nthFile picks a matching file by its place in byte order of names, counting from
 * the front for 0 and up and from the back for negative indexes.
 */
#include "framework/platform/folder_listing.h"

#include <filesystem>

#include "host_fixture.h"

namespace penwick {
namespace {

using testing::HostFixture;

class FolderListingTest : public HostFixture {
  protected:
    FolderListingTest() {
        std::filesystem::create_directories(root_ / "book" / "sub.wnk");  // a folder
        for (const char* name : {"page10.wnk", "page2.wnk", "Page1.wnk", "#first.wnk", "note.txt"})
            touch(std::string("book/") + name);
        book_ = path("book") + "/";
    }
    std::string book_;
};

TEST_F(FolderListingTest, ListFilesMatchesThePatternWithoutRegardToCase) {
    std::vector<FileEntry> all = listFiles(book_ + "*.WNK");
    ASSERT_EQ(all.size(), 5u);
    int folders = 0;
    for (const FileEntry& e : all)
        folders += e.isFolder ? 1 : 0;
    EXPECT_EQ(folders, 1);
    EXPECT_TRUE(listFiles(path("missing") + "/*").empty());
}

TEST_F(FolderListingTest, NthFileCountsFilesFromEitherEnd) {
    // Byte order of names: "#first", "Page1", "page10", "page2".
    EXPECT_EQ(nthFile(book_ + "*.wnk", 0).view(), book_ + "#first.wnk");
    EXPECT_EQ(nthFile(book_ + "*.wnk", -1).view(), book_ + "page2.wnk");
    // Only the four files are counted: sub.wnk would sort last and take -1 otherwise. So 4 and -5
    // fall outside 0..3 and -4..-1 and give an empty path.
    EXPECT_EQ(nthFile(book_ + "*.wnk", 4).view(), "");
    EXPECT_EQ(nthFile(book_ + "*.wnk", -5).view(), "");
}

}  // namespace
}  // namespace penwick
