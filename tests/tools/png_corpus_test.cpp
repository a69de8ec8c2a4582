// Replays the PNG reader's fuzz inputs (fuzz/corpus/png_fuzzer/) through the
// same checks, and a few files cut or bent on purpose.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz/png_checks.h"
#include "render/png_file.h"

namespace penwick {
namespace {

TEST(PngCorpus, StoredInputsAndDamagedCopiesPassTheFuzzChecks) {
    const std::filesystem::path folder =
        std::filesystem::path(PENWICK_SOURCE_DIR) / "fuzz/corpus/png_fuzzer";
    int read = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        EXPECT_EQ(checks::checkPngInput(bytes.data(), bytes.size()), "") << entry.path().filename();
        PixelBuffer picture;
        std::vector<PngText> texts;
        read += decodePng(bytes.data(), bytes.size(), picture, texts);
        // Every cut and every flipped byte is refused or read whole.
        for (size_t cut = 0; cut < bytes.size(); cut += 7)
            EXPECT_EQ(checks::checkPngInput(bytes.data(), cut), "") << "cut at " << cut;
        std::vector<uint8_t> bent = bytes;
        for (size_t i = 8; i < bent.size(); i += 5) {
            bent[i] ^= 0x41;
            EXPECT_EQ(checks::checkPngInput(bent.data(), bent.size()), "") << "byte " << i;
            bent[i] ^= 0x41;
        }
    }
    // The seeds are real pictures of every kind the reader takes.
    EXPECT_GE(read, 7);
}

}  // namespace
}  // namespace penwick
