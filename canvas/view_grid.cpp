#include "canvas/view_grid.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "render/pixel_format.h"

namespace penwick {

namespace {

// A quarter of the way from the byte to 0x80, for each colour byte.
uint32_t towardGrey(uint32_t pixel) {
    uint32_t out = pixel & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const int c = int((pixel >> shift) & 0xFF);
        out |= uint32_t(c + (0x80 - c) / 4) << shift;
    }
    return out;
}

// Which square a window point lies in, along u and v: the lines it has
// passed.
struct Cell {
    double u = 0, v = 0;
    bool operator==(const Cell&) const = default;
};

}  // namespace

void drawViewGrid(PixelBuffer& target, const host::Rect& area, const Transform3D& view) {
    if (target.isEmpty() || target.format().bytesPerPixel != 4) return;
    const int left = std::max(area.left, 0), top = std::max(area.top, 0);
    const int right = std::min(area.right, target.width());
    const int bottom = std::min(area.bottom, target.height());
    if (left >= right || top >= bottom) return;

    // Window pixels to drawing units; how fast each drawing coordinate grows
    // across the window.
    const Transform3D toDrawing = view.inverse();
    const double ux = toDrawing.col0.x, uy = toDrawing.col1.x, u0 = toDrawing.translation.x;
    const double vx = toDrawing.col0.y, vy = toDrawing.col1.y, v0 = toDrawing.translation.y;
    const double uRate = std::hypot(ux, uy), vRate = std::hypot(vx, vy);
    if (!(uRate > 0) || !(vRate > 0) || !std::isfinite(uRate) || !std::isfinite(vRate)) return;

    double square = kGridSquare;
    for (int i = 0; i < 64 && square / std::max(uRate, vRate) < kGridClosest; ++i)
        square *= 2;

    // A pixel is on a line when a line passes between its corners: the
    // corners' cells differ. A corner is computed alike for the four pixels
    // that share it, so a line on a pixel edge takes the pixel before it
    // only, and a line is one pixel wide (two where it runs diagonally).
    auto cellAt = [&](int x, int y) {
        return Cell{std::floor((u0 + ux * x + uy * y) / square),
                    std::floor((v0 + vx * x + vy * y) / square)};
    };
    const int n = right - left + 1;
    std::vector<Cell> above(static_cast<std::size_t>(n)), below(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        above[std::size_t(i)] = cellAt(left + i, top);
    const int bpp = 4;
    for (int y = top; y < bottom; ++y) {
        for (int i = 0; i < n; ++i)
            below[std::size_t(i)] = cellAt(left + i, y + 1);
        uint8_t* row = target.row(y);
        for (int i = 0; i + 1 < n; ++i) {
            const std::size_t k = std::size_t(i);
            const Cell c = above[k];
            if (above[k + 1] == c && below[k] == c && below[k + 1] == c) continue;
            uint8_t* at = row + std::ptrdiff_t(left + i) * bpp;
            storePixel(at, bpp, towardGrey(loadPixel(at, bpp)));
        }
        std::swap(above, below);
    }
}

}  // namespace penwick
