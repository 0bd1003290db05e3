// Appending, defragmenting, Speichern unter and printing into a file on a file system that
// really runs full: a small tmpfs mounted over the test's directory in a mount namespace of
// the test's own, with 0, 1, 2, ... pages left free, until the command has room enough. Each
// time the program says so or ends with its fatal-error report, and the next start (with
// room made again) finds the files of before the command or of after it.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "tests/e2e/fixtures.h"
#include "tests/reliability/fault_loop.h"
#include "tests/reliability/writing_commands.h"
#include "tests/support/e2e.h"

namespace {

using e2e::Sandbox;
using reliability::Command;

constexpr int kTmpfsBytes = 1 << 20;
constexpr int kMostFreePages = 24;  // more than any of the commands below needs
const std::string kFiller = "FUELLER.BIN";

// The mount namespace is the test process's own from the first mount on (the programs it
// starts inherit it), so that no mount is seen outside and none outlives the process.
bool privateMountNamespace(std::string& why) {
  static int state = 0;  // 0 not tried, 1 done, -1 refused
  static std::string reason;
  if (state == 0) {
    if (::unshare(CLONE_NEWNS) != 0) {
      reason = std::string("unshare(CLONE_NEWNS): ") + std::strerror(errno);
    } else if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      reason = std::string("making / private: ") + std::strerror(errno);
    }
    state = reason.empty() ? 1 : -1;
  }
  why = reason;
  return state == 1;
}

// A tmpfs over the sandbox's directory for the lifetime of this object.
class SmallDisk {
 public:
  explicit SmallDisk(const Sandbox& box) : dir_(box.dir()) {
    const std::string options = "size=" + std::to_string(kTmpfsBytes);
    mounted_ = ::mount("spulwerk-test", dir_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
                       options.c_str()) == 0;
    if (!mounted_) error_ = std::string("mount tmpfs: ") + std::strerror(errno);
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  bool mounted() const { return mounted_; }
  const std::string& error() const { return error_; }

  std::uint64_t freePages() const {
    struct statvfs st {};
    if (::statvfs(dir_.c_str(), &st) != 0) return 0;
    return st.f_bavail;
  }
  std::uint64_t pageSize() const {
    struct statvfs st {};
    if (::statvfs(dir_.c_str(), &st) != 0) return 4096;
    return st.f_frsize;
  }

 private:
  std::string dir_;
  bool mounted_ = false;
  std::string error_;
};

// Runs the command on a disk with room for pages pages; true when it got done.
bool runOnFullDisk(const Command& command, const reliability::Expectations& e, int pages,
                   std::map<std::string, int>& outcomes) {
  const std::string context = command.name + " with " + std::to_string(pages) + " free pages";
  Sandbox side;  // for the screen log and the trace, which must not take the room
  Sandbox box;
  SmallDisk disk(box);
  EXPECT_TRUE(disk.mounted()) << disk.error();
  if (!disk.mounted()) return true;
  command.fixture(box);
  const std::uint64_t free = disk.freePages();
  EXPECT_GT(free, static_cast<std::uint64_t>(pages)) << context;
  box.writeFile(kFiller, std::string((free - pages) * disk.pageSize(), 'F'));
  EXPECT_EQ(disk.freePages(), static_cast<std::uint64_t>(pages)) << context;
  const e2e::RunResult r = reliability::runCommand(box, command, "", side.dir());
  // The user makes room; then the next start.
  ::unlink(box.path(kFiller).c_str());
  const std::string outcome = reliability::judgeRun(box, command, e, r, false, context);
  ++outcomes[outcome];
  return outcome.find("after") != std::string::npos && outcome.rfind("no message", 0) == 0;
}

class FullDisk : public testing::TestWithParam<std::string> {};

TEST_P(FullDisk, EachFreePageCountGivesAMessageOrTheFatalReportAndLosesNothing) {
  std::string why;
  if (!privateMountNamespace(why))
    GTEST_SKIP() << "no private mount namespace for a small tmpfs (" << why
                 << "); the file size limit stands in for a full disk in "
                    "PartialRecord.TheFileSizeLimitIsAWriteErrorNotTheEndOfTheProgram";
  Command command = reliability::writingCommand(GetParam());
  // Eight records, so that the appended film needs a page of its own; the last film deleted
  // and the first listed last, so that defragmenting has work to do.
  command.fixture = [](const Sandbox& box) {
    box.installRuntimeFiles();
    box.writeFile("FILME.DAT", fixtures::dataFile(7));
    box.writeFile("FILME.STR", fixtures::words({6, 2, 3, 4, 5, 6, 1}));
  };
  const reliability::Expectations e = reliability::expectationsOf(command);
  std::map<std::string, int> outcomes;
  int pages = 0;
  while (pages <= kMostFreePages && !runOnFullDisk(command, e, pages, outcomes)) ++pages;
  EXPECT_LE(pages, kMostFreePages) << command.name << " did not get done with room for "
                                   << kMostFreePages << " pages";
  EXPECT_GT(pages, 0) << command.name << " needs no room at all: the disk was not full";
  std::printf("[full disk] %s: done with %d free pages;", command.name.c_str(), pages);
  for (const auto& [outcome, n] : outcomes) std::printf(" %s %d;", outcome.c_str(), n);
  std::printf("\n");
}

INSTANTIATE_TEST_SUITE_P(Tmpfs, FullDisk,
                         testing::Values("AppendFilmF7", "Defragment", "SaveAs", "PrintIntoFile"),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
