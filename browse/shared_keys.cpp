#include "browse/shared_keys.h"

#include "browse/record_editing.h"
#include "browse/views.h"
#include "pc/machine.h"

namespace browse {

namespace {

// F6. Reading mode opens the table with the current record on its first line; found mode
// keeps the status line when it returns to the table.
void switchView(Workspace& ws) {
  ws.modes.menuRefreshNeeded = true;
  if (ws.modes.readingMode) {
    ws.modes.blockView = !ws.modes.blockView;
    showCurrentView(ws);
    return;
  }
  if (!ws.modes.blockView) {
    ws.modes.blockView = true;
    showBlock(ws, ws.found.index);
    return;
  }
  ws.modes.blockView = false;
  ws.view.pageTop = ws.found.index;
  drawTableHeader(ws);
  drawTablePage(ws);
  ws.view.cursorRow = 1;
  setCursorBar(ws, 1, true);
}

// F8: to found mode only while a FoundList is held; back to reading mode at the position it
// had before.
void switchMode(Workspace& ws) {
  if (ws.modes.readingMode) {
    if (!ws.found.held) return;
    ws.modes.readingMode = false;
    ws.modes.foundMode = true;
    showFirstFound(ws);
    ws.modes.menuRefreshNeeded = true;
    return;
  }
  ws.modes.readingMode = true;
  ws.modes.foundMode = false;
  ws.modes.menuRefreshNeeded = true;
  showCurrentView(ws);
}

// F5. A search that finds something shows found mode itself; one started in found mode that
// ends without entries leaves for the reading view.
void search(Workspace& ws) {
  if (!ws.commands.search) return;
  const bool fromFoundMode = ws.modes.foundMode;
  ws.commands.search();
  if (fromFoundMode && ws.modes.foundMode && ws.found.count == 0) {
    ws.modes.foundMode = false;
    ws.modes.readingMode = true;
    ws.modes.menuRefreshNeeded = true;
    showCurrentView(ws);
  }
}

}  // namespace

bool runSharedKey(Workspace& ws, std::uint8_t scanCode) {
  namespace scan = pc::scan;
  switch (scanCode) {
    case scan::F3: changeRecord(ws); return true;
    case scan::F4: chooseByNumber(ws); return true;
    case scan::F5: search(ws); return true;
    case scan::F6: switchView(ws); return true;
    case scan::F7:
      if (ws.modes.readingMode) appendNewRecord(ws);
      return true;
    case scan::F8: switchMode(ws); return true;
    case scan::Ins:
      if (ws.modes.readingMode) insertNewRecord(ws);
      return true;
    case scan::Del: deleteCurrentRecord(ws); return true;
    case scan::CtrlPrtSc:
      if (ws.commands.printRecord) ws.commands.printRecord();
      return true;
    default: return false;
  }
}

}  // namespace browse
