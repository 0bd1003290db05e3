// The partition exchange sort that orders the display order by its keys (sorting) and the
// positions by cassette (the remaining-time searches): the middle entry as pivot, scans from
// both ends, whole entries exchanged, the left part sorted before the right. It is not
// stable; records with equal keys end in the order this algorithm leaves them, which is
// part of what the catalogue shows and so is kept exactly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "pc/heap.h"

namespace browse {

// Entries 1..n of a block of 16-bit little-endian words (the order block, the FoundList).
class WordEntries {
 public:
  explicit WordEntries(pc::HeapBlock& block) : bytes_(block.data()), count_(block.size() / 2) {}
  std::size_t capacity() const { return count_; }
  std::uint16_t operator[](int k) const {
    const std::uint8_t* b = bytes_ + 2 * (k - 1);
    return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
  }
  void set(int k, std::uint16_t value) {
    std::uint8_t* b = bytes_ + 2 * (k - 1);
    b[0] = static_cast<std::uint8_t>(value & 0xFF);
    b[1] = static_cast<std::uint8_t>(value >> 8);
  }
  void exchange(int a, int b) {
    const std::uint16_t t = (*this)[a];
    set(a, (*this)[b]);
    set(b, t);
  }

 private:
  std::uint8_t* bytes_;
  std::size_t count_;
};

// Sorts entries low..high (1-based). before(x, y): the entry value x belongs in front of y
// (for ascending order: key of x < key of y). The keys belong to the entry values, so the
// pivot is the value of the middle entry and stands for a copy of its key.
template <typename Before>
void partitionSort(WordEntries& entries, int low, int high, const Before& before) {
  // The second recursion is a loop: the same steps in the same order, one stack frame less.
  while (low < high) {
    const std::uint16_t pivot = entries[(low + high) / 2];
    int i = low, j = high;
    do {
      while (before(entries[i], pivot)) ++i;
      while (before(pivot, entries[j])) --j;
      if (i <= j) {
        entries.exchange(i, j);
        ++i;
        --j;
      }
    } while (i <= j);
    if (low < j) partitionSort(entries, low, j, before);
    low = i;
  }
}

}  // namespace browse
