// The criterion dialog of a search and the comparisons of the numeric fields.
#include <array>
#include <span>
#include <string>

#include "browse/number_text.h"
#include "browse/search_steps.h"
#include "browse/status_line.h"
#include "pc/cp437.h"
#include "tui/dialogs.h"
#include "tui/fieldeditor.h"
#include "tui/help_pages.h"

namespace browse {

using namespace pc::literals;
using namespace tui::colour;

namespace {

constexpr int kWindowColumn = 15, kWindowRow = 9, kWindowHeight = 9;
constexpr int kInputRow = 10;
constexpr int kTab = 9, kReturn = 13, kEscape = 27;

// What differs between the criterion dialogs; the window's place and height are the same for all
// fields.
struct CriterionDialog {
  int windowWidth;
  std::string_view label;
  int labelColumn;
  int inputColumn;  // 0: right behind the label
  int inputWidth;
  std::string_view status;
};

constexpr std::string_view kTextStatus =
    " Suchtext │  @ESC@ Abbruch  @Return@ Suchen @TAB@ Cursor  @Space@ setzten/löschen"_cp;

// The comparison fields fix the input column so that the input falls into the gap in the label:
// "Spielzeit:" starts at column 17, the input covers 28 to 32 and "min" follows at 34. The text
// fields give 0 and get the input behind the label. The cassette search has no case of its own and
// takes the default.
CriterionDialog dialogOf(int field) {
  switch (field) {
    case search_field::kYear:
      return {40, "Filme, gedreht in: "_cp, 17, 36, 6,
              " Suchtext eingeben │  Format: @< Jahr@ / @> Jahr@ / @= Jahr@  @ESC@ Abbruch "_cp};
    case search_field::kRunningTime:
      return {40, "Spielzeit:       min"_cp, 17, 28, 5,
              " Spielzeit │  Format: @< min@ / @> min@ / @= minr@  @ESC@ Abbruch @Return@ Suchen"_cp};
    case search_field::kAgeRating:
      return {40, "Filme, die für      Jahre geignet sind"_cp, 17, 32, 4,
              " Alterseignung │  Format: @<Jahre@ / @>Jahre@ / @= Jahre@  @ESC@ Abbruch @Return@ Suchen"_cp};
    case search_field::kRemainingTime:
      return {40, "Cassetten mit        min Restband"_cp, 17, 32, 5,
              " Restzeit │ Format: @<Jahre@ / @>Jahre@ / @= Jahre@  @ESC@ Abbruch @Return@ Suchen"_cp};
    case search_field::kTitle: return {43, "Filmtitel: "_cp, 18, 0, 15, kTextStatus};
    case search_field::kCountry: return {43, "Land: "_cp, 18, 0, 15, kTextStatus};
    case search_field::kGenre: return {43, "Genre: "_cp, 18, 0, 15, kTextStatus};
    case search_field::kDirector: return {43, "Regiesseur: "_cp, 18, 0, 15, kTextStatus};
    case search_field::kActors: return {43, "Darsteller: "_cp, 18, 0, 15, kTextStatus};
    case search_field::kSource: return {38, "Aufnahmequelle: "_cp, 18, 0, 10, kTextStatus};
    default: return {32, "Cassette: "_cp, 18, 0, 4, kTextStatus};
  }
}

// These fields have their text parsed as a comparison; the others keep it as typed.
bool isComparisonField(int field) {
  return field == search_field::kYear || field == search_field::kRunningTime ||
         field == search_field::kAgeRating || field == search_field::kRemainingTime;
}

void fillOptionTable(tui::OptionTable& table, const SearchOptions& options) {
  table.clear();
  table.setGroupSize(1, 4);
  table.setGroupSize(2, 1);
  table.setGroupSize(3, 1);
  table.setLine(1, "[ ] Eingabe manuell"_cp);
  table.setLine(2, "[ ] Akt. Satz bis Ende"_cp);
  table.setLine(3, "[ ] Anfang bis Akt. Satz"_cp);
  table.setLine(4, "[ ] Anfang bis Ende"_cp);
  table.setLine(5, "[ ] Gross = Klein"_cp);
  table.setLine(6, "[ ] Nur ganze Wörter"_cp);
  table.setSelected(1, options.searchArea + 1);
  table.setSelected(2, options.caseInsensitive ? 1 : 0);
  table.setSelected(3, options.wholeWords ? 1 : 0);
}

int runOptions(tui::Screen& screen, tui::OptionTable& table) {
  return tui::chooseOptions(screen, table, 3, 22, 12, kReturn, false, Black, LightGrey, White);
}

// The text field and the options in turn, until the dialog is accepted (true) or cancelled.
bool runDialog(Workspace& ws, tui::OptionTable& table) {
  for (;;) {
    int result = 0;
    tui::editFields(ws.screen, ws.form, 1, kTab, White, Blue, true, result);
    if (result == tui::edit_result::kHelp) {
      ws.screen.showHelp(tui::help::kEntryFields);
      continue;
    }
    if (result == tui::edit_result::kCompleted) return true;
    if (result == tui::edit_result::kCancelled) return false;
    int choice = 0;
    // Help returns to the options, not to the text field. Any result but escape and done starts
    // the outer loop again at the text field.
    while ((choice = runOptions(ws.screen, table)) == tui::choose_options::kHelp)
      ws.screen.showHelp(tui::help::kEntryFields);
    if (choice == tui::choose_options::kEscape) return false;
    if (choice == tui::choose_options::kDone) return true;
  }
}

}  // namespace

// Draws the whole dialog first, options included, then runs it and takes over the input after the
// window is closed. The caller sees from an empty state.text that there is nothing to search for.
void enterSearchCriteria(SearchContext& ctx, int field) {
  Workspace& ws = ctx.ws;
  SearchState& s = ctx.state;
  tui::Screen& screen = ws.screen;
  const int cursor = screen.saveCursorState();
  s.text.clear();
  screen.setColors(Black, LightGrey);

  const CriterionDialog d = dialogOf(field);
  const int window =
      screen.openWindow("", kWindowColumn, kWindowRow, d.windowWidth, kWindowHeight, Black, LightGrey, 1);
  screen.writeAt(d.labelColumn, kInputRow, Black, LightGrey, d.label);
  // "Filmtitel: " has 11 characters and starts at column 18, so its input starts at 29.
  const int inputColumn =
      d.inputColumn != 0 ? d.inputColumn : d.labelColumn + static_cast<int>(d.label.size());
  screen.writeAt(inputColumn, kInputRow, White, Blue, std::string(static_cast<std::size_t>(d.inputWidth), ' '));
  writeStatusLine(ws, 0, 0, d.status);

  ws.form.layout[1] = {static_cast<std::uint8_t>(inputColumn - 1), kInputRow,
                       static_cast<std::uint8_t>(d.inputWidth)};
  ws.form.digitsOnly[1] = false;
  ws.form.lines[1].clear();

  // The table works on the caller's buffer, which has to outlive it.
  tui::OptionTable table(std::span<std::uint8_t>(ctx.optionBuffer.data(), ctx.optionBuffer.size()));
  fillOptionTable(table, ctx.options);
  screen.setColors(Black, LightGrey);
  screen.writeAt(18, 11, Black, LightGrey, "Suchoptionen: "_cp);
  // Shows the options with their ticks: the waiting Esc ends the dialog at once.
  screen.pushKey(0, kEscape);
  runOptions(screen, table);

  const bool accepted = runDialog(ws, table);
  screen.closeWindow(window);
  s.text = ws.form.lines[1].substr(0, kSearchTextCapacity);
  // Parsing comes before the check for acceptance, so the operator and number in the state can
  // change even on a cancelled dialog; only the empty text marks them as not to be used.
  if (isComparisonField(field)) parseComparison(s);
  if (!accepted) {
    s.text.clear();
  } else {
    // Turns the choice counted from 1 back into the area counted from 0. The options are stored on
    // acceptance even if the comparison was invalid and the text is empty.
    ctx.options.searchArea = static_cast<std::uint8_t>(table.selected(1) - 1);
    ctx.options.caseInsensitive = table.selected(2) == 1;
    ctx.options.wholeWords = table.selected(3) == 1;
  }
  screen.restoreCursorState(cursor);
}

// "< 1985" loses its blank, gives the operator "<" and the number 1985, and leaves the text
// "<1985". "1985" alone has no operator and leaves the text empty.
void parseComparison(SearchState& s) {
  std::string& t = s.text;
  for (std::size_t i = 0; i < 4 && i < t.size(); ++i)
    if (t[i] == ' ') t.erase(i, 1);
  if (t.empty() || (t[0] != '<' && t[0] != '>' && t[0] != '=')) {
    t.clear();
    return;
  }
  s.compareOperator = t[0];
  const std::string rest = t.substr(1);
  const Conversion number = convertNumber(rest);
  // The conversion fails outside the 32-bit range, so the number of a valid comparison fits here.
  s.compareNumber = static_cast<std::int32_t>(number.value);
  t = (std::string(1, s.compareOperator) + rest).substr(0, kSearchTextCapacity);
  // Anything behind the operator that is not entirely a number, such as "<90x" or a lone "<", is
  // rejected here.
  if (!number.ok()) t.clear();
}

// "<" and ">" exclude the number itself: "<90" does not find 90. With no operator set, nothing
// matches.
bool compares(const SearchState& s, std::int64_t value) {
  switch (s.compareOperator) {
    case '<': return value < s.compareNumber;
    case '>': return value > s.compareNumber;
    case '=': return value == s.compareNumber;
    default: return false;
  }
}

}  // namespace browse
