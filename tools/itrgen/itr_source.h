// The intro screen's source: the picture as 25 rows of 80 UTF-8 characters, and beside it a
// second block of 25 rows of 80 colour keys that give each cell its attribute. The keys are
// declared in the same file, so that the colours read as names rather than as hex digits.
//
//   # a comment line
//   attr . 07          key "." is attribute 07h (light grey on black); any visible
//                      character but "|" and "#" can be a key
//   picture
//   |<80 characters>|  25 rows; the bars keep trailing blanks safe from editors
//   attributes
//   |<80 keys>|        25 rows
//
// Blank lines and comments may stand anywhere outside the two blocks.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "tools/gentext/gentext.h"

namespace itrgen {

inline constexpr int kColumns = 80;
inline constexpr int kRows = 25;
inline constexpr std::size_t kFileSize = 2 * kColumns * kRows;  // 4000: char and attribute per cell

// The screen image in the layout of the colour text memory: row-major from the top-left cell,
// each cell its CP437 character followed by its attribute (background × 16 + foreground).
using ScreenImage = std::array<std::uint8_t, kFileSize>;

bool parseIntroSource(std::string_view utf8, ScreenImage& image, gentext::Failure& failure);

}  // namespace itrgen
