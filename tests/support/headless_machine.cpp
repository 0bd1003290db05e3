#include "tests/support/headless_machine.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>

#include "pc/cp437.h"

namespace testing_support {

namespace {

// A fresh, not yet existing path for the PC state file, so that no test reads or writes the
// user's state. The file only comes into being if the test makes the machine save its state.
std::string freshStatePath() {
  const char* tmp = std::getenv("TMPDIR");
  std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/spulwerk-test-state-XXXXXX";
  const int fd = ::mkstemp(path.data());
  if (fd >= 0) {
    ::close(fd);
    ::unlink(path.c_str());
  }
  return path;
}

int visiblePage(const pc::Machine& machine) { return machine.video.activePage(); }

}  // namespace

std::unique_ptr<pc::Machine> makeHeadlessMachine(const std::string& keyScript,
                                                 std::vector<pc::Text> arguments,
                                                 std::uint32_t freeMemory) {
  pc::MachineSettings settings;
  settings.display = pc::DisplayKind::Headless;
  settings.keyScript = keyScript;
  settings.freeMemory = freeMemory;
  settings.statePath = freshStatePath();
  auto machine = std::make_unique<pc::Machine>(settings, std::move(arguments));
  machine->setProcessEnd([](int exitCode) { throw ProgramEnded{exitCode}; });
  return machine;
}

// The visible page: what the user would see (page 0 unless the screen saver shows page 1).
std::string screenText(const pc::Machine& machine, int column, int row, int length) {
  const int start = (row - 1) * pc::kColumns + (column - 1);
  pc::Text cells;
  for (int i = 0; i < length && start + i >= 0 && start + i < pc::kCellsPerPage; ++i)
    cells.push_back(static_cast<char>(pc::cellChar(machine.video.cell(visiblePage(machine), start + i))));
  return pc::cp437ToUtf8(cells);
}

std::uint8_t screenAttr(const pc::Machine& machine, int column, int row) {
  return pc::cellAttr(
      machine.video.cell(visiblePage(machine), (row - 1) * pc::kColumns + (column - 1)));
}

std::string screenDump(const pc::Machine& machine) {
  std::string out;
  for (int row = 1; row <= pc::kRows; ++row) {
    out += screenText(machine, 1, row, pc::kColumns);
    out += '\n';
  }
  return out;
}

}  // namespace testing_support
