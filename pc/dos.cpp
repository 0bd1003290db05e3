#include "pc/dos.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdint>
#include <limits>

#include "pc/dos_errors.h"
#include "pc/dos_names.h"
#include "pc/dos_resolve.h"
#include "pc/faults.h"
#include "pc/file_lock.h"

namespace pc {

namespace {

constexpr int kOpenFlags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;

int openRetrying(const std::string& path, int flags) {
  for (;;) {
    const int fd = ::open(path.c_str(), flags, 0666);
    if (fd >= 0 || errno != EINTR) return fd;
  }
}

// Only plain files are DOS files. The descriptor was opened without blocking so that a FIFO
// or a device cannot hang the program; plain files go back to ordinary blocking I/O.
int adoptPlainFile(int fd, IoContext context) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int error = dosErrorFromErrno(errno, context);
    ::close(fd);
    return error;
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return dos::kAccessDenied;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return dos::kOk;
}

// What DOS says about an existing entry that a program wants to write, replace or delete.
int refuseUnwritable(const ResolvedName& r) {
  if (!S_ISREG(r.status.st_mode)) return dos::kAccessDenied;  // a directory or a device
  if (hostEntryReadOnly(r.path(), r.status)) return dos::kAccessDenied;
  return dos::kOk;
}

int retryingSync(int fd) {
  for (;;) {
    if (::fsync(fd) == 0) return 0;
    if (errno != EINTR) return errno;
  }
}

}  // namespace

// --- DosFile -------------------------------------------------------------------------------

DosFile::~DosFile() {
  if (fd_ < 0) return;
  stampIfChanged();  // as DOS closes the handles a program leaves open
  ::close(fd_);
}

DosFile::DosFile(DosFile&& other) noexcept
    : fd_(other.fd_), name_(std::move(other.name_)), hostPath_(std::move(other.hostPath_)),
      faults_(other.faults_), clock_(other.clock_), changed_(other.changed_),
      buffer_(std::move(other.buffer_)),
      bufferStart_(other.bufferStart_), bufferLength_(other.bufferLength_),
      bufferIndex_(other.bufferIndex_), afterSeek_(other.afterSeek_) {
  other.fd_ = -1;
  other.bufferLength_ = other.bufferIndex_ = 0;
}

DosFile& DosFile::operator=(DosFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) {
      stampIfChanged();
      ::close(fd_);
    }
    fd_ = other.fd_;
    name_ = std::move(other.name_);
    hostPath_ = std::move(other.hostPath_);
    faults_ = other.faults_;
    clock_ = other.clock_;
    changed_ = other.changed_;
    buffer_ = std::move(other.buffer_);
    bufferStart_ = other.bufferStart_;
    bufferLength_ = other.bufferLength_;
    bufferIndex_ = other.bufferIndex_;
    afterSeek_ = other.afterSeek_;
    other.fd_ = -1;
    other.bufferLength_ = other.bufferIndex_ = 0;
  }
  return *this;
}

int DosFile::dropReadBuffer() {
  if (bufferLength_ == 0) return dos::kOk;
  const bool unread = bufferIndex_ < bufferLength_;
  const std::uint64_t at = bufferStart_ + bufferIndex_;
  bufferLength_ = bufferIndex_ = 0;
  if (unread && ::lseek(fd_, static_cast<off_t>(at), SEEK_SET) < 0)
    return dosErrorFromErrno(errno, IoContext::Seek);
  return dos::kOk;
}

// One read of up to kReadBuffer bytes at the file position `at` (where the kernel stands).
int DosFile::fillReadBuffer(std::uint64_t at, std::size_t& got) {
  if (buffer_.empty()) buffer_.resize(kReadBuffer);
  bufferStart_ = at;
  bufferLength_ = bufferIndex_ = 0;
  for (;;) {
    const ssize_t n = ::read(fd_, buffer_.data(), buffer_.size());
    if (n >= 0) {
      got = static_cast<std::size_t>(n);
      bufferLength_ = got;
      return dos::kOk;
    }
    if (errno != EINTR) return dosErrorFromErrno(errno, IoContext::Read);
  }
}

int DosFile::injectedFault(FileOp op) const {
  return faults_ ? faults_->check(op, dosBaseName(name_)) : 0;
}

// No file operation of its own (nothing a fault plan counts or fails): the stamp belongs to
// the commit or close that writes it. A failure leaves the host's stamp of the last write.
void DosFile::stampIfChanged() {
  if (!changed_) return;
  changed_ = false;
  if (!clock_ || !*clock_) return;
  const std::optional<DosDateTime> now = (*clock_)();
  if (!now) return;
  const std::optional<std::timespec> host = hostTimeOf(*now);
  if (!host) return;
  const std::timespec times[2] = {{0, UTIME_OMIT}, *host};
  (void)::futimens(fd_, times);
}

int DosFile::read(void* buffer, std::size_t bytes, std::size_t& got) {
  got = 0;
  if (!isOpen()) return dos::kFileNotOpen;
  if (const int fault = injectedFault(FileOp::Read)) return fault;
  auto* p = static_cast<char*>(buffer);
  while (got < bytes) {
    if (bufferIndex_ < bufferLength_) {
      const std::size_t n = std::min(bytes - got, bufferLength_ - bufferIndex_);
      std::memcpy(p + got, buffer_.data() + bufferIndex_, n);
      bufferIndex_ += n;
      got += n;
      continue;
    }
    // The buffer is used up, so the kernel stands where the program read to.
    const std::uint64_t at = bufferStart_ + bufferLength_;
    const bool hadBuffer = bufferLength_ > 0;
    bufferLength_ = bufferIndex_ = 0;
    if (bytes - got >= kReadBuffer) {
      // A large read goes straight to its destination.
      const ssize_t n = ::read(fd_, p + got, bytes - got);
      if (n < 0) {
        if (errno == EINTR) continue;
        return dosErrorFromErrno(errno, IoContext::Read);
      }
      if (n == 0) break;  // end of file
      got += static_cast<std::size_t>(n);
      continue;
    }
    if (afterSeek_) {
      // A read at a place the program chose: just what it asks for.
      const ssize_t n = ::read(fd_, p + got, bytes - got);
      if (n < 0) {
        if (errno == EINTR) continue;
        return dosErrorFromErrno(errno, IoContext::Read);
      }
      if (n == 0) break;
      got += static_cast<std::size_t>(n);
      if (got == bytes) afterSeek_ = false;
      continue;
    }
    std::uint64_t from = at;
    if (!hadBuffer) {
      const off_t now = ::lseek(fd_, 0, SEEK_CUR);
      if (now < 0) return dosErrorFromErrno(errno, IoContext::Read);
      from = static_cast<std::uint64_t>(now);
    }
    std::size_t filled = 0;
    if (const int error = fillReadBuffer(from, filled)) return error;
    if (filled == 0) break;  // end of file
  }
  return dos::kOk;
}

int DosFile::write(const void* buffer, std::size_t bytes) {
  if (!isOpen()) return dos::kFileNotOpen;
  if (const int fault = injectedFault(FileOp::Write)) return fault;
  if (const int error = dropReadBuffer()) return error;
  afterSeek_ = true;
  const auto* p = static_cast<const char*>(buffer);
  std::size_t done = 0;
  while (done < bytes) {
    const ssize_t n = ::write(fd_, p + done, bytes - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return dosErrorFromErrno(errno, IoContext::Write);
    }
    if (n == 0) return dos::kDiskWriteError;  // nothing taken: the medium is full
    changed_ = true;  // also when a later piece fails: the file has changed
    done += static_cast<std::size_t>(n);
  }
  return dos::kOk;
}

int DosFile::seek(std::uint64_t position) {
  if (!isOpen()) return dos::kFileNotOpen;
  if (const int fault = injectedFault(FileOp::Seek)) return fault;
  if (position > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max()))
    return dos::kSeekError;
  if (bufferLength_ > 0 && position >= bufferStart_ &&
      position <= bufferStart_ + bufferLength_) {
    bufferIndex_ = static_cast<std::size_t>(position - bufferStart_);
    return dos::kOk;
  }
  bufferLength_ = bufferIndex_ = 0;
  afterSeek_ = true;
  if (::lseek(fd_, static_cast<off_t>(position), SEEK_SET) < 0)
    return dosErrorFromErrno(errno, IoContext::Seek);
  return dos::kOk;
}

int DosFile::position(std::uint64_t& out) const {
  out = 0;
  if (!isOpen()) return dos::kFileNotOpen;
  if (bufferLength_ > 0) {
    out = bufferStart_ + bufferIndex_;
    return dos::kOk;
  }
  const off_t at = ::lseek(fd_, 0, SEEK_CUR);
  if (at < 0) return dosErrorFromErrno(errno, IoContext::Seek);
  out = static_cast<std::uint64_t>(at);
  return dos::kOk;
}

int DosFile::size(std::uint64_t& out) const {
  out = 0;
  if (!isOpen()) return dos::kFileNotOpen;
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return dosErrorFromErrno(errno, IoContext::Read);
  out = static_cast<std::uint64_t>(st.st_size);
  return dos::kOk;
}

int DosFile::truncate() {
  if (!isOpen()) return dos::kFileNotOpen;
  if (const int fault = injectedFault(FileOp::Truncate)) return fault;
  if (const int error = dropReadBuffer()) return error;
  const off_t at = ::lseek(fd_, 0, SEEK_CUR);
  if (at < 0) return dosErrorFromErrno(errno, IoContext::Seek);
  while (::ftruncate(fd_, at) != 0) {
    if (errno == EINTR) continue;
    // A descriptor opened for reading only cannot be cut: DOS refuses the access.
    if (errno == EINVAL || errno == EBADF) return dos::kAccessDenied;
    return dosErrorFromErrno(errno, IoContext::Write);
  }
  changed_ = true;
  return dos::kOk;
}

int DosFile::commit() {
  if (!isOpen()) return dos::kFileNotOpen;
  if (const int fault = injectedFault(FileOp::Commit)) return fault;
  // DOS's commit writes the directory entry too: the stamp is synced with the data.
  stampIfChanged();
  // A failed fsync has lost the data it could not write: it is reported, never repeated as
  // if a second attempt could still save the same bytes.
  if (const int error = retryingSync(fd_)) return dosErrorFromErrno(error, IoContext::Sync);
  return dos::kOk;
}

int DosFile::lockForThisProgram() {
  if (!isOpen()) return dos::kFileNotOpen;
  switch (lockExclusively(fd_)) {
    case LockResult::Locked: return dos::kOk;
    case LockResult::InUse: return dos::kSharingViolation;
    case LockResult::Failed: break;
  }
  // A file system without locks (some network mounts) cannot share files either way: the
  // program works on it as DOS without SHARE would.
  return errno == ENOLCK || errno == EINVAL || errno == ENOTSUP ? dos::kOk
                                                                 : dosErrorFromErrno(errno, IoContext::Read);
}

int DosFile::close() {
  if (!isOpen()) return dos::kFileNotOpen;
  // An injected close fault still closes the handle, as a close that fails on a real disk
  // does; only the report differs.
  const int fault = injectedFault(FileOp::Close);
  stampIfChanged();
  const int fd = fd_;
  fd_ = -1;
  bufferLength_ = bufferIndex_ = 0;
  // Linux releases the descriptor even when close() is interrupted, so EINTR is no error
  // and close is never repeated (a second close could hit another file's descriptor).
  const int result = ::close(fd);
  if (fault) return fault;
  if (result != 0 && errno != EINTR) return dosErrorFromErrno(errno, IoContext::Close);
  return dos::kOk;
}

// --- Dos -----------------------------------------------------------------------------------

Dos::Dos(FaultPlan& faults) : faults_(faults) {
  struct sigaction current {};
  if (::sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, nullptr);
  }
}

int Dos::open(const Text& name, OpenMode mode, DosFile& out) {
  if (const int fault = faults_.check(FileOp::Open, dosBaseName(name))) return fault;
  const ResolvedName r = resolveDosName(name);
  if (r.error) return r.error;
  if (r.givenName.empty() || !r.exists) return dos::kFileNotFound;
  if (!S_ISREG(r.status.st_mode)) return dos::kAccessDenied;
  if (mode != OpenMode::ReadOnly && hostEntryReadOnly(r.path(), r.status))
    return dos::kAccessDenied;
  const int access = mode == OpenMode::ReadOnly    ? O_RDONLY
                     : mode == OpenMode::WriteOnly ? O_WRONLY
                                                   : O_RDWR;
  const IoContext context =
      mode == OpenMode::ReadOnly ? IoContext::OpenForReading : IoContext::OpenForWriting;
  const int fd = openRetrying(r.path(), access | kOpenFlags);
  if (fd < 0) return dosErrorFromErrno(errno, context);
  if (const int error = adoptPlainFile(fd, context)) return error;
  return adopt(out, fd, name, r.path(), false);
}

int Dos::create(const Text& name, DosFile& out) {
  if (const int fault = faults_.check(FileOp::Create, dosBaseName(name))) return fault;
  const ResolvedName r = resolveDosName(name);
  if (r.error) return r.error;
  if (r.exists) {
    if (const int refused = refuseUnwritable(r)) return refused;
  } else if (!dosname::acceptableNewName(r.dosName)) {
    return dos::kPathNotFound;
  }
  const int fd = openRetrying(r.path(), O_RDWR | O_CREAT | O_TRUNC | kOpenFlags);
  if (fd < 0) return dosErrorFromErrno(errno, IoContext::OpenForWriting);
  if (const int error = adoptPlainFile(fd, IoContext::OpenForWriting)) return error;
  return adopt(out, fd, name, r.path(), true);
}

int Dos::adopt(DosFile& out, int fd, const Text& name, const std::string& hostPath,
               bool created) {
  out = DosFile();  // a file still open in out is closed, as Reset and Rewrite do
  out.fd_ = fd;
  out.name_ = name;
  out.hostPath_ = hostPath;
  out.faults_ = &faults_;
  out.clock_ = &clock_;
  out.changed_ = created;  // created or cut to nothing
  return dos::kOk;
}

int Dos::remove(const Text& name) {
  if (const int fault = faults_.check(FileOp::Remove, dosBaseName(name))) return fault;
  const ResolvedName r = resolveDosName(name);
  if (r.error) return r.error;
  if (r.givenName.empty() || !r.exists) return dos::kFileNotFound;
  if (const int refused = refuseUnwritable(r)) return refused;
  if (::unlink(r.path().c_str()) != 0) return dosErrorFromErrno(errno, IoContext::Remove);
  return dos::kOk;
}

int Dos::rename(const Text& from, const Text& to) {
  if (const int fault = faults_.check(FileOp::Rename, dosBaseName(from), dosBaseName(to)))
    return fault;
  const ResolvedName source = resolveDosName(from);
  if (source.error) return source.error;
  if (source.givenName.empty() || !source.exists) return dos::kFileNotFound;
  const ResolvedName target = resolveDosName(to);
  if (target.error) return target.error;
  if (target.givenName.empty()) return dos::kPathNotFound;
  const bool sameEntry = target.exists && target.status.st_dev == source.status.st_dev &&
                         target.status.st_ino == source.status.st_ino;
  if (sameEntry) return dos::kOk;  // another spelling of the same name
  if (target.exists) {
    if (const int refused = refuseUnwritable(target)) return refused;
  } else if (!dosname::acceptableNewName(target.dosName)) {
    return dos::kPathNotFound;
  }
  if (::rename(source.path().c_str(), target.path().c_str()) != 0)
    return dosErrorFromErrno(errno, IoContext::Rename);
  return dos::kOk;
}

int Dos::syncDirectoryOf(const Text& name) {
  if (const int fault = faults_.check(FileOp::Commit, dosBaseName(name))) return fault;
  const ResolvedName r = resolveDosName(name);
  if (r.error) return r.error;
  const int fd = openRetrying(r.directoryPath(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return dosErrorFromErrno(errno, IoContext::Directory);
  const int error = retryingSync(fd);
  ::close(fd);
  // Some file systems cannot sync a directory at all; they have nothing to lose by it.
  if (error != 0 && error != EINVAL && error != ENOTSUP)
    return dosErrorFromErrno(error, IoContext::Sync);
  return dos::kOk;
}

void Dos::removeAbandoned(const Text& mask) {
  std::vector<DirEntry> found;
  if (findAll(mask, dos::kReadOnly | dos::kHidden, found) != dos::kOk) return;
  const std::size_t slash = mask.find_last_of("\\/:");
  const Text directory = slash == Text::npos ? Text() : mask.substr(0, slash + 1);
  for (const DirEntry& entry : found) {
    DosFile file;
    if (open(directory + entry.name, OpenMode::ReadOnly, file) != dos::kOk) continue;
    if (file.lockForThisProgram() != dos::kOk) continue;
    remove(directory + entry.name);
    file.close();
  }
}

int Dos::carryOverPermissions(const Text& original, DosFile& replacement) {
  if (!replacement.isOpen()) return dos::kFileNotOpen;
  const ResolvedName r = resolveDosName(original);
  if (r.error || !r.exists) return dos::kOk;
  struct stat own {};
  if (::fstat(replacement.fd_, &own) != 0) return dosErrorFromErrno(errno, IoContext::Write);
  // Owner first: changing it may clear the set-id bits, which the mode then puts back. Only
  // the superuser may give a file away, and only a member of the group may give it to the
  // group; what the process may not do leaves the new file as the process made it.
  if (own.st_uid != r.status.st_uid || own.st_gid != r.status.st_gid) {
    if (::fchown(replacement.fd_, r.status.st_uid, r.status.st_gid) != 0)
      (void)::fchown(replacement.fd_, static_cast<uid_t>(-1), r.status.st_gid);
  }
  if (::fchmod(replacement.fd_, r.status.st_mode & 07777) != 0)
    return dosErrorFromErrno(errno, IoContext::Write);
  return dos::kOk;
}

bool Dos::namesOpenFile(const Text& name, const DosFile& open) const {
  if (!open.isOpen()) return false;
  const ResolvedName r = resolveDosName(name);
  struct stat own {};
  if (r.error || !r.exists || ::fstat(open.fd_, &own) != 0) return false;
  return r.status.st_dev == own.st_dev && r.status.st_ino == own.st_ino;
}

int Dos::checkReplaceable(const Text& name) {
  const ResolvedName r = resolveDosName(name);
  if (r.error || !r.exists) return dos::kOk;
  return refuseUnwritable(r);
}

std::string Dos::hostPath(const Text& name) const {
  const ResolvedName r = resolveDosName(name);
  if (r.error) return {};
  return r.entry.empty() ? r.directoryPath() : r.path();
}

// --- RecordFile ----------------------------------------------------------------------------

int RecordFile::recordCount(std::uint32_t& out) const {
  out = 0;
  std::uint64_t bytes = 0;
  if (const int error = file_.size(bytes)) return error;
  if (recordSize_ == 0) return dos::kOk;  // records of no size: the file holds none
  const std::uint64_t records = bytes / recordSize_;
  out = records > std::numeric_limits<std::uint32_t>::max()
            ? std::numeric_limits<std::uint32_t>::max()
            : static_cast<std::uint32_t>(records);
  return dos::kOk;
}

int RecordFile::readRecord(void* buffer) {
  std::size_t got = 0;
  if (const int error = file_.read(buffer, recordSize_, got)) return error;
  return got == recordSize_ ? dos::kOk : dos::kDiskReadError;
}

int RecordFile::writeRecord(const void* buffer) { return file_.write(buffer, recordSize_); }

}  // namespace pc
