#include "tools/gentext/gentext.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>


#include "pc/cp437.h"

namespace gentext {

namespace {

// "U+2013 \"–\"": the code point, and the character as the source spells it when it is visible.
std::string describe(char32_t cp, std::string_view spelling) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
  std::string text = code;
  if (cp >= 0x20 && cp != 0x7F) text += " \"" + std::string(spelling) + "\"";
  return text;
}

}  // namespace

std::vector<SourceLine> splitLines(std::string_view text) {
  std::vector<SourceLine> lines;
  int number = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back({++number, line});
    start = next;
  }
  return lines;
}

Conversion toCp437(std::string_view utf8) {
  Conversion result;
  int column = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    ++column;
    const std::size_t at = i;
    const char32_t cp = pc::decodeUtf8(utf8, i);
    // decodeUtf8 reports a broken sequence as U+FFFD, which CP437 lacks as well; a genuine
    // U+FFFD in the source ends up here too, and is just as unusable.
    const int byte = (cp < 0x20 || cp == 0x7F) ? -1 : pc::unicodeToCp437(cp);
    if (byte < 0) {
      result.badColumn = column;
      const std::string_view spelling = utf8.substr(at, i - at);
      result.badCharacter = cp == 0xFFFD && spelling != "\xEF\xBF\xBD"
                                ? "a broken UTF-8 sequence"
                                : describe(cp, spelling);
      result.cp437.clear();
      return result;
    }
    result.cp437.push_back(static_cast<char>(byte));
  }
  return result;
}

std::size_t characterCount(std::string_view utf8) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    pc::decodeUtf8(utf8, i);
    ++count;
  }
  return count;
}

}  // namespace gentext
