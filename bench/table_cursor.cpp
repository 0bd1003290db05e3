// What browsing a catalogue of 10000 films costs: bytes the terminal receives and records read
// from NAME.DAT for one cursor-bar move and for one page change of the table view.
//
//   bar_move_bytes      the cursor bar one line down: only the attributes of two rows change
//   bar_move_reads      records read for it: none (the bar is an attribute write)
//   page_change_reads   records read for Bild-down: the 20 the new page shows
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "bench/bench_session.h"
#include "bench/read_calls.h"
#include "browse/table_view.h"
#include "browse/view_keys.h"
#include "browse/views.h"
#include "pc/terminal_output.h"
#include "store/data_set.h"

namespace {

constexpr int kFilms = 10000;

// NAME.DAT and NAME.STR of kFilms films "Film 1" ... in physical order.
void writeCatalogue(const std::string& name) {
  std::string record(store::kRecordSize, '\0');
  std::ofstream data(name + ".DAT", std::ios::binary);
  for (int p = 0; p <= kFilms; ++p) {
    const std::string title = "Film " + std::to_string(p == 0 ? 1 : p);
    record[0] = static_cast<char>(title.size());
    record.replace(1, title.size(), title);
    data << record;
  }
  std::ofstream control(name + ".STR", std::ios::binary);
  for (int word = 0; word <= kFilms; ++word) {
    const int value = word == 0 ? kFilms : word;
    control.put(static_cast<char>(value & 0xFF)).put(static_cast<char>(value >> 8));
  }
}

using bench::readsOf;

struct Browser : bench::ViewSession {
  Browser() { browse::showCurrentView(ws); }
  void press(std::uint8_t scan) {
    key.keyChar = 0;
    key.keyScan = scan;
    browse::handleReadingTableKey(ws);
  }
};

std::size_t render(pc::term::FrameWriter& writer, const pc::Video& video) {
  std::string out;
  writer.render(pc::term::frameOf(video), true, out);
  benchmark::DoNotOptimize(out.data());
  return out.size();
}

// The catalogue in a directory of its own.
class InTemporaryDirectory : bench::TemporaryDirectory {
 public:
  InTemporaryDirectory() { writeCatalogue("BENCH"); }
};

void BM_TableCursorBar(benchmark::State& state) {
  InTemporaryDirectory dir;
  Browser browser;
  pc::term::FrameWriter writer({true, true});
  render(writer, browser.machine.video);
  std::size_t bytes = 0;
  long reads = 0;
  for (auto _ : state) {
    reads = readsOf([&] { browser.press(pc::scan::Down); });
    bytes = render(writer, browser.machine.video);
    browser.press(pc::scan::Up);
    render(writer, browser.machine.video);
  }
  state.counters["bar_move_bytes"] = static_cast<double>(bytes);
  state.counters["bar_move_reads"] = static_cast<double>(reads);
  if (reads > 0) state.SkipWithError("a cursor-bar move read records");
}
BENCHMARK(BM_TableCursorBar);

void BM_TablePageChange(benchmark::State& state) {
  InTemporaryDirectory dir;
  Browser browser;
  long reads = 0;
  for (auto _ : state) {
    reads = readsOf([&] { browser.press(pc::scan::PgDn); });
    browser.press(pc::scan::PgUp);
  }
  state.counters["page_change_reads"] = static_cast<double>(reads);
  if (reads > 20) state.SkipWithError("a page change read more than the 20 records it shows");
}
BENCHMARK(BM_TablePageChange);

}  // namespace
