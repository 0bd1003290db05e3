/*
 * Packs a DriverFile into its fixed byte record and unpacks it again; both directions walk the
 * same offsets, so a layout change must reach both.
 */
#include "print/driver_file.h"

#include <algorithm>

namespace print {

namespace {
constexpr std::size_t kHeaderOffset = 0;
// The header field takes 1 + 100 bytes, so the lines start at 101, and ten strides of 41 end at
// 511, where the first status byte lies.
constexpr std::size_t kLinesOffset = 101;
constexpr std::size_t kLineStride = 1 + kCompatibilityLineCapacity;

void putText(DriverFileBytes& bytes, std::size_t offset, std::size_t capacity,
             const pc::Text& text) {
  // Capped before the length byte is written, so that byte agrees with the characters stored after
  // it.
  const std::size_t n = std::min(text.size(), capacity);
  bytes[offset] = static_cast<std::uint8_t>(n);
  std::copy_n(text.begin(), n, bytes.begin() + static_cast<std::ptrdiff_t>(offset + 1));
}

pc::Text getText(const DriverFileBytes& bytes, std::size_t offset, std::size_t capacity) {
  // A stored length of 200 in a compatibility line yields 40 characters, so the read never runs
  // into the next field.
  const std::size_t n = std::min<std::size_t>(bytes[offset], capacity);
  const auto first = bytes.begin() + static_cast<std::ptrdiff_t>(offset + 1);
  return pc::Text(first, first + static_cast<std::ptrdiff_t>(n));
}
}  // namespace

pc::Text standardDriverHeader() {
  using namespace pc::literals;
  return "DruckerTreiber für Spulwerk V1.1"_cp;
}

DriverFileBytes encodeDriverFile(const DriverFile& driver) {
  // putText writes only the length and the text, so the zero fill behind short texts comes from
  // this initialisation.
  DriverFileBytes bytes{};
  putText(bytes, kHeaderOffset, kDriverHeaderCapacity, driver.headerText);
  for (std::size_t i = 0; i < kCompatibilityLineCount; ++i)
    putText(bytes, kLinesOffset + i * kLineStride, kCompatibilityLineCapacity,
            driver.compatibilityLines[i]);
  bytes[kSwitchedOffOffset] = driver.switchedOffStatus;
  bytes[kOnlineOffset] = driver.onlineStatus;
  bytes[kOfflineOffset] = driver.offlineStatus;
  bytes[kPaperOutOffset] = driver.paperOutStatus;
  return bytes;
}

DriverFile decodeDriverFile(const DriverFileBytes& bytes) {
  DriverFile driver;
  driver.headerText = getText(bytes, kHeaderOffset, kDriverHeaderCapacity);
  for (std::size_t i = 0; i < kCompatibilityLineCount; ++i)
    driver.compatibilityLines[i] =
        getText(bytes, kLinesOffset + i * kLineStride, kCompatibilityLineCapacity);
  driver.switchedOffStatus = bytes[kSwitchedOffOffset];
  driver.onlineStatus = bytes[kOnlineOffset];
  driver.offlineStatus = bytes[kOfflineOffset];
  driver.paperOutStatus = bytes[kPaperOutOffset];
  return driver;
}

}  // namespace print
