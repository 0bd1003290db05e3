// Cursor states, the help line, cursor shapes and positioned output.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tui/tui_fixture.h"

namespace {

using namespace pc::literals;
using tui_test::Shot;
using tui_test::Tui;

constexpr std::uint8_t kHelpBlack = 0x70, kHelpRed = 0x74;

class CursorStates : public ::testing::TestWithParam<std::uint8_t> {};

// Attribute, position and shape are all changed between save and restore, so a restore that
// skipped one of them would fail.
TEST_P(CursorStates, RestoreGivesBackAttributeBlinkShapeAndPosition) {
  Tui t("");
  t.crt.setTextAttr(GetParam());
  // The video calls take the page, then row and column counted from 0, unlike the one-based
  // coordinates of the screen's methods.
  t.machine.video.setCursorPosition(0, 6, 2);
  t.machine.video.setCursorShape(2, 5);
  const int slot = t.screen.saveCursorState();
  EXPECT_EQ(slot, 1);
  // 0x1F is none of the parameter values, so each case really needs the attribute to be put back.
  t.crt.setTextAttr(0x1F);
  t.machine.video.setCursorPosition(0, 20, 70);
  t.screen.hideCursor();
  t.screen.restoreCursorState(slot);
  EXPECT_EQ(t.crt.textAttr(), GetParam());
  EXPECT_EQ(t.machine.video.cursorPosition(0).row, 6);
  EXPECT_EQ(t.machine.video.cursorPosition(0).column, 2);
  EXPECT_EQ(t.machine.video.cursorShape().startLine, 2);
  EXPECT_EQ(t.machine.video.cursorShape().endLine, 5);
  // Restoring also releases the slot; a state can be restored once.
  EXPECT_FALSE(t.screen.stateSlotBusy(slot));
}

// Blinking attributes (bit 7) among them, 80h included.
INSTANTIATE_TEST_SUITE_P(Attributes, CursorStates,
                         ::testing::Values(0x07, 0x70, 0x8E, 0xCF, 0xFF, 0x80, 0x00));

// Slot 1 is freed while 2 stays busy, so the next save must fill the gap and return 1, not 3.
TEST(CursorState, TakesTheLowestFreeSlot) {
  Tui t("");
  const int a = t.screen.saveCursorState();
  const int b = t.screen.saveCursorState();
  t.screen.restoreCursorState(a);
  const int c = t.screen.saveCursorState();
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(c, 1);
}

// The script holds one key, which the warning consumes. The box must clean up after itself even
// though no state slot is left for it to use.
TEST(CursorState, TwentyBusySlotsShowTheWarningAndRestoreNothing) {
  Tui t("x");
  // ASSERT stops the test at the first wrong number, since the rest relies on every slot being
  // busy.
  for (int i = 1; i <= tui::Screen::kStateSlots; ++i) ASSERT_EQ(t.screen.saveCursorState(), i);
  t.paintBackground();
  t.crt.setTextAttr(0x1E);
  t.machine.video.setCursorPosition(0, 3, 4);
  const Shot before = t.now();

  // One save more than there are slots: this call shows the warning, waits for the key and returns
  // the marker for no slot.
  const int none = t.screen.saveCursorState();

  EXPECT_EQ(none, tui::Screen::kNoStateSlot);
  ASSERT_EQ(t.shots.size(), 1u);  // the warning waited for one key
  const Shot& w = t.shots[0];
  // A message box of " Variablen sind belegt !!! " (27 characters): column 24..57, rows 12..14.
  EXPECT_EQ(w.text(28, 13, 27), " Variablen sind belegt !!! ");
  // The title is centred as in other frames: the box is 57 - 24 = 33 wide, so it starts at 24 + 33
  // div 2 - 9 div 2 = 36.
  EXPECT_EQ(w.text(36, 12, 9), " Achtung ");
  EXPECT_EQ(w.text(24, 12, 1), "╔");
  EXPECT_EQ(w.text(57, 14, 1), "╝");
  EXPECT_EQ(w.attr(28, 13), 0x7F);
  EXPECT_EQ(w.attr(24, 12), 0x7F);
  EXPECT_EQ(w.text(1, 25, 42), " Hilfe  │  Taste drücken um fortzufahren  ");
  EXPECT_EQ(w.attr(80, 25), kHelpBlack);
  EXPECT_EQ(w.attr(2, 25), kHelpRed);
  EXPECT_FALSE(w.shape.visible());

  // This includes the cursor shape, which was hidden while the warning waited, and the text
  // attribute.
  EXPECT_TRUE(tui_test::sameScreen(before, t.now()));
  t.crt.setTextAttr(0x4F);
  // The marker, a negative number, the first number past the last slot and one far beyond: each
  // must be ignored and may free none of the busy slots.
  for (int bad : {none, -3, 21, 400}) t.screen.restoreCursorState(bad);
  EXPECT_EQ(t.crt.textAttr(), 0x4F);
  for (int i = 1; i <= tui::Screen::kStateSlots; ++i) EXPECT_TRUE(t.screen.stateSlotBusy(i));
}

// If the second restore still used the old contents of the slot, the attribute would fall back to
// 0x2A.
TEST(CursorState, RestoringAFreedSlotAgainChangesNothing) {
  Tui t("");
  t.crt.setTextAttr(0x2A);
  const int slot = t.screen.saveCursorState();
  t.screen.restoreCursorState(slot);
  t.crt.setTextAttr(0x3B);
  t.screen.restoreCursorState(slot);
  EXPECT_EQ(t.crt.textAttr(), 0x3B);
}

struct HelpLineCase {
  std::string name;
  // The @ marks switch red on and off. They are not shown themselves.
  std::string text;      // UTF-8, converted to CP437
  std::string shown;     // the whole row 25, 80 characters
  std::string redMask;   // 'r' where the cell is red on light grey, '.' black on light grey
};

void PrintTo(const HelpLineCase& c, std::ostream* os) { *os << c.name; }

class HelpLines : public ::testing::TestWithParam<HelpLineCase> {};

// Besides the text and its colours, this checks that the help line leaves rows 1 to 24, the
// caller's attribute and the cursor alone.
TEST_P(HelpLines, ShowsAtMost78CharactersWithMarkedTextInRed) {
  const HelpLineCase& hc = GetParam();
  Tui t("");
  t.paintBackground();
  t.crt.setTextAttr(0x1E);
  t.machine.video.setCursorPosition(0, 9, 9);
  const Shot before = t.now();
  t.screen.writeHelpLine(pc::utf8ToCp437(hc.text));
  const Shot s = t.now();
  EXPECT_EQ(s.row(25), hc.shown);
  // The loop below indexes the mask with 0..79, so a mask of the wrong length must end the test
  // first.
  ASSERT_EQ(hc.redMask.size(), 80u);
  for (int c = 1; c <= 80; ++c)
    EXPECT_EQ(s.attr(c, 25), hc.redMask[static_cast<std::size_t>(c - 1)] == 'r' ? kHelpRed : kHelpBlack)
        << "column " << c;
  for (int r = 1; r <= 24; ++r) EXPECT_EQ(s.row(r), before.row(r));
  EXPECT_EQ(s.textAttr, 0x1E);
  EXPECT_EQ(s.cursor.row, 9);
  EXPECT_EQ(s.cursor.column, 9);
}

// Character i is the digit i mod 10, so digits(12) is "012345678901". A text cut at the wrong
// place therefore ends in a different digit.
std::string digits(std::size_t n) {
  std::string s;
  while (s.size() < n) s += static_cast<char>('0' + s.size() % 10);
  return s;
}

// The limit of 78 is applied before the marks are taken out: "Hundred" keeps 78 characters, two of
// them marks, so 76 are shown, AB and 74 digits, and four blanks fill the row. In "OddMarks" 27
// cells hold text and the 53 cleared ones are black on light grey, although red was still switched
// on at the end of the text.
INSTANTIATE_TEST_SUITE_P(
    Texts, HelpLines,
    ::testing::Values(
        // 100 characters: the first 78 count, the two marks among them.
        HelpLineCase{"Hundred", "@AB@" + digits(96), "AB" + digits(74) + "    ",
                     "rr" + std::string(78, '.')},
        // An odd number of marks: the rest of the text stays red; the cleared end does not.
        HelpLineCase{"OddMarks", " @F1@ Hilfe  @rot bis zum Ende",
                     " F1 Hilfe  rot bis zum Ende" + std::string(53, ' '),
                     ".rr" + std::string(8, '.') + std::string(16, 'r') + std::string(53, '.')},
        // Never in columns 79 and 80.
        HelpLineCase{"Eighty", std::string(80, 'x'), std::string(78, 'x') + "  ",
                     std::string(80, '.')},
        HelpLineCase{"Umlaut", " @Hilfe@  │  Taste drücken",
                     " Hilfe  │  Taste drücken" + std::string(56, ' '),
                     ".rrrrr" + std::string(74, '.')}),
    [](const auto& info) { return info.param.name; });

TEST(CursorShapes, HideNormalAndBlockSetTheirScanLines) {
  Tui t("");
  t.screen.hideCursor();
  EXPECT_EQ(t.machine.video.cursorShape().startLine, 0x20);
  EXPECT_EQ(t.machine.video.cursorShape().endLine, 0x20);
  t.screen.normalCursor();  // the emulated adapter is colour (mode 3)
  EXPECT_TRUE(t.screen.colourAdapter());
  EXPECT_EQ(t.machine.video.cursorShape().startLine, 6);
  EXPECT_EQ(t.machine.video.cursorShape().endLine, 7);
  t.screen.blockCursor();
  EXPECT_EQ(t.machine.video.cursorShape().startLine, 0);
  EXPECT_EQ(t.machine.video.cursorShape().endLine, 7);
}

// gotoXY counts within the window: (2, 2) in a window starting at (10, 10) is screen column 11,
// row 11, which a shot reports as 10 and 10.
TEST(WriteAt, WritesWithItsColoursIgnoringWindowAndCursor) {
  Tui t("");
  t.crt.setWindow(10, 10, 20, 20);
  t.crt.gotoXY(2, 2);
  t.crt.setTextAttr(0x07);
  // Column 70, row 3 lies outside the window, so the text can appear there only if the coordinates
  // refer to the whole screen.
  t.screen.writeAt(70, 3, tui::colour::Yellow, tui::colour::Blue, "Grüße"_cp);
  const Shot s = t.now();
  EXPECT_EQ(s.text(70, 3, 5), "Grüße");
  EXPECT_EQ(s.attr(70, 3), 0x1E);
  // Column 74 holds the last of the five characters; the umlaut and the sharp s take one cell each
  // after the conversion to CP437.
  EXPECT_EQ(s.attr(74, 3), 0x1E);
  EXPECT_EQ(s.cursor.row, 10);
  EXPECT_EQ(s.cursor.column, 10);
  EXPECT_EQ(t.crt.window().left, 10);
  EXPECT_EQ(t.crt.textAttr(), 0x07);
}

TEST(SetColors, ForegroundAbove15BlinksAndBackgroundKeepsThreeBits) {
  Tui t("");
  // Foreground 30 is 14 plus the blink bit 0x80, and background 9 is cut to 1, which gives 0x80 +
  // 0x10 + 0x0E = 0x9E.
  t.screen.setColors(14 + 16, 9);  // blink yellow on (9 & 7) blue
  EXPECT_EQ(t.crt.textAttr(), 0x9E);
}

// F1 arrives as 0 followed by its scan code. Had the wait taken just the 0, the next read would
// return the scan code instead of 'x'. The second wait takes 'a', an ordinary key with one code.
TEST(WaitForKey, ConsumesBothCodesOfAnExtendedKey) {
  Tui t("<F1> x a b");
  t.screen.waitForKey();
  EXPECT_EQ(t.machine.readKey(), 'x');
  t.screen.waitForKey();
  EXPECT_EQ(t.machine.readKey(), 'b');
}

// A character code of 0 makes the pushed key an extended one, so it is read back in two steps, 0
// first and then the scan code.
TEST(PushKey, NextReadReturnsTheKeystroke) {
  Tui t("");
  t.screen.pushKey(pc::scan::F1, 0);
  EXPECT_EQ(t.machine.readKey(), 0);
  EXPECT_EQ(t.machine.readKey(), pc::scan::F1);
}

TEST(ScrollAndFill, TakeOneBasedCoordinates) {
  Tui t("");
  t.paintBackground();
  // The arguments are left, top, right and bottom, then the number of lines and the attribute for
  // the freed rows. Columns 2..4 of row 3 move up to row 2, and row 3 becomes blank in 0x1F.
  t.screen.scrollArea(2, 2, 4, 3, 1, 0x1F);
  Shot s = t.now();
  EXPECT_EQ(s.cell(2, 2), Tui::painted(2, 3));
  EXPECT_EQ(s.cell(4, 2), Tui::painted(4, 3));
  EXPECT_EQ(s.cell(2, 3), pc::makeCell(' ', 0x1F));
  // Columns 1 and 5 lie just outside the rectangle and must keep their cells.
  EXPECT_EQ(s.cell(1, 2), Tui::painted(1, 2));
  EXPECT_EQ(s.cell(5, 3), Tui::painted(5, 3));

  t.screen.scrollAreaDown(10, 10, 12, 12, 0, 0x2E);  // 0 lines blanks the rectangle
  s = t.now();
  EXPECT_EQ(s.cell(10, 10), pc::makeCell(' ', 0x2E));
  EXPECT_EQ(s.cell(12, 12), pc::makeCell(' ', 0x2E));
  EXPECT_EQ(s.cell(13, 12), Tui::painted(13, 12));

  t.crt.gotoXY(5, 6);
  // Filling starts at the cursor and covers columns 5..7 without moving it. The text check reads
  // columns 4..8, so it includes the untouched neighbour on either side.
  t.screen.fillCells('*', 0x4E, 3);
  s = t.now();
  EXPECT_EQ(s.text(4, 6, 5), std::string(1, static_cast<char>(pc::cellChar(Tui::painted(4, 6)))) +
                                 "***" + std::string(1, static_cast<char>(pc::cellChar(Tui::painted(8, 6)))));
  EXPECT_EQ(s.attr(7, 6), 0x4E);
  EXPECT_EQ(s.cursor.column, 4);
  EXPECT_EQ(s.cursor.row, 5);
}

TEST(Row25, CopiesGoBackUnchanged) {
  Tui t("");
  t.paintBackground();
  t.screen.saveRow25();
  const tui::Screen::Row kept = t.screen.copyRow(25);
  t.screen.writeHelpLine(" @ESC@ Ende");
  // Without this check the test would also pass if the help line had changed nothing.
  EXPECT_NE(t.screen.copyRow(25), kept);
  t.screen.restoreRow25();
  EXPECT_EQ(t.screen.copyRow(25), kept);
}

TEST(CellAccess, OffTheScreenReadsBlankAndIgnoresWrites) {
  Tui t("");
  t.paintBackground();
  const Shot before = t.now();
  // One position just past each edge: left, right, top and bottom.
  const std::initializer_list<std::pair<int, int>> outside = {{0, 1}, {81, 1}, {1, 0}, {1, 26}};
  for (auto [c, r] : outside) {
    EXPECT_EQ(t.screen.cellAt(c, r), pc::makeCell(' ', 0x07));
    t.screen.setCellAt(c, r, pc::makeCell('#', 0x4F));
    t.screen.setAttrAt(c, r, 0x4F);
  }
  EXPECT_TRUE(tui_test::sameScreen(before, t.now()));
  // On the screen, setAttrAt changes the colour alone and leaves the character in place.
  t.screen.setAttrAt(3, 3, 0x4F);
  EXPECT_EQ(t.screen.cellAt(3, 3), pc::makeCell(pc::cellChar(Tui::painted(3, 3)), 0x4F));
}

}  // namespace

namespace {

// The fixture has already initialised the screen once; this second call must also drop slots that
// are in use.
TEST(InitScreen, FreesEverySlotAndFindsTheColourAdapter) {
  tui_test::Tui t("");
  const int state = t.screen.saveCursorState();
  const int window = t.screen.openWindow("", 10, 5, 10, 2, 15, 1, 2);
  ASSERT_TRUE(t.screen.stateSlotBusy(state));
  ASSERT_TRUE(t.screen.windowSlotBusy(window));
  t.screen.initScreen();
  EXPECT_FALSE(t.screen.stateSlotBusy(state));
  EXPECT_FALSE(t.screen.windowSlotBusy(window));
  EXPECT_TRUE(t.screen.colourAdapter());
  // A cursor state and a saved area both get number 1 here, so the two kinds of slot are numbered
  // separately.
  EXPECT_EQ(t.screen.saveCursorState(), 1);
  EXPECT_EQ(t.screen.saveArea(1, 2, 3, 1), 1);
}

}  // namespace
