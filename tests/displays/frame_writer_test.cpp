// The terminal's ANSI writer, checked by what a terminal would show after reading its bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "pc/cp437.h"
#include "pc/terminal_output.h"
#include "tests/displays/vt_screen.h"

namespace {

using pc::term::CursorStyle;
using pc::term::Frame;
using pc::term::FrameWriter;
using pc::term::WriterOptions;

// The CGA's colour numbers and the ANSI number of the same colour.
//   CGA: 0 black 1 blue 2 green 3 cyan 4 red 5 magenta 6 brown 7 light grey
//   ANSI: 0 black 1 red 2 green 3 yellow 4 blue 5 magenta 6 cyan 7 white
constexpr int kAnsiOfCga[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Fills the screen with spaces in one attribute and leaves the cursor fields at the defaults of
// Frame.
Frame blankFrame(std::uint8_t attr = 0x07) {
  Frame f;
  f.cells.fill(pc::makeCell(' ', attr));
  return f;
}

// Takes raw CP437 bytes, not UTF-8, one per cell. Nothing clips the text: it runs on into the next
// row, and the caller must keep row * 80 + column + length within the 2000 cells.
void put(Frame& f, int row, int column, std::string_view cp437, std::uint8_t attr) {
  for (std::size_t i = 0; i < cp437.size(); ++i)
    f.cells[static_cast<std::size_t>(row * 80 + column) + i] =
        pc::makeCell(static_cast<std::uint8_t>(cp437[i]), attr);
}

// Every cell of the frame as the terminal must show it: the PC glyph, the foreground (where a
// glyph shows it) and background in ANSI numbers, a blinking cell blank in its hidden phase.
void expectShows(const testvt::VtScreen& vt, const Frame& f, bool blinkVisible, bool bright) {
  // Reporting stops after five wrong cells, as one misplaced cursor move can spoil the whole
  // screen.
  int mismatches = 0;
  for (int row = 0; row < 25 && mismatches < 5; ++row) {
    for (int column = 0; column < 80 && mismatches < 5; ++column) {
      const pc::Cell cell = f.cells[static_cast<std::size_t>(row * 80 + column)];
      const std::uint8_t attr = pc::cellAttr(cell);
      // Bit 7 of the attribute means blinking, not a bright background. That is why the background
      // below uses three bits.
      const bool hidden = (attr & 0x80) && !blinkVisible;
      const char32_t glyph = hidden ? U' ' : pc::kCp437ToUnicode[pc::cellChar(cell)];
      const testvt::VtCell& shown = vt.at(row, column);
      // For attribute 0x1C the background is (0x1C >> 4) & 7 = 1, the CGA's blue, which must show
      // as ANSI 4.
      bool ok = shown.ch == glyph && shown.bg == kAnsiOfCga[(attr >> 4) & 7];
      // A space or no-break space has no ink, so the writer may leave any foreground on it;
      // comparing it would fail correct output.
      if (glyph != U' ' && glyph != U'\u00A0') {
        const int fg = attr & 0x0F;
        // Light red, CGA 12, is ANSI 1 + 8 = 9 with bright foregrounds. With 8 colours it is ANSI
        // 1 and the bold flag, and that flag must be off for colours 0 to 7.
        if (bright)
          ok = ok && shown.fg == kAnsiOfCga[fg & 7] + (fg & 8);
        else
          ok = ok && shown.fg == kAnsiOfCga[fg & 7] && shown.bold == ((fg & 8) != 0);
      }
      if (!ok) {
        ++mismatches;
        ADD_FAILURE() << "cell row " << row << " column " << column << ": attr " << int(attr)
                      << " char " << int(pc::cellChar(cell)) << " shows U+" << std::hex
                      << unsigned(shown.ch) << " fg " << std::dec << shown.fg << " bg "
                      << shown.bg << (shown.bold ? " bold" : "");
      }
    }
  }
  // Where a hidden cursor stands doesn't matter, so its position is compared only when the frame
  // shows it.
  if (f.cursorShown()) {
    EXPECT_TRUE(vt.cursorVisible());
    EXPECT_EQ(vt.cursorRow(), f.cursorRow);
    EXPECT_EQ(vt.cursorColumn(), f.cursorColumn);
  } else {
    EXPECT_FALSE(vt.cursorVisible());
  }
}

// One writer and one screen live through all 40 rounds, so each update builds on what the rounds
// before left, and a wrong belief of the writer about the terminal shows up later. The fixed seed
// makes a failing round repeatable.
TEST(FrameWriter, RandomFramesAndUpdatesShowExactlyTheFrame) {
  for (bool bright : {true, false}) {
    SCOPED_TRACE(bright ? "16 colours" : "8 colours");
    std::mt19937 random(1234);
    FrameWriter writer(WriterOptions{bright, true});
    testvt::VtScreen vt(80, 25);
    Frame f;
    for (pc::Cell& c : f.cells)
      c = pc::makeCell(static_cast<std::uint8_t>(random() % 256), static_cast<std::uint8_t>(random() % 256));
    for (int round = 0; round < 40; ++round) {
      // A few scattered cells, a run like a text line, the cursor somewhere.
      for (int k = 0; k < 1 + static_cast<int>(random() % 30); ++k)
        f.cells[random() % 2000] = pc::makeCell(static_cast<std::uint8_t>(random() % 256),
                                                 static_cast<std::uint8_t>(random() % 256));
      // A start below 1900 and at most 59 letters keep the run inside the 2000 cells; it may cross
      // the end of a row.
      const int start = static_cast<int>(random() % 1900);
      // Values below 128 leave the blink bit clear, so this run is visible in both phases.
      const auto attr = static_cast<std::uint8_t>(random() % 128);
      for (int k = 0; k < static_cast<int>(random() % 60); ++k)
        f.cells[static_cast<std::size_t>(start + k)] = pc::makeCell(static_cast<std::uint8_t>('a' + k % 26), attr);
      // Row 25 lies below the screen, so some rounds hide the cursor by position instead of by
      // flag.
      f.cursorRow = static_cast<int>(random() % 26);
      f.cursorColumn = static_cast<int>(random() % 80);
      f.cursorVisible = random() % 4 != 0;
      f.cursorStyle = random() % 2 ? CursorStyle::Block : CursorStyle::Underline;
      // Rounds 1, 4, 7 and so on render the hidden phase, so the phase changes together with the
      // cells.
      const bool blink = round % 3 != 1;
      std::string out;
      writer.render(f, blink, out);
      vt.feed(out);
      SCOPED_TRACE("round " + std::to_string(round));
      expectShows(vt, f, blink, bright);
      // Later rounds would start from a wrong screen and only repeat the failure.
      if (HasFailure()) return;
    }
  }
}

TEST(FrameWriter, AnUnchangedFrameCostsNoByte) {
  FrameWriter writer(WriterOptions{true, true});
  Frame f = blankFrame(0x1E);
  // The text ends at column 14 and the cursor goes to column 15, right behind it.
  put(f, 3, 10, "Hallo", 0x4F);
  f.cursorRow = 3;
  f.cursorColumn = 15;
  std::string first;
  writer.render(f, true, first);
  EXPECT_FALSE(first.empty());
  std::string second;
  writer.render(f, true, second);
  EXPECT_EQ(second, "");
  f.cursorVisible = false;
  std::string hide;
  writer.render(f, true, hide);
  // Hiding the cursor must send this one sequence and nothing for the cells. The render after it
  // must again be empty, which shows that the writer remembers the hidden state.
  EXPECT_EQ(hide, "\x1b[?25l");
  std::string again;
  writer.render(f, true, again);
  EXPECT_EQ(again, "");
}

TEST(FrameWriter, OneChangedCellIsASmallUpdate) {
  FrameWriter writer(WriterOptions{true, false});
  Frame f = blankFrame(0x07);
  put(f, 0, 0, "x", 0x07);
  // With a visible cursor the writer would also have to bring it back to its place after drawing,
  // and the exact byte counts below would not hold.
  f.cursorVisible = false;
  std::string out;
  writer.render(f, true, out);
  testvt::VtScreen vt(80, 25);
  vt.feed(out);

  f.cells[12 * 80 + 40] = pc::makeCell(0xDB, 0x07);  // a full block, same colours
  out.clear();
  writer.render(f, true, out);
  vt.feed(out);
  // The move to row 13, column 41 takes 8 bytes (ESC [13;41H) and the block 3 bytes in UTF-8, 11
  // in all. The limit of 12 leaves no room for a colour sequence, which isn't needed because
  // attribute 07 is still set.
  EXPECT_LE(out.size(), 12u) << out;
  EXPECT_NE(out.find("\u2588"), std::string::npos);
  expectShows(vt, f, true, true);

  // Drawing column 40 left the terminal's cursor on column 41, so the letter alone is enough.
  f.cells[12 * 80 + 41] = pc::makeCell('x', 0x07);  // right behind it: no cursor move
  out.clear();
  writer.render(f, true, out);
  EXPECT_EQ(out, "x");
}

TEST(FrameWriter, ColoursSwapRedAndBlue) {
  struct Case {
    std::uint8_t attr;
    const char* sgr16;  // with bright foregrounds
    const char* sgr8;   // bold instead
  };
  // Attribute 0x1C has background 1 (blue, ANSI 4, hence 44) and foreground 12 (light red: 91, or
  // bold with 31). Without the swap it would come out as light blue on red. The last case expects
  // no background code, as the blank frame drawn first already set black.
  const Case cases[] = {
      {0x1C, "\x1b[91;44m", "\x1b[1;31;44m"},  // light red on blue
      {0x41, "\x1b[34;41m", "\x1b[34;41m"},    // blue on red
      {0x6E, "\x1b[93;43m", "\x1b[1;33;43m"},  // yellow on brown
      {0x30, "\x1b[30;46m", "\x1b[30;46m"},    // black on cyan
      {0x09, "\x1b[94m", "\x1b[1;34m"},  // light blue on the black already set
  };
  for (const Case& c : cases) {
    for (bool bright : {true, false}) {
      FrameWriter writer(WriterOptions{bright, false});
      Frame f = blankFrame(0x07);
      f.cursorVisible = false;
      std::string out;
      writer.render(f, true, out);
      // Only the first cell changes after the full paint, so the second output is exactly a move
      // home, the colours and the letter.
      put(f, 0, 0, "A", c.attr);
      out.clear();
      writer.render(f, true, out);
      EXPECT_EQ(out, std::string("\x1b[H") + (bright ? c.sgr16 : c.sgr8) + "A")
          << "attribute " << int(c.attr);
    }
  }
}

// The frame stays the same throughout; only the phase passed to render changes. The writer must
// therefore compare what is shown, not just the cells.
TEST(FrameWriter, BlinkingCellsAlternateWithBlanks) {
  FrameWriter writer(WriterOptions{true, false});
  Frame f = blankFrame(0x07);
  // 0x8C is the blink bit with light red on black, so the hidden phase must leave blanks on
  // background 0.
  put(f, 5, 5, "WARN", 0x8C);
  f.cursorVisible = false;
  testvt::VtScreen vt(80, 25);
  std::string out;
  writer.render(f, true, out);
  vt.feed(out);
  EXPECT_EQ(vt.text(5, 5, 4), "WARN");
  out.clear();
  writer.render(f, false, out);
  vt.feed(out);
  EXPECT_EQ(vt.text(5, 5, 4), "    ");
  EXPECT_EQ(vt.at(5, 5).bg, 0);
  out.clear();
  writer.render(f, true, out);
  vt.feed(out);
  EXPECT_EQ(vt.text(5, 5, 4), "WARN");
  EXPECT_EQ(vt.at(5, 6).fg, 9);  // light red
}

TEST(FrameWriter, ControlCodesShowAsPcGlyphs) {
  FrameWriter writer(WriterOptions{true, false});
  Frame f = blankFrame(0x07);
  // The length is given because the text begins with a zero byte, where a view made from the bare
  // literal would end. The bytes 18 and 1B are control codes to a terminal and must go out as the
  // arrows U+2191 and U+2190; a raw 1B would start an escape sequence.
  put(f, 0, 0, std::string_view("\x00\x01\x18\x1b\x7f\xc9\xcd\xbb\xff", 9), 0x07);
  testvt::VtScreen vt(80, 25);
  std::string out;
  writer.render(f, true, out);
  vt.feed(out);
  EXPECT_EQ(vt.text(0, 0, 9), " \u263A\u2191\u2190\u2302\u2554\u2550\u2557\u00A0");
  // gtest evaluates the streamed message only on failure, so front() is not called on an empty
  // list.
  EXPECT_TRUE(vt.others().empty()) << vt.others().front();
}

TEST(FrameWriter, CursorFollowsShapeAndPosition) {
  FrameWriter writer(WriterOptions{true, true});
  testvt::VtScreen vt(80, 25);
  Frame f = blankFrame();
  // The last cell is the hard case: after a character in the last column, terminals hold the
  // cursor there until the next one wraps, so the position can't be taken for granted.
  f.cursorRow = 24;
  f.cursorColumn = 79;
  std::string out;
  writer.render(f, true, out);
  vt.feed(out);
  EXPECT_EQ(vt.cursorRow(), 24);
  EXPECT_EQ(vt.cursorColumn(), 79);
  EXPECT_EQ(vt.cursorStyle(), 3);  // blinking underline
  f.cursorStyle = CursorStyle::Block;
  f.cursorRow = 2;
  f.cursorColumn = 0;
  out.clear();
  writer.render(f, true, out);
  vt.feed(out);
  EXPECT_EQ(vt.cursorStyle(), 1);  // blinking block
  EXPECT_EQ(vt.cursorRow(), 2);
  EXPECT_EQ(vt.cursorColumn(), 0);
  f.cursorRow = 25;  // the BIOS parks cursors below the screen to hide them
  out.clear();
  writer.render(f, true, out);
  vt.feed(out);
  // The visible flag was not touched; row 25 alone has to hide the cursor.
  EXPECT_FALSE(vt.cursorVisible());
}

TEST(FrameWriter, CursorStyleIsLeftAloneWhereUnsupported) {
  FrameWriter writer(WriterOptions{true, false});
  Frame f = blankFrame();
  f.cursorStyle = CursorStyle::Block;
  std::string out;
  writer.render(f, true, out);
  // The sequence that sets the cursor style ends in a blank and "q". The frame holds only spaces,
  // so no text on it can produce that pair.
  EXPECT_EQ(out.find(" q"), std::string::npos);
}

// Start and end are scan lines of the character cell. 6-7 and 12-13 are two lines at the bottom
// and give an underline, while 0-7 and 4-7 cover half the cell or more and give a block. Start
// 0x20 has bit 5 set, which switches the cursor off; the style is then not compared.
TEST(FrameWriter, ShapeDecidesUnderlineOrBlock) {
  struct Case {
    std::uint8_t start, end;
    bool visible;
    CursorStyle style;
  };
  const Case cases[] = {{6, 7, true, CursorStyle::Underline},  {12, 13, true, CursorStyle::Underline},
                        {0, 7, true, CursorStyle::Block},      {4, 7, true, CursorStyle::Block},
                        {0x20, 0x20, false, CursorStyle::Underline}};
  for (const Case& c : cases) {
    pc::Video video;
    video.setCursorShape(c.start, c.end);
    const Frame f = pc::term::frameOf(video);
    EXPECT_EQ(f.cursorVisible, c.visible) << int(c.start) << "-" << int(c.end);
    if (c.visible) {
      EXPECT_EQ(f.cursorStyle, c.style) << int(c.start) << "-" << int(c.end);
    }
  }
}

TEST(FrameWriter, InvalidateRepaintsEverything) {
  FrameWriter writer(WriterOptions{true, false});
  Frame f = blankFrame(0x17);
  put(f, 10, 10, "Spulwerk", 0x1F);
  std::string out;
  writer.render(f, true, out);
  // Without this call the writer would take the frame as already shown and send nothing for it.
  writer.invalidate();
  // A new screen that never received the first output stands for a terminal whose contents were
  // lost.
  testvt::VtScreen vt(80, 25);
  vt.feed("garbage left by someone else");
  out.clear();
  writer.render(f, true, out);
  vt.feed(out);
  expectShows(vt, f, true, true);
}

// A picture the program before left on the terminal: only what differs is written, from an
// absolute position and with full colours, since neither the cursor nor the colours are known.
TEST(FrameWriter, APictureAlreadyShownIsNotDrawnAgain) {
  Frame left = blankFrame(0x07);
  put(left, 11, 24, "Lade <SPULWERK> - Bitte warten", 0x70);
  left.cursorVisible = false;
  FrameWriter first(WriterOptions{true, false});
  std::string out;
  first.render(left, true, out);
  testvt::VtScreen vt(80, 25);
  vt.feed(out);
  // Resets the colours, moves the cursor to row 5, column 5 and shows it. None of this matches
  // what the first writer left, so the next one fails if it relies on any of it.
  vt.feed("\x1b[0m\x1b[5;5H\x1b[?25h");  // the terminal as the previous program left it

  FrameWriter next(WriterOptions{true, false});
  // Tells the new writer which picture is on the terminal, so that its first render is an update
  // instead of a full paint.
  next.assumeShown(left, true);
  Frame f = left;
  put(f, 0, 0, "AB", 0x1F);
  out.clear();
  next.render(f, true, out);
  vt.feed(out);
  EXPECT_EQ(out.find("\x1b[2J"), std::string::npos) << out;
  EXPECT_EQ(out.find("Lade"), std::string::npos) << out;
  // Enough for a position, one full colour setting, the two letters and hiding the cursor, but not
  // for redrawing the loading message.
  EXPECT_LE(out.size(), 30u) << out;
  expectShows(vt, f, true, true);
  // The cursor was switched on behind the writer's back, so it must be hidden explicitly even
  // though the picture it was given has it hidden too.
  EXPECT_FALSE(vt.cursorVisible());
}

// Rows moved up or down inside a region, new rows where they scrolled in, a few other changes:
// whichever way the writer takes, the terminal shows exactly the frame.
TEST(FrameWriter, ScrolledRowsShowExactlyTheFrame) {
  struct Case {
    const char* what;
    WriterOptions options;
  };
  const Case cases[] = {
      {"no scroll region", {true, false, false, false, false}},
      {"scroll region", {true, false, true, false, false}},
      {"scroll region, SU/SD and erasing blanks", {true, false, true, true, true}},
      {"scroll region, 8 colours", {false, false, true, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::mt19937 random(99);
    const auto randomCell = [&random] {
      return pc::makeCell(static_cast<std::uint8_t>(random() % 256), static_cast<std::uint8_t>(random() % 256));
    };
    FrameWriter writer(c.options);
    testvt::VtScreen vt(80, 25);
    Frame f;
    for (pc::Cell& cell : f.cells) cell = randomCell();
    f.cursorVisible = false;
    std::size_t bytes = 0;
    for (int round = 0; round < 60; ++round) {
      // Top is 0 to 23 and bottom lies between top + 1 and 24, so a region has at least two rows
      // and stays on the screen.
      const int top = static_cast<int>(random() % 24);
      const int bottom = top + 1 + static_cast<int>(random() % static_cast<unsigned>(24 - top));
      // Every fourth round may move by up to bottom - top rows, the others by one or two. Two rows
      // can be the whole region; then nothing is copied and both rows are new.
      const int lines = 1 + static_cast<int>(random() % static_cast<unsigned>(round % 4 == 0 ? bottom - top : 2));
      const bool up = random() % 2 == 0;
      const auto row = [&f](int r) { return f.cells.begin() + r * 80; };
      // A new row: random cells, or blanks with a few cells on them.
      const auto newRow = [&](int r) {
        if (random() % 2 == 0) {
          std::generate_n(row(r), 80, randomCell);
          return;
        }
        std::fill_n(row(r), 80, pc::makeCell(' ', static_cast<std::uint8_t>(random() % 256)));
        for (int k = 0; k < 5; ++k) row(r)[random() % 80] = randomCell();
      };
      if (up) {
        // Copies from the top down, so a row is read before it is overwritten. With top 3, bottom
        // 6 and one line, row 4 goes to 3, 5 to 4 and 6 to 5, and row 6 is new.
        for (int r = top; r + lines <= bottom; ++r) std::copy_n(row(r + lines), 80, row(r));
        for (int r = bottom - lines + 1; r <= bottom; ++r) newRow(r);
      } else {
        // Moving down needs the opposite order, from the bottom up, for the same reason.
        for (int r = bottom; r - lines >= top; --r) std::copy_n(row(r - lines), 80, row(r));
        for (int r = top; r < top + lines; ++r) newRow(r);
      }
      for (int k = 0; k < static_cast<int>(random() % 4); ++k) f.cells[random() % 2000] = randomCell();
      f.cursorRow = static_cast<int>(random() % 25);
      f.cursorColumn = static_cast<int>(random() % 80);
      f.cursorVisible = random() % 2 == 0;
      std::string out;
      writer.render(f, true, out);
      // Round 0 paints the whole screen and would blur the cost of the updates.
      if (round > 0) bytes += out.size();
      vt.feed(out);
      SCOPED_TRACE("round " + std::to_string(round));
      expectShows(vt, f, true, c.options.brightForegrounds);
      if (HasFailure()) return;
    }
    // The count covers all 60 rounds: the writer may redraw instead of scrolling in a given round,
    // but it must scroll at least once if allowed and never otherwise.
    if (c.options.scrollRegion)
      EXPECT_GT(vt.scrolls(), 0) << "the terminal moved the rows";
    else
      EXPECT_EQ(vt.scrolls(), 0);
    // Kept in the test report for comparing the options; no limit is checked.
    RecordProperty(std::string("bytes ") + c.what, static_cast<int>(bytes));
  }
}

// The table view moving by one line: the terminal moves the 20 rows, one new row is written.
TEST(FrameWriter, ATableScrollCostsAboutOneRow) {
  Frame before = blankFrame(0x07);
  for (int r = 0; r < 21; ++r) {
    std::string line;
    // Neighbouring rows differ by 7 letters in each of the 78 columns, so after the scroll no
    // letter matches by chance and a writer without scrolling has to rewrite all of them.
    for (int c = 0; c < 78; ++c) line += static_cast<char>('a' + (r * 7 + c * 3) % 26);
    put(before, 3 + r, 1, line, 0x0F);
  }
  Frame after = before;
  // Rows 4 to 23 move to rows 3 to 22. Reading from before and writing to after avoids any
  // overlap.
  std::copy_n(before.cells.begin() + 4 * 80, 20 * 80, after.cells.begin() + 3 * 80);
  put(after, 23, 1, std::string(78, '-'), 0x1F);
  before.cursorVisible = after.cursorVisible = false;
  for (bool region : {false, true}) {
    SCOPED_TRACE(region ? "scroll region" : "no scroll region");
    FrameWriter writer(WriterOptions{true, false, region, false, true});
    testvt::VtScreen vt(80, 25);
    std::string out;
    writer.render(before, true, out);
    vt.feed(out);
    out.clear();
    writer.render(after, true, out);
    vt.feed(out);
    expectShows(vt, after, true, true);
    // The new row alone has 78 characters, leaving about 40 bytes for the region, the scroll, the
    // moves and the colours. Without a region the 20 moved rows alone are 20 * 78 = 1560 letters.
    if (region)
      EXPECT_LT(out.size(), 120u) << "about the one new row";
    else
      EXPECT_GT(out.size(), 600u);
  }
}

// A redraw after the clear: each run of blanks is one erase in its background.
TEST(FrameWriter, ARedrawErasesRunsOfBlanks) {
  Frame f = blankFrame(0x17);
  // A full row of blanks in another background: erasing must use the colour of the run, not the
  // one set before it.
  put(f, 0, 0, std::string(80, ' '), 0x70);
  put(f, 5, 10, "Spulwerk", 0x1F);
  put(f, 24, 2, "F1 Hilfe", 0x70);
  for (bool erase : {false, true}) {
    SCOPED_TRACE(erase ? "ECH" : "no ECH");
    FrameWriter writer(WriterOptions{true, false, false, false, erase});
    testvt::VtScreen vt(80, 25);
    // Leftover text on the top row, where the frame has only blanks, shows whether blanks are
    // really written or erased.
    vt.feed("garbage left by someone else");
    std::string out;
    writer.render(f, true, out);
    vt.feed(out);
    expectShows(vt, f, true, true);
    // Without erasing, the 2000 cells cost at least one byte each, before any colour or move.
    if (erase)
      EXPECT_LT(out.size(), 300u) << "an erase a row, the text and the help line";
    else
      EXPECT_GT(out.size(), 2000u) << "every cell";
  }
}

// The two texts differ only in their fifth character, and the cursor is set on page 1 alone, so
// cell 4 and the cursor position tell which page was taken.
TEST(FrameWriter, FrameOfShowsTheVisiblePage) {
  pc::Video video;
  video.writeString(0, 0, 0, "page0", 0x07);
  video.writeString(1, 0, 0, "page1", 0x07);
  video.setCursorPosition(1, 4, 9);
  video.setActivePage(1);
  const Frame f = pc::term::frameOf(video);
  EXPECT_EQ(pc::cellChar(f.cells[4]), '1');
  EXPECT_EQ(f.cursorRow, 4);
  EXPECT_EQ(f.cursorColumn, 9);
}

}  // namespace
