// The record form on the screen (rows 2 to 23): its labels, its 26 editable areas as blanks,
// and the 26 form lines at their places. The block view and every command that edits a
// record draw the form with these; they always use the record form's own layout, never the
// FieldEditor's tables, which other dialogs fill with their own fields.
#pragma once

#include "browse/workspace.h"

namespace browse {

// Sets the colours to white on black and writes all labels of the record form in them.
void drawRecordFormLabels(Workspace& ws);
// Sets the colours to white on blue and paints each line's area as blanks of its length;
// the colours stay white on blue.
void drawBlankForm(Workspace& ws);
// Writes the 26 form lines of the FieldEditor at their places in the current colours.
void drawFormValues(Workspace& ws);

}  // namespace browse
