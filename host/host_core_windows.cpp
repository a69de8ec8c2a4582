// The host core: windows, their life, focus, capture, activation, enabling
// and the default window behaviour.
#include <algorithm>
#include <utility>

#include "host/host_core.h"
#include "host/window_style.h"

namespace host {

namespace {
// Visibility, enabling and minimising live in their own state, never in the
// style word a window keeps.
constexpr std::uint32_t kStateBits = WS_VISIBLE | WS_DISABLED | WS_MINIMIZE;
}  // namespace

HostCore::HostCore() = default;
HostCore::~HostCore() = default;

void HostCore::dropSurfaces() {
    // Only the native surfaces go; every record, dead or alive, stays in windows_.
    for (auto& [handle, record] : windows_)
        record->native.reset();
}

// ---- Life -------------------------------------------------------------------

Window HostCore::createWindow(const CreateRequest& request) {
    const bool child = request.style & WS_CHILD;
    const CoreWindow* parentRecord = find(request.parent);
    // A child needs a live parent, and every window needs a procedure.
    if (child && !parentRecord) return kNoWindow;
    if (!request.proc) return kNoWindow;
    auto record = std::make_unique<CoreWindow>();
    record->handle = windows_.newHandle();
    record->proc = request.proc;
    // The state bits are kept out of style; they are carried by enabled and by the surface
    // instead.
    record->style = request.style & ~kStateBits;
    record->exStyle = request.exStyle;
    record->title = request.title;
    record->id = request.id;
    // For a child, request.parent becomes its parent. For a top-level window, a given parent
    // becomes its owner, so destroyWindow takes it down with that window.
    if (child)
        record->parent = request.parent;
    else if (parentRecord)
        record->owner = request.parent;
    record->enabled = !(request.style & WS_DISABLED);
    record->acceptsFiles = request.exStyle & WS_EX_ACCEPTFILES;
    // The surface is built before the record joins windows_.
    createSurface(*record, request);
    const Window handle = record->handle;
    windows_.add(std::move(record));
    // The child is linked into its parent's list only after add, so the handle is already
    // findable.
    if (child) find(request.parent)->children.push_back(handle);

    // WM_NCCREATE and WM_CREATE both carry the request's address, which stays valid only during
    // this call.
    const LParam param = LParam(&request);
    // A 0 from WM_NCCREATE or a -1 from WM_CREATE aborts creation and destroys the half-made
    // window. defaultProc answers 1 to WM_NCCREATE, so a procedure that forwards lets creation go
    // on.
    if (sendMessage(handle, WM_NCCREATE, 0, param) == 0 ||
        sendMessage(handle, WM_CREATE, 0, param) == -1) {
        destroyWindow(handle);
        return kNoWindow;
    }
    // The window is looked up again before each step, because any procedure call may have
    // destroyed it. The forced WM_SIZE and WM_MOVE tell the procedure its first geometry.
    if (CoreWindow* w = find(handle)) sendSizeIfChanged(*w, true);
    if (CoreWindow* w = find(handle)) sendMoveIfChanged(*w, true);
    // Showing goes through showWindow, so WM_SHOWWINDOW and activation follow as for a later show.
    if ((request.style & WS_VISIBLE) && find(handle)) showWindow(handle, SW_SHOW);
    // A window destroyed during these messages makes the call return kNoWindow.
    return find(handle) ? handle : kNoWindow;
}

bool HostCore::destroyWindow(Window window) {
    CoreWindow* w = find(window);
    // The destroying flag makes a second call, for example from a WM_DESTROY handler, return false
    // instead of recursing.
    if (!w || w->destroying) return false;
    w->destroying = true;
    // Owned popups go first, as on the platform.
    std::vector<Window> owned;
    // Owned windows are collected first and destroyed afterwards, because destroying them changes
    // windows_.
    for (const auto& [handle, record] : windows_)
        if (!record->dead && record->owner == window) owned.push_back(record->handle);
    for (Window o : owned)
        destroyWindow(o);
    // The window is hidden before it goes: if it holds the keyboard focus,
    // the focus leaves it (and its children) first.
    if (windows_.isWithin(focus_, window)) setFocus(kNoWindow);
    // The window is unlinked from its parent's list before any message, so the parent no longer
    // reports it.
    if (CoreWindow* p = find(parent(window))) std::erase(p->children, window);
    if (windows_.isWithin(capture_, window)) releaseCapture();
    // The window hears WM_DESTROY before any of its children; destroyTree then goes down depth
    // first.
    sendMessage(window, WM_DESTROY, 0, 0);
    destroyTree(window);
    return true;
}

void HostCore::destroyTree(Window window) {
    CoreWindow* w = find(window);
    if (!w) return;
    // The list is copied because the children's procedures may change the live one.
    const std::vector<Window> kids = w->children;
    for (Window k : kids) {
        if (CoreWindow* kr = find(k)) {
            kr->destroying = true;
            sendMessage(k, WM_DESTROY, 0, 0);
            destroyTree(k);
        }
    }
    forgetTimersOf(window);
    tablets_.disableFor(window);
    // These references are cleared without messages; the sent messages were handled in
    // destroyWindow.
    if (focus_ == window) focus_ = kNoWindow;
    if (foreground_ == window) foreground_ = kNoWindow;
    if (capture_ == window) capture_ = kNoWindow;
    // WM_NCDESTROY is the last message. The record is looked up again, then marked dead and its
    // surface destroyed.
    sendMessage(window, WM_NCDESTROY, 0, 0);
    if (CoreWindow* again = find(window)) {
        again->dead = true;
        destroySurface(*again);
    }
    // Messages still queued for the window are dropped.
    queue_.forget(window);
}

// ---- Plain records ----------------------------------------------------------

bool HostCore::isWindow(Window window) const {
    return find(window) != nullptr;
}
Window HostCore::parent(Window window) const {
    return windows_.parent(window);
}
Window HostCore::owner(Window window) const {
    return windows_.owner(window);
}
std::vector<Window> HostCore::children(Window window) const {
    return windows_.children(window);
}
WindowProc HostCore::windowProc(Window window) const {
    return windows_.proc(window);
}
WindowProc HostCore::setWindowProc(Window window, WindowProc proc) {
    return windows_.setProc(window, proc);
}
void* HostCore::userData(Window window) const {
    return windows_.userData(window);
}
void HostCore::setUserData(Window window, void* data) {
    windows_.setUserData(window, data);
}
int HostCore::windowId(Window window) const {
    return windows_.id(window);
}
void HostCore::setWindowId(Window window, int id) {
    windows_.setId(window, id);
}

std::uint32_t HostCore::windowStyle(Window window) const {
    const CoreWindow* w = find(window);
    if (!w) return 0;
    // The reported style combines the stored bits with live state. For example, a stored WS_CHILD
    // on a shown, disabled window reads as WS_CHILD | WS_VISIBLE | WS_DISABLED.
    return w->style | (surfaceShown(*w) ? WS_VISIBLE : 0) | (w->enabled ? 0 : WS_DISABLED) |
           (surfaceMinimised(*w) ? WS_MINIMIZE : 0);
}

void HostCore::setWindowStyle(Window window, std::uint32_t style) {
    CoreWindow* w = find(window);
    if (!w) return;
    // A window stays a child or a top-level window for its whole life.
    w->style = (w->style & WS_CHILD) | (style & ~(kStateBits | WS_CHILD));
    surfaceStyleChanged(*w);
    // A frame change can change the client size, which is reported here.
    sendSizeIfChanged(*w, false);
}

std::string HostCore::windowText(Window window) const {
    const CoreWindow* w = find(window);
    return w ? w->title : std::string();
}
void HostCore::setWindowText(Window window, std::string_view text) {
    CoreWindow* w = find(window);
    if (!w) return;
    w->title = std::string(text);
    surfaceTitleChanged(*w);
}

void HostCore::setWindowIcon(Window window, Icon icon, bool small) {
    CoreWindow* w = find(window);
    if (!w) return;
    (small ? w->smallIcon : w->largeIcon) = icon;
    surfaceIconChanged(*w);
}
Icon HostCore::windowIcon(Window window, bool small) const {
    const CoreWindow* w = find(window);
    return w ? (small ? w->smallIcon : w->largeIcon) : kNoIcon;
}

void HostCore::acceptFiles(Window window, bool accept) {
    CoreWindow* w = find(window);
    if (!w) return;
    w->acceptsFiles = accept;
    surfaceDropsChanged(*w);
}

void HostCore::setDevicePixels(Window window, bool on) {
    CoreWindow* w = find(window);
    // An unchanged setting returns early, so no WM_SIZE and no repaint are sent.
    if (!w || w->devicePixels == on) return;
    w->devicePixels = on;
    surfaceUnitsChanged(*w);
    sendSizeIfChanged(*w, false);
    // A change of units can change the client size, then the whole window is repainted.
    if (find(window)) invalidate(window, nullptr, true);
}

void HostCore::setOpaquePaint(Window window, bool on) {
    CoreWindow* w = find(window);
    if (!w || w->opaquePaint == on) return;
    w->opaquePaint = on;
    surfaceOpaqueChanged(*w);
}

// ---- Geometry ---------------------------------------------------------------

Rect HostCore::clientRect(Window window) const {
    const CoreWindow* w = find(window);
    if (!w) return {};
    Point size = surfaceClientSize(*w);
    // Each axis is clamped to zero, so a surface reporting negative size gives an empty rect.
    return {0, 0, std::max(size.x, 0), std::max(size.y, 0)};
}

Rect HostCore::windowRect(Window window) const {
    const CoreWindow* w = find(window);
    return w ? surfaceRect(*w) : Rect{};
}

void HostCore::moveWindow(Window window, const Rect& rect, bool repaint) {
    CoreWindow* w = find(window);
    if (!w) return;
    // Right and bottom are raised to left and top, so {10, 10, 5, 30} becomes {10, 10, 10, 30}.
    setSurfaceGeometry(*w, {rect.left, rect.top, std::max(rect.left, rect.right),
                            std::max(rect.top, rect.bottom)});
    sendSizeIfChanged(*w, false);
    // The window is looked up again, because the WM_SIZE handler may have destroyed it.
    if ((w = find(window))) sendMoveIfChanged(*w, false);
    if (repaint && find(window)) invalidate(window, nullptr, true);
}

void HostCore::sendSizeIfChanged(CoreWindow& w, bool force) {
    const Rect c = clientRect(w.handle);
    // Minimised takes precedence over maximised.
    const WParam type = surfaceMinimised(w)   ? SIZE_MINIMIZED
                        : surfaceMaximised(w) ? SIZE_MAXIMIZED
                                              : SIZE_RESTORED;
    const bool same = c.width() == w.lastClientSize.x && c.height() == w.lastClientSize.y &&
                      type == w.lastSizeType;
    // WM_SIZE goes out only when width, height or type differs from the last one sent, unless
    // forced. For example, going from 200x100 restored to maximised at 400x300 sends
    // SIZE_MAXIMIZED with makeLParam(400, 300).
    if (same && !force) return;
    w.lastClientSize = {c.width(), c.height()};
    w.lastSizeType = type;
    sendMessage(w.handle, WM_SIZE, type, makeLParam(c.width(), c.height()));
}

void HostCore::sendMoveIfChanged(CoreWindow& w, bool force) {
    const Point origin = surfaceClientOrigin(w);
    if (!force && origin == w.lastOrigin) return;
    w.lastOrigin = origin;
    sendMessage(w.handle, WM_MOVE, 0, makeLParam(origin.x, origin.y));
}

// ---- Showing and enabling ---------------------------------------------------

bool HostCore::showWindow(Window window, int command) {
    CoreWindow* w = find(window);
    if (!w) return false;
    // The previous shown state is what the call returns.
    const bool was = surfaceShown(*w);
    // Every command except SW_HIDE counts as showing.
    const bool show = command != SW_HIDE;
    const bool child = w->style & WS_CHILD;
    const bool minimise =
        command == SW_MINIMIZE || command == SW_SHOWMINIMIZED || command == SW_SHOWMINNOACTIVE;
    // Minimising commands never activate the window.
    const bool noActivate = command == SW_SHOWNOACTIVATE || command == SW_SHOWNA || minimise;
    showSurface(*w, command);
    // WM_SHOWWINDOW is sent only on a real change, and a newly shown window is fully invalidated.
    if (show != was) {
        sendMessage(window, WM_SHOWWINDOW, show ? 1 : 0, 0);
        if (show && find(window)) invalidate(window, nullptr, true);
    }
    if ((w = find(window))) sendSizeIfChanged(*w, false);
    // Only a top-level window that is shown with activation becomes foreground.
    if (show && !child && !noActivate && find(window)) setForegroundWindow(window);
    return was;
}

bool HostCore::isVisible(Window window) const {
    // Shown, and every parent too (a window the display has not mapped yet
    // still counts as shown).
    if (!find(window)) return false;
    // The loop ends at a window with no live parent; any hidden window on the way makes the result
    // false.
    for (const CoreWindow* w = find(window); w; w = find(w->parent))
        if (!surfaceShown(*w)) return false;
    return true;
}

bool HostCore::isMinimised(Window window) const {
    const CoreWindow* w = find(window);
    return w && surfaceMinimised(*w);
}

bool HostCore::enableWindow(Window window, bool enable) {
    CoreWindow* w = find(window);
    if (!w) return false;
    // The result is whether the window was disabled before, not its new state.
    const bool wasDisabled = !w->enabled;
    // WM_ENABLE is sent only when the state actually changes.
    if (w->enabled != enable) {
        w->enabled = enable;
        surfaceEnabledChanged(*w);
        sendMessage(window, WM_ENABLE, enable ? 1 : 0, 0);
    }
    return wasDisabled;
}

bool HostCore::isEnabled(Window window) const {
    const CoreWindow* w = find(window);
    return w && w->enabled;
}

bool HostCore::takesInput(Window window) const {
    // Children of a disabled window are disabled with it, though their own
    // state stays as it was; owned windows are not.
    if (!find(window)) return false;
    // Only the parent chain is walked; owners are not.
    for (const CoreWindow* w = find(window); w; w = find(w->parent))
        if (!w->enabled) return false;
    return true;
}

// ---- Activation, focus and capture -----------------------------------------

void HostCore::activationChanged(Window window, bool active) {
    if (active) {
        // Re-activating the current foreground window sends nothing.
        if (foreground_ == window) return;
        // The old window is told first (WA_INACTIVE, with the new window in lParam), then the new
        // one (WA_ACTIVE, with the old window). foreground_ is already updated when either handler
        // runs.
        const Window old = std::exchange(foreground_, window);
        if (find(old)) sendMessage(old, WM_ACTIVATE, WA_INACTIVE, LParam(window));
        if (find(window)) sendMessage(window, WM_ACTIVATE, WA_ACTIVE, LParam(old));
    } else if (foreground_ == window) {
        foreground_ = kNoWindow;
        sendMessage(window, WM_ACTIVATE, WA_INACTIVE, 0);
    }
}

bool HostCore::setForegroundWindow(Window window) {
    CoreWindow* w = find(window);
    if (!w) return false;
    raiseSurface(*w);
    // Only a top-level window is active. The native activation may come
    // later or never (no window manager); the program learns of it now.
    Window topLevel = window;
    // The loop climbs parents only, so a child activates its top-level ancestor, not an owner.
    while (find(parent(topLevel)))
        topLevel = parent(topLevel);
    activationChanged(topLevel, true);
    return true;
}

void HostCore::focusArrived(Window window) {
    const Window old = focus_;
    if (window == old) return;
    // focus_ is updated before the messages, so both handlers already see the new focus.
    focus_ = window;
    if (find(old)) sendMessage(old, WM_KILLFOCUS, WParam(window), 0);
    if (find(window)) sendMessage(window, WM_SETFOCUS, WParam(old), 0);
}

Window HostCore::setFocus(Window window) {
    const Window old = focus_;
    if (window == old) return old;
    // kNoWindow clears the focus, while an unknown window leaves it as it was.
    if (window != kNoWindow && !find(window)) return old;
    focusArrived(window);
    // The native focus moves only if no handler moved the focus elsewhere during the messages.
    if (CoreWindow* w = find(window); w && focus_ == window) nativeFocus(*w);
    return old;
}

Window HostCore::setCapture(Window window) {
    const Window old = capture_;
    if (old == window) return old;
    CoreWindow* w = find(window);
    // An unknown window, or kNoWindow, clears the capture.
    capture_ = w ? window : kNoWindow;
    if (CoreWindow* o = find(old)) grabMouse(*o, false);
    if (w) grabMouse(*w, true);
    // The window losing capture is told which window holds it now.
    if (find(old)) sendMessage(old, WM_CAPTURECHANGED, 0, LParam(capture_));
    return old;
}

void HostCore::releaseCapture() {
    // capture_ is cleared before the message, so the handler sees no capture.
    const Window old = std::exchange(capture_, kNoWindow);
    CoreWindow* o = find(old);
    if (!o) return;
    grabMouse(*o, false);
    sendMessage(old, WM_CAPTURECHANGED, 0, 0);
}

// ---- Default behaviour ------------------------------------------------------

LResult HostCore::defaultProc(Window window, std::uint32_t message, WParam, LParam lParam) {
    switch (message) {
        case WM_NCCREATE:
            // Answering 1 lets creation go on.
            return 1;
        case WM_CLOSE:
            destroyWindow(window);
            return 0;
        case WM_RBUTTONUP: {
            // The release point is converted to screen coordinates, as WM_CONTEXTMENU expects.
            const Point s = clientToScreen(window, {pointX(lParam), pointY(lParam)});
            sendMessage(window, WM_CONTEXTMENU, WParam(window), makeLParam(s.x, s.y));
            return 0;
        }
        case WM_SETCURSOR:
            setCursor(Cursor::arrow);
            return 1;
        case WM_QUERYENDSESSION:
            // The default is to agree that the session may end.
            return 1;
        default:
            return 0;
    }
}

void HostCore::endSession() {
    std::vector<Window> topLevel;
    for (const auto& [key, record] : windows_)
        if (!record->dead && record->parent == kNoWindow) topLevel.push_back(record->handle);
    for (Window window : topLevel)
        if (isWindow(window)) sendMessage(window, WM_QUERYENDSESSION, 0, 0);
    for (Window window : topLevel)
        if (isWindow(window)) sendMessage(window, WM_ENDSESSION, 1, 0);
}

}  // namespace host
