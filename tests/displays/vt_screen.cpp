/*
 * Replays terminal output into a grid of cells, so that tests can check what a user would see.
 * Bytes pass through a small state machine in feed: characters go to put, finished control
 * sequences to csi, which hands colours to sgr and scrolling to scrollRows. Parser state, cursor,
 * colours and scroll region persist between calls, so a sequence or a UTF-8 character may be split
 * over two feeds. Sequences that are not acted on are recorded in readable form, where saw finds
 * them.
 */
#include "tests/displays/vt_screen.h"

#include <algorithm>

#include "pc/cp437.h"

namespace testvt {

namespace {
// Used both when a sequence is recorded and when saw looks it up, so the caller passes raw bytes
// and the two forms agree.
std::string printable(const std::string& seq) {
  std::string out;
  for (char c : seq) {
    if (c == '\x1b') out += "\\e";
    else out += c;
  }
  return out;
}
}  // namespace

VtScreen::VtScreen(int columns, int rows)
    : columns_(columns), rows_(rows), cells_(static_cast<std::size_t>(columns * rows)),
      bottom_(rows - 1) {}

// Matches a whole recorded sequence, not a part of one. Sequences that were carried out, such as
// cursor moves, are not in the list, and unknown colour values are there as "SGR n".
bool VtScreen::saw(const std::string& sequence) const {
  return std::find(others_.begin(), others_.end(), printable(sequence)) != others_.end();
}

std::string VtScreen::text(int row, int column, int len) const {
  std::string out;
  for (int c = column; c < column + len && c < columns_; ++c) pc::appendUtf8(out, at(row, c).ch);
  return out;
}

// Moves the rows top to bottom, both included, up for a positive n and down for a negative one.
// With rows 2 to 5 and n = 1, rows 3 to 5 move to 2 to 4 and row 5 is filled. The count is capped
// at the height of the region.
void VtScreen::scrollRows(int top, int bottom, int n) {
  // The special background lets a test tell cells that were merely scrolled in from cells that
  // were painted.
  const VtCell scrolledIn{U' ', -1, kScrolledIn, false};
  const auto rowAt = [this](int r) { return cells_.begin() + r * columns_; };
  const int lines = std::min(n < 0 ? -n : n, bottom - top + 1);
  // Counts lines only when the region is smaller than the screen.
  if (top > 0 || bottom < rows_ - 1) scrolls_ += lines;
  if (n > 0) {
    // Runs from the top so that each row is read before it is overwritten; scrolling down needs
    // the opposite order for the same reason.
    for (int r = top; r + lines <= bottom; ++r) std::copy_n(rowAt(r + lines), columns_, rowAt(r));
    std::fill(rowAt(bottom - lines + 1), rowAt(bottom + 1), scrolledIn);
  } else {
    for (int r = bottom; r - lines >= top; --r) std::copy_n(rowAt(r - lines), columns_, rowAt(r));
    std::fill(rowAt(top), rowAt(top + lines), scrolledIn);
  }
}

// Scrolls only on the last row of the region. Below the region the cursor moves down as far as the
// last screen row and stays there. The column is kept.
void VtScreen::lineFeed() {
  if (row_ == bottom_)
    scrollRows(top_, bottom_, 1);
  else if (row_ + 1 < rows_)
    ++row_;
}

void VtScreen::reverseIndex() {
  if (row_ == top_)
    scrollRows(top_, bottom_, -1);
  else if (row_ > 0)
    --row_;
}

// Wrapping is deferred: a character in the last column leaves the cursor there and only sets
// pendingWrap_, and the next character makes the move. Filling the bottom right cell therefore
// does not scroll the screen.
void VtScreen::put(char32_t ch) {
  if (pendingWrap_) {
    pendingWrap_ = false;
    column_ = 0;
    lineFeed();
  }
  VtCell& cell = cells_[static_cast<std::size_t>(row_ * columns_ + column_)];
  cell = VtCell{ch, fg_, bg_, bold_};
  if (column_ == columns_ - 1)
    pendingWrap_ = true;
  else
    ++column_;
}

void VtScreen::feed(std::string_view bytes) {
  for (char raw : bytes) {
    const auto b = static_cast<unsigned char>(raw);
    if (b == 0x18) {  // CAN ends any sequence
      state_ = State::Text;
      seq_.clear();
      continue;
    }
    switch (state_) {
      case State::Text:
        if (!utf8_.empty() || b >= 0x80) {
          utf8_.push_back(static_cast<char>(b));
          const auto lead = static_cast<unsigned char>(utf8_[0]);
          // The lead byte gives the length: E2 95 94 needs 3 bytes and is put as one character
          // when the third arrives.
          const std::size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
          if (utf8_.size() == need) {
            std::size_t i = 0;
            put(pc::decodeUtf8(utf8_, i));
            utf8_.clear();
          }
        } else if (b == 0x1B) {
          state_ = State::Escape;
          seq_ = "\x1b";
        } else if (b == '\r') {
          column_ = 0;
          pendingWrap_ = false;
        } else if (b == '\n') {
          lineFeed();
          pendingWrap_ = false;
        } else if (b == '\b') {
          if (column_ > 0) --column_;
          pendingWrap_ = false;
        } else if (b == '\a') {
          ++bells_;
        } else if (b >= 0x20 && b < 0x7F) {
          put(b);
        }
        break;
      case State::Escape:
        seq_.push_back(static_cast<char>(b));
        if (b == '[') {
          state_ = State::Csi;
        } else {
          state_ = State::Text;
          if (b == 'M') {
            reverseIndex();
            pendingWrap_ = false;
          } else if (b == '7') {
            // The scroll region and a pending wrap are not saved; restoring cancels any pending
            // wrap.
            saved_ = Saved{row_, column_, fg_, bg_, bold_};
          } else if (b == '8') {
            row_ = saved_.row;
            column_ = saved_.column;
            fg_ = saved_.fg;
            bg_ = saved_.bg;
            bold_ = saved_.bold;
            pendingWrap_ = false;
          } else {
            others_.push_back(printable(seq_));
          }
        }
        break;
      case State::Csi:
        seq_.push_back(static_cast<char>(b));
        if (b >= 0x40 && b <= 0x7E) {
          state_ = State::Text;
          // Strips the leading ESC [ and the final byte: ESC [?25h leaves "?25", which splits into
          // the prefix ? and the parameters "25".
          std::string body = seq_.substr(2, seq_.size() - 3);
          char prefix = 0;
          if (!body.empty() && body[0] >= '<' && body[0] <= '?') {
            prefix = body[0];
            body.erase(0, 1);
          }
          std::size_t cut = body.find_first_not_of("0123456789;:");
          const std::string params = body.substr(0, cut);
          // In "2 q" the blank is the intermediate. The test for npos is needed because substr
          // would throw on it.
          const std::string intermediates = cut == std::string::npos ? "" : body.substr(cut);
          csi(prefix, params, intermediates, static_cast<char>(b));
        }
        break;
    }
  }
}

void VtScreen::csi(char prefix, const std::string& params, const std::string& intermediates,
                   char final) {
  std::vector<int> p;
  {
    int value = -1;
    // The added semicolon closes the last parameter. An omitted one becomes -1, so an empty string
    // gives {-1} and "5;" gives {5, -1}.
    for (char c : params + ";") {
      if (c == ';') {
        p.push_back(value);
        value = -1;
      } else if (c >= '0' && c <= '9') {
        value = (value < 0 ? 0 : value * 10) + (c - '0');
      }
    }
  }
  // Zero and omitted parameters both take the fallback, so ESC [0A moves up one row like ESC [A.
  const auto arg = [&p](std::size_t i, int fallback) {
    return i < p.size() && p[i] > 0 ? p[i] : fallback;
  };
  if (prefix == 0 && intermediates.empty()) {
    switch (final) {
      case 'H': case 'f':
        row_ = std::min(arg(0, 1), rows_) - 1;
        column_ = std::min(arg(1, 1), columns_) - 1;
        pendingWrap_ = false;
        return;
      case 'A': row_ = std::max(0, row_ - arg(0, 1)); pendingWrap_ = false; return;
      case 'B': row_ = std::min(rows_ - 1, row_ + arg(0, 1)); pendingWrap_ = false; return;
      case 'C': column_ = std::min(columns_ - 1, column_ + arg(0, 1)); pendingWrap_ = false; return;
      case 'D': column_ = std::max(0, column_ - arg(0, 1)); pendingWrap_ = false; return;
      case 'G': column_ = std::min(arg(0, 1), columns_) - 1; pendingWrap_ = false; return;
      case 'J':
        if (arg(0, 0) == 2)
          for (VtCell& c : cells_) c = VtCell{U' ', fg_, bg_, false};
        else
          others_.push_back(printable(seq_));
        return;
      case 'm': sgr(p); return;
      case 'r': {  // DECSTBM; the cursor goes home
        const int top = arg(0, 1) - 1, bottom = std::min(arg(1, rows_), rows_) - 1;
        // "5;20" sets rows 4 to 19, counted from 0. A region of fewer than two rows is ignored,
        // yet the cursor still goes home.
        if (top < bottom) {
          top_ = top;
          bottom_ = bottom;
        }
        row_ = column_ = 0;
        pendingWrap_ = false;
        return;
      }
      case 'S': scrollRows(top_, bottom_, arg(0, 1)); return;
      case 'X':  // ECH, in the current background (bce); the cursor stays
        for (int c = column_; c < std::min(columns_, column_ + arg(0, 1)); ++c)
          cells_[static_cast<std::size_t>(row_ * columns_ + c)] = VtCell{U' ', fg_, bg_, false};
        pendingWrap_ = false;
        return;
      case 'T': scrollRows(top_, bottom_, -arg(0, 1)); return;
      default: break;
    }
  }
  if (prefix == '?' && intermediates.empty() && (final == 'h' || final == 'l') && params == "25") {
    cursorVisible_ = final == 'h';
    return;
  }
  if (prefix == 0 && intermediates == " " && final == 'q') {
    cursorStyle_ = arg(0, 0);
    return;
  }
  others_.push_back(printable(seq_));
}

// Applies the values from left to right, so "0;31" resets first and then sets red. An omitted
// value is -1 and resets like 0. Bright foregrounds 90 to 97 become colours 8 to 15, while -1
// stands for the default colour.
void VtScreen::sgr(const std::vector<int>& params) {
  for (int v : params) {
    if (v <= 0) {
      fg_ = bg_ = -1;
      bold_ = false;
    } else if (v == 1) {
      bold_ = true;
    } else if (v == 22) {
      bold_ = false;
    } else if (v >= 30 && v <= 37) {
      fg_ = v - 30;
    } else if (v == 39) {
      fg_ = -1;
    } else if (v >= 40 && v <= 47) {
      bg_ = v - 40;
    } else if (v == 49) {
      bg_ = -1;
    } else if (v >= 90 && v <= 97) {
      fg_ = v - 90 + 8;
    } else {
      others_.push_back("SGR " + std::to_string(v));
    }
  }
}

}  // namespace testvt
