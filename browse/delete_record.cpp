// Entf: the current record leaves the shown order (it stays in NAME.DAT as a deleted record
// until the data set is defragmented).
#include "browse/found_list_sync.h"
#include "browse/record_editing.h"
#include "browse/views.h"
#include "pc/cp437.h"
#include "tui/boxes.h"
#include "tui/help_pages.h"

namespace browse {

using namespace pc::literals;
using namespace tui::colour;

namespace {

bool confirmDeletion(Workspace& ws) {
  return tui::askYesNo(ws.screen, " Achtung !!! "_cp, " Diesen Datensatz wirklichh löschen ?"_cp,
                       Red, LightGrey, Black, 1, tui::help::kDeleteRecord);
}

void refuseLastRecord(Workspace& ws, std::uint8_t helpPage) {
  tui::showMessage(ws.screen, " Achtung "_cp, "Letzter Datensatz kann nicht gelöscht werden !!!"_cp,
                   Red, LightGrey, Black, 2, helpPage);
}

void deleteInReadingMode(Workspace& ws) {
  if (!confirmDeletion(ws)) return;
  store::DataSet& data = ws.dataSet;
  const std::uint16_t deleted = data.currentPosition;
  if (!data.deleteRecord(data.currentPosition, data.recordCount)) {
    refuseLastRecord(ws, tui::help::kOnlyRecordLeft);
    return;
  }
  // A FoundList kept for F8 must go on naming the records it found.
  const bool wasHeld = ws.found.held;
  followDeletion(ws.found, deleted);
  if (wasHeld && !ws.found.held) ws.modes.menuRefreshNeeded = true;

  if (ws.modes.blockView) {
    showBlock(ws, data.currentPosition);
    showModeStatus(ws);
    return;
  }
  if (data.currentPosition >= data.recordCount) {
    // The bar is on the last record; when that was the page's only line, the page now
    // starts with the new last record.
    const int line = int{data.recordCount} - int{ws.view.pageTop} + 1;
    if (line < 2) {
      ws.view.cursorRow = 1;
      ws.view.pageTop = data.currentPosition;
    } else {
      ws.view.cursorRow = static_cast<std::uint8_t>(line);
    }
  }
  redrawTablePage(ws);
}

void leaveFoundMode(Workspace& ws) {
  ws.modes.menuRefreshNeeded = true;
  ws.modes.readingMode = true;
  ws.modes.foundMode = false;
  ws.found.release();
  showCurrentView(ws);
}

void deleteInFoundMode(Workspace& ws) {
  store::DataSet& data = ws.dataSet;
  store::FoundList& found = ws.found;
  if (data.recordCount == 1) {
    refuseLastRecord(ws, tui::help::kOnlyRecordLeftFound);
    return;
  }
  if (!confirmDeletion(ws)) return;
  const std::uint16_t deleted = found.at(found.index);
  std::uint16_t position = deleted;
  if (!data.deleteRecord(position, data.recordCount)) return;
  // The reading position may have been the last one; it must stay a shown record for the
  // return to reading mode.
  if (data.currentPosition > data.recordCount) data.currentPosition = data.recordCount;

  if (found.count == 1) {
    leaveFoundMode(ws);
    return;
  }
  if (found.index == found.count) {
    --found.count;
    --found.index;
    if (!ws.modes.blockView) {
      if (ws.view.cursorRow == 1) {
        ws.view.pageTop = found.index;
        ws.view.cursorRow = 1;
      } else {
        --ws.view.cursorRow;
      }
    }
  } else {
    removeFoundEntry(found, found.index);
  }
  closeFoundGap(found, deleted);

  if (ws.modes.blockView)
    showBlock(ws, found.index);
  else
    redrawTablePage(ws);
}

}  // namespace

void deleteCurrentRecord(Workspace& ws) {
  if (ws.modes.foundMode)
    deleteInFoundMode(ws);
  else if (ws.modes.readingMode)
    deleteInReadingMode(ws);
}

}  // namespace browse
