// Deleting the current record in reading and found mode: the view afterwards, the refusal for
// the only record, and a FoundList that goes on naming the same records.
#include "browse/record_editing.h"
#include "tests/browse/browse_fixture.h"

namespace browse_test {
namespace {

namespace scan = pc::scan;

// Builds the expected control file: the header word, then one word per entry in position order. A
// deletion shortens the entries but leaves the header, so callers pass both separately.
std::string controlBytes(std::uint16_t header, const std::vector<std::uint16_t>& entries) {
  std::string out = word(header);
  for (std::uint16_t e : entries) out += word(e);
  return out;
}

// Takes positions in the control file, not physical film numbers. The list and both mode flags
// must be set before showFirstFound draws, because found mode needs a held list and leaves the
// current entry at index 1.
void enterFoundMode(Browser& b, const std::vector<std::uint16_t>& positions, std::uint8_t field = 3) {
  b.holdFoundList(positions, field);
  b.modes.readingMode = false;
  b.modes.foundMode = true;
  browse::showFirstFound(b.ws);
}

TEST_F(BrowseTest, DeleteInTheMiddleOfThePageShowsTheFollowingRecordOnTheLine) {
  Browser& b = open(Options{7, "j", {}});
  browse::showCurrentView(b.ws);
  b.press(scan::Down);
  b.press(scan::Down);
  const std::size_t datSize = b.dataFile().size();
  b.press(scan::Del);
  // The header stays 7 with only six entries left: deletion takes the number 3 out of the control
  // file and leaves the data file at its old size.
  EXPECT_EQ(b.controlFile(), controlBytes(7, {1, 2, 4, 5, 6, 7}));
  EXPECT_EQ(b.dataFile().size(), datSize);
  EXPECT_EQ(b.dataSet.currentPosition, 3);
  EXPECT_EQ(b.text(1, 6, 8), "Titel 4 ");
  EXPECT_EQ(b.text(1, 9, 8), "Titel 7 ");
  EXPECT_EQ(b.row(10), "");
  EXPECT_EQ(b.barLine(), 3);
  EXPECT_EQ(b.text(1, 25, 12), " Lesen 3/6 ║");
}

// No record follows the deleted one, so position 7 ceases to exist and the current position has to
// drop to 6. The page still starts at 1.
TEST_F(BrowseTest, DeleteTheLastRecordMovesTheBarUp) {
  Browser& b = open(Options{7, "j", {}});
  browse::showCurrentView(b.ws);
  b.press(scan::End);
  b.press(scan::Del);
  EXPECT_EQ(b.controlFile(), controlBytes(7, {1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(b.dataSet.currentPosition, 6);
  EXPECT_EQ(b.view.pageTop, 1);
  EXPECT_EQ(b.barLine(), 6);
  EXPECT_EQ(b.row(10), "");
  EXPECT_EQ(b.text(1, 25, 12), " Lesen 6/6 ║");
}

// A page holds 20 lines, so PgDn leaves film 21 alone on a page that starts at 21. After the
// deletion that start lies beyond the last record; the page must then start at 20 and hold only
// that record, not go back to 1.
TEST_F(BrowseTest, DeleteTheLastRecordOnLineOneStartsThePageWithTheNewLast) {
  Browser& b = open(Options{21, "j", {}});
  browse::showCurrentView(b.ws);
  b.press(scan::PgDn);
  ASSERT_EQ(b.view.pageTop, 21);
  b.press(scan::Del);
  EXPECT_EQ(b.dataSet.recordCount, 20);
  EXPECT_EQ(b.dataSet.currentPosition, 20);
  EXPECT_EQ(b.view.pageTop, 20);
  EXPECT_EQ(b.view.cursorRow, 1);
  EXPECT_EQ(b.text(1, 4, 8), "Titel 20");
  EXPECT_EQ(b.row(5), "");
  EXPECT_EQ(b.barLine(), 1);
  EXPECT_EQ(b.text(1, 25, 14), " Lesen 20/20 ║");
}

// The position stays at 2 while the record under it changes from film 2 to film 3, so the status
// reads 2/4.
TEST_F(BrowseTest, DeleteInBlockViewShowsTheFollowingRecord) {
  Browser& b = open(Options{5, "j", {}});
  b.modes.blockView = true;
  b.dataSet.currentPosition = 2;
  browse::showCurrentView(b.ws);
  b.press(scan::Del);
  EXPECT_EQ(b.text(15, 2, 8), "Titel 3 ");
  EXPECT_EQ(b.row(25), " Lesen 2/4 ║  F1 Hilfe  F3 Ändern  F6 Tabelle  F7 Anhängen");
}

// Reading mode asks first and refuses only after the yes. The script therefore needs two keys, "j"
// for the question and Enter for the message, and each key read leaves one shot.
TEST_F(BrowseTest, DeleteIsRefusedForTheOnlyRecordInReadingMode) {
  Browser& b = open(Options{1, "j <Enter>", {}});
  browse::showCurrentView(b.ws);
  const Cells before = b.cells();
  const std::string str = b.controlFile();
  b.press(scan::Del);
  ASSERT_EQ(b.shots.size(), 2u);
  EXPECT_TRUE(cellsContain(b.shots[0], "Diesen Datensatz wirklichh löschen ? [J/N]"));
  EXPECT_TRUE(cellsContain(b.shots[1], "Letzter Datensatz kann nicht gelöscht werden !!!"));
  EXPECT_TRUE(cellsContain(b.shots[1], " Achtung "));
  EXPECT_EQ(b.controlFile(), str);
  EXPECT_EQ(b.dataSet.recordCount, 1);
  // The question and the message must both give back the screen they covered.
  EXPECT_EQ(b.cells(), before);
}

// Found mode checks for the only record before asking, so a single Enter for the message is enough
// and one shot is taken.
TEST_F(BrowseTest, DeleteIsRefusedForTheOnlyRecordInFoundModeWithoutAQuestion) {
  Browser& b = open(Options{1, "<Enter>", {}});
  enterFoundMode(b, {1});
  const Cells before = b.cells();
  b.press(scan::Del);
  ASSERT_EQ(b.shots.size(), 1u);
  EXPECT_TRUE(cellsContain(b.shots[0], "Letzter Datensatz kann nicht gelöscht werden !!!"));
  EXPECT_FALSE(cellsContain(b.shots[0], "[J/N]"));
  EXPECT_TRUE(b.modes.foundMode);
  EXPECT_TRUE(b.found.held);
  EXPECT_EQ(b.dataSet.recordCount, 1);
  EXPECT_EQ(b.cells(), before);
}

// The positions in before and after are in list order, which need not be ascending. The entry and
// index values count from 1.
struct FoundDeletionCase {
  const char* name;
  std::uint8_t field;
  std::vector<std::uint16_t> before;
  int entry;  // the found index deleted
  std::vector<std::uint16_t> after;
  int index;  // foundIndex afterwards
};

class FoundDeletion : public BrowseTest, public ::testing::WithParamInterface<FoundDeletionCase> {};

// Deleting a position lowers every higher one by 1, so the numbers in the list have to change for
// it to go on meaning the same films. With {3, 7, 9} and entry 2 deleted, position 9 becomes 8,
// and entry(8) must still give film 9.
TEST_P(FoundDeletion, KeepsNamingTheSameRecords) {
  const FoundDeletionCase& c = GetParam();
  Browser& b = open(Options{12, "j", {}});
  enterFoundMode(b, c.before, c.field);
  // Found mode starts on entry 1, so entry - 1 presses reach the one to delete.
  for (int k = 1; k < c.entry; ++k) b.press(scan::Down);
  // The films the remaining entries named before the deletion.
  std::vector<std::uint16_t> films;
  // This has to run before Del, since afterwards the old positions lead to other films.
  for (std::size_t k = 0; k < c.before.size(); ++k)
    if (static_cast<int>(k) + 1 != c.entry) films.push_back(b.dataSet.entry(c.before[k]));
  b.press(scan::Del);
  EXPECT_EQ(b.foundEntries(), c.after);
  EXPECT_EQ(b.found.index, c.index);
  EXPECT_EQ(b.dataSet.recordCount, 11);
  for (std::size_t k = 0; k < c.after.size(); ++k) EXPECT_EQ(b.dataSet.entry(c.after[k]), films[k]) << k;
  // The page shows the remaining entries with the bar on the current one.
  for (std::size_t k = 0; k < c.after.size(); ++k)
    EXPECT_EQ(b.text(1, static_cast<int>(k) + 4, 9), "Titel " + std::to_string(films[k]) + std::string(3 - std::to_string(films[k]).size(), ' ')) << k;
  // The entries start on row 4, so the first free row is their count plus 4. The bar line equals
  // the found index only because these short lists fit on the first page.
  EXPECT_EQ(b.row(static_cast<int>(c.after.size()) + 4), "");
  EXPECT_EQ(b.barLine(), c.index);
  const std::string status = " Gefunden: " + std::to_string(c.index) + "/" + std::to_string(c.after.size());
  EXPECT_EQ(b.text(1, 25, static_cast<int>(status.size())), status);
}

// In the cassette order case position 3 leaves {9, 3, 7}; 9 and 7 each drop by one to {8, 6}, and
// the list is not sorted again. Deleting position 12 of 12 shifts nothing, so {2} stays as it is.
const FoundDeletionCase kFoundDeletions[] = {
    {"MiddleEntryOfAscendingList", 3, {3, 7, 9}, 2, {3, 8}, 2},
    {"MiddleEntryOfCassetteOrderList", 12, {9, 3, 7}, 2, {8, 6}, 2},
    {"FirstEntry", 3, {3, 7, 9}, 1, {6, 8}, 1},
    {"LastEntryMovesTheBarUp", 3, {3, 7, 9}, 3, {3, 7}, 2},
    {"EntryOfTheLastPosition", 3, {2, 12}, 2, {2}, 1},
};

// The case names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Cases, FoundDeletion, ::testing::ValuesIn(kFoundDeletions),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BrowseTest, FoundDeletionOfTheLastEntryOnLineOneStartsThePageWithTheNewLast) {
  Browser& b = open(Options{30, "j", {}});
  std::vector<std::uint16_t> positions;
  // Entry k holds position k + 5, so index and position cannot be confused: entry 20, the new last
  // one, is film 25.
  for (std::uint16_t p = 1; p <= 21; ++p) positions.push_back(static_cast<std::uint16_t>(p + 5));
  enterFoundMode(b, positions);
  b.press(scan::PgDn);
  ASSERT_EQ(b.view.pageTop, 21);
  ASSERT_EQ(b.found.index, 21);
  b.press(scan::Del);
  EXPECT_EQ(b.found.count, 20);
  EXPECT_EQ(b.found.index, 20);
  EXPECT_EQ(b.view.pageTop, 20);
  EXPECT_EQ(b.view.cursorRow, 1);
  EXPECT_EQ(b.text(1, 4, 8), "Titel 25");
  EXPECT_EQ(b.row(5), "");
  EXPECT_EQ(b.barLine(), 1);
  EXPECT_EQ(b.row(25), " Gefunden: 20/20    Gesucht: \"GENRE\"     Aktuelle DatensatzNr.: 25");
}

// Position 3 goes, and {7, 9} becomes {6, 8}. The block then shows film 7, while the status gives
// its new position, 6.
TEST_F(BrowseTest, FoundDeletionInBlockViewShowsTheFollowingEntry) {
  Browser& b = open(Options{12, "j", {}});
  b.modes.blockView = true;
  enterFoundMode(b, {3, 7, 9});
  b.press(scan::Del);
  EXPECT_EQ(b.foundEntries(), (std::vector<std::uint16_t>{6, 8}));
  EXPECT_EQ(b.text(15, 2, 8), "Titel 7 ");
  EXPECT_EQ(b.row(25), " Gefunden: 1/2    Gesucht: \"GENRE\"     Aktuelle DatensatzNr.: 6");
}

// An empty list cannot be browsed, so the deletion also ends found mode, frees the list and opens
// the reading page at the position kept from before, 4.
TEST_F(BrowseTest, DeletingTheOnlyFoundEntryReturnsToReadingMode) {
  Browser& b = open(Options{12, "j", {}});
  b.dataSet.currentPosition = 4;
  enterFoundMode(b, {7});
  // Measured while the list is held, so the later difference of 20000 bytes is the release of its
  // block.
  const std::uint32_t heapUsed = b.machine.heap.usedBytes();
  b.press(scan::Del);
  EXPECT_EQ(b.controlEntries(), (std::vector<std::uint16_t>{1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12}));
  EXPECT_TRUE(b.modes.readingMode);
  EXPECT_FALSE(b.modes.foundMode);
  EXPECT_TRUE(b.modes.menuRefreshNeeded);
  EXPECT_FALSE(b.found.held);
  EXPECT_EQ(b.machine.heap.usedBytes(), heapUsed - 20000);
  EXPECT_EQ(b.view.pageTop, 4);
  EXPECT_EQ(b.text(1, 4, 8), "Titel 4 ");
  EXPECT_EQ(b.barLine(), 1);
  EXPECT_EQ(b.row(25), " Lesen 4/11 ║  F1 Hilfe  F3 Ändern  F6 Block  F7 Anhängen");
  const Cells after = b.cells();
  // With no list held any more, F8 must neither switch modes nor redraw anything.
  b.press(scan::F8);
  EXPECT_TRUE(b.modes.readingMode);
  EXPECT_EQ(b.cells(), after);
}

// The reading position must stay a shown record when found mode deletes the last one.
TEST_F(BrowseTest, FoundDeletionOfTheLastPositionKeepsTheReadingPositionValid) {
  Browser& b = open(Options{5, "j", {}});
  b.dataSet.currentPosition = 5;
  // Entry 1 is position 5, the same record the reading position stands on. Deleting it leaves four
  // records, so 5 has to become 4, while the entry for position 2 keeps its number.
  enterFoundMode(b, {5, 2});
  b.press(scan::Del);
  EXPECT_EQ(b.dataSet.recordCount, 4);
  EXPECT_EQ(b.dataSet.currentPosition, 4);
  EXPECT_EQ(b.foundEntries(), (std::vector<std::uint16_t>{2}));
  b.press(scan::F8);
  EXPECT_EQ(b.text(1, 4, 8), "Titel 4 ");
  EXPECT_EQ(b.text(1, 25, 12), " Lesen 4/4 ║");
}

// A FoundList kept for F8 follows deletions and insertions made in reading mode.
TEST_F(BrowseTest, ReadingDeletionKeepsAHeldFoundListNamingItsRecords) {
  // The script holds one "j" for each of the two deletions.
  Browser& b = open(Options{9, "j j", {}});
  b.holdFoundList({2, 5, 7});
  browse::showCurrentView(b.ws);
  b.dataSet.currentPosition = 5;
  browse::showCurrentView(b.ws);
  b.press(scan::Del);  // film 5, itself found
  // Position 5 leaves the list and 7 becomes 6. The next deletion, at position 1, is not in the
  // list but still lowers both entries, to {1, 5}, which are films 2 and 7.
  EXPECT_EQ(b.foundEntries(), (std::vector<std::uint16_t>{2, 6}));
  b.dataSet.currentPosition = 1;
  browse::showCurrentView(b.ws);
  b.press(scan::Del);
  EXPECT_EQ(b.foundEntries(), (std::vector<std::uint16_t>{1, 5}));
  b.press(scan::F8);
  EXPECT_EQ(b.text(1, 4, 8), "Titel 2 ");
  EXPECT_EQ(b.text(1, 5, 8), "Titel 7 ");
  EXPECT_EQ(b.row(6), "");
}

// The only found record is deleted from reading mode. The list is released here too, and the
// status line has to be refreshed.
TEST_F(BrowseTest, ReadingDeletionOfEveryFoundRecordReleasesTheFoundList) {
  Browser& b = open(Options{9, "j", {}});
  b.holdFoundList({3});
  b.dataSet.currentPosition = 3;
  browse::showCurrentView(b.ws);
  b.press(scan::Del);
  EXPECT_FALSE(b.found.held);
  EXPECT_TRUE(b.modes.menuRefreshNeeded);
  EXPECT_NE(b.row(25).find("F7 Anhängen"), std::string::npos);
}

TEST_F(BrowseTest, ReadingInsertionKeepsAHeldFoundListNamingItsRecords) {
  Browser& b = open(Options{9, "Neu <Esc> j", {}});
  b.holdFoundList({2, 5, 3});
  b.dataSet.currentPosition = 3;
  browse::showCurrentView(b.ws);
  b.press(scan::Ins);
  // The new record takes position 3, so positions from 3 upwards rise by one: 5 becomes 6, 3
  // becomes 4, and 2 stays. The list keeps its order.
  EXPECT_EQ(b.foundEntries(), (std::vector<std::uint16_t>{2, 6, 4}));
  EXPECT_EQ(b.dataSet.entry(4), 3);
}

// The number typed is an index into the three found entries. Index 2 is position 9, and the page
// top counts found entries as well, so it becomes 2. The reading position stays at 1.
TEST_F(BrowseTest, ChooseByNumberInFoundModeTakesAFoundIndex) {
  Browser& b = open(Options{30, "2 <Enter>", {}});
  enterFoundMode(b, {4, 9, 17});
  b.press(scan::F4);
  ASSERT_EQ(b.shots.size(), 2u);
  EXPECT_TRUE(cellsContain(b.shots[0], "Bereich : 1 - 3"));
  EXPECT_EQ(b.found.index, 2);
  EXPECT_EQ(b.dataSet.currentPosition, 1);
  EXPECT_EQ(b.view.pageTop, 2);
  EXPECT_EQ(b.text(1, 4, 8), "Titel 9 ");
  EXPECT_EQ(b.text(1, 5, 8), "Titel 17");
  EXPECT_EQ(b.barLine(), 1);
  EXPECT_EQ(b.row(25), " Gefunden: 2/3    Gesucht: \"GENRE\"     Aktuelle DatensatzNr.: 9");
}

// Position 5 exists among the 30 records, but only three were found, so the number is refused and
// the view stays.
TEST_F(BrowseTest, ChooseByNumberInFoundModeRefusesNumbersBeyondTheFoundCount) {
  Browser& b = open(Options{30, "5 <Enter>", {}});
  enterFoundMode(b, {4, 9, 17});
  const Cells before = b.cells();
  b.press(scan::F4);
  EXPECT_EQ(b.found.index, 1);
  EXPECT_EQ(b.cells(), before);
}

}  // namespace
}  // namespace browse_test
