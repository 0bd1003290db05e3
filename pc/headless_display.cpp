/*
 * Walks the parsed token list with one index, next_, from two entry points: poll(), when a <poll>
 * countdown reaches zero, and waitForInput(), when a read finds the buffer empty. Both go through
 * runScript(), which stops after handing one key to the machine and has armPoll() set the
 * countdown for the key after it. Waits and delays merely add to clockMs_, so no real time is
 * spent.
 */
#include "pc/headless_display.h"

#include <cstdio>
#include <type_traits>

#include "pc/machine.h"
#include "pc/screen_log.h"

namespace pc {

HeadlessDisplay::HeadlessDisplay(std::string_view keyScript, std::string screenLogPath)
    : logPath_(std::move(screenLogPath)) {
  KeyScript script = parseKeyScript(keyScript);
  for (const std::string& problem : script.problems)
    std::fprintf(stderr, "PC_KEYS: %s\n", problem.c_str());
  tokens_ = std::move(script.tokens);
  armPoll();
}

// Looks ahead from next_ to the next key without consuming tokens. The last <poll> on the way
// wins: before "a", <poll 3><poll 5> arms 5. Without one the countdown stays 0 and the key waits
// for a read.
void HeadlessDisplay::armPoll() {
  testsUntilKey_ = 0;
  for (std::size_t i = next_; i < tokens_.size(); ++i) {
    if (std::holds_alternative<script::Key>(tokens_[i])) break;
    if (const auto* p = std::get_if<script::Poll>(&tokens_[i])) testsUntilKey_ = p->tests;
  }
}

HeadlessDisplay::Step HeadlessDisplay::runScript(Machine& machine, bool stopAtWait) {
  while (next_ < tokens_.size()) {
    // next_ moves on before the token acts, so a keyboard handler that reads or tests keys during
    // delivery goes on with the following token.
    const ScriptToken& token = tokens_[next_++];
    if (const auto* k = std::get_if<script::Key>(&token)) {
      armPoll();  // before delivering: a handler may test for keys at once
      machine.deliverKeystroke(k->key);
      return Step::KeyDelivered;
    }
    if (const auto* s = std::get_if<script::Snap>(&token)) {
      logScreen(machine.video, s->label, std::nullopt);
    } else if (const auto* w = std::get_if<script::Wait>(&token)) {
      clockMs_ += w->ms;
      if (stopAtWait) return Step::TimePassed;
    } else if (const auto* p = std::get_if<script::Printer>(&token)) {
      printer_ = p->state;
      if (printerSwitch_) printerSwitch_(p->state);
    }
    // <poll N> has done its work in armPoll.
  }
  return Step::ScriptEnd;
}

void HeadlessDisplay::poll(Machine& machine, PollReason reason) {
  if (reason != PollReason::Test || testsUntilKey_ == 0) return;
  // With a count of 2 the first test leaves 1, and the second runs the script in time for that
  // same test to see the key.
  if (--testsUntilKey_ == 0) runScript(machine, false);
}

void HeadlessDisplay::waitForInput(Machine& machine) {
  if (runScript(machine, true) == Step::ScriptEnd) machine.halt(250);
}

void HeadlessDisplay::delay(Machine&, int ms) {
  if (ms > 0) clockMs_ += static_cast<std::uint64_t>(ms);
}

void HeadlessDisplay::finish(Machine& machine, int exitCode) {
  // A second halt during the shutdown must not log the final screen again.
  if (finished_) return;
  finished_ = true;
  logScreen(machine.video, "end", exitCode);
}

void HeadlessDisplay::setPrinterSwitch(PrinterSwitch onSwitch) {
  printerSwitch_ = std::move(onSwitch);
  if (printerSwitch_ && printer_) printerSwitch_(*printer_);
}

void HeadlessDisplay::logScreen(const Video& video, std::string_view label,
                                std::optional<int> exitCode) {
  ++screens_;
  if (logPath_.empty() || logFailed_) return;
  std::string error;
  if (!appendToFile(logPath_, formatScreenEntry(screens_, label, video, exitCode), error)) {
    std::fprintf(stderr, "PC_SCREEN_LOG: cannot write, no further screens logged: %s\n",
                 error.c_str());
    logFailed_ = true;
  }
}

std::unique_ptr<Display> makeHeadlessDisplay(const MachineSettings& settings) {
  return std::make_unique<HeadlessDisplay>(settings.keyScript, settings.screenLogPath);
}

}  // namespace pc
