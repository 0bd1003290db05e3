// The emulated XMS driver (eXtended Memory Specification 2.0): present or absent, a version
// and revision in BCD, a pool of free extended memory in KB, and blocks that live in real
// memory of this process.
//
// Programs find it as on the PC: the multiplex interrupt 2Fh, function 4300h, answers 80h in
// AL when a driver is installed; function 4310h gives the driver entry, through which every
// driver function is called with its number in AH. The functions served are those of XMS 2.0
// that the programs use:
//   00h  get version:   AX = XMS version, BX = driver revision (BCD words: 0300h is 3.00),
//                       DX = 0 (no HMA is offered)
//   08h  query free:    AX = largest free block in KB, DX = total free KB (16-bit, at most
//                       FFFFh as every XMS 2.0 function reports), BL = 0
//   09h  allocate:      DX = KB; AX = 1 and DX = handle, or AX = 0 with BL = A0h (not enough
//                       free memory) or A1h (all 32 handles in use)
//   0Ah  free:          DX = handle; AX = 1, or AX = 0 with BL = A2h (invalid handle)
//   0Bh  move:          the move structure below; AX = 1, or AX = 0 with BL = A3h..A7h
// Any other function gives AX = 0 and BL = 80h (not implemented).
//
// Settings: PC_XMS (none, or the free KB), PC_XMS_VERSION (the version the driver reports;
// its revision is reported as the same number). A block's bytes are taken from the host only
// as far as they are written, so a program may allocate all free memory of a large pool at
// no cost; bytes never written read as 0.
//
// A move can be made to fail for tests: the PC_FAULTS rule "xmsmove:*[#N]=CODE" makes the
// N-th move (or every one) report the XMS error CODE (for example 169, A9h, a parity error)
// without moving anything; "xmsmove:*#N=crash" ends the process there.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "pc/settings.h"

namespace pc {

class FaultPlan;

namespace xms {
inline constexpr std::uint8_t kInstalled = 0x80;  // AL of INT 2Fh AX=4300h
// Error codes in BL.
inline constexpr std::uint8_t kNotImplemented = 0x80;
inline constexpr std::uint8_t kOutOfMemory = 0xA0;
inline constexpr std::uint8_t kOutOfHandles = 0xA1;
inline constexpr std::uint8_t kInvalidHandle = 0xA2;
inline constexpr std::uint8_t kInvalidSourceHandle = 0xA3;
inline constexpr std::uint8_t kInvalidSourceOffset = 0xA4;
inline constexpr std::uint8_t kInvalidDestinationHandle = 0xA5;
inline constexpr std::uint8_t kInvalidDestinationOffset = 0xA6;
inline constexpr std::uint8_t kInvalidLength = 0xA7;
}  // namespace xms

// The registers a driver call reads and sets.
struct XmsRegisters {
  std::uint16_t ax = 0, bx = 0, dx = 0;
  std::uint8_t ah() const { return static_cast<std::uint8_t>(ax >> 8); }
  std::uint8_t al() const { return static_cast<std::uint8_t>(ax & 0xFF); }
  std::uint8_t bl() const { return static_cast<std::uint8_t>(bx & 0xFF); }
};

// The move structure of function 0Bh. Handle 0 stands for conventional memory: on the PC its
// offset is a segment:offset address; here it is the offset into the conventional buffer the
// caller passes with the call.
struct XmsMove {
  std::uint32_t length = 0;  // even
  std::uint16_t sourceHandle = 0;
  std::uint32_t sourceOffset = 0;
  std::uint16_t destinationHandle = 0;
  std::uint32_t destinationOffset = 0;
};

class XmsDriver {
 public:
  static constexpr int kHandles = 32;

  XmsDriver(const MachineSettings& settings, FaultPlan& faults);

  // INT 2Fh with AX = 4300h: AL as the multiplex interrupt leaves it (80h: installed).
  std::uint8_t multiplexInstallCheck() const;
  // INT 2Fh with AX = 4310h: whether ES:BX now holds a driver entry (only with a driver).
  bool multiplexDriverEntry() const { return present_; }

  // A far call of the driver entry with the function number in AH. conventional is the
  // memory that handle 0 of a move names (function 0Bh only; move points at the structure).
  void call(XmsRegisters& registers, const XmsMove* move = nullptr,
            std::span<std::uint8_t> conventional = {});

  // What the driver holds, for tests and the emulated PC's own checks.
  std::uint32_t freeKb() const { return freeKb_; }
  int handlesInUse() const;

 private:
  // A block's bytes live in pages of 2 MB, each mapped from the host (zeroed, aligned so that
  // the host may back it with one huge page instead of 512 small ones) when it is first
  // written; a page never written reads as zeros.
  static constexpr std::size_t kPageSize = 2 * 1024 * 1024;
  struct FreePage {
    void operator()(std::uint8_t* page) const;
  };
  using Page = std::unique_ptr<std::uint8_t, FreePage>;
  struct Block {
    bool used = false;
    std::uint32_t sizeKb = 0;
    std::vector<Page> pages;
  };
  static void copyOut(const Block& block, std::uint64_t offset, std::uint8_t* to, std::size_t n);
  // Maps the pages a write of n bytes at offset needs; false when the host has no memory.
  static bool mapPages(Block& block, std::uint64_t offset, std::size_t n);
  static void copyIn(Block& block, std::uint64_t offset, const std::uint8_t* from, std::size_t n);

  void fail(XmsRegisters& r, std::uint8_t code) const;
  void version(XmsRegisters& r) const;
  void queryFree(XmsRegisters& r) const;
  void allocate(XmsRegisters& r);
  void release(XmsRegisters& r);
  void move(XmsRegisters& r, const XmsMove* m, std::span<std::uint8_t> conventional);
  Block* block(std::uint16_t handle);

  bool present_;
  std::uint16_t versionWord_;
  std::uint32_t freeKb_;
  FaultPlan& faults_;
  std::vector<Block> blocks_;  // handle h is blocks_[h - 1]
};

// The BCD word of a version: high byte the major number, low byte the two minor digits.
std::uint16_t xmsVersionWord(int major, int minor);

}  // namespace pc
