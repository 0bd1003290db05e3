// For the fuzz targets that run a piece of SPULWERK on files: a private working directory
// that holds the input files, and a headless machine whose program end (Machine::halt, the
// end of the key script, a run-time error) returns to the target instead of ending the
// process.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "pc/machine.h"

namespace fuzzing {

struct ProgramEnded {
  int exitCode;
};

// Made once per process and entered: every run works on the same empty directory, which it
// leaves empty again (clearWorkDirectory).
inline const std::string& workDirectory() {
  static const std::string path = [] {
    std::string pattern = std::filesystem::temp_directory_path().string() + "/spulwerk-fuzz-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    std::filesystem::current_path(pattern);
    return pattern;
  }();
  return path;
}

inline void clearWorkDirectory() {
  for (const auto& entry : std::filesystem::directory_iterator(workDirectory()))
    std::filesystem::remove_all(entry.path());
}

inline void writeFile(const std::string& name, std::string_view bytes) {
  std::FILE* f = std::fopen((workDirectory() + "/" + name).c_str(), "wb");
  if (f == nullptr) std::abort();
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

inline std::unique_ptr<pc::Machine> makeMachine(const std::string& keyScript) {
  pc::MachineSettings settings;
  settings.display = pc::DisplayKind::Headless;
  settings.keyScript = keyScript;
  settings.statePath = workDirectory() + "/pc-state";
  auto machine = std::make_unique<pc::Machine>(settings, std::vector<pc::Text>{});
  machine->setProcessEnd([](int exitCode) { throw ProgramEnded{exitCode}; });
  return machine;
}

// Runs part of a program until it returns or ends.
inline void runToEnd(const std::function<void()>& part) {
  try {
    part();
  } catch (const ProgramEnded&) {
  }
}

}  // namespace fuzzing
