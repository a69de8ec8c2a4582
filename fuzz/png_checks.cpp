#include "fuzz/png_checks.h"

#include <cstring>
#include <vector>

#include "render/png_file.h"

namespace penwick::checks {

namespace {

bool samePixels(const PixelBuffer& a, const PixelBuffer& b) {
    if (a.width() != b.width() || a.height() != b.height()) return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            // The fourth byte is no part of an RGB picture.
            if (std::memcmp(a.row(y) + 4 * x, b.row(y) + 4 * x, 3) != 0) return false;
    return true;
}

}  // namespace

std::string checkPngInput(const uint8_t* data, size_t size) {
    PixelBuffer picture;
    std::vector<PngText> texts;
    if (!decodePng(data, size, picture, texts)) {
        if (!picture.isEmpty() || !texts.empty()) return "a refused file changed the results";
        return {};
    }
    if (picture.isEmpty() || picture.width() > kMaxReadPngSide ||
        picture.height() > kMaxReadPngSide)
        return "a picture outside the sides the reader accepts";
    size_t textBytes = 0;
    for (const PngText& t : texts)
        textBytes += t.key.size() + t.text.size();
    // Texts come from the file's chunks; zTXt and iTXt may inflate, but no
    // more than a chunk may take, and only so many chunks are kept.
    if (textBytes > kMaxReadPngChunks * kMaxReadPngChunk) return "texts beyond the chunks' bounds";

    // What was read writes and reads back the same.
    std::vector<unsigned char> again = encodePng(picture);
    if (again.empty()) return "a picture read cannot be written";
    std::vector<PngText> writable;
    for (const PngText& t : texts)
        if (!t.key.empty() && t.key.size() <= 79 && t.key.find('\0') == std::string::npos &&
            t.text.find('\0') == std::string::npos)
            writable.push_back(t);
    again = withPngText(again, writable);
    PixelBuffer back;
    std::vector<PngText> backTexts;
    if (!decodePng(again.data(), again.size(), back, backTexts))
        return "a picture written cannot be read back";
    if (!samePixels(picture, back)) return "pixels differ after a write and a read";
    if (backTexts != writable) return "texts differ after a write and a read";
    return {};
}

}  // namespace penwick::checks
