/*
 * Checks fault plans first alone, then under the DOS file layer. A plan is parsed from rules made
 * of an operation, a name mask, an optional count and an outcome; check() answers 0 or the error
 * to inject, and the file layer asks it before the operation is carried out. The outcomes crash
 * and stop end or halt the calling process, so those tests make the file calls in a forked child,
 * and the parent then looks at the wait status and the disk.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <string>

#include "dos_fixture.h"
#include "temp_dir.h"

namespace {

using pc::FileOp;
using pc::OpenMode;
using pc_test::DosTest;
namespace dos = pc::dos;

TEST(FaultPlanParse, AcceptsTheDocumentedForms) {
  // Blanks around the parts, either case, commas or semicolons between rules, a trailing separator
  // and an empty plan are all accepted.
  for (const char* ruleText : {"", "write:*.STR#3=101", "write:*.STR#3=101;create:Temporar.$$$=5",
                           " Commit : demo.dat = 101 , rename:*=crash ;", "READ:*#1=100",
                           "find:*.DAT=152", "rename:*.$ST#1=stop"}) {
    pc::FaultPlan plan;
    std::string error;
    EXPECT_TRUE(plan.parse(ruleText, error)) << ruleText << ": " << error;
  }
}

TEST(FaultPlanParse, RefusesMalformedRulesWithAReasonAndInjectsNothing) {
  // Counts start at 1 and error codes run from 1 to 255. In the last text the first rule is good,
  // yet the broken second one leaves the plan empty.
  for (const char* ruleText : {"write", "write:*.STR", "write=101", "scribble:*=5", "write:=5",
                           "write:*#0=5", "write:*#x=5", "write:*=0", "write:*=256",
                           "write:*=boom", "write:*.STR=101;open"}) {
    pc::FaultPlan plan;
    std::string error;
    EXPECT_FALSE(plan.parse(ruleText, error)) << ruleText;
    EXPECT_FALSE(error.empty()) << ruleText;
    EXPECT_TRUE(plan.empty()) << ruleText;
  }
}

TEST(FaultPlanCheck, TheNthMatchingOperationFailsOnceAndOthersPass) {
  pc::FaultPlan plan;
  std::string error;
  ASSERT_TRUE(plan.parse("write:*.STR#3=101", error));
  EXPECT_EQ(plan.check(FileOp::Write, "DEMO.STR"), 0);
  EXPECT_EQ(plan.check(FileOp::Write, "DEMO.DAT"), 0);  // another file: not counted
  EXPECT_EQ(plan.check(FileOp::Read, "DEMO.STR"), 0);   // another operation: not counted
  EXPECT_EQ(plan.check(FileOp::Write, "demo.str"), 0);
  // The count belongs to the rule, not to a file: DEMO.STR, demo.str and OTHER.STR make three.
  EXPECT_EQ(plan.check(FileOp::Write, "OTHER.STR"), 101);
  EXPECT_EQ(plan.check(FileOp::Write, "DEMO.STR"), 0);
}

TEST(FaultPlanCheck, WithoutACountEveryMatchFailsAndRulesCountOnTheirOwn) {
  pc::FaultPlan plan;
  std::string error;
  ASSERT_TRUE(plan.parse("open:SPULWERK.HLP=5;open:*#2=152", error));
  EXPECT_EQ(plan.check(FileOp::Open, "SPULWERK.HLP"), 5);
  EXPECT_EQ(plan.check(FileOp::Open, "spulwerk.hlp"), 5);  // the second open: rule 1 decides
  // Rule 2 has counted both opens before, so this is its third; had it missed one of them, X would
  // fail with 152.
  EXPECT_EQ(plan.check(FileOp::Open, "X"), 0);
}

TEST(FaultPlanCheck, RenameRulesMatchEitherName) {
  pc::FaultPlan plan;
  std::string error;
  ASSERT_TRUE(plan.parse("rename:*.STR=5", error));
  EXPECT_EQ(plan.check(FileOp::Rename, "DEMO.$ST", "DEMO.STR"), 5);
  EXPECT_EQ(plan.check(FileOp::Rename, "DEMO.STR", "DEMO.OLD"), 5);
  EXPECT_EQ(plan.check(FileOp::Rename, "Temporar.$$$", "DEMO.DAT"), 0);
}

TEST(FaultPlanCheck, AStarOperationCountsEveryFileOperationButNoXmsMove) {
  pc::FaultPlan plan;
  std::string error;
  ASSERT_TRUE(plan.parse("*:*#3=101", error)) << error;
  EXPECT_EQ(plan.check(FileOp::Open, "DEMO.DAT"), 0);
  EXPECT_EQ(plan.check(FileOp::XmsMove, "XMS"), 0);
  EXPECT_EQ(plan.check(FileOp::Read, "DEMO.DAT"), 0);
  EXPECT_EQ(plan.check(FileOp::XmsMove, "XMS"), 0);
  // Third after the open and the read; the XMS moves fit the mask * but do not count.
  EXPECT_EQ(plan.check(FileOp::Rename, "DEMO.$ST", "DEMO.STR"), 101);
  EXPECT_EQ(plan.check(FileOp::Write, "DEMO.DAT"), 0);
}

TEST(FaultPlanTrace, EveryFileOperationIsAppendedAsALineBeforeItHappens) {
  pc_test::TempDir dir;
  const std::string path = dir.path() + "/trace";
  {
    pc::FaultPlan plan;
    std::string error;
    ASSERT_TRUE(plan.parse("write:*#1=101", error));
    ASSERT_TRUE(plan.traceTo(path));
    plan.check(FileOp::Open, "DEMO.DAT");
    plan.check(FileOp::XmsMove, "XMS");
    EXPECT_EQ(plan.check(FileOp::Write, "DEMO.DAT"), 101);  // a failing one is traced too
    plan.check(FileOp::Rename, "DEMO.$ST", "DEMO.STR");
  }
  std::string text;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    char buffer[256];
    text.assign(buffer, std::fread(buffer, 1, sizeof buffer, f));
    std::fclose(f);
  }
  EXPECT_EQ(text, "open DEMO.DAT\nwrite DEMO.DAT\nrename DEMO.$ST DEMO.STR\n");
}

TEST_F(DosTest, TheThirdWriteToAControlFileFailsWith101) {
  plan("write:*.STR#3=101");
  pc::DosFile control, data;
  ASSERT_EQ(dos.create("DEMO.STR", control), 0);
  ASSERT_EQ(dos.create("DEMO.DAT", data), 0);
  EXPECT_EQ(control.write("\x01\x00", 2), 0);
  EXPECT_EQ(data.write("record", 6), 0);
  EXPECT_EQ(control.write("\x01\x00", 2), 0);
  EXPECT_EQ(control.write("\x02\x00", 2), dos::kDiskWriteError);
  EXPECT_EQ(control.write("\x03\x00", 2), 0);
  ASSERT_EQ(control.close(), 0);
  // The failed write left no bytes behind, so 3 follows the second 1; the length 6 keeps the zero
  // bytes in the string.
  EXPECT_EQ(dir.read("DEMO.STR"), std::string("\x01\x00\x01\x00\x03\x00", 6));
}

TEST_F(DosTest, EveryKindOfOperationConsultsThePlanWithTheBareFileName) {
  dir.makeDirectory("SUB");
  // Rules name bare files, so X.DAT also covers SUB\X.DAT; with no rule against creating X.DAT,
  // the file exists for the operations that follow.
  plan("open:X.DAT=2;create:Temporar.$$$=5;seek:X.DAT=156;truncate:X.DAT=101;commit:X.DAT=101;"
       "close:X.DAT=101;remove:X.DAT=5;read:X.DAT=100;rename:Y.DAT=5");
  pc::DosFile f;
  EXPECT_EQ(dos.create("SUB\\Temporar.$$$", f), dos::kAccessDenied);
  EXPECT_FALSE(dir.exists("SUB/Temporar.$$$"));
  ASSERT_EQ(dos.create("SUB\\X.DAT", f), 0);
  EXPECT_EQ(f.seek(1), 156);
  EXPECT_EQ(f.truncate(), 101);
  EXPECT_EQ(f.commit(), 101);
  char c;
  std::size_t got;
  EXPECT_EQ(f.read(&c, 1, got), 100);
  EXPECT_EQ(f.close(), 101);
  EXPECT_FALSE(f.isOpen());  // the handle is gone all the same
  EXPECT_EQ(dos.open("sub/x.dat", OpenMode::ReadOnly, f), dos::kFileNotFound);
  EXPECT_EQ(dos.remove("SUB\\X.DAT"), dos::kAccessDenied);
  EXPECT_EQ(dos.rename("SUB\\X.DAT", "SUB\\Y.DAT"), dos::kAccessDenied);
  // No rule names a directory sync, yet it fails with 101, so it passes the plan as an operation
  // that one of the 101 rules covers.
  EXPECT_EQ(dos.syncDirectoryOf("SUB\\X.DAT"), 101);
  EXPECT_TRUE(dir.exists("SUB/X.DAT"));
}

// Runs body in a child process; returns its wait status.
int inChild(const std::function<void()>& body) {
  const pid_t child = ::fork();
  if (child == 0) {
    // The child leaves through _exit right after body, without exit handlers and without going on
    // into the remaining tests.
    body();
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return status;
}

TEST_F(DosTest, CrashEndsTheProcessBeforeTheOperation) {
  // fork copies the plan, so counts made in a child do not change the parent's.
  plan("create:NEW.DAT=crash;write:OLD.STR#2=crash");
  const int createStatus = inChild([&] {
    pc::DosFile f;
    dos.create("NEW.DAT", f);
  });
  ASSERT_TRUE(WIFSIGNALED(createStatus));
  EXPECT_EQ(WTERMSIG(createStatus), SIGKILL);
  EXPECT_FALSE(dir.exists("NEW.DAT"));

  const int writeStatus = inChild([&] {
    pc::DosFile f;
    if (dos.create("OLD.STR", f) != 0) ::_exit(3);
    f.write("first", 5);
    f.write("second", 6);
  });
  ASSERT_TRUE(WIFSIGNALED(writeStatus));
  EXPECT_EQ(WTERMSIG(writeStatus), SIGKILL);
  // The first write survives SIGKILL because its bytes had already left the process when write
  // returned.
  EXPECT_EQ(dir.read("OLD.STR"), "first");
}

TEST_F(DosTest, StopHaltsTheProcessBeforeTheOperationUntilItIsContinued) {
  plan("write:OLD.STR#2=stop");
  // inChild would not do: its waitpid does not report a stopped child, so the test would hang.
  const pid_t child = ::fork();
  if (child == 0) {
    pc::DosFile f;
    if (dos.create("OLD.STR", f) != 0) ::_exit(3);
    f.write("first", 5);
    f.write("second", 6);
    ::_exit(f.close() == 0 ? 0 : 4);
  }
  int status = 0;
  // WUNTRACED makes waitpid return when the child halts, not just when it ends.
  ASSERT_EQ(::waitpid(child, &status, WUNTRACED), child);
  ASSERT_TRUE(WIFSTOPPED(status));
  EXPECT_EQ(dir.read("OLD.STR"), "first");
  ::kill(child, SIGCONT);
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  // 3 would mean a failed create, 4 a failed close.
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(dir.read("OLD.STR"), "firstsecond");
}

}  // namespace
