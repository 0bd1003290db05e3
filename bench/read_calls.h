// The kernel's own count of this process's read system calls (/proc/self/io "syscr"), for the
// benchmarks that measure what an action costs in reads.
#pragma once

#include <fstream>
#include <string>

namespace bench {

// Read calls of this process so far; -1 where the kernel does not count them.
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

}  // namespace bench
