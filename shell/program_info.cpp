/*
 * Shows a fixed information box over the current screen, waits for a key and puts the screen back
 * as it was.
 */
#include "shell/program_info.h"

#include <array>
#include <string_view>

#include "pc/cp437.h"
#include "tui/screen.h"

namespace shell {

using namespace pc::literals;
using namespace tui::colour;

namespace {
constexpr int kColumn = 17, kRow = 7, kWidth = 46, kHeight = 9;
// The inner area starts one column right of the frame, at 18.
constexpr int kInnerLeft = kColumn + 1, kInnerWidth = kWidth - 1;

void writeCentred(tui::Screen& screen, int row, int foreground, std::string_view text) {
  // CP437 uses one byte per character, so the size is the width in cells. The 15-character title
  // gets (45 - 15) / 2 = 15 cells of margin and starts at column 33.
  const int column = kInnerLeft + (kInnerWidth - static_cast<int>(text.size())) / 2;
  screen.writeAt(column, row, foreground, LightGrey, text);
}
}  // namespace

void showProgramInfo(tui::Screen& screen) {
  const int state = screen.saveCursorState();
  // Row 25 must be saved before the help line overwrites it.
  screen.saveRow25();
  screen.writeHelpLine(" @Hilfe@  │  Taste drücken um fortzufahren "_cp);
  screen.hideCursor();
  const int slot =
      screen.openWindow(" Information "_cp, kColumn, kRow, kWidth, kHeight, White, LightGrey, 2);

  writeCentred(screen, kRow + 2, Red, "S p u l w e r k"_cp);
  writeCentred(screen, kRow + 3, Black, "  Videofilm- und Cassettenverwaltung "_cp);
  writeCentred(screen, kRow + 4, Black, "Version 1.0 für Linux"_cp);
  static constexpr std::array kKeys = {
      "Menüs:   Alt + roter Buchstabe, z.B. Alt-D"_cp.view(),
      "Hilfe:   F1 in jeder Ansicht und Abfrage"_cp.view(),
      "Ende:    Alt-X oder Datei/Programm beenden"_cp.view(),
  };
  // The three key lines take rows 13 to 15, inside the box that starts at row 7.
  int row = kRow + 6;
  for (auto line : kKeys) screen.writeAt(kInnerLeft + 2, row++, Black, LightGrey, line);

  screen.waitForKey();
  // The restoring steps run in the reverse order of the saving ones, with the cursor last.
  screen.closeWindow(slot);
  screen.restoreRow25();
  screen.restoreCursorState(state);
}

}  // namespace shell
