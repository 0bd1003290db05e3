#include "tui/fieldeditor_keyhelp.h"

#include <string_view>

namespace tui {

using namespace pc::literals;

void showEditorKeyHelp(Screen& screen, bool formattingKeys) {
  Crt& crt = screen.crt();
  const int state = screen.saveCursorState();
  screen.hideCursor();
  const int slot = screen.openWindow(" Tastenkombinationen "_cp, 15, 7, 48, 10, colour::White,
                                     colour::LightGrey, 2);
  screen.setColors(colour::Black, colour::LightGrey);
  // The window reaches below the box so that the line break after the last line never
  // scrolls; without the formatting lines it ends two rows higher.
  crt.setWindow(17, 8, 80, formattingKeys ? 21 : 19);
  crt.writeLine("    Um den Cursor zu bewegen drücken Sie: "_cp);
  crt.writeLine("[Pos1] [Ende] [Bild↑] [Bild↓] [↑] [↓] [←] [→]"_cp);
  crt.writeLine("[Entf] [Backspace] .... Zeichen löschen"_cp);
  crt.writeLine("[Einfg] ............... Einfüge-Modus Ein/Aus"_cp);
  crt.writeLine("[Return] .............. Nächste Zeile"_cp);
  crt.writeLine("[Tabulator] ........... Einrücken"_cp);
  crt.writeLine("[Strg]-[BackSpace] .... Zeile löschen"_cp);
  if (formattingKeys) {
    crt.writeLine("[F2] .................. Formatieren (@)"_cp);
    crt.writeLine("[F3] .................. [F2] Rückgängig"_cp);
  }
  crt.writeLine("           Drücke eine Taste"_cp);
  screen.waitForKey();
  screen.closeWindow(slot);
  crt.wholeScreen();
  screen.restoreCursorState(state);
}

}  // namespace tui
