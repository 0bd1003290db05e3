// Menu item 2.5, "Datensatz zufällig": a record chosen at random. The generator is seeded
// from the clock at every use. As the catalogue has always done it, the last record (or the
// last found entry) is never chosen unless it is the only one.
#pragma once

#include "browse/workspace.h"

namespace browse {

// Reading mode: currentPosition := 1 + a draw from 0 .. recordCount - 2.
void randomRecord(Workspace& ws);
// Found mode: foundIndex := 1 + a draw from 0 .. foundCount - 2.
void randomFoundRecord(Workspace& ws);

}  // namespace browse
