#pragma once
// The one door through which tests and benchmarks look inside a canvas:
// its sketch, history, buffers and pen state, to set up a scene or to check
// what the public operations leave behind. The program itself reaches the
// canvas only through its public operations.

#include "canvas/canvas_view.h"

namespace penwick {

struct CanvasInternals {
    explicit CanvasInternals(CanvasView& v)
        : modified(v.modified),
          interactionMode(v.interactionMode),
          lastPoint(v.lastPoint),
          sketch(v.sketch),
          history(v.history),
          buffers(v.buffers),
          options(v.options),
          tool(v.tool),
          penSize(v.penSize),
          penSizeStep(v.penSizeStep),
          fillMode(v.fillMode),
          viewChanged(v.viewChanged),
          repeatCommand(v.repeatCommand),
          tabletContext(v.tabletContext),
          previousTabletButtons(v.previousTabletButtons) {}

    bool& modified;
    InteractionMode& interactionMode;
    Vec3& lastPoint;
    Sketch& sketch;
    UndoHistory& history;
    CanvasBuffers& buffers;
    uint32_t& options;
    Tool& tool;
    double& penSize;
    double& penSizeStep;
    int32_t& fillMode;
    bool& viewChanged;
    std::string& repeatCommand;
    host::TabletContext& tabletContext;
    uint32_t& previousTabletButtons;
};

// inside(view).sketch, inside(view).penSize, ...
inline CanvasInternals inside(CanvasView& view) {
    return CanvasInternals(view);
}

}  // namespace penwick
