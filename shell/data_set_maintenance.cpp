/*
 * Restores or reorders the listing of films after asking the user, then shows the current position
 * afresh. undoAllDeletions does not redraw the view itself, so a caller has to do that when it
 * returns true, as undoAllDeletionsFromMenu does.
 */
#include "shell/data_set_maintenance.h"

#include "browse/views.h"
#include "pc/cp437.h"
#include "shell/app.h"
#include "store/maintenance.h"
#include "tui/boxes.h"
#include "tui/help_pages.h"

namespace shell {

using namespace pc::literals;
using namespace tui::colour;

namespace {

// The current position as the block, or on the first line of the table page.
void showCurrentPositionOnTop(App& app) {
  if (app.modes.blockView) {
    browse::showBlock(app.workspace, app.dataSet.currentPosition);
    browse::showModeStatus(app.workspace);
    return;
  }
  // With the current position at 25 on a page that began at 20, the page now begins at 25 and the
  // cursor goes to row 1.
  app.view.pageTop = app.dataSet.currentPosition;
  app.view.cursorRow = 1;
  browse::redrawTablePage(app.workspace);
}

}  // namespace

bool undoAllDeletions(App& app) {
  auto& ds = app.dataSet;
  // A data file with more films than the ControlIndex holds cannot be listed whole.
  if (!store::everyRecordFits(ds)) {
    tui::showMessage(app.screen, " Achtung "_cp,
                     "Mehr als 10000 Filme in der Datei - Rückgängig nicht möglich"_cp, Red,
                     LightGrey, Black, 2, tui::help::kUndoAllDeletions);
    return false;
  }
  if (!tui::askYesNo(app.screen, " Achtung !!! Achtung (Hilfe - F1)"_cp,
                     "Alle Änderungen seit letztem Defragmentieren Rückgängig machen ? "_cp, Red,
                     LightGrey, Black, 1, tui::help::kUndoAllDeletions)) {
    app.screen.hideCursor();
    return false;
  }
  const int busy = tui::showBusy(app.screen, " Information "_cp,
                                 "Änderungen Rückgängig machen - Bitte Warten"_cp, Black,
                                 LightGrey, Black, 2);
  // The found list belongs to the listing that is about to be replaced, so it is dropped and found
  // mode ends with it.
  app.found.release();
  app.modes.foundMode = false;
  app.modes.readingMode = true;
  store::listEveryRecord(ds);
  // The old position counted in the old listing, so it starts again at the first entry.
  ds.currentPosition = 1;
  app.modes.menuRefreshNeeded = true;
  app.screen.closeWindow(busy);
  return true;
}

void undoAllDeletionsFromMenu(App& app) {
  if (undoAllDeletions(app)) showCurrentPositionOnTop(app);
}

void swapRecords(App& app) {
  auto& ds = app.dataSet;
  const std::uint16_t first = tui::inputNumber(app.screen, 1, ds.recordCount, 0,
                                               " Zahl eingeben "_cp,
                                               " 1. zu tauschender Datensatz: "_cp,
                                               tui::help::kSwapRecords);
  std::uint16_t second = 0;
  // 0 lies below the range asked for and stands for no number: it skips the second question and
  // the swap.
  if (first != 0)
    second = tui::inputNumber(app.screen, 1, ds.recordCount, 0, " Zahl eingeben "_cp,
                              " 2. zu tauschender Datensatz: "_cp, tui::help::kSwapRecords);
  if (first != 0 && second != 0 && first != second) store::swapEntries(ds, first, second);
  // Runs after a cancelled entry or two equal numbers as well, so the table page moves to the
  // current position even when nothing was swapped.
  showCurrentPositionOnTop(app);
}

}  // namespace shell
