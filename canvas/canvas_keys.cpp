// The canvas's keys: the key map as a table, and what each row does.
// Auto-repeated presses act like new ones; Shift and Ctrl are read from the
// key state as the press is handled.
#include "canvas/canvas_keys.h"

#include <algorithm>
#include <cstdint>

#include "canvas/canvas_view.h"
#include "framework/platform/clipboard.h"
#include "framework/text/format.h"
#include "host/dialogs.h"
#include "host/keys.h"
#include "model/memory_stream.h"
#include "model/sketch_file.h"

namespace penwick {

namespace {

using host::MB_ICONHAND;

void beep() {
    host::instance().beep(MB_ICONHAND);
}

host::Rect client(const CanvasView& v) {
    return host::instance().clientRect(v.handle());
}

// The window centre in whole pixels, as the mirrors and zooms turn about it.
Vec3d centre(const CanvasView& v) {
    // Integer division drops the half pixel, so an 801 by 601 window turns about (400, 300).
    const host::Rect c = client(v);
    return {double(c.width() / 2), double(c.height() / 2), 0};
}

// The z component of the step moves every radius along with the view, which is how thicken and
// thin change line widths without moving anything.
void translate(CanvasView& v, Vec3d d) {
    Transform3D t = Transform3D::identity();
    t.thenTranslate(d);
    v.applyView(t);
}

void scale(CanvasView& v, Vec3 s) {
    Transform3D t = Transform3D::identity();
    t.thenScale(s);
    v.applyView(t);
}

// The order matters: the centre is taken to the origin, scaled, then put back, so it stays fixed.
// With centre (400, 300) and a scale of 2, the point (410, 300) goes to (10, 0), then (20, 0),
// then (420, 300), while (400, 300) maps to itself.
void scaleAboutCentre(CanvasView& v, Vec3 s) {
    const Vec3d c = centre(v);
    Transform3D t = Transform3D::identity();
    t.thenTranslate({-c.x, -c.y, 0});
    t.thenScale(s);
    t.thenTranslate(c);
    v.applyView(t);
}

// Each press moves the view by a sixteenth of the window: in an 800 by 640 window that is 50
// pixels across or 40 down, with the sign of sx or sy giving the direction.
void panBy(CanvasView& v, double sx, double sy) {
    const host::Rect c = client(v);
    translate(v, {sx * c.width() / 16.0, sy * c.height() / 16.0, 0});
}

// The zooms about the centre (radii grow with the drawing), and the steps of
// the line widths alone: every radius 0.05 pixel more or less, or doubled or
// halved.
void zoomIn(CanvasView& v) {
    scaleAboutCentre(v, {2, 2, 2});
}
void zoomOut(CanvasView& v) {
    scaleAboutCentre(v, {0.5, 0.5, 0.5});
}
void thicken(CanvasView& v) {
    // Adds rather than multiplies, so thin lines change by the same 0.05 pixel as thick ones,
    // unlike doubleRadii and halveRadii.
    translate(v, {0, 0, 0.05});
}
void thin(CanvasView& v) {
    translate(v, {0, 0, -0.05});
}
void doubleRadii(CanvasView& v) {
    scale(v, {1, 1, 2});
}
void halveRadii(CanvasView& v) {
    scale(v, {1, 1, 0.5});
}

}  // namespace

// What the keys do that reaches inside the canvas: the canvas's own code,
// kept beside its key map.
struct CanvasKeyActions {
    // An index of -1 stands for the end and is first turned into the shape count. With 5 shapes,
    // -1 becomes 5 and then 4 after one step. At 0 the index stays 0, but the edit and the redraw
    // still happen.
    static void stepInsertBack(CanvasView& v, bool toFirst) {
        int32_t& at = v.sketch.insertIndex;
        if (at == -1) at = v.sketch.shapes.count();
        if (at != 0) at = toFirst ? 0 : at - 1;
        v.edited();
        v.redrawAll();
    }

    // With no insertion point there is nothing to step forward, so nothing is redrawn. Reaching
    // the count turns the index back into -1: with 5 shapes, 4 steps to 5 and then to -1, and
    // toEnd always ends at -1.
    static void stepInsertForward(CanvasView& v, bool toEnd) {
        int32_t& at = v.sketch.insertIndex;
        if (at == -1) return;
        const int32_t n = v.sketch.shapes.count();
        at = toEnd ? n : at + 1;
        if (at >= n) at = -1;
        v.edited();
        v.redrawAll();
    }

    // undo and redo answer how many steps they took. Zero means the history had nothing in that
    // direction, so the only response is a beep and the picture is not redrawn.
    static void stepHistory(CanvasView& v, bool forward) {
        const int32_t done = forward ? v.history.redo(1, v.sketch) : v.history.undo(1, v.sketch);
        if (done) {
            // The page's file holds the drawing before the step: leaving the
            // page must save it.
            v.markModified();
            v.redrawAll();
        } else {
            beep();
        }
    }

    // The redraw and the title run even when no point was removed, so the title can read "0 points
    // removed".
    static void reducePoints(CanvasView& v) {
        const int32_t removed = v.sketch.reducePoints();
        if (removed > 0) v.markModified();
        v.redrawAll();
        // Until the main window's next idle pass writes its own title.
        host::Host& h = host::instance();
        const host::Window frame = h.parent(v.handle());
        if (frame != host::kNoWindow)
            h.setWindowText(frame, format("%d points removed", removed).view());
    }

    // The paper steps from white to black, then lighter by 0x202020 up to white.
    static void cyclePaper(CanvasView& v) {
        // Starting from black, the colour steps through 0x202020, 0x404040 and so on up to
        // 0xE0E0E0. The next step, 0x1010100, passes 0xFFFFFF and is clamped to white, which then
        // wraps back to black.
        uint32_t& paper = v.sketch.background;
        if (paper == 0xFFFFFF) {
            paper = 0;
        } else {
            // The sum is taken in 64 bits so that adding the step cannot overflow before the range
            // check.
            const int64_t next = int64_t(int32_t(paper)) + 0x202020;
            paper = next > 0xFFFFFF || next < 0 ? 0xFFFFFF : uint32_t(next);
        }
        v.markModified();
        v.redrawAll();
    }

    // Only the level changes, with no redraw here.
    static void setLevel(CanvasView& v, EditLevel level) { v.sketch.editLevel = level; }

    // The invalidate repaints the window, so the swatch shows the new ink.
    static void setColourAndShow(CanvasView& v, int32_t c) {
        v.setColour(c);
        v.invalidate();
    }

    static const KeyBinding rows[];
};

namespace {
using host::VK_ADD;
using host::VK_BACK;
using host::VK_DELETE;
using host::VK_DOWN;
using host::VK_ESCAPE;
using host::VK_F4;
using host::VK_F5;
using host::VK_F7;
using host::VK_F8;
using host::VK_HOME;
using host::VK_LEFT;
using host::VK_OEM_MINUS;
using host::VK_OEM_PLUS;
using host::VK_RIGHT;
using host::VK_SPACE;
using host::VK_SUBTRACT;
using host::VK_UP;
using V = CanvasView;
// Short names for the three modifier states keep each table row on one line.
constexpr Held any = Held::any;
constexpr Held down = Held::down;
constexpr Held up = Held::up;

}  // namespace

// key, Shift, Ctrl, family, what it does (for the help), action. Rows of
// one key that differ by a modifier exclude each other, so their order does
// not matter.
const KeyBinding CanvasKeyActions::rows[] = {
    {VK_BACK, any, any, KeyGroup::editing, "step back by one element of the edit level",
     [](V& v) { v.execute("back"); }},
    {VK_ESCAPE, any, any, KeyGroup::editing, "select nothing",
     [](V& v) { v.sketch.selectAll(false), v.edited(), v.redrawAll(); }},
    {VK_SPACE, any, any, KeyGroup::colours, "fill the shapes drawn with the ink, or not",
     [](V& v) {
         // Toggles between 1 and 2; any other value becomes 1.
         v.fillMode = v.fillMode == 1 ? 2 : 1;
         v.setColour(-1);
         v.redrawAll();
     }},
    {VK_HOME, up, any, KeyGroup::view, "the fitted view (Ctrl: the drawing keeps the view)",
     [](V& v) {
         // Ctrl is read again here, at the press, the same way the row itself was matched.
         v.resetView(host::instance().isKeyDown(host::VK_CONTROL));
         v.markModified();
         v.redrawAll();
     }},
    {VK_HOME, down, up, KeyGroup::view, "show all", [](V& v) { v.execute("show all"); }},
    {VK_HOME, down, down, KeyGroup::view, "show all, kept in the drawing",
     [](V& v) {
         // The view that show all reached is then kept in the drawing, as the Ctrl form of the
         // fitted view does.
         v.execute("show all");
         v.resetView(true);
     }},
    {VK_LEFT, any, any, KeyGroup::view, "move the drawing (or selection) left",
     [](V& v) { panBy(v, -1, 0); }},
    {VK_RIGHT, any, any, KeyGroup::view, "move the drawing (or selection) right",
     [](V& v) { panBy(v, 1, 0); }},
    {VK_UP, up, any, KeyGroup::view, "move the drawing (or selection) up",
     [](V& v) { panBy(v, 0, -1); }},
    {VK_DOWN, up, any, KeyGroup::view, "move the drawing (or selection) down",
     [](V& v) { panBy(v, 0, 1); }},
    {VK_UP, down, up, KeyGroup::editLevels, "insertion point one shape back",
     [](V& v) { stepInsertBack(v, false); }},
    {VK_UP, down, down, KeyGroup::editLevels, "insertion point before the first shape",
     [](V& v) { stepInsertBack(v, true); }},
    {VK_DOWN, down, up, KeyGroup::editLevels, "insertion point one shape on",
     [](V& v) { stepInsertForward(v, false); }},
    {VK_DOWN, down, down, KeyGroup::editLevels, "insertion point at the end",
     [](V& v) { stepInsertForward(v, true); }},
    {VK_DELETE, any, any, KeyGroup::editing, "delete the selection (or the shape at the insertion point)",
     [](V& v) { v.execute("delete"); }},
    {'1', any, any, KeyGroup::editLevels, "edit level Point",
     [](V& v) { setLevel(v, EditLevel::Point); }},
    {'2', any, any, KeyGroup::editLevels, "edit level Stroke", [](V& v) { setLevel(v, EditLevel::Stroke); }},
    {'3', any, any, KeyGroup::editLevels, "edit level Group", [](V& v) { setLevel(v, EditLevel::Group); }},
    {'4', any, any, KeyGroup::editLevels, "edit level Shape",
     [](V& v) { setLevel(v, EditLevel::Shape); }},
    {'5', any, any, KeyGroup::colours, "darker", [](V& v) { v.mixColour(0x000000); }},
    {'6', any, any, KeyGroup::colours, "lighter", [](V& v) { v.mixColour(0xFFFFFF); }},
    {'B', any, any, KeyGroup::colours, "mix in blue", [](V& v) { v.mixColour(0x0000FF); }},
    {'G', any, any, KeyGroup::colours, "mix in green", [](V& v) { v.mixColour(0x00FF00); }},
    {'R', any, any, KeyGroup::colours, "mix in red", [](V& v) { v.mixColour(0xFF0000); }},
    {'K', any, any, KeyGroup::colours, "black", [](V& v) { setColourAndShow(v, 0x000000); }},
    {'W', any, any, KeyGroup::colours, "white", [](V& v) { setColourAndShow(v, 0xFFFFFF); }},
    {'N', up, any, KeyGroup::colours, "no ink",
     [](V& v) { v.sketch.current.colour = -1, v.editedInPlace(), v.invalidate(); }},
    {'N', down, any, KeyGroup::colours, "no fill",
     [](V& v) { v.sketch.current.fillColour = -1, v.editedInPlace(), v.invalidate(); }},
    {'A', any, down, KeyGroup::editing, "select all",
     [](V& v) {
         // Selecting changes how shapes are tinted, so the image is redrawn before the window is
         // invalidated.
         v.sketch.selectAll(true);
         v.edited();
         v.redrawAll();
         v.invalidate();
     }},
    {'A', any, up, KeyGroup::penSize, "thinner pen", [](V& v) { v.penSize -= v.penSizeStep, v.invalidate(); }},
    {'Q', any, any, KeyGroup::penSize, "thicker pen", [](V& v) { v.penSize += v.penSizeStep, v.invalidate(); }},
    {'C', down, down, KeyGroup::clipboard, "copy the window's picture (SVG and PNG)",
     [](V& v) { v.execute("copy"); }},
    {'C', up, down, KeyGroup::clipboard, "copy the selected shapes (or all)",
     [](V& v) { v.copyShapes(); }},
    {'V', any, down, KeyGroup::clipboard, "paste shapes", [](V& v) { v.pasteShapes(); }},
    {'V', any, up, KeyGroup::view, "mirror top to bottom",
     [](V& v) {
         scaleAboutCentre(v, {1, -1, 1});
     }},
    {'H', any, any, KeyGroup::view, "mirror left to right",
     [](V& v) {
         scaleAboutCentre(v, {-1, 1, 1});
     }},
    {'D', any, any, KeyGroup::tools, "Draw", [](V& v) { v.setTool(Tool::draw); }},
    {'S', any, any, KeyGroup::tools, "Select: a lasso round shapes", [](V& v) { v.setTool(Tool::select); }},
    {'E', any, any, KeyGroup::editLevels, "insertion point at the first shape",
     [](V& v) { v.sketch.insertIndex = 0, v.edited(), v.redrawAll(); }},
    {'I', any, any, KeyGroup::colours, "invert all colours", [](V& v) { v.execute("invert"); }},
    {'P', any, any, KeyGroup::penSize, "pressure sets the width, or not",
     [](V& v) { v.setOption(kUsePressure, (v.options & kUsePressure) == 0); }},
    {'Y', any, down, KeyGroup::editing, "redo", [](V& v) { stepHistory(v, true); }},
    {'Z', any, down, KeyGroup::editing, "undo", [](V& v) { stepHistory(v, false); }},
    // The main row's = (+) and - keys act as the keypad's + and -, for
    // keyboards without a keypad.
    {VK_ADD, any, up, KeyGroup::view, "zoom in", zoomIn},
    {VK_OEM_PLUS, any, up, KeyGroup::view, "zoom in", zoomIn},
    {VK_ADD, down, down, KeyGroup::penSize, "every line a little thicker", thicken},
    {VK_OEM_PLUS, down, down, KeyGroup::penSize, "every line a little thicker", thicken},
    {VK_ADD, up, down, KeyGroup::penSize, "every line twice as thick", doubleRadii},
    {VK_OEM_PLUS, up, down, KeyGroup::penSize, "every line twice as thick", doubleRadii},
    {VK_SUBTRACT, any, up, KeyGroup::view, "zoom out", zoomOut},
    {VK_OEM_MINUS, any, up, KeyGroup::view, "zoom out", zoomOut},
    {VK_SUBTRACT, down, down, KeyGroup::penSize, "every line a little thinner", thin},
    {VK_OEM_MINUS, down, down, KeyGroup::penSize, "every line a little thinner", thin},
    {VK_SUBTRACT, up, down, KeyGroup::penSize, "every line half as thick", halveRadii},
    {VK_OEM_MINUS, up, down, KeyGroup::penSize, "every line half as thick", halveRadii},
    {VK_F4, any, any, KeyGroup::editing, "remove points the drawing does not need", reducePoints},
    {VK_F5, any, down, KeyGroup::view, "the platform's drawing, or Penwick's",
     [](V& v) {
         // The flag is a static of CanvasView, not of this view. The redraw that follows picks the
         // raster or the platform path from its new value.
         CanvasView::platformRendering = !CanvasView::platformRendering;
         v.redrawAll();
     }},
    {VK_F5, any, up, KeyGroup::view, "draw everything again", [](V& v) { v.redrawAll(); }},
    {VK_F7, any, any, KeyGroup::view, "shrink slowly, or stop",
     [](V& v) { v.repeatCommand = v.repeatCommand.empty() ? "scale 0.995" : ""; }},
    {VK_F8, any, any, KeyGroup::colours, "next paper colour", cyclePaper},
};

namespace {

// Held::any accepts both states. Otherwise the row wants the key down exactly when isDown is true:
// Held::up matches only a released modifier.
bool matches(Held want, bool isDown) {
    return want == Held::any || (want == Held::down) == isDown;
}

}  // namespace

// The span covers the static table in its own order, so a help listing reads the rows as they are
// written.
std::span<const KeyBinding> canvasKeyMap() {
    return CanvasKeyActions::rows;
}

const KeyBinding* findKeyBinding(int key, bool shift, bool control) {
    // The search is linear and the first match wins. The pointer it gives back points into the
    // static table, so it stays valid for the life of the program.
    const auto row = std::find_if(std::begin(CanvasKeyActions::rows),
                                  std::end(CanvasKeyActions::rows), [&](const KeyBinding& b) {
                                      return b.key == key && matches(b.shift, shift) &&
                                             matches(b.control, control);
                                  });
    return row == std::end(CanvasKeyActions::rows) ? nullptr : row;
}

// Ctrl always comes before Shift. A modifier marked up or any adds nothing, so the row for VK_HOME
// with Shift down and Ctrl up reads "Shift+" and then the key's name.
std::string keyBindingName(const KeyBinding& row) {
    std::string name;
    if (row.control == Held::down) name += "Ctrl+";
    if (row.shift == Held::down) name += "Shift+";
    return name + host::keyName(row.key);
}

// Every enumerator has a case. The empty string is returned only for a value outside the enum.
const char* keyGroupTitle(KeyGroup group) {
    switch (group) {
        case KeyGroup::tools:
            return "Tools";
        case KeyGroup::colours:
            return "Colours";
        case KeyGroup::penSize:
            return "Pen size";
        case KeyGroup::view:
            return "View";
        case KeyGroup::editLevels:
            return "Edit levels and the insertion point";
        case KeyGroup::editing:
            return "Editing";
        case KeyGroup::clipboard:
            return "Clipboard";
    }
    return "";
}

// ---- The clipboard ----------------------------------------------------------

bool CanvasView::copyShapes() {
    // A write that yields 0, or a failed put, beeps and answers false, and cutShapes relies on
    // that false to keep the shapes.
    MemoryStream bytes;
    if (writeClipboard(bytes, sketch) == 0 || !putBinary(bytes.data(), bytes.size())) {
        beep();
        return false;
    }
    return true;
}

// Whatever is read, the selection is cleared first and the page is redrawn at the end, so a failed
// paste still leaves nothing selected.
void CanvasView::pasteShapes() {
    MemoryStream bytes;
    if (getBinary(bytes)) {
        // Reading starts from the first byte of what the clipboard put into the stream.
        bytes.setPosition(0);
        sketch.selectAll(false);
        edited();
        const ReadResult pasted = pasteClipboard(bytes, sketch);
        // Both a failed read and a clipboard with no shapes only beep, and the page is not marked
        // modified.
        if (!pasted || pasted.shapeCount == 0)
            beep();
        else
            // The pasted shapes are drawing the page's file does not hold yet.
            markModified();
    } else {
        beep();
    }
    redrawAll();
}

void CanvasView::cutShapes() {
    // The shapes are deleted only once they are on the clipboard, so a failed copy loses nothing.
    if (copyShapes()) execute("delete");
}

// The second parameter is not looked at, so a repeated press runs its row again. A key with no
// matching row does nothing.
void CanvasView::onKeyDown(int key, bool) {
    const host::Host& h = host::instance();
    if (const KeyBinding* row =
            findKeyBinding(key, h.isKeyDown(host::VK_SHIFT), h.isKeyDown(host::VK_CONTROL)))
        row->act(*this);
}

}  // namespace penwick
