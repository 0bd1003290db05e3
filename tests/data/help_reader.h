// SPULWERK.HLP read back the way the help viewer reads it: page starts found by scanning for
// the marker byte F8h and skipping to two bytes past the next CR, page text running to the
// next marker, screens separated by the screen break "~".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace data_test {

struct ViewedPage {
  std::string_view text;  // from the page start up to (not including) the next marker
  std::vector<std::string_view> screens;  // what each screen writes, "~" line excluded
};

struct ViewedHelpFile {
  std::vector<ViewedPage> pages;  // pages[0] is page 1; the closing marker's empty page too
};

// Indexes at most 120 pages, as the viewer's page table does.
ViewedHelpFile viewHelpFile(std::string_view bytes);

// Rows the text takes in the viewer's 65-column area, and whether writing it would scroll
// a 17-row area (so that its first lines were lost before the user could read them).
struct ScreenFit {
  int rows = 0;
  bool scrolls = false;
};
ScreenFit fitScreen(std::string_view screen);

std::string readBinaryFile(const std::string& path);

}  // namespace data_test
