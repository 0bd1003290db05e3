// The terminal display: the visible video page on a real terminal, keys from its keyboard.
//
// Output goes through FrameWriter (only what changed, one write() per frame) into the
// top-left 80 x 25 cells; there is no alternate screen, so what a program leaves on the screen
// stays above the shell's prompt. Blinking cells blink at the VGA's rate (a change every
// 32 frames at 70 Hz, about 457 ms). A terminal smaller than 80 x 25 shows a notice instead
// until it is large enough; the program goes on meanwhile, and keys typed meanwhile wait until
// the screen is back.
//
// Input: at start the display enables metaSendsEscape (saving its old value) and asks the
// terminal whether it speaks the kitty keyboard protocol (CSI ? u, followed by a device
// attributes request that every terminal answers). If it does, the display pushes the flag
// "disambiguate escape codes"; otherwise, except on the Linux console, it sets xterm's
// modifyOtherKeys to 1. All of it is undone when the terminal is handed back. Keys become PC
// keystrokes through the table in terminal_keymap.h and reach the program through the
// keyboard interrupt (Machine::deliverKeystroke), also while it waits in delay().
//
// Time: nowMs() is real time since the display started. waitForInput() blocks at most until
// the next timer tick is due (about 55 ms), the next blink change or the end of the escape
// delay, so the machine's timer handlers keep running while the program waits.
//
// Before the first frame the terminal still shows the user's shell. Teletype text (see
// Display::teletype) written while nothing else has changed video memory goes to it as a
// stream at its cursor, CP437 as UTF-8, wrapped after column 80, so a usage text appears below
// the shell's output and scrolls the terminal as it would scroll a DOS screen. As long as the
// video memory holds nothing but that text, no frame is drawn; the first other change clears
// the terminal and draws the whole page as usual. The stream needs no 80 x 25 cells: a
// terminal too small for the page gets its notice only once a frame is due.
//
// The end: finish() shows the last frame, blinking cells in their visible phase (what a program
// leaves on the screen stays readable), and leaves the terminal's cursor where the program's
// cursor is, visible; when the program's cursor is hidden (or off the screen), it goes to the
// start of the line below the 80 x 25 area, so the prompt does not overwrite the screen. Then
// the modes are switched off, the user's terminal settings come back and typed-ahead input is
// discarded. The same hand-back happens on signals (see terminal_tty.h) and in the destructor.
//
// A hang-up (the terminal's master side closed, so reading it gives end-of-file or EIO, or
// SIGHUP) ends the program at the next poll point through Machine::halt with kHangUpExitCode:
// its exit procedures run as on any other end, and every change is on disk already. A terminal
// that is gone is not written to again; after a SIGHUP that left it in place, it is handed
// back as usual.
#pragma once

#include <chrono>
#include <deque>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pc/display.h"
#include "pc/terminal_caps.h"
#include "pc/terminal_input.h"
#include "pc/terminal_output.h"
#include "pc/terminal_tty.h"

namespace pc {

struct MachineSettings;

class TerminalDisplay final : public Display {
 public:
  // nullptr (and the reason in error) when there is no usable terminal: no /dev/tty, or one
  // whose TERM terminfo knows as unable to place the cursor (TERM=dumb). A TERM terminfo does
  // not know is taken for an ANSI terminal.
  static std::unique_ptr<TerminalDisplay> open(const MachineSettings& settings, std::string& error);
  ~TerminalDisplay() override;

  std::uint64_t nowMs() const override;
  void poll(Machine& machine, PollReason reason) override;
  void waitForInput(Machine& machine) override;
  void delay(Machine& machine, int ms) override;
  void bell() override;
  void teletype(const Video& video, std::string_view text, std::uint64_t changesBefore) override;
  void screenAlreadyShown(const Video& video) override;
  void finish(Machine& machine, int exitCode) override;

  // The exit code of a program ended by a hang-up, as a shell reports a job SIGHUP ended.
  static constexpr int kHangUpExitCode = 128 + 1;
  // Whether blinking cells show at ms: they change every 32 frames of 70 Hz (about 457 ms).
  static bool blinkVisibleAt(std::uint64_t ms);

 private:
  TerminalDisplay(std::unique_ptr<term::TtySession> tty, term::TerminalCaps caps, int escapeDelayMs,
                  bool handOverScreen);

  // Waits at most timeoutMs for input or a signal's request, then delivers what arrived.
  void pump(Machine* machine, int timeoutMs);
  void handle(Machine* machine, const std::vector<term::InputEvent>& events);
  // Hands typed-ahead keys to the machine while its buffer has room and the page is shown.
  void deliverTypedAhead(Machine& machine);
  // Draws the visible page if anything changed; `now` false lets it skip frames that come
  // faster than the terminal can show them.
  // `last`: the frame the program leaves behind, blinking cells shown.
  void show(Machine& machine, bool now, bool last = false);
  // The terminal shows the user's screen with only teletype text streamed onto it, and the
  // video memory holds nothing else: there is no frame to draw.
  bool onlyStreamed(const Video& video) const;
  // Resize and resumption requests of the signal handlers: a redraw, the size checked again.
  void takeTerminalRequests();
  void checkSize();
  // The too-small notice, where it is due: at a size change once the program's screen is on
  // the terminal, else when its first frame would be drawn.
  void showNotice();
  void updateModes();
  int waitLimitMs() const;
  void handBack(const term::Frame* last);

  std::unique_ptr<term::TtySession> tty_;
  term::TerminalCaps caps_;
  term::InputParser parser_;
  term::FrameWriter writer_;
  std::chrono::steady_clock::time_point start_;
  bool handOverScreen_ = false;  // PC_SCREEN_TO: the next program draws on this screen

  std::uint64_t shownChange_ = ~std::uint64_t{0};
  bool shownBlinkVisible_ = true;
  bool shownHasBlink_ = false;
  std::uint64_t lastFrameMs_ = 0;
  bool redraw_ = true;
  // A frame (or the too-small notice) has replaced the user's screen on the terminal.
  bool framed_ = false;
  // The teletype stream: whether there is one, the video's change count after its last text
  // (0 is the machine's untouched video memory), and the column it reached.
  bool streamed_ = false;
  std::uint64_t streamedChange_ = 0;
  int streamColumn_ = 0;
  bool tooSmall_ = false;
  bool noticeDue_ = false;  // the notice for this size has not been written
  bool hungUp_ = false;  // SIGHUP came, or the terminal hung up
  bool gone_ = false;    // the terminal hung up: nothing more is written to it
  int columns_ = 0, rows_ = 0;

  bool probing_ = true;  // the device attributes answer has not come yet
  bool kitty_ = false;
  bool modifyOtherKeys_ = false;
  bool finished_ = false;

  // Keys the terminal sent faster than the program reads them (a paste, a burst of cursor
  // keys). A PC keyboard cannot outrun its 16-key buffer, so nothing may be lost here: they wait
  // for room, and while the too-small notice hides the screen.
  static constexpr std::size_t kTypeAheadLimit = 4096;
  std::deque<Keystroke> typedAhead_;
};

}  // namespace pc
