// What the benchmarks share: a temporary working directory, and the record views' state over
// the open data set BENCH in the headless display, wired as the application object does it.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "browse/workspace.h"
#include "pc/machine.h"
#include "store/data_set.h"
#include "store/data_set_files.h"
#include "tui/crt.h"
#include "tui/form_tables.h"
#include "tui/screen.h"

namespace bench {

// A fresh directory under /tmp that is the working directory while the object lives.
class TemporaryDirectory {
 public:
  TemporaryDirectory() {
    char pattern[] = "/tmp/spulwerk-bench-XXXXXX";
    dir_ = ::mkdtemp(pattern);
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
  }
  ~TemporaryDirectory() {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(dir_);
  }
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

 private:
  std::filesystem::path dir_, previous_;
};

// BENCH.DAT / BENCH.STR of the working directory opened in reading mode at position 1. The
// key script feeds the boxes that wait for a key.
struct ViewSession {
  explicit ViewSession(const std::string& keyScript = "")
      : machine(settings(keyScript), {}), crt(machine), screen(machine, crt), dataSet(machine) {
    screen.initScreen();
    dataSet.foundMode = &modes.foundMode;
    dataSet.found = &found;
    dataSet.controlIndex = machine.allocate(2 * store::kMaxEntries);
    dataSet.files = store::plainDataSetNames("BENCH");
    store::openDataFile(dataSet);
    store::openControlFile(dataSet);
    dataSet.recordCount = static_cast<std::uint16_t>(store::controlFileEntryCount(dataSet));
    store::readControlIndex(dataSet);
    dataSet.currentPosition = 1;
    crt.setTextAttr(0x0F);
  }
  static pc::MachineSettings settings(const std::string& keyScript) {
    pc::MachineSettings s;
    s.display = pc::DisplayKind::Headless;
    s.statePath = "pc-state";
    s.keyScript = keyScript;
    return s;
  }

  pc::Machine machine;
  tui::Crt crt;
  tui::Screen screen;
  tui::FormTables form;
  store::DataSet dataSet;
  store::FoundList found;
  browse::Modes modes;
  browse::ViewState view;
  browse::LastKey key;
  browse::LastSearch lastSearch;
  browse::ViewCommands commands;
  browse::Workspace ws{machine, screen, form, dataSet, found, modes, view, key, lastSearch, commands};
};

}  // namespace bench
