// The block view's keys: cursor left and right step through the records, Pos1 and Ende jump
// to the first and the last; up, down and the page keys do nothing here.
#include "browse/shared_keys.h"
#include "browse/view_keys.h"
#include "browse/views.h"
#include "pc/machine.h"
#include "tui/help_pages.h"

namespace browse {

namespace {

// In found mode showBlock writes the status line itself.
void showEntry(Workspace& ws, std::uint16_t entry) {
  currentEntry(ws) = entry;
  showBlock(ws, entry);
  if (ws.modes.readingMode) showModeStatus(ws);
}

void handleBlockKey(Workspace& ws, std::uint8_t helpPage) {
  if (ws.key.keyChar != 0) return;
  const std::uint8_t scanCode = ws.key.keyScan;
  if (runSharedKey(ws, scanCode)) return;
  const std::uint16_t current = currentEntry(ws);
  const std::uint16_t last = entryCount(ws);
  if (last == 0) return;  // nothing is shown
  namespace scan = pc::scan;
  switch (scanCode) {
    case scan::F1: ws.screen.showHelp(helpPage); break;
    case scan::Home:
      if (current != 1) showEntry(ws, 1);
      break;
    case scan::Left:
      if (current >= 2) showEntry(ws, static_cast<std::uint16_t>(current - 1));
      break;
    case scan::Right:
      if (current < last) showEntry(ws, static_cast<std::uint16_t>(current + 1));
      break;
    case scan::End:
      if (current != last) showEntry(ws, last);
      break;
    default: break;
  }
}

}  // namespace

void handleReadingBlockKey(Workspace& ws) { handleBlockKey(ws, tui::help::kReadingBlock); }
void handleFoundBlockKey(Workspace& ws) { handleBlockKey(ws, tui::help::kFoundBlock); }

}  // namespace browse
