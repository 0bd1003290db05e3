// What the table view draws: the header and the columns of the three layouts, the title
// column switched by Ctrl+F, and the status line around layout changes.
#include "tests/browse/browse_fixture.h"

namespace browse_test {
namespace {

namespace scan = pc::scan;
// Ctrl+F arrives as a character, the code of the sixth letter, and so goes through pressChar and
// not through press, which takes scan codes.
constexpr std::uint8_t kCtrlF = 6;

// What one layout adds to the right of the title column. The header and the rule are given without
// the title part, which is the same in all three layouts.
struct LayoutCase {
  int layout;
  const char* header;
  const char* rule;
  // (screen column of the separator, text of film 12 behind it)
  std::vector<std::pair<int, std::string>> columns;
};

class TableLayouts : public BrowseTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(TableLayouts, HeaderAndColumnsSitWhereTheLayoutPutsThem) {
  const LayoutCase& c = GetParam();
  Browser& b = open(12);
  // The reading view opens with the current record on its first line, so film 12 stands in screen
  // row 4 with the bar on it.
  b.dataSet.currentPosition = 12;
  browse::showCurrentView(b.ws);
  // Layout 1 is the one at the start, so layout n takes n - 1 presses of cursor right.
  for (int i = 1; i < c.layout; ++i) b.press(scan::Right);
  ASSERT_EQ(b.view.tableLayout, c.layout);
  // The title column is 40 cells wide and its separator stands in column 41, where the first entry
  // of each layout's columns begins.
  EXPECT_EQ(b.row(2), std::string("               Film-Titel               │") + c.header);
  EXPECT_EQ(b.row(3), std::string("────────────────────────────────────────┼") + c.rule);
  // Film 12 on line 1: the title, then each separator followed by the field as stored, with
  // blanks where a field is shorter than its column.
  EXPECT_EQ(b.text(1, 4, 9), "Titel 12 ");
  // Column is the separator itself; the field's text starts one cell further right. The size of
  // the value in bytes serves as its width in cells, which holds as long as the values are plain
  // ASCII.
  for (const auto& [column, value] : c.columns) {
    EXPECT_EQ(b.text(column, 4, 1), "│") << column;
    EXPECT_EQ(b.text(column + 1, 4, static_cast<int>(value.size())), value) << column;
  }
  EXPECT_EQ(b.barLine(), 1);
}

// The separator columns follow from the widths. In layout 3 the fields take 10, 5, 3, 4 and 5
// cells, so from 41 the separators fall on 52, 58, 62, 67 and 73. Changing a width moves all the
// separators behind it. The trailing blanks in the values check that a short field is filled up.
const LayoutCase kLayouts[] = {
    {1, "      Genre         │    Land/Jahr", "────────────────────┼────────────────",
     {{41, "Genre 12"}, {62, "Land 12"}}},
    {2, "    Land/Jahr     │  Quelle  │Länge│FSK", "──────────────────┼──────────┼─────┼───",
     {{41, "Land 12   "}, {60, "Q12 "}, {71, "72 "}, {77, "12"}}},
    {3, "  Quelle  │Länge│FSK│Cass│Start│Frei", "──────────┼─────┼───┼────┼─────┼────",
     {{41, "Q12       "}, {52, "72   "}, {58, "12 "}, {62, "12  "}, {67, "12   "}, {73, "12"}}},
};

// The names given to the cases may hold only letters and digits, so the layout number is simply
// appended.
INSTANTIATE_TEST_SUITE_P(Cases, TableLayouts, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return "Layout" + std::to_string(info.param.layout); });

TEST_F(BrowseTest, LayoutThreeCassetteOfTwoCharactersLeavesTwoBlanksBeforeTheSeparator) {
  Browser& b = open(12);
  b.dataSet.currentPosition = 12;
  browse::showCurrentView(b.ws);
  b.press(scan::Right);
  b.press(scan::Right);
  // Six cells from the separator at 62 to the next one at 67: the column is four wide and "12"
  // fills two of them.
  EXPECT_EQ(b.text(62, 4, 6), "│12  │");
}

TEST_F(BrowseTest, LayoutGoesBackWithCursorLeft) {
  Browser& b = open(7);
  browse::showCurrentView(b.ws);
  b.press(scan::Right);
  b.press(scan::Right);
  // Two presses to the right reach layout 3, and one to the left returns to layout 2, whose header
  // and field must replace those of layout 3.
  b.press(scan::Left);
  EXPECT_EQ(b.view.tableLayout, 2);
  EXPECT_EQ(b.text(42, 2, 13), "    Land/Jahr");
  // Screen row 5 is the second line of the table, hence film 2.
  EXPECT_EQ(b.text(41, 5, 8), "│Land 2 ");
}

TEST_F(BrowseTest, CtrlFSwitchesTheTitleColumnAndKeepsTheStatusLine) {
  Browser& b = open(30);
  browse::showCurrentView(b.ws);
  b.press(scan::Down);
  b.press(scan::Down);
  // A marker instead of the real status line: if the key redrew row 25, the marker would be gone.
  browse::writeStatusLine(b.ws, 0, 0, "Marke");
  b.pressChar(kCtrlF);
  EXPECT_TRUE(b.view.showOriginalTitle);
  // The switch asks for the menu to be refreshed, unlike the keys that do nothing at a boundary.
  EXPECT_TRUE(b.modes.menuRefreshNeeded);
  EXPECT_EQ(b.text(1, 2, 41), "             Original-Titel             │");
  EXPECT_EQ(b.text(1, 4, 11), "Original 1 ");
  EXPECT_EQ(b.text(1, 23, 11), "Original 20");
  EXPECT_EQ(b.barLine(), 3);
  EXPECT_EQ(b.row(25), "Marke");

  b.pressChar(kCtrlF);
  EXPECT_FALSE(b.view.showOriginalTitle);
  EXPECT_EQ(b.text(1, 2, 41), "               Film-Titel               │");
  // The blank in column 8 matters: "Original 1" had its "l" there, and the shorter title must wipe
  // it out.
  EXPECT_EQ(b.text(1, 4, 8), "Titel 1 ");
}

TEST_F(BrowseTest, LayoutChangeKeepsTheReadingStatusLineAndTheBar) {
  Browser& b = open(30);
  browse::showCurrentView(b.ws);
  b.press(scan::Down);
  // In reading mode a layout change leaves row 25 alone, so the marker survives; found mode below
  // behaves differently.
  browse::writeStatusLine(b.ws, 0, 0, "Marke");
  b.press(scan::Right);
  EXPECT_EQ(b.row(25), "Marke");
  EXPECT_EQ(b.barLine(), 2);
}

TEST_F(BrowseTest, LayoutChangeRewritesTheFoundStatusLine) {
  Browser& b = open(30);
  b.holdFoundList({4, 9, 17});
  b.modes.readingMode = false;
  b.modes.foundMode = true;
  browse::showFirstFound(b.ws);
  // Moves to the second entry of the list, record 9, so the rewritten line can be told from the
  // one for the first record.
  b.press(scan::Down);
  browse::writeStatusLine(b.ws, 0, 0, "Marke");
  b.press(scan::Right);
  EXPECT_EQ(b.row(25), " Gefunden: 2/3    Gesucht: \"GENRE\"     Aktuelle DatensatzNr.: 9");
  EXPECT_EQ(b.barLine(), 2);
}

TEST_F(BrowseTest, ShortPageLeavesTheRowsBelowBlank) {
  Browser& b = open(7);
  browse::showCurrentView(b.ws);
  // Seven films fill rows 4 to 10. Rows 11 to 23 are unused lines of the table and row 24 lies
  // below its twenty lines; all must be blank in the normal colour.
  for (int row = 11; row <= 24; ++row) {
    EXPECT_EQ(b.row(row), "") << row;
    EXPECT_EQ(b.rowAttr(row), 0x0F) << row;
  }
  EXPECT_EQ(b.text(1, 10, 7), "Titel 7");
}

}  // namespace
}  // namespace browse_test
