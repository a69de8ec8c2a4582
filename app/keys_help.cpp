/*
 * Builds the "Keys and pen" help text and shows it in a modal text window. keysHelpText writes one
 * section per key group of the canvas key table, then the fixed pen and mouse lines, then the main
 * accelerator table. Each accelerator is named by the words of its item in the main menu resource,
 * else the page menu, found by a depth-first search and stripped of mnemonic marks and trailing
 * punctuation.
 */
#include "app/keys_help.h"

#include <algorithm>
#include <span>
#include <vector>

#include "app/program_resources.h"
#include "canvas/canvas_keys.h"
#include "framework/application/accelerators.h"
#include "framework/controls/text_window.h"
#include "host/menu.h"

namespace penwick {

namespace {

// The pen and the mouse, as pen_input.cpp reads them.
constexpr const char* kPenLines[] = {
    "Pen\tdraws; its pressure gives the width",
    "Pen + Ctrl, or its first button\tmoves the drawing (or selection)",
    "Pen + Shift, or its second button\tturns (across) and zooms (up and down)",
    "Left mouse button\tdraws",
    "Shift+left button\ta straight line on from the last point",
    "Alt+left button\ttakes the colours of the shape under it",
    "Right button\tmoves the drawing (or selection)",
    "Middle button\tturns and zooms (with Shift, stretches)",
    "Wheel\tzooms by 4 a notch",
};

// The words of a menu item without its mnemonic mark and trailing dots or
// "(?)": "Save &As..." is "Save As".
std::string plainLabel(std::string_view text) {
    std::string label;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A lone '&' is dropped, and of "&&" only the second is: "A&&B" gives "A&B".
        if (text[i] == '&' && i + 1 < text.size() && text[i + 1] != '&') continue;
        label.push_back(text[i]);
    }
    // Trailing blanks, dots, '?' and parentheses go one at a time, so "Help (?)" gives "Help".
    while (!label.empty() && std::string_view(" .?()").find(label.back()) != std::string_view::npos)
        label.pop_back();
    return label;
}

const host::MenuTemplate* findItem(const host::MenuTemplate& menu, std::uint32_t id) {
    // Popups and empty-text items are passed over, so only a command item with words matches; the
    // search is depth-first and the first match wins.
    if (menu.id == id && !(menu.flags & host::MF_POPUP) && !menu.text.empty()) return &menu;
    for (const host::MenuTemplate& child : menu.children)
        if (const host::MenuTemplate* found = findItem(child, id)) return found;
    return nullptr;
}

// What a command is called: the main menu's words, else those of the page
// menu ("First" is the first page).
std::string commandLabel(const ktResources& resources, int command) {
    // The main menu is tried first, so a command in both menus gets the main menu's words.
    if (auto main = resources.menus.find(kMainMenuResource); main != resources.menus.end())
        if (const host::MenuTemplate* item = findItem(main->second, std::uint32_t(command)))
            return plainLabel(item->text);
    if (auto pages = resources.menus.find(kPageMenuResource); pages != resources.menus.end())
        if (const host::MenuTemplate* item = findItem(pages->second, std::uint32_t(command)))
            return plainLabel(item->text) + " Page";
    return "command " + std::to_string(command);
}

}  // namespace

std::string keysHelpText(const ktResources& resources) {
    std::string text;
    const std::span<const KeyBinding> rows = canvasKeyMap();
    // Groups come in the order of their values, from tools to clipboard.
    for (int g = int(KeyGroup::tools); g <= int(KeyGroup::clipboard); ++g) {
        const auto group = KeyGroup(g);
        // Keys that do the same share a line, in the order of the table.
        struct Entry {
            std::string keys;
            std::string what;
        };
        std::vector<Entry> entries;
        for (const KeyBinding& row : rows) {
            if (row.group != group) continue;
            const std::string name = keyBindingName(row);
            // A row with the same description as an earlier one adds its key name to that entry,
            // so the entry keeps the first row's place.
            auto same = std::find_if(entries.begin(), entries.end(),
                                     [&](const Entry& e) { return e.what == row.what; });
            if (same != entries.end())
                same->keys += ", " + name;
            else
                entries.push_back({name, row.what});
        }
        // A group with no rows gets no heading.
        if (entries.empty()) continue;
        text += keyGroupTitle(group);
        text += '\n';
        for (const Entry& e : entries)
            text += e.keys + '\t' + e.what + '\n';
        text += '\n';
    }
    text += "Pen and mouse\n";
    for (const char* line : kPenLines)
        text += std::string(line) + '\n';
    // The accelerator section appears only when the main menu has a table and it is not empty.
    if (auto table = resources.accelerators.find(kMainMenuResource);
        table != resources.accelerators.end() && !table->second.empty()) {
        text += "\nPages and the window\n";
        for (const Accelerator& a : table->second)
            text += std::string(acceleratorText(a).view()) + '\t' +
                    commandLabel(resources, a.command) + '\n';
    }
    return text;
}

void showKeysHelp(host::Window owner, const ktResources& resources) {
    showTextModal(owner, kKeysHelpTitle, keysHelpText(resources));
}

}  // namespace penwick
