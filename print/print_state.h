// What the printing subsystem keeps for the whole run: the loaded printer driver and the
// print settings. SPULWERK's application object holds one of each; the system status window
// reads the driver's name.
#pragma once

#include <array>
#include <cstdint>

#include "pc/cp437.h"

namespace print {

// The printer driver loaded with Einstellungen/Drucker-Treiber laden. An empty name means
// none is loaded; the four status bytes stay from the last successful load.
struct PrinterDriver {
  pc::Text driverFileName;  // up to 12 characters
  std::uint8_t switchedOffStatus = 0;
  std::uint8_t onlineStatus = 0;  // kept, never compared
  std::uint8_t offlineStatus = 0;
  std::uint8_t paperOutStatus = 0;
};

// The printable field groups of a record block, in the order of the block dialog.
namespace field {
inline constexpr int kTitle = 0, kOriginalTitle = 1, kGenre = 2, kShortInfo = 3, kCritique = 4,
                     kCountryYear = 5, kDirector = 6, kActors = 7, kSource = 8, kAgeRating = 9,
                     kCassette = 10, kLength = 11, kStartAt = 12, kRecordingMode = 13,
                     kFreeMinutes = 14;
inline constexpr int kCount = 15;
}  // namespace field

struct PrintSettings {
  bool printRecordNumbers = true;
  std::array<bool, field::kCount> printFields{true, true, true, true, true, true, true, true,
                                              true, true, true, true, true, true, true};
  bool completeRecordOnSheet = true;
  std::uint8_t tableTitleColumn = 0;  // 0 title, 1 originalTitle
  bool tableHeaderOnAllPages = true;
  bool printPageNumbers = false;
  bool continuousPaper = false;       // false: single sheets
  bool redirectToFile = true;
  bool menuBeforePrint = true;
  std::uint8_t linesPerPage = 66;
  std::uint8_t blankLinesAfterBlock = 2;
  std::uint8_t timeOutFactor = 20;    // the LPT1 time-out; set from the BIOS, not a default
};

// The print part of the standard configuration: every setting but timeOutFactor to its
// default, and no printer driver loaded (its status bytes stay).
inline void setPrintDefaults(PrintSettings& settings, PrinterDriver& driver) {
  const std::uint8_t timeOut = settings.timeOutFactor;
  settings = PrintSettings{};
  settings.timeOutFactor = timeOut;
  driver.driverFileName.clear();
}

}  // namespace print
