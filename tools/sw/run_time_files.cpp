/*
 * Brings a working directory into the state a start needs: copies of the shipped files and the
 * link SPULWERK.EXE. The caller finds the program and share directories first, then hands them to
 * prepareWorkingDirectory and linkProgramFile. Both leave alone what already matches, so they can
 * run at every start, and both report failure as false with a message in error.
 */
#include "tools/sw/run_time_files.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tools/hostfiles/host_files.h"

namespace sw {

namespace {

// stat follows links, so a dangling link counts as missing, and so does a path that cannot be
// examined.
bool fileExists(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0;
}

bool copyIfDifferent(const std::string& shareDir, const std::string& dir, const char* name,
                     std::string& error) {
  const std::string from = shareDir + "/" + name, to = dir + "/" + name;
  std::string shipped, present, ignored;
  if (!hostfiles::readFile(from, shipped, ignored)) {
    error = "Die mitgelieferte Datei " + from + " fehlt (" + reasonOf(errno) +
            "); ist Spulwerk vollständig gebaut oder installiert?";
    return false;
  }
  // Compares whole contents, not dates. A target that cannot be read, for instance because it is
  // missing, falls through to the copy.
  if (hostfiles::readFile(to, present, ignored) && present == shipped) return true;
  if (hostfiles::writeFileAtomically(to, shipped, ignored)) {
    // The copy keeps the shipped file's time stamp, so the file dialog lists the same date
    // and time in every working directory (and a key script sees the same screens).
    struct stat st{};
    // A failure to carry over the time stamp is ignored; the copy still counts as done.
    if (::stat(from.c_str(), &st) == 0) {
      const timespec times[2] = {st.st_atim, st.st_mtim};
      ::utimensat(AT_FDCWD, to.c_str(), times, 0);
    }
    return true;
  }
  error = "Die Datei " + std::string(name) + " kann nicht im Verzeichnis " + dir +
          " abgelegt werden: " + reasonOf(errno);
  return false;
}

}  // namespace

std::string reasonOf(int errorNumber) {
  switch (errorNumber) {
    case ENOENT: return "nicht vorhanden";
    case EACCES:
    case EPERM: return "keine Berechtigung";
    case EROFS: return "das Dateisystem ist schreibgeschützt";
    case ENOSPC: return "der Datenträger ist voll";
    case ENOTDIR: return "kein Verzeichnis";
    // Other codes get the system's own wording.
    default: return std::strerror(errorNumber);
  }
}

std::string executableDirectory() {
  char resolved[4096];
  // readlink adds no terminating zero, so the string is built from the returned length.
  const ssize_t n = ::readlink("/proc/self/exe", resolved, sizeof resolved - 1);
  if (n <= 0) return ".";
  const std::string exe(resolved, static_cast<std::size_t>(n));
  const auto slash = exe.rfind('/');
  return slash == std::string::npos ? "." : exe.substr(0, slash);
}

std::string findShareDirectory(const std::string& binDirectory) {
  // A variable that is set but empty counts as not set.
  if (const char* env = std::getenv("SPULWERK_SHARE"); env && *env) return env;
  return binDirectory + "/../share/spulwerk";
}

bool linkProgramFile(const std::string& binDirectory, const std::string& dir, std::string& error) {
  const std::string link = dir + "/SPULWERK.EXE", target = binDirectory + "/spulwerk";
  struct stat st{};
  // lstat examines the link itself, so a dangling link is found here too and kept when its target
  // text matches.
  if (::lstat(link.c_str(), &st) == 0) {
    if (!S_ISLNK(st.st_mode)) return true;
    char current[4096];
    const ssize_t n = ::readlink(link.c_str(), current, sizeof current - 1);
    if (n >= 0 && std::string(current, static_cast<std::size_t>(n)) == target) return true;
  }
  // Made under a temporary name and renamed into place, so the link is never half there.
  const std::string temp = link + ".tmp";
  ::unlink(temp.c_str());
  std::string ignored;
  if (::symlink(target.c_str(), temp.c_str()) != 0 || ::rename(temp.c_str(), link.c_str()) != 0 ||
      !hostfiles::syncDirectory(dir, ignored)) {
    // Saved before unlink, which may change errno and with it the reason shown.
    const int failure = errno;
    ::unlink(temp.c_str());
    error = "Die Programmdatei SPULWERK.EXE kann nicht im Verzeichnis " + dir +
            " angelegt werden: " + reasonOf(failure);
    return false;
  }
  return true;
}

bool prepareWorkingDirectory(const std::string& shareDir, const std::string& dir,
                             std::string& error) {
  for (const char* name : {"SPULWERK.HLP", "SPULWERK.ITR"})
    if (!copyIfDifferent(shareDir, dir, name, error)) return false;
  // Decided once for both files: after the first copy DEMO.DAT exists, so a test for each file
  // would skip DEMO.STR.
  if (!fileExists(dir + "/DEMO.DAT") && fileExists(shareDir + "/DEMO.DAT")) {
    for (const char* name : {"DEMO.DAT", "DEMO.STR"})
      if (!copyIfDifferent(shareDir, dir, name, error)) return false;
  }
  return true;
}

}  // namespace sw
