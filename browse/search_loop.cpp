// The record-by-record searches: text fields and the number comparisons. Each walks the range
// once, reads every record with readRecordAt and tests the keyboard once per record, so a
// running search can be stopped at any record.
#include <cmath>
#include <functional>
#include <string>

#include "browse/number_text.h"
#include "browse/search_steps.h"
#include "pc/cp437.h"
#include "store/film_record.h"
#include "tui/boxes.h"
#include "tui/help_pages.h"

namespace browse {

using namespace pc::literals;
using namespace tui::colour;

namespace {

// Hyphen, slash and apostrophe are not in this set, so "USA" is no whole word in "USA/1985".
constexpr std::string_view kSeparators = ".:! ;,?()\"\xF5$%&=\xEF`";
constexpr std::string_view kActorRoleMark = "..";

bool isSeparator(char c) { return kSeparators.find(c) != std::string_view::npos; }

// How far the search has come when a key stops it. A range of one record has nothing behind
// it yet: 0 %.
int percentDone(std::uint16_t i, std::uint16_t start, std::uint16_t end) {
  if (end <= start) return 0;
  // From 1 to 201 one percent is 2 records, so record 51 gives 25. The floating-point step also
  // works for ranges below 100 records, where an integer step would be 0.
  const double step = (static_cast<double>(end) - start) / 100.0;
  return static_cast<int>(std::trunc((static_cast<double>(i) - start) / step));
}

bool userStops(Workspace& ws, std::uint16_t i, const SearchState& s) {
  // Without a key press the record costs no more than this test; the question is built only when
  // it is asked.
  if (!ws.machine.keyPressed()) return false;
  const std::string question =
      "Suchen zu "_cp + std::to_string(percentDone(i, s.start, s.end)) + "% beendet - Abbrechen? "_cp;
  return tui::askYesNo(ws.screen, " Achtung "_cp, question, Red, LightGrey, Black, 2,
                       tui::help::kCancelSearch);
}

// The common loop of the text and number searches; hit decides for each record. It appends to a
// list that the caller has already allocated and emptied.
void walkRange(SearchContext& ctx, const std::function<bool(const store::FilmRecord&)>& hit) {
  Workspace& ws = ctx.ws;
  const SearchState& s = ctx.state;
  const int busy = tui::showBusy(ws.screen, " Information "_cp,
                                 " Suchen - Abbruch durch Tastendruck "_cp, Black, LightGrey, Black, 2);
  // The counter is wider than the positions: with an end of 65535 a 16-bit counter would wrap to 0
  // and never leave the loop.
  for (std::uint32_t i = s.start; i <= s.end; ++i) {
    const auto position = static_cast<std::uint16_t>(i);
    // Stopping keeps the hits found so far; they are counted and shown like those of a full
    // search.
    if (userStops(ws, position, s)) break;
    ws.dataSet.readRecordAt(position);
    if (hit(ws.dataSet.current)) {
      // Counting first makes the entries start at 1.
      ++ws.found.count;
      ws.found.set(ws.found.count, position);
    }
  }
  ws.screen.closeWindow(busy);
  showFoundCount(ws);
}

bool textMatches(const SearchContext& ctx, std::string text) {
  // Only the record's text is converted here. The search text was put in upper case once, when the
  // new FoundList was started; without that step nothing in lower case could match.
  if (ctx.options.caseInsensitive) text = tui::Screen::upperCaseGerman(text);
  const std::string_view searched = ctx.state.text;
  if (ctx.options.wholeWords) return matchWholeWord(text, searched.substr(0, ctx.state.length)) > 0;
  return text.find(searched) != std::string::npos;
}

// An actor line "name .. role" is searched in its name only.
std::string actorName(std::string line) {
  // "A .. B" becomes "A "; a line without the mark is searched whole.
  const std::size_t mark = line.find(kActorRoleMark);
  if (mark != std::string::npos) line.resize(mark);
  return line;
}

}  // namespace

// "Ring" in "Der Ring" gives 5. In "Ringe, Ring" it gives 0, because the first occurrence is
// followed by "e". The start and the end of the text count as word borders.
std::size_t matchWholeWord(std::string_view text, std::string_view searchText) {
  const std::size_t found = text.find(searchText);
  if (found == std::string_view::npos || searchText.empty()) return 0;
  if (found > 0 && !isSeparator(text[found - 1])) return 0;
  const std::size_t behind = found + searchText.size();
  if (behind < text.size() && !isSeparator(text[behind])) return 0;
  return found + 1;
}

void runTextSearch(SearchContext& ctx) {
  const int field = ctx.state.field;
  walkRange(ctx, [&](const store::FilmRecord& r) {
    switch (field) {
      case search_field::kTitle:
        // Both titles are searched as one text. The blank between them is a separator, so whole
        // words are still recognised at the joint.
        return textMatches(ctx, r.field(store::kTitle) + " " + r.field(store::kOriginalTitle));
      case search_field::kCountry: return textMatches(ctx, r.field(store::kCountryYear));
      case search_field::kGenre: return textMatches(ctx, r.field(store::kGenre));
      case search_field::kDirector: return textMatches(ctx, r.field(store::kDirector));
      case search_field::kSource: return textMatches(ctx, r.field(store::kSource));
      case search_field::kCassette: return textMatches(ctx, r.field(store::kCassette));
      case search_field::kActors:
        // Each of the ten lines is tested alone, so a match cannot run from one actor into the
        // next.
        for (int line = store::kActors1; line < store::kActors1 + 10; ++line)
          if (textMatches(ctx, actorName(r.field(line)))) return true;
        return false;
      default: return false;
    }
  });
}

// An unreadable running time or age rating counts as 0 and so meets "<90". A record without a
// year, in contrast, matches no year comparison at all.
void runNumberSearch(SearchContext& ctx) {
  const SearchState& s = ctx.state;
  walkRange(ctx, [&](const store::FilmRecord& r) {
    switch (s.field) {
      case search_field::kRunningTime: return compares(s, recordNumber(r.field(store::kLengthMinutes)));
      case search_field::kAgeRating: return compares(s, recordNumber(r.field(store::kAgeRating)));
      case search_field::kYear: {
        const auto year = searchYear(r.field(store::kCountryYear));
        return year.has_value() && compares(s, *year);
      }
      default: return false;
    }
  });
}

}  // namespace browse
