/*
 * Runs the sort command from the memory check to the redrawn view. sortRecords asks for the
 * direction, reads the present order from the control file into a heap block, has SortKeys build
 * the keys and sorts the 16-bit entries of that block in place; the film records themselves do not
 * move. Until the sorted entries are written back, each early return leaves the stored order as it
 * was. After that the position, the modes and the found list are reset to suit the new order.
 */
#include "browse/sort_records.h"

#include <span>

#include "browse/partition_sort.h"
#include "browse/sort_keys.h"
#include "browse/views.h"
#include "pc/cp437.h"
#include "tui/boxes.h"
#include "tui/dialogs.h"
#include "tui/help_pages.h"

namespace browse {

using namespace pc::literals;
using namespace tui::colour;

namespace {

constexpr std::uint32_t kMemoryNeeded = 86000;
constexpr std::uint32_t kMemoryNeededByCassette = 106000;
constexpr std::uint32_t kOrderBytes = 2 * store::kMaxEntries;
constexpr int kCassetteItem = 10;
constexpr int kReturn = 13;

void tooLittleMemory(Workspace& ws, std::uint8_t helpPage) {
  tui::showMessage(ws.screen, " Achtung !!! "_cp, "Zu wenig Speicher !!!"_cp, Black, LightGrey, White,
                   2, helpPage);
}

// " Sortier-Richtung ": false when cancelled; otherwise options.sortAscending holds the choice.
bool askSortDirection(SearchContext& ctx) {
  tui::Screen& screen = ctx.ws.screen;
  const int window = screen.openWindow(" Sortier-Richtung "_cp, 22, 9, 32, 4, Black, LightGrey, 1);
  tui::OptionTable table(std::span<std::uint8_t>(ctx.optionBuffer.data(), ctx.optionBuffer.size()));
  table.clear();
  table.setGroupSize(1, 2);
  table.setLine(1, "[ ] Aufsteigend sortieren"_cp);
  table.setLine(2, "[ ] Absteigend sortieren"_cp);
  // The last choice is preselected, so confirming at once repeats the former direction.
  table.setSelected(1, ctx.options.sortAscending ? 1 : 2);
  for (;;) {
    // Help and a tab past the end go round again with the window open and the marks kept. Other
    // results close the window first; Escape then returns before sortAscending is touched.
    const int result = tui::chooseOptions(screen, table, 1, 26, 11, kReturn, false, Black, LightGrey, White);
    if (result == tui::choose_options::kHelp) {
      screen.showHelp(tui::help::kSortDirection);
      continue;
    }
    if (result == tui::choose_options::kTabPastEnd) continue;
    screen.closeWindow(window);
    if (result == tui::choose_options::kEscape) return false;
    ctx.options.sortAscending = table.selected(1) == 1;
    return true;
  }
}

// Entries 1.. of NAME.STR into the order block; returns how many were read.
std::uint16_t readOrder(store::DataSet& data, pc::HeapBlock& order) {
  pc::Machine& machine = data.machine();
  const std::uint16_t capacity = data.indexCapacity();
  std::uint32_t words = 0;
  if (const int error = data.controlFile.recordCount(words)) machine.runError(error);
  // The first word of the file is the header, so 501 words mean 500 entries. The test for zero
  // keeps an empty file from wrapping to a huge count, and the limit keeps the read within the
  // index capacity.
  const std::uint32_t count = words > 0 ? std::min<std::uint32_t>(words - 1, capacity) : 0;
  // Starts behind the header word, so that order entry 1 is the first word in the block.
  if (const int error = data.controlFile.seekRecord(1)) machine.runError(error);
  std::size_t got = 0;
  if (const int error = data.controlFile.file().read(order.data(), 2 * count, got)) machine.runError(error);
  if (got < 2 * count) machine.runError(100);  // read past the end
  return static_cast<std::uint16_t>(count);
}

// Within every run of equal cassette keys, the most free tape first, whatever the direction.
void sortWithinCassettes(WordEntries& order, std::uint16_t count, const SortKeys& keys) {
  const auto moreFreeTime = [&](std::uint16_t a, std::uint16_t b) { return keys.number(a) > keys.number(b); };
  // Relies on the cassette sort having brought equal keys together. With the keys A, A, B the
  // first run is 1 to 2 and the second 3 to 3. end is tested against count before entry end + 1 is
  // looked at.
  for (int start = 1; start <= count;) {
    int end = start;
    while (end < count && keys.text(order[end + 1]) == keys.text(order[start])) ++end;
    partitionSort(order, start, end, moreFreeTime);
    start = end + 1;
  }
}

// Both directions use a strict comparison, so two equal keys never count as being before one
// another; negating the ascending test for the descending sort would break that. Text keys were
// upper-cased when stored, so case plays no part here.
void sortOrder(WordEntries& order, std::uint16_t count, int item, const SortKeys& keys, bool ascending) {
  if (sortKeyKindOf(item) == SortKeyKind::Number) {
    if (ascending)
      partitionSort(order, 1, count, [&](std::uint16_t a, std::uint16_t b) { return keys.number(a) < keys.number(b); });
    else
      partitionSort(order, 1, count, [&](std::uint16_t a, std::uint16_t b) { return keys.number(a) > keys.number(b); });
    return;
  }
  if (ascending)
    partitionSort(order, 1, count, [&](std::uint16_t a, std::uint16_t b) { return keys.text(a) < keys.text(b); });
  else
    partitionSort(order, 1, count, [&](std::uint16_t a, std::uint16_t b) { return keys.text(a) > keys.text(b); });
  if (item == kCassetteItem) sortWithinCassettes(order, count, keys);
}

}  // namespace

void sortRecords(SearchContext& ctx, int item) {
  Workspace& ws = ctx.ws;
  store::DataSet& data = ws.dataSet;
  // Outside reading mode the command does nothing, without a message.
  if (item < 1 || item > 10 || !ws.modes.readingMode) return;
  const std::uint32_t largest = ws.machine.heap.largestFreeBlock();
  if (largest < kMemoryNeeded) {
    tooLittleMemory(ws, tui::help::kSortMemoryOrFileDone);
    return;
  }
  // The cassette sort holds a table of free-time numbers besides its text keys and has a higher
  // limit.
  if (item == kCassetteItem && largest < kMemoryNeededByCassette) {
    tooLittleMemory(ws, tui::help::kSortMemoryCassette);
    return;
  }
  // Asked before anything is allocated, so cancelling has nothing to undo.
  if (!askSortDirection(ctx)) return;
  const int busy = tui::showBusy(ws.screen, " Information "_cp,
                                 "Sortieren der Datensätze - Abbruch nicht möglich"_cp, Black,
                                 LightGrey, Black, 1);

  pc::HeapBlock orderBlock = ws.machine.allocate(kOrderBytes);
  const std::uint16_t count = readOrder(data, orderBlock);
  SortKeys keys(ws.machine.heap);
  // Can fail although the checks above passed: they compare with fixed amounts, while the need
  // grows with the number of records and the length of their texts.
  if (!keys.build(data, item, orderBlock, count)) {
    // More records than the keys have room for: the order stays as it is.
    ws.screen.closeWindow(busy);
    tooLittleMemory(ws, item == kCassetteItem ? tui::help::kSortMemoryCassette
                                              : tui::help::kSortMemoryOrFileDone);
    return;
  }
  WordEntries order(orderBlock);
  sortOrder(order, count, item, keys, ctx.options.sortAscending);

  // From here on the data set changes. The entries are all in place before the control file is
  // rewritten.
  data.recordCount = count;
  for (std::uint16_t i = 1; i <= count; ++i) data.setEntry(i, order[i]);
  // A full rewrite: the header word becomes the number of entries.
  data.rewriteControlFile(count);
  // A position counts places in the display order, so the old one would now name a different
  // record.
  data.currentPosition = 1;
  ws.modes.menuRefreshNeeded = true;
  ws.found.release();
  ws.modes.readingMode = true;
  ws.modes.foundMode = false;

  // The keys are no longer needed once the entries are written. The busy window is closed before
  // the view is drawn, not after it.
  keys.release();
  ws.screen.closeWindow(busy);
  showCurrentView(ws);
}

}  // namespace browse
