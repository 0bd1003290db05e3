// The BIOS keyboard buffer (16 keystrokes) and the keyboard controller's typematic command.
//
// A keystroke is the BIOS word: scan code in the high byte, character in the low byte. An
// extended key (F1, cursor keys, Alt+letter) has character 0. Reading follows the classic
// CRT unit: readKey returns the character; for an extended key the next readKey returns its
// scan code without waiting.
//
// Keys reach the buffer only through the keyboard interrupt chain (Machine::deliverKeystroke),
// so hooked 09h handlers see every keystroke first, as on the PC.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace pc {

struct Keystroke {
  std::uint8_t character = 0;
  std::uint8_t scan = 0;
  bool extended() const { return character == 0; }
};

class KeyboardBuffer {
 public:
  static constexpr int kCapacity = 16;

  // INT 16h 05h: false (and nothing stored) when the buffer is full.
  bool push(Keystroke k);
  std::optional<Keystroke> pop();
  std::optional<Keystroke> peek() const;
  bool empty() const { return count_ == 0; }
  int size() const { return count_; }
  void clear() { head_ = count_ = 0; }

  // The second byte of an extended key that readKey has split; part of what a program sees
  // as "a key is waiting".
  std::optional<std::uint8_t> pendingScan;

 private:
  std::array<Keystroke, kCapacity> ring_{};
  int head_ = 0;
  int count_ = 0;
};

// Ports 60h/64h of the AT keyboard controller, as far as the typematic command needs them.
// The emulated controller acknowledges every byte with FAh.
class KeyboardController {
 public:
  std::uint8_t readStatus() const;      // port 64h: bit 0 output full, bit 1 input full
  void writeData(std::uint8_t byte);    // port 60h
  std::uint8_t readData();              // port 60h
  std::uint8_t typematicByte() const { return typematic_; }

 private:
  bool outputFull_ = false;
  bool expectTypematicArgument_ = false;
  std::uint8_t typematic_ = 0x2B;  // power-on default: 10.9 per second, 500 ms
};

}  // namespace pc
