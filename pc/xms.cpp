/*
 * Emulates an extended memory driver: call() picks a service by the number in AH, and the service
 * answers through the registers, with AX 0 and a code in BL on failure. Handles are 1-based
 * positions in a fixed table of blocks. Allocating takes kilobytes from one free count and
 * releasing returns them, while host memory is mapped page by page only when a move writes to a
 * block. A move therefore checks both sides, maps the destination's pages and then copies.
 */
#include "pc/xms.h"

#include <algorithm>
#include <cstring>
#include <sys/mman.h>

#include "pc/faults.h"

namespace pc {

namespace {
constexpr std::uint32_t kLargest16BitKb = 0xFFFF;
constexpr std::uint16_t kSuccess = 1;
}  // namespace

// The major number stays binary in the high byte and the minor becomes two decimal digits in the
// low byte, so 3 and 10 give 0x0310; hundreds in the minor are dropped.
std::uint16_t xmsVersionWord(int major, int minor) {
  const int tens = (minor / 10) % 10;
  const int units = minor % 10;
  return static_cast<std::uint16_t>(((major & 0xFF) << 8) | (tens << 4) | units);
}

XmsDriver::XmsDriver(const MachineSettings& settings, FaultPlan& faults)
    : present_(settings.xmsPresent),
      versionWord_(xmsVersionWord(settings.xmsVersionMajor, settings.xmsVersionMinor)),
      freeKb_(settings.xmsPresent ? settings.xmsFreeKb : 0),
      faults_(faults),
      blocks_(kHandles) {}

std::uint8_t XmsDriver::multiplexInstallCheck() const {
  // Without a driver nobody answers function 43h, and AL keeps the 00h it was called with.
  return present_ ? xms::kInstalled : 0x00;
}

int XmsDriver::handlesInUse() const {
  return static_cast<int>(std::count_if(blocks_.begin(), blocks_.end(),
                                        [](const Block& b) { return b.used; }));
}

void XmsDriver::fail(XmsRegisters& r, std::uint8_t code) const {
  r.ax = 0;
  r.bx = static_cast<std::uint16_t>((r.bx & 0xFF00) | code);
}

void XmsDriver::copyOut(const Block& block, std::uint64_t offset, std::uint8_t* to,
                        std::size_t n) {
  while (n > 0) {
    const std::size_t page = static_cast<std::size_t>(offset / kPageSize);
    const std::size_t at = static_cast<std::size_t>(offset % kPageSize);
    const std::size_t part = std::min(n, kPageSize - at);
    // The page list can be shorter than the block, since it grows only in mapPages; whatever was
    // never written reads as zeros.
    if (page < block.pages.size() && block.pages[page])
      std::memcpy(to, block.pages[page].get() + at, part);
    else
      std::memset(to, 0, part);
    to += part;
    offset += part;
    n -= part;
  }
}

// Needs n above 0, since the last page comes from offset + n - 1, which would wrap for 0 and 0. On
// failure the pages already mapped stay with the block; they are zero-filled, so its contents read
// as before.
bool XmsDriver::mapPages(Block& block, std::uint64_t offset, std::size_t n) {
  const auto last = static_cast<std::size_t>((offset + n - 1) / kPageSize);
  if (block.pages.size() <= last) block.pages.resize(last + 1);
  for (auto page = static_cast<std::size_t>(offset / kPageSize); page <= last; ++page) {
    if (block.pages[page]) continue;
    // Twice the size, cut to an aligned page, so that the host can back it with one huge page.
    void* mapped = ::mmap(nullptr, 2 * kPageSize, PROT_READ | PROT_WRITE,
                          MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return false;
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    // Rounds up to a page boundary, which needs kPageSize to be a power of two. If the mapping
    // starts a quarter page past a boundary, three quarters of a page are cut in front and one
    // quarter behind.
    const std::uintptr_t aligned = (start + kPageSize - 1) & ~(std::uintptr_t(kPageSize) - 1);
    if (aligned > start) ::munmap(mapped, aligned - start);
    if (aligned + kPageSize < start + 2 * kPageSize)
      ::munmap(reinterpret_cast<void*>(aligned + kPageSize), start + 2 * kPageSize - aligned - kPageSize);
    ::madvise(reinterpret_cast<void*>(aligned), kPageSize, MADV_HUGEPAGE);
    block.pages[page] = Page(reinterpret_cast<std::uint8_t*>(aligned));
  }
  return true;
}

void XmsDriver::copyIn(Block& block, std::uint64_t offset, const std::uint8_t* from,
                       std::size_t n) {
  while (n > 0) {
    const std::size_t page = static_cast<std::size_t>(offset / kPageSize);
    const std::size_t at = static_cast<std::size_t>(offset % kPageSize);
    const std::size_t part = std::min(n, kPageSize - at);
    // No check for an absent page: mapPages must have covered the whole range first.
    std::memcpy(block.pages[page].get() + at, from, part);
    from += part;
    offset += part;
    n -= part;
  }
}

void XmsDriver::FreePage::operator()(std::uint8_t* page) const { ::munmap(page, kPageSize); }

XmsDriver::Block* XmsDriver::block(std::uint16_t handle) {
  // Handle 0 is no block; move() takes it as conventional memory before asking here.
  if (handle < 1 || handle > blocks_.size() || !blocks_[handle - 1u].used) return nullptr;
  return &blocks_[handle - 1u];
}

void XmsDriver::call(XmsRegisters& r, const XmsMove* m, std::span<std::uint8_t> conventional) {
  if (!present_) {  // nobody to call: a program that calls anyway learns nothing
    fail(r, xms::kNotImplemented);
    return;
  }
  switch (r.ah()) {
    case 0x00: version(r); break;
    case 0x08: queryFree(r); break;
    case 0x09: allocate(r); break;
    case 0x0A: release(r); break;
    case 0x0B: move(r, m, conventional); break;
    default: fail(r, xms::kNotImplemented); break;
  }
}

void XmsDriver::version(XmsRegisters& r) const {
  r.ax = versionWord_;
  r.bx = versionWord_;
  r.dx = 0;
}

// Amounts beyond 16 bits are capped: 100000 KB free is reported as 65535, while freeKb_ keeps the
// full figure.
void XmsDriver::queryFree(XmsRegisters& r) const {
  // One pool without fragmentation: the largest block is all that is free.
  const auto kb = static_cast<std::uint16_t>(std::min(freeKb_, kLargest16BitKb));
  r.ax = kb;
  r.dx = kb;
  r.bx &= 0xFF00;
}

// Reserves only the count. A request for 0 KB succeeds and still uses up a handle; memory is
// checked before handles, so that error wins when both fall short.
void XmsDriver::allocate(XmsRegisters& r) {
  const std::uint32_t kb = r.dx;
  if (kb > freeKb_) return fail(r, xms::kOutOfMemory);
  const auto unused = std::find_if(blocks_.begin(), blocks_.end(),
                                   [](const Block& b) { return !b.used; });
  if (unused == blocks_.end()) return fail(r, xms::kOutOfHandles);
  *unused = Block{true, kb, {}};
  freeKb_ -= kb;
  r.ax = kSuccess;
  r.dx = static_cast<std::uint16_t>(unused - blocks_.begin() + 1);
}

void XmsDriver::release(XmsRegisters& r) {
  Block* b = block(r.dx);
  if (!b) return fail(r, xms::kInvalidHandle);
  // Must come before the block is reset, which clears its size and drops its pages.
  freeKb_ += b->sizeKb;
  *b = Block{};
  r.ax = kSuccess;
}

void XmsDriver::move(XmsRegisters& r, const XmsMove* m, std::span<std::uint8_t> conventional) {
  if (!m) return fail(r, xms::kInvalidLength);
  // Asked before the length and handles are looked at, so an injected code hides any error those
  // would give.
  if (const int injected = faults_.check(FileOp::XmsMove, "XMS"))
    return fail(r, static_cast<std::uint8_t>(injected));
  if (m->length % 2 != 0) return fail(r, xms::kInvalidLength);

  // Each side is checked before a byte moves, so a failed move changes nothing.
  struct Side {
    std::uint8_t* bytes = nullptr;  // conventional memory
    Block* block = nullptr;
  };
  auto resolve = [&](std::uint16_t handle, std::uint32_t offset, std::uint8_t badHandle,
                     std::uint8_t badOffset, Side& side) -> std::uint8_t {
    // Summed in 64 bits so that a large offset cannot wrap: 0xFFFFFFFE plus 4 stays above the
    // limit instead of becoming 2.
    const std::uint64_t end = std::uint64_t(offset) + m->length;
    if (handle == 0) {
      if (end > conventional.size()) return badOffset;
      side.bytes = conventional.data() + offset;
      return 0;
    }
    side.block = block(handle);
    if (!side.block) return badHandle;
    // A range may end exactly at the block's end: in a 1 KB block, offset 1022 with length 2 fits,
    // 1024 with 2 does not.
    if (end > std::uint64_t(side.block->sizeKb) * 1024u) return badOffset;
    return 0;
  };
  Side source, destination;
  if (const auto e = resolve(m->sourceHandle, m->sourceOffset, xms::kInvalidSourceHandle,
                             xms::kInvalidSourceOffset, source))
    return fail(r, e);
  if (const auto e = resolve(m->destinationHandle, m->destinationOffset,
                             xms::kInvalidDestinationHandle, xms::kInvalidDestinationOffset,
                             destination))
    return fail(r, e);
  // The host memory behind the destination, before a byte moves; a host that has none left
  // fails the move as a driver without memory would.
  if (destination.block && m->length > 0 &&
      !mapPages(*destination.block, m->destinationOffset, m->length))
    return fail(r, xms::kOutOfMemory);

  // Both ranges lie in the same conventional memory and may overlap, hence memmove.
  if (source.bytes && destination.bytes) {
    std::memmove(destination.bytes, source.bytes, m->length);
  } else if (source.bytes) {
    copyIn(*destination.block, m->destinationOffset, source.bytes, m->length);
  } else if (destination.bytes) {
    copyOut(*source.block, m->sourceOffset, destination.bytes, m->length);
  } else {
    // Between two places of extended memory, possibly overlapping: through a copy.
    std::vector<std::uint8_t> staged(m->length);
    copyOut(*source.block, m->sourceOffset, staged.data(), staged.size());
    copyIn(*destination.block, m->destinationOffset, staged.data(), staged.size());
  }
  r.ax = kSuccess;
}

}  // namespace pc
