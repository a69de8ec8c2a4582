#pragma once
// Moving a drawn picture with the view while a gesture is under way: the
// pixels already drawn are shown moved, turned and scaled until the exact
// redraw comes, so each step of a pan, zoom or turn costs a pass over the
// pixels rather than a drawing of every shape.

#include <cstdint>

#include "render/band_workers.h"
#include "render/pixel_buffer.h"

namespace penwick {

// An affine map of the plane: x' = a·x + c·y + e, y' = b·x + d·y + f.
struct Affine2D {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    Affine2D inverse() const;
    // Whether the map only moves by whole pixels; `dx` and `dy` say how far.
    bool isWholePixelShift(int& dx, int& dy) const;
};

// Lays `source` into `target` (both 4-byte pixels, the same size) as moved
// by `toTarget`: each target pixel takes the source pixel under its centre
// mapped back (the nearest), and `uncovered` where that lies outside the
// source. A shift by whole pixels copies rows. Rows are shared out among
// `workers`.
void warpPixels(const PixelBuffer& source, PixelBuffer& target, const Affine2D& toTarget,
                uint32_t uncovered, BandWorkers& workers);

}  // namespace penwick
