// The manual pages: one for each program, each formatted by groff without a single warning.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "tests/support/work_dir.h"

namespace {

struct Output {
  int exitCode = -1;
  std::string text;  // standard output and standard error
};

Output run(const std::string& command) {
  Output out;
  std::FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.text.append(buffer, n);
  const int status = ::pclose(pipe);
  out.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

TEST(ManPages, EveryProgramsPageFormatsWithoutWarnings) {
  for (const char* program :
       {"sw", "spulwerk", "startchk", "zeilomat", "prncheck", "swcsv", "mkdataset"}) {
    const std::string page = std::string(SPULWERK_MAN_DIR) + "/" + program + ".1";
    // -ww: every warning; -k: the page's UTF-8 through preconv, as man does.
    const Output check = run("LC_ALL=C.UTF-8 groff -k -ww -man -z '" + page + "'");
    EXPECT_EQ(check.exitCode, 0) << program << "\n" << check.text;
    EXPECT_EQ(check.text, "") << program;
    // The formatted page starts with its name and says what the program is.
    const Output text = run("LC_ALL=C.UTF-8 groff -k -man -Tutf8 -P-cbou '" + page + "'");
    EXPECT_NE(text.text.find("NAME\n       " + std::string(program) + " - "), std::string::npos)
        << text.text.substr(0, 400);
    for (const char* section : {"SYNOPSIS", "DESCRIPTION", "EXIT STATUS", "SEE ALSO"})
      EXPECT_NE(text.text.find(std::string("\n") + section + "\n"), std::string::npos)
          << program << ": " << section;
  }
}

}  // namespace
