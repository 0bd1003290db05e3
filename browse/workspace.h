// What the record views and editing commands work on: references to the state that the
// application object owns. One Workspace is built by the shell at start-up.
#pragma once

#include <cstdint>
#include <functional>

#include "pc/machine.h"
#include "store/data_set.h"
#include "tui/form_tables.h"
#include "tui/screen.h"

namespace browse {

using pc::Text;

// Mode and view flags of the main loop. While a data set is open exactly one of readingMode
// and foundMode is true.
struct Modes {
  bool readingMode = true;
  bool foundMode = false;
  bool blockView = false;
  bool menuRefreshNeeded = false;
};

// The last key read by the main loop: keyChar 0 means an extended key with scan code keyScan.
struct LastKey {
  std::uint8_t keyChar = 0;
  std::uint8_t keyScan = 0;
};

struct ViewState {
  std::uint16_t pageTop = 1;
  std::uint8_t cursorRow = 1;
  std::uint8_t tableLayout = 1;
  bool showOriginalTitle = false;
};

// What the found-mode status line names about the last search.
struct LastSearch {
  std::uint8_t field = 0;  // lastSearchField 1..12; 0: none yet
  Text text;               // the search text
};

// Commands that the view keys start but that other modules own. Empty: the key does nothing.
struct ViewCommands {
  std::function<void()> search;       // F5
  std::function<void()> printRecord;  // the print key of the views
};

struct Workspace {
  pc::Machine& machine;
  tui::Screen& screen;      // the first toolkit instance
  tui::FormTables& form;    // its FieldEditor tables
  store::DataSet& dataSet;
  store::FoundList& found;
  Modes& modes;
  ViewState& view;
  LastKey& key;
  LastSearch& lastSearch;
  ViewCommands& commands;
};

// N and C of the views: the number of entries shown and the current one, by mode.
inline std::uint16_t entryCount(const Workspace& ws) {
  return ws.modes.foundMode ? ws.found.count : ws.dataSet.recordCount;
}
inline std::uint16_t& currentEntry(Workspace& ws) {
  return ws.modes.foundMode ? ws.found.index : ws.dataSet.currentPosition;
}

}  // namespace browse
