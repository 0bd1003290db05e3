/*
 * Reads one key at a time and turns it into a pair of menu and item number, which is then
 * dispatched to the routine that does the work. The pair in app.selectedMenu and app.selectedItem
 * is shared by the menu bar, the direct command keys and the dispatcher, and a menu number of 0
 * means that no command is chosen. Menu items that stand for a view key go the other way: they put
 * a scan code into app.key and run the view's handler. Mode changes raise menuRefreshNeeded, and
 * the loop rebuilds the menu before it waits for the next key.
 */
#include "shell/main_loop.h"

#include "browse/delete_all_found.h"
#include "browse/random_record.h"
#include "browse/search_records.h"
#include "browse/sort_records.h"
#include "browse/status_line.h"
#include "browse/view_keys.h"
#include "browse/block_view.h"
#include "browse/record_form_view.h"
#include "browse/table_view.h"
#include "browse/views.h"
#include "pc/cp437.h"
#include "shell/app.h"
#include "shell/data_set_deletion.h"
#include "shell/data_set_maintenance.h"
#include "shell/data_set_opening.h"
#include "shell/menu_rules.h"
#include "shell/print_menu.h"
#include "shell/program_info.h"
#include "shell/screen_saver.h"
#include "shell/standard_configuration.h"
#include "shell/startup.h"
#include "shell/system_status.h"
#include "shell/user_configuration.h"
#include "tui/boxes.h"
#include "tui/help_pages.h"

namespace shell {

using namespace pc::literals;
using namespace tui::colour;

namespace {

// A menu item that stands for a view key runs exactly as if the key had been pressed.
void runAsViewKey(App& app, std::uint8_t scanCode) {
  // An extended key has character 0 and is told apart by its scan code, so both fields are set as
  // runMainLoop leaves them after reading such a key.
  app.key.keyChar = 0;
  app.key.keyScan = scanCode;
  handleCommandKey(app);
}

// The open files and the found list are given up before createDataSet runs. If creation fails
// there is no old data set to return to, so the program enters the no-data-set state.
void newDataSetFromMenu(App& app) {
  if (!tui::askYesNo(app.screen, " Info "_cp, "Dieser Datensatz wird dann verlassen. OK ? "_cp,
                     Black, LightGrey, White, 2, tui::help::kLeaveDataSet))
    return;
  browse::writeStatusLine(app.workspace, 0, 0, " Neuer Datensatz erstellen !!!"_cp);
  app.dataSet.closeFiles();
  app.found.release();
  browse::clearWorkArea(app.workspace);
  if (createDataSet(app)) return;
  browse::clearWorkArea(app.workspace);
  browse::writeStatusLine(app.workspace, 0, 0, " Kein Datensatz aktiv"_cp);
  runNoDataSetState(app);
}

void showTableView(App& app) {
  app.modes.blockView = false;
  // Items 2.9 and 2.10 depend on blockView, so a change of view has to reach the menu as well.
  app.modes.menuRefreshNeeded = true;
  browse::clearWorkArea(app.workspace);
  if (app.modes.readingMode) {
    browse::showCurrentView(app.workspace);
  } else {
    // The page starts at the current found record, which is why the cursor bar belongs on row 1:
    // with found.index 7, entry 7 heads the page and is the marked one.
    app.view.pageTop = app.found.index;
    app.view.cursorRow = 1;
    browse::drawTableHeader(app.workspace);
    browse::drawTablePage(app.workspace);
    browse::setCursorBar(app.workspace, 1, true);
  }
  browse::showModeStatus(app.workspace);
}

void showBlockView(App& app) {
  app.modes.blockView = true;
  app.modes.menuRefreshNeeded = true;
  // The position counts records of the data set in reading mode, but entries of the found list in
  // found mode.
  browse::showBlock(app.workspace,
                    app.modes.readingMode ? app.dataSet.currentPosition : app.found.index);
  browse::showModeStatus(app.workspace);
}

void toFoundMode(App& app) {
  if (!app.found.held) return;
  // The two mode flags are switched together as opposites, because applyMenuRules tests each of
  // them by itself.
  app.modes.readingMode = false;
  app.modes.foundMode = true;
  browse::showFirstFound(app.workspace);
  app.modes.menuRefreshNeeded = true;
}

void toReadingMode(App& app) {
  app.modes.readingMode = true;
  app.modes.foundMode = false;
  browse::showCurrentView(app.workspace);
  app.modes.menuRefreshNeeded = true;
  browse::showModeStatus(app.workspace);
}

// Item numbers follow the order of kDatei in the menu tables, so moving an entry there means
// moving its case here. The same holds for the other dispatch functions and their tables.
void dispatchDatei(App& app, int item) {
  switch (item) {
    case 1: loadDataSet(app); break;
    case 2: deleteDataSetFromDisk(app); break;
    case 3: saveDataSetAs(app); break;
    case 4: newDataSetFromMenu(app); break;
    case 5: undoAllDeletionsFromMenu(app); break;
    case 6:
      if (confirmExit(app)) app.machine.halt(0);
      break;
    case 7: showSystemStatus(app); break;
    case 8: showProgramInfo(app.screen); break;
    default: break;
  }
}

void dispatchBearbeiten(App& app, int item) {
  switch (item) {
    case 1: runAsViewKey(app, pc::scan::F7); break;
    case 2: runAsViewKey(app, pc::scan::Ins); break;
    case 3: runAsViewKey(app, pc::scan::F3); break;
    case 4: runAsViewKey(app, pc::scan::F4); break;
    case 5:
      // Alt+Z also arrives here through directCommand, in either mode, so the mode is decided at
      // this point.
      if (app.modes.readingMode)
        browse::randomRecord(app.workspace);
      else
        browse::randomFoundRecord(app.workspace);
      break;
    case 6:
      if (app.modes.readingMode) swapRecords(app);
      break;
    case 7: runAsViewKey(app, pc::scan::Del); break;
    case 8: browse::deleteAllFound(app.workspace); break;
    case 9: showTableView(app); break;
    case 10: showBlockView(app); break;
    case 11:
      if (tui::askYesNo(app.screen, " Achtung "_cp,
                        "Alle gelöschten Datensätze sind dann verloren - OK ?"_cp, Red, LightGrey,
                        Red, 2, tui::help::kConfirmDefragment))
        defragmentDataSet(app);
      break;
    default: break;
  }
}

void dispatchSuchen(App& app, int item) {
  // Items 1 to 12 are passed on unchanged as the number of the search; 13 and 14 only switch the
  // mode.
  if (item >= 1 && item <= 12) browse::searchRecords(app.search, item);
  if (item == 13) toFoundMode(app);
  if (item == 14) toReadingMode(app);
}

void dispatchEinstellungen(App& app, int item) {
  if (item == 1) toggleScreenSaver(app);
  if (item == 2) applyStandardConfigurationFromMenu(app);
  if (item == 3) loadUserConfiguration(app);
  if (item == 4) saveUserConfiguration(app);
  if (item == 5) loadPrinterDriverFromMenu(app);
}

}  // namespace

void handleCommandKey(App& app) {
  auto& ws = app.workspace;
  if (app.modes.readingMode) {
    if (app.modes.blockView)
      browse::handleReadingBlockKey(ws);
    else
      browse::handleReadingTableKey(ws);
  } else {
    if (app.modes.blockView)
      browse::handleFoundBlockKey(ws);
    else
      browse::handleFoundTableKey(ws);
  }
  // Direct commands are extended keys, whose character is 0. The test follows the view's handler,
  // so it sees app.key as the handler left it.
  if (app.key.keyChar != 0) return;
  if (const auto command = directCommand(app.key.keyScan)) {
    app.selectedMenu = command->menu;
    app.selectedItem = command->item;
  }
}

void dispatchCommand(App& app) {
  // The pair is copied first, because a command such as 2.1 runs handleCommandKey again, which can
  // write a new pair.
  const std::uint8_t menu = app.selectedMenu;
  const std::uint8_t item = app.selectedItem;
  switch (menu) {
    case 1: dispatchDatei(app, item); break;
    case 2: dispatchBearbeiten(app, item); break;
    case 3: dispatchSuchen(app, item); break;
    case 4: browse::sortRecords(app.search, item); break;
    case 5: dispatchDrucken(app, item); break;
    case 6: dispatchEinstellungen(app, item); break;
    default: break;
  }
}

void runMainLoop(App& app) {
  for (;;) {
    // Refreshing here, before the wait for a key, folds several mode changes made by one command
    // into a single redraw.
    if (app.modes.menuRefreshNeeded) {
      applyMenuRules(app);
      app.modes.menuRefreshNeeded = false;
    }
    app.key.keyChar = app.machine.readKey();
    // The second read is made only after a 0, since an ordinary character has no scan code
    // following it.
    if (app.key.keyChar == 0) app.key.keyScan = app.machine.readKey();

    if (app.key.keyChar == 0) {
      tui::runMenu(app.screen, app.menuBar, false, app.key.keyScan, app.selectedMenu,
                   app.selectedItem);
      browse::showModeStatus(app.workspace);
    }
    // A menu number still at 0 means the menu bar chose nothing or was skipped for a character
    // key, so the view gets the key.
    if (app.selectedMenu == 0) handleCommandKey(app);
    dispatchCommand(app);

    app.screen.hideCursor();
    // Without this reset the last command would repeat: after a refused Alt+X the pair would stay
    // 1 and 6, and the next letter would bypass the view and ask about leaving again.
    app.selectedMenu = 0;
    app.key.keyChar = 0;
    app.key.keyScan = 0;
  }
}

}  // namespace shell
