#pragma once
// The canvas's key map: which key, with which of Shift and Ctrl held at the
// time of the press, does what. Alt is not looked at.

#include <span>
#include <string>

namespace penwick {

class CanvasView;

// Whether a row wants a modifier down, up, or does not look at it.
enum class Held { any, down, up };

// The families the keys are listed in, in the order the help shows them.
enum class KeyGroup { tools, colours, penSize, view, editLevels, editing, clipboard };

struct KeyBinding {
    int key;  // virtual-key code
    Held shift;
    Held control;
    KeyGroup group;
    const char* what;  // what the row does, in a few words, for the help
    void (*act)(CanvasView&);
};

// The rows in the order they are tried; the first that matches acts.
std::span<const KeyBinding> canvasKeyMap();

// The row for a press, or nullptr when the key does nothing.
const KeyBinding* findKeyBinding(int key, bool shift, bool control);

// The keys a row wants, as menus name them: "Ctrl+" and "Shift+" where the
// row wants the modifier down, then the key's name ("Ctrl+Shift+C", "Num +",
// "Shift+Up").
std::string keyBindingName(const KeyBinding& row);

// The title of a family: "Tools", "Colours", "Pen size", ...
const char* keyGroupTitle(KeyGroup group);

}  // namespace penwick
