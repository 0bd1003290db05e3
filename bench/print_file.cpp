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

namespace {

constexpr int kFilms = 10000;

double runMs(const std::string& command) {
  const auto start = std::chrono::steady_clock::now();
  if (std::system(command.c_str()) == -1) return 0;
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

std::string spulwerkRun(const std::string& dir, const std::string& keys) {
  return "cd '" + dir + "' && PC_DISPLAY=headless PC_STATE='" + dir + "/pc-state' PC_KEYS='" +
         keys + "' '" SPULWERK_BIN_DIR "/spulwerk' CGUCUYV_BPRXSIKBI >/dev/null 2>&1";
}

void BM_PrintAllFilmsIntoAFile(benchmark::State& state) {
  char pattern[] = "/tmp/spulwerk-bench-XXXXXX";
  const std::string dir = ::mkdtemp(pattern);
  for (const char* file : {"SPULWERK.HLP", "SPULWERK.ITR"})
    std::filesystem::copy_file(std::string(SPULWERK_SHARE_DIR) + "/" + file, dir + "/" + file);
  if (std::system(("'" SPULWERK_BIN_DIR "/mkdataset' --synthetic " + std::to_string(kFilms) +
                   " '" + dir + "/FILME' >/dev/null").c_str()) != 0) {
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
