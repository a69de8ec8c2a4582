/*
 * Picks the format from the name's extension and routes the save: both SVG formats render the
 * sketch to text with svgText and pass it to safeSave, plain or gzip-compressed, and any other
 * name goes to saveSketchFile. The three-argument overload saves through the system file system.
 */
#include "app/page_file.h"

#include <cstdint>
#include <limits>

#include "model/sketch_file.h"

namespace penwick {

namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        // Only ASCII A–Z is lowered; every other byte is compared as it is.
        if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

std::string_view extensionAfterLastDot(std::string_view name) {
    const size_t dot = name.rfind('.');
    // A name without a dot has an empty extension, which matches neither SVG name, so it is saved
    // as a sketch file.
    if (dot == std::string_view::npos) return {};
    // Only the last dot counts: "a.svg.wnk" gives "wnk" (a sketch), "b.SVGZ" gives "SVGZ"
    // (compressed SVG), and "c." gives an empty extension.
    return name.substr(dot + 1);
}

// The SVG text goes to the stream in one write.
SaveWriter svgWriter(const std::string& text) {
    return [&text](ByteStream& out) {
        // The stream's write takes an int32_t count, so a longer text fails rather than having its
        // size truncated.
        if (text.size() > size_t(std::numeric_limits<int32_t>::max())) return false;
        const auto size = static_cast<int32_t>(text.size());
        // An empty text counts as written, whatever write returns for zero bytes.
        return out.write(text.data(), size) == size || size == 0;
    };
}

}  // namespace

SaveFormat saveFormatOf(std::string_view fileName) {
    const std::string_view ext = extensionAfterLastDot(fileName);
    if (equalsIgnoringCase(ext, "svg")) return SaveFormat::Svg;
    if (equalsIgnoringCase(ext, "svgz")) return SaveFormat::CompressedSvg;
    return SaveFormat::Sketch;
}

SaveResult saveToFile(const std::string& fileName, const Sketch& sketch, const ClientRect& client) {
    return saveToFile(fileName, sketch, client, systemFileSystem());
}

SaveResult saveToFile(const std::string& fileName, const Sketch& sketch, const ClientRect& client,
                      SaveFileSystem& files) {
    switch (saveFormatOf(fileName)) {
        case SaveFormat::Svg: {
            const std::string text = svgText(sketch, client);
            return safeSave(fileName, SaveCompression::None, svgWriter(text), files);
        }
        case SaveFormat::CompressedSvg: {
            const std::string text = svgText(sketch, client);
            return safeSave(fileName, SaveCompression::Gzip, svgWriter(text), files);
        }
        case SaveFormat::Sketch:
            break;
    }
    return saveSketchFile(fileName, sketch, files);
}

}  // namespace penwick
