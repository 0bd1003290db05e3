// F4: a record chosen by its number: a position in reading mode, a FoundList index in found
// mode.
#include "browse/record_editing.h"
#include "browse/views.h"
#include "pc/cp437.h"
#include "tui/boxes.h"
#include "tui/help_pages.h"

namespace browse {

using namespace pc::literals;

void chooseByNumber(Workspace& ws) {
  const std::uint16_t highest = entryCount(ws);
  if (highest == 0) return;
  const std::string_view prompt = ws.modes.blockView ? "Gewünschte Datensatznummer: "_cp.view()
                                                     : "Bitte Datensatznummer eingeben: "_cp.view();
  const std::uint16_t n =
      tui::inputNumber(ws.screen, 1, highest, 0, " Zahl eingeben "_cp, prompt, tui::help::kChooseByNumber);
  if (n == 0 || n > highest) return;
  currentEntry(ws) = n;
  if (ws.modes.blockView) {
    showBlock(ws, n);
    showModeStatus(ws);
    return;
  }
  ws.view.pageTop = n;
  ws.view.cursorRow = 1;
  redrawTablePage(ws);
}

}  // namespace browse
