// The record views as a whole: showing the reading view or the found view from scratch, and
// the desk of the no-data-set state. Includes the parts they are drawn from.
#pragma once

#include "browse/block_view.h"
#include "browse/record_form_view.h"
#include "browse/status_line.h"
#include "browse/table_view.h"
#include "browse/workspace.h"

namespace browse {

// The reading view with currentPosition as the current record (in the table on the first
// line of the page), then the status line.
void showCurrentView(Workspace& ws);
// Found mode from its first entry, then the status line.
void showFirstFound(Workspace& ws);
// Rows 2 to 24 blank in white on black: the area between menu bar and status line.
void clearWorkArea(Workspace& ws);
// Rows 2 to 24 filled with "░" in light grey on black, straight into the screen memory.
void drawEmptyDesk(Workspace& ws);
// Redraws the table page from pageTop with the bar on cursorRow, and the status line: how
// the commands show a table view whose page they have changed.
void redrawTablePage(Workspace& ws);

}  // namespace browse
