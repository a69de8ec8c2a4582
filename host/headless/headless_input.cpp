// The headless host: the virtual clock with its timers, the scripted idle
// steps, and the helpers that queue input as a desktop would.
#include <algorithm>

#include "host/headless/headless_host.h"
#include "host/headless/headless_surface.h"
#include "host/keys.h"

namespace host::headless {

// ---- Clock, timers and idle steps -------------------------------------------

int HeadlessHost::startNativeTimer(std::uint32_t periodMs) {
    // Ids count up from 1 and are never handed out twice, so a stopped timer's id cannot come back
    // to a new timer. The first firing is one period after the current virtual time: a 100 ms
    // timer started at now 250 is due at 350.
    const int id = nextTimer_++;
    nativeTimers_[id] = {periodMs, now_ + periodMs};
    return id;
}

// Stopping an id that is unknown or already stopped does nothing.
void HeadlessHost::stopNativeTimer(int id) {
    nativeTimers_.erase(id);
}

// A negative step leaves the clock where it is. Each due timer fires once, and its due time then
// jumps past now by whole periods. For a 100 ms timer due at 350 with now moved to 620: (620 -
// 350) / 100 + 1 = 3 periods, so it is next due at 650 and has fired once, not three times.
void HeadlessHost::advance(std::int64_t milliseconds) {
    now_ += std::max<std::int64_t>(milliseconds, 0);
    for (auto& [id, timer] : nativeTimers_) {
        if (timer.due > now_) continue;
        timerFired(id);
        timer.due += ((now_ - timer.due) / timer.period + 1) * timer.period;
    }
}

bool HeadlessHost::pumpNativeEvents(bool wait) {
    // Nothing arrives on its own: a wait runs the next scripted step, and
    // with none left nothing can ever come.
    if (!wait) return true;
    if (idleSteps_.empty()) return false;
    // The step leaves the queue before it runs. A step that runs a message loop of its own
    // therefore takes the following step rather than itself again.
    auto step = std::move(idleSteps_.front());
    idleSteps_.pop_front();
    step();
    return true;
}

// ---- Input ------------------------------------------------------------------

InputState HeadlessHost::heldState() const {
    // This reads the keys as of the last queued input, not as of what the program has taken from
    // the queue so far. Several queued messages each carry their own snapshot.
    InputState state;
    state.valid = true;
    state.shift = pendingKeys_[VK_SHIFT];
    state.control = pendingKeys_[VK_CONTROL];
    state.alt = pendingKeys_[VK_MENU];
    state.left = pendingKeys_[VK_LBUTTON];
    state.right = pendingKeys_[VK_RBUTTON];
    state.middle = pendingKeys_[VK_MBUTTON];
    return state;
}

// `client` is relative to `window`. It goes through screen coordinates into the target's client
// coordinates. With `window`'s client at screen (100, 50), client (10, 10) becomes screen (110,
// 60); if another window at screen (0, 0) holds the capture, it receives (110, 60).
void HeadlessHost::postMouse(Window window, std::uint32_t message, Point client, Modifiers mods) {
    const Point screen = clientToScreen(window, client);
    const Window target = captureWindow() != kNoWindow ? captureWindow() : window;
    const Point p = screenToClient(target, screen);
    cursorPos_ = screen;
    // The cursor and the modifiers are updated before the disabled check, so later input still
    // sees them.
    pendingKeys_[VK_SHIFT] = mods.shift;
    pendingKeys_[VK_CONTROL] = mods.control;
    pendingKeys_[VK_MENU] = mods.alt;
    // The buttons are held all the same; a disabled window just hears nothing.
    if (!takesInput(target)) return;
    InputState state = heldState();
    state.fromTouch = mods.touch;
    postInput(target, message, state.mouseFlags(), makeLParam(p.x, p.y), state, screen);
}

namespace {
// Any button that is not left or right counts as middle.
int buttonKey(MouseButton b) {
    return b == MouseButton::left ? VK_LBUTTON : b == MouseButton::right ? VK_RBUTTON : VK_MBUTTON;
}
std::uint32_t buttonMessage(MouseButton b, bool down) {
    switch (b) {
        case MouseButton::left:
            return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
        case MouseButton::right:
            return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
        default:
            return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    }
}
}  // namespace

// The button is marked held before posting, so the down message's MK_* flags include it. A release
// clears it first, so the up message's flags leave it out.
void HeadlessHost::mousePress(Window window, MouseButton button, Point client, Modifiers mods) {
    pendingKeys_[buttonKey(button)] = true;
    postMouse(window, buttonMessage(button, true), client, mods);
}
void HeadlessHost::mouseMove(Window window, Point client, Modifiers mods) {
    postMouse(window, WM_MOUSEMOVE, client, mods);
}
void HeadlessHost::mouseRelease(Window window, MouseButton button, Point client, Modifiers mods) {
    pendingKeys_[buttonKey(button)] = false;
    postMouse(window, buttonMessage(button, false), client, mods);
}

void HeadlessHost::postKey(std::uint32_t message, int vk, LParam lParam) {
    // Input is dropped only when there is a focus window and it refuses input. With no focus
    // window, the message is still posted, addressed to kNoWindow.
    if (focusWindow() != kNoWindow && !takesInput(focusWindow())) return;
    InputState state = heldState();
    state.key = vk;
    state.keyDown = pendingKeys_[vk & 0xFF];
    postInput(focusWindow(), message, WParam(vk), lParam, state, cursorPos_);
}

void HeadlessHost::keyDown(int vk, Modifiers mods) {
    // A key already held is a repeat: lParam keeps the repeat count 1 and adds kKeyPreviouslyDown.
    // Pressing Shift, Control or Alt itself marks that modifier held even if `mods` omits it.
    const bool repeat = pendingKeys_[vk & 0xFF];
    pendingKeys_[vk & 0xFF] = true;
    pendingKeys_[VK_SHIFT] = mods.shift || vk == VK_SHIFT;
    pendingKeys_[VK_CONTROL] = mods.control || vk == VK_CONTROL;
    pendingKeys_[VK_MENU] = mods.alt || vk == VK_MENU;
    const LParam lParam = 1 | (repeat ? kKeyPreviouslyDown : 0);
    const bool alt = mods.alt || vk == VK_MENU;
    // Alt or F10 without Control is a system key. Alt+F gives WM_SYSKEYDOWN, while Control+Alt+F
    // gives WM_KEYDOWN.
    postKey((alt || vk == VK_F10) && !mods.control ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, lParam);
}

void HeadlessHost::keyUp(int vk, Modifiers mods) {
    // Releasing a modifier key clears it even when `mods` still names it.
    pendingKeys_[vk & 0xFF] = false;
    pendingKeys_[VK_SHIFT] = mods.shift && vk != VK_SHIFT;
    pendingKeys_[VK_CONTROL] = mods.control && vk != VK_CONTROL;
    pendingKeys_[VK_MENU] = mods.alt && vk != VK_MENU;
    const LParam lParam = 1 | kKeyPreviouslyDown | kKeyReleased;
    // Alt's own release is a system key too.
    const bool alt = mods.alt || vk == VK_MENU;
    postKey(alt && !mods.control ? WM_SYSKEYUP : WM_KEYUP, vk, lParam);
}

// The wheel goes to the focus window, not the window under the point. lParam carries screen
// coordinates, and wParam packs the MK_* flags with the delta.
void HeadlessHost::wheel(int delta, Point screen, Modifiers mods) {
    cursorPos_ = screen;
    pendingKeys_[VK_SHIFT] = mods.shift;
    pendingKeys_[VK_CONTROL] = mods.control;
    pendingKeys_[VK_MENU] = mods.alt;
    if (focusWindow() != kNoWindow && !takesInput(focusWindow())) return;
    const InputState state = heldState();
    postInput(focusWindow(), WM_MOUSEWHEEL, makeWParam(int(state.mouseFlags()), delta),
              makeLParam(screen.x, screen.y), state, screen);
}

WParam HeadlessHost::tabletSample(TabletContext context, std::uint32_t buttons, std::uint32_t x,
                                  std::uint32_t y, std::uint32_t pressure, bool eraser) {
    // A window that refuses input gets nothing, and the answer is 0. The packet's time is the
    // virtual clock cut to 32 bits.
    if (!takesInput(tabletWindow(context))) return 0;
    return postTabletPacket(context, {std::uint32_t(now_), buttons, x, y, pressure, eraser},
                            heldState(), cursorPos_);
}

bool HeadlessHost::dropFiles(Window window, std::vector<std::string> files) {
    const CoreWindow* w = find(window);
    if (!w || !w->acceptsFiles || !takesInput(window)) return false;
    // addDrop keeps the file list, and the handle it answers travels as wParam. No modifiers or
    // buttons go with the drop.
    const WParam drop = addDrop(std::move(files));
    postInput(window, WM_DROPFILES, drop, 0, {}, cursorPos_);
    return true;
}

void HeadlessHost::clickClose(Window window) {
    // The message is sent, not queued, so the close handler has run before this returns.
    sendMessage(window, WM_CLOSE, 0, 0);
}

}  // namespace host::headless
