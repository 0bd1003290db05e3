/*
 * Keeps option groups, their chosen lines and the line texts directly in a caller's byte buffer,
 * which has to outlive the table. The private locators turn a 1-based number into an address, or
 * null if the buffer is too small or the number out of range. The accessors turn null into 0, an
 * empty text or no write.
 */
#include "tui/option_table.h"

#include <algorithm>

namespace tui {

namespace {
constexpr std::size_t kSelectedOffset = OptionTable::kGroups;
constexpr std::size_t kLinesOffset = 2 * OptionTable::kGroups;
constexpr std::size_t kLineStride = OptionTable::kLineCapacity + 1;
}  // namespace

OptionTable::OptionTable(std::span<std::uint8_t> buffer) : bytes_(buffer) {}

std::uint8_t* OptionTable::groupSizeByte(int group) const {
  if (!usable() || group < 1 || group > kGroups) return nullptr;
  return bytes_.data() + (group - 1);
}

std::uint8_t* OptionTable::selectedByte(int group) const {
  if (!usable() || group < 1 || group > kGroups) return nullptr;
  return bytes_.data() + kSelectedOffset + (group - 1);
}

std::uint8_t* OptionTable::lineBytes(int index) const {
  if (!usable() || index < 1 || index > kLines) return nullptr;
  return bytes_.data() + kLinesOffset + static_cast<std::size_t>(index - 1) * kLineStride;
}

int OptionTable::groupSize(int group) const {
  const auto* b = groupSizeByte(group);
  return b ? *b : 0;
}

void OptionTable::setGroupSize(int group, int lines) {
  if (auto* b = groupSizeByte(group)) *b = static_cast<std::uint8_t>(std::clamp(lines, 0, kLines));
}

int OptionTable::selected(int group) const {
  const auto* b = selectedByte(group);
  return b ? *b : 0;
}

// Clamped to what a byte holds, not to the group's size: 300 is stored as 255.
void OptionTable::setSelected(int group, int line) {
  if (auto* b = selectedByte(group)) *b = static_cast<std::uint8_t>(std::clamp(line, 0, 255));
}

pc::Text OptionTable::line(int index) const {
  const auto* b = lineBytes(index);
  if (!b) return {};
  // A length byte above 60 is cut here, so the read stays inside the line's own 61 bytes.
  const std::size_t length = std::min<std::size_t>(b[0], kLineCapacity);
  return pc::Text(reinterpret_cast<const char*>(b + 1), length);
}

void OptionTable::setLine(int index, std::string_view text) {
  auto* b = lineBytes(index);
  if (!b) return;
  // The tail of a longer old text stays in the buffer behind the new length, where line() does not
  // read.
  const std::size_t length = std::min(text.size(), kLineCapacity);
  b[0] = static_cast<std::uint8_t>(length);
  std::copy_n(text.begin(), length, reinterpret_cast<char*>(b + 1));
}

void OptionTable::clear() {
  if (usable()) std::fill_n(bytes_.begin(), kBytes, std::uint8_t{0});
}

}  // namespace tui
