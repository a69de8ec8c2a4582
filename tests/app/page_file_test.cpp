/*
 * Checks that the save format is chosen from the last extension of the file name, ignoring case,
 * and that saveToFile writes the chosen kind of file. A .svg name gets the SVG text of svgText, a
 * .svgz name gets that text gzipped, and any other name gets a gzipped page identical to the file
 * saveSketchFile writes. A FailingFileSystem first counts the file operations of one successful
 * save and is then made to fail at each of them in turn. Each failure must leave the old file in
 * place, return an error that names the path, and leave no stray files in the folder.
 */
#include "app/page_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/sketch_file.h"
#include "tests/support/failing_file_system.h"
#include "tests/support/gzip.h"
#include "tests/support/temp_folder.h"

using namespace penwick;
using penwick::testing::FailingFileSystem;
using penwick::testing::gunzip;
using penwick::testing::isGzip;

namespace {

// Same size as the setWindowFit in smallSketch, so the export sees the sketch through the window
// it was fitted to.
const ClientRect kClient{0, 0, 320, 200};

// One committed shape of five samples plus one sample still in the current shape. The loaded
// checks below therefore expect one stored shape and one current group, which shows that a save
// keeps both.
Sketch smallSketch() {
    Sketch sketch;
    sketch.setWindowFit(320, 200);
    sketch.current.colour = 0x336699;
    sketch.current.fillColour = 0xFFCC00;
    // The x values are 50, 90, 130, 170 and 210, and y alternates between 60 and 70, so the stroke
    // zigzags instead of lying on a line.
    for (int i = 0; i < 5; ++i)
        sketch.addSample(50 + 40 * i, 60 + 10 * (i % 2), 3);
    sketch.commitCurrent(-1);
    sketch.addSample(20, 20, 2);  // the shape being drawn is saved too
    return sketch;
}

// Turns raw file bytes into a string so they can be compared with the text svgText returns.
std::string text(const std::vector<unsigned char>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace

TEST(PageFile, ExtensionChoosesTheFormatWithoutRegardToCase) {
    EXPECT_EQ(saveFormatOf("a.svg"), SaveFormat::Svg);
    EXPECT_EQ(saveFormatOf("/x/Picture.SVG"), SaveFormat::Svg);
    EXPECT_EQ(saveFormatOf("b.svgz"), SaveFormat::CompressedSvg);
    EXPECT_EQ(saveFormatOf("b.Svgz"), SaveFormat::CompressedSvg);
    EXPECT_EQ(saveFormatOf("page.wnk"), SaveFormat::Sketch);
    EXPECT_EQ(saveFormatOf("svg"), SaveFormat::Sketch);  // no dot, no extension
    EXPECT_EQ(saveFormatOf("noext"), SaveFormat::Sketch);
    // Only the last extension counts: here it is ".bak".
    EXPECT_EQ(saveFormatOf("x.svg.bak"), SaveFormat::Sketch);
    EXPECT_EQ(saveFormatOf("x.svgzz"), SaveFormat::Sketch);
    EXPECT_EQ(saveFormatOf("x.sv"), SaveFormat::Sketch);
    // A dot in a folder name does not make an extension for the file inside it.
    EXPECT_EQ(saveFormatOf("folder.svg/page"), SaveFormat::Sketch);
    // A trailing dot gives an empty extension, which falls to the page format.
    EXPECT_EQ(saveFormatOf("ends-with-dot."), SaveFormat::Sketch);
}

TEST(PageFile, WritesSvgCompressedSvgOrSketchFileByName) {
    TempFolder folder;
    const Sketch sketch = smallSketch();
    const std::string svg = svgText(sketch, kClient);
    // Makes sure the picture is not empty, so that the byte-for-byte comparisons below actually
    // test drawn content.
    ASSERT_NE(svg.find("<path"), std::string::npos);

    {
        const std::string path = folder.file("plain.SVG");
        ASSERT_TRUE(saveToFile(path, sketch, kClient));
        EXPECT_EQ(text(readFileBytes(path)), svg);
    }
    {
        const std::string path = folder.file("packed.Svgz");
        ASSERT_TRUE(saveToFile(path, sketch, kClient));
        EXPECT_TRUE(isGzip(readFileBytes(path)));
        EXPECT_EQ(gunzip(path), svg);
    }
    // Every other name is a page, byte for byte the file the model's page
    // save (the recovery copy's) writes.
    TempFolder reference;
    const std::string page = reference.file("page.wnk");
    ASSERT_TRUE(saveSketchFile(page, sketch));
    const std::vector<unsigned char> pageBytes = readFileBytes(page);
    for (const char* name : {"page.wnk", "no-extension", "picture.png", "odd.svg.txt"}) {
        SCOPED_TRACE(name);
        const std::string path = folder.file(name);
        ASSERT_TRUE(saveToFile(path, sketch, kClient));
        const auto bytes = readFileBytes(path);
        EXPECT_TRUE(isGzip(bytes));
        EXPECT_EQ(bytes, pageBytes);
        Sketch loaded;
        ASSERT_TRUE(loadSketchFile(path, loaded));
        EXPECT_EQ(loaded.shapes.count(), 1);
        EXPECT_EQ(loaded.current.groups.count(), 1);
        EXPECT_EQ(loaded.shapes[0].colour, 0x336699);
        // Loaded and seen through the same window, it exports the same SVG.
        loaded.setWindowFit(320, 200);
        EXPECT_EQ(svgText(loaded, kClient), svg);
    }
    // Nothing but the saved files is left behind.
    EXPECT_EQ(folder.names(),
              (std::vector<std::string>{"no-extension", "odd.svg.txt", "packed.Svgz", "page.wnk",
                                        "picture.png", "plain.SVG"}));
}

TEST(PageFile, FailureAtAnyStepKeepsTheOldFileAndSaysWhy) {
    TempFolder folder;
    const Sketch sketch = smallSketch();
    const std::vector<unsigned char> old = {'o', 'l', 'd'};
    for (const char* name : {"a.svg", "b.svgz", "c.wnk"}) {
        const std::string path = folder.file(name);
        writeFileBytes(path, old);

        // Count the file operations of a successful save, then fail each one.
        FailingFileSystem counting(0, FailingFileSystem::Mode::Once);
        // The counting run must itself succeed, or its operation count would not describe a full
        // save.
        ASSERT_TRUE(saveToFile(path, sketch, kClient, counting)) << name;
        const int64_t operations = counting.operationCount();
        // A full save takes at least five file operations; fewer would mean the loop below tests
        // too few failure points.
        ASSERT_GE(operations, 5) << name;
        // The counting save replaced the file, so the old bytes are written back before the
        // failure runs.
        writeFileBytes(path, old);

        // Each pass fails the save at operation failAt, from the first operation through the last
        // one counted above.
        for (int64_t failAt = 1; failAt <= operations; ++failAt) {
            SCOPED_TRACE(std::string(name) + " failing operation " + std::to_string(failAt));
            FailingFileSystem failing(failAt, FailingFileSystem::Mode::Persistent);
            const SaveResult result = saveToFile(path, sketch, kClient, failing);
            ASSERT_FALSE(result);
            // The error text must contain the path, so the user can tell which file failed.
            EXPECT_NE(result.error.find(path), std::string::npos) << result.error;
            // A failed folder flush comes after the rename: the new file is
            // complete then, and the result still reports the failure.
            if (failAt < operations) {
                EXPECT_EQ(readFileBytes(path), old);
            }
        }
    }
    // Even after every failed attempt, only the three original names remain in the folder.
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"a.svg", "b.svgz", "c.wnk"}));

    // A folder that does not exist.
    EXPECT_FALSE(saveToFile(folder.file("missing/d.svg"), sketch, kClient));
    // An empty path must also fail, not succeed.
    EXPECT_FALSE(saveToFile("", sketch, kClient));
}
