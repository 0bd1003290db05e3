#include "tests/store/store_fixture.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "store/data_set_files.h"
#include "tests/support/headless_machine.h"

namespace store_test {

std::unique_ptr<pc::Machine> makeMachine(const std::string& faults) {
  pc::MachineSettings settings;
  settings.display = pc::DisplayKind::Headless;
  settings.faults = faults;
  // Never the user's PC state: a name in the working directory that is never written.
  settings.statePath = "pc-state";
  auto machine = std::make_unique<pc::Machine>(settings, std::vector<pc::Text>{});
  machine->setProcessEnd([](int exitCode) { throw testing_support::ProgramEnded{exitCode}; });
  return machine;
}

WorkingDirectory::WorkingDirectory(const std::string& dir) {
  char buffer[PATH_MAX];
  if (::getcwd(buffer, sizeof buffer) != nullptr) previous_ = buffer;
  if (::chdir(dir.c_str()) != 0) ADD_FAILURE() << "chdir " << dir;
}

WorkingDirectory::~WorkingDirectory() {
  if (!previous_.empty() && ::chdir(previous_.c_str()) != 0) ADD_FAILURE() << "chdir back";
}

store::FilmRecord filmTitled(const std::string& cp437Title) {
  store::FilmRecord r;
  r.setField(store::kTitle, cp437Title);
  return r;
}

Bytes recordBytes(const store::FilmRecord& record) {
  return Bytes(reinterpret_cast<const char*>(record.bytes.data()), record.bytes.size());
}

Bytes wordBytes(const std::vector<std::uint16_t>& words) {
  Bytes out;
  for (const std::uint16_t w : words) {
    out.push_back(static_cast<char>(w & 0xFF));
    out.push_back(static_cast<char>(w >> 8));
  }
  return out;
}

std::vector<std::uint16_t> wordsOf(const Bytes& bytes) {
  std::vector<std::uint16_t> out;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
    out.push_back(static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                             (static_cast<std::uint8_t>(bytes[i + 1]) << 8)));
  return out;
}

void writeDataSet(const e2e::Sandbox& box, const std::string& name,
                  const std::vector<store::FilmRecord>& records,
                  const std::vector<std::uint16_t>& controlWords) {
  Bytes data;
  for (const auto& r : records) data += recordBytes(r);
  box.writeFile(name + ".DAT", data);
  box.writeFile(name + ".STR", wordBytes(controlWords));
}

std::vector<store::FilmRecord> numberedFilms(int n) {
  std::vector<store::FilmRecord> films{filmTitled("Film 1")};
  for (int i = 1; i <= n; ++i) films.push_back(filmTitled("Film " + std::to_string(i)));
  return films;
}

std::unique_ptr<OpenDataSet> openDataSet(const std::string& name, const std::string& faults) {
  auto open = std::make_unique<OpenDataSet>();
  open->machine = makeMachine(faults);
  open->dataSet = std::make_unique<store::DataSet>(*open->machine);
  store::DataSet& ds = *open->dataSet;
  ds.files = store::plainDataSetNames(name);
  ds.controlIndex = open->machine->allocate(2 * store::kMaxEntries);
  ds.foundMode = &open->foundMode;
  ds.found = &open->found;
  EXPECT_TRUE(store::openDataFile(ds));
  EXPECT_TRUE(store::openControlFile(ds));
  ds.recordCount = static_cast<std::uint16_t>(store::controlFileEntryCount(ds));
  ds.currentPosition = 1;
  store::readControlIndex(ds);
  return open;
}

OpenCheck checkOpens(const std::string& name) {
  OpenCheck check;
  auto machine = makeMachine();
  store::DataSet ds(*machine);
  ds.files = store::plainDataSetNames(name);
  ds.controlIndex = machine->allocate(2 * store::kMaxEntries);
  if (!store::removeStrayTemporaries(ds)) {
    check.problem = "a stray temporary could not be removed";
    return check;
  }
  if (!store::openDataFile(ds)) {
    check.problem = "no data file";
    return check;
  }
  check.dataRecords = ds.dataRecordCount();
  std::uint64_t bytes = 0;
  ds.dataFile.file().size(bytes);
  if (bytes % store::kRecordSize != 0 || check.dataRecords < 2) {
    check.problem = "data file of " + std::to_string(bytes) + " bytes";
    return check;
  }
  if (!store::openControlFile(ds)) {
    check.problem = "no control file";
    return check;
  }
  const std::uint32_t entries = store::controlFileEntryCount(ds);
  if (entries < 1 || entries > store::kMaxEntries) {
    check.problem = "control file with " + std::to_string(entries) + " entries";
    return check;
  }
  ds.recordCount = static_cast<std::uint16_t>(entries);
  store::readControlIndex(ds);
  std::uint16_t header = 0;
  std::uint8_t word[2];
  ds.controlFile.seekRecord(0);
  ds.controlFile.readRecord(word);
  header = static_cast<std::uint16_t>(word[0] | (word[1] << 8));
  check.controlWords.push_back(header);
  for (std::uint16_t i = 1; i <= ds.recordCount; ++i) check.controlWords.push_back(ds.entry(i));
  if (!store::controlIndexValid(ds, check.dataRecords)) {
    check.problem = "an entry names no film";
    return check;
  }
  ds.closeFiles();
  check.opens = true;
  return check;
}

tui::FormTables formOf(const store::FilmRecord& record) {
  tui::FormTables form;
  store::recordToForm(record, form);
  return form;
}

}  // namespace store_test
