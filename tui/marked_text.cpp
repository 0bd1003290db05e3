/*
 * Splits marked text into runs of one colour and writes each with a single writeAt. The other
 * functions strip or look up marks, recolour cells already drawn, place the cursor and read keys.
 * No state is kept between calls.
 */
#include "tui/marked_text.h"

namespace tui {

int writeMarked(Screen& screen, int column, int row, std::string_view text, char mark,
                int normalFg, int markFg, int background) {
  bool highlighted = false;
  std::size_t runStart = 0;
  int runColumn = column;
  int next = column;
  auto flush = [&](std::size_t end) {
    if (end <= runStart || runColumn > 80) return;
    std::string_view run = text.substr(runStart, end - runStart);
    // A run starting at column 78 has room for 3 characters.
    const int room = 81 - runColumn;
    if (static_cast<int>(run.size()) > room) run = run.substr(0, static_cast<std::size_t>(room));
    if (runColumn >= 1)
      screen.writeAt(runColumn, row, highlighted ? markFg : normalFg, background, run);
  };
  // With "~D~atei" from column 3, D goes to column 3 in markFg, "atei" to column 4 in normalFg,
  // and 8 is returned.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == mark) {
      flush(i);
      highlighted = !highlighted;
      runStart = i + 1;
      runColumn = next;
    } else {
      ++next;
    }
  }
  flush(text.size());
  return next;
}

Text withoutMarks(std::string_view text, char mark) {
  Text out;
  for (char ch : text)
    if (ch != mark) out.push_back(ch);
  return out;
}

std::optional<char> markedLetter(std::string_view text, char mark) {
  const auto at = text.find(mark);
  if (at == std::string_view::npos || at + 1 >= text.size()) return std::nullopt;
  return text[at + 1];
}

void shiftAttributes(Screen& screen, int column, int row, int count, int delta) {
  if (row < 1 || row > 25) return;
  for (int c = column; c < column + count; ++c) {
    if (c < 1 || c > 80) continue;
    screen.setAttrAt(c, row, static_cast<std::uint8_t>(screen.attrAt(c, row) + delta));
  }
}

void gotoScreen(Crt& crt, int column, int row) {
  // In a window whose left is 8, screen column 10 becomes 3.
  const OutputWindow& w = crt.window();
  crt.gotoXY(column - w.left + 1, row - w.top + 1);
}

Key readKey(pc::Machine& machine) {
  Key key;
  key.character = machine.readKey();
  // The scan code must be fetched now, or the next call would take it for a character.
  if (key.character == 0) key.scan = machine.readKey();
  return key;
}

}  // namespace tui
