// An exclusive advisory lock on a whole file, as DOS's file sharing gives a program that opens
// a file "deny read/write": one program holds it, every other program that asks is told so.
//
// The lock is a flock() lock, which belongs to the open file description: the kernel drops it
// when the last descriptor of that description is closed, and so whenever the process ends,
// killed or crashed included. It is advisory: it keeps out the programs that ask for it
// (SPULWERK, mkdataset, the data set tools), not an editor that writes the file anyway.
// A second descriptor opened on the same file, even in the same process, is a different
// holder and is refused as well.
#pragma once

#include <string>

namespace pc {

enum class LockResult { Locked, InUse, Failed };

// Takes the lock on the open descriptor without waiting. Failed: the file system refused
// locks altogether for another reason than another holder (errno tells it).
LockResult lockExclusively(int fd);

// The lock on a host file by its path, for the tools that work on host files: opens the file
// for reading and holds the lock until the object goes. A missing file is not locked and
// not in use.
class HostFileLock {
 public:
  HostFileLock() = default;
  ~HostFileLock();
  HostFileLock(const HostFileLock&) = delete;
  HostFileLock& operator=(const HostFileLock&) = delete;
  HostFileLock(HostFileLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

  // Locked when the file is held now, InUse when another holder has it, Failed when it
  // cannot be opened (missing included) or locked.
  LockResult acquire(const std::string& path);

 private:
  int fd_ = -1;
};

}  // namespace pc
