// The remaining-time searches: every record grouped by cassette, and per cassette the film
// with the least free tape behind it (the one recorded last) standing for it.
#include <cstring>

#include "browse/number_text.h"
#include "browse/partition_sort.h"
#include "browse/search_steps.h"
#include "pc/cp437.h"
#include "store/film_record.h"
#include "tui/boxes.h"
#include "tui/help_pages.h"

namespace browse {

using namespace pc::literals;
using namespace tui::colour;

namespace {

constexpr std::uint32_t kWorkBytesNeeded = 70000;
constexpr std::size_t kKeyBytes = 5;  // length byte and 4 characters
constexpr std::uint32_t kKeyBlockBytes = kKeyBytes * 10000;
constexpr std::uint32_t kFreeTimeBlockBytes = 2 * 10000;
// Free times of this many minutes or more never stand for their cassette.
constexpr std::uint16_t kNoFreeTime = 1000;
constexpr std::uint8_t kRemainingTimeLayout = 3;

// The cassette key of position i: the field left-padded with "0" to 4 characters, upper case.
class CassetteKeys {
 public:
  explicit CassetteKeys(pc::HeapBlock& block) : bytes_(block.data()) {}
  void set(std::uint16_t i, std::string_view cassette) {
    std::string key = tui::Screen::upperCaseGerman(cassette);
    if (key.size() < 4) key.insert(0, 4 - key.size(), '0');
    std::uint8_t* k = at(i);
    k[0] = static_cast<std::uint8_t>(std::min<std::size_t>(key.size(), 4));
    std::memcpy(k + 1, key.data(), k[0]);
  }
  std::string_view key(std::uint16_t i) const {
    const std::uint8_t* k = at(i);
    return {reinterpret_cast<const char*>(k + 1), k[0]};
  }

 private:
  std::uint8_t* at(std::uint16_t i) const { return bytes_ + kKeyBytes * (i - 1u); }
  std::uint8_t* bytes_;
};

}  // namespace

void runCassetteSearch(SearchContext& ctx) {
  Workspace& ws = ctx.ws;
  const SearchState& s = ctx.state;
  store::FoundList& found = ws.found;
  if (ws.machine.heap.freeBytes() <= kWorkBytesNeeded) {
    showSearchMemoryShortage(ws, tui::help::kCassetteSearchMemory);
    found.count = 0;
    return;
  }
  pc::HeapBlock keyBlock = ws.machine.allocate(kKeyBlockBytes);
  pc::HeapBlock freeBlock = ws.machine.allocate(kFreeTimeBlockBytes);
  const int busy = tui::showBusy(ws.screen, " Information "_cp, " Suchen - Bitte Warten "_cp, Black,
                                 LightGrey, Black, 2);

  const std::uint16_t n = ws.dataSet.recordCount;
  CassetteKeys keys(keyBlock);
  WordEntries freeTimes(freeBlock);
  WordEntries entries(found.entries);
  found.count = 0;
  for (std::uint16_t i = 1; i <= n; ++i) {
    entries.set(i, i);
    ws.dataSet.readRecordAt(i);
    keys.set(i, ws.dataSet.current.field(store::kCassette));
    freeTimes.set(i, recordNumber(ws.dataSet.current.field(store::kFreeMinutes)));
  }
  partitionSort(entries, 1, n,
                [&](std::uint16_t a, std::uint16_t b) { return keys.key(a) < keys.key(b); });

  // Runs of equal keys; at most one entry is written per run, never ahead of the walk.
  for (int runStart = 1; runStart <= n;) {
    int runEnd = runStart;
    while (runEnd < n && keys.key(entries[runEnd + 1]) == keys.key(entries[runStart])) ++runEnd;
    std::uint16_t best = 0;
    std::uint16_t least = kNoFreeTime;
    for (int k = runStart; k <= runEnd; ++k) {
      const std::uint16_t f = entries[k];
      if (freeTimes[f] < least) {
        best = f;
        least = freeTimes[f];
      }
    }
    const bool counts = s.field == search_field::kAllRemainingTimes || compares(s, least);
    if (best != 0 && counts) {
      ++found.count;
      entries.set(found.count, best);
    }
    runStart = runEnd + 1;
  }

  keyBlock.release();
  freeBlock.release();
  ws.screen.closeWindow(busy);
  showFoundCount(ws);
  // The layout with "Cass", "Start" and "Frei", also when nothing was found: the table takes
  // it the next time it is drawn.
  ws.view.tableLayout = kRemainingTimeLayout;
}

}  // namespace browse
