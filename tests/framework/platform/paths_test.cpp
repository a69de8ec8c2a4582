/*
 * Checks the path helpers against a host fixture that supplies the module path, special folders
 * and a scratch root. The tests cover the module path's stem, the per-user data folder, folder
 * creation at every level, splitting and normalising paths, and the version record built into the
 * program. Some results come from host calls, so tests change the fixture's values between calls
 * to see whether they are read again.
 */
#include "framework/platform/paths.h"

#include <unistd.h>

#include "framework/platform/version.h"
#include "host_fixture.h"

namespace penwick {
namespace {

using testing::HostFixture;
using PathsTest = HostFixture;

TEST_F(PathsTest, ModuleStemDropsOnlyARealExtension) {
    EXPECT_EQ(moduleStem().view(), "/usr/bin/penwick");
    // The dot in the folder name is not an extension; only the one in the file name is dropped.
    host_.setModulePath("/opt/pen.wick/penwick.bin");
    EXPECT_EQ(moduleStem().view(), "/opt/pen.wick/penwick");
}

TEST_F(PathsTest, AppDataFolderIsCompanyAndProductUnderConfigAndIsCreated) {
    std::string expected = path("config") + "/Corvana/Penwick";
    EXPECT_EQ(appDataFolder(false).view(), expected);
    // With false the path is only computed; the folder exists only after a call with true.
    EXPECT_FALSE(fileExists(expected));
    EXPECT_EQ(appDataFolder(true).view(), expected);
    EXPECT_TRUE(std::filesystem::is_directory(expected));
    // Computed once: a changed host folder is not seen until forgotten.
    host_.setSpecialFolder(host::CSIDL_APPDATA, path("elsewhere"));
    EXPECT_EQ(appDataFolder(false).view(), expected);
}

TEST_F(PathsTest, MakePathCreatesEveryFolderAndAcceptsBackslashes) {
    // Backslashes and slashes both separate, giving the four levels a/b/c/d under the scratch
    // root.
    std::string deep = path("a") + "\\b/c\\d";
    EXPECT_TRUE(makePath(deep));
    EXPECT_TRUE(std::filesystem::is_directory(path("a/b/c/d")));
    EXPECT_TRUE(makePath(deep));  // existing folders are no failure
    EXPECT_TRUE(fileExists(path("a/b/c")));
    EXPECT_FALSE(fileExists(path("a/b/missing")));
    EXPECT_FALSE(fileExists(""));
}

TEST_F(PathsTest, SplitPathResolvesDotsAndKeepsTheRoot) {
    SplitPath drive = splitPath("C:\\one\\.\\two\\..\\three");
    EXPECT_EQ(drive.root.view(), "C:");
    EXPECT_EQ(drive.rest.view(), "one/three");
    SplitPath share = splitPath("\\\\server\\share\\docs\\..\\x.wnk");
    EXPECT_EQ(share.root.view(), "\\\\server\\share");
    EXPECT_EQ(share.rest.view(), "x.wnk");
    SplitPath unix = splitPath("/home/./me/../you/");
    EXPECT_EQ(unix.root.view(), "/");
    EXPECT_EQ(unix.rest.view(), "home/you");
    // A '..' that would climb above the start is dropped, and a relative path keeps an empty root.
    SplitPath tooHigh = splitPath("../../a");
    EXPECT_EQ(tooHigh.root.view(), "");
    EXPECT_EQ(tooHigh.rest.view(), "a");
}

TEST_F(PathsTest, FullPathAndFolderOf) {
    char cwd[4096];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    // A relative path is joined to the working directory before dots are resolved, so x/../y.wnk
    // becomes the working directory plus /y.wnk.
    EXPECT_EQ(fullPath("x/../y.wnk").view(), std::string(cwd) + "/y.wnk");
    EXPECT_EQ(fullPath("/a\\b/./c").view(), "/a/b/c");
    EXPECT_EQ(fullPath("").view(), "");
    EXPECT_EQ(folderOf("/pages/one.wnk", true).view(), "/pages/");
    EXPECT_EQ(folderOf("/pages/one.wnk", false).view(), "/pages");
    EXPECT_EQ(folderOf("/top.wnk", false).view(), "/");
}

TEST_F(PathsTest, VersionRecordIsCompiledIn) {
    const VersionRecord& v = versionRecord();
    EXPECT_TRUE(versionRead());
    EXPECT_EQ(v.company.view(), "Corvana");
    EXPECT_EQ(v.productName.view(), "Penwick");
    EXPECT_EQ(v.fileDescription.view(), "Penwick");
    // Both from the project's version: the file's as four numbers, the
    // product's as people write it (they were once the same four numbers).
    EXPECT_EQ(v.productVersion.view(), PENWICK_PROJECT_VERSION);
    std::string fileVersion;
    // Each dot becomes ", " and a fourth field of 0 is appended, so a version 1.2.3 gives "1, 2,
    // 3, 0".
    for (char c : v.productVersion.view())
        fileVersion += c == '.' ? std::string(", ") : std::string(1, c);
    EXPECT_EQ(v.fileVersion.view(), fileVersion + ", 0");
    EXPECT_TRUE(v.homePage.isEmpty());
}

}  // namespace
}  // namespace penwick
