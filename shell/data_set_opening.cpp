#include "shell/data_set_opening.h"

#include <algorithm>

#include "browse/status_line.h"
#include "browse/block_view.h"
#include "browse/record_form_view.h"
#include "browse/table_view.h"
#include "browse/views.h"
#include "pc/cp437.h"
#include "print/printer_driver.h"
#include "shell/app.h"
#include "shell/menu_rules.h"
#include "shell/standard_configuration.h"
#include "shell/startup.h"
#include "store/control_file.h"
#include "store/data_set_files.h"
#include "store/data_set_replacement.h"
#include "tui/boxes.h"
#include "tui/fieldeditor.h"
#include "tui/help_pages.h"
#include "tui/filedialog.h"

namespace shell {

using namespace pc::literals;
using namespace tui::colour;

namespace {

void showNoDataSetDesk(App& app) {
  browse::writeStatusLine(app.workspace, 0, 0, " Kein Datensatz aktiv"_cp);
  browse::drawEmptyDesk(app.workspace);
}

// The ControlIndex holds 10000 entries; a data set that needs more is refused before anything
// is read into it or written.
void refuseOversizedDataSet(App& app) {
  app.dataSet.closeFiles();
  tui::showMessage(app.screen, " Achtung "_cp,
                   "Datensatz hat mehr als 10000 Einträge - kann nicht geöffnet werden"_cp, Red,
                   LightGrey, Black, 2, tui::help::kWrongFormat);
}

// Every film of the data file once, in physical order: the control file's content after a
// rebuild (deleted records reappear, a sort order is lost).
void listInPhysicalOrder(store::DataSet& ds, std::uint32_t dataRecords) {
  ds.recordCount = static_cast<std::uint16_t>(dataRecords - 1);
  for (std::uint16_t i = 1; i <= ds.recordCount; ++i) ds.setEntry(i, i);
}

// A control file that cannot be written while opening: the program ends before it could lose
// data.
[[noreturn]] void endBeforeDataLoss(App& app) {
  releaseLongLivedBlocks(app);
  app.crt.clrScr();
  app.crt.writeLine("Programm beendet"_cp);
  app.screen.normalCursor();
  tui::showMessage(app.screen, " Achtung - schwerer Fehler aufgetreten "_cp,
                   "Um Datenverlust zu vermeiden - Abbruch des Programms"_cp, Red, LightGrey, Red,
                   2, tui::help::kControlFileFatal);
  app.machine.halt(1);
}

void showDataSetPrologue(App& app) {
  app.crt.setTextAttr(0x0F);
  app.crt.wholeScreen();
  app.crt.clrScr();
  app.help.showHelp(tui::help::kWelcome);
  applyStandardConfiguration(app);
  resetDataSetState(app);
  // The standard configuration has emptied the driver's name, so this loads nothing.
  print::Printer printer{app.machine, app.screen, app.printer};
  print::loadPrinterDriver(printer, app.printer.driverFileName);
  tui::drawMenuBar(app.screen, app.menuBar);
}

// Only Laden, Neuer Datensatz and Programm beenden; the state counts as block view.
void showNoDataSetMenus(App& app) {
  enableNoDataSetItems(app.menuBar);
  tui::prepareMenus(app.menuBar);
  tui::drawMenuBar(app.screen, app.menuBar);
  app.modes.blockView = true;
}

// A data set that cannot be opened as it is: the reason, and nothing changed.
void refuseDataSet(App& app, std::string_view text, std::uint8_t helpPage) {
  tui::showMessage(app.screen, " Achtung "_cp, text, Black, LightGrey, White, 2, helpPage);
}

void refuseInUse(App& app) {
  refuseDataSet(app, " Datensatz wird gerade von einem anderen Programm benutzt "_cp,
                tui::help::kDataSetNotOpened);
}

void refuseUnreadableControlFile(App& app) {
  refuseDataSet(app, " Kontroll-Datei kann nicht gelesen werden - Datensatz nicht geöffnet "_cp,
                tui::help::kDataSetNotOpened);
}

// A data file that ends in a partial record: cut away when a crash while appending left it
// (the message says so), refused as damaged otherwise. False when the data set is not opened.
bool wholeRecordsOnly(App& app) {
  auto& ds = app.dataSet;
  std::uint64_t size = 0;
  if (const int error = ds.dataFile.file().size(size)) app.machine.runError(error);
  if (size % store::kRecordSize == 0) return true;
  if (!store::partialRecordLeftByCrash(app.machine.dos, ds.files, size)) {
    ds.closeFiles();
    tui::showMessage(app.screen, " Achtung "_cp, " Datei besitzt falsches Format "_cp, Black,
                     LightGrey, White, 2, tui::help::kWrongFormat);
    return false;
  }
  store::cutPartialLastRecord(ds);
  tui::showMessage(app.screen, " Achtung "_cp,
                   "Unvollständiger letzter Satz (Abbruch beim Speichern) entfernt"_cp, Red,
                   LightGrey, Black, 2, tui::help::kPartialRecordCut);
  return true;
}

// Steps of openDataSet after the prologue: true when the data set is open and shown.
bool openDataSetFiles(App& app) {
  auto& ds = app.dataSet;
  std::uint32_t n = 0;
  bool dataOpen = store::openDataFile(ds);
  if (dataOpen && ds.dataFile.file().lockForThisProgram() != pc::dos::kOk) {
    // Another program took it since it was chosen: nothing of it is touched.
    ds.closeFiles();
    refuseInUse(app);
    return false;
  }
  // Only with the data file held: another program's change in flight is no leftover. A
  // defragmentation or copy cut short is finished or undone first.
  if (dataOpen) {
    store::finishInterruptedReplacement(app.machine.dos, ds.files);
    store::removeStrayTemporaries(ds);
  }
  if (dataOpen && !wholeRecordsOnly(app)) return false;
  if (dataOpen) {
    n = ds.dataRecordCount();
    if (n == 1) {
      // Only the placeholder: the data set holds no film and is removed.
      const bool controlOpen = store::openControlFile(ds);
      ds.closeFiles();
      store::removeDataSetFiles(ds, controlOpen);
      dataOpen = false;
    } else if (n == 0) {
      ds.closeFiles();
      dataOpen = false;
    }
  }
  if (!dataOpen) return false;

  // Deleting leaves records behind in the data file, and appending may go on while the
  // control file has room, so the data file may hold more than 10000 films. That matters only
  // where the control file has to be rebuilt with every one of them.
  const bool tooManyToList = n - 1 > store::kMaxEntries;
  std::uint32_t entries = 0;
  int controlError = pc::dos::kOk;
  if (store::openControlFile(ds, controlError)) {
    entries = store::controlFileEntryCount(ds);
  } else if (controlError != pc::dos::kFileNotFound) {
    // Only a control file that is not there is made anew: one that cannot be read still
    // holds the order and the deletions.
    ds.closeFiles();
    refuseUnreadableControlFile(app);
    return false;
  }
  if (entries > store::kMaxEntries || (entries == 0 && tooManyToList)) {
    refuseOversizedDataSet(app);
    return false;
  }
  if (entries == 0) {
    listInPhysicalOrder(ds, n);
    if (!store::writeFreshControlFile(ds)) endBeforeDataLoss(app);
  } else {
    ds.recordCount = static_cast<std::uint16_t>(entries);
    if (store::readControlIndex(ds) != pc::dos::kOk) {
      ds.closeFiles();
      refuseUnreadableControlFile(app);
      return false;
    }
    if (!store::controlIndexValid(ds, n)) {
      if (tooManyToList) {
        refuseOversizedDataSet(app);
        return false;
      }
      tui::showMessage(app.screen, " Achtung "_cp,
                       "Fehler in Kontroll-Datei !!! - Erstelle neue Kontroll-Datei"_cp, Red,
                       LightGrey, Black, 2, tui::help::kControlFileRebuilt);
      app.found.release();
      app.modes.foundMode = false;
      app.modes.readingMode = true;
      listInPhysicalOrder(ds, n);
      ds.rewriteControlFile(ds.recordCount);
    }
  }
  app.recordCache.fillRecordCache(ds.dataFile);
  browse::showCurrentView(app.workspace);
  return true;
}

// Editing until the editor ends with something other than F1 (which shows the page).
int editWithHelp(App& app, int fieldCount, int exitKey, std::uint8_t helpPage) {
  int result = 0;
  do {
    result = 0;
    tui::editFields(app.screen, app.form, fieldCount, exitKey, White, Blue, true, result);
    if (result == 2) app.help.showHelp(helpPage);
  } while (result == 2);
  return result;
}

// Names that would make DOS create something other than NAME.DAT in this directory.
bool isPlainDosName(const pc::Text& name) {
  if (name.empty() || name.size() > 8) return false;
  return std::none_of(name.begin(), name.end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return b < 0x20 || pc::Text("\\/:*?\"<>|. ").find(c) != pc::Text::npos;
  });
}

// Every change writes through at once, so a data set whose files cannot be written is refused
// before anything of the open one is given up. A missing control file is fine: it is rebuilt.
bool canBeWritten(App& app, const pc::Text& fileName) {
  std::uint32_t size = 0;
  if (!tui::findFileSize(app.machine.dos, fileName, size)) return true;
  pc::DosFile file;
  if (app.machine.dos.open(fileName, pc::OpenMode::ReadWrite, file) != pc::dos::kOk) return false;
  file.close();
  return true;
}

// The control file is only ever replaced whole, through a temporary file beside it: that needs
// a directory in which files can be created.
bool controlFileCanBeReplaced(App& app, const store::DataSetNames& names) {
  const pc::Text& temp = names.controlTemp;
  pc::DosFile file;
  if (app.machine.dos.create(temp, file) != pc::dos::kOk) return false;
  file.close();
  app.machine.dos.remove(temp);
  return true;
}

}  // namespace

pc::Text dataSetNameOf(const pc::Text& fileName) {
  pc::Text name = fileName.size() >= 4 ? fileName.substr(0, fileName.size() - 4) : pc::Text();
  if (name.size() > 8) name.resize(8);
  return name;
}

void resetDataSetState(App& app) {
  app.printSettings.timeOutFactor = app.machine.bios.lpt1TimeOut;
  app.modes.readingMode = true;
  app.modes.foundMode = false;
  app.dataSet.currentPosition = 1;
  app.view.pageTop = 1;
  app.view.cursorRow = 1;
  app.modes.menuRefreshNeeded = true;
  app.found.release();
  app.saver.idleTicks = 0;
  app.saver.saverActive = false;
}

void openDataSet(App& app) {
  showDataSetPrologue(app);
  if (!openDataSetFiles(app)) runNoDataSetState(app);
}

bool selectDataSetFile(App& app, store::DataSetNames& names, std::uint32_t& entries) {
  names = {};
  entries = 0;
  const pc::Text chosen =
      tui::selectFileToLoad(app.auxScreen, "*.DAT"_cp, 0x3F, tui::help::kLoadDataSet);
  std::uint32_t size = 0;
  if (chosen.empty() || !tui::findFileSize(app.machine.dos, chosen, size)) return false;
  store::DataSetNames found;
  const store::NamesResult resolved = store::resolveDataSetNames(app.machine.dos, chosen, found);
  if (resolved == store::NamesResult::DataFileMissing) return false;
  // A partial record behind the whole ones that no control file entry names is what a crash
  // while appending leaves; opening cuts it away.
  if (size == 0 || (size % store::kRecordSize != 0 &&
                    !store::partialRecordLeftByCrash(app.machine.dos, found, size))) {
    tui::showMessage(app.screen, " Achtung "_cp, " Datei besitzt falsches Format "_cp, Black,
                     LightGrey, White, 2, tui::help::kWrongFormat);
    return false;
  }
  if (resolved == store::NamesResult::Ambiguous) {
    refuseDataSet(app, " Kontroll-Datei nicht eindeutig - Datensatz nicht geöffnet "_cp,
                  tui::help::kDataSetNotOpened);
    return false;
  }
  // The open data set is held by this program itself.
  const bool alreadyOpen = found.dataFile == app.dataSet.dataFileName();
  if (!alreadyOpen && store::dataSetInUse(app.machine.dos, found)) {
    refuseInUse(app);
    return false;
  }
  if (store::inspectControlFile(app.machine.dos, found) == store::ControlFileState::Unreadable) {
    refuseUnreadableControlFile(app);
    return false;
  }
  if (!canBeWritten(app, found.dataFile) || !canBeWritten(app, found.controlFile) ||
      !controlFileCanBeReplaced(app, found)) {
    refuseDataSet(app, " Datensatz ist schreibgeschützt - kann nicht geöffnet werden "_cp,
                  tui::help::kDataSetReadOnly);
    return false;
  }
  names = found;
  entries = size / store::kRecordSize - 1;
  return true;
}

void loadDataSet(App& app) {
  store::DataSetNames names;
  std::uint32_t entries = 0;
  if (!selectDataSetFile(app, names, entries) || entries == 0) return;
  app.dataSet.closeFiles();
  app.dataSet.files = names;
  openDataSet(app);
}

bool askNewDataSetName(App& app, pc::Text& name) {
  auto& screen = app.screen;
  const int state = screen.saveCursorState();
  const int slot =
      screen.openWindow(" Neuer Datensatz erstellen "_cp, 18, 10, 42, 1, White, LightGrey, 2);
  screen.writeAt(20, 11, Black, LightGrey, "Bitte Datensatzname eingeben: "_cp);
  screen.writeAt(50, 11, White, Blue, "        ");
  app.form.lines[1].clear();
  app.form.layout[1] = {49, 11, 8};
  app.form.digitsOnly[1] = false;
  screen.normalCursor();
  const int result = editWithHelp(app, 1, 27, tui::help::kNewDataSetName);
  screen.hideCursor();
  screen.closeWindow(slot);
  name = app.form.lines[1];
  if (result == 1 || result == 3 || name.empty()) {
    name.clear();
    screen.restoreCursorState(state);
    return false;
  }
  name += ".DAT"_cp;
  std::uint32_t size = 0;
  if (tui::findFileSize(app.machine.dos, name, size)) {
    name.clear();
    screen.restoreCursorState(state);
    tui::showMessage(screen, " Achtung "_cp,
                     "Datei existiert schon - Bitte anderer Name wählen"_cp, Black, LightGrey,
                     White, 2, tui::help::kFileExists);
    return false;
  }
  screen.restoreCursorState(state);
  return true;
}

bool createDataSet(App& app) {
  pc::Text name;
  if (!askNewDataSetName(app, name)) return false;
  auto& ds = app.dataSet;
  const store::DataSetNames previousNames = ds.files;
  ds.files = store::plainDataSetNames(dataSetNameOf(name));
  if (!isPlainDosName(ds.name()) || !store::canCreateDataFile(ds)) {
    tui::showMessage(app.screen, " Achtung "_cp, " Fehler - Bitte anderer Name wählen"_cp,
                     Black, LightGrey, White, 2, tui::help::kNameNotUsable);
    ds.files = previousNames;
    return false;
  }

  const int state = app.screen.saveCursorState();
  browse::clearWorkArea(app.workspace);
  browse::drawRecordFormLabels(app.workspace);
  browse::drawBlankForm(app.workspace);
  browse::writeStatusLine(app.workspace, 0, 0, " 1.Datensatz eingeben │ @ESC@ Fertig "_cp);
  for (int line = 1; line <= tui::FormTables::kLines; ++line) app.form.lines[line].clear();
  store::loadRecordFormTables(app.form);
  app.screen.normalCursor();
  editWithHelp(app, tui::FormTables::kLines, 27, tui::help::kEntryFields);
  app.screen.hideCursor();

  if (!tui::askYesNo(app.screen, ""_cp, " Datensatz speichern ? "_cp, Black, LightGrey, White, 1,
                     tui::help::kSaveNewRecord)) {
    browse::clearWorkArea(app.workspace);
    app.screen.restoreCursorState(state);
    ds.files = previousNames;
    return false;
  }
  store::formToRecord(app.form, ds.current);
  // Record 0 (the placeholder) and record 1 are the same film; the data file is complete and
  // synced before the control file names record 1.
  store::createDataSetFiles(ds);
  ds.recordCount = 1;
  ds.currentPosition = 1;
  ds.setEntry(1, 1);

  browse::showBlock(app.workspace, 1);
  browse::showModeStatus(app.workspace);
  app.screen.restoreCursorState(state);
  applyStandardConfiguration(app);
  resetDataSetState(app);
  // The new film is on the screen as a block: the view says so too.
  app.modes.blockView = true;
  browse::showModeStatus(app.workspace);
  app.recordCache.fillRecordCache(ds.dataFile);
  return true;
}

void runNoDataSetState(App& app) {
  app.screen.hideCursor();
  browse::writeStatusLine(app.workspace, 0, 0, " Kein Datensatz aktiv"_cp);
  const int state = app.screen.saveCursorState();
  app.dataSet.files = {};
  browse::drawEmptyDesk(app.workspace);
  showNoDataSetMenus(app);

  for (;;) {
    if (app.machine.readKey() != 0) continue;
    const std::uint8_t scan = app.machine.readKey();
    std::uint8_t menu = 0, item = 0;
    tui::runMenu(app.screen, app.menuBar, false, scan, menu, item);
    if (scan == pc::scan::alt('X')) {
      menu = 1;
      item = 6;
    }
    // A menu left with Esc keeps its last item's help line on row 25, as the menu leaves it.
    if (menu != 1) continue;

    if (item == 1) {
      store::DataSetNames names;
      std::uint32_t entries = 0;
      if (selectDataSetFile(app, names, entries)) {
        app.dataSet.files = names;
        if (entries >= 1 && store::openDataFile(app.dataSet)) {
          app.dataSet.closeFiles();
          showDataSetPrologue(app);
          if (openDataSetFiles(app)) {
            app.screen.restoreCursorState(state);
            return;
          }
          showNoDataSetMenus(app);
        }
        app.dataSet.files = {};
      }
      showNoDataSetDesk(app);
    } else if (item == 4) {
      if (createDataSet(app)) {
        app.screen.restoreCursorState(state);
        return;
      }
      showNoDataSetDesk(app);
    } else if (item == 6) {
      if (confirmExit(app)) app.machine.halt(0);
    }
  }
}

}  // namespace shell
