// The form in which the user names the printers and emulations the printer is compatible
// with: ten lines of 40 characters, stored in the driver as they are typed.
#include "pc/cp437.h"
#include "tools/zeilomat/zeilomat.h"
#include "tui/fieldeditor.h"

namespace zeilomat {

using namespace pc::literals;
using namespace tui::colour;

namespace {

constexpr int kLines = 10;
constexpr std::uint8_t kLineLength = 40;
constexpr int kCtrlReturn = 10;  // the character Ctrl+Return gives: ends a pass like Return

}  // namespace

void askCompatibility(Zeilomat& z) {
  z.screen.setColors(White, Blue);
  z.screen.drawFrame(" Information "_cp, 3, 3, 74, 5, White, Blue, 1);
  z.screen.drawFrame(" Emulation "_cp, 3, 12, 74, 10, White, Blue, 2);
  z.crt.setWindow(6, 4, 73, 9);
  z.crt.writeLine("Bitte geben Sie an, zu welchen Druckern Ihr Drucker kompatibel ist"_cp);
  z.crt.writeLine("z.B:       Drucker:   Canon BJ 200"_cp);
  z.crt.writeLine("           Emulation: IBM Proprinter X24E"_cp);
  z.crt.writeLine("           Drucker:   Star LC 24-200"_cp);
  z.crt.writeLine("           Emulation: Epson LQ 860"_cp);
  z.crt.wholeScreen();
  z.screen.writeHelpLine("  @F1@ Hilfe   @ESC@ Fertig"_cp);

  for (int k = 1; k <= kLines; ++k) {
    z.form.lines[static_cast<std::size_t>(k)].clear();
    z.form.digitsOnly[static_cast<std::size_t>(k)] = false;
    z.form.layout[static_cast<std::size_t>(k)] = {5, static_cast<std::uint8_t>(k + 12), kLineLength};
  }
  // Return on the last line and Ctrl+Return start another pass; Esc means done, and the
  // texts typed stay.
  int result = tui::edit_result::kCompleted;
  do {
    result = tui::edit_result::kCompleted;
    tui::editFields(z.screen, z.form, kLines, kCtrlReturn, White, Blue, false, result, false);
  } while (result == tui::edit_result::kCompleted || result == tui::edit_result::kExitKey);
}

}  // namespace zeilomat
