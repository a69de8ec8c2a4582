#pragma once
// The view that shows a whole drawing in a window of a given size: what a
// thumbnail and a page of a PDF show.

#include "model/sketch.h"

namespace penwick {

// Fits the sketch's view to a width x height window and then zooms and pans
// it so that every shape, the one being drawn too, lies inside, centred,
// with a margin of a sixteenth of the shorter side (at least 2 pixels). A
// drawing without area keeps the view it was saved with. The shapes
// themselves, and any selection, stay as they are.
void fitDrawingInto(Sketch& sketch, int width, int height);

}  // namespace penwick
