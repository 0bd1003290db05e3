/*
 * Turns a PC_PRINTER value into the object behind the printer port and does the writing for files,
 * devices and the simulated printer. makePrinterBackend splits the value at its first colon and
 * either returns a backend or leaves a note; the port then calls status and send on it. File and
 * simulated output share an append-only file, while a device is written without blocking against a
 * deadline. A descriptor of -1 means closed, and the next status or send tries to open it again.
 * Failures come back as DOS error codes, with errno read right after the failing call.
 */
#include "pc/printer_backends.h"

#include <errno.h>
#include <fcntl.h>
#include <linux/lp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstring>

#include "pc/spool_command.h"

namespace pc {

namespace {

// Has exactly the function type that writeWithin takes, so its waiting loop does not depend on how
// one write is made.
ssize_t plainWrite(int fd, const char* data, std::size_t size) { return ::write(fd, data, size); }

std::string describe(std::string_view what, std::string_view path, int error) {
  return "PC_PRINTER: " + std::string(what) + " " + std::string(path) + ": " +
         std::strerror(error);
}

// An append-only output file, opened at once and again after a failure, so that a printer
// file whose folder appears later (or a disk that has room again) works from then on.
class AppendFile {
 public:
  explicit AppendFile(std::string path) : path_(std::move(path)) { reopen(); }
  ~AppendFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  AppendFile(const AppendFile&) = delete;
  AppendFile& operator=(const AppendFile&) = delete;

  // A closed file is opened here, so even a status read can create it; an open descriptor counts
  // as ready without a further test.
  bool ready() { return fd_ >= 0 || reopen(); }
  // False on any failure (the file is closed then and opened again next time).
  bool append(std::string_view bytes) {
    if (!ready()) return false;
    // write may take only part of the bytes, so the loop drops what was taken and goes on with the
    // rest.
    while (!bytes.empty()) {
      const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        // A write that returns 0 sets no errno, hence EIO. The cause is saved before ::close,
        // which may overwrite errno.
        lastError_ = n < 0 ? errno : EIO;
        ::close(fd_);
        fd_ = -1;
        return false;
      }
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
  }
  int lastError() const { return lastError_; }

 private:
  bool reopen() {
    // O_CLOEXEC keeps the descriptor out of programs this process starts, and O_NOCTTY keeps a
    // terminal path from becoming the controlling terminal.
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd_ < 0) lastError_ = errno;
    return fd_ >= 0;
  }

  std::string path_;
  int fd_ = -1;
  int lastError_ = 0;
};

class FileBackend final : public PrinterBackend {
 public:
  explicit FileBackend(std::string path) : file_(std::move(path)) {}
  std::uint8_t status() override {
    return file_.ready() ? printer::kReadyStatus : printer::kNoPrinterStatus;
  }
  PrinterSend send(std::string_view bytes, int) override {
    // waited stays false because no time-out was spent here; after a fault the port lets it pass
    // on the machine's clock.
    return {file_.append(bytes) ? printer::kWriteOk : printer::kWriteFault, false};
  }
  int lastError() const { return file_.lastError(); }

 private:
  AppendFile file_;
};

class SimulatedBackend final : public PrinterBackend {
 public:
  explicit SimulatedBackend(std::string path) : paper_(std::move(path)) {}
  std::uint8_t status() override { return simulatedPrinterStatus(state_); }
  PrinterSend send(std::string_view bytes, int) override {
    // The state is tested before the file is touched, so a printer that is not on-line leaves
    // nothing on the paper.
    if (state_ == PrinterState::PaperOut) return {printer::kOutOfPaper, false};
    if (state_ != PrinterState::On) return {printer::kWriteFault, false};
    return {paper_.append(bytes) ? printer::kWriteOk : printer::kWriteFault, false};
  }
  void switchState(PrinterState state) override { state_ = state; }

 private:
  AppendFile paper_;
  PrinterState state_ = PrinterState::On;
};

class DeviceBackend final : public PrinterBackend {
 public:
  explicit DeviceBackend(std::string path) : path_(std::move(path)) { open(); }
  ~DeviceBackend() override { close(); }

  std::uint8_t status() override {
    if (!open()) return printer::kNoPrinterStatus;
    int portStatus = 0;
    // For example, a register value of DFh is masked to D8h and, XORed with 48h, gives 90h: not
    // busy and selected.
    if (::ioctl(fd_, LPGETSTATUS, &portStatus) == 0) return biosStatusFromPortRegister(portStatus);
    return printer::kReadyStatus;  // a device that reports no status counts as ready
  }

  PrinterSend send(std::string_view bytes, int timeOutMs) override {
    if (!open()) return {printer::kWriteFault, false};
    switch (writeWithin(fd_, bytes, timeOutMs, plainWrite)) {
      case TimedWrite::Done: return {printer::kWriteOk, false};
      // true tells the port that the time-out has already passed in real time, so it does not
      // delay a second time.
      case TimedWrite::TimedOut: return {printer::kWriteFault, true};
      case TimedWrite::Failed: break;
    }
    // The lp driver reports a printer without paper as ENOSPC; anything else (a printer
    // that was unplugged: ENODEV, EIO) is a write fault, and the device is opened anew.
    const int error = errno;
    // Out of paper keeps the descriptor open, so the next send goes on with the same device.
    if (error != ENOSPC) close();
    return {error == ENOSPC ? printer::kOutOfPaper : printer::kWriteFault, false};
  }

 private:
  bool open() {
    if (fd_ >= 0) return true;
    // With O_NONBLOCK a busy device answers EAGAIN instead of holding the write past the time-out.
    // O_CREAT is left out so that a missing device node is not replaced by an ordinary file.
    fd_ = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    return fd_ >= 0;
  }
  void close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

  std::string path_;
  int fd_ = -1;
};

}  // namespace

TimedWrite writeWithin(int fd, std::string_view bytes, int timeOutMs,
                       ssize_t (*writeOnce)(int fd, const char* data, std::size_t size)) {
  // One deadline covers the whole call, not each piece. It is checked only when the device has no
  // room, so a time-out of 0 still makes one attempt.
  const std::int64_t deadline = monotonicMs() + timeOutMs;
  while (!bytes.empty()) {
    const ssize_t n = writeOnce(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      const std::int64_t left = deadline - monotonicMs();
      if (left <= 0) return TimedWrite::TimedOut;
      // The result of poll is not needed: after room, an error, a signal or the time-out, the loop
      // writes again and works out the time left anew.
      pollfd p{fd, POLLOUT, 0};
      ::poll(&p, 1, static_cast<int>(left));
      continue;
    }
    if (n == 0) errno = EIO;
    return TimedWrite::Failed;
  }
  return TimedWrite::Done;
}

// The monotonic clock does not jump when the system time is set, so deadlines hold. 12 s and
// 345678901 ns give 12345.
std::int64_t monotonicMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return std::int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

std::unique_ptr<PrinterBackend> makePrinterBackend(std::string_view setting, std::string& note) {
  const std::size_t colon = setting.find(':');
  // Without a colon both kind and rest are empty, which the next test rejects. Later colons belong
  // to rest: "file:a:b" names the file "a:b".
  const std::string_view kind = setting.substr(0, colon == std::string_view::npos ? 0 : colon);
  const std::string rest(colon == std::string_view::npos ? "" : setting.substr(colon + 1));
  if (rest.empty()) {
    note = "PC_PRINTER: " + std::string(setting) +
           " names no printer (file:PATH, dev:PATH, cmd:COMMAND or sim:PATH)";
    return nullptr;
  }
  if (kind == "file") {
    auto backend = std::make_unique<FileBackend>(rest);
    if (backend->status() == printer::kNoPrinterStatus)
      note = describe("file:", rest, backend->lastError()) + "; the printer is not ready until it can be written";
    return backend;
  }
  if (kind == "sim") return std::make_unique<SimulatedBackend>(rest);
  if (kind == "dev") {
    struct stat st{};
    // A path that cannot be examined only earns a note, since the device may appear later; an
    // existing path of another type is refused for good.
    if (::stat(rest.c_str(), &st) != 0) {
      note = describe("dev:", rest, errno) + "; the port has no printer until it appears";
    } else if (!S_ISCHR(st.st_mode)) {
      note = "PC_PRINTER: dev:" + rest +
             " is not a printer device (a character device such as /dev/usb/lp0; a file is "
             "file:PATH); the port has no printer";
      return nullptr;
    }
    return std::make_unique<DeviceBackend>(rest);
  }
  if (kind == "cmd") {
    std::vector<std::string> words;
    std::string error;
    if (!splitCommandWords(rest, words, error)) {
      note = "PC_PRINTER: cmd:" + rest + ": " + error + "; the port has no printer";
      return nullptr;
    }
    return makeSpoolBackend(std::move(words));
  }
  note = "PC_PRINTER: " + std::string(setting) +
         " names no printer (file:PATH, dev:PATH, cmd:COMMAND or sim:PATH)";
  return nullptr;
}

}  // namespace pc
