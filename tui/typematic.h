// The AT keyboard's "set typematic rate and delay" command (F3h), sent byte by byte through
// the keyboard controller's ports: status 64h (bit 0 output full, bit 1 input full) and data
// 60h.
//
// Written against any object with readStatus/writeData/readData, so the emulated controller
// and the test doubles that refuse or stall run through the same code.
#pragma once

#include <cstdint>

namespace tui {

inline constexpr std::uint8_t kTypematicCommand = 0xF3;
inline constexpr std::uint8_t kKeyboardAck = 0xFA;
// Status polls one byte may spend in all its waits and repeats, so a dead controller cannot
// hang the program.
inline constexpr std::uint32_t kTypematicPollLimit = 65536;
inline constexpr int kTypematicTries = 3;

// Sends one byte and waits for the acknowledgement; repeats a refused byte, at most
// kTypematicTries times in all.
template <class Ports>
bool sendKeyboardByte(Ports& ports, std::uint8_t byte) {
  std::uint32_t polls = 0;
  auto waitUntil = [&](auto ready) {
    while (polls < kTypematicPollLimit) {
      ++polls;
      if (ready(ports.readStatus())) return true;
    }
    return false;
  };
  for (int attempt = 0; attempt < kTypematicTries; ++attempt) {
    if (!waitUntil([](std::uint8_t status) { return (status & 0x02) == 0; })) return false;
    ports.writeData(byte);
    if (!waitUntil([](std::uint8_t status) { return (status & 0x01) != 0; })) return false;
    if (ports.readData() == kKeyboardAck) return true;
  }
  return false;
}

// True only when the command and its argument were both acknowledged; a refused command
// is not followed by the argument.
template <class Ports>
bool sendTypematic(Ports& ports, std::uint8_t rateDelay) {
  if (!sendKeyboardByte(ports, kTypematicCommand)) return false;
  return sendKeyboardByte(ports, rateDelay);
}

}  // namespace tui
