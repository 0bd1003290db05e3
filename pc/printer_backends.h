// What stands behind the printer port (PC_PRINTER):
//
//   file:PATH     appends every printed byte to PATH; always ready (status 90h). A file that
//                 cannot be opened or written reads as a port without a printer (00h) and its
//                 writes fail with a write fault; it is tried again at the next status read
//                 or write.
//   dev:PATH      a Linux printer device (/dev/usb/lp0, /dev/lp0), written without blocking;
//                 a write that the device does not take within the LPT1 time-out fails. The
//                 status byte is the device's own (LPGETSTATUS gives the printer port's status
//                 register, the USB printer class the same layout), turned into the BIOS byte
//                 as the PC BIOS does it: the top five bits, with I/O error and acknowledge
//                 inverted. A character device without that call (a serial line, /dev/null)
//                 reads 90h. A device that is not there (a USB printer that is switched off
//                 loses its node) reads 00h and is opened again when it comes back; a path
//                 that is no character device is refused with a note, and the port has no
//                 printer.
//   cmd:COMMAND   each print job goes to a spool command such as `lp -d QUEUE` on its
//                 standard input: started at the job's first byte, ended (input closed, exit
//                 status awaited) when the job ends. COMMAND is split into words without a
//                 shell (pc/spool_command.h). The port reads 90h: a spooler takes every job. A
//                 command that cannot be started, dies, or ends with a status other than 0 is
//                 a write fault; what it wrote on its output is kept as a note.
//   sim:PATH      the simulated printer of the tests: appends to PATH while it is on-line;
//                 switched by the key script's <printer STATE>. Status bytes: on 90h,
//                 off 30h, offline 08h, paperout 28h. While it is not on-line every write
//                 fails after the time-out, with "out of paper" (9) in state paperout and
//                 "write fault" (10) otherwise.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pc/key_script.h"
#include "pc/printer_port.h"

namespace pc {

struct PrinterSend {
  int error = printer::kWriteOk;
  // True when the backend already waited (in real time) for the printer; otherwise the port
  // lets the time-out pass on the machine's clock before it reports the error.
  bool waited = false;
};

class PrinterBackend {
 public:
  virtual ~PrinterBackend() = default;
  virtual std::uint8_t status() = 0;
  virtual void initialise() {}
  // Hands the bytes on; a backend that waits for a real device waits at most timeOutMs.
  virtual PrinterSend send(std::string_view bytes, int timeOutMs) = 0;
  // See PrinterPort::endJob.
  virtual int endJob(int /*timeOutMs*/) { return printer::kWriteOk; }
  virtual void switchState(PrinterState /*state*/) {}
  virtual PrinterCharset defaultCharset() const { return PrinterCharset::Cp437; }
  // Notes for the user (see PrinterPort::takeNotes).
  std::vector<std::string> notes;
};

// The backend for a PC_PRINTER value. nullptr, with a note in `note`, when the value names
// no backend or the backend cannot work at all (a malformed command, a path that is no
// character device).
std::unique_ptr<PrinterBackend> makePrinterBackend(std::string_view setting, std::string& note);

// Real time in milliseconds, for the backends that wait for a real device or command.
std::int64_t monotonicMs();

// Writes all of `bytes` to the non-blocking descriptor fd with writeOnce, waiting for room
// until timeOutMs have passed. Failed leaves the cause in errno (EIO for a write that took
// nothing).
enum class TimedWrite { Done, TimedOut, Failed };
TimedWrite writeWithin(int fd, std::string_view bytes, int timeOutMs,
                       ssize_t (*writeOnce)(int fd, const char* data, std::size_t size));

// The BIOS status byte for a printer port status register as LPGETSTATUS reports it.
constexpr std::uint8_t biosStatusFromPortRegister(int portStatus) {
  return static_cast<std::uint8_t>((portStatus & 0xF8) ^ 0x48);
}

// The simulated printer's status byte in each state.
constexpr std::uint8_t simulatedPrinterStatus(PrinterState state) {
  switch (state) {
    case PrinterState::On: return 0x90;
    case PrinterState::Off: return 0x30;
    case PrinterState::Offline: return 0x08;
    case PrinterState::PaperOut: return 0x28;
  }
  return 0x90;
}

}  // namespace pc
