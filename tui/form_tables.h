// The FieldEditor's tables of one toolkit instance: the form lines being edited, where each
// sits on the screen, and which accept digits only. Index 1..26; index 0 is unused.
#pragma once

#include <array>
#include <cstdint>

#include "pc/cp437.h"

namespace tui {

struct FieldLayout {
  std::uint8_t column = 0;  // the line's first character is shown at column + 1
  std::uint8_t row = 0;
  std::uint8_t length = 0;  // characters the field may hold
};

struct FormTables {
  static constexpr int kLines = 26;
  static constexpr std::size_t kLineCapacity = 60;
  std::array<pc::Text, kLines + 1> lines{};
  std::array<FieldLayout, kLines + 1> layout{};
  std::array<bool, kLines + 1> digitsOnly{};
};

}  // namespace tui
