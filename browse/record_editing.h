// The editing commands on the current record, started by the view keys F3, F7, Einfg, Entf
// and F4 (and by the Bearbeiten menu through those keys). Each works on currentPosition in
// reading mode or foundIndex in found mode, writes through the record primitives at once,
// and redraws the view itself. Nothing is stored unless the closing question is answered
// with yes.
#pragma once

#include "browse/workspace.h"

namespace browse {

// F3: edit the current record in the record form; both modes, both views.
void changeRecord(Workspace& ws);
// F7: enter a new record and append it behind the last one; reading mode.
void appendNewRecord(Workspace& ws);
// Einfg: enter a new record and insert it at the current position; reading mode.
void insertNewRecord(Workspace& ws);
// Entf: delete the current record from the shown order; in found mode the FoundList keeps
// naming the same records, and deleting its only entry returns to reading mode.
void deleteCurrentRecord(Workspace& ws);
// F4: make the record with the typed number current (a FoundList index in found mode).
void chooseByNumber(Workspace& ws);

}  // namespace browse
