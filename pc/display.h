// A display shows the visible video page and brings keystrokes and the passing of time.
//
// Two implementations: TerminalDisplay (a real terminal on /dev/tty) and HeadlessDisplay (key
// script in, screen log out, virtual clock). The Machine calls them only at its poll points.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace pc {

class Machine;
class Video;

enum class PollReason {
  Read,   // the program reads a key
  Test,   // the program tests whether a key is waiting
  Flush,  // the program discards waiting keys
  Delay,  // the program waits a number of milliseconds
  Other,  // a printer write or another place where time may pass
};

class Display {
 public:
  virtual ~Display() = default;

  // Milliseconds since the machine started: real time or virtual time.
  virtual std::uint64_t nowMs() const = 0;

  // A poll point: show what changed, and deliver input that is due without blocking
  // (through Machine::deliverKeystroke).
  virtual void poll(Machine& machine, PollReason reason) = 0;

  // The program waits for a key and the buffer is empty: block until input arrives (or a
  // timer tick / blink change is due), delivering it. The headless display runs its script
  // here and, when no key is left, ends the program with exit code 250.
  virtual void waitForInput(Machine& machine) = 0;

  // Let ms milliseconds pass (timer ticks are delivered by the machine afterwards).
  virtual void delay(Machine& machine, int ms) = 0;

  // The editor's warning sound; the terminal rings its bell.
  virtual void bell() {}

  // Text the program wrote at the cursor as a console writes it below the prompt, before it
  // takes over the screen: CR, LF and BS move the cursor, BEL is rung apart, every other byte
  // is a character. It is in video memory already; changesBefore is the video's change count
  // before it was written, so a display can tell whether anything else changed the screen.
  // The terminal passes such text on as a stream while it has not drawn a frame.
  virtual void teletype(const Video& /*video*/, std::string_view /*text*/,
                        std::uint64_t /*changesBefore*/) {}

  // The video memory holds a screen handed over by the previous program, which the terminal
  // still shows: the first frame writes only what differs from it.
  virtual void screenAlreadyShown(const Video& /*video*/) {}

  // The program ends: show the last frame and hand the terminal back, or log the final
  // screen with the exit code.
  virtual void finish(Machine& machine, int exitCode) = 0;
};

}  // namespace pc

namespace pc {
struct MachineSettings;
// Factories; the terminal display returns nullptr (after a message on stderr) when there is
// no usable terminal.
std::unique_ptr<Display> makeTerminalDisplay(const MachineSettings& settings);
std::unique_ptr<Display> makeHeadlessDisplay(const MachineSettings& settings);
}  // namespace pc
