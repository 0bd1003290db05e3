// The first parallel port (LPT1): the BIOS printer service (INT 17h: read status, initialise)
// and the DOS device LPT1, opened once in raw mode, through which every printed byte goes.
//
// Behind the port stands a backend chosen by PC_PRINTER (pc/printer_backends.h): a file, a
// Linux printer device, a spool command or the simulated printer of the headless tests.
// Without PC_PRINTER the port has no printer: its status byte is 00h and every write fails
// with a write fault after the time-out.
//
// Status byte, as INT 17h function 02h returns it in AH:
//   bit 0 time-out, bit 3 I/O error, bit 4 selected (on-line), bit 5 out of paper,
//   bit 6 acknowledge, bit 7 not busy.
//
// A write waits at most the LPT1 time-out of the BIOS data area (0040:0078) for the printer
// to take the bytes; one unit of that byte is 250 ms (the default 20 waits 5 seconds, the
// dialog's maximum 60 waits 15, Zeilomat's 1 a quarter second; 0 fails at once). A write that
// does not go out reports the DOS critical error the PC's DOS would: 9 printer out of paper or
// 10 write fault. The wait runs on the machine's clock, so in the headless display it takes
// no real time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pc/key_script.h"

namespace pc {

class Machine;
class PrinterBackend;

namespace printer {
// DOS critical errors of a write to the printer device.
inline constexpr int kWriteOk = 0;
inline constexpr int kOutOfPaper = 9;
inline constexpr int kWriteFault = 10;

// Status bits.
inline constexpr std::uint8_t kTimeOutBit = 0x01;
inline constexpr std::uint8_t kIoErrorBit = 0x08;
inline constexpr std::uint8_t kSelectedBit = 0x10;
inline constexpr std::uint8_t kPaperOutBit = 0x20;
inline constexpr std::uint8_t kAcknowledgeBit = 0x40;
inline constexpr std::uint8_t kNotBusyBit = 0x80;

// The byte of a port where no printer answers (no PC_PRINTER, or a backend that cannot be
// reached): nothing selected, nothing ready.
inline constexpr std::uint8_t kNoPrinterStatus = 0x00;
// The byte of a printer that is ready: not busy and selected.
inline constexpr std::uint8_t kReadyStatus = 0x90;

// Milliseconds one unit of the LPT1 time-out byte stands for.
inline constexpr int kTimeOutUnitMs = 250;
}  // namespace printer

// Characters the port hands on: the PC's code page 437 bytes, or UTF-8 for a backend that
// feeds a spooler of today (PC_PRINTER_CHARSET).
enum class PrinterCharset { Cp437, Utf8 };

class PrinterPort {
 public:
  explicit PrinterPort(Machine& machine);
  ~PrinterPort();
  PrinterPort(const PrinterPort&) = delete;
  PrinterPort& operator=(const PrinterPort&) = delete;

  // Puts the backend behind the port from a PC_PRINTER value ("" for none); charset as
  // PC_PRINTER_CHARSET gives it, or the backend's default when empty. A backend that cannot
  // be set up leaves a note (see takeNotes) and the port without a printer.
  void connect(const std::string& setting, const std::string& charset);
  // Tests put a backend of their own behind the port.
  void connect(std::unique_ptr<PrinterBackend> backend, PrinterCharset charset);
  bool hasPrinter() const { return backend_ != nullptr; }
  PrinterCharset charset() const { return charset_; }

  // INT 17h function 02h, port 0: the status byte as it comes back in AH.
  std::uint8_t readStatus();
  // INT 17h function 01h, port 0: initialises the printer (clears its error state); returns
  // the status byte afterwards.
  std::uint8_t initialise();

  // Writes to the LPT1 device: all bytes, unchanged (raw mode) apart from the charset, or none
  // after the time-out. Returns printer::kWriteOk, kOutOfPaper or kWriteFault. A poll point.
  int write(std::string_view bytes);

  // A print job ends: a spool command gets the end of its input and must succeed. Returns
  // kWriteOk, or kWriteFault when the job did not reach the spooler (it is then dropped; the
  // caller may print it again). Backends without jobs return kWriteOk at once.
  int endJob();

  // The simulated printer's state (from the key script's <printer STATE>); other backends
  // ignore it.
  void switchSimulatedPrinter(PrinterState state);

  // Messages about the backend for the user's terminal (a device that is no printer, a spool
  // command's complaint); the program writes them to stderr when it ends.
  std::vector<std::string> takeNotes();

 private:
  int timeOutMs() const;

  Machine& machine_;
  std::unique_ptr<PrinterBackend> backend_;
  PrinterCharset charset_ = PrinterCharset::Cp437;
  std::vector<std::string> notes_;
};

}  // namespace pc
