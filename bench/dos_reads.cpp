// What reading files through the emulated DOS costs in read system calls: the intro picture
// SPULWERK.ITR read cell by cell as the start-up shows it, and a pass over NAME.DAT record by
// record (the searches' and sorts' way through the data file), and the reads of opening a
// data set (the control file's check and its entries).
//
//   intro_reads          SPULWERK.ITR: 2000 two-byte reads of the program
//   data_pass_reads      10000 films read one after another, 967 bytes each
//   open_reads           the control file of 10000 entries checked and read at opening
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "bench/bench_session.h"
#include "bench/read_calls.h"
#include "pc/dos.h"
#include "pc/faults.h"
#include "store/data_set_files.h"

namespace {

using bench::readsOf;

constexpr int kFilms = 10000;
constexpr int kIntroCells = 2000;

void writeFiles() {
  std::ofstream("SPULWERK.ITR", std::ios::binary) << std::string(2 * kIntroCells, '\xB1');
  std::ofstream data("BENCH.DAT", std::ios::binary);
  for (int p = 0; p <= kFilms; ++p) data << std::string(store::kRecordSize, '\0');
  std::ofstream control("BENCH.STR", std::ios::binary);
  for (int word = 0; word <= kFilms; ++word) {
    const int value = word == 0 ? kFilms : word;
    control.put(static_cast<char>(value & 0xFF)).put(static_cast<char>(value >> 8));
  }
}

class Files : bench::TemporaryDirectory {
 public:
  Files() { writeFiles(); }
};

void BM_IntroReads(benchmark::State& state) {
  Files files;
  pc::FaultPlan faults;
  pc::Dos dos(faults);
  long reads = 0;
  for (auto _ : state) {
    reads = readsOf([&] {
      pc::RecordFile intro(2);
      dos.open("SPULWERK.ITR", pc::OpenMode::ReadOnly, intro.file());
      char cell[2];
      for (int i = 0; i < kIntroCells; ++i) intro.readRecord(cell);
      intro.file().close();
    });
  }
  state.counters["intro_reads"] = static_cast<double>(reads);
  if (reads > 4) state.SkipWithError("the intro is read in more than a few calls");
}
BENCHMARK(BM_IntroReads);

void BM_DataFilePass(benchmark::State& state) {
  Files files;
  pc::FaultPlan faults;
  pc::Dos dos(faults);
  pc::RecordFile data(store::kRecordSize);
  dos.open("BENCH.DAT", pc::OpenMode::ReadWrite, data.file());
  std::string record(store::kRecordSize, '\0');
  long reads = 0;
  for (auto _ : state) {
    reads = readsOf([&] {
      data.seekRecord(1);
      for (int p = 1; p <= kFilms; ++p) data.readRecord(record.data());
    });
  }
  state.counters["data_pass_reads"] = static_cast<double>(reads);
  // One call per buffer of 8192 bytes, about 1200 for 9.7 MB.
  if (reads > kFilms / 5) state.SkipWithError("a pass reads record by record");
}
BENCHMARK(BM_DataFilePass);

void BM_OpeningReads(benchmark::State& state) {
  Files files;
  bench::ViewSession session;  // BENCH opened
  long reads = 0;
  for (auto _ : state) {
    reads = readsOf([&] {
      store::inspectControlFile(session.machine.dos, session.dataSet.files);
      store::readControlIndex(session.dataSet);
    });
  }
  state.counters["open_reads"] = static_cast<double>(reads);
}
BENCHMARK(BM_OpeningReads);

}  // namespace
