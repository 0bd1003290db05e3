/*
 * Draws the work area between menu bar and status line, either as a single-record block or as a
 * table page, depending on the block view flag. The view redraws set the shared position state
 * first, draw from it, and end with the mode status.
 */
#include "browse/views.h"

#include "pc/video.h"

namespace browse {

void showCurrentView(Workspace& ws) {
  if (ws.modes.blockView) {
    showBlock(ws, ws.dataSet.currentPosition);
  } else {
    ws.view.cursorRow = 1;
    // The current record becomes the top line, so the bar on row 1 marks it: position 57 gives
    // pageTop 57.
    ws.view.pageTop = ws.dataSet.currentPosition;
    clearWorkArea(ws);
    drawTableHeader(ws);
    drawTablePage(ws);
    setCursorBar(ws, 1, true);
  }
  showModeStatus(ws);
}

void showFirstFound(Workspace& ws) {
  ws.found.index = 1;
  if (ws.modes.blockView) {
    showBlock(ws, 1);
  } else {
    ws.view.pageTop = 1;
    drawTableHeader(ws);
    ws.view.cursorRow = 1;
    drawTablePage(ws);
    setCursorBar(ws, 1, true);
  }
  showModeStatus(ws);
}

void clearWorkArea(Workspace& ws) { ws.screen.scrollArea(1, 2, 80, 24, 0, 0x0F); }

void drawEmptyDesk(Workspace& ws) {
  constexpr std::uint8_t kLightShade = 0xB0;
  for (int row = 2; row <= 24; ++row)
    for (int column = 1; column <= pc::kColumns; ++column)
      ws.screen.setCellAt(column, row, pc::makeCell(kLightShade, 0x07));
}

void redrawTablePage(Workspace& ws) {
  drawTablePage(ws);
  setCursorBar(ws, ws.view.cursorRow, true);
  showModeStatus(ws);
}

}  // namespace browse
