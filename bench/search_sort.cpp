// What searching and sorting 10000 films cost, side by side with the shell tools doing the same
// work on the same bytes:
//
//   TextSearch/disk    Suchen/Filmname over all films, records read from NAME.DAT
//   TextSearch/xms     the same with the films in the extended-memory record cache
//   GrepBaseline       grep -ci of the same text over NAME.DAT (a process start included)
//   SortByTitle        Sortieren/Filmname from a scrambled order, NAME.STR rewritten
//   SortByCassette     Sortieren/Cassette (then by free time) from the same order
//   SortBaseline/N     sort(1) of the same keys, extracted one per line: 1 titles, 10 cassettes
//
// The data set is mkdataset's synthetic catalogue of 10000 films shown in a scrambled order.
// The goal is each command within twice its baseline.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "bench/bench_session.h"
#include "browse/search_records.h"
#include "browse/search_state.h"
#include "browse/search_steps.h"
#include "browse/sort_records.h"
#include "store/film_record.h"
#include "store/record_cache.h"
#include "tools/mkdataset/dataset_bytes.h"
#include "tools/mkdataset/options.h"
#include "tools/mkdataset/output_files.h"
#include "tools/mkdataset/synthetic.h"

namespace {

constexpr int kFilms = 10000;
constexpr const char* kSearchText = "Testfilm 0999";  // ten titles

// Position i shows film (i * 7919) mod 10000 + 1: every film once, in no useful order.
std::vector<int> scrambledOrder() {
  std::vector<int> order;
  for (int i = 0; i < kFilms; ++i) order.push_back(static_cast<int>((static_cast<long>(i) * 7919) % kFilms) + 1);
  return order;
}

// BENCH in a directory of its own, and the keys the sorts order by, one per line, for sort(1).
class Catalogue : bench::TemporaryDirectory {
 public:
  Catalogue() {
    std::vector<mkdataset::Film> films;
    mkdataset::appendSyntheticFilms(1, kFilms, films);
    mkdataset::Options options;
    options.name = "BENCH";
    options.order = scrambledOrder();
    mkdataset::DataSetBytes bytes;
    std::string error;
    if (!mkdataset::buildDataSet(films, options, bytes, error) ||
        !mkdataset::writeDataSet("BENCH", bytes, true, error))
      std::fprintf(stderr, "mkdataset: %s\n", error.c_str());
    std::ofstream titles("titles.txt"), cassettes("cassettes.txt");
    for (const auto& film : films) {
      titles << film.record.field(store::kTitle) << '\n';
      cassettes << film.record.field(store::kCassette) << ' ' << film.record.field(store::kFreeMinutes) << '\n';
    }
  }
};

// The search and sort commands' state over BENCH, as the shell wires it; every box that waits
// for a key gets Return.
struct Session : bench::ViewSession {
  explicit Session(bool withCache) : ViewSession(returnKeys()), cache(machine) {
    optionBuffer = machine.allocate(1260);
    if (withCache) {
      cache.setScreen(&screen);
      cache.detectXms(crt);
      cache.fillRecordCache(dataSet.dataFile);
      dataSet.cache = &cache;
    }
  }
  static std::string returnKeys() {
    std::string keys;
    for (int i = 0; i < 5000; ++i) keys += "<Enter> ";
    return keys;
  }
  void restoreScrambledOrder() {
    const std::vector<int> order = scrambledOrder();
    dataSet.recordCount = kFilms;
    for (int i = 0; i < kFilms; ++i)
      dataSet.setEntry(static_cast<std::uint16_t>(i + 1), static_cast<std::uint16_t>(order[static_cast<std::size_t>(i)]));
    dataSet.rewriteControlFile(kFilms);
  }

  store::RecordCache cache;
  browse::SearchOptions options;
  browse::SearchState state;
  pc::HeapBlock optionBuffer;
  browse::SearchContext ctx{ws, options, state, optionBuffer};
};

void BM_TextSearch(benchmark::State& state) {
  Catalogue catalogue;
  Session session(state.range(0) != 0);
  browse::SearchState& s = session.state;
  s.field = browse::search_field::kTitle;
  s.text = tui::Screen::upperCaseGerman(kSearchText);
  s.length = static_cast<std::uint8_t>(s.text.size());
  s.start = 1;
  s.end = kFilms;
  for (auto _ : state) {
    session.found.release();
    session.found.entries = session.machine.allocate(browse::kFoundListBytes);
    browse::runTextSearch(session.ctx);
  }
  state.counters["hits"] = session.found.count;
  if (session.found.count != 10) state.SkipWithError("the search did not find the ten titles");
}
BENCHMARK(BM_TextSearch)->Arg(0)->Arg(1)->ArgName("xms")->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_GrepBaseline(benchmark::State& state) {
  Catalogue catalogue;
  const std::string command = std::string("grep -ci '") + kSearchText + "' BENCH.DAT > /dev/null";
  for (auto _ : state)
    if (std::system(command.c_str()) < 0) state.SkipWithError("grep did not run");
}
BENCHMARK(BM_GrepBaseline)->Unit(benchmark::kMillisecond)->Iterations(30);

void sortBenchmark(benchmark::State& state, int item) {
  Catalogue catalogue;
  Session session(false);
  for (auto _ : state) {
    state.PauseTiming();
    session.restoreScrambledOrder();
    state.ResumeTiming();
    browse::sortRecords(session.ctx, item);
  }
  if (session.dataSet.recordCount != kFilms) state.SkipWithError("the sort lost films");
}

void BM_SortByTitle(benchmark::State& state) { sortBenchmark(state, 1); }
BENCHMARK(BM_SortByTitle)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_SortByCassette(benchmark::State& state) { sortBenchmark(state, 10); }
BENCHMARK(BM_SortByCassette)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_SortBaseline(benchmark::State& state) {
  Catalogue catalogue;
  const std::string command = state.range(0) == 1
                                  ? "LC_ALL=C sort -f titles.txt -o sorted.txt"
                                  : "LC_ALL=C sort -k1,1 -k2,2nr cassettes.txt -o sorted.txt";
  for (auto _ : state)
    if (std::system(command.c_str()) < 0) state.SkipWithError("sort did not run");
}
BENCHMARK(BM_SortBaseline)->Arg(1)->Arg(10)->ArgName("item")->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
