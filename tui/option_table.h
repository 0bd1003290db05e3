// The OptionTable of the option dialog: groups of "[ ]" lines and the chosen line of each.
//
// It is a view over the program's 1260-byte buffer (SPULWERK allocates it once at start-up
// and charges it to the heap), laid out as the PC program kept it:
//   bytes    0..19   groupSize, group 1..20
//   bytes   20..39   selected, group 1..20 (0: none)
//   bytes   40..1259 lines 1..20, each a length byte and room for 60 characters
// Indices outside 1..20 read as 0 or empty and are not written; texts are cut to 60.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "pc/cp437.h"

namespace tui {

class OptionTable {
 public:
  static constexpr int kGroups = 20;
  static constexpr int kLines = 20;
  static constexpr std::size_t kLineCapacity = 60;
  static constexpr std::size_t kBytes = kGroups + kGroups + kLines * (kLineCapacity + 1);

  // The buffer must hold kBytes; a smaller one leaves the table empty and unwritable.
  explicit OptionTable(std::span<std::uint8_t> buffer);

  bool usable() const { return bytes_.size() >= kBytes; }

  int groupSize(int group) const;
  void setGroupSize(int group, int lines);
  int selected(int group) const;
  void setSelected(int group, int line);
  pc::Text line(int index) const;
  void setLine(int index, std::string_view text);
  // All sizes and choices 0, all lines empty.
  void clear();

 private:
  std::uint8_t* groupSizeByte(int group) const;
  std::uint8_t* selectedByte(int group) const;
  std::uint8_t* lineBytes(int index) const;
  std::span<std::uint8_t> bytes_;
};

static_assert(OptionTable::kBytes == 1260);

}  // namespace tui
