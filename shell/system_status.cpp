/*
 * Shows one window of figures about the open data set, the memory, the screen saver and the
 * printer driver. Small helpers build the lines that depend on a state, such as a missing driver;
 * showSystemStatus writes them at fixed rows, waits for a key and then puts the screen and cursor
 * back.
 */
#include "shell/system_status.h"

#include "pc/cp437.h"
#include "shell/app.h"
#include "tui/help_pages.h"

namespace shell {

using namespace pc::literals;
using namespace tui::colour;

namespace {

constexpr int kTextColumn = 22;

pc::Text number(std::int32_t value) { return tui::Screen::longToText(value); }

// "3.0/3.95": each half without leading zeros.
pc::Text versionText(std::uint16_t version) {
  // The version is held as a number times 100: 395 gives "3.95" and 300 gives "3.0".
  return number(version / 100) + "." + number(version % 100);
}

pc::Text xmsLine(const store::XmsState& xms) {
  if (!xms.xmsPresent) return "Speicher XMS:         keiner"_cp;
  return "Speicher XMS:         Version "_cp + versionText(xms.xmsVersion) + "/" +
         versionText(xms.xmsRevision);
}

pc::Text saverLine(const ScreenSaver& saver) {
  if (!saver.saverEnabled) return "Schoner deaktiviert"_cp;
  // The delay is kept in ticks: 5400 / 1080 shows 5 min.
  return "Schoner aktiv nach:   "_cp + number(saver.saverDelay / kTicksPerMinute) + " min";
}

pc::Text printerLine(const PrinterState& printer) {
  if (printer.driverFileName.empty()) return "Drucker-Treiber:      Kein Treiber geladen"_cp;
  return "Drucker-Treiber:      "_cp + printer.driverFileName;
}

// Any key ends the wait; F1 shows the help page and the window waits on.
void waitForKeyWithHelp(App& app) {
  for (;;) {
    // A special key arrives as 0 followed by its scan code. The second read must fetch that code,
    // or it would be taken for the next key.
    if (app.machine.readKey() != 0) return;
    if (app.machine.readKey() != pc::scan::F1) return;
    app.help.showHelp(tui::help::kSystemStatus);
  }
}

}  // namespace

void showSystemStatus(App& app) {
  auto& ds = app.dataSet;
  const pc::Text xms = xmsLine(app.recordCache.xms());
  const pc::Text xmsUse = app.recordCache.cacheInUse() ? pc::Text("XMS verwendet:        ja"_cp)
                                                       : pc::Text("XMS verwendet:        nein"_cp);
  auto& screen = app.screen;
  // Saved before the cursor is hidden, and restored after the window has closed.
  const int state = screen.saveCursorState();
  screen.hideCursor();
  const int slot = screen.openWindow(" Informationen "_cp, 20, 8, 44, 14, White, LightGrey, 2);

  const auto n = static_cast<std::int32_t>(ds.dataRecordCount());
  const auto heading = [&](int row, std::string_view text) {
    screen.writeAt(kTextColumn, row, White, LightGrey, text);
  };
  const auto line = [&](int row, const pc::Text& text) {
    screen.writeAt(kTextColumn, row, Black, LightGrey, text);
  };
  heading(10, "    ────────── Datensatz ──────────"_cp);
  line(11, "Datensatz-Dateiname:  "_cp + ds.name() + ".DAT");
  line(12, "Anzahl Datensätze:    "_cp + number(ds.recordCount));
  // The file holds one record that is neither live nor deleted, hence the minus 1: 101 records
  // with 90 live ones give 10 deleted.
  line(13, "Gelöschte Datensätze: "_cp + number(n - ds.recordCount - 1));
  heading(14, "    ────────── Speicher ──────────"_cp);
  // Multiplied before dividing, as 967 / 1024 alone would be 0 in whole numbers: 101 records give
  // 95 kByte.
  line(15, "Belegter FP-Speicher: "_cp + number(n * 967 / 1024) + " kByte");
  line(16, "Speicher DOS:         "_cp +
               number(static_cast<std::int32_t>(app.machine.heap.freeBytes() / 1024)) +
               " kByte frei");
  line(17, xms);
  line(18, xmsUse);
  heading(19, "    ────────── Anwender ──────────"_cp);
  line(20, saverLine(app.saver));
  line(21, printerLine(app.printer));

  waitForKeyWithHelp(app);
  screen.closeWindow(slot);
  screen.restoreCursorState(state);
}

}  // namespace shell
