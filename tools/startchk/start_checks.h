// STARTCHK's checks before SPULWERK may start: the launch word, the DOS version, SPULWERK's
// program and intro files in the current directory, and the free memory. The first check that
// fails leaves its error screen and ends the program with 1; when all pass, the loading screen
// stays for SPULWERK to start over it and the program ends with 0. Nothing waits for a key.
#pragma once

#include "tui/screen.h"

namespace startchk {

// Runs the checks in their order; never returns (ends through Machine::halt).
[[noreturn]] void runStartChecks(tui::Screen& screen);

}  // namespace startchk
