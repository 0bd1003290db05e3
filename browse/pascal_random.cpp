/*
 * Steps a 32-bit seed and scales it to a range, and packs a time of day into a seed.
 */
#include "browse/pascal_random.h"

namespace browse {

std::uint32_t PascalRandom::below(std::uint32_t n) {
  seed_ = seed_ * 134775813u + 1u;
  return static_cast<std::uint32_t>((std::uint64_t{seed_} * n) >> 32);
}

// 4529678 hundredths are 12:34:56.78 and give 0x0C22384E.
std::uint32_t clockSeed(std::uint32_t hundredthsOfDay) {
  const std::uint32_t hour = (hundredthsOfDay / 360000u) % 24u;
  const std::uint32_t minute = (hundredthsOfDay / 6000u) % 60u;
  const std::uint32_t second = (hundredthsOfDay / 100u) % 60u;
  const std::uint32_t hundredths = hundredthsOfDay % 100u;
  return (hour << 24) | (minute << 16) | (second << 8) | hundredths;
}

}  // namespace browse
