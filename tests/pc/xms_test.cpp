// The emulated XMS driver: detection, BCD versions, the free-memory figures, allocation and
// handles, and moves that either move every byte or none.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "pc/faults.h"
#include "pc/xms.h"

namespace {

using pc::XmsDriver;
using pc::XmsMove;
using pc::XmsRegisters;

pc::MachineSettings withXms(bool present, std::uint32_t kb, int major = 3, int minor = 0) {
  pc::MachineSettings s;
  s.xmsPresent = present;
  s.xmsFreeKb = kb;
  s.xmsVersionMajor = major;
  s.xmsVersionMinor = minor;
  return s;
}

// The function number travels in AH, the high byte of AX, so function 0x08 is passed as 0x0800.
// The driver writes its results into the same registers.
XmsRegisters call(XmsDriver& driver, std::uint8_t function, std::uint16_t dx = 0) {
  XmsRegisters r;
  r.ax = static_cast<std::uint16_t>(function << 8);
  r.dx = dx;
  driver.call(r);
  return r;
}

// Function 0x0B also needs the move's description and the conventional memory, for which low
// stands. A move to handle 0 writes into low, hence the non-const reference.
XmsRegisters moveBetween(XmsDriver& driver, const XmsMove& move, std::vector<std::uint8_t>& low) {
  XmsRegisters r;
  r.ax = 0x0B00;
  driver.call(r, &move, low);
  return r;
}

struct Fixture {
  explicit Fixture(std::uint32_t kb, const std::string& faults = "") : driver(withXms(true, kb), plan) {
    std::string error;
    EXPECT_TRUE(plan.parse(faults, error)) << error;
  }
  // Must stay declared before driver: members are constructed in declaration order, and the
  // driver's constructor is given the plan. The faults are parsed only in the constructor body, so
  // the driver has to see what the plan receives after that.
  pc::FaultPlan plan;
  XmsDriver driver;
};

TEST(XmsDriver, TheMultiplexInterruptFindsTheDriverOnlyWhenOneIsInstalled) {
  pc::FaultPlan plan;
  XmsDriver present(withXms(true, 1000), plan);
  EXPECT_EQ(present.multiplexInstallCheck(), 0x80);
  EXPECT_TRUE(present.multiplexDriverEntry());
  // The size is the same as for the installed driver, so only the presence flag can make the
  // difference.
  XmsDriver absent(withXms(false, 1000), plan);
  EXPECT_NE(absent.multiplexInstallCheck(), 0x80);
  EXPECT_FALSE(absent.multiplexDriverEntry());
  const XmsRegisters r = call(absent, 0x08);
  EXPECT_EQ(r.ax, 0);
  EXPECT_EQ(r.bl(), pc::xms::kNotImplemented);
}

TEST(XmsDriver, VersionAndRevisionAreBcdWords) {
  struct Case {
    int major, minor;
    std::uint16_t word;
  };
  // Each decimal digit takes four bits: version 2.10 becomes 0x0210, where a plain binary minor
  // number would give 0x020A.
  for (const Case c : {Case{3, 0, 0x0300}, Case{2, 0, 0x0200}, Case{2, 10, 0x0210},
                       Case{1, 50, 0x0150}, Case{3, 95, 0x0395}}) {
    pc::FaultPlan plan;
    XmsDriver driver(withXms(true, 64, c.major, c.minor), plan);
    const XmsRegisters r = call(driver, 0x00);
    EXPECT_EQ(r.ax, c.word) << c.major << "." << c.minor;
    EXPECT_EQ(r.bx, c.word);
    EXPECT_EQ(r.dx, 0);
  }
}

TEST(XmsDriver, FreeMemoryIsReportedIn16BitsAndShrinksWithEachBlock) {
  // 4 * 1024 * 1024 KB does not fit in 16 bits, and its low word is zero; the figures must stop at
  // 0xFFFF instead of wrapping to 0.
  Fixture big(4 * 1024 * 1024);
  XmsRegisters r = call(big.driver, 0x08);
  EXPECT_EQ(r.ax, 0xFFFF);
  EXPECT_EQ(r.dx, 0xFFFF);

  Fixture f(1000);
  r = call(f.driver, 0x08);
  EXPECT_EQ(r.dx, 1000);
  r = call(f.driver, 0x09, 600);
  ASSERT_EQ(r.ax, 1);
  const std::uint16_t handle = r.dx;
  EXPECT_NE(handle, 0);
  EXPECT_EQ(call(f.driver, 0x08).dx, 400);
  // 1000 - 600 leaves 400 KB, so 401 is the smallest request that must fail.
  r = call(f.driver, 0x09, 401);
  EXPECT_EQ(r.ax, 0);
  EXPECT_EQ(r.bl(), pc::xms::kOutOfMemory);
  EXPECT_EQ(call(f.driver, 0x0A, handle).ax, 1);
  EXPECT_EQ(call(f.driver, 0x08).dx, 1000);
  r = call(f.driver, 0x0A, handle);  // freed twice
  EXPECT_EQ(r.ax, 0);
  EXPECT_EQ(r.bl(), pc::xms::kInvalidHandle);
  EXPECT_EQ(call(f.driver, 0x77).bl(), pc::xms::kNotImplemented);
}

TEST(XmsDriver, HandlesRunOutAfter32Blocks) {
  Fixture f(1000);
  // Blocks of one KB leave plenty of memory free, so the next request fails for want of a handle
  // and not of memory.
  for (int i = 0; i < XmsDriver::kHandles; ++i) ASSERT_EQ(call(f.driver, 0x09, 1).ax, 1) << i;
  const XmsRegisters r = call(f.driver, 0x09, 1);
  EXPECT_EQ(r.ax, 0);
  EXPECT_EQ(r.bl(), pc::xms::kOutOfHandles);
  EXPECT_EQ(f.driver.handlesInUse(), XmsDriver::kHandles);
}

TEST(XmsDriver, AMoveCarriesEveryByteThereAndBack) {
  Fixture f(100);
  const std::uint16_t handle = call(f.driver, 0x09, 100).dx;
  std::vector<std::uint8_t> low(968);
  // The pattern repeats only after 256 bytes, so a move shifted by a few bytes would show up in
  // the comparison.
  for (std::size_t i = 0; i < low.size(); ++i) low[i] = static_cast<std::uint8_t>(i * 7 + 1);
  XmsMove in{968, 0, 0, handle, 99 * 1024 - 968};  // the last bytes of the block
  ASSERT_EQ(moveBetween(f.driver, in, low).ax, 1);
  std::vector<std::uint8_t> back(968, 0xEE);
  // The fields are length, source handle and offset, then destination handle and offset. Handle 0
  // means conventional memory, so exchanging the two pairs turns the move round.
  XmsMove out{968, handle, 99 * 1024 - 968, 0, 0};
  ASSERT_EQ(moveBetween(f.driver, out, back).ax, 1);
  EXPECT_EQ(back, low);

  // Memory never written reads as zero.
  XmsMove untouched{968, handle, 0, 0, 0};
  // back still holds the pattern from the previous move, so the zeros must have been copied out of
  // the block.
  ASSERT_EQ(moveBetween(f.driver, untouched, back).ax, 1);
  EXPECT_EQ(back, std::vector<std::uint8_t>(968, 0));
}

TEST(XmsDriver, ARefusedMoveChangesNothing) {
  Fixture f(10);
  const std::uint16_t handle = call(f.driver, 0x09, 10).dx;
  std::vector<std::uint8_t> low(1000, 0x55);
  struct Case {
    const char* what;
    XmsMove move;
    std::uint8_t error;
  };
  // The limits are missed narrowly: 10 * 1024 - 966 + 968 ends two bytes past the block, and 40 +
  // 968 = 1008 passes the 1000 bytes of low. Handles 9 and 7 stand for ones that were not handed
  // out.
  const Case cases[] = {
      {"odd length", {967, 0, 0, handle, 0}, pc::xms::kInvalidLength},
      {"unknown source", {968, 9, 0, 0, 0}, pc::xms::kInvalidSourceHandle},
      {"source beyond the block", {968, handle, 10 * 1024 - 966, 0, 0},
       pc::xms::kInvalidSourceOffset},
      {"unknown destination", {968, 0, 0, 7, 0}, pc::xms::kInvalidDestinationHandle},
      {"destination beyond the block", {968, 0, 0, handle, 10 * 1024}, pc::xms::kInvalidDestinationOffset},
      {"conventional buffer too short", {968, handle, 0, 0, 40}, pc::xms::kInvalidDestinationOffset},
  };
  for (const Case& c : cases) {
    const XmsRegisters r = moveBetween(f.driver, c.move, low);
    EXPECT_EQ(r.ax, 0) << c.what;
    EXPECT_EQ(r.bl(), c.error) << c.what;
    EXPECT_EQ(low, std::vector<std::uint8_t>(1000, 0x55)) << c.what;
  }
}

TEST(XmsDriver, AnInjectedFaultFailsTheNthMoveWithItsCode) {
  // #2 picks the second move, and 169 is 0xA9, the code expected in BL. The moves before and after
  // it succeed.
  Fixture f(10, "xmsmove:*#2=169");
  const std::uint16_t handle = call(f.driver, 0x09, 10).dx;
  std::vector<std::uint8_t> low(968, 1);
  const XmsMove move{968, 0, 0, handle, 0};
  EXPECT_EQ(moveBetween(f.driver, move, low).ax, 1);
  const XmsRegisters second = moveBetween(f.driver, move, low);
  EXPECT_EQ(second.ax, 0);
  EXPECT_EQ(second.bl(), 0xA9);
  EXPECT_EQ(moveBetween(f.driver, move, low).ax, 1);
}

TEST(XmsDriver, AnInjectedCrashEndsTheProcessAtTheMove) {
  // The injected crash kills the process that makes the move, so it runs in a child and the parent
  // reads the signal from the wait status. A child that survives leaves through _exit(0), without
  // running the test program's own exit handling, and then fails the WIFSIGNALED check.
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    Fixture f(10, "xmsmove:*=crash");
    const std::uint16_t handle = call(f.driver, 0x09, 10).dx;
    std::vector<std::uint8_t> low(968, 1);
    moveBetween(f.driver, XmsMove{968, 0, 0, handle, 0}, low);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGKILL);
}

}  // namespace
