// The block view: the record form with its labels and values, its keys, and the switches
// between the views and the modes.
#include "tests/browse/browse_fixture.h"

namespace browse_test {
namespace {

namespace scan = pc::scan;

// Where each form line's text begins on the screen: (line, column, row).
struct Place {
  int line, column, row;
};
std::vector<Place> formPlaces() {
  std::vector<Place> places;
  for (int line = 1; line <= 22; ++line) places.push_back({line, 15, line + 1});
  places.push_back({23, 35, 21});
  places.push_back({24, 61, 21});
  places.push_back({25, 61, 22});
  places.push_back({26, 61, 23});
  return places;
}

// The block shows film p: all 26 fields at their places, white on black.
void expectBlockOf(const Browser& b, int p) {
  const auto fields = filmFields(p);
  for (const Place& place : formPlaces()) {
    const std::string& value = fields[static_cast<std::size_t>(place.line)];
    // The comparison covers as many cells as the value has characters. The film values are plain
    // ASCII, so their size in bytes is also their width on the screen.
    EXPECT_EQ(b.text(place.column, place.row, static_cast<int>(value.size())), value) << "line " << place.line;
    EXPECT_EQ(b.attr(place.column, place.row), 0x0F) << "line " << place.line;
  }
  // The form ends on row 23, so row 24 has to stay blank above the status line.
  EXPECT_EQ(b.row(24), "");
}

TEST_F(BrowseTest, BlockShowsLabelsAndAllFieldsOfTheRecord) {
  Browser& b = open(9);
  b.modes.blockView = true;
  // Film 5 makes the expected numbers easy to derive: the running time is 60 + 5 % 100 = 65, and
  // the other numeric fields come out as 5.
  b.dataSet.currentPosition = 5;
  browse::showCurrentView(b.ws);
  expectBlockOf(b, 5);
  EXPECT_EQ(b.text(1, 2, 14), " Titel .....: ");
  EXPECT_EQ(b.text(1, 3, 14), " Original ..: ");
  EXPECT_EQ(b.text(1, 4, 14), " Genre : ...: ");
  EXPECT_EQ(b.text(1, 5, 14), " Kurzinfo ..: ");
  EXPECT_EQ(b.text(1, 7, 14), " Kritik ....: ");
  EXPECT_EQ(b.text(1, 9, 14), " Land/Jahr  : ");
  EXPECT_EQ(b.text(1, 10, 14), " Regisseur .: ");
  EXPECT_EQ(b.text(1, 11, 14), " Darsteller : ");
  EXPECT_EQ(b.text(1, 21, 24), " Quelle ....: Q5        ");
  EXPECT_EQ(b.text(1, 22, 22), " Film-Länge : 65  min ");
  EXPECT_EQ(b.text(1, 23, 17), " Rec-Modus .: SP ");
  EXPECT_EQ(b.text(28, 21, 16), " FSK : 5  Jahre ");
  EXPECT_EQ(b.text(48, 21, 17), " Kassette .: 5   ");
  EXPECT_EQ(b.text(48, 22, 17), " Start bei : 5   ");
  EXPECT_EQ(b.text(48, 23, 20), " Noch frei : 5   min");
  EXPECT_EQ(b.attr(1, 2), 0x0F);
  // No found list is held here, so the line ends with F7; with a list held, F8 Gefunden stands in
  // that place.
  EXPECT_EQ(b.row(25), " Lesen 5/9 ║  F1 Hilfe  F3 Ändern  F6 Tabelle  F7 Anhängen");
}

struct BlockMoveCase {
  const char* name;
  int start;
  std::uint8_t key;
  int expected;  // 0: nothing happens
};

class BlockMoves : public BrowseTest, public ::testing::WithParamInterface<BlockMoveCase> {};

// A case with expected 0 demands that neither the screen nor the position changes; the others must
// show the new film and name it in the status line.
TEST_P(BlockMoves, StepToTheRecordExpected) {
  const BlockMoveCase& c = GetParam();
  Browser& b = open(9);
  b.modes.blockView = true;
  b.dataSet.currentPosition = static_cast<std::uint16_t>(c.start);
  browse::showCurrentView(b.ws);
  // The copy is taken after the first drawing, so a key that does nothing must leave exactly this
  // page, status line included.
  const Cells before = b.cells();
  b.press(c.key);
  if (c.expected == 0) {
    EXPECT_EQ(b.cells(), before);
    EXPECT_EQ(b.dataSet.currentPosition, c.start);
    return;
  }
  EXPECT_EQ(b.dataSet.currentPosition, c.expected);
  expectBlockOf(b, c.expected);
  const std::string status = " Lesen " + std::to_string(c.expected) + "/9 ║";
  // The double bar takes three bytes in UTF-8 but one cell on the screen, hence the 2 subtracted:
  // " Lesen 5/9 ║" has 14 bytes and fills 12 cells.
  EXPECT_EQ(b.text(1, 25, static_cast<int>(status.size()) - 2), status);
}

// Position 4 has neighbours on both sides, while 1 and 9 are the ends of the data set, where
// stepping further must not wrap around.
const BlockMoveCase kBlockMoves[] = {
    {"RightToTheNext", 4, scan::Right, 5},
    {"LeftToThePrevious", 4, scan::Left, 3},
    {"HomeToTheFirst", 4, scan::Home, 1},
    {"EndToTheLast", 4, scan::End, 9},
    {"RightOnTheLast", 9, scan::Right, 0},
    {"LeftOnTheFirst", 1, scan::Left, 0},
    {"HomeOnTheFirst", 1, scan::Home, 0},
    {"EndOnTheLast", 9, scan::End, 0},
    {"UpDoesNothing", 4, scan::Up, 0},
    {"DownDoesNothing", 4, scan::Down, 0},
    {"PageUpDoesNothing", 4, scan::PgUp, 0},
    {"PageDownDoesNothing", 4, scan::PgDn, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, BlockMoves, ::testing::ValuesIn(kBlockMoves),
                         [](const auto& info) { return std::string(info.param.name); });

// With 4, 9 and 17 in the list, Right must jump from film 4 to film 9 and not to film 5.
TEST_F(BrowseTest, FoundBlockStepsThroughTheFoundListOnly) {
  Browser& b = open(20);
  b.holdFoundList({4, 9, 17});
  b.modes.readingMode = false;
  b.modes.foundMode = true;
  b.modes.blockView = true;
  browse::showFirstFound(b.ws);
  expectBlockOf(b, 4);
  b.press(scan::Right);
  expectBlockOf(b, 9);
  b.press(scan::End);
  expectBlockOf(b, 17);
  // The index counts from 1, so 3 is the last of three entries; Right at this point must leave it
  // there.
  EXPECT_EQ(b.found.index, 3);
  EXPECT_EQ(b.row(25), " Gefunden: 3/3    Gesucht: \"GENRE\"     Aktuelle DatensatzNr.: 17");
  b.press(scan::Right);
  EXPECT_EQ(b.found.index, 3);
  // Moving through the found list leaves the reading position where the fixture put it, at 1.
  EXPECT_EQ(b.dataSet.currentPosition, 1);
}

TEST_F(BrowseTest, F6InReadingModeOpensTheTableAtTheCurrentRecordAndGoesBack) {
  Browser& b = open(30);
  b.modes.blockView = true;
  b.dataSet.currentPosition = 8;
  browse::showCurrentView(b.ws);
  b.press(scan::F6);
  EXPECT_FALSE(b.modes.blockView);
  EXPECT_TRUE(b.modes.menuRefreshNeeded);
  EXPECT_EQ(b.view.pageTop, 8);
  EXPECT_EQ(b.barLine(), 1);
  EXPECT_EQ(b.text(1, 4, 8), "Titel 8 ");
  EXPECT_EQ(b.text(1, 2, 41), "               Film-Titel               │");
  b.press(scan::Down);
  // Down has moved the bar from record 8 to 9, and the block must open at the bar, not at the
  // record it showed before.
  b.press(scan::F6);
  EXPECT_TRUE(b.modes.blockView);
  expectBlockOf(b, 9);
}

// The two Down keys lead from entry 1 to entry 3, film 17, and Left in the block steps back to
// entry 2, film 9. The table must then start at entry 2.
TEST_F(BrowseTest, F6InFoundModeKeepsTheFoundEntryAndTheStatusLine) {
  Browser& b = open(30);
  b.holdFoundList({4, 9, 17, 22});
  b.modes.readingMode = false;
  b.modes.foundMode = true;
  browse::showFirstFound(b.ws);
  b.press(scan::Down);
  b.press(scan::Down);
  b.press(scan::F6);
  EXPECT_TRUE(b.modes.blockView);
  expectBlockOf(b, 17);
  b.press(scan::Left);
  // The marker replaces the status text, so finding it again after F6 proves that the switch did
  // not rewrite row 25.
  browse::writeStatusLine(b.ws, 0, 0, "Marke");
  b.press(scan::F6);
  EXPECT_FALSE(b.modes.blockView);
  // In found mode the page top counts entries of the found list, not records: 2 means film 9.
  EXPECT_EQ(b.view.pageTop, 2);
  EXPECT_EQ(b.view.cursorRow, 1);
  EXPECT_EQ(b.barLine(), 1);
  EXPECT_EQ(b.text(1, 4, 8), "Titel 9 ");
  EXPECT_EQ(b.text(1, 5, 8), "Titel 17");
  EXPECT_EQ(b.text(1, 6, 8), "Titel 22");
  // Entries 2 to 4 fill rows 4 to 6, and the row after the last entry must be blank.
  EXPECT_EQ(b.row(7), "");
  EXPECT_EQ(b.row(25), "Marke");
}

TEST_F(BrowseTest, F8WithoutFoundListDoesNothing) {
  Browser& b = open(9);
  browse::showCurrentView(b.ws);
  const Cells before = b.cells();
  b.press(scan::F8);
  EXPECT_TRUE(b.modes.readingMode);
  EXPECT_FALSE(b.modes.foundMode);
  EXPECT_EQ(b.cells(), before);
  EXPECT_NE(b.row(25).find("F7 Anhängen"), std::string::npos);
}

TEST_F(BrowseTest, F8GoesToTheFirstFoundAndBackToTheReadingPosition) {
  Browser& b = open(30);
  b.holdFoundList({4, 9, 17});
  b.dataSet.currentPosition = 12;
  browse::showCurrentView(b.ws);
  // Reading moves from 12 to 13 first, so the return below has to come back to the latest
  // position, not to the one first drawn.
  b.press(scan::Down);
  b.press(scan::F8);
  EXPECT_TRUE(b.modes.foundMode);
  EXPECT_FALSE(b.modes.readingMode);
  EXPECT_TRUE(b.modes.menuRefreshNeeded);
  EXPECT_EQ(b.found.index, 1);
  EXPECT_EQ(b.text(1, 4, 8), "Titel 4 ");
  EXPECT_EQ(b.text(1, 6, 8), "Titel 17");
  EXPECT_EQ(b.barLine(), 1);
  EXPECT_EQ(b.row(25), " Gefunden: 1/3    Gesucht: \"GENRE\"     Aktuelle DatensatzNr.: 4");
  // This moves within the found list and must not shift the reading position of 13.
  b.press(scan::Down);
  b.press(scan::F8);
  EXPECT_TRUE(b.modes.readingMode);
  EXPECT_EQ(b.dataSet.currentPosition, 13);
  // The page is built anew with the reading position as its first line; before F8 it had been
  // drawn from position 12.
  EXPECT_EQ(b.view.pageTop, 13);
  EXPECT_EQ(b.text(1, 4, 8), "Titel 13");
  EXPECT_EQ(b.row(25), " Lesen 13/30 ║  F1 Hilfe  F3 Ändern  F6 Block  F8 Gefunden");
}

struct HelpCase {
  const char* name;
  bool found;
  bool block;
  int page;
};

class ViewHelp : public BrowseTest, public ::testing::WithParamInterface<HelpCase> {};

TEST_P(ViewHelp, F1ShowsThePageOfTheView) {
  const HelpCase& c = GetParam();
  // The scripted Esc closes the help page; without it the dialog would have no key to read.
  Browser& b = open(Options{9, "<Esc>", {}});
  if (c.found) {
    b.holdFoundList({2, 5});
    b.modes.readingMode = false;
    b.modes.foundMode = true;
  }
  b.modes.blockView = c.block;
  // Both flags must be set before this call, since the view drawn here is the one F1 is pressed in
  // and the one that must return afterwards.
  c.found ? browse::showFirstFound(b.ws) : browse::showCurrentView(b.ws);
  const Cells before = b.cells();
  b.press(scan::F1);
  // The fixture copies the screen when a scripted key arrives, before it is handled, so the one
  // Esc yields one picture with the help page still open.
  ASSERT_EQ(b.shots.size(), 1u);
  EXPECT_TRUE(cellsContain(b.shots[0], "Hilfeseite " + std::to_string(c.page) + " "));
  EXPECT_EQ(b.cells(), before);
}

// The page number is the character's code: ':' is 58, so the reading table must show "Hilfeseite
// 58 ".
const HelpCase kHelp[] = {
    {"ReadingTable", false, false, ':'},
    {"FoundTable", true, false, '<'},
    {"ReadingBlock", false, true, '9'},
    {"FoundBlock", true, true, ';'},
};

INSTANTIATE_TEST_SUITE_P(Cases, ViewHelp, ::testing::ValuesIn(kHelp),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BrowseTest, EmptyDeskFillsRowsTwoToTwentyFour) {
  Browser& b = open(2);
  // Rows 1 and 25 get a text beforehand, to show that the desk stops short of the menu row and the
  // status line.
  b.screen.writeAt(1, 1, 15, 0, "Menue");
  browse::writeStatusLine(b.ws, 0, 0, " Kein Datensatz aktiv");
  browse::drawEmptyDesk(b.ws);
  std::string shade;
  // The shade character is several bytes long in UTF-8, so the row is put together from 80 copies
  // of the string.
  for (int i = 0; i < 80; ++i) shade += "░";
  for (int row = 2; row <= 24; ++row) {
    EXPECT_EQ(b.text(1, row, 80), shade) << row;
    EXPECT_EQ(b.rowAttr(row), 0x07) << row;
  }
  EXPECT_EQ(b.text(1, 1, 5), "Menue");
  EXPECT_EQ(b.row(25), " Kein Datensatz aktiv");
}

}  // namespace
}  // namespace browse_test
