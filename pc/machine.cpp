/*
 * Ties the parts of the simulated PC together and drives the program's input, time and end. Key
 * reads, key tests, flushes and delays go through poll(), which turns the display's clock into
 * timer interrupts and lets the display hand over keys. Those keys come back through
 * deliverKeystroke() and the keyboard handler chain into the buffer that readKey() empties. A run
 * ends in halt(), which runs the exit procs before it finishes the display; runError() records
 * where a failure happened and then halts.
 */
#include "pc/machine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string_view>

#include "pc/bios_state.h"
#include "pc/headless_display.h"
#include "pc/screen_handover.h"

namespace pc {

namespace {
// The PC's timer runs at 1193182 / 65536 Hz, about 18.2 ticks a second.
std::uint64_t ticksAt(std::uint64_t ms) { return ms * 1193182ULL / 65536ULL / 1000ULL; }

// The source file's own name, so that a failure has the same address in every checkout.
std::string_view baseName(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// FNV-1a with its two halves folded together to fit a 16-bit segment. std::hash would not do, as
// its values may differ between libraries and runs.
std::uint16_t stableHash16(std::string_view s) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return static_cast<std::uint16_t>(h ^ (h >> 16));
}
}  // namespace

std::vector<Text> commandLineArguments(int argc, char** argv) {
  std::vector<Text> arguments;
  // argv[0] is the program's own name and is left out.
  for (int i = 1; i < argc; ++i) arguments.push_back(utf8ToCp437(argv[i]));
  return arguments;
}

Machine::Machine(const MachineSettings& settings, std::vector<Text> arguments)
    : dos(faults_), heap(settings.freeMemory), xms(settings, faults_), settings_(settings),
      arguments_(std::move(arguments)) {
  std::string error;
  if (!faults_.parse(settings_.faults, error))
    std::fprintf(stderr, "PC_FAULTS ignored: %s\n", error.c_str());
  if (!settings_.faultTrace.empty() && !faults_.traceTo(settings_.faultTrace))
    std::fprintf(stderr, "PC_FAULT_TRACE %s cannot be written\n", settings_.faultTrace.c_str());
  dos.versionMajor = settings_.dosVersionMajor;
  dos.versionMinor = settings_.dosVersionMinor;
  // Where DOS's time is the host's, the host's own stamps of the writes are already right.
  dos.setClock([this]() -> std::optional<DosDateTime> {
    if (clockFollowsHost_) return std::nullopt;
    return dateAndTime();
  });
  loadBiosState(settings_.statePath, bios);

  // The BIOS handlers at the end of each chain.
  timerVector_ = [this] { ++biosTicks_; };
  // Runs twice for each key. hardwareKey_ is set only during the first call, so the second stores
  // nothing.
  keyboardVector_ = [this] {
    if (hardwareKey_ && !keys_.push(*hardwareKey_)) warningBell();  // buffer full: the BIOS beeps
  };

  // A screen the previous program left (PC_SCREEN_FROM) is in video memory from the start.
  const bool handedOver =
      !settings_.screenFromPath.empty() && takeScreenHandover(settings_.screenFromPath, video);
  if (settings_.display == DisplayKind::Terminal) display_ = makeTerminalDisplay(settings_);
  // Must stand between the two display lines: at this point display_ is set only if a terminal
  // display was made. After the headless fallback it would be set in either case, and virtual time
  // would be taken for host time.
  clockFollowsHost_ = display_ != nullptr;
  if (!display_) display_ = makeHeadlessDisplay(settings_);
  if (handedOver) display_->screenAlreadyShown(video);
  printer.connect(settings_.printer, settings_.printerCharset);
  connectPrinterSwitch();
}

// The key script's <printer STATE> reaches the simulated printer.
void Machine::connectPrinterSwitch() {
  if (auto* headless = dynamic_cast<HeadlessDisplay*>(display_.get()))
    headless->setPrinterSwitch([this](PrinterState state) { printer.switchSimulatedPrinter(state); });
}

Machine::~Machine() = default;

void Machine::setDisplay(std::unique_ptr<Display> display) {
  display_ = std::move(display);
  clockFollowsHost_ = false;  // an installed display brings its own time
  connectPrinterSwitch();
}

// Hands out a copy, so a hook can keep the previous handler and call it to pass the interrupt on.
InterruptHandler Machine::vector(int number) const {
  return number == 0x08 ? timerVector_ : keyboardVector_;
}

void Machine::setVector(int number, InterruptHandler handler) {
  if (number == 0x08)
    timerVector_ = std::move(handler);
  else if (number == 0x09)
    keyboardVector_ = std::move(handler);
}

void Machine::deliverKeystroke(Keystroke key) {
  hardwareKey_ = key;  // make code
  if (keyboardVector_) keyboardVector_();
  hardwareKey_.reset();  // break code: the BIOS stores nothing
  if (keyboardVector_) keyboardVector_();
}

void Machine::deliverTimerTicks() {
  // Worked out from the total time and not from steps, so rounding does not add up: 54 ms give 0
  // ticks, 55 ms give 1, 1000 ms give 18.
  const std::uint64_t due = ticksAt(display_->nowMs());
  while (ticksDelivered_ < due) {
    // Counted before the handler runs, so that a handler which polls again does not get the same
    // tick twice.
    ++ticksDelivered_;
    if (timerVector_) timerVector_();
  }
}

void Machine::poll(PollReason reason) {
  deliverTimerTicks();
  display_->poll(*this, reason);
  // The display's poll may have moved the clock, as a <wait> in the key script does, so the ticks
  // that became due are delivered before the program goes on.
  deliverTimerTicks();
}

std::uint8_t Machine::readKey() {
  if (keys_.pendingScan) {
    const std::uint8_t s = *keys_.pendingScan;
    keys_.pendingScan.reset();
    return s;
  }
  for (;;) {
    poll(PollReason::Read);
    if (auto k = keys_.pop()) {
      // F1 is read as 0 here and as 3Bh by the next call, which returns above without polling.
      if (k->extended()) keys_.pendingScan = k->scan;
      return k->character;
    }
    // Returning from here does not promise a key: a scripted wait comes back with only time
    // passed. Its ticks are delivered and the loop looks again.
    display_->waitForInput(*this);
    deliverTimerTicks();
  }
}

bool Machine::keyPressed() {
  // Answered without a poll, so the second half of an extended key does not use up a key test of a
  // <poll N> countdown.
  if (keys_.pendingScan) return true;
  poll(PollReason::Test);
  return !keys_.empty();
}

void Machine::flushKeys() {
  // Polling comes first, so that keys the display hands over now are thrown away with the rest.
  poll(PollReason::Flush);
  keys_.clear();
  keys_.pendingScan.reset();
}

bool Machine::pushKey(std::uint8_t scanCode, std::uint8_t character) {
  // Goes straight into the buffer, past the keyboard handlers, so hooks do not see this key.
  return keys_.push({character, scanCode});
}

std::uint64_t Machine::nowMs() const { return display_->nowMs(); }

void Machine::delay(int ms) {
  if (ms > 0) display_->delay(*this, ms);
  // Done for zero and negative delays too, so a program looping on delay(0) still gets its due
  // ticks.
  poll(PollReason::Delay);
}

void Machine::warningBell() {
  ++bells_;
  display_->bell();
}

DosDateTime Machine::dateAndTime() const {
  if (!clockFollowsHost_) {
    // Counted in hundredths of a second, with whole days carried into the date: a start at
    // 23:59:59.00 is 8639900, and 2000 ms later the sum 8640100 is one day and 100, or 00:00:01.00
    // on the next date.
    const std::uint64_t sinceMidnight = settings_.clockStartHundredths + nowMs() / 10;
    return {dateAfter(settings_.clockStartDate,
                      static_cast<std::uint32_t>(sinceMidnight / kHundredthsPerDay)),
            static_cast<std::uint32_t>(sinceMidnight % kHundredthsPerDay)};
  }
  std::timespec ts{};
  std::timespec_get(&ts, TIME_UTC);
  std::tm local{};
  localtime_r(&ts.tv_sec, &local);
  return {DosDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday},
          static_cast<std::uint32_t>(
              ((local.tm_hour * 60 + local.tm_min) * 60 + std::min(local.tm_sec, 59)) * 100 +
              ts.tv_nsec / 10000000)};  // a leap second is DOS's 59th
}

HeapBlock Machine::allocate(std::uint32_t bytes, SourceLocation where) {
  HeapBlock block;
  if (!HeapBlock::tryAllocate(heap, bytes, block)) runError(203, where);
  return block;
}

bool Machine::saveBiosState() { return storeBiosState(settings_.statePath, bios); }

void Machine::installExitProc(ExitProc proc) { exitProcs_.push_back(std::move(proc)); }

void Machine::halt(int exitCode) {
  if (!halting_) {
    halting_ = true;
    while (!exitProcs_.empty()) {
      // The proc installed last runs first. It is moved out and taken off the list before the
      // call, so it can install another one safely for the loop to pick up, and is not run twice.
      ExitProc proc = std::move(exitProcs_.back());
      exitProcs_.pop_back();
      proc();
    }
  }
  // Saved after the exit procs, so that what they drew is part of the screen handed over.
  if (!settings_.screenToPath.empty()) saveScreenHandover(settings_.screenToPath, video);
  display_->finish(*this, exitCode);
  for (const std::string& note : printer.takeNotes()) std::fprintf(stderr, "%s\n", note.c_str());
  // A plain halt() with an exit code leaves errorCode_ at 0 and prints no error line.
  if (errorCode_ != 0 && !errorReported_)
    std::fprintf(stderr, "Runtime error %d at %04X:%04X.\n", errorCode_, errorSegment_,
                 errorOffset_);
  // Flushes the open output streams before processEnd_ gets control, as that hook need not come
  // back to std::exit.
  std::fflush(nullptr);
  if (processEnd_) processEnd_(exitCode);
  std::exit(exitCode);
}

void Machine::runError(int code, SourceLocation where) {
  if (errorCode_ == 0) {  // a failure inside the exit handler keeps the first error
    errorCode_ = code;
    errorSegment_ = stableHash16(baseName(where.file_name()));
    errorOffset_ = static_cast<std::uint16_t>(where.line());
  }
  halt(code);
}

}  // namespace pc
