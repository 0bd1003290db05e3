/*
 * Turns parsed help pages into the bytes of the viewer's file, held in memory until the caller
 * writes them, and tests whether the pages on a given list exist. Both functions lean on a
 * HelpSource that has passed parsing: pages numbered from 1 without gaps, lines already in CP437
 * and without marker bytes of their own.
 */
#include "tools/helpgen/help_file.h"

#include <cstdio>

namespace helpgen {

namespace {

constexpr char kMarker = static_cast<char>(0xF8);
constexpr std::string_view kLineEnd = "\r\n";
// Text before the first marker is never shown; it tells whoever opens the file what it is.
constexpr std::string_view kPreamble = "SPULWERK.HLP - Hilfetexte von Spulwerk";
constexpr std::string_view kClosingLabel = " Ende der Hilfetexte";

void appendLine(std::string& bytes, std::string_view line) {
  bytes.append(line);
  bytes.append(kLineEnd);
}

// Page 7 gives F8h, then "  7 ", then the title: the number is padded to three places.
std::string markerLine(const HelpPage& page) {
  char number[8];
  std::snprintf(number, sizeof number, "%3d ", page.number);
  return std::string(1, kMarker) + number + page.title;
}

}  // namespace

bool encodeHelpFile(const HelpSource& source, std::string& bytes, gentext::Failure& failure) {
  bytes.clear();
  appendLine(bytes, kPreamble);
  for (const HelpPage& page : source.pages) {
    appendLine(bytes, markerLine(page));
    for (std::size_t s = 0; s < page.screens.size(); ++s) {
      // The break stands between screens only, so a page of three screens gets two.
      if (s > 0) appendLine(bytes, "~");
      for (const std::string& line : page.screens[s]) appendLine(bytes, line);
    }
  }
  appendLine(bytes, std::string(1, kMarker) + std::string(kClosingLabel));
  // Tested once everything is built, so that the message can give the full size; bytes then still
  // holds the oversized text.
  if (bytes.size() > kMaxFileSize) {
    failure = {0, "the help file would have " + std::to_string(bytes.size()) +
                      " bytes; the viewer loads at most " + std::to_string(kMaxFileSize)};
    return false;
  }
  return true;
}

bool checkRequiredPages(const HelpSource& source, std::span<const std::uint8_t> required,
                        gentext::Failure& failure) {
  for (const std::uint8_t page : required) {
    // Page numbers run from 1 to size without gaps, so a range test replaces a search.
    if (page >= 1 && page <= source.pages.size()) continue;
    failure = {0, "page " + std::to_string(page) +
                      " is shown by the program but has no text (the source ends with page " +
                      std::to_string(source.pages.size()) + ")"};
    return false;
  }
  return true;
}

}  // namespace helpgen
