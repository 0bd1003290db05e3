/*
 * Splits a command line into words and runs it as a printer, with the print data written to a pipe
 * on the command's standard input. The first send of a job starts the command and later ones feed
 * the same process; endJob closes the pipe and judges the exit status, after which the next send
 * starts a new process. start sets child_, input_ and output_, and finish clears them again. The
 * command's own output goes to a memory file, from which the note about a failure quotes.
 */
#include "pc/spool_command.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstring>

#include "pc/printer_backends.h"

// POSIX leaves this declaration to the program. It stands outside the namespace because inside it
// would name a different variable, pc::environ.
extern char** environ;

namespace pc {

bool splitCommandWords(std::string_view command, std::vector<std::string>& words,
                       std::string& error) {
  words.clear();
  std::string word;
  // Kept apart from word being empty, so that a quoted empty piece still makes a word: lp '' gives
  // "lp" and "".
  bool inWord = false;
  for (std::size_t i = 0; i < command.size(); ++i) {
    const char c = command[i];
    if (c == ' ' || c == '\t') {
      if (inWord) words.push_back(std::move(word));
      word.clear();
      inWord = false;
      continue;
    }
    inWord = true;
    if (c == '\\') {
      if (++i == command.size()) {
        error = "a \\ at the end of the command";
        return false;
      }
      word.push_back(command[i]);
    } else if (c == '\'') {
      const std::size_t end = command.find('\'', i + 1);
      if (end == std::string_view::npos) {
        error = "a ' without its closing '";
        return false;
      }
      word.append(command.substr(i + 1, end - i - 1));
      i = end;
    } else if (c == '"') {
      for (++i;; ++i) {
        if (i == command.size()) {
          error = "a \" without its closing \"";
          return false;
        }
        if (command[i] == '"') break;
        if (command[i] == '\\' && i + 1 < command.size() &&
            (command[i + 1] == '"' || command[i + 1] == '\\'))
          ++i;
        word.push_back(command[i]);
      }
    } else {
      word.push_back(c);
    }
  }
  if (inWord) words.push_back(std::move(word));
  if (words.empty()) {
    error = "no command";
    return false;
  }
  return true;
}

namespace {

// A spooler has time to take a job at its end, even with a short printer time-out.
constexpr int kJobEndWaitMs = 60000;

// Writes to the command's input without the SIGPIPE that a command which has ended would
// raise: the signal is blocked for the write and a SIGPIPE it caused is taken back.
ssize_t writeWithoutSigpipe(int fd, const char* data, std::size_t size) {
  sigset_t pipeOnly, previous, pending;
  sigemptyset(&pipeOnly);
  sigaddset(&pipeOnly, SIGPIPE);
  sigprocmask(SIG_BLOCK, &pipeOnly, &previous);
  sigpending(&pending);
  // A SIGPIPE that was pending before the write is not ours to take back, so it is left for its
  // own handling.
  const bool wasPending = sigismember(&pending, SIGPIPE) == 1;
  const ssize_t n = ::write(fd, data, size);
  const int error = errno;
  if (n < 0 && error == EPIPE && !wasPending) {
    // With a zero time-out the call takes a pending signal or returns at once; it cannot hang.
    const timespec now{0, 0};
    sigtimedwait(&pipeOnly, nullptr, &now);
  }
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  // The calls since the write may have changed errno, so the write's own value is put back for the
  // caller.
  errno = error;
  return n;
}

class SpoolBackend final : public PrinterBackend {
 public:
  explicit SpoolBackend(std::vector<std::string> words) : words_(std::move(words)) {
    for (std::size_t i = 0; i < words_.size(); ++i) shown_ += (i ? " " : "") + words_[i];
  }
  ~SpoolBackend() override {
    // The program ends in the middle of a job: the command gets the end of its input and
    // spools what it has; it is not waited for.
    if (input_ >= 0) ::close(input_);
    if (output_ >= 0) ::close(output_);
  }

  std::uint8_t status() override { return printer::kReadyStatus; }
  PrinterCharset defaultCharset() const override { return PrinterCharset::Utf8; }

  PrinterSend send(std::string_view bytes, int timeOutMs) override {
    // A time-out leaves the command running and the job open, so a later send goes on feeding the
    // same process. Only a failed write ends it.
    if (child_ < 0 && !start()) return {printer::kWriteFault, false};
    switch (writeWithin(input_, bytes, timeOutMs, writeWithoutSigpipe)) {
      case TimedWrite::Done: return {printer::kWriteOk, false};
      case TimedWrite::TimedOut: return {printer::kWriteFault, true};
      case TimedWrite::Failed: break;
    }
    // The command has ended before its input did: this job is lost; the next write starts
    // a new one.
    finish(kJobEndWaitMs);
    return {printer::kWriteFault, false};
  }

  int endJob(int) override {
    // Without a running command there is no job to end, which counts as success. The argument is
    // not used: the wait is kJobEndWaitMs.
    if (child_ < 0) return printer::kWriteOk;
    return finish(kJobEndWaitMs) ? printer::kWriteOk : printer::kWriteFault;
  }

 private:
  bool start() {
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
      addNote("PC_PRINTER: cmd: no pipe for " + shown_ + ": " + std::strerror(errno));
      return false;
    }
    // A file, unlike a pipe, cannot fill up and block a command whose output nobody reads
    // meanwhile. If it cannot be made, the output goes to /dev/null and notes lack the quoted
    // text.
    output_ = ::memfd_create("spool-output", MFD_CLOEXEC);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[0], 0);
    if (output_ >= 0) {
      posix_spawn_file_actions_adddup2(&actions, output_, 1);
      posix_spawn_file_actions_adddup2(&actions, output_, 2);
    } else {
      posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
      posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Ignored signals and the signal mask would pass through exec into the command, so both are
    // reset.
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    std::vector<char*> argv;
    for (std::string& w : words_) argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    // The error is the return value here, not errno. argv points into words_, which stays
    // unchanged for the next start.
    const int error = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    // The parent gives up its read end whether or not the start worked: while it held one, writing
    // to an ended command would fill the pipe instead of failing with EPIPE.
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(pipeFds[0]);
    if (error != 0) {
      ::close(pipeFds[1]);
      closeOutput();
      addNote("PC_PRINTER: cmd: cannot start " + words_.front() + ": " + std::strerror(error));
      return false;
    }
    child_ = pid;
    // The write end is made non-blocking so that a command which reads slowly cannot hold a write
    // beyond the time limit. The command's read end is not affected.
    input_ = pipeFds[1];
    ::fcntl(input_, F_SETFL, ::fcntl(input_, F_GETFL) | O_NONBLOCK);
    return true;
  }

  // Ends the command's input and waits for it; true when it ended with status 0.
  bool finish(int waitMs) {
    // Needs a running command: with child_ at -1, waitpid would take any child. The input is
    // closed before the wait, since a command reading to the end of its input would otherwise not
    // finish.
    if (input_ >= 0) ::close(input_);
    input_ = -1;
    int status = 0;
    const std::int64_t deadline = monotonicMs() + waitMs;
    pid_t done = 0;
    // Polls every 5 ms, as waitpid has no time limit of its own.
    while ((done = ::waitpid(child_, &status, WNOHANG)) == 0 && monotonicMs() < deadline) {
      const timespec pause{0, 5 * 1000 * 1000};
      nanosleep(&pause, nullptr);
    }
    bool ok = false;
    // Still running at the deadline. The second waitpid may block, as SIGKILL cannot be ignored,
    // and it leaves no zombie behind.
    if (done == 0) {
      ::kill(child_, SIGKILL);
      ::waitpid(child_, &status, 0);
      addNote("PC_PRINTER: cmd: " + shown_ + " did not end; stopped");
    } else if (done < 0) {
      addNote("PC_PRINTER: cmd: " + shown_ + ": " + std::strerror(errno));
    } else if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
      ok = true;
    } else if (WIFEXITED(status)) {
      addNote("PC_PRINTER: cmd: " + shown_ + " ended with exit status " +
              std::to_string(WEXITSTATUS(status)) + said());
    } else {
      addNote("PC_PRINTER: cmd: " + shown_ + " ended by signal " +
              std::to_string(WTERMSIG(status)) + said());
    }
    child_ = -1;
    // Closed only now, because said() reads the output for the notes above.
    closeOutput();
    return ok;
  }

  // What the command wrote, on one line, for a note.
  std::string said() const {
    if (output_ < 0) return "";
    char buffer[512];
    // The command shares this descriptor's file offset, which its writes have moved to the end, so
    // a plain read would find nothing. Reading at 0 gives the first 512 bytes at most.
    const ssize_t n = ::pread(output_, buffer, sizeof buffer, 0);
    if (n <= 0) return "";
    std::string text(buffer, static_cast<std::size_t>(n));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    for (char& c : text)
      if (c == '\n' || c == '\r') c = ' ';
    return text.empty() ? "" : ": " + text;
  }

  void closeOutput() {
    if (output_ >= 0) ::close(output_);
    output_ = -1;
  }

  // A command that keeps failing in the retry loop leaves its note once.
  void addNote(std::string note) {
    if (notes.empty() || notes.back() != note) notes.push_back(std::move(note));
  }

  std::vector<std::string> words_;
  std::string shown_;
  pid_t child_ = -1;
  int input_ = -1;
  int output_ = -1;
};

}  // namespace

std::unique_ptr<PrinterBackend> makeSpoolBackend(std::vector<std::string> words) {
  return std::make_unique<SpoolBackend>(std::move(words));
}

}  // namespace pc
