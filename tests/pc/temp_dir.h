// A temporary directory for one test, removed with everything in it afterwards, and a
// change of the working directory that is undone at the end of the scope.
#pragma once

#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

namespace pc_test {

// Creates a uniquely named directory with mkdtemp, builds the file helpers' paths from its stored
// name, and deletes the tree in the destructor. A ScopedChdir declared after a TempDir is
// destroyed before it, so the process has left the directory when the removal starts. Neither
// class can be copied, since two destructors would then undo the same thing.
class TempDir {
 public:
  TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/pc-test-XXXXXX";
    // mkdtemp replaces the X's in place, so it needs a writable buffer; on failure path_ stays
    // empty, which tells the destructor to remove nothing.
    if (::mkdtemp(pattern.data())) path_ = pattern;
    EXPECT_FALSE(path_.empty()) << "mkdtemp failed";
  }
  ~TempDir() {
    if (path_.empty()) return;
    // Read-only directories inside would stop the removal of what they hold.
    ::nftw(path_.c_str(), [](const char* p, const struct stat* st, int, FTW*) {
      if (S_ISDIR(st->st_mode)) ::chmod(p, 0700);
      return 0;
    }, 16, FTW_PHYS);
    ::nftw(path_.c_str(), [](const char* p, const struct stat*, int, FTW*) {
      // FTW_DEPTH reports contents before their directory, which remove can delete only when
      // empty; a nonzero result ends the walk.
      return ::remove(p);
    }, 16, FTW_DEPTH | FTW_PHYS);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  void write(const std::string& name, const std::string& bytes) const {
    std::FILE* f = std::fopen((*this / name).c_str(), "wb");
    ASSERT_NE(f, nullptr) << name;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  std::string read(const std::string& name) const {
    std::string out;
    std::FILE* f = std::fopen((*this / name).c_str(), "rb");
    if (!f) return "<missing>";
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
    std::fclose(f);
    return out;
  }
  bool exists(const std::string& name) const {
    // lstat does not follow links, so a dangling symbolic link counts as existing.
    struct stat st {};
    return ::lstat((*this / name).c_str(), &st) == 0;
  }
  void makeDirectory(const std::string& name) const {
    ASSERT_EQ(::mkdir((*this / name).c_str(), 0755), 0) << name;
  }

 private:
  std::string path_;
};

class ScopedChdir {
 public:
  explicit ScopedChdir(const std::string& to) {
    char buffer[4096];
    if (::getcwd(buffer, sizeof buffer)) previous_ = buffer;
    EXPECT_EQ(::chdir(to.c_str()), 0) << to;
  }
  ~ScopedChdir() {
    // Empty when getcwd failed, and then there is nowhere to return to.
    if (!previous_.empty() && ::chdir(previous_.c_str()) != 0) std::perror("chdir back");
  }
  ScopedChdir(const ScopedChdir&) = delete;
  ScopedChdir& operator=(const ScopedChdir&) = delete;

 private:
  std::string previous_;
};

}  // namespace pc_test
