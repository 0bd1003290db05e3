// The headless display: keys from the key script, screens into the screen log, virtual time.
//
// Time passes only through delay() and <wait MS>, so a program's long waits run at once and
// every run is the same. The script runs lazily: when the program reads a key and none is
// waiting, the tokens up to the next key run (snaps are logged, waits advance the clock,
// printer switches are passed on) and that key is delivered through the keyboard interrupt.
// A <wait> hands control back to the machine first, so the timer ticks it made due are
// delivered before the script goes on. When no key is left, the program ends with exit
// code 250 through Machine::halt, and finish() logs the final screen.
//
// <poll N>: if the tokens before the next key hold a <poll N>, that key (with the tokens
// before it) arrives at the N-th key test counted from the delivery of the key before it,
// or at the next read if the program reads first.
//
// The simulated printer: <printer STATE> is recorded here, and passed to whatever the printer
// module installs with setPrinterSwitch (at once, if a state was already recorded), so the
// display does not depend on the printer.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/display.h"
#include "pc/key_script.h"

namespace pc {

class Video;

class HeadlessDisplay final : public Display {
 public:
  // Parses the script; its problems are reported on stderr, each once.
  HeadlessDisplay(std::string_view keyScript, std::string screenLogPath);

  std::uint64_t nowMs() const override { return clockMs_; }
  void poll(Machine& machine, PollReason reason) override;
  void waitForInput(Machine& machine) override;
  void delay(Machine& machine, int ms) override;
  void finish(Machine& machine, int exitCode) override;

  using PrinterSwitch = std::function<void(PrinterState)>;
  void setPrinterSwitch(PrinterSwitch onSwitch);
  std::optional<PrinterState> printerState() const { return printer_; }

  // Entries written to the screen log so far (also counted without a log file).
  int screensLogged() const { return screens_; }
  bool finished() const { return finished_; }

 private:
  enum class Step { KeyDelivered, TimePassed, ScriptEnd };
  // Runs tokens until a key is delivered, time has passed (stopAtWait) or the script ends.
  Step runScript(Machine& machine, bool stopAtWait);
  void armPoll();
  void logScreen(const Video& video, std::string_view label, std::optional<int> exitCode);

  std::vector<ScriptToken> tokens_;
  std::size_t next_ = 0;
  int testsUntilKey_ = 0;  // 0: no <poll> ahead
  std::uint64_t clockMs_ = 0;
  std::string logPath_;
  bool logFailed_ = false;
  int screens_ = 0;
  bool finished_ = false;
  std::optional<PrinterState> printer_;
  PrinterSwitch printerSwitch_;
};

}  // namespace pc
