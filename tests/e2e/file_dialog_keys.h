// Keys that lead the file dialog of Laden and Löschen to a given file, found where the
// dialog lists it, so that a test need not count the other files.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/support/e2e.h"

namespace fixtures {

// How many <Down> lead from the first entry of the Laden dialog to name.
inline int downsTo(const e2e::Sandbox& box, const std::string& name) {
  const auto r =
      box.run("spulwerk", {e2e::kLaunchArgument}, "<Enter> <Esc> <Alt-D> l <snap list> <Esc>");
  const auto& s = r.snap("list");
  for (int row = 5; row <= 19; ++row)
    if (s.text(15, row, static_cast<int>(name.size()) + 1) == name + " ") return row - 5;
  ADD_FAILURE() << name << " not listed\n" << s.dump();
  return 0;
}

inline std::string downs(int n) {
  std::string keys;
  for (int i = 0; i < n; ++i) keys += "<Down> ";
  return keys;
}

// The keys that pick name in a file dialog that is open.
inline std::string pick(const e2e::Sandbox& box, const std::string& name) {
  return downs(downsTo(box, name)) + "<Enter> ";
}

}  // namespace fixtures
