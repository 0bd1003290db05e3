// Menu item 2.5, "Datensatz zufällig": a record chosen at random. The generator is seeded
// from the machine's time of day at every use (in a headless run the emulated clock, so a key
// script picks the same films every time). As the catalogue has always done it, the last
// record (or the last found entry) is never chosen unless it is the only one.
#pragma once

#include "browse/workspace.h"

namespace browse {

// Reading mode: currentPosition := 1 + a draw from 0 .. recordCount - 2.
void randomRecord(Workspace& ws);
// Found mode: foundIndex := 1 + a draw from 0 .. foundCount - 2.
void randomFoundRecord(Workspace& ws);

}  // namespace browse
