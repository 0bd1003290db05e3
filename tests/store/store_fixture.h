// Shared pieces of the store tests: a Machine whose program end throws, a working directory
// of its own for each test, data sets written byte by byte, and a check that a data set opens
// the way SPULWERK opens it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pc/machine.h"
#include "store/data_set.h"
#include "tests/support/e2e.h"

namespace store_test {

// A headless Machine with injected faults (PC_FAULTS syntax); its program end throws
// testing_support::ProgramEnded.
std::unique_ptr<pc::Machine> makeMachine(const std::string& faults = "");

// Makes the sandbox the working directory while it lives (DOS names are relative to it).
class WorkingDirectory {
 public:
  explicit WorkingDirectory(const std::string& dir);
  ~WorkingDirectory();
  WorkingDirectory(const WorkingDirectory&) = delete;
  WorkingDirectory& operator=(const WorkingDirectory&) = delete;

 private:
  std::string previous_;
};

store::FilmRecord filmTitled(const std::string& cp437Title);

using Bytes = std::string;
Bytes recordBytes(const store::FilmRecord& record);
Bytes wordBytes(const std::vector<std::uint16_t>& words);
std::vector<std::uint16_t> wordsOf(const Bytes& bytes);

// NAME.DAT of the given records (record 0 first) and NAME.STR of the given words.
void writeDataSet(const e2e::Sandbox& box, const std::string& name,
                  const std::vector<store::FilmRecord>& records,
                  const std::vector<std::uint16_t>& controlWords);
// Films titled "Film 1" ... "Film n" with record 0 a copy of film 1.
std::vector<store::FilmRecord> numberedFilms(int n);

// A DataSet on NAME with its ControlIndex allocated and both files open, recordCount and the
// ControlIndex read from NAME.STR, as after opening.
struct OpenDataSet {
  std::unique_ptr<pc::Machine> machine;
  std::unique_ptr<store::DataSet> dataSet;
  bool foundMode = false;
  store::FoundList found;
};
std::unique_ptr<OpenDataSet> openDataSet(const std::string& name, const std::string& faults = "");

// What opening finds: stray temporaries removed, both files there, every entry naming a film.
struct OpenCheck {
  bool opens = false;
  std::string problem;
  std::uint32_t dataRecords = 0;
  std::vector<std::uint16_t> controlWords;  // the whole control file
};
OpenCheck checkOpens(const std::string& name);

// A form whose lines hold the fields of record.
tui::FormTables formOf(const store::FilmRecord& record);

}  // namespace store_test
