// Bearbeiten/Alles löschen (found mode): every found record leaves the shown order at once.
// Only NAME.STR changes; the records stay in NAME.DAT as deleted records until the data set
// is defragmented. Afterwards the reading view shows position 1 and no FoundList is held.
#pragma once

#include "browse/workspace.h"

namespace browse {

void deleteAllFound(Workspace& ws);

}  // namespace browse
