// Frames and popup windows: what is drawn where, and what closing gives back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tui/tui_fixture.h"

namespace {

using namespace pc::literals;
using tui_test::Shot;
using tui_test::Tui;

struct FrameCase {
  int style;
  // These are strings, not characters, because a line-drawing character takes several bytes in
  // UTF-8. The initialisers below depend on this order of the fields.
  std::string topLeft, horizontal, topRight, vertical, bottomRight, bottomLeft;
};

void PrintTo(const FrameCase& c, std::ostream* os) { *os << "style " << c.style; }

class FrameStyles : public ::testing::TestWithParam<FrameCase> {};

// Width is the distance between the two vertical edges, so 20 leaves 19 columns inside. Height
// counts the inner rows: 3 of them, 6..8, put the bottom edge on row 9.
TEST_P(FrameStyles, DrawsCornersLinesBlankInsideAndCentredTitle) {
  const FrameCase& fc = GetParam();
  Tui t("");
  t.paintBackground();
  // Column 10, row 5, width 20, height 3: corners at 10 and 30, rows 5 and 9.
  t.screen.openWindow("Test", 10, 5, 20, 3, tui::colour::Yellow, tui::colour::Blue, fc.style);
  const Shot s = t.now();
  const std::uint8_t attr = 0x1E;
  EXPECT_EQ(s.text(10, 5, 1), fc.topLeft);
  EXPECT_EQ(s.text(30, 5, 1), fc.topRight);
  EXPECT_EQ(s.text(10, 9, 1), fc.bottomLeft);
  EXPECT_EQ(s.text(30, 9, 1), fc.bottomRight);
  for (int c = 11; c <= 29; ++c) {
    // The title covers columns 18..21 of the top edge, so no line is expected there.
    if (c < 18 || c > 21) {
      EXPECT_EQ(s.text(c, 5, 1), fc.horizontal) << c;
    }
    EXPECT_EQ(s.text(c, 9, 1), fc.horizontal) << c;
  }
  for (int r = 6; r <= 8; ++r) {
    EXPECT_EQ(s.text(10, r, 1), fc.vertical);
    EXPECT_EQ(s.text(30, r, 1), fc.vertical);
    EXPECT_EQ(s.text(11, r, 19), std::string(19, ' '));
  }
  // Title at 10 + 20 div 2 - 4 div 2.
  EXPECT_EQ(s.text(18, 5, 4), "Test");
  for (int r = 5; r <= 9; ++r)
    for (int c = 10; c <= 30; ++c) EXPECT_EQ(s.attr(c, r), attr) << c << "," << r;
  // Nothing beside or below the frame.
  EXPECT_EQ(s.cell(31, 6), Tui::painted(31, 6));
  EXPECT_EQ(s.cell(10, 10), Tui::painted(10, 10));
  EXPECT_EQ(s.cell(9, 5), Tui::painted(9, 5));
}

// Style 0 draws its edges as blanks, yet they still cover the background and carry the window's
// colours.
INSTANTIATE_TEST_SUITE_P(
    AllStyles, FrameStyles,
    ::testing::Values(FrameCase{0, " ", " ", " ", " ", " ", " "},
                      FrameCase{1, "┌", "─", "┐", "│", "┘", "└"},
                      FrameCase{2, "╔", "═", "╗", "║", "╝", "╚"}));

// With width 1 the right edge is at 40 + 1 = 41, directly beside the left one, leaving no room for
// a horizontal line or an inside. Height 2 puts the bottom edge on row 8.
TEST(Frame, WidthOneHasOnlyTheTwoCornersAndTwoVerticals) {
  Tui t("");
  t.screen.drawFrame("", 40, 5, 1, 2, tui::colour::White, tui::colour::Black, 1);
  const Shot s = t.now();
  EXPECT_EQ(s.text(40, 5, 3), "┌┐ ");
  EXPECT_EQ(s.text(40, 6, 3), "││ ");
  EXPECT_EQ(s.text(40, 7, 3), "││ ");
  EXPECT_EQ(s.text(40, 8, 3), "└┘ ");
}

TEST(Frame, LongTitleStartsLeftOfTheFrameAndIsNotCut) {
  Tui t("");
  const std::string title = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";  // 30 characters
  t.screen.drawFrame(title, 30, 5, 10, 1, tui::colour::White, tui::colour::Blue, 2);
  // 30 + 10 div 2 - 30 div 2 = 20.
  EXPECT_EQ(t.now().text(20, 5, 30), title);
  // Column 19 is still blank, so the title starts at 20 and not earlier.
  EXPECT_EQ(t.now().text(19, 5, 1), " ");
}

TEST(Frame, TitleThatWouldStartLeftOfTheScreenStartsAtColumnOne) {
  Tui t("");
  const std::string title = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";
  // Centring would give 2 + 4 div 2 - 30 div 2 = -11, so the start is raised to column 1. The
  // title keeps its full length and runs past the right edge of the frame.
  t.screen.drawFrame(title, 2, 5, 4, 1, tui::colour::White, tui::colour::Blue, 2);
  EXPECT_EQ(t.now().text(1, 5, 30), title);
}

// Position, shape and attribute get unusual values first, so that a frame which failed to put them
// back would show. At the end no state slot may remain busy.
TEST(Frame, LeavesCursorColoursAndSlotsAsTheyWere) {
  Tui t("");
  t.crt.setTextAttr(0x4A);
  t.machine.video.setCursorPosition(0, 20, 33);
  t.machine.video.setCursorShape(3, 4);
  const Shot before = t.now();
  t.screen.drawFrame(" Titel ", 5, 5, 30, 4, tui::colour::Black, tui::colour::LightGrey, 2);
  const Shot after = t.now();
  EXPECT_EQ(after.textAttr, before.textAttr);
  EXPECT_EQ(after.cursor.row, 20);
  EXPECT_EQ(after.cursor.column, 33);
  EXPECT_EQ(after.shape.startLine, 3);
  EXPECT_EQ(after.attr(5, 5), 0x70);
  for (int slot = 1; slot <= tui::Screen::kStateSlots; ++slot)
    EXPECT_FALSE(t.screen.stateSlotBusy(slot));
}

// The windows overlap: the first covers columns 10..40, rows 5..12, the second columns 20..50,
// rows 8..15. What the second saved therefore contains part of the first, and closing must run in
// reverse order; otherwise the second close would bring that part back.
TEST(Window, TwoWindowsClosedInReverseRestoreEverythingIncludingRowsAboveAndBelow) {
  Tui t("");
  t.paintBackground();
  const Shot before = t.now();
  const int first = t.screen.openWindow(" Eins ", 10, 5, 30, 6, 15, 1, 2);
  const int second = t.screen.openWindow(" Zwei ", 20, 8, 30, 6, 0, 7, 1);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
  // Callers may write next to their frames: the row above and the row below are saved too.
  t.screen.writeAt(10, 4, 15, 4, "above the first");
  // The second frame ends on row 8 + 6 + 1 = 15, so row 16 is the last row its saved area reaches.
  t.screen.writeAt(20, 16, 15, 4, "below the second");
  t.screen.closeWindow(second);
  t.screen.closeWindow(first);
  EXPECT_TRUE(tui_test::sameScreen(before, t.now()));
  EXPECT_FALSE(t.screen.windowSlotBusy(1));
  EXPECT_FALSE(t.screen.windowSlotBusy(2));
}

// For x 10, y 5, width 30 and height 6 the saved area is columns 10..40, rows 4..13: one row more
// than the frame above and below, but no extra column at the sides.
TEST(Window, SavedAreaIsExactlyColumnsXToXPlusWAndRowsAboveToBelowTheFrame) {
  Tui t("");
  t.paintBackground();
  const int slot = t.screen.openWindow("", 10, 5, 30, 6, 15, 1, 2);  // frame rows 5..12
  struct Mark { int column, row; bool restored; };
  const std::vector<Mark> marks = {
      {10, 4, true},  {40, 4, true},  {10, 13, true}, {40, 13, true},   // corners of the area
      {9, 4, false},  {41, 4, false}, {10, 3, false}, {10, 14, false},  // just outside
  };
  // The marks are written after the window is opened. Closing overwrites those within the saved
  // area with the old background, and the others stay.
  for (const Mark& m : marks) t.screen.setCellAt(m.column, m.row, pc::makeCell('#', 0x4F));
  t.screen.closeWindow(slot);
  for (const Mark& m : marks) {
    const pc::Cell now = t.screen.cellAt(m.column, m.row);
    if (m.restored)
      EXPECT_EQ(now, Tui::painted(m.column, m.row)) << m.column << "," << m.row;
    else
      EXPECT_EQ(now, pc::makeCell('#', 0x4F)) << m.column << "," << m.row;
  }
}

// There are five window slots. A sixth window gets 0 and has nothing saved, so closing it does
// nothing and its frame remains on the screen.
TEST(Window, SixthWindowIsDrawnButStaysWhileTheFiveCloseCorrectly) {
  Tui t("");
  t.paintBackground();
  const Shot before = t.now();
  std::vector<int> slots;
  // The five start at columns 2, 17, 32, 47 and 62, and their saved rows 2..7 stay clear of the
  // sixth window, so the areas do not mix.
  for (int i = 0; i < 5; ++i) slots.push_back(t.screen.openWindow("", 2 + 15 * i, 3, 10, 2, 15, 1, 2));
  EXPECT_EQ(slots, (std::vector<int>{1, 2, 3, 4, 5}));
  const int sixth = t.screen.openWindow(" Sechs ", 2, 15, 20, 3, 0, 7, 2);  // rows 15..19
  EXPECT_EQ(sixth, 0);
  EXPECT_EQ(t.now().text(2, 15, 1), "╔");
  t.screen.closeWindow(sixth);
  for (auto it = slots.rbegin(); it != slots.rend(); ++it) t.screen.closeWindow(*it);
  const Shot after = t.now();
  EXPECT_EQ(after.text(2, 15, 1), "╔");
  EXPECT_EQ(after.text(22, 19, 1), "╝");
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) {
      // The sixth frame with x 2 and width 20 ends at column 22. Outside this rectangle each cell
      // must be as it was before the first window opened.
      const bool inSixth = r >= 15 && r <= 19 && c >= 2 && c <= 22;
      if (!inSixth) {
        EXPECT_EQ(after.cell(c, r), before.cell(c, r)) << c << "," << r;
      }
    }
}

TEST(Window, ClosingUnknownOrFreeSlotsChangesNothing) {
  Tui t("");
  t.paintBackground();
  const int slot = t.screen.openWindow("", 10, 5, 20, 3, 15, 1, 2);
  t.screen.closeWindow(slot);
  // Text written after the first close would be overwritten if a second close of the same slot
  // restored its area again.
  t.screen.writeAt(10, 5, 15, 4, "after the close");
  const Shot before = t.now();
  // The slot just freed, the 0 returned when no slot is left, a negative number, the first number
  // past the five slots and one far beyond.
  for (int bad : {slot, 0, -1, 6, 99}) t.screen.closeWindow(bad);
  EXPECT_TRUE(tui_test::sameScreen(before, t.now()));
}

TEST(Window, WindowOnTheFirstRowKeepsWhatLiesOnTheScreen) {
  Tui t("");
  t.paintBackground();
  const Shot before = t.now();
  // The row above is row 0, outside the callers' limits: the rest is still given back.
  const int slot = t.screen.openWindow("", 10, 1, 20, 3, 15, 1, 2);
  EXPECT_EQ(slot, 1);
  t.screen.closeWindow(slot);
  EXPECT_TRUE(tui_test::sameScreen(before, t.now()));
}

}  // namespace
