#pragma once
// The canvas's three off-screen buffers, each the size of the canvas window:
// the image (32-bit RGB) holds the drawing, the preview (32-bit ARGB,
// transparent where empty) the shape being drawn and other passing marks,
// the faded buffer (32-bit ARGB) the shapes from the insertion point on. A
// paint lays them, in that order, into the window's back buffer.
//
// The preview is "dirty" from the first drawing into it until the next full
// redraw, or until a shape joins the image (which empties it); a discard
// clears its pixels inside the dirty rectangle (the union of what was drawn
// since the last discard) but not the flag.

#include <cstdint>
#include <vector>

#include "host/types.h"
#include "model/path.h"
#include "model/sketch.h"
#include "render/pixel_buffer.h"
#include "render/pixel_warp.h"

namespace penwick {

class CanvasBuffers {
  public:
    // Makes the buffers anew for a client size, every byte 0; they stay
    // empty when a side is not positive (and every drawing misses them).
    void resize(int width, int height);

    // The full raster redraw: the preview cleared (and clean again) when it
    // was dirty, the image filled with the paper, the faded buffer cleared
    // when there is an insertion point, then every shape in order with the
    // shape being drawn last, faded from the insertion point on and tinted
    // while selected at edit level Shape. The view must be fitted to the
    // buffers' size.
    void redraw(const Sketch& sketch);
    // The full redraw of the platform rendering mode, which draws the sketch
    // some other way into `picture` (32-bit, the buffers' layout): that
    // picture becomes the image, and the preview is cleared as by a redraw,
    // so that what the pen draws next shows over it.
    // `sketch` is what the picture shows (its shape being drawn included).
    void takePicture(PixelBuffer& picture, const Sketch& sketch);

    // Lays the buffers into `target` (32-bit, the buffers' layout) inside
    // `area`: the image copied, the preview over it while dirty, the faded
    // buffer at alpha 223 when `withFaded`. Only pixels that can differ from
    // a plain copy are blended: the preview's lie inside what was drawn into
    // it since the last full redraw (a discard clears only the dirty
    // rectangle, which a tip's curve can overreach by a pixel), and the
    // image with the faded sheet over it is kept ready
    // (made again only when the image or the sheet changes), so a paint
    // under the sheet is a copy too, but where the preview lies.
    void compose(PixelBuffer& target, const host::Rect& area, bool withFaded);

    // Draws a shape (in window pixels) into the preview, untinted, and
    // answers the rectangle to repaint; nothing (an empty rectangle) when it
    // lies outside the buffer. The preview becomes dirty either way.
    host::Rect drawShape(const Shape& shape);
    // Fills one path into the preview, opaquely unless an opacity below 1
    // is given; a path without contours changes nothing (and leaves the flag
    // alone).
    host::Rect fillPath(const Path& path, uint32_t colour, double opacity = 1.0);

    // The newest piece of a stroke under way, the one that closes through
    // its newest sample, drawn as fillPath draws; the preview's pixels under
    // it are kept, so that the next sample can take it back before the
    // stroke grows past it. One such piece at a time: drawing another takes
    // the last one back first.
    host::Rect drawNibPiece(const Path& path, uint32_t colour);
    // Puts back the preview's pixels under the nib piece; the rectangle to
    // repaint (empty when there was none).
    host::Rect takeBackNibPiece();

    // Empties the preview inside the dirty rectangle, first laying the whole
    // preview onto the image when `commit`; answers whether the preview was
    // dirty and, in `repaint`, the rectangle that changed.
    bool discard(bool commit, host::Rect& repaint);

    // A shape that has just joined the drawing as shape `index`, the last of
    // the shapes the image holds, drawn into the image as the full redraw
    // draws it: the image then equals a full redraw's, pixel for pixel. The
    // preview is emptied and clean again (`index` -1 only empties it), and
    // `repaint` is the rectangle that changed. False, changing nothing, when
    // the image holds more than the shapes before it (the shape being drawn,
    // as the last full redraw drew it, or a preview laid onto it): then only
    // a full redraw shows the drawing as it is.
    bool join(const Sketch& sketch, int32_t index, host::Rect& repaint);

    // The view moved by `change` (window pixels) during a gesture: until the
    // next full redraw the image and the faded sheet show what they held,
    // moved with the view, and the preview is emptied. A move by whole
    // pixels draws the strips it uncovers from `sketch` (the view already
    // moved); other moves leave paper there. The image is then no drawing
    // of the page a shape could join: only the next full redraw is.
    void moveView(const Affine2D& change, const Sketch& sketch);
    // Since the last full redraw the view moved: the picture is an
    // approximation of the page until the next one.
    bool moved() const { return moved_; }

    bool previewDirty() const { return previewDirty_; }
    const host::Rect& dirtyRect() const { return dirty_; }
    const PixelBuffer& image() const { return image_; }
    const PixelBuffer& preview() const { return preview_; }
    const PixelBuffer& faded() const { return faded_; }
    int width() const { return image_.width(); }
    int height() const { return image_.height(); }

  private:
    host::Rect markDrawn(const RectF& bounds);
    // The image with the faded sheet over it, inside `area`.
    void layFaded(const host::Rect& area);
    // Draws the page into the rectangle `r` of the image and the sheet, as
    // seen with the view (restX, restY) short of the sketch's.
    void drawStrip(const Sketch& sketch, const host::Rect& r, double restX, double restY);

    PixelBuffer image_;
    PixelBuffer preview_;
    PixelBuffer faded_;
    bool previewDirty_ = false;
    host::Rect dirty_;
    host::Rect previewArea_;               // where the preview may hold anything
    host::Rect fadedArea_;                 // where the faded buffer may hold anything
    host::Rect nibArea_;                   // where the nib piece was drawn, empty for none
    std::vector<std::uint32_t> nibUnder_;  // the preview's pixels there before it
    PixelBuffer underSheet_;               // the image with the faded sheet laid over it
    bool underSheetReady_ = false;
    // The image or the sheet holds more than the committed shapes: the
    // shape being drawn, or a preview laid onto the image.
    bool holdsMore_ = false;
    bool moved_ = false;
    // A moved image or sheet is drawn into its spare, which is then swapped in.
    PixelBuffer spareImage_;
    PixelBuffer spareFaded_;
};

}  // namespace penwick
