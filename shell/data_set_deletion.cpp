#include "shell/data_set_deletion.h"

#include "pc/cp437.h"
#include "shell/app.h"
#include "shell/data_set_opening.h"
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

}  // namespace

void deleteDataSetFromDisk(App& app) {
  pc::Text chosen;
  chosen = tui::selectFileToLoad(app.auxScreen, "*.DAT"_cp, 0x3E, tui::help::kLoadDataSet);
  std::uint32_t size = 0;
  // A directory or a vanished file: nothing to delete.
  if (chosen.empty() || chosen.back() == '\\' || !tui::findFileSize(app.machine.dos, chosen, size))
    return;
  const pc::Text name = dataSetNameOf(chosen);
  if (!app.dataSet.name.empty() &&
      tui::Screen::upperCaseGerman(name) == tui::Screen::upperCaseGerman(app.dataSet.name)) {
    tui::showMessage(app.screen, " Achtung "_cp,
                     " Der geöffnete Datensatz kann nicht gelöscht werden "_cp, Black, LightGrey,
                     White, 2, tui::help::kDeleteDataSet);
    return;
  }
  if (!tui::askYesNo(app.screen, " Achtung "_cp,
                     "Datensatz "_cp + name + " von der Festplatte löschen ?"_cp, Red, LightGrey,
                     Red, 2, tui::help::kDeleteDataSet))
    return;
  auto& dos = app.machine.dos;
  // The control file first: a data file without one still opens (its control file is
  // rebuilt), while a control file without its data file would be an orphan.
  const pc::Text control = name + ".STR"_cp;
  std::uint32_t controlSize = 0;
  if (tui::findFileSize(app.machine.dos, control, controlSize) && dos.remove(control) != 0) {
    tellFailure(app, " Kontroll-Datei kann nicht gelöscht werden "_cp);
    return;
  }
  if (dos.remove(chosen) != 0) {
    tellFailure(app, " Datei kann nicht gelöscht werden "_cp);
    return;
  }
  dos.syncDirectoryOf(chosen);
  tui::showMessage(app.screen, " Information "_cp, " Datensatz "_cp + name + " wurde gelöscht "_cp,
                   Black, LightGrey, White, 2, tui::help::kDeleteDataSet);
}

}  // namespace shell
