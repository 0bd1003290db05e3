/*
 * Checks a key's way to the program: first the sixteen-key ring and the keyboard controller on
 * their own, then readKey, keyPressed, pushKey and flushKeys on a whole machine. An extended key
 * is one keystroke with character 0 but takes two reads, so a program can stop halfway through it,
 * and both reading and flushing have to respect that.
 */
#include <gtest/gtest.h>

#include "pc/keyboard.h"
#include "test_machine.h"

namespace {

using pc_test::ProgramEnd;
using pc_test::TestMachine;

TEST(KeyboardBuffer, HoldsSixteenKeysInOrderAndRefusesTheSeventeenth) {
  pc::KeyboardBuffer buffer;
  for (int i = 0; i < pc::KeyboardBuffer::kCapacity; ++i)
    ASSERT_TRUE(buffer.push({static_cast<std::uint8_t>('a' + i), 0x10}));
  EXPECT_FALSE(buffer.push({'!', 0x02}));
  EXPECT_EQ(buffer.size(), 16);
  EXPECT_EQ(buffer.peek()->character, 'a');
  for (int i = 0; i < 16; ++i) EXPECT_EQ(buffer.pop()->character, 'a' + i);
  EXPECT_FALSE(buffer.pop().has_value());
  EXPECT_TRUE(buffer.empty());
}

TEST(KeyboardBuffer, WrapsAroundItsRing) {
  pc::KeyboardBuffer buffer;
  // Thirty keys pass through sixteen places, so the positions must run past the end of the ring
  // although at most ten keys are held at once.
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(buffer.push({static_cast<std::uint8_t>(i), 1}));
    for (int i = 0; i < 10; ++i) ASSERT_EQ(buffer.pop()->character, i);
  }
}

TEST(KeyboardController, AcknowledgesEveryByteAndTakesTheTypematicArgument) {
  pc::KeyboardController controller;
  EXPECT_EQ(controller.readStatus() & 1, 0);
  controller.writeData(0xF3);
  EXPECT_EQ(controller.readStatus() & 1, 1);
  EXPECT_EQ(controller.readData(), 0xFA);
  EXPECT_EQ(controller.readStatus() & 1, 0);
  // F3h left the controller waiting for an argument, so this byte is taken as one, and
  // acknowledged like a command.
  controller.writeData(0x80 | 0x00);  // bit 7 is not part of the rate and delay
  EXPECT_EQ(controller.readData(), 0xFA);
  EXPECT_EQ(controller.typematicByte(), 0x00);
  controller.writeData(0x15);  // not after F3h: no typematic argument
  EXPECT_EQ(controller.typematicByte(), 0x00);
}

TEST(ReadKey, AnExtendedKeyGivesZeroAndThenItsScanCodeWithoutWaiting) {
  TestMachine t;
  t.type(0, pc::scan::F1);
  t.type('x', 0x2D);
  EXPECT_EQ(t.machine.readKey(), 0);
  EXPECT_TRUE(t.machine.keyPressed());  // the scan code counts as a waiting key
  EXPECT_EQ(t.machine.readKey(), pc::scan::F1);
  EXPECT_EQ(t.machine.readKey(), 'x');
  EXPECT_FALSE(t.machine.keyPressed());
}

TEST(ReadKey, WaitingWithNoKeyLeftEndsTheProgramThroughTheDisplay) {
  TestMachine t;
  try {
    t.machine.readKey();
    FAIL() << "readKey returned without a key";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.exitCode, 250);
  }
}

TEST(PushKey, PutsKeystrokesIntoTheBufferUntilItIsFull) {
  TestMachine t;
  // The scan code comes first here, the reverse of Keystroke's order: 9 is the character that
  // readKey() returns.
  for (int i = 0; i < 16; ++i) ASSERT_TRUE(t.machine.pushKey(0x0F, 9));
  EXPECT_FALSE(t.machine.pushKey(0x0F, 9));
  EXPECT_EQ(t.machine.readKey(), 9);
}

TEST(FlushKeys, DiscardsTheBufferAndAHalfReadExtendedKey) {
  TestMachine t;
  t.machine.pushKey(pc::scan::Up, 0);
  t.machine.pushKey(0x1E, 'a');
  // Reads only the 0 of the Up key. Its scan code is still owed and would keep keyPressed() true
  // if the flush forgot it.
  EXPECT_EQ(t.machine.readKey(), 0);
  t.machine.flushKeys();
  EXPECT_FALSE(t.machine.keyPressed());
}

TEST(KeyboardInterrupt, AKeyIntoAFullBufferIsLostWithTheBiosBeep) {
  TestMachine t;
  for (int i = 0; i < 16; ++i) t.machine.pushKey(0x1E, 'a');
  // Only the press may beep; the release that follows has nothing to store.
  t.machine.deliverKeystroke({'b', 0x30});
  EXPECT_EQ(t.machine.bellCount(), 1);
  EXPECT_EQ(t.display->bells, 1);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(t.machine.readKey(), 'a');
  EXPECT_FALSE(t.machine.keyPressed());
}

}  // namespace
