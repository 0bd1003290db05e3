/*
 * Turns a video page into the escape sequences and UTF-8 text that bring a terminal from its last
 * picture to the new one. frameOf takes a snapshot of the adapter, showCell reduces each cell to
 * what can be seen, and render clears or scrolls first, then writes the cells that still differ
 * from shown_, then settles the cursor. shown_ and the cursor and colour members mirror the
 * terminal as the appended bytes leave it, so those bytes must reach it complete and in order.
 * After any other output to the terminal, invalidate() has to come before the next render.
 */
#include "pc/terminal_output.h"

#include <algorithm>

#include "pc/cp437.h"

namespace pc::term {

namespace {

// Rewriting unchanged cells is only worth it over short stretches.
constexpr int kMaxGapRewrite = 6;
// A scroll costs about this many cells' worth of bytes (the region, the moves, the reset).
constexpr int kScrollCost = 24;
// From this many blanks on, one erase and a move past them are shorter than the blanks.
constexpr int kMinErase = 10;

// A cell whose contents on the terminal are not known: it equals no cell a frame shows, and
// its background is no colour, so no gap is rewritten across it.
constexpr ShownCell kUnknownCell{U'\uFFFF', -1, 0xFF};

using Cells = std::array<ShownCell, kCellsPerPage>;

int differingCells(const Cells& a, int rowA, const Cells& b, int rowB) {
  const ShownCell* x = a.data() + rowA * kColumns;
  const ShownCell* y = b.data() + rowB * kColumns;
  int n = 0;
  for (int c = 0; c < kColumns; ++c) n += !(x[c] == y[c]);
  return n;
}

// One scroll of rows top..bottom by `lines` (up when positive), and the cells it saves.
struct ScrollPlan {
  int top = 0, bottom = 0, lines = 0;
  int saved = 0;
};

// The best scroll: rows that keep their contents cost what still differs after the move, the
// rows scrolled in are rewritten whole.
ScrollPlan planScroll(const Cells& want, const Cells& shown) {
  std::array<int, kRows> differing{};
  int rowsDiffering = 0;
  for (int r = 0; r < kRows; ++r) {
    differing[static_cast<std::size_t>(r)] = differingCells(want, r, shown, r);
    rowsDiffering += differing[static_cast<std::size_t>(r)] > 0;
  }
  ScrollPlan best;
  // One differing row costs at most a row of cells, and a scroll brings in at least one row to
  // rewrite whole, so it could save nothing.
  if (rowsDiffering < 2) return best;
  // Zero or negative: a scrolled-in row that had 30 differing cells now costs all 80, a loss of
  // 50.
  const auto newRow = [&](int r) { return differing[static_cast<std::size_t>(r)] - kColumns; };
  for (int k = 1; k < kRows; ++k) {
    // Up: row r shows what row r + k showed; the region's last k rows scroll in. `run` is the
    // best sum of kept rows ending at row m (the largest-sum run, as in Kadane's method).
    int run = 0, runStart = 0;
    for (int m = 0; m + k < kRows; ++m) {
      // Negative where the row matched better in place than it does after the move.
      const int keep = differing[static_cast<std::size_t>(m)] - differingCells(want, m, shown, m + k);
      if (run > 0) {
        run += keep;
      } else {
        run = keep;
        runStart = m;
      }
      // The k rows below m are the ones scrolled in, so their loss is charged to each possible
      // foot of the region, not to the run itself.
      int gain = run;
      for (int r = m + 1; r <= m + k; ++r) gain += newRow(r);
      if (gain > best.saved) best = ScrollPlan{runStart, m + k, k, gain};
    }
    // Down: row r shows what row r - k showed; the region's first k rows scroll in.
    run = 0;
    // The mirror image of the upward pass: m runs from the bottom up, so the run's fixed edge is
    // its lower one and the scrolled-in rows lie above m.
    int runEnd = kRows - 1;
    for (int m = kRows - 1; m - k >= 0; --m) {
      const int keep = differing[static_cast<std::size_t>(m)] - differingCells(want, m, shown, m - k);
      if (run > 0) {
        run += keep;
      } else {
        run = keep;
        runEnd = m;
      }
      int gain = run;
      for (int r = m - k; r < m; ++r) gain += newRow(r);
      if (gain > best.saved) best = ScrollPlan{m - k, runEnd, -k, gain};
    }
  }
  // Zero lines is how scrollFor recognises that no scroll is worth its bytes.
  if (best.saved <= kScrollCost) return ScrollPlan{};
  return best;
}

void appendNumber(std::string& out, int n) { out += std::to_string(n); }

// With omitOne a count of 1 is left out, since these sequences take a missing count as 1: ESC [ C
// moves one column.
std::string csi(int n, char final, bool omitOne) {
  std::string s = "\x1b[";
  if (!(omitOne && n == 1)) appendNumber(s, n);
  s += final;
  return s;
}

// Takes 0-based positions and leaves out what defaults to 1: (0, 0) is ESC [ H, (4, 0) is ESC [ 5
// H and (0, 9) is ESC [ 1 ; 10 H.
std::string cursorPosition(int row, int column) {
  std::string s = "\x1b[";
  if (row != 0 || column != 0) appendNumber(s, row + 1);
  if (column != 0) {
    s += ';';
    appendNumber(s, column + 1);
  }
  s += 'H';
  return s;
}

// Moves between rows and keeps the column, which needs a tty that does not turn LF into CR LF. Up
// to three LFs are shorter than the four bytes of ESC [ 3 B.
std::string vertical(int from, int to) {
  if (to > from) {
    const int n = to - from;
    return n <= 3 ? std::string(static_cast<std::size_t>(n), '\n') : csi(n, 'B', true);
  }
  if (to < from) {
    const int n = from - to;
    return n == 1 ? std::string("\x1bM") : csi(n, 'A', true);
  }
  return {};
}

void keepShorter(std::string& best, std::string candidate) {
  if (candidate.size() < best.size()) best = std::move(candidate);
}

}  // namespace

// A frame without such cells looks the same in both blink phases.
bool Frame::hasBlinkingCells() const {
  for (Cell c : cells)
    if (cellAttr(c) & 0x80) return true;
  return false;
}

Frame frameOf(const Video& video) {
  Frame f;
  const int page = video.activePage();
  f.cells = video.page(page);
  const CursorPosition pos = video.cursorPosition(page);
  f.cursorRow = pos.row;
  f.cursorColumn = pos.column;
  const CursorShape shape = video.cursorShape();
  f.cursorVisible = shape.visible();
  const int start = shape.startLine & 0x1F, end = shape.endLine & 0x1F;
  f.cursorStyle = (start > end || end - start >= 2) ? CursorStyle::Block : CursorStyle::Underline;
  return f;
}

ShownCell showCell(Cell cell, bool blinkVisible) {
  const std::uint8_t attr = cellAttr(cell);
  ShownCell s;
  s.glyph = cp437ToUnicode(cellChar(cell));
  if ((attr & 0x80) && !blinkVisible) s.glyph = U' ';
  s.background = static_cast<std::uint8_t>((attr >> 4) & 7);
  // Decided after the blink phase has blanked the glyph. Dropping the colour of a blank makes
  // blanks that look alike compare equal, so a change of unseen foreground costs no bytes.
  s.foreground = (s.glyph == U' ' || s.glyph == U'\u00A0') ? std::int8_t{-1}
                                                            : static_cast<std::int8_t>(attr & 0x0F);
  return s;
}

// -1 equals no real position, colour or cursor state, so each of them is sent again when next
// needed.
void FrameWriter::invalidate() {
  screenKnown_ = false;
  row_ = column_ = -1;
  pendingWrap_ = false;
  foreground_ = background_ = bold_ = -1;
  cursorShown_ = cursorStyle_ = -1;
}

// Has to invalidate first: doing it last would clear screenKnown_ again and make the next render
// erase the screen.
void FrameWriter::assumeShown(const Frame& frame, bool blinkVisible) {
  invalidate();
  for (int i = 0; i < kCellsPerPage; ++i)
    shown_[static_cast<std::size_t>(i)] = showCell(frame.cells[static_cast<std::size_t>(i)], blinkVisible);
  screenKnown_ = true;
}

// Blanks fit any foreground, but the background must match in every cell. A glyph can take several
// bytes in UTF-8, so moveTo still compares the result with the other moves by length.
bool FrameWriter::rewriteGap(int row, int column, std::string& gap) const {
  if (!screenKnown_ || pendingWrap_ || row != row_ || column <= column_ ||
      column - column_ > kMaxGapRewrite)
    return false;
  gap.clear();
  for (int c = column_; c < column; ++c) {
    const ShownCell& cell = shown_[static_cast<std::size_t>(row * kColumns + c)];
    if (cell.background != background_) return false;
    if (cell.foreground >= 0 && cell.foreground != foreground_) return false;
    appendUtf8(gap, cell.glyph);
  }
  return true;
}

// Builds the candidate moves and appends the shortest; on a tie the earlier one stays. From row 4,
// column 10 to row 5, column 0, CR LF takes 2 bytes against 4 for ESC [ 6 H.
void FrameWriter::moveTo(int row, int column, std::string& out) {
  if (!pendingWrap_ && row == row_ && column == column_) return;
  std::string best = cursorPosition(row, column);
  if (row_ >= 0 && column_ >= 0) {
    // From the start of the target row: CR, then forward.
    std::string fromStart = "\r" + vertical(row_, row);
    if (column > 0) fromStart += csi(column, 'C', true);
    keepShorter(best, std::move(fromStart));
    // While a wrap is pending, only the absolute move and the one through CR are used, as neither
    // depends on the column where the cursor waits.
    if (!pendingWrap_) {
      std::string v = vertical(row_, row);
      std::string horizontal;
      if (column > column_) {
        horizontal = csi(column - column_, 'C', true);
        std::string gap;
        if (v.empty() && rewriteGap(row, column, gap)) keepShorter(horizontal, std::move(gap));
      } else if (column < column_) {
        const int n = column_ - column;
        horizontal = n <= 3 ? std::string(static_cast<std::size_t>(n), '\b') : csi(n, 'D', true);
      }
      keepShorter(horizontal, csi(column + 1, 'G', true));
      if (column == column_) horizontal.clear();
      keepShorter(best, v + horizontal);
    }
  }
  out += best;
  row_ = row;
  column_ = column;
  pendingWrap_ = false;
}

// A blank leaves the foreground as it is, so foreground_ keeps the colour last sent.
void FrameWriter::setColours(const ShownCell& cell, std::string& out) {
  std::string params;
  const auto add = [&params](int n) {
    if (!params.empty()) params += ';';
    appendNumber(params, n);
  };
  if (cell.foreground >= 0 && cell.foreground != foreground_) {
    const int fg = cell.foreground;
    if (options_.brightForegrounds) {
      add(((fg & 8) ? 90 : 30) + ansiColour(fg & 7));
    } else {
      const int bold = (fg & 8) ? 1 : 0;
      if (bold != bold_) {
        add(bold ? 1 : 22);
        bold_ = bold;
      }
      // Bold carries the bright bit, so going from 4 to 12 sends just 1. The test for a negative
      // value matters because -1 & 7 is 7, and an unknown colour would pass for colour 7.
      if (foreground_ < 0 || (foreground_ & 7) != (fg & 7)) add(30 + ansiColour(fg & 7));
    }
    foreground_ = fg;
  }
  if (cell.background != background_) {
    add(40 + ansiColour(cell.background));
    background_ = cell.background;
  }
  if (!params.empty()) out += "\x1b[" + params + "m";
}

// The reset comes before the erase so that the erase uses the default colours. Those match no CGA
// number known here, hence -1, while bold is known to be off. Filling shown_ with unknown cells
// makes render write blanks as well.
void FrameWriter::clear(std::string& out) {
  out += "\x1b[0m\x1b[H\x1b[2J";
  row_ = column_ = 0;
  pendingWrap_ = false;
  foreground_ = background_ = -1;
  bold_ = 0;
  shown_.fill(kUnknownCell);
  screenKnown_ = true;
}

void FrameWriter::scrollFor(const Cells& want, std::string& out) {
  const ScrollPlan plan = planScroll(want, shown_);
  if (plan.lines == 0) return;
  const int n = plan.lines > 0 ? plan.lines : -plan.lines;
  out += "\x1b[" + std::to_string(plan.top + 1) + ';' + std::to_string(plan.bottom + 1) + 'r';
  if (options_.scrollByCount && n > 1) {
    out += csi(n, plan.lines > 0 ? 'S' : 'T', true);
  } else if (plan.lines > 0) {
    out += cursorPosition(plan.bottom, 0) + std::string(static_cast<std::size_t>(n), '\n');
  } else {
    out += cursorPosition(plan.top, 0);
    for (int i = 0; i < n; ++i) out += "\x1bM";
  }
  // Without this reset, a later LF used as a cursor move would scroll when it met the region's
  // foot.
  out += "\x1b[r";
  // DECSTBM and its reset take the cursor home on a VT100; a position is set before the next
  // character all the same.
  row_ = column_ = -1;
  pendingWrap_ = false;
  const auto rowAt = [this](int r) { return shown_.begin() + r * kColumns; };
  // Repeats the terminal's move in shown_. Rows are copied starting at the end they move towards,
  // so no source row is overwritten before it is read.
  if (plan.lines > 0) {
    for (int r = plan.top; r + n <= plan.bottom; ++r) std::copy_n(rowAt(r + n), kColumns, rowAt(r));
    std::fill(rowAt(plan.bottom - n + 1), rowAt(plan.bottom + 1), kUnknownCell);
  } else {
    for (int r = plan.bottom; r - n >= plan.top; --r) std::copy_n(rowAt(r - n), kColumns, rowAt(r));
    std::fill(rowAt(plan.top), rowAt(plan.top + n), kUnknownCell);
  }
}

int FrameWriter::writeCell(const Cells& wanted, int i, std::string& out) {
  const ShownCell& want = wanted[static_cast<std::size_t>(i)];
  const int row = i / kColumns, column = i % kColumns;
  moveTo(row, column, out);
  setColours(want, out);
  if (options_.eraseCharacters && want.foreground < 0 && want.glyph == U' ') {
    int last = i;
    // The run goes on while blanks of the same kind are wanted, but last stops at the final one
    // not yet shown: with blanks wanted in columns 20-39 and differences up to 35, 16 cells are
    // erased.
    for (int j = i + 1; j < (row + 1) * kColumns && wanted[static_cast<std::size_t>(j)] == want; ++j)
      if (!(shown_[static_cast<std::size_t>(j)] == want)) last = j;
    if (last - i + 1 >= kMinErase) {
      out += csi(last - i + 1, 'X', true);  // the cursor stays
      std::fill(shown_.begin() + i, shown_.begin() + last + 1, want);
      return last;
    }
  }
  appendUtf8(out, want.glyph);
  shown_[static_cast<std::size_t>(i)] = want;
  // In the last column column_ stays put and pendingWrap_ records that the cursor is waiting
  // there.
  if (column == kColumns - 1)
    pendingWrap_ = true;
  else
    column_ = column + 1;
  return i;
}

void FrameWriter::render(const Frame& frame, bool blinkVisible, std::string& out) {
  Cells wanted;
  for (int i = 0; i < kCellsPerPage; ++i)
    wanted[static_cast<std::size_t>(i)] = showCell(frame.cells[static_cast<std::size_t>(i)], blinkVisible);
  if (!screenKnown_)
    clear(out);
  else if (options_.scrollRegion)
    scrollFor(wanted, out);
  // Compares with shown_ as the clear or scroll left it; writeCell's return value lets the loop
  // skip cells an erase has covered.
  for (int i = 0; i < kCellsPerPage; ++i)
    if (!(wanted[static_cast<std::size_t>(i)] == shown_[static_cast<std::size_t>(i)]))
      i = writeCell(wanted, i, out);
  // The cursor is placed after the cells because writing them moves it. While it is hidden,
  // neither its position nor its style is sent.
  if (frame.cursorShown()) {
    moveTo(frame.cursorRow, frame.cursorColumn, out);
    const int style = static_cast<int>(frame.cursorStyle);
    if (options_.cursorStyle && style != cursorStyle_) {
      out += frame.cursorStyle == CursorStyle::Block ? "\x1b[1 q" : "\x1b[3 q";
      cursorStyle_ = style;
    }
    if (cursorShown_ != 1) {
      out += "\x1b[?25h";
      cursorShown_ = 1;
    }
  } else if (cursorShown_ != 0) {
    out += "\x1b[?25l";
    cursorShown_ = 0;
  }
}

}  // namespace pc::term
