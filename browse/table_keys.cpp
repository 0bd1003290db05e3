// The table view's keys. The current entry is always the one under the bar:
// C = pageTop + cursorRow - 1. A move switches the bar off on the old line first and on at
// the new line after, touching only attribute bytes; stepping over the page border scrolls
// rows 4 to 23 by one line and reads just the one new record.
#include <algorithm>

#include "browse/shared_keys.h"
#include "browse/view_keys.h"
#include "browse/views.h"
#include "pc/machine.h"
#include "tui/help_pages.h"

namespace browse {

namespace {

constexpr std::uint8_t kCtrlF = 6;

class TableMove {
 public:
  explicit TableMove(Workspace& ws) : ws_(ws) { setCursorBar(ws_, ws_.view.cursorRow, false); }
  // Puts the bar on the (new) current line and rewrites the status line when asked.
  void finish(bool rewriteStatus) {
    setCursorBar(ws_, ws_.view.cursorRow, true);
    if (rewriteStatus) showModeStatus(ws_);
  }

 private:
  Workspace& ws_;
};

int count(const Workspace& ws) { return entryCount(ws); }
int pageTop(const Workspace& ws) { return ws.view.pageTop; }
int cursorRow(const Workspace& ws) { return ws.view.cursorRow; }

void setCurrent(Workspace& ws) {
  currentEntry(ws) = static_cast<std::uint16_t>(pageTop(ws) + cursorRow(ws) - 1);
}

void toggleTitleColumn(Workspace& ws) {
  ws.view.showOriginalTitle = !ws.view.showOriginalTitle;
  drawTableHeader(ws);
  drawTablePage(ws);
  setCursorBar(ws, ws.view.cursorRow, true);
  ws.modes.menuRefreshNeeded = true;
}

void home(Workspace& ws) {
  if (cursorRow(ws) == 1) return;
  TableMove move(ws);
  ws.view.cursorRow = 1;
  setCurrent(ws);
  move.finish(true);
}

void lineUp(Workspace& ws) {
  if (cursorRow(ws) == 1 && pageTop(ws) == 1) return;
  TableMove move(ws);
  if (cursorRow(ws) == 1) {
    --ws.view.pageTop;
    setCurrent(ws);
    ws.screen.scrollAreaDown(1, kFirstPageRow, 80, kFirstPageRow + kPageLines - 1, 1, 0x0F);
    drawTableRow(ws, currentEntry(ws), 1);
  } else {
    --ws.view.cursorRow;
    setCurrent(ws);
  }
  move.finish(true);
}

void lineDown(Workspace& ws) {
  if (currentEntry(ws) >= count(ws)) return;
  TableMove move(ws);
  if (cursorRow(ws) == kPageLines) {
    ++ws.view.pageTop;
    setCurrent(ws);
    ws.screen.scrollArea(1, kFirstPageRow, 80, kFirstPageRow + kPageLines - 1, 1, 0x0F);
    drawTableRow(ws, currentEntry(ws), kPageLines);
  } else {
    ++ws.view.cursorRow;
    setCurrent(ws);
  }
  move.finish(true);
}

void pageUp(Workspace& ws) {
  if (pageTop(ws) < 2) return;
  TableMove move(ws);
  ws.view.pageTop = static_cast<std::uint16_t>(pageTop(ws) <= kPageLines ? 1 : pageTop(ws) - kPageLines);
  setCurrent(ws);
  drawTablePage(ws);
  move.finish(true);
}

void pageDown(Workspace& ws) {
  if (pageTop(ws) + kPageLines > count(ws)) return;
  TableMove move(ws);
  ws.view.pageTop = static_cast<std::uint16_t>(pageTop(ws) + kPageLines);
  // On the last page the bar goes to its first line, where the page may be short.
  if (pageTop(ws) + kPageLines >= count(ws)) ws.view.cursorRow = 1;
  setCurrent(ws);
  drawTablePage(ws);
  move.finish(true);
}

void end(Workspace& ws) {
  const int lastLine = std::min(kPageLines, count(ws) - pageTop(ws) + 1);
  if (cursorRow(ws) == kPageLines || cursorRow(ws) == lastLine) return;
  TableMove move(ws);
  ws.view.cursorRow = static_cast<std::uint8_t>(lastLine);
  setCurrent(ws);
  move.finish(true);
}

// Cursor left and right. The page is drawn anew, and the bar goes back on the current line
// so that the rule "the current entry is under the bar" holds after a layout change too. The
// reading view keeps its status line; the found view rewrites it.
void changeLayout(Workspace& ws, int step) {
  const int layout = ws.view.tableLayout + step;
  if (layout < 1 || layout > 3) return;
  TableMove move(ws);
  ws.view.tableLayout = static_cast<std::uint8_t>(layout);
  clearWorkArea(ws);
  drawTableHeader(ws);
  drawTablePage(ws);
  move.finish(ws.modes.foundMode);
}

void handleTableKey(Workspace& ws, std::uint8_t helpPage) {
  if (ws.key.keyChar == kCtrlF) {
    toggleTitleColumn(ws);
    return;
  }
  if (ws.key.keyChar != 0) return;
  const std::uint8_t scanCode = ws.key.keyScan;
  if (runSharedKey(ws, scanCode)) return;
  if (count(ws) == 0) return;  // nothing is shown
  namespace scan = pc::scan;
  switch (scanCode) {
    case scan::F1: ws.screen.showHelp(helpPage); break;
    case scan::Home: home(ws); break;
    case scan::Up: lineUp(ws); break;
    case scan::PgUp: pageUp(ws); break;
    case scan::Left: changeLayout(ws, -1); break;
    case scan::Right: changeLayout(ws, +1); break;
    case scan::End: end(ws); break;
    case scan::Down: lineDown(ws); break;
    case scan::PgDn: pageDown(ws); break;
    default: break;
  }
}

}  // namespace

void handleReadingTableKey(Workspace& ws) { handleTableKey(ws, tui::help::kReadingTable); }
void handleFoundTableKey(Workspace& ws) { handleTableKey(ws, tui::help::kFoundTable); }

}  // namespace browse
