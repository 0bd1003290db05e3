// F3: the current record in the record form, stored over itself on yes.
#include "browse/record_editing.h"
#include "browse/record_form_edit.h"
#include "browse/views.h"
#include "pc/cp437.h"
#include "store/film_record.h"
#include "tui/boxes.h"
#include "tui/help_pages.h"

namespace browse {

using namespace pc::literals;
using namespace tui::colour;

namespace {

constexpr auto kChangeStatus = " Datensatz ändern   @F1@ Hilfe  @ESC@ Fertig "_cp;
constexpr auto kSaveQuestion = " Änderungen speichern ? "_cp;

// Stores the edited form over the record at the entry; the current-record buffer still holds
// that record, so the bytes behind each field's text keep their contents.
void store(Workspace& ws, std::uint16_t entry) {
  store::formToRecord(ws.form, ws.dataSet.current);
  ws.dataSet.writeRecordAt(entry);
}

void loadIntoForm(Workspace& ws, std::uint16_t entry) {
  ws.dataSet.readRecordAt(entry);
  store::recordToForm(ws.dataSet.current, ws.form);
}

void changeInTable(Workspace& ws) {
  const std::uint16_t entry = currentEntry(ws);
  clearWorkArea(ws);
  drawRecordFormLabels(ws);
  drawBlankForm(ws);
  loadIntoForm(ws, entry);
  drawFormValues(ws);
  if (ws.modes.foundMode)
    writeStatusLine(ws, 0, 0,
                    " Datensatz Nr.:"_cp + tui::Screen::wordToText(ws.dataSet.physicalNumber(entry)) +
                        " ändern      @ESC@ Fertig "_cp);
  else
    writeStatusLine(ws, 0, 0, kChangeStatus);
  loadRecordForm(ws);
  editRecordForm(ws);
  if (tui::askYesNo(ws.screen, "", kSaveQuestion, Red, LightGrey, Black, 1, tui::help::kSaveChanges))
    store(ws, entry);
  clearWorkArea(ws);
  showModeStatus(ws);
  ws.screen.setColors(White, Black);
  drawTableHeader(ws);
  drawTablePage(ws);
  setCursorBar(ws, ws.view.cursorRow, true);
}

// The labels of the block stay on the screen; only the fields are repainted for editing.
void changeInReadingBlock(Workspace& ws) {
  const std::uint16_t entry = ws.dataSet.currentPosition;
  drawBlankForm(ws);
  loadRecordForm(ws);
  writeStatusLine(ws, 0, 0, kChangeStatus);
  loadIntoForm(ws, entry);
  ws.screen.setColors(White, Blue);
  drawFormValues(ws);
  editRecordForm(ws);
  showModeStatus(ws);
  if (tui::askYesNo(ws.screen, " Achtung !!! "_cp, kSaveQuestion, Black, LightGrey, White, 1,
                    tui::help::kSaveChanges))
    store(ws, entry);
  showBlock(ws, entry);
}

// The status line keeps the found-mode text while editing.
void changeInFoundBlock(Workspace& ws) {
  const std::uint16_t entry = ws.found.index;
  drawBlankForm(ws);
  loadRecordForm(ws);
  ws.screen.setColors(White, Blue);
  loadIntoForm(ws, entry);
  drawFormValues(ws);
  editRecordForm(ws);
  if (tui::askYesNo(ws.screen, " Achtung !!! "_cp, kSaveQuestion, Red, LightGrey, Black, 1,
                    tui::help::kSaveChanges))
    store(ws, entry);
  showBlock(ws, entry);
}

}  // namespace

void changeRecord(Workspace& ws) {
  if (entryCount(ws) == 0) return;
  const int slot = ws.screen.saveCursorState();
  if (!ws.modes.blockView)
    changeInTable(ws);
  else if (ws.modes.readingMode)
    changeInReadingBlock(ws);
  else
    changeInFoundBlock(ws);
  ws.screen.restoreCursorState(slot);
}

}  // namespace browse
