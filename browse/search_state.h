// What the search and sort commands keep between two commands, and what they work on besides
// the views' workspace.
#pragma once

#include <cstdint>

#include "browse/workspace.h"
#include "pc/heap.h"
#include "tui/dialogs.h"

namespace browse {

// The settings of the search options dialog and the sort direction. The standard
// configuration puts these values back.
struct SearchOptions {
  bool caseInsensitive = true;  // "Gross = Klein"
  std::uint8_t searchArea = 3;  // 0 manual, 1 current to end, 2 start to current, 3 all
  bool wholeWords = false;      // "Nur ganze Wörter"
  bool sortAscending = true;
};

// The criterion of the search being prepared or run. What the found-mode status line names
// about the FoundList held is ws.lastSearch, which changes only when a search really starts.
struct SearchState {
  std::uint8_t field = 0;   // lastSearchField 1..12; 0: the choice was cancelled
  Text text;                // searchText, at most 30 characters
  std::uint8_t length = 0;  // searchLength
  std::uint16_t start = 0, end = 0;
  // The comparison of the year, running time, age rating and remaining-time searches. The
  // number is kept with its sign and beyond 65535, so that <99999 finds every film and >-5
  // finds every film too: the comparison is the arithmetic one.
  char compareOperator = 0;
  std::int32_t compareNumber = 0;
  tui::ChoiceList choices;  // the field choice " Suchgebiet "
};

struct SearchContext {
  Workspace& ws;
  SearchOptions& options;
  SearchState& state;
  pc::HeapBlock& optionBuffer;  // the program's OptionTable buffer (1260 bytes)
};

}  // namespace browse
