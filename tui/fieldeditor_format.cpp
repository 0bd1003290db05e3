#include <algorithm>

#include "tui/fieldeditor.h"

namespace tui {

void formatTextBlock(FormTables& form) {
  using namespace text_block;
  int tail = -1;
  for (int k = kFirstLine; k <= kLastLine; ++k) {
    const Text& line = form.lines[static_cast<std::size_t>(k)];
    const auto at = line.find('@');
    if (at == Text::npos) continue;
    tail = std::max(tail, static_cast<int>(line.size()) - static_cast<int>(at + 1));
  }
  if (tail < 0) return;  // no line is marked
  const int alignedColumn = kWidth - tail;
  for (int k = kFirstLine; k <= kLastLine; ++k) {
    Text& line = form.lines[static_cast<std::size_t>(k)];
    const auto at = line.find('@');
    if (at == Text::npos) continue;
    const int position = static_cast<int>(at) + 1;
    // A left part that reaches the aligned column leaves no room for a leader: dropping the
    // "@" would fuse the two parts for good, so such a line keeps its mark and stays as it is.
    if (position > alignedColumn) continue;
    // The result is at most (length - position) + alignedColumn <= tail + alignedColumn = 55
    // characters, so a line never grows past the block.
    line.erase(at, 1);
    line.insert(at, static_cast<std::size_t>(alignedColumn - position + 1), '.');
  }
}

void unformatTextBlock(FormTables& form) {
  using namespace text_block;
  for (int k = kFirstLine; k <= kLastLine; ++k) {
    Text& line = form.lines[static_cast<std::size_t>(k)];
    const auto at = line.find("..");
    if (at == Text::npos) continue;
    auto end = at;
    while (end < line.size() && line[end] == '.') ++end;
    line.erase(at, end - at);
    line.insert(at, 1, '@');
  }
}

}  // namespace tui
