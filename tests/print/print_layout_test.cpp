/*
 * Checks the fixed-column text that the print functions build from a film's form: table rows with
 * their header and separator, the block of lines for one film, and the page number line. The film
 * tests fill a FormTables by line number, call the print functions directly and compare exact
 * positions. Those positions are byte offsets, which match printed columns only because the
 * strings hold one code page byte per character; literals with a bar or an umlaut therefore need
 * _cp.
 */
#include <gtest/gtest.h>

#include "print/print_layout.h"
#include "store/film_record.h"

namespace {

using namespace pc::literals;

// Lines not listed stay as FormTables creates them; a number listed twice keeps its last text.
tui::FormTables formWith(std::initializer_list<std::pair<int, pc::Text>> lines) {
  tui::FormTables form;
  for (const auto& [n, text] : lines) form.lines[static_cast<std::size_t>(n)] = text;
  return form;
}

// The 1-based column where text starts in line, 0 when it is not there.
std::size_t columnOf(const pc::Text& line, std::string_view text) {
  const std::size_t at = line.find(text);
  return at == pc::Text::npos ? 0 : at + 1;
}

TEST(PrintLayout, TableRowsPutEveryValueRightAfterItsBar) {
  const tui::FormTables form =
      formWith({{1, pc::Text(40, 'T')}, {2, "Orig"}, {3, "Western"}, {8, "USA 1952"},
                {20, "ARD"}, {21, "85"}, {23, "12"}, {24, "17"}, {25, "120"}, {26, "35"}});
  struct Case {
    std::uint8_t layout;
    std::vector<std::pair<std::string_view, std::size_t>> at;  // value, its column
  };
  // columnOf reports the first match, so in layout 3 "12" has to turn up at 59, ahead of the "120"
  // at 68.
  const Case cases[] = {{1, {{"Western", 42}, {"USA 1952", 63}}},
                        {2, {{"USA 1952", 42}, {"ARD", 61}, {"85", 72}, {"12", 78}}},
                        {3, {{"ARD", 42}, {"85", 53}, {"12", 59}, {"17", 63}, {"120", 68}, {"35", 74}}}};
  const std::string_view bar = "│"_cp;
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.layout));
    const pc::Text row = print::tableRow(form, c.layout, 0);
    ASSERT_EQ(row.size(), 80u);
    EXPECT_EQ(row.substr(0, 40), pc::Text(40, 'T'));
    for (const auto& [value, column] : c.at) {
      EXPECT_EQ(columnOf(row, value), column) << row;
      // Columns count from 1 and substr from 0: a value in column 42 has index 41, and its bar
      // index 40, right after the forty title characters.
      EXPECT_EQ(row.substr(column - 2, 1), bar) << row;
    }
    // The header's bars and the separator's crossings stand where the row's bars do.
    const pc::Text header = print::tableHeaderLine(c.layout, 0);
    const pc::Text separator = print::tableSeparatorLine(c.layout);
    for (std::size_t i = 0; i < row.size(); ++i) {
      const bool rowBar = row.substr(i, 1) == bar;
      // The header may be shorter than the row. Past its end the left side is false, so the row
      // must have no bar there either.
      EXPECT_EQ(i < header.size() && header.substr(i, 1) == bar, rowBar) << i;
      EXPECT_EQ(i < separator.size() && separator.substr(i, 1) == "┼"_cp, rowBar) << i;
    }
  }
  EXPECT_EQ(print::tableRow(form, 1, 1).substr(0, 5), "Orig ");
  EXPECT_EQ(print::tableHeaderLine(1, 1).substr(0, 27), "             Original-Titel");
}

TEST(PrintLayout, AFullBlockHasTwentyThreeLines) {
  tui::FormTables form;
  for (int n = 1; n <= 26; ++n) form.lines[static_cast<std::size_t>(n)] = "x";
  const print::PrintSettings all;
  const auto lines = print::blockLines(form, all, 7);
  EXPECT_EQ(lines.size(), 23u);
  EXPECT_EQ(print::blockLineCount(form, all), 23);
  EXPECT_EQ(lines[0], "     Datensatznummer: 7");
  EXPECT_EQ(lines[1], "     Titel .....: x");
  EXPECT_EQ(lines[5], pc::Text(18, ' ') + "x");  // the short information's second line
  EXPECT_EQ(lines[10], "     Darsteller : x");
  EXPECT_EQ(lines[19], pc::Text(18, ' ') + "x");
  for (std::size_t i = 20; i < 23; ++i) EXPECT_EQ(lines[i].size(), 78u);
}

TEST(PrintLayout, GroupLinePlacesLabelsAndValues) {
  const tui::FormTables form =
      formWith({{20, "ZDF"}, {23, "16"}, {24, "1234"}, {21, "90"}, {25, "45"}, {22, "LP"}, {26, "7"}});
  const auto lines = print::blockLines(form, print::PrintSettings{}, 1);
  // Counted from the end, because the shared lines close the block however many lines come before
  // them.
  const pc::Text& a = lines[lines.size() - 3];
  EXPECT_EQ(columnOf(a, "Quelle ....: ZDF"), 6u);
  EXPECT_EQ(a.substr(32, 6), "FSK : ");
  EXPECT_EQ(a.substr(38, 2), "16");
  EXPECT_EQ(a.substr(40, 1), " ");
  EXPECT_EQ(a.substr(41, 5), "Jahre");
  EXPECT_EQ(columnOf(a, "Kassette .: 1234"), 52u);
  const pc::Text& b = lines[lines.size() - 2];
  EXPECT_EQ(columnOf(b, "Film-Länge : 90"_cp), 6u);
  EXPECT_EQ(columnOf(b, "Start bei : 45"), 52u);
  const pc::Text& c = lines[lines.size() - 1];
  EXPECT_EQ(columnOf(c, "Rec-Modus .: LP"), 6u);
  EXPECT_EQ(columnOf(c, "Noch Frei : 7"), 52u);
  EXPECT_EQ(columnOf(c, "min"), 68u);
}

TEST(PrintLayout, SelectedGroupsPrintTheirLabelsEvenWhenEmptyAndCountAsSent) {
  tui::FormTables form;  // every field empty
  print::PrintSettings s;
  s.printFields.fill(false);
  s.printRecordNumbers = false;
  s.printFields[print::field::kCassette] = true;
  s.printFields[print::field::kActors] = true;
  const auto lines = print::blockLines(form, s, 1);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "     Darsteller : ");
  // Unselected neighbours become blanks, so the label keeps column 52 and the line its full width:
  // 51 + 12 + 15 = 78.
  EXPECT_EQ(lines[1], pc::Text(51, ' ') + "Kassette .: " + pc::Text(15, ' '));
  EXPECT_EQ(print::blockLineCount(form, s), 2);
  s.printFields.fill(false);
  EXPECT_TRUE(print::blockLines(form, s, 1).empty());
  EXPECT_EQ(print::blockLineCount(form, s), 0);
}

TEST(PrintLayout, PageNumberLine) {
  EXPECT_EQ(print::pageNumberLine(3), pc::Text(36, ' ') + "- 3 -");
  // The indent stays at 36 blanks; a longer number grows to the right.
  EXPECT_EQ(print::pageNumberLine(12), pc::Text(36, ' ') + "- 12 -");
}

}  // namespace
