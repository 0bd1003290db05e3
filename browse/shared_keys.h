// The keys that the table view and the block view handle alike, in either mode: the editing
// commands, search, print, and the switches between the views (F6) and the modes (F8).
#pragma once

#include <cstdint>

#include "browse/workspace.h"

namespace browse {

// Runs the key when it is one of F3, F4, F5, F6, F7, F8, Einfg, Entf and Ctrl+PrtSc (F7 and
// Einfg in reading mode only) and returns true; other scan codes give false.
bool runSharedKey(Workspace& ws, std::uint8_t scanCode);

}  // namespace browse
