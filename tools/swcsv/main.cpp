// swcsv: catalogues in and out as CSV, and a check of a data set, beside the programs of
// Spulwerk. See options.h for the command line, columns.h for the table's columns.
//
// Exit codes: 0 done; 1 bad data or files (nothing written); 2 a malformed command line.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "pc/dos.h"
#include "pc/faults.h"
#include "tools/hostfiles/host_files.h"
#include "tools/swcsv/check.h"
#include "tools/swcsv/csv_export.h"
#include "tools/swcsv/csv_import.h"
#include "tools/swcsv/data_set_image.h"
#include "tools/swcsv/data_set_output.h"
#include "tools/swcsv/options.h"

namespace {

using namespace swcsv;

// Messages go to standard error, so they never mix with a table on standard output. The returned 1
// is the exit code, which lets a caller fail with a single return statement.
int fail(const std::string& message) {
  std::fprintf(stderr, "swcsv: %s\n", message.c_str());
  return 1;
}

// The flush is part of the test: stdio may still hold bytes that fwrite accepted, and a full disk
// or a closed pipe can show up only when they are pushed out.
bool writeStandardOutput(const std::string& bytes) {
  return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() &&
         std::fflush(stdout) == 0;
}

int runExport(const Options& o) {
  DataSetImage image;
  ShownFilms shown;
  std::string error;
  // filmsShownOnOpening works on the image that readDataSet has filled; the || skips it when
  // reading failed, and error then holds the message of whichever step stopped.
  if (!readDataSet(o.files[0], image, error) || !filmsShownOnOpening(image, shown, error))
    return fail(error);
  // Only a warning: the export goes on and can still end with 0.
  if (shown.controlRebuilt)
    std::fprintf(stderr,
                 "swcsv: Die Kontrolldatei fehlt oder ist fehlerhaft: die Filme folgen "
                 "in der Reihenfolge der Datendatei, wie SPULWERK sie beim Öffnen "
                 "neu ordnet.\n");
  const std::string csv = exportCsv(image, shown, o.all);
  // parseOptions lets one or two operands through for export, so files[1] exists whenever this
  // test fails.
  if (o.files.size() == 1) {
    if (!writeStandardOutput(csv)) return fail("Die Standardausgabe nimmt die Tabelle nicht an.");
    return 0;
  }
  if (!writeFileSafely(o.files[1], csv, o.force, error)) return fail(error);
  return 0;
}

int runCheck(const Options& o) {
  DataSetImage image;
  std::string error;
  if (!readDataSet(o.files[0], image, error)) return fail(error);
  const CheckReport report = checkDataSet(image);
  for (const std::string& f : report.faults) std::printf("Fehler: %s\n", f.c_str());
  for (const std::string& n : report.notes) std::printf("Hinweis: %s\n", n.c_str());
  // Record 0 is left out of the count: 5 records print as 4. The test for an empty list keeps the
  // unsigned size() - 1 from wrapping round to a huge number.
  if (report.faults.empty())
    std::printf("%s: in Ordnung, %zu Sätze.\n", image.dataPath.c_str(),
                image.records.empty() ? std::size_t{0} : image.records.size() - 1);
  std::fflush(stdout);
  // Notes alone leave the exit code at 0; a single fault makes it 1.
  return report.faults.empty() ? 0 : 1;
}

// File faults to inject into the writing of a data set and the trace of its file operations,
// for tests (pc/faults.h), as the programs of the emulated PC take them.
void takeFaultsFromEnvironment(pc::FaultPlan& faults) {
  std::string error;
  const char* rules = std::getenv("PC_FAULTS");
  if (rules && !faults.parse(rules, error))
    std::fprintf(stderr, "swcsv: PC_FAULTS ignored: %s\n", error.c_str());
  const char* trace = std::getenv("PC_FAULT_TRACE");
  // An unset or empty variable asks for no trace. A trace that cannot be opened costs a warning,
  // not the import.
  if (trace && *trace && !faults.traceTo(trace))
    std::fprintf(stderr, "swcsv: PC_FAULT_TRACE %s cannot be written\n", trace);
}

int runImport(const Options& o) {
  std::string bytes, error;
  if (!hostfiles::readFile(o.files[0], bytes, error))
    return fail("Die Tabelle " + o.files[0] + " läßt sich nicht lesen.");
  ImportOptions options;
  options.encoding = o.encoding;
  options.truncate = o.truncate;
  options.replaceUnknown = o.replaceUnknown;
  ImportResult result;
  const bool ok = importCsv(std::move(bytes), options, result);
  // Warnings and errors are printed before ok is looked at, so a failed import still shows both.
  for (const std::string& w : result.warnings)
    std::fprintf(stderr, "swcsv: %s: %s\n", o.files[0].c_str(), w.c_str());
  for (const std::string& e : result.errors)
    std::fprintf(stderr, "swcsv: %s: %s\n", o.files[0].c_str(), e.c_str());
  if (!ok) return fail("Nichts geschrieben.");
  // The plan is filled before dos is built from it and, being declared first, is destroyed after
  // it.
  pc::FaultPlan faults;
  takeFaultsFromEnvironment(faults);
  pc::Dos dos(faults);
  if (!writeDataSet(dos, o.files[1], result.dataFile, result.controlFile, o.force, error))
    return fail(error);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  std::string error;
  if (!parseOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
    std::fprintf(stderr, "swcsv: %s\n(swcsv --help zeigt die Aufrufe)\n", error.c_str());
    return 2;
  }
  switch (options.command) {
    case Command::Help:
      std::fputs(kUsage, stdout);
      return 0;
    case Command::Version:
      std::fputs(kVersion, stdout);
      return 0;
    case Command::Export:
      return runExport(options);
    case Command::Check:
      return runCheck(options);
    case Command::Import:
      return runImport(options);
  }
  // Reached only if command holds none of the five enumerators, since each case returns.
  return 2;
}
