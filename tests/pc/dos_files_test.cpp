/*
 * Runs the DOS file layer against real files in a temporary directory: DOS names are resolved to
 * host entries, handles read, write, seek and cut, and host errors come back as DOS error numbers.
 * Typically one side, the host directory or the DOS layer, prepares a file and the other side
 * checks it. Calls return 0 for success, and ASSERT guards the steps that later ones depend on.
 * Two tests fork a child, because the resource limits they set would otherwise stay in force for
 * the rest of the run.
 */
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "dos_fixture.h"
#include "pc/cp437.h"
#include "pc/dos_errors.h"

namespace {

using namespace pc::literals;
using pc::OpenMode;
using pc_test::DosTest;
namespace dos = pc::dos;

TEST_F(DosTest, OpensAnExistingFileWhateverTheCaseOfTheName) {
  dir.write("demo.dat", "films");
  EXPECT_EQ(readAll("DEMO.DAT"), "films");
  EXPECT_EQ(readAll("Demo.Dat"), "films");
  // The answer is the spelling found on disk, not the one asked for.
  EXPECT_EQ(dos.hostPath("DEMO.DAT"), "demo.dat");
}

TEST_F(DosTest, FoldsUmlautsAndFindsDirectoriesCaseInsensitivelyToo) {
  dir.makeDirectory("Daten");
  dir.makeDirectory("Daten/Übung");
  dir.write("Daten/Übung/Filme.str", "xy");
  EXPECT_EQ(readAll("DATEN\\üBUNG\\FILME.STR"_cp), "xy");
  // Forward slashes separate directories just as backslashes do.
  EXPECT_EQ(readAll("daten/ÜBUNG/filme.STR"_cp), "xy");
  EXPECT_EQ(dos.hostPath("daten\\übung\\FILME.STR"_cp), "Daten/Übung/Filme.str");
  // C: may stand before a relative path and, in the next check, before the temporary directory's
  // own path.
  EXPECT_EQ(readAll("C:DATEN\\ÜBUNG\\FILME.STR"_cp), "xy");
  EXPECT_EQ(readAll(pc::Text("C:") + dir.path() + "\\Daten\\Übung\\Filme.str"_cp), "xy");
}

TEST_F(DosTest, AnExactSpellingWinsOverAnotherCase) {
  // Both files can exist side by side only on a case-sensitive host file system, which this test
  // therefore needs.
  dir.write("DEMO.DAT", "upper");
  dir.write("demo.dat", "lower");
  EXPECT_EQ(readAll("demo.dat"), "lower");
  EXPECT_EQ(readAll("DEMO.DAT"), "upper");
}

TEST_F(DosTest, MissingFilesAndPathsGiveTheirDosErrors) {
  dir.write("plain", "x");
  pc::DosFile f;
  // Before a dot, dos is the fixture's object; before ::, it is the namespace alias. The two do
  // not clash, because a name in front of :: is looked up among namespaces and types only.
  EXPECT_EQ(dos.open("NOSUCH.DAT", OpenMode::ReadOnly, f), dos::kFileNotFound);
  // A missing last part is a missing file, but a missing directory on the way is a missing path.
  // The same goes for a plain file used as a directory, as in the next check.
  EXPECT_EQ(dos.open("NODIR\\DEMO.DAT", OpenMode::ReadOnly, f), dos::kPathNotFound);
  EXPECT_EQ(dos.open("PLAIN\\DEMO.DAT", OpenMode::ReadOnly, f), dos::kPathNotFound);
  // The file plain does exist, so it is the drive letter that makes this name fail.
  EXPECT_EQ(dos.open("A:PLAIN", OpenMode::ReadOnly, f), dos::kPathNotFound);
  EXPECT_EQ(dos.create("NODIR\\NEW.DAT", f), dos::kPathNotFound);
  EXPECT_EQ(dos.remove("NOSUCH.DAT"), dos::kFileNotFound);
  // The same handle went through all the failed calls above, and none of them may leave it open.
  EXPECT_FALSE(f.isOpen());
  EXPECT_EQ(dos.hostPath("NODIR\\X"), "");
}

TEST_F(DosTest, DirectoriesAndDevicesAreNoFiles) {
  dir.makeDirectory("SUB");
  // Opening a FIFO for reading normally blocks until a writer appears, so an open that did not
  // allow for this would hang the test here.
  ASSERT_EQ(::mkfifo((dir / "PIPE").c_str(), 0644), 0);
  pc::DosFile f;
  EXPECT_EQ(dos.open("SUB", OpenMode::ReadOnly, f), dos::kAccessDenied);
  EXPECT_EQ(dos.open("pipe", OpenMode::ReadOnly, f), dos::kAccessDenied);  // and no hang
  EXPECT_EQ(dos.create("sub", f), dos::kAccessDenied);
  EXPECT_EQ(dos.create("..", f), dos::kAccessDenied);
  EXPECT_EQ(dos.remove("SUB"), dos::kAccessDenied);
  EXPECT_TRUE(dir.exists("SUB"));
}

TEST_F(DosTest, CreateKeepsTheSpellingOfNewNamesAndReusesExistingEntries) {
  EXPECT_EQ(writeFile("Temporar.$$$", "t"), 0);
  EXPECT_TRUE(dir.exists("Temporar.$$$"));
  EXPECT_EQ(writeFile("ÄRGER.TXT"_cp, "ä"), 0);
  EXPECT_TRUE(dir.exists("ÄRGER.TXT"));
  dir.write("demo.str", "old content");
  EXPECT_EQ(writeFile("DEMO.STR", "new"), 0);  // truncates the one that is there
  EXPECT_EQ(dir.read("demo.str"), "new");
  // The existing entry was matched without regard to case and kept its spelling; no second file
  // appeared beside it.
  EXPECT_FALSE(dir.exists("DEMO.STR"));
}

TEST_F(DosTest, CreateCutsLongNamesAsDosDoesButReachesExistingLongOnes) {
  // Eight characters of the name and three of the extension remain: VERYLONGNAME.TEXT becomes
  // VERYLONG.TEX.
  EXPECT_EQ(writeFile("VERYLONGNAME.TEXT", "cut"), 0);
  EXPECT_EQ(dir.read("VERYLONG.TEX"), "cut");
  EXPECT_EQ(readAll("verylongname.text"), "cut");  // the same file, as on DOS
  // The cut form of this name would be LISTE-AL.TXT, which does not exist, so the read below
  // succeeds only if full names are matched too.
  dir.write("Liste-aller-Filme.txt", "long");
  EXPECT_EQ(readAll("LISTE-ALLER-FILME.TXT"), "long");
  // Trailing blanks are dropped, so the host entry is plain TEST.
  EXPECT_EQ(writeFile("TEST    ", "blank-padded"), 0);
  EXPECT_EQ(dir.read("TEST"), "blank-padded");
}

TEST_F(DosTest, CreateRefusesNamesDosWouldRefuse) {
  pc::DosFile f;
  // Each name fails by its shape: empty, with wildcards, with a second dot, with characters DOS
  // reserves, or with nothing after the last separator.
  for (const char* bad : {"", "*.DAT", "A?B", "A.B.C", "X<Y", "X|Y", "\"Q\"", "DATEN\\"})
    EXPECT_EQ(dos.create(bad, f), dos::kPathNotFound) << bad;
  EXPECT_FALSE(f.isOpen());
}

TEST_F(DosTest, ReadsStopShortAtTheEndOfTheFile) {
  dir.write("TEN", "0123456789");
  pc::DosFile f;
  ASSERT_EQ(dos.open("TEN", OpenMode::ReadOnly, f), 0);
  char buffer[8];
  // 99 is no possible count for this buffer, so the first read has to set got itself.
  std::size_t got = 99;
  ASSERT_EQ(f.read(buffer, 8, got), 0);
  EXPECT_EQ(got, 8u);
  // A short read is a success: the return value stays 0 and got tells that just the last two bytes
  // came. At the end of the file, got is 0 and there is still no error.
  ASSERT_EQ(f.read(buffer, 8, got), 0);
  EXPECT_EQ(got, 2u);
  EXPECT_EQ(std::string(buffer, 2), "89");
  ASSERT_EQ(f.read(buffer, 8, got), 0);
  EXPECT_EQ(got, 0u);
}

TEST_F(DosTest, SeekWriteTruncateAndSizeWorkOnBytePositions) {
  pc::DosFile f;
  ASSERT_EQ(dos.create("DATA.BIN", f), 0);
  const std::string hundred(100, 'a');
  ASSERT_EQ(f.write(hundred.data(), hundred.size()), 0);
  // truncate cuts at the current position, so this seek sets the new length: 100 bytes become 40.
  ASSERT_EQ(f.seek(40), 0);
  ASSERT_EQ(f.truncate(), 0);
  std::uint64_t size = 0, at = 0;
  ASSERT_EQ(f.size(size), 0);
  ASSERT_EQ(f.position(at), 0);
  EXPECT_EQ(size, 40u);
  EXPECT_EQ(at, 40u);
  ASSERT_EQ(f.seek(50), 0);  // beyond the end, as DOS allows
  ASSERT_EQ(f.write("z", 1), 0);
  ASSERT_EQ(f.commit(), 0);
  ASSERT_EQ(f.close(), 0);
  const std::string content = dir.read("DATA.BIN");
  ASSERT_EQ(content.size(), 51u);
  EXPECT_EQ(content.substr(0, 40), std::string(40, 'a'));
  // Bytes 40 to 49 were never written. The gap reads as zeros, and with the one byte at 50 the
  // size comes to 51.
  EXPECT_EQ(content[45], '\0');
  EXPECT_EQ(content[50], 'z');
}

// Reads in small pieces go through a buffer; whatever comes between them sees the file as if
// every byte had been read on its own.
TEST_F(DosTest, BufferedReadsKeepPositionsWritesAndCutsExact) {
  std::string content;
  // Neighbouring bytes differ and the pattern repeats after 26, so a read that is off by a few
  // bytes shows up. The capitals written later occur nowhere in it.
  for (int i = 0; i < 20000; ++i) content.push_back(static_cast<char>('a' + i % 26));
  dir.write("SEQ.DAT", content);
  pc::DosFile f;
  ASSERT_EQ(dos.open("SEQ.DAT", OpenMode::ReadWrite, f), 0);
  char piece[4] = {};
  std::size_t got = 0;
  std::string read;
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(f.read(piece, 4, got), 0);
    read.append(piece, got);
  }
  EXPECT_EQ(read, content.substr(0, 12));
  std::uint64_t at = 0;
  ASSERT_EQ(f.position(at), 0);
  EXPECT_EQ(at, 12u);
  // A write lands where the program read to, not where the buffer ended.
  ASSERT_EQ(f.write("XY", 2), 0);
  // content follows each change to the file and so remains the expected value for the reads below.
  content.replace(12, 2, "XY");
  // The write moved the position from 12 to 14, and the read must go on from there with no stale
  // buffer contents.
  ASSERT_EQ(f.read(piece, 4, got), 0);
  EXPECT_EQ(std::string(piece, got), content.substr(14, 4));
  // Back inside what was read, and far beyond it.
  ASSERT_EQ(f.seek(2), 0);
  ASSERT_EQ(f.read(piece, 4, got), 0);
  EXPECT_EQ(std::string(piece, got), content.substr(2, 4));
  ASSERT_EQ(f.seek(15000), 0);
  ASSERT_EQ(f.read(piece, 4, got), 0);
  EXPECT_EQ(std::string(piece, got), content.substr(15000, 4));
  ASSERT_EQ(f.read(piece, 4, got), 0);
  EXPECT_EQ(std::string(piece, got), content.substr(15004, 4));
  // A cut after buffered reads cuts where the program stands.
  ASSERT_EQ(f.truncate(), 0);
  // The buffer is larger than the file ever was, so got reveals the true length: 15000 plus two
  // reads of 4 bytes, 15008.
  std::vector<char> rest(30000);
  ASSERT_EQ(f.seek(0), 0);
  ASSERT_EQ(f.read(rest.data(), rest.size(), got), 0);
  EXPECT_EQ(std::string(rest.data(), got), content.substr(0, 15008));
  ASSERT_EQ(f.close(), 0);
  EXPECT_EQ(dir.read("SEQ.DAT"), content.substr(0, 15008));
}

TEST_F(DosTest, OpenModesDecideWhatAHandleMayDo) {
  dir.write("F", "abc");
  pc::DosFile reader, writer;
  ASSERT_EQ(dos.open("F", OpenMode::ReadOnly, reader), 0);
  // The handle is open but lacks the right, so the answer is access denied and not kFileNotOpen.
  EXPECT_EQ(reader.write("x", 1), dos::kAccessDenied);
  EXPECT_EQ(reader.truncate(), dos::kAccessDenied);
  // The reader is still open here: two handles may have the same file open at once.
  ASSERT_EQ(dos.open("F", OpenMode::WriteOnly, writer), 0);
  char c;
  std::size_t got = 0;
  EXPECT_EQ(writer.read(&c, 1, got), dos::kAccessDenied);
  ASSERT_EQ(writer.write("XY", 2), 0);
  ASSERT_EQ(writer.close(), 0);
  EXPECT_EQ(dir.read("F"), "XYc");  // opening for writing does not truncate
}

TEST_F(DosTest, AClosedHandleIsNotOpen) {
  pc::DosFile f;
  char c;
  std::size_t got = 0;
  std::uint64_t n = 0;
  // A handle that was never opened answers each of these calls with an error of its own, before a
  // host call could fail on a bad descriptor.
  EXPECT_EQ(f.read(&c, 1, got), dos::kFileNotOpen);
  EXPECT_EQ(f.write(&c, 1), dos::kFileNotOpen);
  EXPECT_EQ(f.seek(0), dos::kFileNotOpen);
  EXPECT_EQ(f.size(n), dos::kFileNotOpen);
  EXPECT_EQ(f.commit(), dos::kFileNotOpen);
  EXPECT_EQ(f.close(), dos::kFileNotOpen);
  ASSERT_EQ(dos.create("X", f), 0);
  ASSERT_EQ(f.close(), 0);
  EXPECT_FALSE(f.isOpen());
  // A second close is reported as an error, not passed over.
  EXPECT_EQ(f.close(), dos::kFileNotOpen);
}

TEST_F(DosTest, AMovedHandleStaysOpenAndTheOldOneIsEmpty) {
  pc::DosFile a;
  ASSERT_EQ(dos.create("MOVED.TXT", a), 0);
  pc::DosFile b(std::move(a));
  // Moving hands the open file on, so that only one handle closes it; the source must then report
  // itself as closed.
  EXPECT_FALSE(a.isOpen());
  EXPECT_EQ(b.name(), "MOVED.TXT");
  ASSERT_EQ(b.write("ok", 2), 0);
  pc::DosFile c;
  c = std::move(b);
  // Written through b and closed through c: the data must survive the second move as well.
  ASSERT_EQ(c.close(), 0);
  EXPECT_EQ(dir.read("MOVED.TXT"), "ok");
}

TEST_F(DosTest, ReadOnlyFilesCanBeReadButNotWrittenReplacedOrDeleted) {
  dir.write("LOCKED.PRN", "driver");
  ASSERT_EQ(::chmod((dir / "LOCKED.PRN").c_str(), 0444), 0);
  dir.write("NEW.TMP", "other");
  pc::DosFile f;
  EXPECT_EQ(dos.open("locked.prn", OpenMode::ReadWrite, f), dos::kAccessDenied);
  EXPECT_EQ(dos.open("locked.prn", OpenMode::WriteOnly, f), dos::kAccessDenied);
  EXPECT_EQ(dos.create("LOCKED.PRN", f), dos::kAccessDenied);
  // The host decides on deletion by the rights of the directory, not of the file, and would allow
  // this. The refusal has to come from a check of the file's own mode. The same holds for the
  // rename onto it below.
  EXPECT_EQ(dos.remove("LOCKED.PRN"), dos::kAccessDenied);
  EXPECT_EQ(dos.rename("NEW.TMP", "LOCKED.PRN"), dos::kAccessDenied);
  EXPECT_EQ(readAll("LOCKED.PRN"), "driver");
  EXPECT_EQ(dos.rename("LOCKED.PRN", "KEPT.PRN"), 0);  // DOS renames read-only files
  EXPECT_EQ(dir.read("KEPT.PRN"), "driver");
}

TEST_F(DosTest, RenameReplacesTheTargetUnderItsOwnSpelling) {
  dir.write("demo.str", "old");
  dir.write("Demo.$st", "new");
  // The target is matched to the entry demo.str, which takes the new content under its old
  // spelling; the source entry disappears.
  ASSERT_EQ(dos.rename("DEMO.$ST", "DEMO.STR"), 0);
  EXPECT_EQ(dir.read("demo.str"), "new");
  EXPECT_FALSE(dir.exists("Demo.$st"));
  EXPECT_FALSE(dir.exists("DEMO.STR"));
  ASSERT_EQ(dos.syncDirectoryOf("DEMO.STR"), 0);
}

TEST_F(DosTest, RenameIntoANewNameAndIntoAnotherDirectory) {
  dir.makeDirectory("alt");
  dir.write("Temporar.$$$", "defragmented");
  // The directory is matched to the existing alt, while the new file name is kept as given.
  ASSERT_EQ(dos.rename("TEMPORAR.$$$", "ALT\\FILME.DAT"), 0);
  EXPECT_EQ(dir.read("alt/FILME.DAT"), "defragmented");
  EXPECT_EQ(dos.rename("TEMPORAR.$$$", "X"), dos::kFileNotFound);
  // Here the source exists, so the error comes from the target: a forbidden character, and in the
  // next check a missing directory.
  EXPECT_EQ(dos.rename("ALT\\FILME.DAT", "BAD*NAME"), dos::kPathNotFound);
  EXPECT_EQ(dos.rename("ALT\\FILME.DAT", "NODIR\\X"), dos::kPathNotFound);
  // Both names lead to alt/FILME.DAT. A rename that removed its target first would destroy the
  // file here.
  EXPECT_EQ(dos.rename("alt\\filme.dat", "ALT\\FILME.DAT"), 0);  // same entry: nothing to do
  EXPECT_EQ(dir.read("alt/FILME.DAT"), "defragmented");
}

TEST_F(DosTest, RemoveDeletesOnce) {
  dir.write("Gone.txt", "x");
  EXPECT_EQ(dos.remove("GONE.TXT"), 0);
  EXPECT_FALSE(dir.exists("Gone.txt"));
  EXPECT_EQ(dos.remove("GONE.TXT"), dos::kFileNotFound);
}

TEST_F(DosTest, SyncDirectoryNeedsTheDirectory) {
  dir.makeDirectory("Sub");
  // ANY.DAT does not exist and need not: only the directory part of the name counts.
  EXPECT_EQ(dos.syncDirectoryOf("SUB\\ANY.DAT"), 0);
  EXPECT_EQ(dos.syncDirectoryOf("NONE\\ANY.DAT"), dos::kPathNotFound);
}

TEST_F(DosTest, RecordFilesReadAndWriteWholeRecords) {
  pc::RecordFile records(967);
  ASSERT_EQ(dos.create("FILME.DAT", records.file()), 0);
  std::vector<char> record(967);
  for (int i = 0; i < 3; ++i) {
    std::fill(record.begin(), record.end(), static_cast<char>('a' + i));
    ASSERT_EQ(records.writeRecord(record.data()), 0);
  }
  std::uint32_t count = 0;
  ASSERT_EQ(records.recordCount(count), 0);
  EXPECT_EQ(count, 3u);
  // Records are numbered from 0, so record 1 is the second one written, filled with b; index 966
  // is its last byte.
  ASSERT_EQ(records.seekRecord(1), 0);
  ASSERT_EQ(records.readRecord(record.data()), 0);
  EXPECT_EQ(record[966], 'b');
  // Seeking to the end is allowed, and it is the read that fails. Unlike DosFile::read, readRecord
  // treats a missing or short record as an error.
  ASSERT_EQ(records.seekRecord(3), 0);
  EXPECT_EQ(records.readRecord(record.data()), dos::kDiskReadError);  // past the end
  // A cut-off last record does not count and cannot be read.
  ASSERT_EQ(records.seekRecord(2), 0);
  // Leaves 2434 bytes: two whole records of 967 make 1934, and the 500 left over belong to no full
  // record.
  ASSERT_EQ(records.file().seek(2 * 967 + 500), 0);
  ASSERT_EQ(records.file().truncate(), 0);
  ASSERT_EQ(records.recordCount(count), 0);
  EXPECT_EQ(count, 2u);
  ASSERT_EQ(records.seekRecord(2), 0);
  EXPECT_EQ(records.readRecord(record.data()), dos::kDiskReadError);
  ASSERT_EQ(records.file().close(), 0);
}

TEST_F(DosTest, RunningOutOfHandlesIsTooManyOpenFiles) {
  dir.write("ANY", "x");
  // The limit is set in a child, so the test process keeps its own descriptors usable.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Leave no descriptor free above those already open.
    const int next = ::open("/dev/null", O_RDONLY);
    // open returns the lowest free number, and the limit is one above the highest number allowed.
    // If next is 3, only 0, 1 and 2 remain, and those are taken.
    const rlimit limit{static_cast<rlim_t>(next), static_cast<rlim_t>(next)};
    ::close(next);
    // Exit code 90, and 91 in the next test, mark a failed set-up as distinct from the DOS error
    // expected. _exit runs no destructors, so the child does not tidy away the fixture that the
    // parent still uses.
    if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) ::_exit(90);
    pc::DosFile f;
    ::_exit(dos.open("ANY", OpenMode::ReadOnly, f));
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), dos::kTooManyOpenFiles);
}

TEST_F(DosTest, AWriteTheDiskTakesOnlyInPartIsAWriteError) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The file size limit makes the kernel take the first 50 bytes and refuse the rest, as
    // a disk that fills up in the middle of a write does.
    std::signal(SIGXFSZ, SIG_IGN);
    // With SIGXFSZ ignored, a write beyond the limit fails with an error instead of ending the
    // child.
    const rlimit limit{50, 50};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(90);
    pc::DosFile f;
    if (dos.create("FULL.DAT", f) != 0) ::_exit(91);
    const std::string hundred(100, 'r');
    ::_exit(f.write(hundred.data(), hundred.size()));
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  // The child hands its DOS error over as its exit status, which carries only the low 8 bits; the
  // comparison relies on the code fitting into them.
  EXPECT_EQ(WEXITSTATUS(status), dos::kDiskWriteError);
  EXPECT_EQ(dir.read("FULL.DAT"), std::string(50, 'r'));  // the part the disk took
}

// One row of the table below: a host error, the operation during which it came up, and the DOS
// error expected for the pair.
struct ErrnoCase {
  int error;
  pc::IoContext context;
  int dosError;
};

TEST(DosErrors, HostErrorsBecomeTheDosErrorOfTheOperationInHand) {
  using C = pc::IoContext;
  // The same host error can give different results. ENOENT means a missing file when opening but a
  // missing path for a directory, and EIO is a read error while reading but a write error while
  // writing or syncing.
  const ErrnoCase cases[] = {
      {ENOENT, C::OpenForReading, dos::kFileNotFound}, {ENOENT, C::Directory, dos::kPathNotFound},
      {ENOTDIR, C::OpenForReading, dos::kPathNotFound}, {EMFILE, C::OpenForWriting, dos::kTooManyOpenFiles},
      {EACCES, C::OpenForWriting, dos::kAccessDenied}, {EPERM, C::Remove, dos::kAccessDenied},
      {EROFS, C::OpenForWriting, dos::kWriteProtected}, {EROFS, C::Rename, dos::kWriteProtected},
      {EBADF, C::Read, dos::kAccessDenied}, {ENOSPC, C::Write, dos::kDiskWriteError},
      {EDQUOT, C::Close, dos::kDiskWriteError}, {EIO, C::Write, dos::kDiskWriteError},
      {EIO, C::Read, dos::kDiskReadError}, {EIO, C::Sync, dos::kDiskWriteError},
      {EXDEV, C::Rename, dos::kNotSameDevice}, {ENXIO, C::OpenForReading, dos::kDriveNotReady},
      {EINVAL, C::Seek, dos::kSeekError},
  };
  for (const auto& c : cases)
    EXPECT_EQ(pc::dosErrorFromErrno(c.error, c.context), c.dosError) << std::strerror(c.error);
}

TEST_F(DosTest, RemoveAbandonedLeavesTheFilesAProgramHolds) {
  ASSERT_EQ(writeFile("EINS.$CF", "x"), 0);
  ASSERT_EQ(writeFile("ZWEI.$CF", "y"), 0);
  ASSERT_EQ(writeFile("DREI.CFG", "z"), 0);
  // held has to stay open and locked across removeAbandoned, since the lock is what marks ZWEI.$CF
  // as in use.
  pc::DosFile held;
  ASSERT_EQ(dos.open("ZWEI.$CF", pc::OpenMode::ReadWrite, held), 0);
  ASSERT_EQ(held.lockForThisProgram(), 0);
  dos.removeAbandoned("*.$CF");
  // When the open fails, readAll returns this text in place of the content, so comparing with it
  // proves that the file is gone. DREI.CFG stays because the pattern does not match it.
  EXPECT_EQ(readAll("EINS.$CF"), "<cannot open>");
  EXPECT_EQ(readAll("ZWEI.$CF"), "y");
  EXPECT_EQ(readAll("DREI.CFG"), "z");
}

}  // namespace
