#pragma once
// Qt's key events turned into the virtual-key codes of key messages.

#include <cstdint>

namespace host::qt {

// The virtual-key code of a key press: its Qt key number (Qt::Key), whether
// Qt reports it from the numeric keypad, and its native scan code, the key's
// place on the keyboard whatever the layout (the X keycode, the evdev code
// plus 8, under X11 and Wayland alike; 0 when unknown). 0 for keys the
// program has no code for.
//
// - The digit row acts by its place on every layout: the key left of 2 is
//   '1' though a French layout makes it "&".
// - A Latin letter is that letter wherever the layout puts it (the French
//   layout's A key is 'A').
// - The named keys and the ASCII punctuation keep their symbol's code
//   ('=' and '+' are VK_OEM_PLUS on any key that makes them).
// - Any other symbol (Cyrillic, Greek, accented letters, dead keys) takes
//   the code of the US key in the same place: the Russian layout's key in
//   R's place is 'R'.
// - Without a known place, shifted digit symbols map to the key that makes
//   them on a US layout ('!' is '1').
int virtualKeyFor(int qtKey, bool keypad, std::uint32_t nativeScanCode);

// Whether the key lies in the cursor block beside the main keys (the
// extended-key bit of key messages).
bool isExtendedKey(int virtualKey, bool keypad);

}  // namespace host::qt
