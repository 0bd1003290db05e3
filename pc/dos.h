// DOS files and directories on POSIX files.
//
// Every operation returns a DOS error code (0 = success) the way the programs' run-time
// library reports IOResult: 2 file not found, 3 path not found, 4 too many open files,
// 5 access denied, 6 invalid handle, 17 not the same device, 18 no more files, 32 sharing
// violation (another program holds the file, see lockForThisProgram), 100 disk read
// error, 101 disk write error (also a full disk and a failed fsync), 103 file not open,
// 150 write-protected (a read-only file system), 152 drive not ready, 156 seek error.
//
// Names are CP437 texts as the programs hold them. A name may carry a path with "\" or "/";
// every component is looked up case-insensitively in its directory, as DOS would, and an
// existing entry keeps the spelling it has on disk. A new file is created with the name as
// given (converted to UTF-8), in the form DOS gives it: blanks that end the name or the
// extension are dropped and longer names are cut to 8.3 ("VERYLONGNAME.TEXT" becomes
// "VERYLONG.TEX", and opening "VERYLONGNAME.TEXT" later finds it). Existing entries with
// longer names are still reached under their full names. New names that DOS refuses are
// refused with kPathNotFound: empty, more than one dot, a leading dot, blanks inside,
// control characters and " * + , / : ; < = > ? [ \ ] |.
// "C:" names the one drive of this PC (the host file system, "\" is its root); any other
// drive letter gives kPathNotFound. There are no DOS devices here: the printer is the
// printer port's business, and "LPT1" or "CON" are ordinary file names.
//
// Attributes: read-only when this process may not write the file (for the superuser: when
// it has no write permission at all); such a file cannot be opened for writing, created
// over, deleted or replaced by a rename (kAccessDenied), but it can be renamed. Directory for
// directories. No entry is hidden (a name that begins with a dot is no DOS name and is not
// listed), a system file or a volume label, and the archive bit is never set. Directories, FIFOs and devices are no
// files: opening or creating one gives kAccessDenied.
//
// Time stamps: a file this DOS creates, cuts or writes to gets the DOS date and time (the
// DOS clock, see Dos::setClock) when the handle is committed or closed, as DOS writes the
// time into the directory entry then; a file only read keeps its stamp, and a rename keeps
// it too. The stamp goes onto the open descriptor before the fsync of a commit, so a file
// that is synced and then renamed into place carries it. A stamp that cannot be set fails
// nothing: a file this process may write but does not own keeps the host's stamp.
//
// The file layer loops on short writes and EINTR, checks close(), maps errno to DOS numbers,
// and commit() is fsync(). Faults can be injected through PC_FAULTS (see FaultPlan).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "pc/cp437.h"
#include "pc/dos_clock.h"

namespace pc {

namespace dos {
inline constexpr int kOk = 0;
inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kTooManyOpenFiles = 4;
inline constexpr int kAccessDenied = 5;
inline constexpr int kInvalidHandle = 6;
inline constexpr int kNotSameDevice = 17;
inline constexpr int kNoMoreFiles = 18;
inline constexpr int kSharingViolation = 32;
inline constexpr int kDiskReadError = 100;
inline constexpr int kDiskWriteError = 101;
inline constexpr int kFileNotOpen = 103;
inline constexpr int kWriteProtected = 150;
inline constexpr int kDriveNotReady = 152;
inline constexpr int kSeekError = 156;

// Attribute bits of directory entries and search masks.
inline constexpr std::uint8_t kReadOnly = 0x01;
inline constexpr std::uint8_t kHidden = 0x02;
inline constexpr std::uint8_t kSystem = 0x04;
inline constexpr std::uint8_t kVolumeLabel = 0x08;
inline constexpr std::uint8_t kDirectory = 0x10;
inline constexpr std::uint8_t kArchive = 0x20;
}  // namespace dos

enum class OpenMode { ReadOnly, WriteOnly, ReadWrite };

// A directory entry as find-first/find-next report it.
struct DirEntry {
  Text name;                 // as spelled on disk, CP437, at most 12 characters
  std::uint8_t attributes = 0;
  std::uint32_t size = 0;
  // Local time of the last modification.
  int year = 1980, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

class FaultPlan;
enum class FileOp;

// The DOS date and time for the stamps of written files; nothing where DOS's time is the
// host's own (the terminal display), so that the host's stamp of the last write stays.
using DosClock = std::function<std::optional<DosDateTime>()>;

// An open file. Positions and sizes are in bytes; typed access is RecordFile below.
//
// Reads that follow each other without a seek in between go through a buffer of kReadBuffer
// bytes, as DOS reads through its sector buffers: reading a file front to back in small
// pieces (the intro's 2000 two-byte cells, a pass over NAME.DAT record by record) costs one
// system call per buffer, not one per piece. The first read after a seek (a record fetched
// by its number) reads just what it asks for, so random access costs what it did; a seek
// within the buffered bytes costs nothing. Writing, cutting and closing first give the
// unread rest of the buffer back (the file position is where the program read to), so
// buffering never changes what a program sees or writes. Injected faults still count each
// read the program makes.
class DosFile {
 public:
  DosFile() = default;
  ~DosFile();  // closes without reporting (a program that forgets to close loses nothing)
  DosFile(DosFile&& other) noexcept;
  DosFile& operator=(DosFile&& other) noexcept;
  DosFile(const DosFile&) = delete;
  DosFile& operator=(const DosFile&) = delete;

  bool isOpen() const { return fd_ >= 0; }
  const Text& name() const { return name_; }

  int read(void* buffer, std::size_t bytes, std::size_t& got);  // got < bytes at end of file
  int write(const void* buffer, std::size_t bytes);             // all or an error
  int seek(std::uint64_t position);
  int position(std::uint64_t& out) const;
  int size(std::uint64_t& out) const;
  int truncate();  // cut the file at the current position (Pascal Truncate)
  int commit();    // DOS 68h: fsync
  // Holds the file for this program alone, as DOS's file sharing does for a file opened
  // "deny read/write": kOk, or kSharingViolation while another program (or another handle
  // of this one) holds it. The lock goes with the handle: closing it, or the end of the
  // process however it comes, releases it (see pc/file_lock.h).
  int lockForThisProgram();
  int close();     // the handle is gone afterwards, whatever the result

 private:
  friend class Dos;
  int injectedFault(FileOp op) const;
  // Gives the file the DOS clock's date and time if it was changed since its last stamp.
  void stampIfChanged();
  static constexpr std::size_t kReadBuffer = 8192;
  // Puts the file position back to where the program read to and forgets the buffer.
  int dropReadBuffer();
  int fillReadBuffer(std::uint64_t at, std::size_t& got);

  int fd_ = -1;
  Text name_;
  std::string hostPath_;
  FaultPlan* faults_ = nullptr;
  const DosClock* clock_ = nullptr;
  bool changed_ = false;           // created, cut or written since the last stamp
  std::vector<char> buffer_;       // allocated at the first read
  std::uint64_t bufferStart_ = 0;  // file position of buffer_[0]
  std::size_t bufferLength_ = 0;   // bytes held; 0: no buffer (the file position is exact)
  std::size_t bufferIndex_ = 0;    // next byte the program reads
  bool afterSeek_ = false;         // the next read is the first after a seek or a write
};

class Dos {
 public:
  // A write beyond the process's file size limit (RLIMIT_FSIZE) is a write error like a full
  // disk: the constructor sets SIGXFSZ to be ignored (unless someone installed a handler), so
  // the kernel reports EFBIG instead of ending the program in the middle of a record.
  explicit Dos(FaultPlan& faults);

  // The clock whose date and time the files this DOS changes are stamped with (see above);
  // without one they keep the host's stamps.
  void setClock(DosClock clock) { clock_ = std::move(clock); }

  int open(const Text& name, OpenMode mode, DosFile& out);
  int create(const Text& name, DosFile& out);  // creates or truncates, opened read/write
  int remove(const Text& name);
  int rename(const Text& from, const Text& to);  // replaces an existing target atomically
  // Syncs the directory that holds name (after a rename or create), so it survives a crash.
  int syncDirectoryOf(const Text& name);
  // Gives replacement, a new file that is to be renamed over original, the permission bits of
  // original, and its owner and group as far as this process may set them, so that replacing
  // a file through a temporary keeps what the user set. kOk when original does not exist.
  int carryOverPermissions(const Text& original, DosFile& replacement);
  // Whether rename and remove would take an existing entry name: kAccessDenied for a
  // write-protected file, a directory or a device, kOk otherwise (also when it does not
  // exist). Lets a command that replaces a file refuse before it writes anything.
  int checkReplaceable(const Text& name);

  // Lists matching entries in the order the directory returns them. mask is a DOS wild card
  // ("*.DAT", "SPULWERK.HLP", "DATEN\\*.*"), matched case-insensitively. attributes is the
  // DOS search mask: normal files always match, read-only ones too (DOS ignores that bit of
  // the mask); directories only when the directory bit is in the mask. Only entries with
  // valid 8.3 names in CP437 are listed, as DOS's find-first returns no others (the rules of
  // dosname::acceptableNewName, at most 8 characters and 3 behind the dot): "AB.C.DAT",
  // "A B.DAT", "[1].DAT" or ".profile" are not; devices, FIFOs and links that lead nowhere
  // are left out too. In a subdirectory, "." and ".." come first when
  // the mask asks for directories and matches them ("*.*" does). Time stamps are the local
  // time of the last change in DOS's two-second steps, dates before 1980 shown as
  // 1980-01-01. Returns kOk with at least one entry, or kNoMoreFiles / kPathNotFound.
  int findAll(const Text& mask, std::uint8_t attributes, std::vector<DirEntry>& out);

  // True when name is an existing file that is the very file open in `open`: the same name in
  // another case, through a path or a link included.
  bool namesOpenFile(const Text& name, const DosFile& open) const;

  // Removes the files matching mask (in the current directory, or the one mask names) that
  // no program holds (lockForThisProgram): the temporaries an interrupted program left
  // behind, while those that a running program is writing, and holds, stay. For start-ups.
  void removeAbandoned(const Text& mask);

  // Host path for a DOS name, resolved case-insensitively; empty when a directory component
  // does not exist. Exposed for tools and tests.
  std::string hostPath(const Text& name) const;

  int versionMajor = 6;
  int versionMinor = 22;

 private:
  int adopt(DosFile& out, int fd, const Text& name, const std::string& hostPath, bool created);

  FaultPlan& faults_;
  DosClock clock_;
};

// A Pascal "file of T": fixed-size records addressed by number.
class RecordFile {
 public:
  explicit RecordFile(std::size_t recordSize) : recordSize_(recordSize) {}
  DosFile& file() { return file_; }
  const DosFile& file() const { return file_; }
  std::size_t recordSize() const { return recordSize_; }
  bool isOpen() const { return file_.isOpen(); }

  int seekRecord(std::uint32_t record) { return file_.seek(std::uint64_t(record) * recordSize_); }
  int recordCount(std::uint32_t& out) const;  // size div recordSize
  // Reads exactly one record; a short read is error 100 (read past end).
  int readRecord(void* buffer);
  int writeRecord(const void* buffer);

 private:
  std::size_t recordSize_;
  DosFile file_;
};

}  // namespace pc
