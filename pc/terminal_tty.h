// The controlling terminal (/dev/tty) in raw mode, and handing it back on every way out.
//
// Raw mode: no echo, no line editing, no CR/LF translation in either direction, no XON/XOFF
// and no literal-next, eight-bit bytes; the signal keys (Ctrl+C, Ctrl+Z, Ctrl+\) stay with
// the line discipline, so a user can always get out.
//
// Signals: SIGINT, SIGTERM, SIGQUIT and the crash signals (SIGSEGV, SIGBUS, SIGFPE, SIGILL,
// SIGABRT) restore the terminal and then take their previous course (so a crash still dumps
// core, and a sanitizer's handler still reports). So does every other signal whose default
// action ends the process (SIGPIPE, SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU, SIGTRAP, SIGSYS,
// SIGVTALRM, SIGPROF, SIGIO, SIGPWR, SIGSTKFLT and the real-time signals) while that default is
// in place; SIGXFSZ is left to the file layer. SIGHUP only records the hang-up and wakes the
// display, which ends the program through its normal exit (see terminal_display.h): the
// terminal may be gone, so the handler writes nothing to it. SIGTSTP restores and stops; on
// continuing, raw mode and the display's modes are set up again and a redraw is asked for
// (SIGCONT alone, after a SIGSTOP, sets raw mode again and asks for a redraw); SIGWINCH asks
// for a redraw. exit() without the display's finish and a sanitizer's report hand the
// terminal back too. Signals the parent ignored stay ignored. Handlers wake the display's wait through a
// self-pipe and touch nothing but the plain RestoreState below.
//
// The one mutable global of the system lives here: a pointer to the active session's
// RestoreState, because a POSIX signal handler has no other way to find it. Only one session
// can be active at a time.
#pragma once

#include <termios.h>

#include <csignal>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pc::term {

// Everything a signal handler needs, as plain data.
struct RestoreState {
  static constexpr int kMaxSignal = 65;
  static constexpr std::size_t kMaxModes = 192;

  int fd = -1;
  int wakeWrite = -1;
  termios saved{};  // the user's settings
  termios raw{};    // ours
  char restore[kMaxModes]{};  // undoes the display's modes (kitty, modifyOtherKeys, ...)
  std::size_t restoreLength = 0;
  char setup[kMaxModes]{};  // sets them up again after a stop
  std::size_t setupLength = 0;
  struct sigaction previous[kMaxSignal]{};
  bool installed[kMaxSignal]{};
  volatile sig_atomic_t resized = 0;
  volatile sig_atomic_t resumed = 0;
  volatile sig_atomic_t hungUp = 0;  // SIGHUP came
};

class TtySession {
 public:
  // Opens /dev/tty; nullptr and a reason in error when there is no usable terminal or another
  // session is active.
  static std::unique_ptr<TtySession> open(std::string& error);
  ~TtySession();
  TtySession(const TtySession&) = delete;
  TtySession& operator=(const TtySession&) = delete;

  int fd() const { return state_->fd; }
  int wakeFd() const { return wakeRead_; }

  // Writes all bytes, across short writes and interruptions. False when the terminal is gone.
  bool write(std::string_view bytes);
  // The bytes that switch the display's modes on again after a stop, and those that switch
  // them off when the terminal is handed back (by end() or by a signal).
  void setModes(std::string_view setup, std::string_view restore);

  // Requests left by the signal handlers; each is cleared by reading it.
  bool takeResized();
  bool takeResumed();
  void drainWake();
  // SIGHUP came (it stays set).
  bool hungUp() const;
  // The terminal has hung up: its master side is closed, reading it can only end.
  bool gone() const;
  // The user's erase character (stty erase), as the terminal's own settings name it.
  std::uint8_t eraseCharacter() const;

  // Terminal size; false when the terminal does not know it.
  bool size(int& columns, int& rows) const;

  // Hands the terminal back: the restore bytes, the user's settings, typed-ahead input
  // discarded, the previous signal handlers. Idempotent; the destructor calls it.
  void end();
  // Like end(), for a terminal that is gone: nothing is written to it and its settings are
  // left alone; only the signal handlers are put back.
  void abandon();
  bool ended() const { return ended_; }

 private:
  TtySession() = default;
  void release(bool touchTerminal);

  std::unique_ptr<RestoreState> state_;
  int wakeRead_ = -1;
  std::vector<char> altStack_;
  stack_t previousAltStack_{};
  bool altStackSet_ = false;
  bool ended_ = false;
};

}  // namespace pc::term
