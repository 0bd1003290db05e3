/*
 * Opens a host file and puts a non-blocking flock() on the descriptor, then keeps that descriptor
 * open for as long as the lock is held.
 */
#include "pc/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace pc {

LockResult lockExclusively(int fd) {
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return LockResult::Locked;
    if (errno == EINTR) continue;
    return errno == EWOULDBLOCK ? LockResult::InUse : LockResult::Failed;
  }
}

HostFileLock::~HostFileLock() {
  if (fd_ >= 0) ::close(fd_);
}

LockResult HostFileLock::acquire(const std::string& path) {
  // The old descriptor goes first: a lock still held through it would refuse a new one on the same
  // file.
  if (fd_ >= 0) ::close(fd_);
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd_ < 0) return LockResult::Failed;
  const LockResult result = lockExclusively(fd_);
  if (result != LockResult::Locked) {
    ::close(fd_);
    fd_ = -1;
  }
  return result;
}

}  // namespace pc
