// What both build-time generators (helpgen, itrgen) need: UTF-8 source lines turned into
// CP437 with a precise complaint about the first character that has no CP437 code, source
// files split into numbered lines, and output files that appear only when complete.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace gentext {

// A complaint about the source, pointing at a line (1-based; 0 when it concerns the whole
// file). Generators print it as "file:line: message" and exit non-zero.
struct Failure {
  int line = 0;
  std::string message;
};

// One source line without its line end (LF or CR LF), with its 1-based number.
struct SourceLine {
  int number = 0;
  std::string_view text;
};

// Splits a UTF-8 source into lines. A final line end does not start another line.
std::vector<SourceLine> splitLines(std::string_view text);

// Result of converting one UTF-8 text: the CP437 bytes, or the 1-based character column of
// the first character that cannot be taken (no CP437 code, a control character, or a broken
// UTF-8 sequence) with a readable description of it.
struct Conversion {
  std::string cp437;
  int badColumn = 0;  // 0: everything converted
  std::string badCharacter;
  bool ok() const { return badColumn == 0; }
};

// Every CP437 character is taken, the PC glyphs of 01h-1Fh included (for example "↑" gives
// 18h); the Unicode control characters themselves (tab, NUL, ...) are refused, since a source
// that holds them is almost always a mistake that no editor shows.
Conversion toCp437(std::string_view utf8);

// Number of characters (code points) in a UTF-8 text; broken sequences count as one each.
std::size_t characterCount(std::string_view utf8);

}  // namespace gentext
