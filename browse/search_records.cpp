/*
 * Takes a search from the choice of field through criterion and range to the result on the screen.
 * Up to the last dialog the FoundList and the mode stay untouched, so a cancelled search only
 * restores the status line. Then found mode ends, a new list replaces the old one and the search
 * loop fills it. The number of hits decides whether found mode starts or the reading view remains.
 */
#include "browse/search_records.h"

#include <utility>

#include "browse/search_steps.h"
#include "browse/status_line.h"
#include "browse/views.h"
#include "pc/cp437.h"
#include "tui/boxes.h"
#include "tui/help_pages.h"

namespace browse {

using namespace pc::literals;
using namespace tui::colour;

namespace {

// The order is that of the field numbers: item n is search field n, and its text is at n - 1.
constexpr std::string_view kFieldChoices[12] = {
    "  @F@ilmname "_cp,  "  @L@and "_cp,      "  @G@enre "_cp,        "  @J@ahr "_cp,
    "  @R@egiesseur "_cp, "  @D@arsteller "_cp, "  @Q@uelle "_cp,       "  Filml@ä@nge "_cp,
    "  F@S@K "_cp,        "  @C@assette "_cp,   "  Rest@z@eit "_cp,     "  @A@lle Restzeiten"_cp};

// The search area: false when the user cancelled or gave one record twice.
bool chooseRange(SearchContext& ctx) {
  Workspace& ws = ctx.ws;
  SearchState& s = ctx.state;
  const std::uint16_t count = ws.dataSet.recordCount;
  switch (ctx.options.searchArea) {
    case 0: {
      s.start = tui::inputNumber(ws.screen, 1, count, 0, " Bitte Zahl eingeben "_cp,
                                 "Suche starten bei Satznummer: "_cp, tui::help::kSearchRange);
      // 0 is outside the permitted 1 to count and means that no number was given.
      if (s.start == 0) return false;
      s.end = tui::inputNumber(ws.screen, 1, count, 0, " Bitte Zahl eingeben "_cp,
                               "Suche beenden bei Satznummer: "_cp, tui::help::kSearchRange);
      if (s.end == 0 || s.end == s.start) return false;
      // The loops run upwards only, so 200 and 50 are searched as 50 to 200.
      if (s.end < s.start) std::swap(s.start, s.end);
      return true;
    }
    case 1: s.start = ws.dataSet.currentPosition; s.end = count; return true;
    case 2: s.start = 1; s.end = ws.dataSet.currentPosition; return true;
    default: s.start = 1; s.end = count; return true;
  }
}

// The search reads records by their reading position: found mode ends while it runs.
bool leaveFoundMode(Workspace& ws) {
  if (!ws.modes.foundMode) return false;
  ws.modes.foundMode = false;
  ws.modes.readingMode = true;
  return true;
}

// A new, empty FoundList in place of the one held; from here on the found-mode status line
// names this search.
void startNewFoundList(SearchContext& ctx) {
  Workspace& ws = ctx.ws;
  SearchState& s = ctx.state;
  // The old list goes before the new one is allocated, so the two never need memory together. This
  // is why searchRecords skips its memory check while a list is held.
  ws.found.release();
  ws.found.entries = ws.machine.allocate(kFoundListBytes);
  ws.found.count = 0;
  ws.found.index = 0;
  // The search over all remaining times has no criterion, so the text is left alone.
  if (s.field != search_field::kAllRemainingTimes) {
    // The search loops convert only the record's side and rely on this. The length has to be taken
    // afterwards, from the final text.
    if (ctx.options.caseInsensitive)
      s.text = tui::Screen::upperCaseGerman(s.text).substr(0, kSearchTextCapacity);
    s.length = static_cast<std::uint8_t>(s.text.size());
  }
  ws.lastSearch.field = s.field;
  ws.lastSearch.text = s.text;
}

void finishSearch(Workspace& ws, bool leftFoundMode) {
  // The FoundList held before is gone either way, so the Suchen menu's items 13 and 14 change.
  ws.modes.menuRefreshNeeded = true;
  if (ws.found.count > 0) {
    // The modes must be switched before the first entry is shown, since the views work on the
    // position or the found index according to the mode.
    ws.found.held = true;
    ws.modes.foundMode = true;
    ws.modes.readingMode = false;
    showFirstFound(ws);
    return;
  }
  ws.found.release();
  // After found mode the picture still shows a found entry and must be redrawn; otherwise only the
  // status line has changed.
  if (leftFoundMode)
    showCurrentView(ws);
  else
    showModeStatus(ws);
}

}  // namespace

int chooseSearchField(SearchContext& ctx) {
  Workspace& ws = ctx.ws;
  writeStatusLine(ws, 0, 0, " Suchen nach ...  │  @ESC@ Abbruch  @Markierter Buchstabe@ drücken"_cp);
  const int window = ws.screen.openWindow(" Suchgebiet "_cp, 26, 6, 21, 12, Black, White, 1);
  for (int item = 1; item <= 12; ++item) ctx.state.choices.set(item, kFieldChoices[item - 1]);
  int choice = 0;
  // Help leaves the choice window open and asks again.
  while ((choice = tui::chooseLetter(ws.screen, ctx.state.choices, 27, 7, 12, true, Black,
                                     LightGrey, Red)) == tui::choose_letter::kHelp)
    ws.screen.showHelp(tui::help::kSearchField);
  ws.screen.closeWindow(window);
  return choice;
}

void showFoundCount(Workspace& ws) {
  tui::showMessage(ws.screen, " Gefunden "_cp,
                   " Es wurden "_cp + tui::Screen::wordToText(ws.found.count) + " Sätze gefunden"_cp,
                   White, LightGrey, Black, 2, tui::help::kSearchResult);
}

void showSearchMemoryShortage(Workspace& ws, std::uint8_t helpPage) {
  tui::showMessage(ws.screen, " Achtung "_cp, "Nicht mehr genug Speicher vorhanden ! - Abbruch"_cp,
                   Black, LightGrey, Black, 2, helpPage);
}

void searchRecords(SearchContext& ctx, int field) {
  Workspace& ws = ctx.ws;
  SearchState& s = ctx.state;
  // The list needs its 20000 bytes in one piece, so the largest free block counts, not the total.
  // Testing here spares the user the dialogs when the search could not start.
  if (!ws.found.held && ws.machine.heap.largestFreeBlock() < kFoundListBytes) {
    showSearchMemoryShortage(ws, 0);
    ws.found.count = 0;
    return;
  }
  s.field = static_cast<std::uint8_t>(field != 0 ? field : chooseSearchField(ctx));
  if (s.field == 0) {
    showModeStatus(ws);
    return;
  }

  bool leftFoundMode = false;
  if (s.field == search_field::kAllRemainingTimes) {
    // There is no criterion and no range to ask for, so the search starts at once.
    leftFoundMode = leaveFoundMode(ws);
    startNewFoundList(ctx);
    runCassetteSearch(ctx);
  } else {
    enterSearchCriteria(ctx, s.field);
    // The range is asked for only when there is a criterion; a cancelled dialog and an invalid
    // comparison both arrive here with an empty text.
    if (s.text.empty() || !chooseRange(ctx)) {
      showModeStatus(ws);
      return;
    }
    // Nothing can be cancelled from here on, so the old mode and list may now be given up.
    leftFoundMode = leaveFoundMode(ws);
    // Written before the new list is started, so the line shows the text before its conversion to
    // upper case.
    writeStatusLine(ws, 0, 0, " Suche nach: "_cp + s.text);
    startNewFoundList(ctx);
    switch (s.field) {
      case search_field::kYear:
      case search_field::kRunningTime:
      case search_field::kAgeRating: runNumberSearch(ctx); break;
      case search_field::kRemainingTime: runCassetteSearch(ctx); break;
      default: runTextSearch(ctx); break;
    }
  }
  finishSearch(ws, leftFoundMode);
}

}  // namespace browse
