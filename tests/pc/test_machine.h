// A Machine for unit tests of pc/ with a display of the tests' own: a virtual clock that
// only delays move, and a queue of keystrokes handed out one per wait for input. When the
// queue is empty and the program waits for a key, the program ends with 250, as the
// headless display ends it; the machine's process end throws ProgramEnd.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "pc/display.h"
#include "pc/machine.h"

namespace pc_test {

struct ProgramEnd {
  int exitCode;
};

class TestDisplay : public pc::Display {
 public:
  std::uint64_t nowMs() const override { return now_; }
  void poll(pc::Machine&, pc::PollReason reason) override { polls.push_back(reason); }
  void waitForInput(pc::Machine& machine) override {
    if (keys.empty()) machine.halt(250);
    const pc::Keystroke next = keys.front();
    keys.pop_front();
    machine.deliverKeystroke(next);
  }
  void delay(pc::Machine&, int ms) override { now_ += static_cast<std::uint64_t>(ms); }
  void bell() override { ++bells; }
  void finish(pc::Machine&, int exitCode) override { finishedWith.push_back(exitCode); }

  std::deque<pc::Keystroke> keys;
  std::vector<pc::PollReason> polls;
  std::vector<int> finishedWith;
  int bells = 0;

 private:
  std::uint64_t now_ = 0;
};

// statePath: the PC state file the machine reads at start; by default one that does not
// exist, so every machine starts from the BIOS defaults.
inline pc::MachineSettings testSettings(const std::string& statePath = "/nonexistent/pc-state") {
  pc::MachineSettings settings;
  settings.display = pc::DisplayKind::Headless;
  settings.statePath = statePath;
  return settings;
}

struct TestMachine {
  explicit TestMachine(const pc::MachineSettings& settings = testSettings(),
                       std::vector<pc::Text> arguments = {})
      : machine(settings, std::move(arguments)) {
    auto owned = std::make_unique<TestDisplay>();
    display = owned.get();
    machine.setDisplay(std::move(owned));
    machine.setProcessEnd([](int code) { throw ProgramEnd{code}; });
  }
  void type(std::uint8_t character, std::uint8_t scan = 0) {
    display->keys.push_back({character, scan});
  }

  pc::Machine machine;
  TestDisplay* display = nullptr;
};

}  // namespace pc_test
