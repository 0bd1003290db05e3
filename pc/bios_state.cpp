/*
 * Keeps the printer time-out in a small text file between runs. Loading starts from defaults and
 * takes over only values that parse, so it has no error to report. Storing creates the
 * directories, writes and syncs a temporary file, renames it over the old one and syncs the
 * directory, in that order, so a reader finds either the old or the new content. Failed steps pass
 * their reason through errno to one reporting helper.
 */
#include "pc/bios_state.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace pc {

namespace {

constexpr std::string_view kTimeOutKey = "lpt1-timeout=";
constexpr std::size_t kLargestStateFile = 64 * 1024;  // anything larger is not ours

bool isSet(const char* value) { return value && *value; }

// The entry's strings lie in buffer, so the result must be copied out before returning. A user
// without an entry gives return code 0 with found null, hence both tests.
std::string passwdHome() {
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
      !isSet(found->pw_dir))
    return {};
  return found->pw_dir;
}

// A value 0..255 written in decimal, or -1.
int byteValue(std::string_view text) {
  // Three digits at most keep the sum from overflowing: "007" gives 7, while "256" and "0255" give
  // -1.
  if (text.empty() || text.size() > 3) return -1;
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value <= 255 ? value : -1;
}

std::string readSmallFile(const std::string& path, bool& ok) {
  ok = false;
  // O_NONBLOCK keeps the open from hanging if the path names a FIFO without a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return {};
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // Only reaching the end of the file counts as success; a read error or the size limit leaves
      // ok false.
      ok = n == 0;
      break;
    }
    text.append(buffer, static_cast<std::size_t>(n));
    if (text.size() > kLargestStateFile) break;
  }
  ::close(fd);
  return text;
}

// Creates the directories on the way to path; those made here are private to the user, as
// the XDG base directory rules ask.
bool makeParentDirectories(const std::string& path) {
  // Starting at 1 skips the root slash, and the last component is never created: "/a/b/c" makes
  // "/a" and "/a/b".
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    const std::string directory = path.substr(0, slash);
    if (::mkdir(directory.c_str(), 0700) == 0) continue;
    if (errno != EEXIST) return false;
    struct stat st {};
    // stat follows symbolic links, so a link to a directory is accepted.
    if (::stat(directory.c_str(), &st) != 0) return false;
    if (!S_ISDIR(st.st_mode)) {
      errno = ENOTDIR;
      return false;
    }
  }
  return true;
}

bool writeAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      errno = ENOSPC;  // nothing taken: the disk is full
      return false;
    }
    // A write may take only part of the text; the loop goes on with the remainder.
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool syncDirectory(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string directory =
      slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  // EINVAL means that the file system cannot sync a directory, which is not treated as a failure.
  const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
  ::close(fd);
  return ok;
}

// Reads errno, so callers must restore it after any cleanup call that could change it.
bool failed(const std::string& path, const char* step) {
  std::fprintf(stderr, "PC state not saved to %s: %s (%s)\n", path.c_str(), step,
               std::strerror(errno));
  return false;
}

}  // namespace

std::string defaultStatePathFor(const char* xdgStateHome, const char* home) {
  constexpr std::string_view kTail = "/spulwerk/pc-state";
  if (isSet(xdgStateHome)) return std::string(xdgStateHome) + std::string(kTail);
  std::string base = isSet(home) ? std::string(home) : passwdHome();
  if (base.empty()) return {};
  return base + "/.local/state" + std::string(kTail);
}

std::string defaultStatePath() {
  return defaultStatePathFor(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
}

void loadBiosState(const std::string& path, BiosDataArea& out) {
  out = BiosDataArea{};
  if (path.empty()) return;
  bool ok = false;
  const std::string text = readSmallFile(path, ok);
  if (!ok) return;
  std::string_view rest = text;
  // Unknown lines are skipped, and the last valid value wins: "lpt1-timeout=20" followed by
  // "lpt1-timeout=300" leaves 20.
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.substr(0, kTimeOutKey.size()) == kTimeOutKey) {
      const int value = byteValue(line.substr(kTimeOutKey.size()));
      if (value >= 0) out.lpt1TimeOut = static_cast<std::uint8_t>(value);
    }
  }
}

bool storeBiosState(const std::string& path, const BiosDataArea& bios) {
  if (path.empty()) {
    std::fprintf(stderr, "PC state not saved: no state file (set PC_STATE or HOME)\n");
    return false;
  }
  if (!makeParentDirectories(path)) return failed(path, "cannot create its directory");
  // Placed beside the target because rename cannot cross file systems; mkostemp replaces the X
  // characters in this string.
  std::string temporary = path + ".XXXXXX";
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return failed(path, "cannot create a temporary file");
  const std::string text = std::string(kTimeOutKey) + std::to_string(bios.lpt1TimeOut) + "\n";
  int error = writeAll(fd, text) && ::fsync(fd) == 0 ? 0 : errno;
  // A close failure counts too, but must not hide an earlier error.
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    errno = error;
    return failed(path, "cannot write the temporary file");
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    const int renameErrno = errno;
    ::unlink(temporary.c_str());
    errno = renameErrno;
    return failed(path, "cannot replace the state file");
  }
  if (!syncDirectory(path)) return failed(path, "cannot sync its directory");
  return true;
}

}  // namespace pc
