#include "browse/delete_all_found.h"

#include "browse/views.h"
#include "pc/cp437.h"
#include "tui/boxes.h"
#include "tui/help_pages.h"

namespace browse {

using namespace pc::literals;
using namespace tui::colour;

void deleteAllFound(Workspace& ws) {
  if (!ws.modes.foundMode || !ws.found.held) return;
  store::DataSet& data = ws.dataSet;
  store::FoundList& found = ws.found;
  if (data.recordCount == found.count) {
    tui::showMessage(ws.screen, " Achtung "_cp, "Fehler - Es würden keine Datensätze übrigbleiben !!!"_cp,
                     Red, LightGrey, Black, 2, tui::help::kNothingWouldRemain);
    return;
  }
  if (!tui::askYesNo(ws.screen, " Achtung !!! "_cp, " Alle gesuchte Datensätze löschen ?"_cp, Red,
                     LightGrey, Black, 1, tui::help::kDeleteAllFound))
    return;
  const int busy = tui::showBusy(ws.screen, " Information "_cp,
                                 "Löschen aller gefundenen Datensätze - Bitte Warten"_cp, Black,
                                 LightGrey, Black, 2);
  for (std::uint16_t k = 1; k <= found.count; ++k) data.setEntry(found.at(k), 0);
  std::uint16_t gaps = 0;
  for (std::uint16_t j = 1; j <= data.recordCount; ++j) {
    if (data.entry(j) != 0)
      data.setEntry(static_cast<std::uint16_t>(j - gaps), data.entry(j));
    else
      ++gaps;
  }
  data.recordCount = static_cast<std::uint16_t>(data.recordCount - gaps);
  // The header word stays as it is: only the entries are rewritten.
  data.rewriteControlEntries();

  data.currentPosition = 1;
  found.count = 0;
  ws.modes.readingMode = true;
  ws.modes.foundMode = false;
  ws.modes.menuRefreshNeeded = true;
  ws.screen.closeWindow(busy);
  // The reading view is drawn while the list is still held, so its status line offers F8
  // until the next rewrite; F8 finds nothing to go back to by then.
  showCurrentView(ws);
  found.release();
}

}  // namespace browse
