// The headless host: window surfaces as rectangles with fixed frames, and
// painting into recorded draw logs.
// Input, timers and the virtual clock are in headless_input.cpp; popup menus,
// clipboard, dialogs, printing and shell in headless_services.cpp.
#include "host/headless/headless_host.h"

#include <algorithm>
#include <functional>

#include "host/headless/headless_surface.h"
#include "host/window_style.h"

namespace host::headless {

namespace {
// The smallest rectangle holding both.
Rect unite(const Rect& a, const Rect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}
// Disjoint rectangles give an inverted result, for example {0,0,10,10} and {20,20,30,30} give
// {20,20,10,10}. Callers test isEmpty.
Rect intersect(const Rect& a, const Rect& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}
}  // namespace

HeadlessHost::HeadlessHost() = default;
HeadlessHost::~HeadlessHost() = default;

// Treats the window record's native object as this host's Surface; null for an unknown window.
HeadlessHost::Surface* HeadlessHost::surface(Window window) {
    CoreWindow* w = find(window);
    return w ? static_cast<Surface*>(w->native.get()) : nullptr;
}
const HeadlessHost::Surface* HeadlessHost::surface(Window window) const {
    const CoreWindow* w = find(window);
    return w ? static_cast<const Surface*>(w->native.get()) : nullptr;
}

// Recording contexts get a font's height (0 for an unknown font) and a brush's colour (0 for an
// unknown brush) from this host.
RecordingContext::Environment HeadlessHost::environment() const {
    return {[this](Font f) {
                auto info = fontInfo(f);
                return info ? info->height : 0;
            },
            [this](Brush b) { return brushColour(b).value_or(0); }};
}

// ---- Surfaces ---------------------------------------------------------------

Rect HeadlessHost::frameInsets(std::uint32_t style, bool withMenu) const {
    // A child has no caption or menu band: one pixel on each side with WS_BORDER, otherwise none.
    if (style & WS_CHILD) {
        int b = (style & WS_BORDER) ? 1 : 0;
        return {b, b, b, b};
    }
    // A thick frame gives 4 a side, a border or dialog frame 1. The caption adds 24 only when
    // every WS_CAPTION bit is set, and a menu adds 20. Thick frame, caption and menu give {4, 48,
    // 4, 4}.
    int side = (style & WS_THICKFRAME) ? 4 : (style & (WS_BORDER | WS_DLGFRAME)) ? 1 : 0;
    int top = side + ((style & WS_CAPTION) == WS_CAPTION ? 24 : 0) + (withMenu ? 20 : 0);
    return {side, top, side, side};
}

// Grows the client rectangle by the insets: client {0,0,100,50} with a thick frame and caption
// gives {-4,-28,104,54}.
Rect HeadlessHost::adjustWindowRect(const Rect& client, std::uint32_t style, bool withMenu) const {
    Rect in = frameInsets(style, withMenu);
    return {client.left - in.left, client.top - in.top, client.right + in.right,
            client.bottom + in.bottom};
}

void HeadlessHost::createSurface(CoreWindow& window, const CreateRequest& request) {
    auto s = std::make_unique<Surface>();
    // The surface's rectangle holds the whole window, frame included; client size and origin are
    // derived from it.
    s->rect = requestedWindowRect(request);
    s->desktopEntry = desktopEntry_;
    window.native = std::move(s);
}

std::string HeadlessHost::windowDesktopEntry(Window window) const {
    const Surface* s = surface(window);
    return s ? s->desktopEntry : std::string();
}

void HeadlessHost::destroySurface(CoreWindow& window) {
    // The record stays, so a test can still read what was drawn before.
    static_cast<Surface&>(*window.native).paintContext.reset();
}

void HeadlessHost::setSurfaceGeometry(CoreWindow& window, const Rect& rect) {
    static_cast<Surface&>(*window.native).rect = rect;
}

Rect HeadlessHost::surfaceRect(const CoreWindow& window) const {
    return static_cast<const Surface&>(*window.native).rect;
}

Point HeadlessHost::surfaceClientSize(const CoreWindow& window) const {
    const Rect& r = static_cast<const Surface&>(*window.native).rect;
    // The insets follow the window's current style and whether it has a menu now, so changing
    // either changes the client size at once.
    Rect in = frameInsets(window.style, window.menu != kNoMenu);
    return {r.width() - in.left - in.right, r.height() - in.top - in.bottom};
}

Point HeadlessHost::surfaceClientOrigin(const CoreWindow& window) const {
    const Rect& r = static_cast<const Surface&>(*window.native).rect;
    Rect in = frameInsets(window.style, window.menu != kNoMenu);
    return {r.left + in.left, r.top + in.top};
}

// A child's surface rectangle is in its parent's client coordinates, so each ancestor's client
// origin is added recursively. An unknown window gives {}.
Point HeadlessHost::screenOrigin(Window window) const {
    const CoreWindow* w = find(window);
    if (!w) return {};
    Point origin = surfaceClientOrigin(*w);
    if (w->parent != kNoWindow) {
        Point p = screenOrigin(w->parent);
        origin.x += p.x;
        origin.y += p.y;
    }
    return origin;
}

Point HeadlessHost::clientToScreen(Window window, Point p) const {
    Point o = screenOrigin(window);
    return {p.x + o.x, p.y + o.y};
}

Point HeadlessHost::screenToClient(Window window, Point p) const {
    Point o = screenOrigin(window);
    return {p.x - o.x, p.y - o.y};
}

void HeadlessHost::showSurface(CoreWindow& window, int command) {
    auto& s = static_cast<Surface&>(*window.native);
    // Only SW_HIDE hides. The three minimise commands set minimised, and any other command clears
    // it.
    s.visible = command != SW_HIDE;
    s.minimised =
        command == SW_MINIMIZE || command == SW_SHOWMINIMIZED || command == SW_SHOWMINNOACTIVE;
}

bool HeadlessHost::surfaceShown(const CoreWindow& window) const {
    return static_cast<const Surface&>(*window.native).visible;
}

bool HeadlessHost::surfaceMinimised(const CoreWindow& window) const {
    return static_cast<const Surface&>(*window.native).minimised;
}

std::optional<Rect> HeadlessHost::monitorRect(Window window) const {
    // A rectangle is given only with a monitor available, a live window and a display mode, and it
    // is always the display mode's size at 0,0.
    if (!monitorAvailable_ || !isWindow(window) || !displayMode_) return std::nullopt;
    return Rect{0, 0, displayMode_->width, displayMode_->height};
}

// ---- Painting ---------------------------------------------------------------

void HeadlessHost::invalidate(Window window, const Rect* rect, bool erase) {
    // The rectangle is clipped to the client area and an empty result is dropped; otherwise it is
    // united into the dirty area. The erase request stays set until a paint clears it.
    CoreWindow* w = find(window);
    if (!w) return;
    auto& s = static_cast<Surface&>(*w->native);
    Rect client = clientRect(window);
    Rect r = rect ? intersect(*rect, client) : client;
    if (r.isEmpty()) return;
    s.dirty = s.dirty ? unite(*s.dirty, r) : r;
    w->eraseDue = w->eraseDue || erase;
}

std::optional<Rect> HeadlessHost::dirtyRect(Window window) const {
    const Surface* s = surface(window);
    return s ? s->dirty : std::nullopt;
}

// For an unknown window, a shared static log is emptied and returned, so callers always get a
// reference.
std::vector<DrawOp>& HeadlessHost::drawLog(Window window) {
    static std::vector<DrawOp> none;
    Surface* s = surface(window);
    if (!s) {
        none.clear();
        return none;
    }
    return s->drawLog;
}

void HeadlessHost::updateWindow(Window window) {
    if (isVisible(window)) paint(window);
}

// Paints only a visible window with a dirty area. WM_PAINT is sent synchronously.
bool HeadlessHost::paint(Window window) {
    Surface* s = surface(window);
    if (!s || !s->dirty || !isVisible(window)) return false;
    sendMessage(window, WM_PAINT, 0, 0);
    // A procedure that never called beginPaint leaves nothing invalid either,
    // which the platform's default painting does too.
    if (CoreWindow* again = find(window)) {
        static_cast<Surface&>(*again->native).dirty.reset();
        again->eraseDue = false;
    }
    return true;
}

// Paints every live top-level window and its descendants, parents before children, and counts the
// windows painted. The whole order is collected before any WM_PAINT is sent.
int HeadlessHost::paint() {
    int count = 0;
    std::vector<Window> order;
    std::function<void(Window)> visit = [&](Window w) {
        order.push_back(w);
        for (Window c : children(w))
            visit(c);
    };
    for (const auto& [handle, record] : windows())
        if (!record->dead && record->parent == kNoWindow) visit(record->handle);
    for (Window w : order)
        count += paint(w) ? 1 : 0;
    return count;
}

PaintRecord HeadlessHost::beginPaint(Window window) {
    CoreWindow* w = find(window);
    if (!w) return {};
    auto& s = static_cast<Surface&>(*w->native);
    PaintRecord record;
    // The area to paint is the dirty area, or an empty rectangle when nothing was invalidated.
    record.paint = s.dirty.value_or(Rect{});
    Rect client = clientRect(window);
    // Physical size in millimetres at 96 pixels an inch: 960 pixels give 254 mm. A new context
    // replaces any earlier one and logs into the surface's drawLog.
    s.paintContext = std::make_unique<RecordingContext>(environment(), client.width(),
                                                        client.height(), client.width() * 254 / 960,
                                                        client.height() * 254 / 960, &s.drawLog);
    record.dc = s.paintContext.get();
    if (w->eraseDue) {
        w->eraseDue = false;
        // erase is true when the WM_ERASEBKGND handler answered 0, that is, when it left the
        // background for the painter.
        record.erase = sendMessage(window, WM_ERASEBKGND, WParam(record.dc), 0) == 0;
    }
    // Looked up again, because the erase message may have destroyed the window.
    if (Surface* again = surface(window)) again->dirty.reset();
    return record;
}

void HeadlessHost::endPaint(Window window, const PaintRecord&) {
    // Only the context goes; what it drew stays in the log.
    if (Surface* s = surface(window)) s->paintContext.reset();
}

std::unique_ptr<DeviceContext> HeadlessHost::getDC(Window window) {
    if (Surface* s = surface(window)) {
        Rect c = clientRect(window);
        return std::make_unique<RecordingContext>(environment(), c.width(), c.height(),
                                                  c.width() * 254 / 960, c.height() * 254 / 960,
                                                  &s->drawLog);
    }
    // With kNoWindow and a display mode set, a screen-sized context that keeps no log; any other
    // unknown window gets null.
    if (window != kNoWindow || !displayMode_) return nullptr;
    return std::make_unique<RecordingContext>(environment(), displayMode_->width,
                                              displayMode_->height, 508, 286, nullptr);
}

std::unique_ptr<DeviceContext> HeadlessHost::createMemoryContext(const PixelView& pixels) {
    // Null for missing pixels or a side of 0 or less; otherwise the context draws into those
    // pixels and keeps no log.
    if (!pixels.bits || pixels.width <= 0 || pixels.height <= 0) return nullptr;
    return std::make_unique<RecordingContext>(environment(), pixels, nullptr);
}

std::unique_ptr<DeviceContext> HeadlessHost::createPicture(const DeviceContext& reference,
                                                           const Rect* frame, double scale,
                                                           std::string_view description) {
    // The request is recorded before the availability check, so attempts are kept even when no
    // context is made.
    pictures_.push_back(
        {frame ? std::optional<Rect>(*frame) : std::nullopt, scale, std::string(description)});
    if (!picturesAvailable_) return nullptr;
    // The picture takes the reference context's pixel and millimetre sizes.
    return std::make_unique<RecordingContext>(
        environment(), reference.deviceCaps(HORZRES), reference.deviceCaps(VERTRES),
        reference.deviceCaps(HORZSIZE), reference.deviceCaps(VERTSIZE), nullptr);
}

void HeadlessHost::setFontAvailable(std::string face, bool available) {
    fontAvailable_[std::move(face)] = available;
}

// A face never set counts as available; only an explicit false hides it.
bool HeadlessHost::fontAvailable(std::string_view face) const {
    auto it = fontAvailable_.find(face);
    return it == fontAvailable_.end() || it->second;
}

// Each StockIcon value gets its own handle, offset by 0x10.
Icon HeadlessHost::stockIcon(StockIcon which) {
    return Icon(0x10 + int(which));
}

Icon HeadlessHost::programIcon() {
    return Icon(128);
}

}  // namespace host::headless
