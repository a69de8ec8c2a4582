#pragma once
// "Keys and pen", the window F1 and Help > Help open: every row of the
// canvas's key map and every accelerator of the main window, written from
// the key table and the accelerator table themselves, so that the help can
// never disagree with the keys.

#include <string>

#include "framework/window/resources.h"

namespace penwick {

// The window's title.
inline constexpr const char* kKeysHelpTitle = "Keys and pen";

// The help as the text ktTextWindow shows: one section per family of the
// key map (keys doing the same thing on one line, "Num +, ="), the pen and
// the mouse, then the accelerators of `resources` under the main menu's
// words for their commands. Lines are "keys<TAB>what they do".
std::string keysHelpText(const ktResources& resources);

// Shows the help modally over `owner`.
void showKeysHelp(host::Window owner, const ktResources& resources);

}  // namespace penwick
