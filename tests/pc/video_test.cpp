/*
 * Checks the emulated text screen through its cells: the tests build a fresh Video, write or
 * scroll on it, and compare characters, attributes and the cursor with worked-out values. Most
 * scroll tests call fillRows first, so that a character tells which row a cell came from and its
 * attribute which column. charAt and rowText read the active page, while direct cell calls name
 * their page.
 */
#include <gtest/gtest.h>

#include <string>

#include "pc/video.h"

namespace {

using pc::kColumns;
using pc::makeCell;

// Fills the active page with a different character per row ('A' + row) and column attribute.
void fillRows(pc::Video& v) {
  for (int r = 0; r < pc::kRows; ++r)
    for (int c = 0; c < kColumns; ++c)
      v.setCell(v.activePage(), r * kColumns + c,
                makeCell(static_cast<std::uint8_t>('A' + r), static_cast<std::uint8_t>(c)));
}

char charAt(const pc::Video& v, int row, int column) {
  return static_cast<char>(pc::cellChar(v.cell(v.activePage(), row * kColumns + column)));
}

// The characters of a row from column first to last, inclusive.
std::string rowText(const pc::Video& v, int row, int first, int last) {
  std::string s;
  for (int c = first; c <= last; ++c) s += charAt(v, row, c);
  return s;
}

TEST(VideoScroll, UpMovesOnlyTheRectangleAndBlanksItsBottomWithTheAttribute) {
  pc::Video v;
  fillRows(v);
  // Arguments are top, left, bottom, right, lines and attribute. Rows 2 to 5 move up by one within
  // columns 10 to 12: row 2 takes the D of row 3 between its own C's, row 4 takes the F of row 5,
  // and row 5 becomes blank.
  v.scrollUp(2, 10, 5, 12, 1, 0x1F);
  EXPECT_EQ(rowText(v, 2, 9, 13), "CDDDC");  // column 9 and 13 lie outside
  EXPECT_EQ(rowText(v, 4, 10, 12), "FFF");
  EXPECT_EQ(rowText(v, 5, 10, 12), "   ");
  EXPECT_EQ(v.cell(0, 5 * kColumns + 11), makeCell(' ', 0x1F));
  EXPECT_EQ(rowText(v, 6, 10, 12), "GGG");  // below the rectangle: untouched
  EXPECT_EQ(v.cell(0, 3 * kColumns + 10), makeCell('E', 10));  // moved with its attribute
}

TEST(VideoScroll, DownMovesTheRectangleDownAndBlanksItsTop) {
  pc::Video v;
  fillRows(v);
  // Rows 4 to 18 move down by two: row 6 receives the E of row 4 over 66 - 14 + 1 = 53 columns,
  // row 18 the Q of row 16, and row 19 keeps its T.
  v.scrollDown(4, 14, 18, 66, 2, 0x70);
  EXPECT_EQ(rowText(v, 4, 14, 15), "  ");
  EXPECT_EQ(rowText(v, 5, 66, 66), " ");
  EXPECT_EQ(rowText(v, 6, 14, 66), std::string(53, 'E'));
  EXPECT_EQ(rowText(v, 18, 14, 14), "Q");
  EXPECT_EQ(rowText(v, 19, 14, 14), "T");
  EXPECT_EQ(rowText(v, 4, 13, 13), "E");
  EXPECT_EQ(v.cell(0, 4 * kColumns + 20), makeCell(' ', 0x70));
}

TEST(VideoScroll, ZeroLinesOrMoreThanTheHeightBlanksTheWholeRectangle) {
  // The rectangle is three rows high: 0 asks for a full clear, 3 equals the height and 40 exceeds
  // it.
  for (const int lines : {0, 3, 40}) {
    pc::Video v;
    fillRows(v);
    v.scrollUp(0, 0, 2, 79, lines, 0x07);
    for (int r = 0; r <= 2; ++r) EXPECT_EQ(rowText(v, r, 0, 79), std::string(80, ' ')) << lines;
    EXPECT_EQ(charAt(v, 3, 0), 'D') << lines;
  }
  pc::Video v;
  fillRows(v);
  v.scrollDown(0, 0, 24, 79, 0, 0x00);
  EXPECT_EQ(v.cell(0, 24 * kColumns + 79), makeCell(' ', 0x00));
}

TEST(VideoScroll, WorksOnTheActivePageOnly) {
  pc::Video v;
  v.setCell(0, 0, makeCell('X', 7));
  v.setActivePage(1);
  v.scrollUp(0, 0, 24, 79, 0, 0x00);
  EXPECT_EQ(v.cell(0, 0), makeCell('X', 7));
  EXPECT_EQ(v.cell(1, 0), makeCell(' ', 0x00));
}

TEST(VideoBios, WriteCharAttrRepeatsFromTheCursorAndLeavesItThere) {
  pc::Video v;
  v.setCursorPosition(0, 3, 78);
  // Four cells from column 78 are columns 78 and 79 of row 3 and columns 0 and 1 of row 4, so
  // column 2 is the first one left alone.
  v.writeCharAttr(0, 0xB0, 0x4F, 4);  // runs on into the next row
  EXPECT_EQ(v.cell(0, 3 * kColumns + 78), makeCell(0xB0, 0x4F));
  EXPECT_EQ(v.cell(0, 4 * kColumns + 1), makeCell(0xB0, 0x4F));
  EXPECT_EQ(v.cell(0, 4 * kColumns + 2), makeCell(' ', 0x07));
  EXPECT_EQ(v.cursorPosition(0).row, 3);
  EXPECT_EQ(v.cursorPosition(0).column, 78);
}

TEST(VideoBios, WriteCharAttrStopsAtTheEndOfThePage) {
  pc::Video v;
  v.setCursorPosition(1, 24, 78);
  v.writeCharAttr(1, 'Z', 0x07, 10);
  EXPECT_EQ(v.cell(1, pc::kCellsPerPage - 1), makeCell('Z', 0x07));
  EXPECT_EQ(v.cell(0, 0), makeCell(' ', 0x07));  // nothing wrapped into another page
}

TEST(VideoBios, WriteStringKeepsTheCursorAndClipsAtThePageEnd) {
  pc::Video v;
  v.setCursorPosition(1, 25, 0);
  // Adding '\0' makes the terminator part of the string: 17 letters fill columns 19 to 35, and the
  // zero character lands in column 36.
  v.writeString(1, 11, 19, std::string("Bildschirmschoner") + '\0', 0x87);
  EXPECT_EQ(v.cell(1, 11 * kColumns + 19), makeCell('B', 0x87));
  EXPECT_EQ(v.cell(1, 11 * kColumns + 36), makeCell(0, 0x87));
  EXPECT_EQ(v.cursorPosition(1).row, 25);  // outside the screen: the cursor is hidden
  v.writeString(0, 24, 78, "abc", 0x07);
  EXPECT_EQ(v.cell(0, pc::kCellsPerPage - 1), makeCell('b', 0x07));
}

TEST(VideoBios, CursorShapeBitFiveHidesTheCursor) {
  pc::Video v;
  EXPECT_TRUE(v.cursorShape().visible());
  v.setCursorShape(0x20, 0x00);
  EXPECT_FALSE(v.cursorShape().visible());
  v.setCursorShape(6, 7);
  EXPECT_EQ(v.cursorShape().startLine, 6);
  EXPECT_EQ(v.cursorShape().endLine, 7);
  EXPECT_EQ(v.videoMode(), 3);
}

TEST(VideoMemory, ChangeCountMovesOnlyWhenACellReallyChanges) {
  pc::Video v;
  const auto before = v.changeCount();
  // Relies on a new Video holding blanks with attribute 0x07.
  v.setCell(0, 5, makeCell(' ', 0x07));  // what is there already
  EXPECT_EQ(v.changeCount(), before);
  v.setCell(0, 5, makeCell('x', 0x07));
  EXPECT_GT(v.changeCount(), before);
}

TEST(VideoMemory, OutOfRangeOffsetsAndPagesNeverReachOutsideVideoMemory) {
  pc::Video v;
  v.setCell(5, 100000, makeCell('Q', 1));  // clamps to the last cell of the last page
  EXPECT_EQ(v.cell(1, pc::kCellsPerPage - 1), makeCell('Q', 1));
  EXPECT_EQ(v.cell(-3, -7), v.cell(0, 0));
}

}  // namespace
