/*
 * Cuts the bytes of a help file into pages and screens, and simulates writing a screen into a 65
 * by 17 area to see whether it scrolls. One pass collects the page starts, a second cuts the text
 * between them. Pages and screens are views into the caller's bytes, which must outlive the
 * result.
 */
#include "tests/data/help_reader.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace data_test {

namespace {
constexpr char kMarker = static_cast<char>(0xF8);
constexpr int kMaxPages = 120;
constexpr int kTextColumns = 65;
constexpr int kTextRows = 17;
}  // namespace

ViewedHelpFile viewHelpFile(std::string_view bytes) {
  ViewedHelpFile file;
  std::vector<std::size_t> starts;
  std::size_t pos = 0;
  while (pos < bytes.size() && static_cast<int>(starts.size()) < kMaxPages) {
    if (bytes[pos] != kMarker) {
      ++pos;
      continue;
    }
    const std::size_t cr = bytes.find('\r', pos);
    // Skips the label with its CR LF. A marker without a CR still opens a page, an empty one at
    // the end of the bytes.
    pos = cr == std::string_view::npos ? bytes.size() : std::min(cr + 2, bytes.size());
    starts.push_back(pos);
  }
  for (const std::size_t start : starts) {
    std::size_t end = bytes.find(kMarker, start);
    if (end == std::string_view::npos) end = bytes.size();
    ViewedPage page;
    page.text = bytes.substr(start, end - start);
    // A "~" ends the screen; the rest of its line is skipped.
    std::size_t from = 0;
    for (;;) {
      const std::size_t tilde = page.text.find('~', from);
      if (tilde == std::string_view::npos) {
        page.screens.push_back(page.text.substr(from));
        break;
      }
      page.screens.push_back(page.text.substr(from, tilde - from));
      const std::size_t cr = page.text.find('\r', tilde);
      // Without a CR after the "~" no further screen follows; with one, even empty remaining text
      // counts as a screen.
      if (cr == std::string_view::npos) break;
      from = std::min(cr + 2, page.text.size());
    }
    file.pages.push_back(page);
  }
  return file;
}

ScreenFit fitScreen(std::string_view screen) {
  ScreenFit fit;
  int row = 1, column = 1;
  const auto nextRow = [&] {
    if (row == kTextRows)
      fit.scrolls = true;
    else
      ++row;
  };
  for (const char c : screen) {
    if (c == '\r') {
      column = 1;
    } else if (c == '\n') {
      nextRow();
    } else if (++column > kTextColumns) {
      column = 1;
      nextRow();
    }
  }
  fit.rows = row;
  return fit;
}

std::string readBinaryFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace data_test
