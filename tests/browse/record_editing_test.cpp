// Changing, appending and inserting records in reading mode, and choosing one by number.
#include "browse/record_editing.h"
#include "tests/browse/browse_fixture.h"

namespace browse_test {
namespace {

namespace scan = pc::scan;

// The whole state a cancelled command must leave alone.
struct Snapshot {
  Cells cells;
  // The raw bytes of the data file and of the control file.
  std::string dat, str;
  std::vector<std::uint16_t> entries;
  std::uint16_t current, count, pageTop;
  std::uint8_t cursorRow, textAttr;
  pc::CursorPosition cursor;
  pc::CursorShape shape;
};

// The values are matched to the members of Snapshot by order alone, so a member that is added or
// moved there must be added or moved here too.
Snapshot snapshot(const Browser& b) {
  return {b.cells(),
          b.dataFile(),
          b.controlFile(),
          b.controlEntries(),
          b.dataSet.currentPosition,
          b.dataSet.recordCount,
          b.view.pageTop,
          b.view.cursorRow,
          b.crt.textAttr(),
          b.machine.video.cursorPosition(0),
          b.machine.video.cursorShape()};
}

// Takes a second snapshot and compares the two. The cells use ASSERT, so the first wrong one ends
// this function instead of reporting a whole screen of differences. Its index is printed as column
// and row from 1: cell 165 is 165 % 80 + 1 = 6 and 165 / 80 + 1 = 3.
void expectUnchanged(const Snapshot& before, const Browser& b) {
  const Snapshot after = snapshot(b);
  for (std::size_t i = 0; i < before.cells.size(); ++i)
    ASSERT_EQ(after.cells[i], before.cells[i]) << "cell " << i % 80 + 1 << "," << i / 80 + 1;
  // Compared as a plain truth value so that a failure does not print the whole binary file.
  EXPECT_TRUE(after.dat == before.dat);
  EXPECT_EQ(after.str, before.str);
  EXPECT_EQ(after.entries, before.entries);
  EXPECT_EQ(after.current, before.current);
  EXPECT_EQ(after.count, before.count);
  EXPECT_EQ(after.pageTop, before.pageTop);
  EXPECT_EQ(after.cursorRow, before.cursorRow);
  EXPECT_EQ(after.textAttr, before.textAttr);
  EXPECT_EQ(after.cursor.row, before.cursor.row);
  EXPECT_EQ(after.cursor.column, before.cursor.column);
  EXPECT_EQ(after.shape.startLine, before.shape.startLine);
}

// The two flags choose one of four starting views, key is the command under test, and keys is what
// is typed into the form or question it opens.
struct CancelCase {
  const char* name;
  bool found;
  bool block;
  std::uint8_t key;
  const char* keys;
};

class CancelledCommand : public BrowseTest, public ::testing::WithParamInterface<CancelCase> {};

// F3 Esc N, F7 Esc N, Einfg Esc N, Entf N and F4 Esc change nothing, on the screen or on disk.
TEST_P(CancelledCommand, LeavesEverythingAsBefore) {
  const CancelCase& c = GetParam();
  Browser& b = open(Options{30, c.keys, {}});
  // Found mode is entered from the reading view, whose drawing it builds on.
  browse::showCurrentView(b.ws);
  if (c.found) {
    // Four entries leave room for the two Down presses below, so the bar stands on entry 3 and not
    // at an end of the list.
    b.holdFoundList({3, 8, 12, 20});
    b.modes.readingMode = false;
    b.modes.foundMode = true;
  }
  // Set only after the table has been drawn once, so the view drawn next is the first to use the
  // block layout.
  b.modes.blockView = c.block;
  c.found ? browse::showFirstFound(b.ws) : browse::showCurrentView(b.ws);
  // Moves off the first record, so that a command that falls back to the start of the list is
  // noticed.
  if (!c.block) {
    b.press(scan::Down);
    b.press(scan::Down);
  } else {
    b.press(scan::Right);
  }
  // Set before the snapshot, so a command that changes the cursor shape for its input has to put
  // this one back.
  b.machine.video.setCursorShape(0x20, 0x20);
  const Snapshot before = snapshot(b);
  b.press(c.key);
  expectUnchanged(before, b);
}

// "<Esc> n" leaves the form and declines to save. Zero is below the range, which starts at 1, and
// so counts as a cancelled choice. The last two rows have no keys because F7 and Ins must do
// nothing in found mode, not even ask.
const CancelCase kCancelled[] = {
    {"ChangeInReadingTable", false, false, scan::F3, "<Esc> n"},
    {"ChangeInReadingBlock", false, true, scan::F3, "<Esc> n"},
    {"ChangeInFoundTable", true, false, scan::F3, "<Esc> n"},
    {"ChangeInFoundBlock", true, true, scan::F3, "<Esc> n"},
    {"ChangeAfterTypingInReadingTable", false, false, scan::F3, "abc <Down> xyz <Esc> n"},
    {"AppendInReadingTable", false, false, scan::F7, "Neu <Esc> n"},
    {"AppendInReadingBlock", false, true, scan::F7, "Neu <Esc> n"},
    {"InsertInReadingTable", false, false, scan::Ins, "Neu <Esc> n"},
    {"InsertInReadingBlock", false, true, scan::Ins, "Neu <Esc> n"},
    {"DeleteInReadingTable", false, false, scan::Del, "n"},
    {"DeleteInFoundBlock", true, true, scan::Del, "n"},
    {"ChooseWithEscInReadingTable", false, false, scan::F4, "<Esc>"},
    {"ChooseWithZeroInFoundBlock", true, true, scan::F4, "0 <Enter>"},
    {"AppendIsNoFoundModeKey", true, false, scan::F7, ""},
    {"InsertIsNoFoundModeKey", true, true, scan::Ins, ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, CancelledCommand, ::testing::ValuesIn(kCancelled),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BrowseTest, ChangeInTheTableShowsTheRecordFormWhileEditing) {
  Browser& b = open(Options{9, "<Esc> n", {}});
  browse::showCurrentView(b.ws);
  b.press(scan::Down);
  b.press(scan::F3);
  ASSERT_GE(b.shots.size(), 1u);
  // The screen at the moment the form waited for its first key.
  const Cells& editing = b.shots[0];
  EXPECT_EQ(cellsText(editing, 1, 2, 22), " Titel .....: Titel 2 ");
  // Cell indexes count from 0, so 80 + 0 is column 1 of row 2. The label " Titel .....: " fills 14
  // cells; the field runs from 80 + 14 to 80 + 53, which makes 40 cells.
  EXPECT_EQ(pc::cellAttr(editing[80 + 0]), 0x0F);    // label
  EXPECT_EQ(pc::cellAttr(editing[80 + 14]), 0x1F);   // the title field, white on blue
  EXPECT_EQ(pc::cellAttr(editing[80 + 53]), 0x1F);   // its 40th cell
  EXPECT_EQ(pc::cellAttr(editing[80 + 54]), 0x0F);   // behind it
  EXPECT_EQ(cellsText(editing, 1, 25, 45), " Datensatz ändern   F1 Hilfe  ESC Fertig     ");
  EXPECT_EQ(pc::cellAttr(editing[24 * 80 + 20]), 0x74);  // "F1" in red
}

// Typed text goes behind what the field already holds: "Titel 2" becomes "Titel 2X", and two lines
// further down "Genre 2" becomes "Genre 2Krimi".
TEST_F(BrowseTest, ChangeStoresTheEditedRecordOverItself) {
  Browser& b = open(Options{9, "X <Down> <Down> Krimi <Esc> j", {}});
  browse::showCurrentView(b.ws);
  b.press(scan::Down);
  const std::string datBefore = b.dataFile();
  b.press(scan::F3);
  EXPECT_EQ(b.storedField(2, store::kTitle), "Titel 2X");
  EXPECT_EQ(b.storedField(2, store::kGenre), "Genre 2Krimi");
  // The line that was only passed on the way keeps its text, the file does not grow, and the next
  // record is untouched.
  EXPECT_EQ(b.storedField(2, store::kDirector), "Regie 2");
  EXPECT_EQ(b.dataFile().size(), datBefore.size());
  EXPECT_EQ(b.storedField(3, store::kTitle), "Titel 3");
  EXPECT_EQ(b.text(1, 5, 9), "Titel 2X ");
  EXPECT_EQ(b.text(41, 5, 14), "│Genre 2Krimi ");
  EXPECT_EQ(b.barLine(), 2);
  EXPECT_EQ(b.row(25), " Lesen 2/9 ║  F1 Hilfe  F3 Ändern  F6 Block  F7 Anhängen");
}

TEST_F(BrowseTest, ChangeInFoundModeNamesThePhysicalRecordAndWritesIt) {
  // Positions 1..5 show the films 5, 4, 3, 2, 1; the found entry is position 2, film 4.
  Browser& b = open(Options{5, "Y <Esc> j", {5, 4, 3, 2, 1}});
  // Found entry 1 is position 2, and the control file leads from there to film 4.
  b.holdFoundList({2, 5});
  b.modes.readingMode = false;
  b.modes.foundMode = true;
  browse::showFirstFound(b.ws);
  b.press(scan::F3);
  ASSERT_GE(b.shots.size(), 1u);
  // The editing line names the physical number, 4, whereas the status line of found mode names the
  // position, 2.
  EXPECT_EQ(cellsText(b.shots[0], 1, 25, 40), " Datensatz Nr.:4 ändern      ESC Fertig ");
  EXPECT_EQ(b.storedField(4, store::kTitle), "Titel 4Y");
  // Film 2 would be the one overwritten if the position were used as a physical number.
  EXPECT_EQ(b.storedField(2, store::kTitle), "Titel 2");
  EXPECT_EQ(b.text(1, 4, 9), "Titel 4Y ");
  EXPECT_EQ(b.row(25), " Gefunden: 1/2    Gesucht: \"GENRE\"     Aktuelle DatensatzNr.: 2");
}

TEST_F(BrowseTest, ChangeInBlockViewStartsWithTheStoredTextsOfTheCurrentRecord) {
  Browser& b = open(Options{9, "<Esc> j", {}});
  b.modes.blockView = true;
  b.dataSet.currentPosition = 6;
  browse::showCurrentView(b.ws);
  // What a search that found nothing leaves behind: another record in the buffer, other
  // texts in the form.
  b.dataSet.readRecordAt(2);
  // With both the buffer and the form spoilt, F3 can only show film 6 if it reads the current
  // record again. Otherwise saving would write foreign texts over it.
  for (auto& line : b.form.lines) line = "fremd";
  b.press(scan::F3);
  const auto fields = filmFields(6);
  // Form lines are numbered from 1, so index 0 is left out of the comparison.
  for (int line = 1; line <= 26; ++line) EXPECT_EQ(b.form.lines[static_cast<std::size_t>(line)], fields[static_cast<std::size_t>(line)]) << line;
  ASSERT_GE(b.shots.size(), 1u);
  EXPECT_EQ(cellsText(b.shots[0], 15, 2, 7), "Titel 6");
  EXPECT_EQ(pc::cellAttr(b.shots[0][80 + 14]), 0x1F);
  EXPECT_EQ(cellsText(b.shots[0], 61, 23, 1), "6");
  EXPECT_EQ(pc::cellAttr(b.shots[0][22 * 80 + 60]), 0x1F);
  EXPECT_EQ(cellsText(b.shots[0], 1, 25, 20), " Datensatz ändern   ");
  // Saved unchanged: the record is the same.
  EXPECT_EQ(b.storedField(6, store::kActors1 + 9), "Darsteller 10 von 6");
  EXPECT_EQ(b.row(25), " Lesen 6/9 ║  F1 Hilfe  F3 Ändern  F6 Tabelle  F7 Anhängen");
}

// The bar is on position 5 when F7 is pressed. The new record becomes position 9 and opens a page
// of its own, although the old page had room for it.
TEST_F(BrowseTest, AppendInTableViewOpensThePageWithTheNewRecord) {
  Browser& b = open(Options{8, "Neu <Esc> j", {}});
  browse::showCurrentView(b.ws);
  for (int i = 0; i < 4; ++i) b.press(scan::Down);
  b.press(scan::F7);
  ASSERT_GE(b.shots.size(), 1u);
  EXPECT_EQ(cellsText(b.shots[0], 1, 25, 35), " Datensatz anhängen   ESC Fertig   ");
  EXPECT_EQ(cellsText(b.shots[0], 15, 2, 3), "   ");  // the form starts empty
  EXPECT_EQ(b.dataSet.recordCount, 9);
  EXPECT_EQ(b.dataSet.currentPosition, 9);
  // The file is one record size longer than its nine films, as physical numbers start at 1.
  EXPECT_EQ(b.dataFile().size(), 10 * store::kRecordSize);
  EXPECT_EQ(b.storedField(9, store::kTitle), "Neu");
  EXPECT_EQ(b.controlEntries(), (std::vector<std::uint16_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(b.view.pageTop, 9);
  EXPECT_EQ(b.text(1, 4, 4), "Neu ");
  EXPECT_EQ(b.row(5), "");
  EXPECT_EQ(b.barLine(), 1);
  EXPECT_EQ(b.row(25), " Lesen 9/9 ║  F1 Hilfe  F3 Ändern  F6 Block  F7 Anhängen");
}

TEST_F(BrowseTest, AppendInBlockViewShowsTheNewRecord) {
  Browser& b = open(Options{8, "Neu <Esc> j", {}});
  b.modes.blockView = true;
  b.dataSet.currentPosition = 5;
  browse::showCurrentView(b.ws);
  b.press(scan::F7);
  ASSERT_GE(b.shots.size(), 1u);
  // The 5 is the position that was current when F7 was pressed, not the number the new record will
  // get.
  EXPECT_EQ(cellsText(b.shots[0], 1, 25, 35), " Datensatz anhängen 5  ESC Fertig  ");
  EXPECT_EQ(b.dataSet.currentPosition, 9);
  EXPECT_EQ(b.text(1, 2, 17), " Titel .....: Neu");
  EXPECT_EQ(b.text(15, 3, 10), "          ");
  EXPECT_EQ(b.row(25), " Lesen 9/9 ║  F1 Hilfe  F3 Ändern  F6 Tabelle  F7 Anhängen");
}

// The new record is written at the end of the data file as number 31, and only the control file
// puts it at position 3. No stored film has to move.
TEST_F(BrowseTest, InsertOnLineThreePutsTheNewRecordThere) {
  Browser& b = open(Options{30, "Neu <Esc> j", {}});
  browse::showCurrentView(b.ws);
  b.press(scan::Down);
  b.press(scan::Down);
  b.press(scan::Ins);
  ASSERT_GE(b.shots.size(), 1u);
  EXPECT_EQ(cellsText(b.shots[0], 1, 25, 48), " Datensatz einfügen an Position 3  ESC Fertig   ");
  EXPECT_EQ(b.dataSet.recordCount, 31);
  EXPECT_EQ(b.dataSet.currentPosition, 3);
  // The vector counts from 0, so element 2 is position 3 and element 3 is the film that was pushed
  // down.
  EXPECT_EQ(b.controlEntries()[2], 31);
  EXPECT_EQ(b.controlEntries()[3], 3);
  EXPECT_EQ(b.text(1, 5, 8), "Titel 2 ");
  EXPECT_EQ(b.text(1, 6, 4), "Neu ");
  EXPECT_EQ(b.text(1, 7, 8), "Titel 3 ");
  // Row 23 is the twentieth and last list line. It shows position 20, which is film 19 now that
  // one record stands before it.
  EXPECT_EQ(b.text(1, 23, 8), "Titel 19");
  EXPECT_EQ(b.barLine(), 3);
  EXPECT_EQ(b.row(25), " Lesen 3/31 ║  F1 Hilfe  F3 Ändern  F6 Block  F7 Anhängen");
}

TEST_F(BrowseTest, InsertInBlockViewShowsTheNewRecordAtThePosition) {
  Browser& b = open(Options{5, "Neu <Esc> j", {}});
  b.modes.blockView = true;
  b.dataSet.currentPosition = 2;
  browse::showCurrentView(b.ws);
  b.press(scan::Ins);
  EXPECT_EQ(b.controlEntries(), (std::vector<std::uint16_t>{1, 6, 2, 3, 4, 5}));
  EXPECT_EQ(b.text(1, 2, 17), " Titel .....: Neu");
  EXPECT_EQ(b.row(25), " Lesen 2/6 ║  F1 Hilfe  F3 Ändern  F6 Tabelle  F7 Anhängen");
  // The record that stood at position 2 must now be the next one, at position 3.
  b.press(scan::Right);
  EXPECT_EQ(b.text(15, 2, 8), "Titel 2 ");
}

// The chosen record becomes the top of the page even near the end of the list. Position 50 then
// lies on row 50 - 37 + 4 = 17, and row 18 is empty.
TEST_F(BrowseTest, ChooseByNumberInTheTableOpensThePageWithIt) {
  Browser& b = open(Options{50, "37 <Enter>", {}});
  browse::showCurrentView(b.ws);
  b.press(scan::F4);
  ASSERT_GE(b.shots.size(), 1u);
  EXPECT_TRUE(cellsContain(b.shots[0], "Bitte Datensatznummer eingeben: "));
  EXPECT_TRUE(cellsContain(b.shots[0], " Zahl eingeben "));
  EXPECT_TRUE(cellsContain(b.shots[0], "Bereich : 1 - 50"));
  EXPECT_EQ(b.dataSet.currentPosition, 37);
  EXPECT_EQ(b.view.pageTop, 37);
  EXPECT_EQ(b.text(1, 4, 8), "Titel 37");
  EXPECT_EQ(b.text(1, 17, 8), "Titel 50");
  EXPECT_EQ(b.row(18), "");
  EXPECT_EQ(b.barLine(), 1);
  EXPECT_EQ(b.text(1, 25, 14), " Lesen 37/50 ║");
}

// The block view words its question differently from the table, and the chosen record replaces the
// one shown.
TEST_F(BrowseTest, ChooseByNumberInTheBlockAsksWithItsOwnPrompt) {
  Browser& b = open(Options{50, "8 <Enter>", {}});
  b.modes.blockView = true;
  browse::showCurrentView(b.ws);
  b.press(scan::F4);
  ASSERT_GE(b.shots.size(), 1u);
  EXPECT_TRUE(cellsContain(b.shots[0], "Gewünschte Datensatznummer: "));
  EXPECT_EQ(b.dataSet.currentPosition, 8);
  EXPECT_EQ(b.text(15, 2, 8), "Titel 8 ");
  EXPECT_EQ(b.text(1, 25, 13), " Lesen 8/50 ║");
}

struct HelpPageCase {
  const char* name;
  std::uint8_t key;
  const char* keys;
  std::size_t shot;  // the key read while the help page was up
  // Held as an int, so the character constants in the table are printed as their codes: '/' gives
  // page 47 and '4' gives page 52.
  int page;
};

class EditingHelp : public BrowseTest, public ::testing::WithParamInterface<HelpPageCase> {};

TEST_P(EditingHelp, ShowsItsHelpPage) {
  const HelpPageCase& c = GetParam();
  // A single film is enough for every case and is what makes the deletion end in the refusal
  // message.
  Browser& b = open(Options{1, c.keys, {}});
  browse::showCurrentView(b.ws);
  b.press(c.key);
  // Stops before the index below could run past the shots taken.
  ASSERT_GT(b.shots.size(), c.shot);
  // The space after the number keeps page 4 from matching page 47.
  EXPECT_TRUE(cellsContain(b.shots[c.shot], "Hilfeseite " + std::to_string(c.page) + " "));
}

// Shots count from 0, one for each key read. For "<Esc> <F1> <Esc> n" shot 0 is the form, shot 1
// the question and shot 2 the help page opened over it. The remaining keys close the help and then
// the command.
const HelpPageCase kEditingHelp[] = {
    {"RecordForm", scan::F3, "<F1> <Esc> <Esc> n", 1, '/'},
    {"SaveChanges", scan::F3, "<Esc> <F1> <Esc> n", 2, 18},
    {"SaveNewRecord", scan::F7, "<Esc> <F1> <Esc> n", 2, 21},
    {"DeleteQuestion", scan::Del, "<F1> <Esc> n", 1, 20},
    {"OnlyRecordCannotBeDeleted", scan::Del, "j <F1> <Esc> <Enter>", 2, 4},
    {"ChooseByNumber", scan::F4, "<F1> <Esc> <Esc>", 1, '4'},
};

INSTANTIATE_TEST_SUITE_P(Cases, EditingHelp, ::testing::ValuesIn(kEditingHelp),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace browse_test
