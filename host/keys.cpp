/*
 * Turns a virtual-key code into the short name menus print for shortcuts. Letters and digits are
 * their own character, function keys and keypad digits are counted from the start of their range,
 * the other keys come from a fixed table, and an empty string stands for any code not covered.
 */
#include "host/keys.h"

namespace host {

std::string keyName(int vk) {
    // Only upper-case letter codes match, so 'S' gives "S" while 's' falls through to the empty
    // string.
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return std::string(1, char(vk));
    // Appending to a string, rather than writing "literal" + string, keeps
    // GCC 12's false -Wrestrict report out of optimised builds.
    if (vk >= VK_F1 && vk <= VK_F12) return std::string("F").append(std::to_string(vk - VK_F1 + 1));
    // Keypad digits count from VK_NUMPAD0, so 0x67 gives "Num 7". The F-keys above count from
    // VK_F1 the same way, so 0x74 gives "F5".
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9)
        return std::string("Num ").append(std::to_string(vk - VK_NUMPAD0));
    // Codes not listed here, such as VK_SEPARATOR or the mouse buttons, reach the default.
    switch (vk) {
        // The cursor block by the names Linux keyboards and desktops give it;
        // the keypad's keys carry "Num".
        case VK_HOME:
            return "Home";
        case VK_UP:
            return "Up";
        case VK_PRIOR:
            return "PgUp";
        case VK_LEFT:
            return "Left";
        case VK_RIGHT:
            return "Right";
        case VK_END:
            return "End";
        case VK_DOWN:
            return "Down";
        case VK_NEXT:
            return "PgDown";
        case VK_INSERT:
            return "Ins";
        case VK_DELETE:
            return "Del";
        case VK_MULTIPLY:
            return "Num *";
        case VK_ADD:
            return "Num +";
        case VK_SUBTRACT:
            return "Num -";
        case VK_DECIMAL:
            return "Num .";
        case VK_DIVIDE:
            return "Num /";
        case VK_BACK:
            return "Backspace";
        case VK_TAB:
            return "Tab";
        case VK_RETURN:
            return "Enter";
        case VK_SHIFT:
            return "Shift";
        case VK_CONTROL:
            return "Ctrl";
        case VK_MENU:
            return "Alt";
        case VK_PAUSE:
            return "Pause";
        case VK_CAPITAL:
            return "Caps Lock";
        case VK_ESCAPE:
            return "Esc";
        case VK_SPACE:
            return "Space";
        case VK_NUMLOCK:
            return "Num Lock";
        case VK_SCROLL:
            return "Scroll Lock";
        case VK_OEM_1:
            return ";";
        case VK_OEM_PLUS:
            return "=";
        case VK_OEM_COMMA:
            return ",";
        case VK_OEM_MINUS:
            return "-";
        case VK_OEM_PERIOD:
            return ".";
        case VK_OEM_2:
            return "/";
        case VK_OEM_3:
            return "`";
        case VK_OEM_4:
            return "[";
        case VK_OEM_5:
            return "\\";
        case VK_OEM_6:
            return "]";
        case VK_OEM_7:
            return "'";
        default:
            // The empty string tells callers the key has no printable name.
            return {};
    }
}

}  // namespace host
