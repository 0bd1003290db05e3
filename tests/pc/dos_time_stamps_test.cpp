// The time stamps of the files DOS writes: the DOS clock's date and time, set when a changed
// file is committed or closed; without a clock (DOS's time is the host's) the host's own.
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "dos_fixture.h"
#include "test_machine.h"

namespace {

using pc::DosDate;
using pc::DosDateTime;
using pc::OpenMode;

constexpr std::uint32_t hundredths(int hour, int minute, int second) {
  return static_cast<std::uint32_t>(((hour * 60 + minute) * 60 + second) * 100);
}

std::string text(const DosDate& d, int hour, int minute, int second) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", d.year, d.month, d.day,
                hour, minute, second);
  return buffer;
}

// The stamp find-first lists for name, in DOS's two-second steps.
std::string listedStamp(pc::Dos& dos, const pc::Text& name) {
  std::vector<pc::DirEntry> found;
  if (dos.findAll(name, 0, found) != pc::dos::kOk || found.size() != 1) return "<not listed>";
  const pc::DirEntry& e = found.front();
  return text({e.year, e.month, e.day}, e.hour, e.minute, e.second);
}

class StampTest : public pc_test::DosTest {
 protected:
  std::optional<DosDateTime> now = DosDateTime{{1994, 5, 2}, hundredths(8, 0, 10)};
  void SetUp() override {
    dos.setClock([this] { return now; });
  }
  void setClock(int hour, int minute, int second) {
    now->hundredths = hundredths(hour, minute, second);
  }
  // A file that was there before the program ran, with a stamp of 2001.
  void oldFile(const std::string& name) {
    dir.write(name, "old");
    const auto old = pc::hostTimeOf({{2001, 9, 3}, hundredths(17, 30, 0)});
    ASSERT_TRUE(old);
    const std::timespec times[2] = {*old, *old};
    ASSERT_EQ(::utimensat(AT_FDCWD, (dir / name).c_str(), times, 0), 0);
  }
};

TEST_F(StampTest, AWrittenFileCarriesTheDosTimeOfItsCommitOrClose) {
  pc::DosFile f;
  ASSERT_EQ(dos.create("NEU.DAT", f), 0);
  setClock(9, 15, 20);
  ASSERT_EQ(f.write("abc", 3), 0);
  setClock(9, 16, 42);
  ASSERT_EQ(f.commit(), 0);
  setClock(9, 30, 0);  // nothing written since the commit: the close keeps its stamp
  ASSERT_EQ(f.close(), 0);
  EXPECT_EQ(listedStamp(dos, "NEU.DAT"), "1994-05-02 09:16:42");

  // A rename keeps the stamp, also over an existing file.
  oldFile("ALT.DAT");
  ASSERT_EQ(dos.rename("NEU.DAT", "ALT.DAT"), 0);
  EXPECT_EQ(listedStamp(dos, "ALT.DAT"), "1994-05-02 09:16:42");

  // Created and closed without a byte: cut to nothing, so stamped too.
  oldFile("LEER.DAT");
  setClock(10, 0, 0);
  ASSERT_EQ(dos.create("LEER.DAT", f), 0);
  ASSERT_EQ(f.close(), 0);
  EXPECT_EQ(listedStamp(dos, "LEER.DAT"), "1994-05-02 10:00:00");
}

TEST_F(StampTest, OnlyAFileThatWasChangedGetsANewStamp) {
  for (const char* name : {"LESEN.DAT", "OFFEN.DAT", "KURZ.DAT", "LINKS.DAT", "NACH.DAT"})
    oldFile(name);
  setClock(11, 11, 10);
  pc::DosFile f;
  ASSERT_EQ(dos.open("LESEN.DAT", OpenMode::ReadOnly, f), 0);
  char buffer[8];
  std::size_t got = 0;
  ASSERT_EQ(f.read(buffer, sizeof buffer, got), 0);
  ASSERT_EQ(f.close(), 0);
  ASSERT_EQ(dos.open("OFFEN.DAT", OpenMode::ReadWrite, f), 0);
  ASSERT_EQ(f.commit(), 0);
  ASSERT_EQ(f.close(), 0);
  EXPECT_EQ(listedStamp(dos, "LESEN.DAT"), "2001-09-03 17:30:00");
  EXPECT_EQ(listedStamp(dos, "OFFEN.DAT"), "2001-09-03 17:30:00");

  ASSERT_EQ(dos.open("KURZ.DAT", OpenMode::ReadWrite, f), 0);
  ASSERT_EQ(f.seek(1), 0);
  ASSERT_EQ(f.truncate(), 0);
  ASSERT_EQ(f.close(), 0);
  EXPECT_EQ(listedStamp(dos, "KURZ.DAT"), "1994-05-02 11:11:10");

  // A handle a program leaves open is closed as DOS closes it, and stamped then.
  {
    pc::DosFile left;
    ASSERT_EQ(dos.open("LINKS.DAT", OpenMode::WriteOnly, left), 0);
    ASSERT_EQ(left.write("x", 1), 0);
  }
  EXPECT_EQ(listedStamp(dos, "LINKS.DAT"), "1994-05-02 11:11:10");

  // A write that a fault plan fails changed nothing; the close that follows stamps nothing.
  plan("write:NACH.DAT=101");
  ASSERT_EQ(dos.open("NACH.DAT", OpenMode::ReadWrite, f), 0);
  EXPECT_EQ(f.write("y", 1), 101);
  ASSERT_EQ(f.close(), 0);
  EXPECT_EQ(listedStamp(dos, "NACH.DAT"), "2001-09-03 17:30:00");
}

TEST_F(StampTest, WithoutAnEmulatedClockTheHostStampOfTheWriteStays) {
  now.reset();  // DOS's time is the host's, as with the terminal display
  oldFile("HOST.DAT");
  std::timespec before{};
  std::timespec_get(&before, TIME_UTC);
  pc::DosFile f;
  ASSERT_EQ(dos.open("HOST.DAT", OpenMode::ReadWrite, f), 0);
  ASSERT_EQ(f.write("new", 3), 0);
  ASSERT_EQ(f.commit(), 0);
  ASSERT_EQ(f.close(), 0);
  struct stat st {};
  ASSERT_EQ(::stat((dir / "HOST.DAT").c_str(), &st), 0);
  // The host's file system may stamp with a coarser clock than timespec_get reads.
  EXPECT_GE(st.st_mtim.tv_sec + 1, before.tv_sec);
}

TEST(MachineStamps, TheMachineStampsWithPcDateAndPcClockAndTurnsTheDateAtMidnight) {
  pc_test::TempDir dir;
  pc_test::ScopedChdir cwd{dir.path()};
  pc::MachineSettings settings = pc_test::testSettings();
  settings.clockStartDate = {1999, 12, 31};
  settings.clockStartHundredths = hundredths(23, 59, 0);
  pc_test::TestMachine t(settings);
  const auto write = [&](const pc::Text& name) {
    pc::DosFile f;
    ASSERT_EQ(t.machine.dos.create(name, f), 0);
    ASSERT_EQ(f.write("z", 1), 0);
    ASSERT_EQ(f.close(), 0);
  };
  t.machine.delay(30 * 1000);
  write("ALT.DAT");
  t.machine.delay(62 * 1000);
  write("NEU.DAT");
  EXPECT_EQ(listedStamp(t.machine.dos, "ALT.DAT"), "1999-12-31 23:59:30");
  EXPECT_EQ(listedStamp(t.machine.dos, "NEU.DAT"), "2000-01-01 00:00:32");
  EXPECT_EQ(t.machine.timeOfDayHundredths(), hundredths(0, 0, 32));
}

}  // namespace
