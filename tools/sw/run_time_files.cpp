#include "tools/sw/run_time_files.h"

#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

#include "tools/hostfiles/host_files.h"

namespace sw {

namespace {

bool fileExists(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0;
}

bool copyIfDifferent(const std::string& from, const std::string& to, std::string& error) {
  std::string shipped, present, ignored;
  if (!hostfiles::readFile(from, shipped, error)) return false;
  if (hostfiles::readFile(to, present, ignored) && present == shipped) return true;
  return hostfiles::writeFileAtomically(to, shipped, error);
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
