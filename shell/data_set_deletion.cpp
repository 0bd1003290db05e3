#include "shell/data_set_deletion.h"

#include "pc/cp437.h"
#include "shell/app.h"
#include "shell/data_set_opening.h"
#include "store/data_set_names.h"
#include "tui/boxes.h"
#include "tui/filedialog.h"
#include "tui/help_pages.h"

namespace shell {

using namespace pc::literals;
using namespace tui::colour;

namespace {

void tellFailure(App& app, std::string_view text) {
  tui::showMessage(app.screen, " Fehler "_cp, text, Red, LightGrey, Black, 2, tui::help::kDeleteDataSet);
}

bool gone(int dosError) {
  return dosError == pc::dos::kFileNotFound || dosError == pc::dos::kPathNotFound;
}

}  // namespace

void deleteDataSetFromDisk(App& app) {
  pc::Text chosen;
  chosen = tui::selectFileToLoad(app.auxScreen, "*.DAT"_cp, 0x3E, tui::help::kLoadDataSet);
  // A directory: nothing to delete.
  if (chosen.empty() || chosen.back() == '\\') return;
  auto& dos = app.machine.dos;
  store::DataSetNames names;
  const store::NamesResult resolved = store::resolveDataSetNames(dos, chosen, names);
  if (resolved == store::NamesResult::DataFileMissing) return;
  if (resolved == store::NamesResult::Ambiguous) {
    tui::showMessage(app.screen, " Achtung "_cp,
                     " Kontroll-Datei nicht eindeutig - Datensatz nicht gelöscht "_cp, Black,
                     LightGrey, White, 2, tui::help::kDataSetNotOpened);
    return;
  }
  if (names.dataFile == app.dataSet.dataFileName()) {
    tui::showMessage(app.screen, " Achtung "_cp,
                     " Der geöffnete Datensatz kann nicht gelöscht werden "_cp, Black, LightGrey,
                     White, 2, tui::help::kDeleteDataSet);
    return;
  }
  // Held from here until its files are gone, so that no other program opens it half deleted;
  // one that another program holds is not deleted at all. A file that vanished meanwhile
  // leaves nothing to delete; one that is there but cannot even be read is not deleted
  // either, and the user is told.
  pc::DosFile held;
  const int opened = dos.open(names.dataFile, pc::OpenMode::ReadOnly, held);
  if (gone(opened)) return;
  if (opened != pc::dos::kOk) {
    tellFailure(app, " Datei kann nicht gelöscht werden "_cp);
    return;
  }
  if (held.lockForThisProgram() == pc::dos::kSharingViolation) {
    tui::showMessage(app.screen, " Achtung "_cp,
                     " Datensatz wird gerade von einem anderen Programm benutzt "_cp, Black,
                     LightGrey, White, 2, tui::help::kDataSetNotOpened);
    return;
  }
  if (!tui::askYesNo(app.screen, " Achtung "_cp,
                     "Datensatz "_cp + names.name + " von der Festplatte löschen ?"_cp, Red,
                     LightGrey, Red, 2, tui::help::kDeleteDataSet))
    return;
  // The data file first: a control file left without one is harmless, while a data file
  // whose control file is gone would open again with every deleted film back.
  if (dos.remove(names.dataFile) != pc::dos::kOk) {
    tellFailure(app, " Datei kann nicht gelöscht werden "_cp);
    return;
  }
  // A data set whose control file is missing loses nothing more by its absence.
  const int controlRemoved = dos.remove(names.controlFile);
  // Until the directory is on disk a power cut may bring the removed files back, so a sync
  // that fails is told like a removal that failed, and so is a close that fails: neither is
  // ever taken for one that worked.
  const bool synced = dos.syncDirectoryOf(names.dataFile) == pc::dos::kOk;
  const bool closed = held.close() == pc::dos::kOk;
  if (controlRemoved != pc::dos::kOk && !gone(controlRemoved)) {
    tellFailure(app, " Kontroll-Datei kann nicht gelöscht werden "_cp);
    return;
  }
  if (!synced || !closed) {
    tellFailure(app, " Fehler beim Löschen - Datensatz evtl. nicht gelöscht "_cp);
    return;
  }
  tui::showMessage(app.screen, " Information "_cp,
                   " Datensatz "_cp + names.name + " wurde gelöscht "_cp, Black, LightGrey, White,
                   2, tui::help::kDeleteDataSet);
}

}  // namespace shell
