// The host core: menus, brushes, fonts, dropped files and tablet contexts.
#include "host/host_core.h"
#include "host/window_style.h"

namespace host {

// ---- Menus ------------------------------------------------------------------

Menu HostCore::createMenu(bool popup) {
    // The popup flag goes to menus_ with the handle, and the handle comes from the same
    // newObjectHandle counter that also numbers brushes, fonts and tablet contexts.
    const Menu menu{newObjectHandle()};
    menus_.create(menu, popup);
    return menu;
}

// setWindowMenu clears each live window whose bar is among the handles menus_.destroy reports
// gone, so that window also gets a WM_SIZE if its client area changes.
void HostCore::destroyMenu(Menu menu) {
    // A window whose bar goes loses it (its client area grows back), rather
    // than keeping a handle that means nothing.
    for (Menu gone : menus_.destroy(menu))
        for (const auto& [handle, w] : windows_)
            if (!w->dead && w->menu == gone) setWindowMenu(w->handle, kNoMenu);
}

bool HostCore::appendMenu(Menu menu, std::uint32_t flags, std::uint32_t id, std::string_view text,
                          Menu subMenu) {
    // When menus_ refuses the item, nothing is redrawn and false is returned.
    if (!menus_.append(menu, flags, id, text, subMenu)) return false;
    menuChanged(menu);
    return true;
}

int HostCore::menuItemCount(Menu menu) const {
    return menus_.itemCount(menu);
}

std::optional<MenuItem> HostCore::menuItem(Menu menu, int position) const {
    return menus_.item(menu, position);
}

bool HostCore::setMenuItemText(Menu menu, int position, std::string_view text) {
    if (!menus_.setText(menu, position, text)) return false;
    menuChanged(menu);
    return true;
}

bool HostCore::setMenuItemChecked(Menu menu, int position, bool checked) {
    if (!menus_.setChecked(menu, position, checked)) return false;
    menuChanged(menu);
    return true;
}

bool HostCore::setMenuItemEnabled(Menu menu, int position, bool enabled) {
    if (!menus_.setEnabled(menu, position, enabled)) return false;
    menuChanged(menu);
    return true;
}

// Dead windows are skipped, so only live windows showing this menu as their bar are told to redraw
// it.
void HostCore::menuChanged(Menu menu) {
    // Popups are read again whenever they open; only a bar shows its items
    // all the time.
    for (const auto& [handle, w] : windows_)
        if (!w->dead && w->menu == menu) surfaceMenuChanged(*w);
}

bool HostCore::setWindowMenu(Window window, Menu menu) {
    CoreWindow* w = find(window);
    // Child windows never carry a bar, and unknown windows are refused.
    if (!w || (w->style & WS_CHILD)) return false;
    // kNoMenu is always accepted and removes the bar; any other handle must still be known to
    // menus_.
    if (menu != kNoMenu && !menus_.find(menu)) return false;
    w->menu = menu;
    surfaceMenuChanged(*w);
    // Adding or removing a bar changes the client height, and WM_SIZE goes out only if the size
    // really differs from the last one sent.
    sendSizeIfChanged(*w, false);
    return true;
}

Menu HostCore::windowMenu(Window window) const {
    const CoreWindow* w = find(window);
    return w ? w->menu : kNoMenu;
}

int HostCore::trackPopupMenu(Menu menu, std::uint32_t flags, Point screen, Window owner) {
    // The return value 0 for an unknown menu is also what "nothing chosen" returns below.
    if (!menus_.find(menu)) return 0;
    // The owner hears WM_INITMENUPOPUP before the popup runs, so it can check, enable or rename
    // items first.
    sendMessage(owner, WM_INITMENUPOPUP, WParam(menu), 0);
    // runPopupMenu gives the chosen command id, with 0 meaning nothing was picked.
    const int id = runPopupMenu(menu, screen, owner);
    // With TPM_RETURNCMD the caller gets the id itself and no WM_COMMAND is posted.
    if (flags & TPM_RETURNCMD) return id;
    // The high word 0 marks a menu command; id 42 posts wParam 0x0000002A.
    if (id != 0) postMessage(owner, WM_COMMAND, makeWParam(id, 0), 0);
    return id != 0 ? 1 : 0;
}

// ---- Brushes and fonts ------------------------------------------------------

Brush HostCore::createSolidBrush(ColourRef colour) {
    const Brush brush{newObjectHandle()};
    // Only the low 24 bits are kept, so 0x01FF8000 is stored as 0xFF8000.
    brushes_[std::uintptr_t(brush)] = colour & 0xFFFFFF;
    return brush;
}

void HostCore::deleteBrush(Brush brush) {
    brushes_.erase(std::uintptr_t(brush));
}

std::optional<ColourRef> HostCore::brushColour(Brush brush) const {
    auto it = brushes_.find(std::uintptr_t(brush));
    // A deleted or never-created brush gives no colour.
    if (it == brushes_.end()) return std::nullopt;
    return it->second;
}

bool HostCore::fontAvailable(std::string_view) const {
    // Every face name counts as available.
    return true;
}

Font HostCore::createFont(std::string_view face, int height, bool italic, bool bold) {
    if (!fontAvailable(face)) return kNoFont;
    const Font font{newObjectHandle()};
    // The face is copied into a std::string, so the record does not depend on the caller's buffer
    // behind the string_view.
    fonts_[std::uintptr_t(font)] = {std::string(face), height, italic, bold};
    return font;
}

void HostCore::deleteFont(Font font) {
    fonts_.erase(std::uintptr_t(font));
}

std::optional<FontInfo> HostCore::fontInfo(Font font) const {
    auto it = fonts_.find(std::uintptr_t(font));
    if (it == fonts_.end()) return std::nullopt;
    return it->second;
}

// ---- Dropped files ----------------------------------------------------------

WParam HostCore::addDrop(std::vector<std::string> files) {
    // Drop ids count up from nextDrop_; the id is what WM_DROPFILES carries in wParam.
    const WParam drop = nextDrop_++;
    drops_[drop] = std::move(files);
    return drop;
}

std::vector<std::string> HostCore::droppedFiles(WParam drop) const {
    auto it = drops_.find(drop);
    // The list is returned as a copy, and an unknown or finished drop gives an empty list.
    return it == drops_.end() ? std::vector<std::string>{} : it->second;
}

void HostCore::finishDrop(WParam drop) {
    // After this, droppedFiles for the same id returns an empty list.
    drops_.erase(drop);
}

// ---- Tablet -----------------------------------------------------------------

TabletContext HostCore::openTablet(Window window) {
    // Pens are reported whether or not one is attached now, so a context
    // always opens for a window; with no pen, no packets come.
    if (!find(window)) return kNoTablet;
    // Only the window's existence is checked; the context then gets a new object handle.
    const TabletContext context{newObjectHandle()};
    tablets_.open(context, window);
    return context;
}

void HostCore::closeTablet(TabletContext context) {
    tablets_.close(context);
}

bool HostCore::tabletPacket(TabletContext context, WParam serial, TabletPacket& packet) {
    return tablets_.packet(context, serial, packet);
}

void HostCore::enableTablet(TabletContext context, bool enable) {
    tablets_.enable(context, enable);
}

// The leave time is stamped only on a near-to-far change, so repeated "not near" reports do not
// move it forward.
void HostCore::penProximity(bool near) {
    if (penNear_ && !near) penLeft_ = millisecondsSinceStart();
    penNear_ = near;
}

bool HostCore::penNearWithin(std::int64_t milliseconds) const {
    // A negative penLeft_ never counts as recent. For example, if the pen left at 1000 ms and it
    // is now 1150 ms, a 200 ms window gives true and a 100 ms window gives false.
    return penNear_ || (penLeft_ >= 0 && millisecondsSinceStart() - penLeft_ < milliseconds);
}

WParam HostCore::postTabletPacket(TabletContext context, const TabletPacket& packet,
                                  const InputState& state, Point cursor) {
    // A serial of 0 means tablets_ took no packet; nothing is posted and 0 is returned.
    const WParam serial = tablets_.add(context, packet);
    // The keys held with the sample: the pen's gestures read Ctrl and Shift.
    if (serial != 0)
        postInput(tablets_.window(context), WT_PACKET, serial, LParam(context), state, cursor);
    return serial;
}

namespace {
// Gestures kept for their messages: far more than a queue holds at once.
constexpr std::size_t kKeptGestures = 256;
}  // namespace

WParam HostCore::postViewGesture(Window window, const ViewGesture& gesture, const InputState& state,
                                 Point cursor) {
    // Serials count up from nextGesture_, and the serial is the WM_GESTURE wParam that viewGesture
    // looks up.
    const WParam serial = nextGesture_++;
    gestures_[serial] = gesture;
    // Entries are erased from the front until at most kKeptGestures remain.
    while (gestures_.size() > kKeptGestures)
        gestures_.erase(gestures_.begin());
    postInput(window, WM_GESTURE, serial, 0, state, cursor);
    return serial;
}

bool HostCore::viewGesture(WParam serial, ViewGesture& gesture) const {
    const auto it = gestures_.find(serial);
    // A trimmed or unknown serial returns false and leaves the caller's gesture untouched.
    if (it == gestures_.end()) return false;
    gesture = it->second;
    return true;
}

}  // namespace host
