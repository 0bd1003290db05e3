// A DOS on a fresh temporary directory that is the working directory during the test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "pc/dos.h"
#include "pc/faults.h"
#include "temp_dir.h"

namespace pc_test {

class DosTest : public ::testing::Test {
 protected:
  TempDir dir;
  ScopedChdir cwd{dir.path()};
  pc::FaultPlan faults;
  pc::Dos dos{faults};

  void plan(const std::string& rules) {
    std::string error;
    ASSERT_TRUE(faults.parse(rules, error)) << error;
  }
  // The whole content of a file read through the file layer.
  std::string readAll(const pc::Text& name) {
    pc::DosFile f;
    if (dos.open(name, pc::OpenMode::ReadOnly, f) != 0) return "<cannot open>";
    std::string out(1 << 16, '\0');
    std::size_t got = 0;
    EXPECT_EQ(f.read(out.data(), out.size(), got), 0);
    out.resize(got);
    EXPECT_EQ(f.close(), 0);
    return out;
  }
  int writeFile(const pc::Text& name, const std::string& bytes) {
    pc::DosFile f;
    if (const int e = dos.create(name, f)) return e;
    if (const int e = f.write(bytes.data(), bytes.size())) return e;
    return f.close();
  }
};

}  // namespace pc_test
