// The help file's source: pages of UTF-8 text, each under a header line that gives its page
// number, so that whoever writes the texts never counts page markers.
//
//   # a comment line (anywhere; never shipped)
//   === 74 Willkommen bei Spulwerk     page header: page number and title
//   Text of the page, at most 65 characters per line, as it is to appear.
//   ~                                  a line holding only "~" ends a screen
//   Text of the page's next screen.
//
// Pages come in number order, 1 to the highest, each exactly once. Blanks at the end of a line
// and blank lines at the end of a screen are dropped. Every screen must fit the viewer's text
// area without scrolling: 16 lines (the 17th row of the window takes the cursor after the
// last line end), where a line of exactly 65 characters takes two, because the viewer wraps
// behind the 65th column before the line end moves down once more.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/gentext/gentext.h"

namespace helpgen {

inline constexpr std::size_t kLineWidth = 65;  // characters per row of the help window
inline constexpr int kScreenRows = 16;
// The viewer's page table holds 120 pages; the marker that closes the last page is counted
// like a page, so 119 pages of text fit.
inline constexpr int kHighestPage = 119;

struct HelpPage {
  int number = 0;
  int sourceLine = 0;                            // line of the header
  std::string title;                             // CP437, the label after the page marker
  std::vector<std::vector<std::string>> screens;  // CP437 lines of each screen
};

struct HelpSource {
  std::vector<HelpPage> pages;  // pages[i].number == i + 1
};

// Parses and checks the whole source; false with the first complaint.
bool parseHelpSource(std::string_view utf8, HelpSource& source, gentext::Failure& failure);

}  // namespace helpgen
