// The canvas's text commands: every edit that another part of the program
// asks of the canvas arrives here as a line of text.
//
// A token is a run of bytes above 32 (taken as signed, so bytes 0x80..0xFF
// separate tokens like blanks do). Keywords are compared whole and with their
// case; a command followed by further tokens acts as the command alone.
// Nothing fails: text that matches no command does nothing.
#include "canvas/canvas_view.h"

#include <algorithm>

#include "framework/text/tokenizer.h"

namespace penwick {

int CanvasView::execute(std::string_view command) {
    ktTokenizer t(command);
    if (t.expect("stroke")) {
        if (t.expect("end")) strokeEnd();
    } else if (t.expect("show")) {
        if (t.expect("all")) showAll();
    } else if (t.expect("copy")) {
        copyAsMetafile(t.expect("all"));
    } else if (t.expect("cls")) {
        sketch.clear();
        markModified();
        redrawAll();
    } else if (t.expect("invert")) {
        sketch.invertColours();
        markModified();
        redrawAll();
    } else if (t.expect("back")) {
        history.takeSnapshot(sketch);
        sketch.backStep();
        markModified();
        redrawAll();
    } else if (t.expect("delete")) {
        deleteCommand();
    } else if (t.expect("scale")) {
        // The redraw follows at the next tick, as for every view change.
        double f = 0;
        if (t.readReal(f)) scaleBy(f);
    }
    return 1;
}

// Ends the pen stroke. With the Select tool the stroke was a lasso: what it
// encloses becomes the selection and the lasso goes. With the Draw tool the
// edit level decides whether the shape is done (it joins the drawing and is
// drawn into the image as a full redraw would draw it, in place of the
// preview) or the next stroke continues it (the whole shape in the preview).
void CanvasView::strokeEnd() {
    if (sketch.currentGroupCount() < 1) {
        endLasso();
        return;
    }
    discardPreview(false);
    if (tool == Tool::select) {
        sketch.selectAll(false);
        sketch.lassoSelect(sketch.lassoPath());
        sketch.clearCurrent();
        endLasso();
        redrawAll();
        markModified();
        return;
    }
    // A lasso whose tool changed while it was drawn ends as a stroke.
    endLasso();
    if (sketch.editLevel == EditLevel::Shape) {
        // The shape goes before the insertion point (which advances) or to
        // the end: either way the last of the shapes the image holds.
        const int32_t before = sketch.shapes.count();
        const int32_t at = sketch.insertIndex < 0 ? before : std::min(sketch.insertIndex, before);
        sketch.commitCurrent(-1);
        drawJoinedShape(sketch.shapes.count() > before ? at : -1);
        markModified();
        return;
    }
    drawShapeToPreview(sketch.shapeForDrawing(-1));
    switch (sketch.editLevel) {
        case EditLevel::Group:
            sketch.startGroup();
            break;
        case EditLevel::Stroke:
            sketch.startStroke();
            break;
        case EditLevel::Point:
        case EditLevel::Shape:
            break;
    }
    markModified();
}

// Deletes the selection at the edit level (the shapes, groups, strokes or
// points the lasso marked), or else the shape at the insertion point (after
// the shape being drawn has joined the drawing).
void CanvasView::deleteCommand() {
    history.takeSnapshot(sketch);
    if (sketch.hasSelectionAtLevel()) {
        sketch.deleteSelected();
        markModified();
        redrawAll();
        return;
    }
    // The page's file keeps the shape being drawn as such: once it joins
    // the drawing, the file no longer holds the page.
    if (sketch.currentGroupCount() > 0) markModified();
    sketch.commitCurrent(-1);
    const int32_t at = sketch.insertIndex;
    if (at < 0 || at >= sketch.shapes.count()) return;
    sketch.removeShapeAt(at);
    markModified();
    redrawAll();
}

// The shape being drawn goes aside while a lasso is drawn in its place.
void CanvasView::beginLasso() {
    if (tool != Tool::select || !setAsideForLasso_.isEmpty()) return;
    setAsideForLasso_ = std::move(sketch.current.groups);
    sketch.current.groups.clear();
}

// What was set aside comes back after the strokes the gesture drew.
void CanvasView::endLasso() {
    if (setAsideForLasso_.isEmpty()) return;
    StrokeGroups drawn = std::move(sketch.current.groups);
    sketch.current.groups = std::move(setAsideForLasso_);
    setAsideForLasso_.clear();
    for (StrokeGroup& group : drawn)
        sketch.current.groups.append(std::move(group));
    edited();
}

}  // namespace penwick
