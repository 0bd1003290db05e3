// Moving through the table view: the bar, the page and the current record after each key.
#include <vector>

#include "tests/browse/browse_fixture.h"

namespace browse_test {
namespace {

namespace scan = pc::scan;

// Checks everything the table shows for a page from `top` with the bar on `line`: each line
// names its film, lines behind the last record and row 24 are blank, the bar is on `line`
// only, and the status line names the current record.
void expectTable(const Browser& b, int top, int line) {
  // The table has 20 lines in screen rows 4 to 23, so line k is in row k + 3 and shows record top
  // + k - 1. Callers must pass a line that holds a record, or the current number worked out below
  // would lie beyond the last one.
  const int n = b.dataSet.recordCount;
  for (int k = 1; k <= 20; ++k) {
    const int p = top + k - 1;
    if (p <= n)
      EXPECT_EQ(b.text(1, k + 3, 40).substr(0, titleOf(p).size()), titleOf(p)) << "line " << k;
    else
      EXPECT_EQ(b.row(k + 3), "") << "line " << k;
  }
  EXPECT_EQ(b.row(24), "");
  EXPECT_EQ(b.barLine(), line);
  EXPECT_EQ(b.view.pageTop, top);
  EXPECT_EQ(b.view.cursorRow, line);
  const int current = top + line - 1;
  EXPECT_EQ(b.dataSet.currentPosition, current);
  const std::string numbers = " Lesen " + std::to_string(current) + "/" + std::to_string(n) + " ║";
  // "║" takes three bytes in UTF-8 but one cell on the screen, so the width to read is the size
  // less 2.
  EXPECT_EQ(b.text(1, 25, static_cast<int>(numbers.size()) - 2), numbers);
}

struct NavigationCase {
  const char* name;
  int films;
  std::vector<std::uint8_t> keys;
  int top, line;
};

class TableNavigation : public BrowseTest, public ::testing::WithParamInterface<NavigationCase> {};

TEST_P(TableNavigation, EndsOnThePageAndLineExpected) {
  const NavigationCase& c = GetParam();
  Browser& b = open(c.films);
  browse::showCurrentView(b.ws);
  for (std::uint8_t k : c.keys) b.press(k);
  expectTable(b, c.top, c.line);
}

// Builds a key sequence: the same key the given number of times, then the keys of the second list.
// repeat(scan::Down, 4, {scan::PgDn}) gives four times Down and one PgDn.
std::vector<std::uint8_t> repeat(std::uint8_t key, int times, std::vector<std::uint8_t> then = {}) {
  // The parentheses are needed: they choose the constructor taking a count and a value, where
  // braces would try to list two elements.
  std::vector<std::uint8_t> keys(static_cast<std::size_t>(times), key);
  keys.insert(keys.end(), then.begin(), then.end());
  return keys;
}

const NavigationCase kNavigation[] = {
    {"SevenShowsAllOnOnePage", 7, {}, 1, 1},
    {"SevenEndGoesToLineSeven", 7, {scan::End}, 1, 7},
    {"SevenDownStopsAtTheLast", 7, repeat(scan::Down, 9), 1, 7},
    {"SevenPageDownDoesNothing", 7, {scan::Down, scan::PgDn}, 1, 2},
    {"SevenHomeFromTheLast", 7, {scan::End, scan::Home}, 1, 1},
    {"SevenUpOnTheFirstLineOfTheFirstPage", 7, {scan::Up, scan::PgUp}, 1, 1},
    {"TwentyOnePageDownShowsOnlyTheLast", 21, {scan::Down, scan::PgDn}, 21, 1},
    {"TwentyOneDownFromLineTwentyScrolls", 21, repeat(scan::Down, 20), 2, 20},
    {"TwentyOneUpFromLineOneScrollsBack", 21, repeat(scan::Down, 20, {scan::Home, scan::Up}), 1, 1},
    {"ThirtyPageDownFromLineFive", 30, repeat(scan::Down, 4, {scan::PgDn}), 21, 1},
    {"ThirtyPageDownThenUp", 30, repeat(scan::Down, 4, {scan::PgDn, scan::PgUp}), 1, 1},
    {"ThirtyEndOnTheShortLastPage", 30, {scan::PgDn, scan::End}, 21, 10},
    {"FiftyPageDownKeepsTheLine", 50, repeat(scan::Down, 4, {scan::PgDn}), 21, 5},
    {"FiftyPageDownThenEnd", 50, repeat(scan::Down, 4, {scan::PgDn, scan::End}), 21, 20},
    {"FiftyTwoPageDownsReachTheLastPage", 50, repeat(scan::Down, 4, {scan::PgDn, scan::PgDn}), 41, 1},
    {"FiftyEndOnLineTwentyDoesNothingMore", 50, {scan::End, scan::End}, 1, 20},
    {"FiftyPageUpFromAScrolledPageGoesToTheTop", 50, repeat(scan::Down, 24, {scan::PgUp}), 1, 20},
    {"SixtyPageUpByTwentyKeepsTheLine", 60, repeat(scan::Down, 29, {scan::PgDn, scan::PgUp}), 11, 20},
    {"TenThousandPageDownsEndOnTheLastPage", 10000, repeat(scan::PgDn, 600), 9981, 1},
    {"TenThousandEndOnTheLastPage", 10000, repeat(scan::PgDn, 600, {scan::End}), 9981, 20},
    {"TenThousandDownAtTheLastRecordDoesNothing", 10000, repeat(scan::PgDn, 600, {scan::End, scan::Down}), 9981, 20},
};

INSTANTIATE_TEST_SUITE_P(Cases, TableNavigation, ::testing::ValuesIn(kNavigation),
                         [](const auto& info) { return std::string(info.param.name); });

// Keys at a boundary leave the screen, the view state and the current record as they were.
struct BoundaryCase {
  // The keys in before lead to the boundary; key is the one that must then have no effect.
  const char* name;
  int films;
  std::vector<std::uint8_t> before;
  std::uint8_t key;
};

class TableBoundary : public BrowseTest, public ::testing::WithParamInterface<BoundaryCase> {};

TEST_P(TableBoundary, KeyDoesNothing) {
  const BoundaryCase& c = GetParam();
  Browser& b = open(c.films);
  browse::showCurrentView(b.ws);
  for (std::uint8_t k : c.before) b.press(k);
  // Takes the screen and copies the view state and the current record after the keys that lead to
  // the boundary, so that only the effect of the last key is compared.
  const Cells before = b.cells();
  const browse::ViewState view = b.view;
  const auto current = b.dataSet.currentPosition;
  b.press(c.key);
  EXPECT_EQ(b.cells(), before);
  EXPECT_EQ(b.view.pageTop, view.pageTop);
  EXPECT_EQ(b.view.cursorRow, view.cursorRow);
  EXPECT_EQ(b.view.tableLayout, view.tableLayout);
  EXPECT_EQ(b.dataSet.currentPosition, current);
  EXPECT_FALSE(b.modes.menuRefreshNeeded);
}

const BoundaryCase kBoundaries[] = {
    {"HomeOnLineOne", 30, {}, scan::Home},
    {"UpAtTheTop", 30, {}, scan::Up},
    {"PageUpOnTheFirstPage", 30, {scan::Down}, scan::PgUp},
    {"DownOnTheLastRecord", 7, {scan::End}, scan::Down},
    {"EndOnTheLastLineOfAShortPage", 7, {scan::End}, scan::End},
    {"EndOnLineTwenty", 30, {scan::End}, scan::End},
    {"PageDownOnTheLastPage", 30, {scan::PgDn}, scan::PgDn},
    {"PageDownWithOnePage", 20, {}, scan::PgDn},
    {"LeftInLayoutOne", 7, {}, scan::Left},
    {"RightInLayoutThree", 7, {scan::Right, scan::Right}, scan::Right},
    {"AnUnlistedKey", 7, {}, scan::F2},
    {"F10IsNoViewKey", 7, {}, scan::F10},
};

INSTANTIATE_TEST_SUITE_P(Cases, TableBoundary, ::testing::ValuesIn(kBoundaries),
                         [](const auto& info) { return std::string(info.param.name); });

// Stepping over the page border scrolls the rows and draws only the new line.
TEST_F(BrowseTest, DownOnLineTwentyScrollsTheRowsUpByOne) {
  Browser& b = open(30);
  browse::showCurrentView(b.ws);
  for (int i = 0; i < 19; ++i) b.press(scan::Down);
  const Cells before = b.cells();
  b.press(scan::Down);
  const Cells after = b.cells();
  // Rows 4..22 now hold what rows 5..23 held (characters; the bar moved with its line and
  // was switched off before the scroll).
  for (int row = 4; row <= 22; ++row)
    for (int column = 1; column <= 80; ++column) {
      // Cells are numbered from 0 row by row, 80 to a row, while rows and columns count from 1.
      // Adding 80 to the index gives the cell one row lower.
      const auto i = static_cast<std::size_t>((row - 1) * 80 + column - 1);
      EXPECT_EQ(pc::cellChar(after[i]), pc::cellChar(before[i + 80])) << column << "," << row;
      // All these rows must have the normal colour; a bar scrolled along with its line would leave
      // a coloured strip in row 22.
      EXPECT_EQ(pc::cellAttr(after[i]), 0x0F) << column << "," << row;
    }
  EXPECT_EQ(b.text(1, 23, 8), "Titel 21");
  EXPECT_EQ(b.barLine(), 20);
}

TEST_F(BrowseTest, UpOnLineOneScrollsTheRowsDownByOne) {
  Browser& b = open(30);
  browse::showCurrentView(b.ws);
  for (int i = 0; i < 22; ++i) b.press(scan::Down);  // page 4..23, bar on line 20
  b.press(scan::Home);
  ASSERT_EQ(b.view.pageTop, 4);
  b.press(scan::Up);
  EXPECT_EQ(b.text(1, 4, 7), "Titel 3");
  EXPECT_EQ(b.text(1, 5, 7), "Titel 4");
  EXPECT_EQ(b.text(1, 23, 8), "Titel 22");
  // The page is now 3 to 22, and film 23 has dropped off the bottom. Row 24 must stay blank, so
  // the scroll may not reach beyond row 23.
  EXPECT_EQ(b.row(24), "");
  EXPECT_EQ(b.barLine(), 1);
  EXPECT_EQ(b.dataSet.currentPosition, 3);
}

// The table follows NAME.STR's order, not the order of the data file.
TEST_F(BrowseTest, TableShowsTheRecordsInControlFileOrder) {
  // The third value is the order of the control file: data record 3 is shown first, then 1 and 2.
  Browser& b = open(Options{3, "", {3, 1, 2}});
  browse::showCurrentView(b.ws);
  EXPECT_EQ(b.text(1, 4, 7), "Titel 3");
  EXPECT_EQ(b.text(1, 5, 7), "Titel 1");
  EXPECT_EQ(b.text(1, 6, 7), "Titel 2");
}

TEST_F(BrowseTest, ReadingViewOpensWithTheCurrentRecordOnTheFirstLine) {
  Browser& b = open(30);
  b.dataSet.currentPosition = 12;
  browse::showCurrentView(b.ws);
  expectTable(b, 12, 1);
}

}  // namespace
}  // namespace browse_test
