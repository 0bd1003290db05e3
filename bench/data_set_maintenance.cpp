// Defragmenting, saving under another name and opening a catalogue of 10000 films, each side
// by side with the plain file copy or read that does the same work.
//
// Each round runs SPULWERK in the headless display on the same data set: once only opening
// it, and once for each command; a command's time is its run less the opening run. The
// baselines are cp of both files followed by sync of the two copies (an fsync each) and cat
// reading the data file.
//
//   defragment_ms   Bearbeiten/Defragmentieren, its messages and status window included
//   save_as_ms      Datei/Speichern unter, and the opening of the copy that follows it
//   copy_ms         cp of NAME.DAT and NAME.STR, then sync of both copies
//   fill_ms         the opening with the record cache less the opening without XMS
//   cat_ms          cat NAME.DAT > /dev/null
//   *_ratio         each against its baseline (the goal: within 2)
//
// The fill alone is also measured in the process, without the two program starts whose
// difference carries their noise:
//   fill_in_process_ms  RecordCache::fillRecordCache of the 10000 films
//   read_ms             reading NAME.DAT through one 128 KB buffer, as cat does
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_session.h"
#include "bench/program_run.h"
#include "store/record_cache.h"

namespace {

constexpr int kFilms = 10000;

using bench::runMs;
using bench::spulwerkRun;

void BM_DataSetMaintenance(benchmark::State& state) {
  const std::string dir = bench::catalogueDirectory(kFilms);
  if (dir.empty()) {
    state.SkipWithError("mkdataset failed");
    return;
  }
  const std::string open = "<Enter> <Esc> <Alt-D> l <Enter> <Esc> ";
  const std::string defragment = open + "<Alt-B> d j x x";
  const std::string saveAs = open + "<Alt-D> u KOPIE <Enter> x <Esc>";
  double best[5] = {1e9, 1e9, 1e9, 1e9, 1e9};  // defragment, save as, copy, fill, cat
  for (auto _ : state) {
    for (const char* copy : {"KOPIE.DAT", "KOPIE.STR"}) std::filesystem::remove(dir + "/" + copy);
    const double opening = runMs(spulwerkRun(dir, open));
    const double openingWithoutXms = runMs(spulwerkRun(dir, open, "PC_XMS=none"));
    const double defragmenting = runMs(spulwerkRun(dir, defragment));
    const double saving = runMs(spulwerkRun(dir, saveAs));
    const double copying = runMs("cp '" + dir + "/FILME.DAT' '" + dir + "/COPY.DAT' && cp '" + dir +
                                 "/FILME.STR' '" + dir + "/COPY.STR' && sync '" + dir +
                                 "/COPY.DAT' '" + dir + "/COPY.STR'");
    const double catting = runMs("cat '" + dir + "/FILME.DAT' >/dev/null");
    const double measured[5] = {defragmenting - opening, saving - opening, copying,
                                opening - openingWithoutXms, catting};
    for (int i = 0; i < 5; ++i) best[i] = std::min(best[i], std::max(measured[i], 0.01));
  }
  state.counters["defragment_ms"] = best[0];
  state.counters["save_as_ms"] = best[1];
  state.counters["copy_ms"] = best[2];
  state.counters["fill_ms"] = best[3];
  state.counters["cat_ms"] = best[4];
  state.counters["defragment_ratio"] = best[0] / best[2];
  state.counters["save_as_ratio"] = best[1] / best[2];
  state.counters["fill_ratio"] = best[3] / best[4];
  std::filesystem::remove_all(dir);
}

double sinceMs(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// What cat does with the file: read it whole through one buffer.
double readWholeFileMs(const std::string& path) {
  const auto start = std::chrono::steady_clock::now();
  const int fd = ::open(path.c_str(), O_RDONLY);
  std::vector<char> buffer(128 * 1024);
  while (fd >= 0 && ::read(fd, buffer.data(), buffer.size()) > 0) {
  }
  if (fd >= 0) ::close(fd);
  return sinceMs(start);
}

void BM_CacheFillInProcess(benchmark::State& state) {
  bench::TemporaryDirectory dir;
  if (std::system(("'" SPULWERK_BIN_DIR "/mkdataset' --synthetic " + std::to_string(kFilms) +
                   " BENCH >/dev/null").c_str()) != 0) {
    state.SkipWithError("mkdataset failed");
    return;
  }
  bench::ViewSession session;
  store::RecordCache cache(session.machine);
  cache.setScreen(&session.screen);
  cache.detectXms(session.crt);
  double bestFill = 1e9, bestRead = 1e9;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    cache.fillRecordCache(session.dataSet.dataFile);
    bestFill = std::min(bestFill, sinceMs(start));
    if (!cache.cacheInUse()) state.SkipWithError("no cache");
    cache.releaseRecordCache();
    bestRead = std::min(bestRead, readWholeFileMs("BENCH.DAT"));
  }
  state.counters["fill_in_process_ms"] = bestFill;
  state.counters["read_ms"] = bestRead;
  state.counters["fill_in_process_ratio"] = bestFill / bestRead;
}

}  // namespace

BENCHMARK(BM_CacheFillInProcess)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_DataSetMaintenance)->Unit(benchmark::kMillisecond)->Iterations(10);
