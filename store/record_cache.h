// The RecordCache: a copy of every record of the open data file in extended memory, so that
// reading a record costs a memory move instead of a disk access. Writes go to the data file
// first and are copied here afterwards (write-through): the data file stays the master copy.
//
// Layout of the XMS block: slot k starts at byte k × 970 and holds the record with physical
// number k + 1 in its first 967 bytes (the placeholder record 0 is not cached). Every move is
// 968 bytes, the record and one spare byte, since the driver moves even lengths only.
//
// A move the driver refuses (a failing memory, a handle that is gone) gives the cache up at
// once, with its message, and the record is read from the disk instead: no record that did
// not come through a complete move is ever shown or written back.
#pragma once

#include <cstdint>

#include "pc/dos.h"
#include "pc/machine.h"
#include "store/film_record.h"

namespace tui {
class Crt;
class Screen;
}  // namespace tui

namespace store {

inline constexpr std::uint32_t kCacheSlotSize = 970;
inline constexpr std::uint32_t kCacheTransferLength = 968;

struct XmsState {
  bool xmsPresent = false;        // a driver of version 2.00 or later was found
  std::uint16_t xmsVersion = 0;   // major × 100 + minor: 3.00 is 300
  std::uint16_t xmsRevision = 0;  // the driver's revision, the same way
};

class RecordCache {
 public:
  explicit RecordCache(pc::Machine& machine) : machine_(machine) {}
  RecordCache(const RecordCache&) = delete;
  RecordCache& operator=(const RecordCache&) = delete;

  // The toolkit instance that shows the cache's busy and message boxes (set once).
  void setScreen(tui::Screen* screen) { screen_ = screen; }

  const XmsState& xms() const { return xms_; }
  bool cacheInUse() const { return cacheInUse_; }
  std::uint16_t cacheHandle() const { return cacheHandle_; }
  std::uint32_t cacheCapacity() const { return cacheCapacity_; }  // KB

  // At start-up: finds the driver and its version. A driver older than 2.00 ends the program
  // (exit code 0) after clearing the screen and writing "version: " and its number.
  void detectXms(tui::Crt& crt);

  // At every opening and creation: gives up a block held so far, then, when the driver has
  // more than N + 20 KB free (N the records of the data file), takes all of it and loads
  // records 1 .. N - 1 behind a busy box. Without enough memory: no cache, no message.
  void fillRecordCache(pc::RecordFile& dataFile);
  // After a defragmentation: the new data file into slots 0, 1, ... behind the busy box.
  // When fewer than expected records arrive, the message and the cache is given up.
  void refillAfterDefragmentation(pc::RecordFile& dataFile, std::uint32_t expected);

  // Slot p - 1 into record; false (the cache given up, with its message) when the move failed.
  bool readCacheSlot(std::uint32_t p, FilmRecord& record);
  // record into slot p - 1; a failed move gives the cache up.
  void writeCacheSlot(std::uint32_t p, const FilmRecord& record);
  // A new record with physical number q: stored when it passes the capacity test (insert
  // takes q below the capacity, append up to it), else the cache is given up.
  void storeNewRecord(std::uint32_t q, const FilmRecord& record, bool appended);

  // The message " Zu viele Daten/zu wenig Speicher ..." and the block freed; disk from now on.
  void giveUpRecordCache();
  // The block freed without a message (the exit handler).
  void releaseRecordCache();

 private:
  // One 968-byte move between the buffer and slot p - 1; false when the driver refused it.
  bool moveSlot(std::uint32_t p, std::uint8_t* buffer, bool toCache);
  // Reads records 1 .. end of the data file into slots 0, 1, ...; the number moved.
  std::uint32_t loadSlots(pc::RecordFile& dataFile);
  void freeBlock();
  void giveUpWith(std::string_view text, std::uint8_t helpPage);

  pc::Machine& machine_;
  tui::Screen* screen_ = nullptr;
  XmsState xms_;
  bool cacheInUse_ = false;
  std::uint16_t cacheHandle_ = 0;
  std::uint32_t cacheCapacity_ = 0;
};

}  // namespace store
