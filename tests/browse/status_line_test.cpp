// The status line on row 25: marks, the "$" expansion, the cut, and the texts of the modes.
#include "tests/browse/browse_fixture.h"

namespace browse_test {
namespace {

namespace scan = pc::scan;
using namespace pc::literals;

// Text attributes with the same grey background: black for plain text, red for the parts between @
// marks.
constexpr std::uint8_t kPlain = 0x70;
constexpr std::uint8_t kRed = 0x74;

// The columns of row 25 that are red, as a string of 'r' and '.' for the first `width` cells.
std::string redCells(const Browser& b, int width) {
  // A cell in neither colour becomes '?', so a wrong attribute makes the comparison fail instead
  // of passing for plain.
  std::string out;
  for (int c = 1; c <= width; ++c) out += b.attr(c, 25) == kRed ? 'r' : (b.attr(c, 25) == kPlain ? '.' : '?');
  return out;
}

TEST_F(BrowseTest, ReadingStatusOfRecordTwelveOfThreeHundredForty) {
  Browser& b = open(340);
  b.dataSet.currentPosition = 12;
  browse::showModeStatus(b.ws);
  const std::string expected = " Lesen 12/340 ║  F1 Hilfe  F3 Ändern  F6 Block  F7 Anhängen";
  EXPECT_EQ(b.row(25), expected);
  // Red falls on the key names only. The first pair is columns 18 and 19, the F1 behind the 17
  // cells of " Lesen 12/340 ║  ".
  EXPECT_EQ(redCells(b, 60), ".................rr........rr.........rr........rr..........");
  // Behind the text the row is filled up to column 80 in the plain colour.
  for (int c = 60; c <= 80; ++c) EXPECT_EQ(b.attr(c, 25), kPlain) << c;
}

// One combination of view and found list with the whole row 25 it must give.
struct ModeStatusCase {
  bool blockView;
  bool foundListHeld;
  const char* expected;
};

class ReadingStatus : public BrowseTest, public ::testing::WithParamInterface<ModeStatusCase> {};

TEST_P(ReadingStatus, NamesTheViewAndOffersF8OnlyWithAFoundList) {
  const ModeStatusCase& c = GetParam();
  Browser& b = open(9);
  b.dataSet.currentPosition = 4;
  b.modes.blockView = c.blockView;
  if (c.foundListHeld) b.holdFoundList({2});
  browse::showModeStatus(b.ws);
  EXPECT_EQ(b.row(25), c.expected);
}

// F6 names the view it switches to, so block view offers "Tabelle" and the table offers "Block". A
// held found list replaces F7 by F8 at the same place; the two do not appear together.
const ModeStatusCase kReadingStatus[] = {
    {true, true, " Lesen 4/9 ║  F1 Hilfe  F3 Ändern  F6 Tabelle  F8 Gefunden"},
    {true, false, " Lesen 4/9 ║  F1 Hilfe  F3 Ändern  F6 Tabelle  F7 Anhängen"},
    {false, true, " Lesen 4/9 ║  F1 Hilfe  F3 Ändern  F6 Block  F8 Gefunden"},
    {false, false, " Lesen 4/9 ║  F1 Hilfe  F3 Ändern  F6 Block  F7 Anhängen"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ReadingStatus, ::testing::ValuesIn(kReadingStatus));

TEST_F(BrowseTest, DollarTextOfEightyVisibleCharactersIsCutToSixtyNineBeforeTheExpansion) {
  Browser& b = open(2);
  // 30 + 1 + 49 = 80 characters, with the "$" counted as one. The cut to 69 leaves 38 of the B,
  // and only then does "$" grow to the five characters of "1/2 ║".
  const std::string text = std::string(30, 'A') + "$" + std::string(49, 'B');
  browse::writeStatusLine(b.ws, 1, 2, text);
  EXPECT_EQ(b.row(25), std::string(30, 'A') + "1/2 ║" + std::string(38, 'B'));
}

TEST_F(BrowseTest, MarksDoNotCountTowardsTheCut) {
  Browser& b = open(2);
  // The string is 81 characters long, two of them marks. The other 79 are cut to 69: ten A, the
  // "$" and 58 B. Counting the marks would cost two more B.
  const std::string text = "@" + std::string(10, 'A') + "@$" + std::string(68, 'B');
  browse::writeStatusLine(b.ws, 7, 8, text);
  EXPECT_EQ(b.row(25), std::string(10, 'A') + "7/8 ║" + std::string(58, 'B'));
  // The second mark ends the red, so the number put in for "$" at column 11 is plain.
  EXPECT_EQ(redCells(b, 11), "rrrrrrrrrr.");
}

TEST_F(BrowseTest, TextWithoutDollarIsCutToSeventyNineCharacters) {
  Browser& b = open(2);
  browse::writeStatusLine(b.ws, 1, 2, std::string(100, 'x'));
  // Column 80 stays blank when there is no "$" in the text.
  EXPECT_EQ(b.text(1, 25, 80), std::string(79, 'x') + " ");
}

TEST_F(BrowseTest, ExpansionBeyondColumnEightyIsCutAndNeverScrolls) {
  Browser& b = open(2);
  browse::showCurrentView(b.ws);
  const Cells before = b.cells();
  // The cut to 69 leaves "$" and 68 C. "10000/10000 ║" takes 13 cells, which makes 81, so the last
  // C has no room and 67 remain.
  browse::writeStatusLine(b.ws, 10000, 10000, "$" + std::string(75, 'C'));
  EXPECT_EQ(b.text(1, 25, 80), "10000/10000 ║" + std::string(67, 'C'));
  const Cells after = b.cells();
  // Compares the 24 rows above the status line; a scroll caused by writing in the last cell would
  // move them.
  for (int i = 0; i < 24 * 80; ++i) ASSERT_EQ(after[static_cast<std::size_t>(i)], before[static_cast<std::size_t>(i)]) << i;
}

TEST_F(BrowseTest, StatusLineLeavesCursorAndColoursAsTheyWere) {
  Browser& b = open(2);
  // A colour and a cursor position that the status line does not use itself, so that either one
  // shows if it is not put back.
  b.crt.setTextAttr(0x1E);
  b.machine.video.setCursorPosition(0, 9, 33);
  browse::writeStatusLine(b.ws, 3, 4, " Lesen $ @F1@");
  EXPECT_EQ(b.crt.textAttr(), 0x1E);
  EXPECT_EQ(b.machine.video.cursorPosition(0).row, 9);
  EXPECT_EQ(b.machine.video.cursorPosition(0).column, 33);
  // " Lesen 3/4 ║ " fills 13 cells, which puts the marked F1 at column 14.
  EXPECT_EQ(b.attr(14, 25), kRed);
  EXPECT_EQ(b.attr(80, 25), kPlain);
}

TEST_F(BrowseTest, OddMarksLeaveTheRestRed) {
  Browser& b = open(2);
  browse::writeStatusLine(b.ws, 0, 0, "ab@cd");
  // The fifth cell is plain: an unclosed mark colours the text to its end, but not the blanks that
  // fill the row.
  EXPECT_EQ(redCells(b, 5), "..rr.");
}

TEST_F(BrowseTest, FoundStatusNamesTheSearchTextAndTheReadingPosition) {
  Browser& b = open(40);
  b.holdFoundList({3, 7, 31}, 3, "KRIMI");
  // The found status is written only in found mode, so the test switches both flags by hand before
  // asking for it.
  b.modes.readingMode = false;
  b.modes.foundMode = true;
  // The index counts from 1 within the found list, so 3 picks the last entry, record 31.
  b.found.index = 3;
  browse::showModeStatus(b.ws);
  EXPECT_EQ(b.row(25), " Gefunden: 3/3    Gesucht: \"KRIMI\"     Aktuelle DatensatzNr.: 31");
}

TEST_F(BrowseTest, FoundStatusAfterTheSearchOverAllRemainingTimes) {
  Browser& b = open(40);
  // Field 12 is the search over all remaining times. It has no search text, and the status names
  // the search in words instead. The list is not ascending, and its order is kept: index 1 is
  // record 9.
  b.holdFoundList({9, 3, 7}, 12, "");
  b.modes.readingMode = false;
  b.modes.foundMode = true;
  b.found.index = 1;
  browse::showModeStatus(b.ws);
  EXPECT_EQ(b.row(25), " Gefunden: 1/3  \"Letzte Filme auf Cassette\"   Aktuelle DatensatzNr.: 9");
}

TEST_F(BrowseTest, BlockStepAfterTheRemainingTimesSearchWritesTheSearchedVariant) {
  Browser& b = open(40);
  b.holdFoundList({9, 3, 7}, 12, "");
  b.modes.readingMode = false;
  b.modes.foundMode = true;
  b.modes.blockView = true;
  // The first record is shown with the special wording for field 12, but a step with cursor right
  // in block view writes the usual "Gesucht" with an empty text. The two texts differ, so merging
  // them into one changes what this test pins down.
  browse::showFirstFound(b.ws);
  EXPECT_EQ(b.row(25), " Gefunden: 1/3  \"Letzte Filme auf Cassette\"   Aktuelle DatensatzNr.: 9");
  b.press(scan::Right);
  EXPECT_EQ(b.row(25), " Gefunden: 2/3    Gesucht: \"\"     Aktuelle DatensatzNr.: 3");
}

TEST_F(BrowseTest, NoStatusLineWithoutAMode) {
  Browser& b = open(2);
  // The marker must still be there afterwards: with both modes off nothing is written, and the row
  // is not cleared either.
  browse::writeStatusLine(b.ws, 0, 0, "Marke");
  b.modes.readingMode = false;
  b.modes.foundMode = false;
  browse::showModeStatus(b.ws);
  EXPECT_EQ(b.row(25), "Marke");
}

}  // namespace
}  // namespace browse_test
