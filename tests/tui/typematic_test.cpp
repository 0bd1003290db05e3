// The typematic command through the keyboard controller's ports.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <vector>

#include "tests/tui/tui_fixture.h"
#include "tui/typematic.h"

namespace {

// A controller that answers from a list, and can be slow or dead.
struct FakePorts {
  std::deque<std::uint8_t> answers;  // one per byte written; missing answers are ACKs
  bool inputAlwaysFull = false;
  bool neverAnswers = false;
  std::uint32_t pollsBeforeAnswer = 0;  // status reads after a write before output is full

  // Bytes in the order they were sent, repeats included, so the tests can check retries as well as
  // contents.
  std::vector<std::uint8_t> written;
  std::uint32_t statusReads = 0;
  bool answerPending = false;
  // Status reads since the latest write; a new write starts the delay again.
  std::uint32_t sinceWrite = 0;

  // Imitates the controller's status byte: 0x02 means that it cannot take a byte yet, 0x01 that an
  // answer is ready to be read.
  std::uint8_t readStatus() {
    ++statusReads;
    if (inputAlwaysFull) return 0x02;
    if (!answerPending || neverAnswers) return 0x00;
    // The read is counted before the comparison: with a delay of 0 the first read reports the
    // answer, with 60000 the 60001st does.
    return ++sinceWrite > pollsBeforeAnswer ? 0x01 : 0x00;
  }
  void writeData(std::uint8_t byte) {
    written.push_back(byte);
    answerPending = true;
    sinceWrite = 0;
  }
  std::uint8_t readData() {
    answerPending = false;
    if (answers.empty()) return 0xFA;
    const std::uint8_t a = answers.front();
    answers.pop_front();
    return a;
  }
};

// The keyboard's request to send the byte again; 0xFA is its acknowledgement.
constexpr std::uint8_t kNak = 0xFE;

TEST(Typematic, BothBytesAcknowledged) {
  FakePorts ports;
  EXPECT_TRUE(tui::sendTypematic(ports, 0x00));
  EXPECT_EQ(ports.written, (std::vector<std::uint8_t>{0xF3, 0x00}));
}

// The command 0xF3 and its argument have three attempts each. In the second case the command uses
// up all three, and the argument still goes out.
TEST(Typematic, RefusedBytesAreSentAgainAtMostThreeTimes) {
  struct Case {
    std::deque<std::uint8_t> answers;
    bool result;
    std::vector<std::uint8_t> written;
  };
  const std::vector<Case> cases = {
      {{kNak, kNak, kNak}, false, {0xF3, 0xF3, 0xF3}},          // the argument never follows
      {{kNak, kNak, 0xFA, 0xFA}, true, {0xF3, 0xF3, 0xF3, 0x2B}},
      {{0xFA, kNak, kNak, kNak}, false, {0xF3, 0x2B, 0x2B, 0x2B}},
      {{0xFA, kNak, 0xFA}, true, {0xF3, 0x2B, 0x2B}},
  };
  for (const Case& c : cases) {
    FakePorts ports;
    ports.answers = c.answers;
    EXPECT_EQ(tui::sendTypematic(ports, 0x2B), c.result);
    EXPECT_EQ(ports.written, c.written);
  }
}

// With a full input nothing may be written. The silent controller accepts the command, but running
// out of polls ends the attempt: 0xF3 is written once and not repeated, unlike after a refusal.
TEST(Typematic, DeadControllerGivesUpAfter65536Polls) {
  FakePorts full;
  full.inputAlwaysFull = true;
  EXPECT_FALSE(tui::sendTypematic(full, 0));
  EXPECT_TRUE(full.written.empty());
  EXPECT_EQ(full.statusReads, 65536u);

  FakePorts silent;
  silent.neverAnswers = true;
  EXPECT_FALSE(tui::sendTypematic(silent, 0));
  EXPECT_EQ(silent.written, (std::vector<std::uint8_t>{0xF3}));
  EXPECT_EQ(silent.statusReads, 65536u);
}

TEST(Typematic, EachByteHasItsOwnPollBudget) {
  FakePorts slow;
  slow.pollsBeforeAnswer = 60000;  // together above 65536, each below it
  EXPECT_TRUE(tui::sendTypematic(slow, 0x1F));
  EXPECT_EQ(slow.written, (std::vector<std::uint8_t>{0xF3, 0x1F}));

  FakePorts tooSlow;
  // The answer would show on read 65537, one more than the polls allow.
  tooSlow.pollsBeforeAnswer = 65536;
  EXPECT_FALSE(tui::sendTypematic(tooSlow, 0x1F));
}

// Uses the emulated machine instead of the fake, so the byte has to travel through its real port
// handling to the keyboard controller.
TEST(Typematic, ScreenSetsTheEmulatedKeyboardsRate) {
  tui_test::Tui t("");
  EXPECT_TRUE(t.screen.setKeyRepeat(0));
  EXPECT_EQ(t.machine.keyboardController.typematicByte(), 0);
}

}  // namespace
