// A small model of an ANSI terminal, for checking what the terminal display writes: it reads
// UTF-8 text, CR/LF/BS/BEL, RI, saving and restoring the cursor (ESC 7 / ESC 8), and the CSI
// sequences an xterm understands for cursor movement, erasing (ED 2, ECH in the current
// background), the scroll region (DECSTBM, SU, SD), SGR colours, the cursor's visibility and style. Everything else is collected in
// `others`, so a test can also see which mode switches were sent.
//
// Lines that scroll in get a background no SGR can set (kScrolledIn), so a test sees a writer
// that relies on the colour a terminal gives them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace testvt {

inline constexpr int kScrolledIn = -2;

struct VtCell {
  char32_t ch = U' ';
  int fg = -1;  // ANSI colour 0-15 (8-15 from SGR 90-97); -1 default
  int bg = -1;  // ANSI colour 0-7; -1 default
  bool bold = false;
};

class VtScreen {
 public:
  VtScreen(int columns, int rows);

  void feed(std::string_view bytes);

  const VtCell& at(int row, int column) const { return cells_[static_cast<std::size_t>(row * columns_ + column)]; }
  // The text of a row (0-based) from column, len characters, as UTF-8.
  std::string text(int row, int column, int len) const;
  int cursorRow() const { return row_; }
  int cursorColumn() const { return column_; }
  bool cursorVisible() const { return cursorVisible_; }
  int cursorStyle() const { return cursorStyle_; }  // last DECSCUSR parameter, -1 none
  int bells() const { return bells_; }
  int scrolls() const { return scrolls_; }  // lines scrolled inside a scroll region
  int columns() const { return columns_; }
  int rows() const { return rows_; }
  // Sequences the model does not act on, as written (ESC shown as "\e").
  const std::vector<std::string>& others() const { return others_; }
  bool saw(const std::string& sequence) const;

 private:
  void put(char32_t ch);
  void lineFeed();
  void reverseIndex();
  // Rows top..bottom move up by n (down when n is negative); new lines are kScrolledIn.
  void scrollRows(int top, int bottom, int n);
  void csi(char prefix, const std::string& params, const std::string& intermediates, char final);
  void sgr(const std::vector<int>& params);

  int columns_, rows_;
  std::vector<VtCell> cells_;
  int row_ = 0, column_ = 0;
  bool pendingWrap_ = false;
  int fg_ = -1, bg_ = -1;
  bool bold_ = false;
  bool cursorVisible_ = true;
  int cursorStyle_ = -1;
  int bells_ = 0;
  int scrolls_ = 0;
  int top_ = 0, bottom_;  // the scroll region
  struct Saved {
    int row = 0, column = 0, fg = -1, bg = -1;
    bool bold = false;
  } saved_;
  std::vector<std::string> others_;
  // Parser state.
  enum class State { Text, Escape, Csi } state_ = State::Text;
  std::string seq_;
  std::string utf8_;
};

}  // namespace testvt
