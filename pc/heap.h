// The DOS heap as the programs see it: an accounting heap of a set size.
//
// Every block the programs allocate (ControlIndex, FoundList, key blocks, help text, the
// directory list, ...) is charged here, so that "free memory" figures and memory checks are
// real. The bytes themselves live in an ordinary C++ buffer owned by the HeapBlock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pc {

class Machine;

class Heap {
 public:
  explicit Heap(std::uint32_t size) : size_(size) {}

  std::uint32_t freeBytes() const { return size_ - used_; }   // MemAvail
  std::uint32_t largestFreeBlock() const { return freeBytes(); }  // MaxAvail (no fragmentation)
  std::uint32_t usedBytes() const { return used_; }

  bool tryCharge(std::uint32_t bytes);  // false when the heap cannot hold them
  void refund(std::uint32_t bytes);

 private:
  std::uint32_t size_;
  std::uint32_t used_ = 0;
};

// One allocated block. Allocation that the program does not check first (the programs' plain
// GetMem) is Machine::allocate, which raises run-time error 203 on overflow; a checked one is
// HeapBlock::tryAllocate. Moving transfers ownership; destruction or release() gives the bytes
// back to the heap.
class HeapBlock {
 public:
  HeapBlock() = default;
  ~HeapBlock() { release(); }
  HeapBlock(HeapBlock&& other) noexcept;
  HeapBlock& operator=(HeapBlock&& other) noexcept;
  HeapBlock(const HeapBlock&) = delete;
  HeapBlock& operator=(const HeapBlock&) = delete;

  static bool tryAllocate(Heap& heap, std::uint32_t bytes, HeapBlock& out);
  void release();
  bool allocated() const { return heap_ != nullptr; }

  std::uint8_t* data() { return bytes_.data(); }
  const std::uint8_t* data() const { return bytes_.data(); }
  std::size_t size() const { return bytes_.size(); }
  // 16-bit word view for the ControlIndex and the FoundList (index 0-based).
  std::uint16_t word(std::size_t index) const;
  void setWord(std::size_t index, std::uint16_t value);

 private:
  Heap* heap_ = nullptr;
  std::vector<std::uint8_t> bytes_;
};

}  // namespace pc
