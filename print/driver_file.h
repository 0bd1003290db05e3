// The printer driver file (*.PRN): for one printer, the BIOS status byte observed while it was
// switched off, on-line, off-line and out of paper, with the user's notes on compatible
// printers. Zeilomat writes it, SPULWERK loads it, PRNCHECK shows it.
//
// Exactly 515 bytes, one record, no other header:
//   0    1    length of headerText (32 as Zeilomat writes it)
//   1    100  headerText, CP437, the rest zero
//   101  410  ten compatibility lines of 41 bytes: a length byte (0..40) and 40 characters
//   511  1    switchedOffStatus
//   512  1    onlineStatus
//   513  1    offlineStatus
//   514  1    paperOutStatus
// Readers do not check headerText. A length byte above its field's capacity is read as the
// full field. Writing fills every byte after a text with zero.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "pc/cp437.h"

namespace print {

inline constexpr std::size_t kDriverFileSize = 515;
inline constexpr std::size_t kDriverHeaderCapacity = 100;
inline constexpr std::size_t kCompatibilityLineCount = 10;
inline constexpr std::size_t kCompatibilityLineCapacity = 40;
inline constexpr std::size_t kSwitchedOffOffset = 511;
inline constexpr std::size_t kOnlineOffset = 512;
inline constexpr std::size_t kOfflineOffset = 513;
inline constexpr std::size_t kPaperOutOffset = 514;

using DriverFileBytes = std::array<std::uint8_t, kDriverFileSize>;

struct DriverFile {
  pc::Text headerText;  // at most 100 characters are stored
  std::array<pc::Text, kCompatibilityLineCount> compatibilityLines;  // at most 40 each
  std::uint8_t switchedOffStatus = 0;
  std::uint8_t onlineStatus = 0;
  std::uint8_t offlineStatus = 0;
  std::uint8_t paperOutStatus = 0;
};

// "DruckerTreiber für Spulwerk V1.1", the header Zeilomat writes.
pc::Text standardDriverHeader();

// Longer texts are cut to their field.
DriverFileBytes encodeDriverFile(const DriverFile& driver);
DriverFile decodeDriverFile(const DriverFileBytes& bytes);

}  // namespace print
