// PRNCHECK's run: the usage text without an argument; otherwise the four stored status bytes
// of the driver file, listed in two halves of the screen, or one message when the file cannot
// be read as a 515-byte record. Ends with exit code 0 in every case.
#pragma once

#include "tui/screen.h"

namespace prncheck {

[[noreturn]] void runDriverCheck(tui::Screen& screen);

}  // namespace prncheck
