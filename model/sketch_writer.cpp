// Writing sketch files and clipboard payloads.
#include <array>
#include <cstring>

#include "model/sketch_file.h"

namespace penwick {

namespace {

// Each record is 16 bytes: the in-memory bytes of x, y and radius at offsets 0, 4 and 8, the two
// flags at 12 and 13, and two zero bytes.
constexpr int32_t kPointRecordSize = 16;
// Points go out in blocks of this many records, so that a large stroke costs
// a few large writes instead of one small write per point.
constexpr int32_t kPointsPerBlock = 4096;

void writePoints(ByteStream& stream, const DynArray<StrokePoint>& points) {
    // The 64 KiB block is reused for every pass; only its first n records are written each time.
    std::array<unsigned char, kPointsPerBlock * kPointRecordSize> block;
    const int32_t count = points.count();
    for (int32_t first = 0; first < count; first += kPointsPerBlock) {
        // Example: 10000 points go out as blocks of 4096, 4096 and 1808 records; no points write
        // nothing.
        const int32_t n = std::min(kPointsPerBlock, count - first);
        for (int32_t i = 0; i < n; ++i) {
            const StrokePoint& point = points[first + i];
            unsigned char* record = block.data() + i * kPointRecordSize;
            std::memcpy(record, &point.x, 4);
            std::memcpy(record + 4, &point.y, 4);
            std::memcpy(record + 8, &point.radius, 4);
            record[12] = point.onCurve;
            record[13] = point.selected;
            record[14] = 0;  // reserved
            record[15] = 0;
        }
        stream.writeBlock(block.data(), n * kPointRecordSize);
    }
}

void writeShape(ByteStream& stream, const Shape& shape) {
    // Layout: group count, then for each group its stroke count and, for each stroke, the closed
    // byte, point count and points; colour and fill colour come last.
    stream.writeInt32(shape.groups.count());
    for (const StrokeGroup& group : shape.groups) {
        stream.writeInt32(group.strokes.count());
        for (const Stroke& stroke : group.strokes) {
            stream.writeByte(stroke.closed);
            stream.writeInt32(stroke.points.count());
            writePoints(stream, stroke.points);
        }
    }
    stream.writeInt32(shape.colour);
    stream.writeInt32(shape.fillColour);
}

void writeTransform(ByteStream& stream, const Transform3D& t) {
    // Three columns then the translation, handed to writeBlock as 96 bytes of in-memory doubles.
    const double values[12] = {t.col0.x, t.col0.y,        t.col0.z,        t.col1.x,
                               t.col1.y, t.col1.z,        t.col2.x,        t.col2.y,
                               t.col2.z, t.translation.x, t.translation.y, t.translation.z};
    stream.writeBlock(values, sizeof values);
}

}  // namespace

void writeSketch(ByteStream& stream, const Sketch& sketch) {
    stream.writeInt32(kSketchVersion);
    stream.writeInt32(1);  // page count
    stream.writeInt32(sketch.shapes.count());
    for (const Shape& shape : sketch.shapes)
        writeShape(stream, shape);
    // The shape in progress follows the finished shapes and is not included in the shape count
    // above.
    writeShape(stream, sketch.current);
    writeTransform(stream, sketch.pageTransform());
    writeTransform(stream, sketch.fitTransform());
    stream.writeInt32(static_cast<int32_t>(sketch.background));
}

int32_t writeClipboard(ByteStream& stream, const Sketch& sketch) {
    // With nothing selected every shape goes to the clipboard. The count needs a first pass
    // because it precedes the shapes.
    const bool onlySelected = sketch.selectedShapeCount() > 0;
    int32_t count = 0;
    for (const Shape& shape : sketch.shapes)
        if (!onlySelected || shape.selected) ++count;
    stream.writeInt32(kClipboardMagic);
    stream.writeInt32(kSketchVersion);
    stream.writeInt32(count);
    for (const Shape& shape : sketch.shapes)
        if (!onlySelected || shape.selected) writeShape(stream, shape);
    // The number of shapes written, zero when the sketch holds none.
    return count;
}

SaveResult saveSketchFile(const std::string& path, const Sketch& sketch) {
    return saveSketchFile(path, sketch, systemFileSystem());
}

SaveResult saveSketchFile(const std::string& path, const Sketch& sketch, SaveFileSystem& files) {
    return safeSave(
        path, SaveCompression::Gzip,
        [&sketch](ByteStream& stream) {
            // The writer always reports success; safeSave gzips the stream.
            writeSketch(stream, sketch);
            return true;
        },
        files);
}

}  // namespace penwick
