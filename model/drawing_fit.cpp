#include "model/drawing_fit.h"

#include <algorithm>

namespace penwick {

void fitDrawingInto(Sketch& sketch, int width, int height) {
    sketch.setWindowFit(width, height);
    const RectF box = sketch.drawingBounds();
    if (!(box.width() * box.height() > 0)) return;
    const double margin = std::max(2, std::min(width, height) / 16);
    const double roomX = std::max(width - 2 * margin, 1.0);
    const double roomY = std::max(height - 2 * margin, 1.0);
    const double scale = std::min(roomX / box.width(), roomY / box.height());
    // In window pixels: the drawing's middle to the origin, scaled, then to
    // the window's middle. Only the view moves, never selected shapes.
    Transform3D change = Transform3D::identity();
    change.thenTranslate({-(double(box.left) + double(box.right)) / 2,
                          -(double(box.top) + double(box.bottom)) / 2, 0});
    change.thenScale(scale);
    change.thenTranslate({width / 2.0, height / 2.0, 0});
    const Transform3D& fit = sketch.fitTransform();
    sketch.setPageTransform(Transform3D::compose(
        fit.inverse(),
        Transform3D::compose(change, Transform3D::compose(fit, sketch.pageTransform()))));
}

}  // namespace penwick
