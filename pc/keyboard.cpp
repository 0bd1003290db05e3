/*
 * Holds waiting keystrokes in a fixed ring and plays the keyboard controller's side of the
 * typematic command.
 */
#include "pc/keyboard.h"

namespace pc {

bool KeyboardBuffer::push(Keystroke k) {
  if (count_ == kCapacity) return false;
  // The free slot lies count_ places after the oldest key, wrapping round: head_ 14 with 3 keys
  // gives slot 1.
  ring_[(head_ + count_) % kCapacity] = k;
  ++count_;
  return true;
}

std::optional<Keystroke> KeyboardBuffer::pop() {
  if (count_ == 0) return std::nullopt;
  Keystroke k = ring_[head_];
  head_ = (head_ + 1) % kCapacity;
  --count_;
  return k;
}

std::optional<Keystroke> KeyboardBuffer::peek() const {
  if (count_ == 0) return std::nullopt;
  return ring_[head_];
}

std::uint8_t KeyboardController::readStatus() const { return outputFull_ ? 0x01 : 0x00; }

void KeyboardController::writeData(std::uint8_t byte) {
  // The argument is checked for before the command, so an F3h sent as the argument is taken as
  // data.
  if (expectTypematicArgument_) {
    typematic_ = byte & 0x7F;
    expectTypematicArgument_ = false;
  } else if (byte == 0xF3) {
    expectTypematicArgument_ = true;
  }
  outputFull_ = true;  // every byte is answered
}

std::uint8_t KeyboardController::readData() {
  outputFull_ = false;
  return 0xFA;
}

}  // namespace pc
