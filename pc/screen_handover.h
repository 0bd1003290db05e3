// The screen one program hands to the next one the starter runs. On the PC the video memory
// simply stays as a program leaves it, so SPULWERK starts over STARTCHK's loading screen; here
// each program has its own emulated adapter, so the starter lets the screen pass through a
// file (PC_SCREEN_TO for the program that ends, PC_SCREEN_FROM for the one that starts).
//
// Format: the 2000 cells of the visible page (character byte, attribute byte, row by row),
// then the cursor's row, column, start line and end line: exactly 4004 bytes. A file of any
// other size hands nothing over.
#pragma once

#include <string>

#include "pc/video.h"

namespace pc {

inline constexpr std::size_t kScreenHandoverBytes = kCellsPerPage * 2 + 4;

// Writes the visible page and the cursor; false when the file cannot be written whole.
bool saveScreenHandover(const std::string& path, const Video& video);
// Puts a handed-over screen into display page 0 and removes the file, so that it is taken
// once; false (and the video memory and the file untouched) when it holds no hand-over.
bool takeScreenHandover(const std::string& path, Video& video);

}  // namespace pc
