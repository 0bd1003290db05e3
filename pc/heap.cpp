#include "pc/heap.h"

#include <utility>

namespace pc {

bool Heap::tryCharge(std::uint32_t bytes) {
  if (bytes > freeBytes()) return false;
  used_ += bytes;
  return true;
}

void Heap::refund(std::uint32_t bytes) { used_ -= bytes < used_ ? bytes : used_; }

HeapBlock::HeapBlock(HeapBlock&& other) noexcept
    : heap_(std::exchange(other.heap_, nullptr)), bytes_(std::move(other.bytes_)) {
  other.bytes_.clear();
}

HeapBlock& HeapBlock::operator=(HeapBlock&& other) noexcept {
  if (this != &other) {
    release();
    heap_ = std::exchange(other.heap_, nullptr);
    bytes_ = std::move(other.bytes_);
    other.bytes_.clear();
  }
  return *this;
}

// The new block is charged before a block still held in out is given back, as a program
// that allocates before it frees needs room for both; on failure out keeps what it had.
bool HeapBlock::tryAllocate(Heap& heap, std::uint32_t bytes, HeapBlock& out) {
  if (!heap.tryCharge(bytes)) return false;
  out.release();
  out.heap_ = &heap;
  out.bytes_.assign(bytes, 0);
  return true;
}

void HeapBlock::release() {
  if (heap_) heap_->refund(static_cast<std::uint32_t>(bytes_.size()));
  heap_ = nullptr;
  bytes_.clear();
  bytes_.shrink_to_fit();
}

std::uint16_t HeapBlock::word(std::size_t index) const {
  if (index >= bytes_.size() / 2) return 0;
  return static_cast<std::uint16_t>(bytes_[2 * index] | (bytes_[2 * index + 1] << 8));
}

void HeapBlock::setWord(std::size_t index, std::uint16_t value) {
  if (index >= bytes_.size() / 2) return;
  bytes_[2 * index] = static_cast<std::uint8_t>(value & 0xFF);
  bytes_[2 * index + 1] = static_cast<std::uint8_t>(value >> 8);
}

}  // namespace pc
