#include "tools/sw/run_time_files.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sw {

namespace {

bool readWhole(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool fileExists(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0;
}

// Writes a complete copy under a temporary name, syncs it and renames it into place, so an
// interrupted start never leaves half a file behind.
bool writeAtomically(const std::string& path, const std::string& bytes, std::string& error) {
  const std::string temp = path + ".sw-tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) {
    error = temp + ": " + std::strerror(errno);
    return false;
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = temp + ": " + std::strerror(errno);
      ::close(fd);
      ::unlink(temp.c_str());
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0 || ::rename(temp.c_str(), path.c_str()) != 0) {
    error = path + ": " + std::strerror(errno);
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

bool copyIfDifferent(const std::string& from, const std::string& to, std::string& error) {
  std::string shipped, present;
  if (!readWhole(from, shipped)) {
    error = from + ": nicht lesbar";
    return false;
  }
  if (readWhole(to, present) && present == shipped) return true;
  return writeAtomically(to, shipped, error);
}

}  // namespace

std::string findShareDirectory(const std::string& executablePath) {
  if (const char* env = std::getenv("SPULWERK_SHARE"); env && *env) return env;
  char resolved[4096];
  std::string exe = executablePath;
  const ssize_t n = ::readlink("/proc/self/exe", resolved, sizeof resolved - 1);
  if (n > 0) exe.assign(resolved, static_cast<std::size_t>(n));
  const auto slash = exe.rfind('/');
  const std::string binDir = slash == std::string::npos ? "." : exe.substr(0, slash);
  return binDir + "/../share/spulwerk";
}

bool prepareWorkingDirectory(const std::string& shareDir, const std::string& dir,
                             std::string& error) {
  for (const char* name : {"SPULWERK.HLP", "SPULWERK.ITR"})
    if (!copyIfDifferent(shareDir + "/" + name, dir + "/" + name, error)) return false;
  if (!fileExists(dir + "/DEMO.DAT") && fileExists(shareDir + "/DEMO.DAT")) {
    for (const char* name : {"DEMO.DAT", "DEMO.STR"})
      if (!copyIfDifferent(shareDir + "/" + name, dir + "/" + name, error)) return false;
  }
  return true;
}

}  // namespace sw
