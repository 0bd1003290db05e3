// F7 and Einfg: a new record entered into the empty record form, appended behind the last one
// or inserted at the current position on yes. Reading mode only.
#include "browse/found_list_sync.h"
#include "browse/record_editing.h"
#include "browse/record_form_edit.h"
#include "browse/views.h"
#include "pc/cp437.h"
#include "tui/boxes.h"
#include "tui/help_pages.h"

namespace browse {

using namespace pc::literals;
using namespace tui::colour;

namespace {

// Blank form, status line, editing; true when the user wants the record stored. The question
// has the table's colours in the table view and the block's in the block view.
bool enterNewRecord(Workspace& ws, std::string_view status) {
  clearWorkArea(ws);
  drawRecordFormLabels(ws);
  drawBlankForm(ws);
  writeStatusLine(ws, 0, 0, status);
  loadRecordForm(ws);
  clearFormLines(ws);
  editRecordForm(ws);
  const bool table = !ws.modes.blockView;
  return tui::askYesNo(ws.screen, "", " Datensatz speichern ? "_cp, table ? Red : Black, LightGrey,
                       table ? Black : White, 1, tui::help::kSaveNewRecord);
}

// The ControlIndex is full (or the data file has run out of record numbers): the record is
// not stored and the views stay as they were.
bool storeRefused(Workspace& ws) {
  tui::showMessage(ws.screen, " Achtung "_cp, "Kein Platz für weitere Datensätze !!! - Nicht gespeichert"_cp,
                   Red, LightGrey, Black, 2, 0);
  return false;
}

void drawTable(Workspace& ws) {
  ws.screen.setColors(White, Black);
  drawTableHeader(ws);
  drawTablePage(ws);
  setCursorBar(ws, ws.view.cursorRow, true);
}

}  // namespace

void appendNewRecord(Workspace& ws) {
  if (!ws.modes.readingMode) return;
  // A full data set says so before the user types a film it could not keep.
  if (!ws.dataSet.canTakeNewRecord()) {
    storeRefused(ws);
    return;
  }
  const int slot = ws.screen.saveCursorState();
  const pc::Text status =
      ws.modes.blockView ? " Datensatz anhängen "_cp +
                               tui::Screen::wordToText(ws.dataSet.currentPosition) +
                               "  @ESC@ Fertig "_cp
                         : pc::Text(" Datensatz anhängen   @ESC@ Fertig "_cp);
  const bool stored = enterNewRecord(ws, status) &&
                      (ws.dataSet.appendRecord(ws.form, ws.dataSet.currentPosition,
                                               ws.dataSet.recordCount) ||
                       storeRefused(ws));
  if (ws.modes.blockView) {
    showBlock(ws, ws.dataSet.currentPosition);
    showModeStatus(ws);
  } else if (stored) {
    // The new last record opens the page.
    ws.view.pageTop = ws.dataSet.currentPosition;
    ws.view.cursorRow = 1;
    showModeStatus(ws);
    drawTable(ws);
  } else {
    clearWorkArea(ws);
    drawTable(ws);
    showModeStatus(ws);
  }
  ws.screen.restoreCursorState(slot);
}

void insertNewRecord(Workspace& ws) {
  if (!ws.modes.readingMode) return;
  if (!ws.dataSet.canTakeNewRecord()) {
    storeRefused(ws);
    return;
  }
  const int slot = ws.screen.saveCursorState();
  const pc::Text status = " Datensatz einfügen an Position "_cp +
                          tui::Screen::wordToText(ws.dataSet.currentPosition) + "  @ESC@ Fertig "_cp;
  const std::uint16_t position = ws.dataSet.currentPosition;
  if (enterNewRecord(ws, status)) {
    if (ws.dataSet.insertRecord(ws.form, ws.dataSet.currentPosition, ws.dataSet.recordCount))
      openFoundGap(ws.found, position);
    else
      storeRefused(ws);
  }
  if (ws.modes.blockView) {
    showBlock(ws, ws.dataSet.currentPosition);
    showModeStatus(ws);
  } else {
    // The new record is on the bar's line; the records from there on moved down by one.
    clearWorkArea(ws);
    showModeStatus(ws);
    drawTable(ws);
  }
  ws.screen.restoreCursorState(slot);
}

}  // namespace browse
