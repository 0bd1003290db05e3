/*
 * Reads and writes whole files through POSIX calls. The write side is layered: writeAndSync and
 * syncDirectoryEntries name the step that failed and leave its cause in errno, writeWholeFile and
 * syncDirectory turn that into a message, and writeFileAtomically joins them around a rename.
 * Cleanup between a failure and its message must therefore preserve errno.
 */
#include "tools/hostfiles/host_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace hostfiles {

namespace {

std::string systemError(const std::string& what, const std::string& path) {
  return what + " " + path + ": " + std::strerror(errno);
}

// "out/a.hlp" gives "out", "a.hlp" gives "." and "/a.hlp" gives "/", so the result can be opened
// as a directory in each case.
std::string directoryOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

bool readFile(const std::string& path, std::string& bytes, std::string& error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = systemError("cannot open", path);
    return false;
  }
  bytes.clear();
  struct stat st {};
  // The size only saves reallocations. The loop below reads to the end whatever fstat says, so
  // pipes and growing files work too.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
    bytes.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // The message is built before close, which may change errno.
      error = systemError("cannot read", path);
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return true;
}

WriteStep writeAndSync(const std::string& path, std::string_view bytes, bool mustBeNew) {
  const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (mustBeNew ? O_EXCL : O_TRUNC);
  const int fd = ::open(path.c_str(), flags, 0644);
  if (fd < 0) return WriteStep::Create;
  // errno stays that of the failure.
  auto failed = [fd](WriteStep step) {
    const int failure = errno;
    ::close(fd);
    errno = failure;
    return step;
  };
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A write of 0 bytes counts as a failure, since repeating it could loop forever.
    if (n <= 0) return failed(WriteStep::Write);
    done += static_cast<std::size_t>(n);
  }
  // Write errors may surface only when the data is forced out, so success is not reported before
  // fsync and close have both agreed. A failure leaves the partial file in place; removing it is
  // up to the caller.
  if (::fsync(fd) != 0) return failed(WriteStep::Sync);
  return ::close(fd) == 0 ? WriteStep::None : WriteStep::Close;
}

DirectoryStep syncDirectoryEntries(const std::string& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return DirectoryStep::Open;
  // Some file systems cannot sync a directory; their renames are as durable as they get.
  const bool ok = ::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP;
  const int failure = errno;
  ::close(fd);
  errno = failure;
  return ok ? DirectoryStep::None : DirectoryStep::Sync;
}

bool writeWholeFile(const std::string& path, std::string_view bytes, std::string& error) {
  // Passing false lets a temporary file left by an interrupted run be overwritten.
  switch (writeAndSync(path, bytes, false)) {
    case WriteStep::None: return true;
    case WriteStep::Create: error = systemError("cannot create", path); break;
    case WriteStep::Write: error = systemError("cannot write", path); break;
    case WriteStep::Sync: error = systemError("cannot sync", path); break;
    case WriteStep::Close: error = systemError("cannot close", path); break;
  }
  return false;
}

bool syncDirectory(const std::string& dir, std::string& error) {
  switch (syncDirectoryEntries(dir)) {
    case DirectoryStep::None: return true;
    case DirectoryStep::Open: error = systemError("cannot open directory", dir); break;
    case DirectoryStep::Sync: error = systemError("cannot sync directory", dir); break;
  }
  return false;
}

bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string& error) {
  const std::string temp = path + ".tmp";
  // errno stays that of the failure, for callers that explain it in their own words.
  auto removeTemp = [&temp] {
    const int failure = errno;
    ::unlink(temp.c_str());
    errno = failure;
  };
  if (!writeWholeFile(temp, bytes, error)) {
    removeTemp();
    return false;
  }
  // The contents are already synced at this point. Renaming earlier could leave path naming
  // incomplete data after a crash. Since temp lies in the same directory, rename replaces path in
  // one step.
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    error = systemError("cannot rename into", path);
    removeTemp();
    return false;
  }
  // If this fails, path already holds the new contents; only their surviving a crash is uncertain.
  return syncDirectory(directoryOf(path), error);
}

}  // namespace hostfiles
