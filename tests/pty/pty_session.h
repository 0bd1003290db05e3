// A program of build/bin on a real pseudo-terminal, run the way a shell runs a foreground job:
// a "shell" process owns the pty as its controlling terminal and starts the program in a
// foreground process group of its own, with default signal dispositions. The test plays the
// terminal: it reads what is written into a terminal model, answers the display's queries,
// and sends keys.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/displays/vt_screen.h"

extern char** environ;

namespace ptytest {

// Safety net only: every wait ends as soon as its condition holds.
inline constexpr auto kPatience = std::chrono::seconds(30);

// A process's state as /proc shows it: 'S' sleeping, 'R' running, 'T' stopped, ...; '?' when
// it is gone.
inline char processState(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  const std::string content((std::istreambuf_iterator<char>(stat)),
                            std::istreambuf_iterator<char>());
  const std::size_t close = content.rfind(')');
  return close == std::string::npos || close + 2 >= content.size() ? '?' : content[close + 2];
}

// In the child that becomes a foreground job: a shell starts one with the default signal
// dispositions and no signal blocked, whatever the test runner inherited (a background job
// ignores SIGINT and SIGQUIT). The signals that dump core leave no core file behind.
inline void takeForegroundJobSignals() {
  for (int sig = 1; sig <= SIGRTMAX; ++sig)
    if (sig != SIGKILL && sig != SIGSTOP) ::signal(sig, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  const rlimit noCore{0, 0};
  ::setrlimit(RLIMIT_CORE, &noCore);
}

struct Launch {
  std::string program;                // absolute path
  std::vector<std::string> arguments;
  std::string workingDirectory;
  std::vector<std::string> environment;  // NAME=VALUE added to the inherited one (no PC_*)
  int columns = 80, rows = 25;
  std::string term = "xterm-256color";
  int erase = -1;                 // the pty's erase character (stty erase); -1: the default
  bool answersAttributes = true;  // answer the device attributes request
  bool answersKitty = false;      // answer the kitty keyboard query
};

class PtySession {
 public:
  explicit PtySession(const Launch& launch)
      : vt(launch.columns, launch.rows),
        answersAttributes_(launch.answersAttributes),
        answersKitty_(launch.answersKitty) {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(launch.columns);
    size.ws_row = static_cast<unsigned short>(launch.rows);
    if (::openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) {
      ADD_FAILURE() << "openpty: " << std::strerror(errno);
      return;
    }
    ::fcntl(master_, F_SETFD, FD_CLOEXEC);
    ::fcntl(slave_, F_SETFD, FD_CLOEXEC);
    if (launch.erase >= 0) {
      termios settings{};
      ::tcgetattr(slave_, &settings);
      settings.c_cc[VERASE] = static_cast<cc_t>(launch.erase);
      ::tcsetattr(slave_, TCSANOW, &settings);
    }
    ::tcgetattr(slave_, &original_);
    start(launch);
  }

  ~PtySession() {
    if (shell_ > 0 && !ended_) {
      ::kill(-job_, SIGKILL);
      ::kill(shell_, SIGKILL);
      int status;
      ::waitpid(shell_, &status, 0);
    }
    if (master_ >= 0) ::close(master_);
    if (slave_ >= 0) ::close(slave_);
    if (statusRead_ >= 0) ::close(statusRead_);
  }
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  void send(std::string_view bytes) {
    ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

  // Reads the output until done() holds; false (and a failure) if it never does. done() is
  // asked after each read, so the terminal model then shows all that has arrived.
  bool waitFor(const std::function<bool()>& done, const std::string& what) {
    return waitUntil(done, what, false);
  }

  // The same for a state that may pass within what one read brings (one program's last
  // picture and the next program's first, say): done() is asked after every byte, and the
  // terminal model stops at the first byte after which it holds; the rest follows later.
  bool waitForPassing(const std::function<bool()>& done, const std::string& what) {
    return waitUntil(done, what, true);
  }

  // 0-based row and column, as the terminal model counts.
  bool waitForText(int row, int column, const std::string& text) {
    int characters = 0;
    for (unsigned char c : text) characters += (c & 0xC0) != 0x80;
    return waitFor([&] { return vt.text(row, column, characters) == text; },
                   "\"" + text + "\" at row " + std::to_string(row + 1));
  }

  // Waits for the end; the exit code the shell reports (128 + the signal that ended the job),
  // or -1. jobStatus() then tells an exit from a death by a signal.
  int finish() {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!ended()) {
      if (std::chrono::steady_clock::now() > deadline) {
        ADD_FAILURE() << "the program did not end\nscreen:\n" << screen();
        return -1;
      }
      readOutput(20);
    }
    while (readOutput(50)) {
    }
    feedAll();
    return WIFEXITED(shellStatus_) ? WEXITSTATUS(shellStatus_) : -1;
  }

  // Whether the job has ended (without waiting for it).
  bool ended() {
    if (!ended_ && ::waitpid(shell_, &shellStatus_, WNOHANG) == shell_) {
      ended_ = true;
      if (::read(statusRead_, &jobStatus_, sizeof jobStatus_) != sizeof jobStatus_)
        ADD_FAILURE() << "the shell did not report how the job ended";
    }
    return ended_;
  }

  // Reads the job's output for ms milliseconds.
  void readFor(int ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) readOutput(10);
    feedAll();
  }

  // Like a terminal window that is resized: what it shows afterwards is up to the redraw.
  void resize(int columns, int rows) {
    feedAll();
    vt = testvt::VtScreen(columns, rows);
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    ::ioctl(master_, TIOCSWINSZ, &size);
  }

  // The job's wait status (WIFEXITED, WTERMSIG, ...), once finish() has returned.
  int jobStatus() const { return jobStatus_; }
  // The program's process id, for signals sent to it.
  pid_t job() const { return job_; }
  // The program's state (see processState): 'T' while it is stopped.
  char jobState() const { return processState(job_); }

  // The terminal window goes away: the program's terminal hangs up. The shell outlives the
  // hang-up, so that the test sees how the program ended.
  void closeMaster() {
    ::close(master_);
    master_ = -1;
  }

  termios settings() const {
    termios now{};
    ::tcgetattr(slave_, &now);
    return now;
  }
  const termios& original() const { return original_; }
  bool restored() const {
    const termios now = settings();
    return now.c_iflag == original_.c_iflag && now.c_oflag == original_.c_oflag &&
           now.c_cflag == original_.c_cflag && now.c_lflag == original_.c_lflag;
  }
  bool raw() const { return (settings().c_lflag & (ICANON | ECHO)) == 0; }

  const std::string& output() const { return output_; }
  std::string screen() const {
    std::string s;
    for (int r = 0; r < vt.rows(); ++r) s += vt.text(r, 0, vt.columns()) + "\n";
    return s;
  }

  testvt::VtScreen vt;

 private:
  void start(const Launch& launch) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e)
      if (std::strncmp(*e, "PC_", 3) != 0 && std::strncmp(*e, "TERM=", 5) != 0 &&
          std::strncmp(*e, "COLORTERM=", 10) != 0)
        env.emplace_back(*e);
    env.emplace_back("TERM=" + launch.term);
    for (const std::string& e : launch.environment) env.push_back(e);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = {launch.program};
    args.insert(args.end(), launch.arguments.begin(), launch.arguments.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    int pidPipe[2];
    if (::pipe2(pidPipe, O_CLOEXEC) != 0) {
      ADD_FAILURE() << "pipe";
      return;
    }
    int statusPipe[2];
    if (::pipe2(statusPipe, O_CLOEXEC) != 0) {
      ADD_FAILURE() << "pipe";
      return;
    }
    shell_ = ::fork();
    if (shell_ == 0) {
      // The master side is the test's alone, so that closing it hangs the terminal up.
      ::close(master_);
      ::setsid();
      ::ioctl(slave_, TIOCSCTTY, 0);
      int go[2];
      if (::pipe(go) != 0) ::_exit(120);
      const pid_t job = ::fork();
      if (job == 0) {
        ::setpgid(0, 0);
        char byte;
        ::close(go[1]);
        if (::read(go[0], &byte, 1) != 1) ::_exit(121);  // in the foreground now
        if (::chdir(launch.workingDirectory.c_str()) != 0) ::_exit(122);
        ::dup2(slave_, 0);
        ::dup2(slave_, 1);
        ::dup2(slave_, 2);
        takeForegroundJobSignals();
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
      }
      ::setpgid(job, job);
      ::tcsetpgrp(slave_, job);
      ::signal(SIGHUP, SIG_IGN);
      [[maybe_unused]] ssize_t n = ::write(go[1], "g", 1);
      n = ::write(pidPipe[1], &job, sizeof job);
      int status = 0;
      while (::waitpid(job, &status, 0) < 0 && errno == EINTR) {
      }
      n = ::write(statusPipe[1], &status, sizeof status);
      ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    }
    ::close(pidPipe[1]);
    ::close(statusPipe[1]);
    statusRead_ = statusPipe[0];
    if (::read(pidPipe[0], &job_, sizeof job_) != sizeof job_) ADD_FAILURE() << "no job";
    ::close(pidPipe[0]);
  }

  bool waitUntil(const std::function<bool()>& done, const std::string& what, bool byteByByte) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    for (;;) {
      if (byteByByte) {
        if (done()) return true;
        for (; fed_ < output_.size();) {
          vt.feed(std::string_view(output_).substr(fed_++, 1));
          if (done()) return true;
        }
      } else {
        feedAll();
        if (done()) return true;
      }
      if (std::chrono::steady_clock::now() > deadline) {
        feedAll();
        ADD_FAILURE() << "waited in vain for " << what << "\nscreen:\n" << screen();
        return false;
      }
      readOutput(100);
    }
  }

  void feedAll() {
    vt.feed(std::string_view(output_).substr(fed_));
    fed_ = output_.size();
  }

  // Collects what the job wrote; the terminal model takes it in as the waits need it.
  bool readOutput(int timeoutMs) {
    if (master_ < 0) {  // closed: only the wait for the end goes on
      ::poll(nullptr, 0, timeoutMs);
      return false;
    }
    pollfd fd{master_, POLLIN, 0};
    if (::poll(&fd, 1, timeoutMs) <= 0 || !(fd.revents & POLLIN)) return false;
    char buffer[8192];
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n <= 0) return false;
    output_.append(buffer, static_cast<std::size_t>(n));
    answerQueries();
    return true;
  }

  // Every program of the job asks once at its start; each question gets its answer, or
  // none from a terminal that does not know it.
  void answerQueries() {
    for (std::size_t at; (at = output_.find("\x1b[?u", kittyAnswered_)) != std::string::npos;) {
      kittyAnswered_ = at + 4;
      if (answersKitty_) send("\x1b[?0u");
    }
    for (std::size_t at; (at = output_.find("\x1b[c", attributesAnswered_)) != std::string::npos;) {
      attributesAnswered_ = at + 3;
      if (answersAttributes_) send("\x1b[?62;22c");
    }
  }

  bool answersAttributes_, answersKitty_;
  int master_ = -1, slave_ = -1;
  termios original_{};
  pid_t shell_ = -1, job_ = -1;
  bool ended_ = false;
  int shellStatus_ = 0;
  int statusRead_ = -1;  // the shell writes the job's wait status here
  int jobStatus_ = 0;
  std::string output_;
  std::size_t fed_ = 0;  // how much of output_ the terminal model has taken in
  std::size_t kittyAnswered_ = 0, attributesAnswered_ = 0;
};

}  // namespace ptytest
