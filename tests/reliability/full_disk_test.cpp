// Appending, defragmenting, Speichern unter and printing into a file on a file system that
// really runs full: a small tmpfs mounted over the test's directory in a mount namespace of
// the test's own, with 0, 1, 2, ... pages left free, until the command has room enough (where
// no such namespace can be had, the file size limit with 0, 1, 2, ... KB per file). Each
// time the program says so or ends with its fatal-error report, and the next start (with
// room made again) finds the files of before the command or of after it.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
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

// How the disk runs full: a small tmpfs (where a private mount namespace can be had), or else
// the file size limit, which fails every write beyond a file's first bytes as a full disk
// would (the screen log then goes through a pipe, which the limit does not touch).
enum class FullDiskKind { Tmpfs, FileSizeLimit };
constexpr std::uint64_t kLimitStep = 1024;  // bytes of room more per run with the limit

// Sets RLIMIT_FSIZE for the programs this process starts while it lives.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(std::uint64_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &before_);
    rlimit limit = before_;
    limit.rlim_cur = bytes;
    set_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
  }
  ~FileSizeLimit() {
    if (set_) ::setrlimit(RLIMIT_FSIZE, &before_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  bool set() const { return set_; }

 private:
  rlimit before_{};
  bool set_ = false;
};

// Runs the command with room for step pages (tmpfs) or step kLimitStep bytes per file (the
// limit); true when it got done.
bool runOnFullDisk(FullDiskKind kind, const Command& command, const reliability::Expectations& e,
                   int step, std::map<std::string, int>& outcomes) {
  const std::string context = command.name + " with room for " + std::to_string(step) +
                              (kind == FullDiskKind::Tmpfs ? " pages" : " KB per file");
  Sandbox side;  // for the screen log and the trace, which must not take the room
  Sandbox box;
  e2e::RunResult r;
  if (kind == FullDiskKind::Tmpfs) {
    SmallDisk disk(box);
    EXPECT_TRUE(disk.mounted()) << disk.error();
    if (!disk.mounted()) return true;
    command.fixture(box);
    const std::uint64_t free = disk.freePages();
    EXPECT_GT(free, static_cast<std::uint64_t>(step)) << context;
    box.writeFile(kFiller, std::string((free - step) * disk.pageSize(), 'F'));
    EXPECT_EQ(disk.freePages(), static_cast<std::uint64_t>(step)) << context;
    r = reliability::runCommand(box, command, "", side.path("screen.log"), side.path("trace"));
    // The user makes room; then the next start, with the disk still there.
    ::unlink(box.path(kFiller).c_str());
    const std::string outcome = reliability::judgeRun(box, command, e, r, false, context);
    ++outcomes[outcome];
    return outcome.find("after") != std::string::npos && outcome.rfind("no message", 0) == 0;
  }
  command.fixture(box);
  {
    FileSizeLimit limit(step * kLimitStep);
    EXPECT_TRUE(limit.set()) << context;
    r = reliability::runCommand(box, command, "", "/dev/stdout", "/dev/null");
  }
  const std::string outcome = reliability::judgeRun(box, command, e, r, false, context);
  ++outcomes[outcome];
  return outcome.find("after") != std::string::npos && outcome.rfind("no message", 0) == 0;
}

class FullDisk : public testing::TestWithParam<std::string> {};

TEST_P(FullDisk, EachStepOfRoomGivesAMessageOrTheFatalReportAndLosesNothing) {
  std::string why;
  const FullDiskKind kind =
      privateMountNamespace(why) ? FullDiskKind::Tmpfs : FullDiskKind::FileSizeLimit;
  if (kind == FullDiskKind::FileSizeLimit) {
    rlimit current{};
    if (::getrlimit(RLIMIT_FSIZE, &current) != 0)
      GTEST_SKIP() << "no private mount namespace (" << why << ") and no file size limit";
    std::printf("[full disk] no small tmpfs (%s): the file size limit stands in\n", why.c_str());
  }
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
  const int mostSteps = kind == FullDiskKind::Tmpfs ? kMostFreePages : 64;
  int step = 0;
  while (step <= mostSteps && !runOnFullDisk(kind, command, e, step, outcomes)) ++step;
  EXPECT_LE(step, mostSteps) << command.name << " did not get done with the most room given";
  EXPECT_GT(step, 0) << command.name << " needs no room at all: the disk was not full";
  std::printf("[full disk] %s: done with room for %d %s;", command.name.c_str(), step,
              kind == FullDiskKind::Tmpfs ? "pages" : "KB per file");
  for (const auto& [outcome, n] : outcomes) std::printf(" %s %d;", outcome.c_str(), n);
  std::printf("\n");
}

INSTANTIATE_TEST_SUITE_P(FillingUp, FullDisk,
                         testing::Values("AppendFilmF7", "Defragment", "SaveAs", "PrintIntoFile"),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
