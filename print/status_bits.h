// The six meaningful bits of a BIOS printer status byte, as Zeilomat and PRNCHECK list them
// ("TimeOut:", "TransmitError:", "OnLine:", "PaperOut:", "Acknowledge :", "Busy :").
#pragma once

#include <cstdint>

#include "pc/printer_port.h"

namespace print {

struct StatusBits {
  bool timeOut = false;        // bit 0
  bool transmitError = false;  // bit 3
  bool onLine = false;         // bit 4
  bool paperOut = false;       // bit 5
  bool acknowledge = false;    // bit 6
  bool busy = false;           // bit 7 clear
};

constexpr StatusBits statusBits(std::uint8_t status) {
  return {(status & pc::printer::kTimeOutBit) != 0,   (status & pc::printer::kIoErrorBit) != 0,
          (status & pc::printer::kSelectedBit) != 0,  (status & pc::printer::kPaperOutBit) != 0,
          (status & pc::printer::kAcknowledgeBit) != 0, (status & pc::printer::kNotBusyBit) == 0};
}

}  // namespace print
