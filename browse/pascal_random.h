// The run-time library's random generator: a 32-bit linear congruence (seed * 134775813 + 1)
// whose draw below n takes the high 32 bits of seed * n, seeded from the time of day the way
// the clock seeding packs hour, minute, second and hundredths into the seed's four bytes.
#pragma once

#include <cstdint>

namespace browse {

class PascalRandom {
 public:
  explicit PascalRandom(std::uint32_t seed) : seed_(seed) {}
  // Uniform in 0 .. n - 1; 0 when n is 0.
  std::uint32_t below(std::uint32_t n);
  std::uint32_t seed() const { return seed_; }

 private:
  std::uint32_t seed_;
};

// The seed for the time of day given in hundredths of a second since midnight.
std::uint32_t clockSeed(std::uint32_t hundredthsOfDay);

}  // namespace browse
