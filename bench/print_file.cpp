// Printing a catalogue of 10000 films into a file, against writing the same bytes with dd.
//
// Each round runs SPULWERK in the headless display twice on the same data set: once opening
// it and printing all films as a table into LISTE.TXT (Drucken/Alles drucken), once only
// opening it. The difference is the print job. Then dd writes the bytes of LISTE.TXT to
// another file with its default block size, synced as SPULWERK syncs the print file.
//
//   print_ms   the print job: the run that prints less the run that only opens
//   dd_ms      dd writing the same bytes (conv=fsync)
//   ratio      print_ms / dd_ms (the goal: within 3)
//   bytes      size of LISTE.TXT
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/program_run.h"

namespace {

constexpr int kFilms = 10000;

using bench::runMs;
using bench::spulwerkRun;

void BM_PrintAllFilmsIntoAFile(benchmark::State& state) {
  const std::string dir = bench::catalogueDirectory(kFilms);
  if (dir.empty()) {
    state.SkipWithError("mkdataset failed");
    return;
  }
  const std::string open = "<Enter> <Esc> <Alt-D> l <Enter> <Esc> ";
  const std::string printAll = open + "<Alt-A> <Enter> LISTE <Enter> <Enter>";
  double bestPrint = 1e9, bestDd = 1e9;
  for (auto _ : state) {
    std::filesystem::remove(dir + "/LISTE.TXT");
    const double printing = runMs(spulwerkRun(dir, printAll));
    const double opening = runMs(spulwerkRun(dir, open));
    const double dd = runMs("dd if='" + dir + "/LISTE.TXT' of='" + dir +
                            "/COPY.TXT' conv=fsync status=none");
    bestPrint = std::min(bestPrint, std::max(printing - opening, 0.01));
    bestDd = std::min(bestDd, dd);
  }
  state.counters["print_ms"] = bestPrint;
  state.counters["dd_ms"] = bestDd;
  state.counters["ratio"] = bestPrint / bestDd;
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(dir + "/LISTE.TXT"));
  std::filesystem::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_PrintAllFilmsIntoAFile)->Iterations(5)->Unit(benchmark::kMillisecond);
