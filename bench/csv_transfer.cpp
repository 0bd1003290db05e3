// swcsv with 10000 films, each step side by side with a plain copy of the same number of bytes
// written the same crash-safe way (temporary file, fsync, rename, directory fsync):
//
//   export        read NAME.DAT/NAME.STR, make the CSV table, write it
//   copy_export   read NAME.DAT/NAME.STR, write as many bytes as the table has
//   import        read the table, make NAME.DAT/NAME.STR, write both
//   copy_import   read the table, write as many bytes as NAME.DAT and NAME.STR have
//
// The aim: export and import each within twice their copy.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "pc/dos.h"
#include "pc/faults.h"
#include "tools/hostfiles/host_files.h"
#include "tools/mkdataset/dataset_bytes.h"
#include "tools/mkdataset/output_files.h"
#include "tools/mkdataset/synthetic.h"
#include "tools/swcsv/csv_export.h"
#include "tools/swcsv/csv_import.h"
#include "tools/swcsv/data_set_image.h"
#include "tools/swcsv/data_set_output.h"

namespace {

namespace fs = std::filesystem;

// A folder with the data set FILME of 10000 films and its table filme.csv.
struct Fixture {
  std::string dir;
  std::size_t csvBytes = 0, dataSetBytes = 0;
  pc::FaultPlan noFaults;
  pc::Dos dos{noFaults};  // what swcsv writes data sets through

  Fixture() {
    std::string pattern = (fs::temp_directory_path() / "spulwerk-bench-XXXXXX").string();
    dir = ::mkdtemp(pattern.data());
    std::vector<mkdataset::Film> films;
    mkdataset::appendSyntheticFilms(1, 10000, films);
    mkdataset::DataSetBytes bytes;
    std::string error;
    mkdataset::buildDataSet(films, mkdataset::Options{}, bytes, error);
    mkdataset::writeDataSet(dir + "/FILME", bytes, true, error);
    dataSetBytes = bytes.dataFile.size() + bytes.controlFile->size();
    swcsv::DataSetImage image;
    swcsv::ShownFilms shown;
    swcsv::readDataSet(dir + "/FILME.DAT", image, error);
    swcsv::filmsShownOnOpening(image, shown, error);
    const std::string csv = swcsv::exportCsv(image, shown, false);
    csvBytes = csv.size();
    swcsv::writeFileSafely(dir + "/filme.csv", csv, true, error);
  }
  ~Fixture() {
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

std::string readAll(const std::string& path) {
  std::string bytes, error;
  hostfiles::readFile(path, bytes, error);
  return bytes;
}

void exportTable(benchmark::State& state) {
  Fixture& f = fixture();
  std::string error;
  for (auto _ : state) {
    swcsv::DataSetImage image;
    swcsv::ShownFilms shown;
    if (!swcsv::readDataSet(f.dir + "/FILME.DAT", image, error) ||
        !swcsv::filmsShownOnOpening(image, shown, error) ||
        !swcsv::writeFileSafely(f.dir + "/out.csv", swcsv::exportCsv(image, shown, false), true,
                                error))
      state.SkipWithError(error.c_str());
  }
  state.counters["bytes"] = static_cast<double>(f.csvBytes);
}

void copyExport(benchmark::State& state) {
  Fixture& f = fixture();
  std::string error;
  for (auto _ : state) {
    const std::string data = readAll(f.dir + "/FILME.DAT") + readAll(f.dir + "/FILME.STR");
    std::string out(f.csvBytes, 'x');
    out.replace(0, std::min(data.size(), out.size()), data, 0, std::min(data.size(), out.size()));
    if (!swcsv::writeFileSafely(f.dir + "/copy.csv", out, true, error))
      state.SkipWithError(error.c_str());
  }
  state.counters["bytes"] = static_cast<double>(f.csvBytes);
}

void importTable(benchmark::State& state) {
  Fixture& f = fixture();
  std::string error;
  for (auto _ : state) {
    swcsv::ImportResult result;
    if (!swcsv::importCsv(readAll(f.dir + "/filme.csv"), {}, result) ||
        !swcsv::writeDataSet(f.dos, f.dir + "/NEU", result.dataFile, result.controlFile, true, error))
      state.SkipWithError("import failed");
  }
  state.counters["bytes"] = static_cast<double>(f.dataSetBytes);
}

void copyImport(benchmark::State& state) {
  Fixture& f = fixture();
  std::string error;
  const std::size_t control = readAll(f.dir + "/FILME.STR").size();
  for (auto _ : state) {
    const std::string table = readAll(f.dir + "/filme.csv");
    std::string out(f.dataSetBytes, 'x');
    out.replace(0, std::min(table.size(), out.size()), table, 0,
                std::min(table.size(), out.size()));
    if (!swcsv::writeDataSet(f.dos, f.dir + "/KOPIE", std::string_view(out).substr(control),
                             std::string_view(out).substr(0, control), true, error))
      state.SkipWithError(error.c_str());
  }
  state.counters["bytes"] = static_cast<double>(f.dataSetBytes);
}

}  // namespace

BENCHMARK(exportTable)->Name("export")->Unit(benchmark::kMillisecond);
BENCHMARK(copyExport)->Name("copy_export")->Unit(benchmark::kMillisecond);
BENCHMARK(importTable)->Name("import")->Unit(benchmark::kMillisecond);
BENCHMARK(copyImport)->Name("copy_import")->Unit(benchmark::kMillisecond);
