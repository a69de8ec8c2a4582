#include "render/png_file.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

#include "render/band_workers.h"

namespace penwick {

namespace {

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void flushNothing(png_structp) {}

constexpr png_size_t kOutputChunk = 1 << 20;

// libpng reports errors by longjmp; the rows are prepared before setjmp so
// that no object with a destructor lives across it.
bool encodeRows(std::vector<png_bytep>& rows, int width, int height,
                const PngCompression& compression, std::vector<unsigned char>& out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, appendBytes, flushNothing);
    png_set_compression_level(png, compression.level);
    png_set_compression_strategy(png, compression.strategy);
    // One zlib call per 1 MiB of output instead of per 8 KiB.
    png_set_compression_buffer_size(png, kOutputChunk);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, compression.filters);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// Rows per piece of the parallel encoding. The pieces depend on the picture
// alone, never on the thread count, so the bytes are the same on any pool.
// A piece of 64 rows at 1920 columns is 360 KiB of filtered bytes: large
// enough that the 5-byte flush marker between pieces costs nothing.
constexpr int kPieceRows = 64;
// IDAT chunks of at most 1 MiB (PNG allows up to 2^31 - 1 bytes each).
constexpr size_t kChunkBytes = size_t(1) << 20;

void appendBigEndian32(std::vector<unsigned char>& out, uint32_t v) {
    const unsigned char bytes[4] = {
        static_cast<unsigned char>(v >> 24), static_cast<unsigned char>(v >> 16),
        static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)};
    out.insert(out.end(), bytes, bytes + 4);
}

// A chunk: its length, its type, its data and the CRC of type and data.
void appendChunk(std::vector<unsigned char>& out, const char type[4], const unsigned char* data,
                 size_t length) {
    appendBigEndian32(out, uint32_t(length));
    const auto* typeBytes = reinterpret_cast<const unsigned char*>(type);
    out.insert(out.end(), typeBytes, typeBytes + 4);
    if (length > 0) out.insert(out.end(), data, data + length);
    uLong crc = crc32_z(0, typeBytes, 4);
    if (length > 0) crc = crc32_z(crc, data, length);
    appendBigEndian32(out, uint32_t(crc));
}

// One piece of the image data: rows [top, end) Up-filtered (each byte minus
// the one above it; the first row of the picture has zeros above) in red,
// green, blue, then compressed as raw deflate. Every piece but the last ends
// with a sync flush (an empty stored block that ends on a byte boundary), so
// the pieces' bytes put one after another form a single deflate stream. Run-
// length matching at level 1 looks back only one pixel, so cutting the stream
// loses almost nothing.
struct Piece {
    std::vector<unsigned char> deflated;
    uLong adler = 1;
    size_t filteredBytes = 0;
    bool ok = false;
};

void filterRows(const PixelBuffer& picture, int top, int end, unsigned char* to) {
    const int width = picture.width();
    for (int y = top; y < end; ++y) {
        const uint8_t* from = picture.row(y);
        const uint8_t* above = y > 0 ? picture.row(y - 1) : nullptr;
        *to++ = PNG_FILTER_VALUE_UP;
        if (above == nullptr) {
            for (int x = 0; x < width; ++x, from += 4, to += 3) {
                to[0] = from[2];
                to[1] = from[1];
                to[2] = from[0];
            }
        } else {
            for (int x = 0; x < width; ++x, from += 4, above += 4, to += 3) {
                to[0] = static_cast<unsigned char>(from[2] - above[2]);
                to[1] = static_cast<unsigned char>(from[1] - above[1]);
                to[2] = static_cast<unsigned char>(from[0] - above[0]);
            }
        }
    }
}

void encodePiece(const PixelBuffer& picture, int top, int end, Piece& piece) {
    const size_t rowBytes = 1 + size_t(picture.width()) * 3;
    piece.filteredBytes = rowBytes * size_t(end - top);
    auto filtered = std::make_unique_for_overwrite<unsigned char[]>(piece.filteredBytes);
    filterRows(picture, top, end, filtered.get());
    piece.adler = adler32_z(1, filtered.get(), piece.filteredBytes);

    z_stream z{};
    if (deflateInit2(&z, 1, Z_DEFLATED, -15, 8, Z_RLE) != Z_OK) return;
    const bool last = end == picture.height();
    // The bound of a whole stream, plus the flush marker.
    piece.deflated.resize(deflateBound(&z, uLong(piece.filteredBytes)) + 16);
    z.next_in = filtered.get();
    z.avail_in = uInt(piece.filteredBytes);
    z.next_out = piece.deflated.data();
    z.avail_out = uInt(piece.deflated.size());
    const int status = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
    piece.ok = z.avail_in == 0 && (last ? status == Z_STREAM_END : status == Z_OK);
    piece.deflated.resize(z.total_out);
    deflateEnd(&z);
}

}  // namespace

std::vector<unsigned char> encodePng(const PixelBuffer& picture, BandWorkers& workers) {
    if (picture.isEmpty() || picture.format().bytesPerPixel != 4) return {};
    const int width = picture.width();
    const int height = picture.height();
    // Each piece must fit zlib's 32-bit counts.
    if ((1 + size_t(width) * 3) * kPieceRows > size_t(std::numeric_limits<uInt>::max()) / 2)
        return {};

    const int pieceCount = (height + kPieceRows - 1) / kPieceRows;
    std::vector<Piece> pieces(static_cast<size_t>(pieceCount));
    try {
        workers.run(pieceCount, [&](int i) {
            encodePiece(picture, i * kPieceRows, std::min(height, (i + 1) * kPieceRows),
                        pieces[size_t(i)]);
        });
    } catch (const std::bad_alloc&) {
        return {};
    }

    // The zlib stream: a header (deflate, 32 KiB window, the "fastest"
    // level flag, check bits making it a multiple of 31), the pieces, and
    // the Adler-32 of all filtered bytes.
    std::vector<unsigned char> stream = {0x78, 0x01};
    uLong adler = 1;
    for (const Piece& piece : pieces) {
        if (!piece.ok) return {};
        stream.insert(stream.end(), piece.deflated.begin(), piece.deflated.end());
        adler = adler32_combine(adler, piece.adler, z_off_t(piece.filteredBytes));
    }
    appendBigEndian32(stream, uint32_t(adler));

    std::vector<unsigned char> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<unsigned char> header;
    appendBigEndian32(header, uint32_t(width));
    appendBigEndian32(header, uint32_t(height));
    // 8 bits per sample, RGB, deflate, adaptive filtering, no interlace.
    header.insert(header.end(), {8, 2, 0, 0, 0});
    out.reserve(stream.size() + stream.size() / kChunkBytes * 12 + 64);
    appendChunk(out, "IHDR", header.data(), header.size());
    for (size_t at = 0; at < stream.size(); at += kChunkBytes)
        appendChunk(out, "IDAT", stream.data() + at, std::min(kChunkBytes, stream.size() - at));
    appendChunk(out, "IEND", nullptr, 0);
    return out;
}

PngCompression libpngDefaultCompression() {
    return {Z_DEFAULT_COMPRESSION, Z_FILTERED, PNG_ALL_FILTERS};
}

PngCompression exportCompression() {
    return {1, Z_RLE, PNG_FILTER_UP};
}

std::vector<unsigned char> encodePng(const PixelBuffer& picture) {
    return encodePng(picture, BandWorkers::shared());
}

std::vector<unsigned char> encodePng(const PixelBuffer& picture,
                                     const PngCompression& compression) {
    if (picture.isEmpty() || picture.format().bytesPerPixel != 4) return {};
    const int width = picture.width();
    const int height = picture.height();

    // The buffer's pixels lie blue, green, red, unused; PNG wants red, green, blue.
    auto rgb = std::make_unique_for_overwrite<unsigned char[]>(size_t(width) * size_t(height) * 3);
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        const uint8_t* from = picture.row(y);
        unsigned char* to = rgb.get() + size_t(y) * size_t(width) * 3;
        rows[size_t(y)] = to;
        for (int x = 0; x < width; ++x, from += 4, to += 3) {
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
        }
    }
    std::vector<unsigned char> out;
    if (!encodeRows(rows, width, height, compression, out)) return {};
    return out;
}

std::vector<unsigned char> withPngText(const std::vector<unsigned char>& png,
                                       const std::vector<PngText>& texts) {
    // The signature (8 bytes) and IHDR (length, type, 13 bytes, CRC).
    constexpr size_t kHeadBytes = 8 + 4 + 4 + 13 + 4;
    static const unsigned char kStart[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                           0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    if (png.size() < kHeadBytes || !std::equal(std::begin(kStart), std::end(kStart), png.begin()))
        return {};
    std::vector<unsigned char> out(png.begin(), png.begin() + kHeadBytes);
    for (const PngText& t : texts) {
        if (t.key.empty() || t.key.size() > 79 || t.key.find('\0') != std::string::npos) return {};
        std::vector<unsigned char> data(t.key.begin(), t.key.end());
        data.push_back(0);
        data.insert(data.end(), t.text.begin(), t.text.end());
        appendChunk(out, "tEXt", data.data(), data.size());
    }
    out.insert(out.end(), png.begin() + kHeadBytes, png.end());
    return out;
}

namespace {

struct ReadCursor {
    const unsigned char* bytes;
    size_t size;
    size_t at;
};

void readBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* cursor = static_cast<ReadCursor*>(png_get_io_ptr(png));
    if (length > cursor->size - cursor->at) png_error(png, "the file ends early");
    std::memcpy(data, cursor->bytes + cursor->at, length);
    cursor->at += length;
}

void warnNothing(png_structp, png_const_charp) {}

// A damaged file is refused without a word on standard error: the caller
// says what it could not read.
[[noreturn]] void failQuietly(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

// Everything libpng needs across its longjmp lives here, made before setjmp.
struct Decoding {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::vector<unsigned char> rgba;
    std::vector<png_bytep> rows;
    ~Decoding() { png_destroy_read_struct(&png, &info, nullptr); }
};

bool decodeInto(Decoding& d, ReadCursor& cursor, png_uint_32& width, png_uint_32& height) {
    if (setjmp(png_jmpbuf(d.png))) return false;
    png_set_read_fn(d.png, &cursor, readBytes);
    png_set_user_limits(d.png, kMaxReadPngSide, kMaxReadPngSide);
    // A chunk says how long it is: a file of a few bytes may claim
    // gigabytes of text, which libpng would allocate before reading on. The
    // count of chunks kept is bounded too.
    png_set_chunk_malloc_max(d.png, kMaxReadPngChunk);
    png_set_chunk_cache_max(d.png, kMaxReadPngChunks);
    png_read_info(d.png, d.info);
    width = png_get_image_width(d.png, d.info);
    height = png_get_image_height(d.png, d.info);
    // Any kind becomes 8-bit red, green, blue, alpha.
    png_set_expand(d.png);
    png_set_strip_16(d.png);
    png_set_gray_to_rgb(d.png);
    png_set_add_alpha(d.png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(d.png);
    png_read_update_info(d.png, d.info);
    if (png_get_rowbytes(d.png, d.info) != size_t(width) * 4) return false;
    d.rgba.resize(size_t(width) * height * 4);
    d.rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        d.rows[y] = d.rgba.data() + size_t(y) * width * 4;
    png_read_image(d.png, d.rows.data());
    png_read_end(d.png, d.info);
    return true;
}

// Every chunk the file lists lies inside it. libpng allocates a chunk's
// claimed length before it reads the chunk, so a few bytes claiming
// gigabytes would cost that much memory before the file ends.
bool chunksFit(const unsigned char* bytes, std::size_t size) {
    constexpr std::size_t kSignature = 8, kFraming = 12;  // length, type, CRC
    std::size_t at = kSignature;
    while (size >= at + kFraming) {
        const std::size_t length = std::size_t(bytes[at]) << 24 | std::size_t(bytes[at + 1]) << 16 |
                                   std::size_t(bytes[at + 2]) << 8 | std::size_t(bytes[at + 3]);
        if (length > size - at - kFraming) return false;
        if (std::memcmp(bytes + at + 4, "IEND", 4) == 0) return true;
        at += kFraming + length;
    }
    return false;
}

}  // namespace

bool decodePng(const unsigned char* bytes, std::size_t size, PixelBuffer& picture,
               std::vector<PngText>& texts) {
    if (!chunksFit(bytes, size)) return false;
    Decoding d;
    d.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, failQuietly, warnNothing);
    if (!d.png) return false;
    d.info = png_create_info_struct(d.png);
    if (!d.info) return false;
    ReadCursor cursor{bytes, size, 0};
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    // The rows are sized from the header, which the limits have checked.
    try {
        if (!decodeInto(d, cursor, width, height)) return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    PixelBuffer read;
    if (!read.allocate(int(width), int(height), PixelFormat::rgb32(), 0, 0)) return false;
    for (png_uint_32 y = 0; y < height; ++y) {
        const unsigned char* from = d.rows[y];
        uint8_t* to = read.row(int(y));
        for (png_uint_32 x = 0; x < width; ++x, from += 4, to += 4) {
            // Over white paper: c * a + 255 * (255 - a), rounded, over 255.
            const unsigned a = from[3];
            auto over = [a](unsigned c) { return uint8_t((c * a + 255 * (255 - a) + 127) / 255); };
            to[0] = over(from[2]);
            to[1] = over(from[1]);
            to[2] = over(from[0]);
            to[3] = 0;
        }
    }
    std::vector<PngText> found;
    png_textp text = nullptr;
    const int count = png_get_text(d.png, d.info, &text, nullptr);
    for (int i = 0; i < count; ++i)
        found.push_back({text[i].key ? text[i].key : "",
                         text[i].text
                             ? std::string(text[i].text, text[i].text_length ? text[i].text_length
                                                                             : text[i].itxt_length)
                             : std::string()});
    picture = std::move(read);
    texts = std::move(found);
    return true;
}

SaveResult savePng(const std::string& path, const PixelBuffer& picture) {
    const std::vector<unsigned char> bytes = encodePng(picture);
    if (bytes.empty())
        return {false, "could not save " + path + ": the picture could not be encoded"};
    if (bytes.size() > size_t(std::numeric_limits<int32_t>::max()))
        return {false, "could not save " + path + ": the picture is too large"};
    return safeSave(path, SaveCompression::None, [&bytes](ByteStream& out) {
        out.write(bytes.data(), static_cast<int32_t>(bytes.size()));
        return true;
    });
}

}  // namespace penwick
