// The six lines through which Zeilomat and PRNCHECK show a printer status byte: a label of 15
// characters and "TRUE" or "FALSE". Each program adds its own line ends.
#pragma once

#include <array>
#include <cstdint>

#include "pc/cp437.h"
#include "print/status_bits.h"

namespace drivertools {

inline std::array<pc::Text, 6> statusLines(std::uint8_t status) {
  const print::StatusBits bits = print::statusBits(status);
  auto line = [](const char* label, bool set) { return pc::Text(label) + (set ? "TRUE" : "FALSE"); };
  return {line("TimeOut:       ", bits.timeOut),     line("TransmitError: ", bits.transmitError),
          line("OnLine:        ", bits.onLine),      line("PaperOut:      ", bits.paperOut),
          line("Acknowledge :  ", bits.acknowledge), line("Busy :         ", bits.busy)};
}

}  // namespace drivertools
