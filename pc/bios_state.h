// The PC state file: the BIOS data area bytes that survive from one program run to the next
// (on the PC they stay in memory until the machine is switched off).
//
// Format: a small text file "lpt1-timeout=NN\n". A missing or unreadable file gives the
// defaults; a damaged line is ignored. Written atomically (temporary file, fsync, rename).
#pragma once

#include <string>

#include "pc/machine.h"

namespace pc {

// Default path: $XDG_STATE_HOME/spulwerk/pc-state, else ~/.local/state/spulwerk/pc-state.
std::string defaultStatePath();
// The same from given values (null or empty: not set). Without either, the home directory
// of the user's passwd entry; empty when there is none (the state then lives only in memory).
std::string defaultStatePathFor(const char* xdgStateHome, const char* home);
void loadBiosState(const std::string& path, BiosDataArea& out);
bool storeBiosState(const std::string& path, const BiosDataArea& bios);

}  // namespace pc
