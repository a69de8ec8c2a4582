#pragma once
// The canvas: the drawing window, a child of the main window that fills its
// client area. It owns the sketch being edited, the undo history, the three
// off-screen buffers and the pen settings. A view change (pan, zoom,
// rotation, mirror) only composes matrices and raises `viewChanged`; the
// full redraw follows at the next tick of the 25 ms timer, so gestures at
// the pen's rate cost one redraw per tick at most.
//
// The rest of the program reaches the canvas through its operations only;
// its state is its own, so that every change passes through the canvas and
// is counted (`editCount`).
//
// Sections: the page; the window's overrides; the view; pen, tool and
// options; drawing (the full redraw, the preview, painting); the clipboard;
// the grid; commands; the canvas's own state.

#include <cstdint>
#include <string>
#include <string_view>

#include "canvas/canvas_buffers.h"
#include "canvas/stroke_eraser.h"
#include "canvas/undo_history.h"
#include "framework/window/window.h"
#include "host/device_context.h"
#include "model/geometry.h"
#include "model/pressure_curve.h"
#include "model/sketch.h"

namespace penwick {

// What a pointer gesture is doing, by its four-letter code.
enum class InteractionMode : uint32_t {
    none = 0,
    draw = 0x64726177,   // "draw"
    move = 0x6D6F7665,   // "move"
    zoom = 0x7A6F6F6D,   // "zoom"
    erase = 0x65726173,  // "eras": the pen's eraser end touches
};

enum class Tool : int32_t { draw = 0, select = 3 };

// Option bits.
inline constexpr uint32_t kUsePressure = 1u << 0;
inline constexpr uint32_t kSmooth = 1u << 1;

// The canvas's repeating timer.
inline constexpr std::uintptr_t kCanvasTimer = 291;
inline constexpr std::uint32_t kCanvasTimerPeriodMs = 25;
// How long a view gesture rests before the picture moved with it is drawn
// exactly: the rest's own timer, so that the exact picture shows well within
// a tenth of a second of the last step even on a heavy page.
inline constexpr std::uintptr_t kViewRestTimer = 292;
inline constexpr std::int64_t kViewRestMs = 60;

class CanvasView : public ktWnd {
  public:
    // ---- The page ------------------------------------------------------
    // The sketch being edited, as the canvas shows it and its file keeps
    // it: the shape still being drawn (strokes at the group, stroke or point
    // level) is saved as the page's shape being drawn, so that a page opened
    // again goes on with it.
    const Sketch& page() const { return sketch; }
    // Reads a sketch file into the canvas: a full redraw, the page
    // unmodified, and no undo or redo step left (a step would carry the
    // page left behind into this one). A file that cannot be read, is
    // damaged or of an unknown version changes nothing; false then, with
    // `error` saying why.
    bool openPage(const std::string& path, std::string& error);
    // An empty, unmodified page without undo or redo steps.
    void newPage();
    // Whether the page differs from its file (the view included).
    bool isModified() const { return modified; }
    // The page's file now holds the page.
    void markSaved() { modified = false; }
    // The page's file no longer holds the page (it is to become a new one).
    void markModified();
    // Grows by at least one with every change of the drawing, the view or
    // the pen's colours, whether or not it marks the page modified; equal
    // counts mean an equal page.
    std::int64_t editCount() const { return editCount_; }
    // The mouse button or the pen's tip is down on the canvas: a stroke or
    // a gesture is under way.
    bool strokeInProgress() const;

    // ---- The window's overrides ----------------------------------------
    ~CanvasView() override;
    void onPaint(host::PaintRecord paint) override;
    host::LResult windowProc(std::uint32_t message, host::WParam wParam,
                             host::LParam lParam) override;
    void onSize(int width, int height, int sizeType) override;
    bool onCreate() override;
    void onDestroy() override;
    // The key map (canvas_keys.cpp).
    void onKeyDown(int key, bool isRepeat) override;

    // ---- The view ------------------------------------------------------
    // Applies a change in window pixels: to the selected shapes when there
    // are any, else to the view; the pen keeps its size in drawing units.
    // Marks the sketch modified and the view changed; draws nothing.
    void applyView(Transform3D change);
    // Fits all shapes into the window with a margin of 8 pixels (less on a
    // side of 16 pixels or less, so that one pixel stays), moving the
    // selection, when there is one, by the same change; a drawing without
    // area resets the view instead, and a window without pixels keeps it.
    void showAll();
    // Scales by f about the window's centre.
    void scaleBy(double f);
    void resetView(bool bake);

    // ---- Pen, tool and options (the keys and the main window's menu) -----
    // The pen's ink becomes c (-1: the ink it has), its fill the same colour
    // when the fill follows the ink, else none.
    void setColour(int32_t c);
    // Half way from the pen's ink to c, byte by byte (truncated), then shown.
    void mixColour(int32_t c);
    void setOption(uint32_t bit, bool on);
    bool hasOption(uint32_t bit) const { return (options & bit) != 0; }
    // The curve the pen's pressure goes through before it becomes a radius
    // (the eraser's too); medium, the pressure as reported, at start.
    void setPressureCurve(PressureCurve c) { pressureCurve_ = c; }
    PressureCurve pressureCurve() const { return pressureCurve_; }
    void setTool(Tool t) { tool = t; }
    Tool activeTool() const { return tool; }

    // What the pen has done: packets processed, and packets passed over
    // because a newer one was already queued.
    struct TabletCounts {
        int64_t processed = 0;
        int64_t coalesced = 0;
    };
    const TabletCounts& tabletPacketCounts() const { return tabletCounts; }

    // ---- Drawing -------------------------------------------------------
    // The full redraw: onto `dc` at `scale` (the vector drawing) when one is
    // given, else the raster drawing into the buffers (or, in the platform
    // rendering mode, the vector drawing onto the back buffer), shown at
    // once, its time averaged into the main window's title.
    void redrawAll(host::DeviceContext* dc = nullptr, double scale = 1.0);
    void resizeBuffers(int width, int height);
    void drawShapeToPreview(const Shape& shape);
    void fillPathToPreview(const Path& path, uint32_t colour, double opacity = 1.0);
    bool discardPreview(bool commit);
    // Shape `index`, just committed as the last of the image's shapes, drawn
    // into the image as the full redraw draws it, the preview emptied (-1:
    // nothing was committed, the preview is only emptied); the full redraw
    // instead while a view change awaits it or when the image holds the
    // shape being drawn as it was before.
    void drawJoinedShape(int32_t index);
    int32_t shapeAt(double x, double y) const;
    // Puts the visible window, or the whole drawing, on the clipboard as a
    // vector picture; failures are shown in message boxes, and a whole
    // drawing without extent copies nothing but a beep.
    void copyAsMetafile(bool wholeDrawing);

    // The program-wide platform rendering mode (off at start).
    static bool platformRendering;
    // The program-wide smoothed frame time in milliseconds (0 at start).
    static int32_t frameTime;

    // ---- The clipboard (the keys and the Edit menu; canvas_keys.cpp) -----
    // Puts the selected shapes, or all shapes when none is selected, on the
    // clipboard in the private format; a beep and false when there was
    // nothing to copy or the clipboard took nothing.
    bool copyShapes();
    // Pastes the clipboard's shapes, selected, into the drawing; a beep when
    // it holds none.
    void pasteShapes();
    // Copies, then deletes as the Delete key does; nothing is deleted when
    // nothing was copied.
    void cutShapes();

    // ---- The grid (View > Grid) -----------------------------------------
    // A light square grid over the picture on the screen, squares of
    // kGridSquare drawing units turning with the view. It is no part of the
    // page: never in its file, an export, a print or a copy, and switching
    // it changes no edit count.
    void setGrid(bool on);
    bool hasGrid() const { return grid_; }

    // ---- Commands (command_interpreter.cpp) ------------------------------
    // Runs one text command ("stroke end", "show all", "copy" ["all"],
    // "cls", "invert", "back", "delete", "scale" f); anything else does
    // nothing. Always answers 1.
    int execute(std::string_view command);

  private:
    // ---- The canvas's own state, in the order it keeps it ---------------
    bool modified = false;  // the sketch differs from its file (the view included)
    InteractionMode interactionMode = InteractionMode::none;
    Vec3 lastPoint{};
    Sketch sketch;
    UndoHistory history;    // the undo and redo stacks
    CanvasBuffers buffers;  // image, preview and faded buffers, the preview's dirty state
    uint32_t options = kUsePressure;
    Tool tool = Tool::draw;
    double penSize = 1.0;  // window pixels
    double penSizeStep = 0.125;
    int32_t fillMode = 1;             // 1: the pen fills nothing; 2: the fill follows the ink
    bool viewChanged = false;         // a full redraw is due at the next timer tick
    std::int64_t viewMovedAtMs_ = 0;  // the last gesture step that moved the picture
    std::string repeatCommand;        // run at every timer tick when not empty
    host::TabletContext tabletContext = host::kNoTablet;
    uint32_t previousTabletButtons = 0;  // of the last tablet packet processed
    TabletCounts tabletCounts;
    std::int64_t editCount_ = 0;
    // Grows with every edit but those that keep every stroke at its place
    // (see editedInPlace): what the eraser marked by place still holds
    // while it is equal.
    std::int64_t structureCount_ = 0;
    bool grid_ = false;  // the grid shows over the picture on the screen
    PressureCurve pressureCurve_ = PressureCurve::medium;

    // The key map's rows act on the canvas as its own code does.
    friend struct CanvasKeyActions;
    // The one door through which tests look inside (tests/support/).
    friend struct CanvasInternals;

    // Counts a change of the page that does not (yet) mark it modified:
    // the pen's colours, the selection marks, a sample of a stroke under
    // way.
    void edited() {
        ++editCount_;
        ++structureCount_;
    }
    // Counts a change that leaves every stroke at its place (shape, group
    // and stroke numbers): the view, a selection moved with it, the pen's
    // colours.
    void editedInPlace() { ++editCount_; }

    // Pen and mouse (pen_input.cpp).
    void openTablet();
    void onTabletPacket(host::WParam serial, host::LParam context);
    void tabletDraw(Vec3 p);
    void drawNewestPieces(uint32_t colour);
    // The eraser end: what it touches is marked and shown faded while it
    // moves, and leaves the page in one undo step when it lifts.
    void eraserPacket(bool touching, Vec3 p);
    void finishErasing();
    // While the eraser touches, its strokes follow the page: taken again
    // after a change that kept them at their places, the marks kept; taken
    // afresh, the marks dropped, after any other. True when marks dropped.
    bool followPageWhileErasing();
    // After a full redraw (the preview empty): what the eraser marked
    // shows faded again where the page now has it.
    void showErasedFaded();
    StrokeEraser eraser_;
    void onMouseDown(host::WParam flags, host::LParam at);
    void onMouseMove(host::WParam flags, host::LParam at);
    void onMouseUp();
    void onWheel(int delta);
    // Two fingers or a touchpad: pan, pinch zoom and twist, like every view
    // gesture moving the selection instead when there is one.
    void onViewGesture(host::WParam serial);
    // A tablet tap: where the tip touched, and the highest pressure seen,
    // until the gesture adds a point of its own.
    struct PendingTap {
        bool pending = false;
        Vec3 at{};
    } tap_;
    bool touchIgnored() const;

    // The lasso draws as the pen does, into the shape being drawn; the
    // strokes that shape already had are set aside for the lasso's time and
    // come back when it ends, so a lasso never erases them.
    StrokeGroups setAsideForLasso_;
    void beginLasso();
    void endLasso();

    // Commands.
    void strokeEnd();
    void deleteCommand();

    Vec3d clientCentre() const;
    void timerTick();
    // Shows the picture moved with a view change at once, until the exact
    // redraw when the gesture rests.
    void showMovedView(const Transform3D& change);
    void rasterRedraw();
    void platformRedraw();
};

}  // namespace penwick
