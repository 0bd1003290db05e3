// The editing step the record commands share: the record form in the FieldEditor.
#pragma once

#include "browse/workspace.h"

namespace browse {

// Copies the record form's layout and digits-only flags into the FieldEditor.
void loadRecordForm(Workspace& ws);
// Empties the 26 form lines (a new record starts blank).
void clearFormLines(Workspace& ws);
// Edits the 26 lines white on blue with ESC as the exit key; F1 shows the record form's help
// page and editing goes on. Returns when the user leaves the form (ESC or Return on the last
// line); what is stored is decided by the question that follows.
void editRecordForm(Workspace& ws);

}  // namespace browse
