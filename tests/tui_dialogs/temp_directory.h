// A fresh temporary directory that is the current directory while a test runs, since the
// file dialog lists the current directory as DOS would.
#pragma once

#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace dialogs_test {

class TempDirectory {
 public:
  TempDirectory() {
    char pattern[] = "/tmp/spulwerk-dialogs-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    if (made == nullptr) {
      ADD_FAILURE() << "mkdtemp failed";
      return;
    }
    path_ = made;
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
  ~TempDirectory() {
    if (path_.empty()) return;
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;

  void file(const std::string& name, std::size_t size = 0) {
    std::ofstream out(path_ / name, std::ios::binary);
    out << std::string(size, 'x');
  }
  void directory(const std::string& name) { std::filesystem::create_directory(path_ / name); }
  // Sets the modification time to the given local time.
  void stamp(const std::string& name, int year, int month, int day, int hour, int minute) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_isdst = -1;
    const std::time_t t = std::mktime(&local);
    const struct timeval times[2] = {{t, 0}, {t, 0}};
    ASSERT_EQ(::utimes((path_ / name).c_str(), times), 0);
  }

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

}  // namespace dialogs_test
