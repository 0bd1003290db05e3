// The emulated PC: one object that holds the video adapter, the keyboard, the timer, the
// speaker, DOS (files, heap, version, command line, exit), the BIOS data area and the display.
//
// Programs create one Machine in main() and pass it by reference to everything above.
// Interrupts (timer ticks, keystrokes) are delivered only at poll points: readKey, keyPressed,
// flushKeys, delay and the printer's writes. No threads.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <source_location>
#include <string>
#include <vector>

#include "pc/cp437.h"
#include "pc/display.h"
#include "pc/dos.h"
#include "pc/faults.h"
#include "pc/heap.h"
#include "pc/keyboard.h"
#include "pc/printer_port.h"
#include "pc/settings.h"
#include "pc/video.h"
#include "pc/xms.h"

namespace pc {

// Where a run-time error or an allocation was asked for. std::source_location where the
// library provides it; clang 14 with libstdc++ 12 (the fuzzing build) lacks the builtin it
// needs, and gets the same file and line from the older builtins.
#if defined(__cpp_lib_source_location)
using SourceLocation = std::source_location;
#else
struct SourceLocation {
  static constexpr SourceLocation current(const char* file = __builtin_FILE(),
                                          unsigned line = __builtin_LINE()) {
    return SourceLocation{file, line};
  }
  constexpr const char* file_name() const { return file_; }
  constexpr unsigned line() const { return line_; }
  const char* file_ = "";
  unsigned line_ = 0;
};
#endif

using InterruptHandler = std::function<void()>;
using ExitProc = std::function<void()>;

// Scan codes of the keys the programs name.
namespace scan {
inline constexpr std::uint8_t F1 = 0x3B, F2 = 0x3C, F3 = 0x3D, F4 = 0x3E, F5 = 0x3F, F6 = 0x40,
                              F7 = 0x41, F8 = 0x42, F9 = 0x43, F10 = 0x44;
inline constexpr std::uint8_t Home = 0x47, Up = 0x48, PgUp = 0x49, Left = 0x4B, Right = 0x4D,
                              End = 0x4F, Down = 0x50, PgDn = 0x51, Ins = 0x52, Del = 0x53;
inline constexpr std::uint8_t CtrlPrtSc = 0x72;
// Alt+letter scan codes, index 0 = 'A'.
inline constexpr std::uint8_t kAltLetter[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23,
                                                0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19,
                                                0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D,
                                                0x15, 0x2C};
constexpr std::uint8_t alt(char letter) { return kAltLetter[(letter | 0x20) - 'a']; }
}  // namespace scan

// BIOS data area bytes that programs share across runs (kept in the PC state file).
struct BiosDataArea {
  std::uint8_t lpt1TimeOut = 20;  // 0040:0078
};

// A program's command-line arguments after its name, from the host's UTF-8 to code page 437.
std::vector<Text> commandLineArguments(int argc, char** argv);

class Machine {
  // Declared first: dos holds a reference to it from its construction on.
  FaultPlan faults_;

 public:
  // Reads nothing from the environment: callers pass the settings (main() uses
  // MachineSettings::fromEnvironment()) and the command-line arguments after the program name.
  Machine(const MachineSettings& settings, std::vector<Text> arguments);
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  const MachineSettings& settings() const { return settings_; }

  // --- Video -----------------------------------------------------------------------------
  Video video;

  // --- Keyboard (INT 16h) ----------------------------------------------------------------
  // ReadKey: waits; an extended key gives 0 and then its scan code.
  std::uint8_t readKey();
  // KeyPressed: true when a key (or the second byte of one) is waiting.
  bool keyPressed();
  // Discards every waiting key.
  void flushKeys();
  // INT 16h 05h: false when the buffer is full.
  bool pushKey(std::uint8_t scanCode, std::uint8_t character);
  KeyboardBuffer& keyboardBuffer() { return keys_; }
  KeyboardController keyboardController;

  // Called by the display for each key press: runs the 09h chain for the press and the release.
  void deliverKeystroke(Keystroke key);
  // The keystroke of the interrupt that is being handled (for the BIOS 09h handler).
  std::optional<Keystroke> currentHardwareKey() const { return hardwareKey_; }

  // --- Interrupt vectors (08h timer, 09h keyboard) ---------------------------------------
  InterruptHandler vector(int number) const;
  void setVector(int number, InterruptHandler handler);
  std::uint32_t biosTickCount() const { return biosTicks_; }  // ticks since start

  // --- Clock and speaker -----------------------------------------------------------------
  std::uint64_t nowMs() const;
  void delay(int ms);                          // CRT Delay: a poll point
  void sound(int hz) { soundHz_ = hz; }        // the emulated speaker is silent
  void noSound() { soundHz_ = 0; }
  void warningBell();                           // the editor's warning: the terminal's bell
  int bellCount() const { return bells_; }
  // DOS's date and time (INT 21h 2Ah/2Ch), which also stamps the files DOS writes: the real
  // local date and time with the terminal display; with any other display the emulated
  // clock, which starts at the PC_DATE and PC_CLOCK settings, runs with nowMs() and turns
  // to the next day at midnight, so a headless run sees the same times on every run.
  DosDateTime dateAndTime() const;
  // Its time of day in hundredths of a second after midnight, for random seeds and the like.
  std::uint32_t timeOfDayHundredths() const { return dateAndTime().hundredths; }

  // --- DOS -------------------------------------------------------------------------------
  Dos dos;
  Heap heap;
  // GetMem as the programs use it unchecked: run-time error 203 on overflow.
  HeapBlock allocate(std::uint32_t bytes,
                     SourceLocation where = SourceLocation::current());
  const std::vector<Text>& arguments() const { return arguments_; }
  Text firstArgument() const { return arguments_.empty() ? Text() : arguments_.front(); }

  // --- XMS driver (INT 2Fh multiplex and its entry) --------------------------------------
  XmsDriver xms;

  // --- BIOS data area --------------------------------------------------------------------
  BiosDataArea bios;
  // Writes the BIOS data area to the PC state file; false (and a note on stderr) on failure.
  bool saveBiosState();

  // --- Printer port (INT 17h and the LPT1 device) ----------------------------------------
  // Connected to PC_PRINTER when the machine starts; its notes go to stderr at the end.
  PrinterPort printer{*this};

  // --- Program end -----------------------------------------------------------------------
  // ExitProc chain: the last installed runs first; each may install nothing further.
  void installExitProc(ExitProc proc);
  // Halt(code): runs the exit procs, lets the display finish, ends the process.
  [[noreturn]] void halt(int exitCode);
  // A run-time error that nothing checks: sets errorCode and errorAddress, then halt(code).
  [[noreturn]] void runError(int code,
                             SourceLocation where = SourceLocation::current());
  int errorCode() const { return errorCode_; }        // 0: no run-time error
  std::uint16_t errorSegment() const { return errorSegment_; }
  std::uint16_t errorOffset() const { return errorOffset_; }
  void markErrorReported() { errorReported_ = true; }  // the exit handler wrote its report

  // Tests replace the process end (the display has already finished): the handler must not
  // return normally (a test throws).
  void setProcessEnd(std::function<void(int)> end) { processEnd_ = std::move(end); }

  Display& display() { return *display_; }
  // Tests and the displays may install another display.
  void setDisplay(std::unique_ptr<Display> display);

 private:
  void poll(PollReason reason);
  void deliverTimerTicks();
  void connectPrinterSwitch();

  MachineSettings settings_;
  std::vector<Text> arguments_;
  std::unique_ptr<Display> display_;
  bool clockFollowsHost_ = false;  // the terminal display: real time of day
  KeyboardBuffer keys_;
  std::optional<Keystroke> hardwareKey_;
  InterruptHandler timerVector_;
  InterruptHandler keyboardVector_;
  std::uint32_t biosTicks_ = 0;
  std::uint64_t ticksDelivered_ = 0;
  int soundHz_ = 0;
  int bells_ = 0;
  std::vector<ExitProc> exitProcs_;
  int errorCode_ = 0;
  std::uint16_t errorSegment_ = 0, errorOffset_ = 0;
  bool errorReported_ = false;
  bool halting_ = false;
  std::function<void(int)> processEnd_;
};

}  // namespace pc
