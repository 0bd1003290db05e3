#include "pc/terminal_tty.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace pc::term {

namespace {

// The active session, for the signal handlers (see the header). Lock-free, so a handler may
// read it.
std::atomic<RestoreState*> gActiveTerminal{nullptr};
static_assert(std::atomic<RestoreState*>::is_always_lock_free);

constexpr int kTerminating[] = {SIGINT, SIGTERM, SIGQUIT};
constexpr int kCrashing[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kOthers[] = {SIGTSTP, SIGCONT, SIGWINCH, SIGHUP};
// The rest of the signals whose default action ends the process. Handled only while that
// default is in place: a handler someone else installed (a profiler's SIGPROF) stays theirs.
// SIGXFSZ is not among them: the file layer turns a write beyond the size limit into a write
// error.
constexpr int kEndingByDefault[] = {SIGPIPE, SIGUSR1,   SIGUSR2,   SIGALRM, SIGXCPU,  SIGTRAP,
                                    SIGSYS,  SIGVTALRM, SIGPROF,   SIGIO,   SIGPWR,   SIGSTKFLT};

// After a signal the program's screen stays; the shell's prompt goes below it.
constexpr char kBelowScreen[] = "\x1b[25H\r\n";

// Async-signal-safe, so the signal handlers use it too. False when the terminal refused.
bool writeAll(int fd, const char* bytes, std::size_t length) {
  while (length > 0) {
    const ssize_t n = ::write(fd, bytes, length);
    if (n > 0) {
      bytes += n;
      length -= static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      return false;
    }
  }
  return true;
}

// Async-signal-safe: write(), tcsetattr(), tcflush() only.
void handBack(RestoreState& s, bool fromSignal) {
  const int savedErrno = errno;
  writeAll(s.fd, s.restore, s.restoreLength);
  if (fromSignal) writeAll(s.fd, kBelowScreen, sizeof kBelowScreen - 1);
  ::tcsetattr(s.fd, TCSANOW, &s.saved);
  ::tcflush(s.fd, TCIFLUSH);
  errno = savedErrno;
}

void wake(RestoreState& s) {
  const int savedErrno = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = ::write(s.wakeWrite, &byte, 1);
  errno = savedErrno;
}

void unblock(int sig) {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

// Puts back the handler that was there before ours.
void reinstatePrevious(RestoreState& s, int sig) {
  if (sig < RestoreState::kMaxSignal && s.installed[sig]) sigaction(sig, &s.previous[sig], nullptr);
  else signal(sig, SIG_DFL);
}

void onTerminate(int sig) {
  RestoreState* s = gActiveTerminal.exchange(nullptr);
  if (s != nullptr) {
    handBack(*s, true);
    reinstatePrevious(*s, sig);
  } else {
    signal(sig, SIG_DFL);
  }
  unblock(sig);
  raise(sig);
}

void onCrash(int sig, siginfo_t* info, void*) {
  RestoreState* s = gActiveTerminal.exchange(nullptr);
  if (s != nullptr) {
    handBack(*s, true);
    reinstatePrevious(*s, sig);
  } else {
    signal(sig, SIG_DFL);
  }
  // A fault happens again when the instruction is retried and then reaches the previous
  // handler with its real details; a sent signal (kill, abort) has to be sent again.
  if (info == nullptr || info->si_code <= 0) {
    unblock(sig);
    raise(sig);
  }
}

// Sets raw mode and the display's modes up again and asks for a redraw.
void resume(RestoreState& s, bool modes) {
  const int savedErrno = errno;
  ::tcsetattr(s.fd, TCSANOW, &s.raw);
  if (modes) writeAll(s.fd, s.setup, s.setupLength);
  s.resumed = 1;
  errno = savedErrno;
  wake(s);
}

void onStop(int sig) {
  RestoreState* s = gActiveTerminal.load();
  if (s != nullptr) handBack(*s, true);
  struct sigaction ours {};
  sigaction(sig, nullptr, &ours);
  signal(sig, SIG_DFL);
  unblock(sig);
  // Stops here until SIGCONT; in an orphaned process group the kernel does not stop at all.
  // Either way the program goes on from here, so the terminal is set up again right away.
  raise(sig);
  sigaction(sig, &ours, nullptr);
  if (s != nullptr) resume(*s, true);
}

// Also after a SIGSTOP we did not see coming: the shell may have changed the settings.
void onContinue(int) {
  if (RestoreState* s = gActiveTerminal.load()) resume(*s, false);
}

// The terminal may be gone: nothing is written to it here. The display ends the program
// through its normal exit at its next poll point (see terminal_display.h).
void onHangUp(int) {
  RestoreState* s = gActiveTerminal.load();
  if (s == nullptr) return;
  s->hungUp = 1;
  wake(*s);
}

void onResize(int) {
  RestoreState* s = gActiveTerminal.load();
  if (s == nullptr) return;
  s->resized = 1;
  wake(*s);
}

// exit() without the display's finish (a stray exit call), and a sanitizer's report, which
// ends the process with _exit: the terminal is handed back all the same.
void handBackAtExit() {
  if (RestoreState* s = gActiveTerminal.exchange(nullptr)) handBack(*s, true);
}

sigset_t handledSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : kTerminating) sigaddset(&set, sig);
  for (int sig : kCrashing) sigaddset(&set, sig);
  for (int sig : kOthers) sigaddset(&set, sig);
  for (int sig : kEndingByDefault) sigaddset(&set, sig);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX && sig < RestoreState::kMaxSignal; ++sig)
    sigaddset(&set, sig);
  return set;
}

enum class Takeover { UnlessIgnored, OnlyDefault };

void install(RestoreState& s, int sig, void (*handler)(int), void (*action)(int, siginfo_t*, void*),
             int flags, Takeover takeover = Takeover::UnlessIgnored) {
  struct sigaction previous {};
  if (sigaction(sig, nullptr, &previous) != 0) return;
  const bool hasHandler = (previous.sa_flags & SA_SIGINFO) != 0;
  // What the parent ignored stays ignored (nohup, a shell without job control).
  if (!hasHandler && previous.sa_handler == SIG_IGN && sig != SIGCONT && sig != SIGWINCH) return;
  if (takeover == Takeover::OnlyDefault && (hasHandler || previous.sa_handler != SIG_DFL)) return;
  struct sigaction ours {};
  ours.sa_mask = handledSignals();
  ours.sa_flags = flags;
  if (action != nullptr) {
    ours.sa_sigaction = action;
    ours.sa_flags |= SA_SIGINFO;
  } else {
    ours.sa_handler = handler;
  }
  if (sigaction(sig, &ours, &s.previous[sig]) == 0) s.installed[sig] = true;
}

class SignalsBlocked {
 public:
  SignalsBlocked() {
    const sigset_t set = handledSignals();
    sigprocmask(SIG_BLOCK, &set, &previous_);
  }
  ~SignalsBlocked() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }
  SignalsBlocked(const SignalsBlocked&) = delete;
  SignalsBlocked& operator=(const SignalsBlocked&) = delete;

 private:
  sigset_t previous_;
};

termios rawFrom(const termios& cooked) {
  termios raw = cooked;
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                        IXON | IXOFF);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  return raw;
}

std::string reason(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

}  // namespace

std::unique_ptr<TtySession> TtySession::open(std::string& error) {
  const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    error = reason("/dev/tty");
    return nullptr;
  }
  // From here on the session owns every descriptor; its destructor closes them.
  std::unique_ptr<TtySession> session(new TtySession());
  session->state_ = std::make_unique<RestoreState>();
  RestoreState& s = *session->state_;
  s.fd = fd;
  session->ended_ = true;  // nothing to hand back until raw mode is on
  if (!::isatty(fd) || ::tcgetattr(fd, &s.saved) != 0) {
    error = "/dev/tty is not a terminal";
    return nullptr;
  }
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) {
    error = reason("pipe");
    return nullptr;
  }
  session->wakeRead_ = pipeFds[0];
  s.wakeWrite = pipeFds[1];
  s.raw = rawFrom(s.saved);

  RestoreState* expected = nullptr;
  if (!gActiveTerminal.compare_exchange_strong(expected, &s)) {
    error = "the terminal is already in use by another display";
    return nullptr;
  }
  SignalsBlocked blocked;
  if (::tcsetattr(fd, TCSANOW, &s.raw) != 0) {
    error = reason("raw mode on /dev/tty");
    gActiveTerminal.store(nullptr);
    return nullptr;
  }
  session->ended_ = false;
  // Registered once per process; it does nothing while no session is active.
  static const bool atExitRegistered = std::atexit(handBackAtExit) == 0;
  (void)atExitRegistered;
#if defined(__SANITIZE_ADDRESS__)
  __sanitizer_set_death_callback(handBackAtExit);
#endif
  // An own stack for the crash handlers, so that a stack overflow still restores.
  session->altStack_.resize(std::max<std::size_t>(SIGSTKSZ, 64 * 1024));
  stack_t ours{};
  ours.ss_sp = session->altStack_.data();
  ours.ss_size = session->altStack_.size();
  session->altStackSet_ = sigaltstack(&ours, &session->previousAltStack_) == 0;
  for (int sig : kTerminating) install(s, sig, onTerminate, nullptr, 0);
  for (int sig : kCrashing) install(s, sig, nullptr, onCrash, SA_ONSTACK);
  install(s, SIGTSTP, onStop, nullptr, SA_RESTART);
  install(s, SIGCONT, onContinue, nullptr, SA_RESTART);
  install(s, SIGWINCH, onResize, nullptr, SA_RESTART);
  install(s, SIGHUP, onHangUp, nullptr, SA_RESTART);
  for (int sig : kEndingByDefault) install(s, sig, onTerminate, nullptr, 0, Takeover::OnlyDefault);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX && sig < RestoreState::kMaxSignal; ++sig)
    install(s, sig, onTerminate, nullptr, 0, Takeover::OnlyDefault);
  return session;
}

TtySession::~TtySession() {
  end();
  if (state_) {
    if (state_->fd >= 0) ::close(state_->fd);
    if (state_->wakeWrite >= 0) ::close(state_->wakeWrite);
  }
  if (wakeRead_ >= 0) ::close(wakeRead_);
}

void TtySession::end() { release(true); }

void TtySession::abandon() { release(false); }

void TtySession::release(bool touchTerminal) {
  if (ended_ || !state_) return;
  ended_ = true;
  SignalsBlocked blocked;
  RestoreState* self = state_.get();
  // A signal handler that came first has already handed the terminal back.
  if (gActiveTerminal.compare_exchange_strong(self, nullptr) && touchTerminal) {
    writeAll(state_->fd, state_->restore, state_->restoreLength);
    ::tcsetattr(state_->fd, TCSAFLUSH, &state_->saved);
  }
  for (int sig = 1; sig < RestoreState::kMaxSignal; ++sig)
    if (state_->installed[sig]) sigaction(sig, &state_->previous[sig], nullptr);
  if (altStackSet_) sigaltstack(&previousAltStack_, nullptr);
}

bool TtySession::write(std::string_view bytes) {
  return writeAll(state_->fd, bytes.data(), bytes.size());
}

void TtySession::setModes(std::string_view setup, std::string_view restore) {
  SignalsBlocked blocked;
  RestoreState& s = *state_;
  s.setupLength = std::min(setup.size(), RestoreState::kMaxModes);
  std::memcpy(s.setup, setup.data(), s.setupLength);
  s.restoreLength = std::min(restore.size(), RestoreState::kMaxModes);
  std::memcpy(s.restore, restore.data(), s.restoreLength);
}

bool TtySession::takeResized() {
  if (!state_->resized) return false;
  state_->resized = 0;
  return true;
}

bool TtySession::hungUp() const { return state_->hungUp != 0; }

bool TtySession::gone() const {
  pollfd fd{state_->fd, POLLIN, 0};
  return ::poll(&fd, 1, 0) > 0 && (fd.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

std::uint8_t TtySession::eraseCharacter() const {
  return static_cast<std::uint8_t>(state_->saved.c_cc[VERASE]);
}

bool TtySession::takeResumed() {
  if (!state_->resumed) return false;
  state_->resumed = 0;
  return true;
}

void TtySession::drainWake() {
  char buffer[64];
  while (::read(wakeRead_, buffer, sizeof buffer) > 0) {
  }
}

bool TtySession::size(int& columns, int& rows) const {
  winsize ws{};
  if (::ioctl(state_->fd, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) return false;
  columns = ws.ws_col;
  rows = ws.ws_row;
  return true;
}

}  // namespace pc::term
