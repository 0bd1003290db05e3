/*
 * Draws an entry number, makes it the current entry and redraws the block or table view there.
 * Both commands return first when their mode is off or their list is empty.
 */
#include "browse/random_record.h"

#include "browse/pascal_random.h"
#include "browse/views.h"

namespace browse {

namespace {

// 1 + a draw from 0 .. count - 2; 1 when there are fewer than two entries.
std::uint16_t drawEntry(Workspace& ws, std::uint16_t count) {
  PascalRandom random(clockSeed(ws.machine.timeOfDayHundredths()));
  // With 5 entries the range is 4 and the result 1 to 4.
  const std::uint32_t range = count >= 2 ? count - 1u : 0u;
  return static_cast<std::uint16_t>(1u + random.below(range));
}

void showChosen(Workspace& ws, std::uint16_t entry) {
  currentEntry(ws) = entry;
  if (ws.modes.blockView) {
    showBlock(ws, entry);
  } else {
    // The page starts at the chosen entry, so the bar belongs on row 1.
    ws.view.pageTop = entry;
    ws.view.cursorRow = 1;
    drawTablePage(ws);
    setCursorBar(ws, 1, true);
  }
  showModeStatus(ws);
}

}  // namespace

void randomRecord(Workspace& ws) {
  if (!ws.modes.readingMode || ws.dataSet.recordCount == 0) return;
  showChosen(ws, drawEntry(ws, ws.dataSet.recordCount));
}

void randomFoundRecord(Workspace& ws) {
  if (!ws.modes.foundMode || ws.found.count == 0) return;
  showChosen(ws, drawEntry(ws, ws.found.count));
}

}  // namespace browse
