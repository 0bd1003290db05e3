// A real program on a pseudo-terminal, for tests that need a program that stays running in
// the terminal display while the test does something else (a second program, a signal): the
// program is the session leader with the pty as its controlling terminal, so it is the
// terminal's foreground process as in a real terminal window. The test plays the terminal:
// it reads the output into the terminal model, answers the display's queries and types keys.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/displays/vt_screen.h"

extern char** environ;

namespace ptytest {

// Safety net only: every wait ends as soon as its condition holds.
constexpr auto kPatience = std::chrono::seconds(20);

class PtySession {
 public:
  // Runs program with args in directory, with the environment of the test minus its PC_
  // settings, plus extraEnv ("NAME=value").
  PtySession(const std::string& program, const std::vector<std::string>& args,
             const std::string& directory, const std::vector<std::string>& extraEnv = {})
      : vt(80, 25) {
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 25;
    if (::openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) {
      ADD_FAILURE() << "openpty: " << std::strerror(errno);
      return;
    }
    ::fcntl(master_, F_SETFD, FD_CLOEXEC);
    ::fcntl(slave_, F_SETFD, FD_CLOEXEC);
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e)
      if (std::strncmp(*e, "PC_", 3) != 0 && std::strncmp(*e, "TERM=", 5) != 0)
        env.emplace_back(*e);
    env.emplace_back("TERM=xterm-256color");
    for (const std::string& e : extraEnv) env.push_back(e);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> argvText{program};
    argvText.insert(argvText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argvText) argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_ = ::fork();
    if (pid_ == 0) {
      ::setsid();
      ::ioctl(slave_, TIOCSCTTY, 0);
      ::dup2(slave_, 0);
      ::dup2(slave_, 1);
      ::dup2(slave_, 2);
      for (int sig : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP, SIGPIPE}) ::signal(sig, SIG_DFL);
      if (::chdir(directory.c_str()) != 0) ::_exit(126);
      ::execve(argv[0], argv.data(), envp.data());
      ::_exit(127);
    }
  }

  ~PtySession() {
    if (pid_ > 0 && !ended_) {
      ::kill(pid_, SIGKILL);
      int status;
      ::waitpid(pid_, &status, 0);
    }
    if (master_ >= 0) ::close(master_);
    if (slave_ >= 0) ::close(slave_);
  }
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  void send(std::string_view bytes) {
    ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

  // Reads the program's output until done() holds. False (and a failure) if it never does.
  bool waitFor(const std::function<bool()>& done, const std::string& what) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) {
        ADD_FAILURE() << "waited in vain for " << what << "\nscreen:\n" << screen();
        return false;
      }
      readOutput(100);
    }
    return true;
  }

  // Waits until text stands somewhere in the 0-based row.
  bool waitForTextInRow(int row, const std::string& text) {
    return waitFor([&] { return vt.text(row, 0, vt.columns()).find(text) != std::string::npos; },
                   "\"" + text + "\" in row " + std::to_string(row + 1));
  }

  // Kills the program and waits for it; true when it ended.
  bool kill(int signal) {
    ::kill(pid_, signal);
    return finish() >= 0;
  }

  // Waits for the end; the exit code, or 128 + the signal that ended the program.
  int finish() {
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    for (;;) {
      const pid_t done = ::waitpid(pid_, &status, WNOHANG);
      if (done == pid_) break;
      if (std::chrono::steady_clock::now() > deadline) {
        ADD_FAILURE() << "the program did not end";
        return -1;
      }
      readOutput(20);
    }
    ended_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  std::string screen() const {
    std::string s;
    for (int r = 0; r < vt.rows(); ++r) s += vt.text(r, 0, vt.columns()) + "\n";
    return s;
  }

  testvt::VtScreen vt;

 private:
  // Reads what is there within timeoutMs; true when something came.
  bool readOutput(int timeoutMs) {
    pollfd fd{master_, POLLIN, 0};
    if (::poll(&fd, 1, timeoutMs) <= 0 || !(fd.revents & POLLIN)) return false;
    char buffer[8192];
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n <= 0) return false;
    output_.append(buffer, static_cast<std::size_t>(n));
    vt.feed(std::string_view(buffer, static_cast<std::size_t>(n)));
    answerQueries();
    return true;
  }

  // The device attributes of a VT220; no answer to the kitty keyboard query.
  void answerQueries() {
    const std::size_t attributes = output_.find("\x1b[c", attributesAnswered_);
    if (attributes != std::string::npos) {
      attributesAnswered_ = attributes + 3;
      send("\x1b[?62;22c");
    }
  }

  int master_ = -1, slave_ = -1;
  pid_t pid_ = -1;
  bool ended_ = false;
  std::string output_;
  std::size_t attributesAnswered_ = 0;
};

}  // namespace ptytest
