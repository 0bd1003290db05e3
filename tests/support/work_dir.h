// A fresh temporary directory that is the working directory for a test's lifetime, with small
// helpers to put files there and read them back. Removed with everything in it at the end.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace testing_support {

// Gives a test its own temporary directory and makes it the working directory of the whole
// process, so code under test can use bare file names. The helpers build absolute names from
// path_, so they still reach the directory if a test changes to another one. An empty path_ means
// that nothing was set up and nothing has to be undone.
class WorkDir {
 public:
  WorkDir() {
    std::string pattern = std::filesystem::temp_directory_path().string() + "/spulwerk-test-XXXXXX";
    // mkdtemp replaces the six X in place, so pattern holds the real name afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) {
      ADD_FAILURE() << "mkdtemp failed";
      return;
    }
    path_ = pattern;
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
  ~WorkDir() {
    if (path_.empty()) return;
    std::error_code ignored;
    // Leave the directory before deleting it; the error_code overloads keep the destructor from
    // throwing.
    std::filesystem::current_path(previous_, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  WorkDir(const WorkDir&) = delete;
  WorkDir& operator=(const WorkDir&) = delete;

  const std::string& path() const { return path_; }

  void write(const std::string& name, const std::string& bytes) const {
    std::FILE* f = std::fopen((path_ + "/" + name).c_str(), "wb");
    ASSERT_NE(f, nullptr) << name;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  std::string read(const std::string& name) const {
    std::string out;
    if (std::FILE* f = std::fopen((path_ + "/" + name).c_str(), "rb")) {
      char buffer[65536];
      std::size_t n;
      while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
      std::fclose(f);
    }
    // A file that cannot be opened reads as "", just like an empty one; exists() tells them apart.
    return out;
  }
  bool exists(const std::string& name) const {
    return std::filesystem::exists(path_ + "/" + name);
  }
  void makeDirectory(const std::string& name) const {
    std::filesystem::create_directory(path_ + "/" + name);
  }

 private:
  std::string path_;
  std::filesystem::path previous_;
};

}  // namespace testing_support
