/*
 * Builds the program's menus, keyboard accelerators and "Printing" dialog as in-memory templates,
 * and hands them out as one table keyed by resource id. Small helpers make leaf items, separators
 * and popups, and mainMenu nests them into the menu bar. programResources fills the table once, on
 * its first call, and returns the same object afterwards.
 */
#include "app/program_resources.h"

#include "framework/controls/dialog.h"
#include "host/dialogs.h"
#include "host/keys.h"
#include "host/window_style.h"

namespace penwick {

namespace {

using host::MenuTemplate;

// A plain command item: the id becomes the item's command, with no flags and no children.
MenuTemplate item(const char* text, int id) {
    return {text, std::uint32_t(id), 0, {}};
}
// Empty text and id 0; only the separator flag marks it.
MenuTemplate separator() {
    return {"", 0, host::MF_SEPARATOR, {}};
}
// Popups carry id 0; the child list is moved in, so callers pass it as a temporary.
MenuTemplate popup(const char* text, std::vector<MenuTemplate> items) {
    return {text, 0, host::MF_POPUP, std::move(items)};
}

// The bar itself has no text; only its children show, each a popup, and "Pressure Curve" nests one
// level deeper inside Options.
MenuTemplate mainMenu() {
    MenuTemplate bar;
    bar.children = {
        popup(
            "&File",
            {item("&New", kCommandNew), item("Copy As New", kCommandCopyAsNew), separator(),
             item("&Open...", kCommandOpen), item("&Save", kCommandSave),
             item("Save &As...", kCommandSaveAs), separator(),
             item("&Delete Permanently", kCommandDelete), separator(),
             item("Auto Save", kCommandAutoSave), separator(), item("N&ext Page", kCommandNextPage),
             item("&Previous Page", kCommandPreviousPage), separator(),
             item("Print (?)", kCommandPrint), item("Export as PDF...", kCommandExportPdf),
             separator(), item("E&xit", kCommandExit)}),
        popup("&Edit", {item("&Copy", kCommandCopy), item("&Paste", kCommandPaste),
                        item("Cu&t", kCommandCut), item("&Delete", kCommandDeleteShapes)}),
        popup("&View", {item("Show &All", kCommandShowAll), item("Grid", kCommandGrid),
                        item("&Full Screen", kCommandFullScreen), item("&Pages", kCommandPages)}),
        popup("&Tools", {item("&Draw", kCommandDraw), item("&Select", kCommandSelect)}),
        popup("Options",
              {item("Sense Pressure", kCommandSensePressure),
               item("Active Smooth", kCommandActiveSmooth),
               popup("Pressure Curve",
                     {item("Soft", kCommandCurveSoft), item("Medium", kCommandCurveMedium),
                      item("Firm", kCommandCurveFirm),
                      item("Minimum Width", kCommandCurveMinimumWidth)})}),
        popup("&Help", {item("&Help", kCommandHelp), item("&Home Page", kCommandHomePage),
                        item("&About ...", kCommandAbout)}),
    };
    return bar;
}

// Its two commands share their ids with the Alt+Home and Alt+End accelerators below.
MenuTemplate pageMenu() {
    MenuTemplate bar;
    bar.children = {
        popup("File", {item("First", kCommandFirstPage), item("Last", kCommandLastPage)})};
    return bar;
}

AcceleratorTable mainAccelerators() {
    using A = Accelerator;
    // Each entry is {flags, key, command}: with these flags, 'N' plus kControl means Ctrl+N taken
    // as a virtual key. The Alt+'/' entry lacks kVirtKey, so '/' is matched as a typed character.
    constexpr std::uint8_t key = A::kVirtKey | A::kNoInvert;
    return {
        {A::kAlt, '/', kCommandAbout},  // a character accelerator
        {key | A::kControl, 'N', kCommandNew},
        {key | A::kControl | A::kShift, 'N', kCommandCopyAsNew},
        {key | A::kControl, 'O', kCommandOpen},
        {key | A::kControl, 'P', kCommandPrint},
        {key | A::kControl, 'S', kCommandSave},
        {key | A::kControl | A::kShift, 'S', kCommandSaveAs},
        {key | A::kControl | A::kShift, host::VK_DELETE, kCommandDelete},
        {key | A::kAlt, host::VK_HOME, kCommandFirstPage},
        {key | A::kAlt, host::VK_END, kCommandLastPage},
        {key | A::kAlt, host::VK_NEXT, kCommandNextPage},
        {key | A::kAlt, host::VK_PRIOR, kCommandPreviousPage},
        {key, host::VK_F1, kCommandHelp},
        {key, host::VK_F6, kCommandPages},
        {key, host::VK_F11, kCommandFullScreen},
    };
}

// Sizes are dialog units; both items centre near x 77 (text 62 + 30/2, button 55 + 44/2) in a
// dialog 153 wide, and the Cancel button carries IDCANCEL.
DialogTemplate printingDialog() {
    DialogTemplate t;
    t.caption = "Printing";
    t.width = 153;
    t.height = 58;
    t.fontFace = "MS Sans Serif";
    t.fontPoints = 8;
    t.style =
        host::WS_POPUP | host::WS_CAPTION | host::WS_SYSMENU | DS_MODALFRAME | host::WS_VISIBLE;
    t.items = {{DialogItem::Kind::text, "Printing...", -1, 62, 17, 30, 8, false},
               {DialogItem::Kind::button, "Cancel", host::IDCANCEL, 55, 37, 44, 14, false}};
    return t;
}

}  // namespace

// The lambda runs once, guarded by C++ static initialization; the main menu and its accelerators
// share the key 128.
const ktResources& programResources() {
    static const ktResources resources = [] {
        ktResources r;
        r.menus[kMainMenuResource] = mainMenu();
        r.menus[kPageMenuResource] = pageMenu();
        r.accelerators[kMainMenuResource] = mainAccelerators();
        r.dialogs[kPrintingDialogResource] = printingDialog();
        return r;
    }();
    return resources;
}

}  // namespace penwick
