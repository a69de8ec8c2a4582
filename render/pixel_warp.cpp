/*
 * Lays a source picture into a target through an affine map, one nearest pixel per target pixel.
 * warpPixels inverts the map once, then hands 64-row parts of the target to the workers; each part
 * writes only its own rows, so the parts never overlap. A map that only moves by whole pixels
 * takes the row-copy path in shiftRows. Any other map goes through mapRows, which maps each pixel
 * centre back into the source. An empty source, or a map with no inverse, fills every row with the
 * uncovered colour.
 */
#include "render/pixel_warp.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace penwick {

Affine2D Affine2D::inverse() const {
    const double det = a * d - b * c;
    // A singular or non-finite determinant gives NaN translation parts, which warpPixels checks
    // for and then fills every row with the uncovered colour.
    if (det == 0 || !std::isfinite(det)) return {0, 0, 0, 0, NAN, NAN};
    Affine2D r;
    r.a = d / det;
    r.b = -b / det;
    r.c = -c / det;
    r.d = a / det;
    // The inverse translation is minus the inverted linear part applied to (e, f).
    r.e = -(r.a * e + r.c * f);
    r.f = -(r.b * e + r.d * f);
    return r;
}

bool Affine2D::isWholePixelShift(int& dx, int& dy) const {
    if (a != 1 || b != 0 || c != 0 || d != 1) return false;
    // The 1e9 limit keeps the conversion to int in range, so huge whole offsets fall back to the
    // general path.
    if (std::trunc(e) != e || std::trunc(f) != f || std::abs(e) > 1e9 || std::abs(f) > 1e9)
        return false;
    dx = int(e);
    dy = int(f);
    return true;
}

namespace {

constexpr int kRowsPerPart = 64;

void shiftRows(const PixelBuffer& source, PixelBuffer& target, int dx, int dy, uint32_t uncovered,
               int top, int end) {
    const int width = target.width();
    for (int y = top; y < end; ++y) {
        auto* out = reinterpret_cast<uint32_t*>(target.row(y));
        const int from = y - dy;
        // Source rows outside the picture, or a sideways shift of the full width or more, leave
        // the whole row uncovered.
        if (from < 0 || from >= source.height() || dx >= width || -dx >= width) {
            std::fill(out, out + width, uncovered);
            continue;
        }
        const auto* in = reinterpret_cast<const uint32_t*>(source.row(from));
        // Example: width 100, dx = 3 gives left 3 and right 100, so out[3..99] takes in[0..96] and
        // out[0..2] is uncovered.
        const int left = std::max(0, dx), right = std::min(width, width + dx);
        std::fill(out, out + left, uncovered);
        std::memcpy(out + left, in + (left - dx), size_t(right - left) * 4);
        std::fill(out + right, out + width, uncovered);
    }
}

void mapRows(const PixelBuffer& source, PixelBuffer& target, const Affine2D& back,
             uint32_t uncovered, int top, int end) {
    const int width = target.width();
    const double sw = source.width(), sh = source.height();
    for (int y = top; y < end; ++y) {
        auto* out = reinterpret_cast<uint32_t*>(target.row(y));
        // Sampling at pixel centres: u and v start at column centre 0.5 and step by (a, b) per
        // column.
        const double cy = y + 0.5;
        double u = back.a * 0.5 + back.c * cy + back.e;
        double v = back.b * 0.5 + back.d * cy + back.f;
        for (int x = 0; x < width; ++x, u += back.a, v += back.b) {
            // Both coordinates are checked to be non-negative first, so int() truncation acts as
            // floor and picks the pixel under the point.
            if (u >= 0 && v >= 0 && u < sw && v < sh)
                out[x] = reinterpret_cast<const uint32_t*>(source.row(int(v)))[int(u)];
            else
                out[x] = uncovered;
        }
    }
}

}  // namespace

void warpPixels(const PixelBuffer& source, PixelBuffer& target, const Affine2D& toTarget,
                uint32_t uncovered, BandWorkers& workers) {
    if (target.isEmpty()) return;
    const int height = target.height();
    // Rounds up, so 130 rows make 3 parts and the last part holds 2 rows.
    const int parts = (height + kRowsPerPart - 1) / kRowsPerPart;
    int dx = 0, dy = 0;
    const bool shift = toTarget.isWholePixelShift(dx, dy);
    const Affine2D back = toTarget.inverse();
    workers.run(parts, [&](int part) {
        const int top = part * kRowsPerPart, end = std::min(height, top + kRowsPerPart);
        if (source.isEmpty() || !std::isfinite(back.e) || !std::isfinite(back.f)) {
            for (int y = top; y < end; ++y) {
                auto* out = reinterpret_cast<uint32_t*>(target.row(y));
                std::fill(out, out + target.width(), uncovered);
            }
        } else if (shift) {
            shiftRows(source, target, dx, dy, uncovered, top, end);
        } else {
            mapRows(source, target, back, uncovered, top, end);
        }
    });
}

}  // namespace penwick
