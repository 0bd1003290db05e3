// The headless display inside a machine: keys arrive when the program reads, time is virtual,
// the script's end ends the program, screens go to the log.
#include <gtest/gtest.h>

#include "pc/headless_display.h"
#include "pc/machine.h"
#include "tests/support/e2e.h"
#include "tests/support/headless_machine.h"

namespace {

using testing_support::ProgramEnded;

// A machine whose headless display logs into a sandbox.
struct LoggedMachine {
  // Ending the program throws ProgramEnded instead of leaving the process, so a test can catch the
  // exit code and then read the log.
  explicit LoggedMachine(const std::string& script) {
    pc::MachineSettings settings;
    settings.display = pc::DisplayKind::Headless;
    settings.keyScript = script;
    settings.screenLogPath = sandbox.path("screen.log");
    settings.statePath = sandbox.path("pc-state");
    machine = std::make_unique<pc::Machine>(settings, std::vector<pc::Text>{});
    machine->setProcessEnd([](int code) { throw ProgramEnded{code}; });
  }
  // Reads the log afresh on every call, so it can be used while the program is still running.
  // Before the first screen there may be no file, which counts as no screens.
  std::vector<e2e::Snapshot> screens() const {
    return sandbox.exists("screen.log") ? e2e::parseScreenLog(sandbox.readFile("screen.log"))
                                        : std::vector<e2e::Snapshot>{};
  }
  pc::HeadlessDisplay& display() { return dynamic_cast<pc::HeadlessDisplay&>(machine->display()); }

  // Declared before the machine and so destroyed after it: the directory with the log and state is
  // still there while the machine shuts down.
  e2e::Sandbox sandbox;
  std::unique_ptr<pc::Machine> machine;
};

// Returns -1 when run comes back normally, which no test here expects as an exit code.
int exitCodeOf(const std::function<void()>& run) {
  try {
    run();
  } catch (const ProgramEnded& end) {
    return end.exitCode;
  }
  return -1;
}

TEST(HeadlessDisplay, KeysArriveInScriptOrder) {
  auto m = testing_support::makeHeadlessMachine("ab<F1><Enter>\"\xc3\xa4\"");
  EXPECT_EQ(m->readKey(), 'a');
  EXPECT_EQ(m->readKey(), 'b');
  // A function key takes two reads, first 0 and then its scan code, 3B for F1. The umlaut is two
  // bytes of UTF-8 in the script but arrives as the single CP437 code 84.
  EXPECT_EQ(m->readKey(), 0);
  EXPECT_EQ(m->readKey(), 0x3B);
  EXPECT_EQ(m->readKey(), 13);
  EXPECT_EQ(m->readKey(), 0x84);
}

TEST(HeadlessDisplay, KeysPassThroughTheKeyboardInterrupt) {
  auto m = testing_support::makeHeadlessMachine("x y");
  // A handler like the screen saver's: it swallows the first key after idling.
  bool swallow = true;
  // The saved handler is what puts a key where readKey finds it. Returning without calling it
  // drops the key, so "x" vanishes and the first read gives "y".
  const pc::InterruptHandler bios = m->vector(0x09);
  m->setVector(0x09, [&] {
    if (swallow && m->currentHardwareKey()) {
      swallow = false;
      return;
    }
    bios();
  });
  EXPECT_EQ(m->readKey(), 'y');
}

// The script moves on only when the program reads. The snap stands before "b", so it runs at the
// second read: it has "Mitte", written before that read, but not "Schluss", written after it. The
// third read finds the script used up and ends the program. Snapshots count columns and rows from
// 1, so row 1 of the video is row 2 here.
TEST(HeadlessDisplay, ScriptEndEndsTheProgramWith250AndLogsTheEnd) {
  LoggedMachine m("a <snap first> b");
  m.machine->video.writeString(0, 0, 0, "Anfang", 0x07);
  EXPECT_EQ(m.machine->readKey(), 'a');
  m.machine->video.writeString(0, 1, 0, "Mitte", 0x07);
  EXPECT_EQ(m.machine->readKey(), 'b');
  m.machine->video.writeString(0, 2, 0, "Schluss", 0x07);
  EXPECT_EQ(exitCodeOf([&] { m.machine->readKey(); }), 250);
  const auto screens = m.screens();
  ASSERT_EQ(screens.size(), 2u);
  EXPECT_EQ(screens[0].label, "first");
  EXPECT_EQ(screens[0].text(1, 2, 5), "Mitte");
  EXPECT_EQ(screens[0].text(1, 3, 7), "       ") << "the snap runs when b is read";
  EXPECT_EQ(screens[1].label, "end");
  EXPECT_EQ(screens[1].exitCode, 250);
  EXPECT_EQ(screens[1].text(1, 3, 7), "Schluss");
}

TEST(HeadlessDisplay, ProgramEndIsLoggedOnce) {
  LoggedMachine m("");
  EXPECT_EQ(exitCodeOf([&] { m.machine->halt(3); }), 3);
  // A second finish with the same code must not add another entry to the log.
  m.machine->display().finish(*m.machine, 3);
  const auto screens = m.screens();
  ASSERT_EQ(screens.size(), 1u);
  EXPECT_EQ(screens[0].exitCode, 3);
  EXPECT_TRUE(m.display().finished());
}

// Ticks follow from the total virtual time: 1000 ms give 18.2, so 18 ticks, and 6000 ms give
// 109.2, so 109. The handler calls the BIOS one first, which keeps the BIOS count in step with its
// own.
TEST(HeadlessDisplay, WaitLetsVirtualTimePassWithTimerTicks) {
  auto m = testing_support::makeHeadlessMachine("<wait 1000> a <wait 5000> b");
  int ticks = 0;
  const pc::InterruptHandler bios = m->vector(0x08);
  m->setVector(0x08, [&] {
    bios();
    ++ticks;
  });
  EXPECT_EQ(m->readKey(), 'a');
  EXPECT_EQ(m->nowMs(), 1000u);
  EXPECT_EQ(ticks, 18);  // 18.2 per second
  EXPECT_EQ(m->readKey(), 'b');
  EXPECT_EQ(m->nowMs(), 6000u);
  EXPECT_EQ(ticks, 109);
  EXPECT_EQ(m->biosTickCount(), 109u);
}

TEST(HeadlessDisplay, TicksOfAWaitComeBeforeTheNextSnap) {
  LoggedMachine m("<wait 2000> <snap later> a");
  int ticks = 0;
  // Replaces the timer handler and writes the running count on the screen. 2000 ms are 36.4 ticks,
  // so the snap must show 36; a lower number would mean it was taken before the wait was over.
  m.machine->setVector(0x08, [&] { m.machine->video.writeString(0, 0, 0, std::to_string(++ticks), 0x07); });
  EXPECT_EQ(m.machine->readKey(), 'a');
  ASSERT_FALSE(m.screens().empty());
  EXPECT_EQ(m.screens()[0].text(1, 1, 2), "36");
}

TEST(HeadlessDisplay, DelayTakesNoRealTime) {
  auto m = testing_support::makeHeadlessMachine("");
  m->delay(6000);
  m->delay(40000);
  EXPECT_EQ(m->nowMs(), 46000u);
  EXPECT_EQ(m->biosTickCount(), 837u);  // 46 s of 18.2 ticks
}

// The count starts after the read of "a": two tests find nothing, the third makes "b" available,
// and the read then takes it.
TEST(HeadlessDisplay, PollDeliversAtTheNthTest) {
  auto m = testing_support::makeHeadlessMachine("a <poll 3> b");
  EXPECT_EQ(m->readKey(), 'a');
  EXPECT_FALSE(m->keyPressed());
  EXPECT_FALSE(m->keyPressed());
  EXPECT_TRUE(m->keyPressed());
  EXPECT_EQ(m->readKey(), 'b');
}

// A program that reads before the fifth test gets "b" at once instead of waiting for tests that
// never come. What is left of the count must not pass to "c".
TEST(HeadlessDisplay, PollGivesWayToAnEarlierRead) {
  auto m = testing_support::makeHeadlessMachine("a <poll 5> b c");
  EXPECT_EQ(m->readKey(), 'a');
  EXPECT_FALSE(m->keyPressed());
  EXPECT_EQ(m->readKey(), 'b');
  EXPECT_FALSE(m->keyPressed()) << "c has no <poll>: it waits for a read";
  EXPECT_EQ(m->readKey(), 'c');
}

// The snap between the poll and the key runs with the test that delivers the key, so it shows the
// text written after the first test. The program has not ended, so the log has this one screen and
// no "end".
TEST(HeadlessDisplay, PollAtTheStartCountsFromTheFirstTest) {
  LoggedMachine m("<poll 2> <snap at-test> <Esc>");
  EXPECT_FALSE(m.machine->keyPressed());
  m.machine->video.writeString(0, 0, 0, "Suche", 0x07);
  EXPECT_TRUE(m.machine->keyPressed());
  EXPECT_EQ(m.machine->readKey(), 27);
  ASSERT_EQ(m.screens().size(), 1u);
  EXPECT_EQ(m.screens()[0].text(1, 1, 5), "Suche");
}

TEST(HeadlessDisplay, TestsWithoutPollSeeNoKey) {
  auto m = testing_support::makeHeadlessMachine("a");
  // Testing alone does not move the script on, however often it happens; the key is still there
  // for the read.
  for (int i = 0; i < 100; ++i) EXPECT_FALSE(m->keyPressed());
  EXPECT_EQ(m->readKey(), 'a');
}

TEST(HeadlessDisplay, PrinterSwitchesReachTheHook) {
  auto m = testing_support::makeHeadlessMachine("<printer offline> a <printer paperout> b");
  auto& display = dynamic_cast<pc::HeadlessDisplay&>(m->display());
  // Switches take effect in script order with the reads: before "a" is read there is no state at
  // all, not a default one.
  EXPECT_FALSE(display.printerState().has_value());
  EXPECT_EQ(m->readKey(), 'a');
  EXPECT_EQ(display.printerState(), pc::PrinterState::Offline);
  std::vector<pc::PrinterState> seen;
  display.setPrinterSwitch([&](pc::PrinterState s) { seen.push_back(s); });
  // Installing the hook calls it at once with the state set earlier; the read of "b" then adds the
  // second entry.
  EXPECT_EQ(seen, std::vector<pc::PrinterState>{pc::PrinterState::Offline})
      << "a hook installed late learns the current state";
  EXPECT_EQ(m->readKey(), 'b');
  EXPECT_EQ(seen, (std::vector<pc::PrinterState>{pc::PrinterState::Offline, pc::PrinterState::PaperOut}));
}

TEST(HeadlessDisplay, SnapsAreNumberedAndShowTheVisiblePage) {
  LoggedMachine m("<snap one> <snap two> x");
  m.machine->video.writeString(1, 0, 0, "Bildschirmschoner", 0x0E);
  m.machine->video.setActivePage(1);
  EXPECT_EQ(m.machine->readKey(), 'x');
  const std::string log = m.sandbox.readFile("screen.log");
  // Position 0 is the only place rfind may match here, so this checks that the log starts with the
  // first heading.
  EXPECT_EQ(log.rfind("=== screen 1 one ===\n", 0), 0u);
  EXPECT_NE(log.find("=== screen 2 two ===\n"), std::string::npos);
  const auto screens = m.screens();
  ASSERT_EQ(screens.size(), 2u);
  EXPECT_EQ(screens[1].page, 1);
  EXPECT_EQ(screens[1].text(1, 1, 17), "Bildschirmschoner");
  EXPECT_EQ(screens[1].attr(1, 1), 0x0E);
}

TEST(HeadlessDisplay, UnwritableLogDoesNotStopTheProgram) {
  pc::MachineSettings settings;
  settings.display = pc::DisplayKind::Headless;
  settings.keyScript = "<snap a> q";
  // The directory doesn't exist, so opening the log fails.
  settings.screenLogPath = "/nonexistent-dir/screen.log";
  e2e::Sandbox sandbox;
  settings.statePath = sandbox.path("pc-state");
  pc::Machine machine(settings, {});
  machine.setProcessEnd([](int code) { throw ProgramEnded{code}; });
  // Capturing starts after the machine is built, so the message has to come from the read that
  // runs the snap.
  testing::internal::CaptureStderr();
  EXPECT_EQ(machine.readKey(), 'q');
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("/nonexistent-dir/screen.log"), std::string::npos);
}

TEST(HeadlessDisplay, ScriptProblemsAreReported) {
  // Here capturing must start before the machine is made, because the script's problems are
  // reported during that call. The unknown item is skipped and the "a" after it still arrives.
  testing::internal::CaptureStderr();
  auto m = testing_support::makeHeadlessMachine("<Nonsense> a");
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("<Nonsense>"), std::string::npos);
  EXPECT_EQ(m->readKey(), 'a');
}

}  // namespace
