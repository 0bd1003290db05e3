// The read calls this process has made, as the kernel counts them: how tests and benchmarks
// show that something reads nothing from disk.
#pragma once

#include <fstream>
#include <string>

namespace testing_support {

// Read calls so far (/proc/self/io syscr), or -1 where the kernel does not say.
inline long readCalls() {
  std::ifstream io("/proc/self/io");
  std::string key;
  long value = 0;
  while (io >> key >> value)
    if (key == "syscr:") return value;
  return -1;
}

// Read calls made by `action`, less those that counting itself costs.
template <typename Action>
long readsOf(Action action) {
  const long a = readCalls();
  const long b = readCalls();
  action();
  const long c = readCalls();
  return (c - b) - (b - a);
}

}  // namespace testing_support
