// The terminal's ANSI writer: turns the visible video page into as few bytes as it can.
//
// It keeps the frame it sent last and, for the next one, writes only the cells that changed,
// choosing the shortest cursor move (absolute, relative, CR/LF, or rewriting the few cells in
// between when they already carry the right colours) and emitting only the SGR parameters that
// differ. A frame in which nothing changed costs no byte at all.
//
// Colours: an attribute's low nibble is the foreground, bits 4-6 the background, bit 7 blink.
// The CGA numbers red as 4 and blue as 1, ANSI the other way round, so those bits are
// swapped. Foregrounds 8-15 are SGR 90-97 where the terminal has 16 colours, else bold with
// 30-37. Blink is not SGR 5 (the Linux console shows it as a bright background, many
// terminals ignore it): the caller renders frames in the two blink phases, and in the hidden
// phase a blinking cell is a blank in its background colour.
//
// Characters: CP437 through pc::kCp437ToUnicode, so 00h is a blank and 01h-1Fh, 7Fh show
// their PC glyphs; the output is UTF-8.
//
// The right margin: after a character in the last column the cursor is taken to wait there
// until the next character or CR (the VT100's behaviour, terminfo's xenl, which every terminal
// emulator in use has); the writer never prints past column 80, so nothing scrolls by itself.
//
// Scrolling: where the terminal has a scroll region, rows that the new frame shows a few lines
// higher or lower than the last one (the table view moving by a line, a list paging) are moved
// by the terminal: DECSTBM around them, LF at the region's foot or RI at its head (SU / SD for
// more lines where the terminal has them), and the region reset. What scrolls in is rewritten
// whole, so nothing depends on the colour a terminal gives the new lines. The frame writer
// takes the one scroll that saves the most cells, and only where it saves more than it costs.
//
// Blanks: a run of blank cells in one background is one ECH where the terminal erases in the
// current background (terminfo ech and bce), so a redraw after the clear costs about what the
// text on the screen costs. The clear itself stays in the terminal's default colours: on a
// terminal larger than 80 x 25 it also clears what lies outside the screen.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "pc/video.h"

namespace pc::term {

enum class CursorStyle : std::uint8_t { Underline, Block };

// What the terminal should show: the visible page and its cursor.
struct Frame {
  std::array<Cell, kCellsPerPage> cells{};
  int cursorRow = 0, cursorColumn = 0;  // 0-based; outside 80 x 25 hides the cursor
  bool cursorVisible = true;            // the cursor shape's own visibility
  CursorStyle cursorStyle = CursorStyle::Underline;

  bool cursorShown() const {
    return cursorVisible && cursorRow >= 0 && cursorRow < kRows && cursorColumn >= 0 &&
           cursorColumn < kColumns;
  }
  bool hasBlinkingCells() const;
};

// The visible page of the adapter, with the cursor of that page. A shape of two lines or
// fewer is an underline (the PC's 6-7 and 12-13), anything taller a block.
Frame frameOf(const Video& video);

// ANSI colour number of a CGA colour 0-7 (red and blue swapped).
constexpr int ansiColour(int cga) { return (cga & 2) | ((cga & 1) << 2) | ((cga & 4) >> 2); }

// One cell as the terminal shows it; foreground -1 where it cannot be seen (a blank).
struct ShownCell {
  char32_t glyph = U' ';
  std::int8_t foreground = -1;  // CGA 0-15
  std::uint8_t background = 0;  // CGA 0-7
  friend bool operator==(const ShownCell&, const ShownCell&) = default;
};
ShownCell showCell(Cell cell, bool blinkVisible);

struct WriterOptions {
  bool brightForegrounds = true;  // SGR 90-97; else bold
  bool cursorStyle = false;       // DECSCUSR
  // DECSTBM with LF at the region's foot and RI at its head (terminfo csr, ind, ri).
  bool scrollRegion = false;
  bool scrollByCount = false;     // SU / SD as well (terminfo indn, rin)
  // ECH, filling with the current background (terminfo ech and bce).
  bool eraseCharacters = false;
};

class FrameWriter {
 public:
  explicit FrameWriter(WriterOptions options) : options_(options) {}

  // Appends to out what turns the last frame into this one.
  void render(const Frame& frame, bool blinkVisible, std::string& out);
  // The screen's contents are unknown (start, resize, resumption): the next render resets the
  // colours, clears the screen and writes every cell.
  void invalidate();
  // The terminal shows this frame already (left there by the program before), though where
  // its cursor stands and which colours are set is unknown.
  void assumeShown(const Frame& frame, bool blinkVisible);

 private:
  void moveTo(int row, int column, std::string& out);
  void setColours(const ShownCell& cell, std::string& out);
  // Bytes that rewrite the cells between the cursor and column on its row, or empty when
  // they do not already show in the current colours.
  bool rewriteGap(int row, int column, std::string& gap) const;
  void clear(std::string& out);
  // Writes wanted[i] and returns the index of the last cell written: a run of blanks in one
  // background up to the last of them that differs from the shown ones is one erase.
  int writeCell(const std::array<ShownCell, kCellsPerPage>& wanted, int i, std::string& out);
  // Lets the terminal move rows that the new frame shows shifted, where that is worth it.
  void scrollFor(const std::array<ShownCell, kCellsPerPage>& want, std::string& out);

  WriterOptions options_;
  std::array<ShownCell, kCellsPerPage> shown_{};
  bool screenKnown_ = false;
  // The terminal's state as our output left it; -1: unknown.
  int row_ = -1, column_ = -1;
  bool pendingWrap_ = false;  // the last write filled column 80
  int foreground_ = -1, background_ = -1, bold_ = -1;
  int cursorShown_ = -1;
  int cursorStyle_ = -1;
};

}  // namespace pc::term
