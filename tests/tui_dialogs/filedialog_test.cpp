// The file selection dialog: the list, scrolling, the save form's name field, and
// findFileSize.
#include "tui/filedialog.h"

#include <gtest/gtest.h>

#include "tests/tui_dialogs/rig.h"
#include "tests/tui_dialogs/temp_directory.h"
#include "tui/directory_list.h"

namespace dialogs_test {
namespace {

using namespace pc::literals;
using pc::Text;

// A blank precedes each key, so several results can be joined into one key script. Zero times
// gives an empty string, which tests starting on the first entry rely on.
std::string repeat(const std::string& key, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += " " + key;
  return out;
}

// The list as the dialog will read it, for the expected names and their order.
tui::DirectoryList listing(Rig& rig, std::string_view mask = "*.DAT") {
  tui::DirectoryList list;
  tui::readDirectory(rig.machine->dos, mask, 0x3F, list);
  return list;
}

// Moments give their text in UTF-8, while the directory list holds code page 437, so expected
// names are converted before comparing.
std::string utf8(std::string_view cp437) { return pc::cp437ToUtf8(cp437); }

// The width is set before the conversion because in code page 437 one byte is one screen cell; in
// UTF-8 an umlaut would count twice. A longer text is cut to the width.
std::string padded(std::string_view cp437, std::size_t width) {
  std::string s(cp437);
  s.resize(width, ' ');
  return utf8(s);
}

// The name column of a list row.
std::string nameOnRow(const Moment& m, int row) { return m.text(15, row, 13); }

// The bar covers columns 14 to 66 and leaves the list's edge columns 13 and 67 in the normal
// colour. The ASSERT stops at the first wrong cell but leaves only this helper; the calling test
// goes on.
void expectBarOn(const Moment& m, int row) {
  EXPECT_EQ(m.attr(13, row), 0x1F) << row;
  for (int c = 14; c <= 66; ++c) ASSERT_EQ(m.attr(c, row), 0x4F) << c << "," << row;
  EXPECT_EQ(m.attr(67, row), 0x1F) << row;
}

TEST(FileDialog, SixteenFilesScrollOneEntryAtATime) {
  TempDirectory dir;
  for (int i = 1; i <= 16; ++i) dir.file("F" + std::to_string(100 + i) + ".DAT", i);
  dir.file("ANDERS.TXT");
  // Sixteen entries are one more than the 15 rows of the list, so the fifteenth Down has to
  // scroll. With Return there are 31 keys, and moments[n] shows the screen after n of them.
  Rig rig(repeat("<Down>", 15) + repeat("<Up>", 15) + " <Enter>");
  const tui::DirectoryList list = listing(rig);
  ASSERT_EQ(list.count(), 16);
  const Text chosen = tui::selectFileToLoad(rig.screen, "*.DAT"_cp, 0x3F, 0);
  EXPECT_EQ(chosen, list.entry(1).name);
  ASSERT_EQ(rig.moments.size(), 31u);

  const Moment& start = rig.moments[0];
  for (int i = 1; i <= 15; ++i)
    EXPECT_EQ(nameOnRow(start, 4 + i), padded(list.entry(i).name, 13)) << i;
  EXPECT_EQ(nameOnRow(start, 20), std::string(13, ' '));
  expectBarOn(start, 5);
  EXPECT_EQ(start.attr(14, 6), 0x1F);

  // Entry 15 stands on row 19, the last one of the list, still without scrolling.
  const Moment& onFifteenth = rig.moments[14];
  expectBarOn(onFifteenth, 19);
  EXPECT_EQ(nameOnRow(onFifteenth, 5), padded(list.entry(1).name, 13));

  // Now the list moves up by one entry while the bar stays on row 19, and the row above it must
  // lose the bar's colour.
  const Moment& scrolled = rig.moments[15];
  EXPECT_EQ(nameOnRow(scrolled, 19), padded(list.entry(16).name, 13));
  EXPECT_EQ(nameOnRow(scrolled, 18), padded(list.entry(15).name, 13));
  EXPECT_EQ(nameOnRow(scrolled, 5), padded(list.entry(2).name, 13));
  EXPECT_EQ(scrolled.text(34, 19, 2), padded(list.entry(16).sizeText, 2));
  expectBarOn(scrolled, 19);
  EXPECT_EQ(scrolled.attr(14, 18), 0x1F);

  const Moment& onSecond = rig.moments[29];  // 14 entries up: bar row 1, entry 2
  expectBarOn(onSecond, 5);
  EXPECT_EQ(nameOnRow(onSecond, 5), padded(list.entry(2).name, 13));

  // The last Up comes while the bar is already on the top row, so the list scrolls down by one and
  // entry 15 is on the bottom row again.
  const Moment& back = rig.moments[30];
  EXPECT_EQ(nameOnRow(back, 5), padded(list.entry(1).name, 13));
  EXPECT_EQ(nameOnRow(back, 6), padded(list.entry(2).name, 13));
  EXPECT_EQ(nameOnRow(back, 19), padded(list.entry(15).name, 13));
  expectBarOn(back, 5);
}

TEST(FileDialog, CursorKeysStopAtBothEndsOfTheList) {
  TempDirectory dir;
  for (int i = 1; i <= 16; ++i) dir.file("F" + std::to_string(100 + i) + ".DAT");
  {
    // Five of the twenty Downs come after the last entry and change nothing. The 15 rows then show
    // entries 2 to 16.
    Rig rig(repeat("<Down>", 20) + " <Enter>");
    const tui::DirectoryList list = listing(rig);
    EXPECT_EQ(tui::selectFileToLoad(rig.screen, "*.DAT"_cp, 0x3F, 0), list.entry(16).name);
    EXPECT_EQ(nameOnRow(rig.moments.back(), 19), padded(list.entry(16).name, 13));
    EXPECT_EQ(nameOnRow(rig.moments.back(), 5), padded(list.entry(2).name, 13));
  }
  {
    // The first and the last Up meet the start of the list and are ignored, so the bar ends on
    // entry 1.
    Rig rig("<Up> <Down> <Up> <Up> <Enter>");
    const tui::DirectoryList list = listing(rig);
    EXPECT_EQ(tui::selectFileToLoad(rig.screen, "*.DAT"_cp, 0x3F, 0), list.entry(1).name);
  }
}

TEST(FileDialog, LoadFormLayoutAndWhatItGivesBack) {
  TempDirectory dir;
  dir.file("FILM.DAT", 9670);
  dir.stamp("FILM.DAT", 1994, 3, 9, 8, 5);
  Rig rig("<Esc>");
  rig.paintBackground();
  // The dialog hides the cursor, so it has to be visible beforehand for the restore to be noticed.
  rig.screen.normalCursor();
  const auto before = rig.cells();
  const std::uint32_t heapBefore = rig.machine->heap.usedBytes();
  EXPECT_EQ(tui::selectFileToLoad(rig.screen, "*.DAT"_cp, 0x3F, 0), "");
  ASSERT_EQ(rig.moments.size(), 1u);
  const Moment& m = rig.moments[0];
  EXPECT_EQ(m.text(10, 3, 1), "┌");
  EXPECT_EQ(m.text(70, 3, 1), "┐");
  EXPECT_EQ(m.text(10, 23, 1), "└");
  EXPECT_EQ(m.text(70, 23, 1), "┘");
  EXPECT_EQ(m.text(37, 3, 7), " Laden ");
  EXPECT_EQ(m.attr(37, 3), 0x7F);
  EXPECT_EQ(m.text(15, 21, 22), "Akt Verzeichnis: *.DAT");
  EXPECT_EQ(m.attr(15, 21), 0x70);
  EXPECT_EQ(m.text(15, 5, 8), "FILM.DAT");
  EXPECT_EQ(m.text(34, 5, 4), "9670");
  EXPECT_EQ(m.text(44, 5, 19), "Mär 09, 1994  08:05");
  EXPECT_EQ(m.attr(13, 19), 0x1F);
  EXPECT_EQ(m.attr(67, 19), 0x1F);
  EXPECT_EQ(m.attr(68, 19), 0x7F);
  EXPECT_EQ(m.attr(12, 19), 0x7F);
  EXPECT_EQ(m.text(13, 20, 55), std::string(55, ' '));
  EXPECT_FALSE(m.cursorVisible);
  // While the dialog is open, its list occupies exactly kHeapBytes of the simulated heap, however
  // few files there are. The check further down requires that memory back after closing.
  EXPECT_EQ(m.heapUsed - heapBefore, tui::DirectoryList::kHeapBytes);

  EXPECT_EQ(rig.cells(), before);
  EXPECT_EQ(rig.machine->heap.usedBytes(), heapBefore);
  EXPECT_TRUE(rig.machine->video.cursorShape().visible());
  // Besides the screen cells, the full-screen text window and the window slots must be as before,
  // or later output and windows would be affected.
  EXPECT_EQ(rig.crt.window().left, 1);
  EXPECT_EQ(rig.crt.window().bottom, 25);
  for (int slot = 1; slot <= 5; ++slot) EXPECT_FALSE(rig.screen.windowSlotBusy(slot));
}

TEST(FileDialog, AMaskTooLongForTheRowIsCutAtTheScreensEdge) {
  TempDirectory dir;
  Rig rig("<Esc>");
  rig.paintBackground();
  const auto row22 = rig.screen.copyRow(22);
  // The mask has 81 characters. From column 15 to 80 there are 66 cells; the label takes 17 of
  // them, which leaves 49 for the mask. Text running on past column 80 would spoil row 22.
  const std::string mask = "UNTERVERZEICHNIS\\" + std::string(60, 'X') + ".DAT";
  EXPECT_EQ(tui::selectFileToLoad(rig.screen, mask, 0x3F, 0), "");
  const Moment& m = rig.moments[0];
  EXPECT_EQ(m.text(15, 21, 66), "Akt Verzeichnis: " + mask.substr(0, 49));
  // Row 22 is still the frame's inner row, and beside the frame what was there before.
  for (int c = 1; c <= 80; ++c) {
    const std::string before = utf8(
        std::string(1, static_cast<char>(pc::cellChar(row22[static_cast<std::size_t>(c - 1)]))));
    // Columns 10 and 70 hold the frame, the cells between them are blank, and outside them the
    // background must still be there.
    const std::string expected = c == 10 || c == 70 ? "│" : (c > 10 && c < 70) ? " " : before;
    EXPECT_EQ(m.text(c, 22, 1), expected) << c;
  }
}

TEST(FileDialog, DirectoriesAreListedWithBackslashAndComeBackWithIt) {
  TempDirectory dir;
  dir.file("A.DAT");
  dir.directory("SUB.DAT");
  dir.file("B.DAT");
  // The search order is not known in advance, so a first Rig finds the place of SUB.DAT and the
  // second goes there with subIndex - 1 steps.
  Rig probe("");
  const tui::DirectoryList list = listing(probe);
  ASSERT_EQ(list.count(), 3);
  int subIndex = 0;
  for (int i = 1; i <= 3; ++i)
    if (list.entry(i).name == "SUB.DAT\\") subIndex = i;
  ASSERT_NE(subIndex, 0);

  Rig rig(repeat("<Down>", subIndex - 1) + " <Enter>");
  EXPECT_EQ(tui::selectFileToLoad(rig.screen, "*.DAT"_cp, 0x3F, 0), "SUB.DAT\\");
  const Moment& m = rig.moments.back();
  EXPECT_EQ(m.text(15, 4 + subIndex, 8), "SUB.DAT\\");
  EXPECT_EQ(m.text(34, 4 + subIndex, 5), "[DIR]");
}

TEST(FileDialog, TabAndF1InTheLoadListKeepTheCurrentEntry) {
  TempDirectory dir;
  dir.file("A.DAT");
  dir.file("B.DAT");
  dir.file("C.DAT");
  // Down leads to entry 2. Tab and F1 neither move the bar nor take the following key, so the next
  // Down reaches entry 3.
  Rig rig("<Down> <Tab> <F1> <Down> <Enter>");
  const tui::DirectoryList list = listing(rig);
  EXPECT_EQ(tui::selectFileToLoad(rig.screen, "*.DAT"_cp, 0x3F, '='), list.entry(3).name);
  EXPECT_EQ(rig.crt.window().right, 80);
}

// The bar stays on the blank first row and the cursor keys do not move it. Return then gives the
// same empty name as Escape, so a caller cannot tell the two apart by the result.
TEST(FileDialog, AnEmptyListReturnsAnEmptyName) {
  TempDirectory dir;
  dir.file("A.TXT");
  Rig rig("<Down> <Up> <Enter>");
  EXPECT_EQ(tui::selectFileToLoad(rig.screen, "*.DAT"_cp, 0x3F, 0), "");
  ASSERT_EQ(rig.moments.size(), 3u);
  expectBarOn(rig.moments[0], 5);
  expectBarOn(rig.moments[2], 5);
  EXPECT_EQ(rig.moments[2].text(15, 5, 50), std::string(50, ' '));
}

TEST(FileDialog, MoreThan200EntriesListTheFirst200Safely) {
  TempDirectory dir;
  for (int i = 0; i < 230; ++i) dir.file("F" + std::to_string(1000 + i) + ".DAT");
  // The 35 surplus Downs must not lead beyond entry 200. With that entry on row 19, the top row
  // shows 200 - 14 = 186.
  Rig rig(repeat("<Down>", 235) + " <Enter>");
  const tui::DirectoryList list = listing(rig);
  ASSERT_EQ(list.count(), 200);
  EXPECT_EQ(tui::selectFileToLoad(rig.screen, "*.DAT"_cp, 0x3F, 0), list.entry(200).name);
  const Moment& last = rig.moments.back();
  EXPECT_EQ(nameOnRow(last, 19), padded(list.entry(200).name, 13));
  EXPECT_EQ(nameOnRow(last, 5), padded(list.entry(186).name, 13));
}

// The save form.

TEST(FileDialogSave, StartsInTheNameFieldAndReturnsTheTypedName) {
  TempDirectory dir;
  dir.file("A.DAT");
  Rig rig("abc <Enter>");
  tui::FormTables form;
  form.lines[1] = "vorher";
  form.digitsOnly[1] = true;
  EXPECT_EQ(tui::selectFileToSave(rig.screen, form, "*.DAT"_cp, 0x3F, 0), "abc");
  EXPECT_EQ(form.lines[1], "vorher");
  ASSERT_EQ(rig.moments.size(), 4u);  // a, b, c, Return; the pushed Tab is no scripted key
  const Moment& m = rig.moments[0];
  EXPECT_EQ(m.text(10, 2, 1), "┌");
  EXPECT_EQ(m.text(70, 23, 1), "┘");
  EXPECT_EQ(m.text(30, 2, 20), " Speichern unter... ");
  EXPECT_EQ(m.text(13, 3, 23), "Datei speichern unter: ");
  EXPECT_EQ(m.attr(13, 3), 0x7F);
  // The name field covers columns 37 to 44, eight cells for the eight characters of a DOS name
  // without extension; column 45 already has the frame's colour.
  EXPECT_EQ(m.text(37, 3, 8), std::string(8, ' '));
  EXPECT_EQ(m.attr(37, 3), 0x1F);
  EXPECT_EQ(m.attr(44, 3), 0x1F);
  EXPECT_EQ(m.attr(45, 3), 0x7F);
  EXPECT_EQ(m.text(15, 5, 5), "A.DAT");
  EXPECT_TRUE(m.cursorVisible);
  EXPECT_EQ(m.cursor.column + 1, 37);
  EXPECT_EQ(m.cursor.row + 1, 3);
  EXPECT_EQ(rig.moments[3].text(37, 3, 8), "abc     ");
  EXPECT_EQ(rig.moments[3].attr(37, 3), 0x1F);
}

TEST(FileDialogSave, TheNameHoldsEightCharactersAndDigitsAreNotRequired) {
  TempDirectory dir;
  // "Film1994" fills the field. x and y are refused with two bells each, which makes four.
  Rig rig("Film1994xy <Enter>");
  tui::FormTables form;
  form.digitsOnly[1] = true;
  EXPECT_EQ(tui::selectFileToSave(rig.screen, form, "*.PRN"_cp, 0x3F, 0), "Film1994");
  EXPECT_EQ(rig.machine->bellCount(), 4);
}

// Return takes the value of the part that has the keyboard: the bar's entry in the list, the typed
// text in the field. Each part keeps its state while the other is in use, so in the last case the
// bar is still on entry 2 after a visit to the field.
TEST(FileDialogSave, TabSwitchesBetweenNameFieldAndList) {
  TempDirectory dir;
  dir.file("A.DAT");
  dir.file("B.DAT");
  struct Case {
    const char* keys;
    int entry;  // 0: the typed name is expected
    const char* typed;
  } cases[] = {
      {"<Tab> <Down> <Enter>", 2, ""},
      {"<Tab> <Enter>", 1, ""},
      {"<Tab> <Tab> xy <Enter>", 0, "xy"},
      {"ab <Tab> <Down> <Tab> c <Enter>", 0, "abc"},  // the typed text stays
      {"<Tab> <F1> <Down> <Tab> <Tab> <Enter>", 2, ""},
  };
  for (const Case& c : cases) {
    Rig rig(c.keys);
    const tui::DirectoryList list = listing(rig);
    tui::FormTables form;
    const Text name = tui::selectFileToSave(rig.screen, form, "*.DAT"_cp, 0x3F, 'x');
    EXPECT_EQ(name, c.entry ? list.entry(c.entry).name : Text(c.typed)) << c.keys;
  }
}

TEST(FileDialogSave, TheBarStaysWhileTheNameFieldIsEdited) {
  TempDirectory dir;
  dir.file("A.DAT");
  dir.file("B.DAT");
  Rig rig("<Tab> <Down> <Tab> <Esc>");
  tui::FormTables form;
  EXPECT_EQ(tui::selectFileToSave(rig.screen, form, "*.DAT"_cp, 0x3F, 0), "");
  ASSERT_EQ(rig.moments.size(), 4u);
  const Moment& inList = rig.moments[1];
  EXPECT_FALSE(inList.cursorVisible);
  expectBarOn(inList, 5);
  // Down has moved the bar to row 6, and it stays there after the second Tab, while the cursor
  // appears in the name field on row 3.
  const Moment& inField = rig.moments[3];
  expectBarOn(inField, 6);
  EXPECT_TRUE(inField.cursorVisible);
  EXPECT_EQ(inField.cursor.row + 1, 3);
}

// Typed text and a moved bar are both discarded: the result is empty, the caller's form line is
// unchanged and the screen is restored.
TEST(FileDialogSave, EscapeCancelsInEitherPart) {
  TempDirectory dir;
  dir.file("A.DAT");
  for (const char* keys : {"<Esc>", "abc <Esc>", "abc <Tab> <Esc>", "<Tab> <Down> <Esc>"}) {
    Rig rig(keys);
    rig.paintBackground();
    const auto before = rig.cells();
    tui::FormTables form;
    form.lines[1] = "bleibt";
    EXPECT_EQ(tui::selectFileToSave(rig.screen, form, "*.DAT"_cp, 0x3F, 0), "") << keys;
    EXPECT_EQ(form.lines[1], "bleibt") << keys;
    EXPECT_EQ(rig.cells(), before) << keys;
  }
}

// F1 neither enters a character nor ends the input, and the text typed before it stays in the
// field.
TEST(FileDialogSave, F1InTheNameFieldKeepsEditing) {
  TempDirectory dir;
  Rig rig("a <F1> b <F1> c <Enter>");
  tui::FormTables form;
  EXPECT_EQ(tui::selectFileToSave(rig.screen, form, "*.DAT"_cp, 0x3F, 0), "abc");
}

// The bar already stands on A.DAT, but its entry is not used in place of the missing name.
TEST(FileDialogSave, ReturnOnAnEmptyNameFieldIsNoName) {
  TempDirectory dir;
  dir.file("A.DAT");
  Rig rig("<Enter>");
  tui::FormTables form;
  EXPECT_EQ(tui::selectFileToSave(rig.screen, form, "*.DAT"_cp, 0x3F, 0), "");
}

// findFileSize.

TEST(FindFileSize, FindsFilesOnlyAndReportsTheirSize) {
  TempDirectory dir;
  dir.file("DATEN.DAT", 1934);
  dir.file("LEER.DAT");
  dir.directory("SUB");
  dir.file("SUB/TIEF.PRN", 515);
  Rig rig("");
  struct Case {
    const char* name;
    bool found;
    std::uint32_t size;
  } cases[] = {
      {"DATEN.DAT", true, 1934},    {"daten.dat", true, 1934}, {"LEER.DAT", true, 0},
      {"SUB\\TIEF.PRN", true, 515}, {"FEHLT.DAT", false, 77},  // not found: the size is left alone
      {"SUB", false, 77},           {"*.DAT", false, 0},  // a wild card finds, but cannot be opened
  };
  for (const Case& c : cases) {
    // 77 matches none of the files' sizes, so it shows whether the call has written to the
    // variable.
    std::uint32_t size = 77;
    EXPECT_EQ(tui::findFileSize(rig.machine->dos, c.name, size), c.found) << c.name;
    EXPECT_EQ(size, c.size) << c.name;
  }
}

}  // namespace
}  // namespace dialogs_test
