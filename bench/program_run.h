// Running SPULWERK itself from a benchmark: a directory with its run-time files and a
// generated catalogue, and the wall time of a command. For the benchmarks built with
// SPULWERK_BIN_DIR and SPULWERK_SHARE_DIR (bench/CMakeLists.txt).
#pragma once

#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace bench {

inline double runMs(const std::string& command) {
  const auto start = std::chrono::steady_clock::now();
  if (std::system(command.c_str()) == -1) return 0;
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The shell command that runs SPULWERK headless in dir with the key script; env is put in
// front of it ("PC_XMS=none").
inline std::string spulwerkRun(const std::string& dir, const std::string& keys,
                               const std::string& env = "") {
  return "cd '" + dir + "' && " + env + " PC_DISPLAY=headless PC_STATE='" + dir +
         "/pc-state' PC_KEYS='" + keys + "' '" SPULWERK_BIN_DIR
         "/spulwerk' CGUCUYV_BPRXSIKBI >/dev/null 2>&1";
}

// A fresh directory under /tmp with SPULWERK.HLP, SPULWERK.ITR and the data set FILME of
// `films` generated films; empty when the catalogue could not be made.
inline std::string catalogueDirectory(int films) {
  char pattern[] = "/tmp/spulwerk-bench-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) return {};
  const std::string dir = pattern;
  for (const char* file : {"SPULWERK.HLP", "SPULWERK.ITR"})
    std::filesystem::copy_file(std::string(SPULWERK_SHARE_DIR) + "/" + file, dir + "/" + file);
  if (std::system(("'" SPULWERK_BIN_DIR "/mkdataset' --synthetic " + std::to_string(films) +
                   " '" + dir + "/FILME' >/dev/null").c_str()) != 0) {
    std::filesystem::remove_all(dir);
    return {};
  }
  return dir;
}

}  // namespace bench
