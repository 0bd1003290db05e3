#include "pc/dos_errors.h"

#include <cerrno>

#include "pc/dos.h"

namespace pc {

namespace {

bool changesTheDisk(IoContext context) {
  switch (context) {
    case IoContext::OpenForWriting:
    case IoContext::Write:
    case IoContext::Sync:
    case IoContext::Close:
    case IoContext::Remove:
    case IoContext::Rename:
      return true;
    default:
      return false;
  }
}

}  // namespace

int dosErrorFromErrno(int error, IoContext context) {
  const bool writing = changesTheDisk(context);
  switch (error) {
    case ENOENT:
      return context == IoContext::Directory ? dos::kPathNotFound : dos::kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return dos::kPathNotFound;
    case EMFILE:
    case ENFILE:
      return dos::kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EEXIST:
    case ENOTEMPTY:
    case EBUSY:
    case ETXTBSY:
      return dos::kAccessDenied;
    // A handle that is open but not for this direction: DOS refuses the access.
    case EBADF:
      return dos::kAccessDenied;
    // The medium is write-protected: what a DOS program sees for a protected diskette.
    case EROFS:
      return writing ? dos::kWriteProtected : dos::kAccessDenied;
    case EXDEV:
      return dos::kNotSameDevice;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
      return dos::kDriveNotReady;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return dos::kDiskWriteError;
    case EINVAL:
    case EOVERFLOW:
      if (context == IoContext::Seek) return dos::kSeekError;
      return writing ? dos::kDiskWriteError : dos::kDiskReadError;
    default:  // EIO and whatever else the medium reports
      if (context == IoContext::Seek) return dos::kSeekError;
      return writing ? dos::kDiskWriteError : dos::kDiskReadError;
  }
}

}  // namespace pc
