#pragma once
// The grid the canvas can show over its picture on the screen: squares of a
// fixed size in drawing units that move, turn and zoom with the view, in
// lines one pixel wide laid a quarter of the way to mid grey over whatever
// is there, so they show on white and on dark paper alike. It is drawn into
// the window's back buffer only, never into the image, an export or a print.

#include "host/types.h"
#include "model/geometry.h"
#include "render/pixel_buffer.h"

namespace penwick {

// The side of a square in drawing units: an eighth of the unit a new window
// shows (width + height) / 4 pixels long, some 40 pixels in a window of
// 800 x 600.
inline constexpr double kGridSquare = 0.125;
// Zoomed out so far that squares would be closer than this many pixels, the
// grid takes every second line, then every fourth, ...
inline constexpr double kGridClosest = 8;

// Lays the grid of `view` (drawing units to window pixels) over the pixels
// of `target` inside `area`. Only 32-bit pixels are drawn on.
void drawViewGrid(PixelBuffer& target, const host::Rect& area, const Transform3D& view);

}  // namespace penwick
