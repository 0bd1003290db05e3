// Defragmentieren and Speichern unter: both write a data set's two files anew through a
// store::DataSetReplacement, so that a failure or a crash leaves the old pair or the new one.
#include <vector>

#include "browse/views.h"
#include "pc/cp437.h"
#include "pc/dos_resolve.h"
#include "shell/app.h"
#include "shell/data_set_maintenance.h"
#include "shell/data_set_opening.h"
#include "shell/save_target.h"
#include "shell/system_status.h"
#include "store/control_file.h"
#include "store/data_set_files.h"
#include "store/data_set_replacement.h"
#include "store/maintenance.h"
#include "tui/boxes.h"
#include "tui/filedialog.h"
#include "tui/help_pages.h"

namespace shell {

using namespace pc::literals;
using namespace tui::colour;

namespace {

using Step = store::DataSetReplacement::Step;

void warn(App& app, std::string_view text, std::uint8_t helpPage) {
  tui::showMessage(app.screen, " Achtung "_cp, text, Red, LightGrey, Black, 2, helpPage);
}

void inform(App& app, const pc::Text& text, std::uint8_t helpPage) {
  tui::showMessage(app.screen, " Information "_cp, text, Black, LightGrey, Black, 2, helpPage);
}

std::uint16_t controlHeader(store::DataSet& ds) {
  std::uint16_t header = 0;
  if (const int error = store::readControlHeader(ds.controlFile, header)) ds.machine().runError(error);
  return header;
}

// Header word, then the given entries, as the control file holds them.
std::vector<std::uint8_t> controlBytes(std::uint16_t header, const std::vector<std::uint16_t>& entries) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(2 * (entries.size() + 1));
  auto put = [&bytes](std::uint16_t w) {
    bytes.push_back(static_cast<std::uint8_t>(w & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(w >> 8));
  };
  put(header);
  for (const std::uint16_t e : entries) put(e);
  return bytes;
}

// The handles of a data set whose files were replaced under them: nothing was ever left
// unsynced in them, so a failing close loses nothing.
void dropFileHandles(store::DataSet& ds) {
  if (ds.controlFile.isOpen()) ds.controlFile.file().close();
  if (ds.dataFile.isOpen()) ds.dataFile.file().close();
}

// The data set could not be put back together in this run: it is closed, and the next
// opening completes what is on disk.
void leaveDataSet(App& app) {
  dropFileHandles(app.dataSet);
  app.found.release();
  runNoDataSetState(app);
}

// The same for a data set whose files were just replaced, where a close that fails is told:
// false when one of them failed (both handles are gone all the same).
bool closeReplacedHandles(store::DataSet& ds) {
  const bool control = !ds.controlFile.isOpen() || ds.controlFile.file().close() == pc::dos::kOk;
  const bool data = !ds.dataFile.isOpen() || ds.dataFile.file().close() == pc::dos::kOk;
  return control && data;
}

bool reopenFiles(store::DataSet& ds) {
  dropFileHandles(ds);
  return store::openDataFile(ds) && ds.dataFile.file().lockForThisProgram() == pc::dos::kOk &&
         store::openControlFile(ds);
}

}  // namespace

void defragmentDataSet(App& app) {
  auto& ds = app.dataSet;
  store::DataSetReplacement replacement(app.machine.dos, ds.files);
  if (replacement.createData()) {
    warn(app, "Öffnen der Zieldatei nicht möglich - Abbruch"_cp, tui::help::kDefragTargetFailed);
    return;
  }
  constexpr std::string_view kWriteFailed = "Fehler beim Schreiben in Datei aufgetreten - Abbruch"_cp;
  // The record in the buffer becomes the new placeholder.
  if (replacement.appendData(ds.current.bytes.data(), store::kRecordSize) || replacement.flush()) {
    warn(app, kWriteFailed, tui::help::kDefragFailed);
    return;
  }
  const int busy = tui::showBusy(app.screen, " Information "_cp,
                                 "Defragmentierung - Bitte Warten"_cp, Black, LightGrey, Black, 2);
  store::FilmRecord record;
  int error = pc::dos::kOk;
  for (std::uint16_t i = 1; i <= ds.recordCount && error == pc::dos::kOk; ++i) {
    store::readPhysicalRecord(ds, ds.entry(i), record);
    error = replacement.appendData(record.bytes.data(), store::kRecordSize);
  }
  if (error == pc::dos::kOk) error = replacement.finishData();
  app.screen.closeWindow(busy);

  std::vector<std::uint16_t> entries(ds.recordCount);
  for (std::uint16_t i = 1; i <= ds.recordCount; ++i) entries[i - 1u] = i;
  // The header word is carried over: only the entries change.
  if (error == pc::dos::kOk) error = replacement.writeControl(controlBytes(controlHeader(ds), entries));
  if (error != pc::dos::kOk) {
    warn(app, kWriteFailed, tui::help::kDefragFailed);
    return;
  }
  switch (replacement.commit()) {
    case Step::None: break;
    case Step::SwapData:  // the old data file is still in place and open
      warn(app, "Fehler aufgetreten - Abbruch"_cp, tui::help::kDefragFailed);
      return;
    default:
      warn(app, "Fehler aufgetreten - Abbruch"_cp, tui::help::kDefragFailed);
      leaveDataSet(app);
      return;
  }
  if (!closeReplacedHandles(ds)) {
    warn(app, "Fehler aufgetreten - Abbruch"_cp, tui::help::kDefragFailed);
    leaveDataSet(app);
    return;
  }
  if (!reopenFiles(ds)) {
    warn(app, "Datensatzdatei läßt sich nicht öffnen- Abbruch"_cp, tui::help::kDefragFailed);
    leaveDataSet(app);
    return;
  }
  app.recordCache.refillAfterDefragmentation(ds.dataFile, ds.recordCount);
  for (std::uint16_t i = 1; i <= ds.recordCount; ++i) ds.setEntry(i, i);
  inform(app, " Defragmentieren des Datensatzes <"_cp + ds.name() + ".DAT> erfolgreich"_cp,
         tui::help::kDefragDone);
  showSystemStatus(app);
  resetDataSetState(app);
  browse::showCurrentView(app.workspace);
}

namespace {

// The names the copy goes under, or false after saying why it cannot be made. An existing
// target stays held (targetHeld) until the copy has replaced it: a program that opened it in
// between would go on working on files that are no longer the data set.
bool targetNames(App& app, const SaveTarget& target, store::DataSetNames& names,
                 pc::DosFile& targetHeld) {
  auto& dos = app.machine.dos;
  const pc::Text name = dataSetNameOf(target.fileName);
  const pc::Text& open = app.dataSet.dataFileName();
  const bool openHere = pc::dosBaseName(open) == open;
  // DOS names ignore case: a copy under the open data set's own name would be written over
  // the very files it is read from.
  if (openHere && tui::Screen::upperCaseGerman(name) == tui::Screen::upperCaseGerman(app.dataSet.name())) {
    warn(app, " Datensatz kann nicht unter seinem eigenen Namen gespeichert werden "_cp,
         tui::help::kSaveAsFailed);
    return false;
  }
  switch (store::resolveDataSetNames(dos, target.fileName, names)) {
    case store::NamesResult::DataFileMissing: names = store::plainDataSetNames(name); return true;
    case store::NamesResult::Ambiguous:
      warn(app, " Kontroll-Datei nicht eindeutig - nicht gespeichert "_cp, tui::help::kSaveAsFailed);
      return false;
    case store::NamesResult::Resolved: break;
  }
  if (!store::holdDataSet(dos, names, targetHeld)) {
    warn(app, " Datensatz wird gerade von einem anderen Programm benutzt "_cp,
         tui::help::kSaveAsFailed);
    return false;
  }
  return true;
}

// Record 0 and every record of the data file, deleted ones included, then the control file
// as it is; false when a step failed (nothing of the target has changed then).
bool writeCopy(App& app, store::DataSetReplacement& copy) {
  auto& ds = app.dataSet;
  if (copy.createData()) return false;
  const int busy = tui::showBusy(app.screen, " Information "_cp,
                                 "Kopieren aller Daten - Bitte Warten"_cp, Black, LightGrey, Black, 2);
  const std::uint32_t n = ds.dataRecordCount();
  store::FilmRecord record;
  store::readPlaceholderRecord(ds, record);
  int error = copy.appendData(record.bytes.data(), store::kRecordSize);
  for (std::uint32_t p = 1; p < n && error == pc::dos::kOk; ++p) {
    store::readPhysicalRecord(ds, p, record);
    error = copy.appendData(record.bytes.data(), store::kRecordSize);
  }
  if (error == pc::dos::kOk) error = copy.finishData();
  std::vector<std::uint16_t> entries(ds.recordCount);
  for (std::uint16_t i = 1; i <= ds.recordCount; ++i) entries[i - 1u] = ds.entry(i);
  if (error == pc::dos::kOk) error = copy.writeControl(controlBytes(controlHeader(ds), entries));
  app.screen.closeWindow(busy);
  return error == pc::dos::kOk;
}

}  // namespace

void saveDataSetAs(App& app) {
  const pc::Text typed = tui::selectFileToSave(app.auxScreen, app.auxForm, "*.DAT"_cp, 0x3F,
                                               tui::help::kFileName);
  if (typed.empty() || typed.back() == '\\') return;
  const SaveTarget target = saveTargetOf(typed, ".DAT");
  if (target.extension != ".DAT") return;
  if (target.inOtherPlace) {
    warn(app, " Bitte nur einen Namen ohne Laufwerk und Verzeichnis angeben "_cp,
         tui::help::kSaveAsFailed);
    return;
  }
  store::DataSetNames names;
  pc::DosFile targetHeld;
  if (!targetNames(app, target, names, targetHeld)) return;
  std::uint32_t size = 0;
  if (tui::findFileSize(app.machine.dos, names.dataFile, size) &&
      !tui::askYesNo(app.screen, " Achtung "_cp, "Datei existiert schon - Datei überschreiben ?"_cp,
                     Black, LightGrey, White, 2, tui::help::kFileExists))
    return;
  // Nothing in this system writes or reads TARGET.OLD; it goes only so that no older file of
  // that name is left beside the copy. A removal that fails is ignored, without a message:
  // the copy does not depend on it, and a TARGET.OLD left behind harms nothing. (TARGET.STR
  // needs no removal: the copy's control file replaces it whole.)
  app.machine.dos.remove(names.name + ".OLD"_cp);

  constexpr std::string_view kFailed = "Fehler aufgetreten !!! - Abbruch"_cp;
  bool copied = false;
  {
    // What did not take effect is abandoned before the message: the program may end while
    // it waits there. The open data set is untouched; a copy whose data file is in place is
    // completed when it is next opened.
    store::DataSetReplacement copy(app.machine.dos, names);
    copied = writeCopy(app, copy) && copy.commit() == Step::None;
  }
  // The old target is replaced or untouched now; the copy kept a lock of its own until both
  // of its files were in place.
  if (targetHeld.isOpen()) targetHeld.close();
  if (!copied) {
    warn(app, kFailed, tui::help::kSaveAsFailed);
    return;
  }
  const pc::Text targetName = tui::Screen::upperCaseGerman(names.name);
  inform(app, "Datensatz <"_cp + tui::Screen::upperCaseGerman(app.dataSet.name()) + ".DAT> unter <"_cp +
                  targetName + ".DAT> gespeichert "_cp,
         tui::help::kSaveAsDone);
  dropFileHandles(app.dataSet);
  app.dataSet.files = names;
  openDataSet(app);
}

}  // namespace shell
