// The manual pages: one for each program, each formatted by groff without a single warning.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/support/shell_command.h"
#include "tests/support/work_dir.h"

namespace {

using testing_support::runShellCommand;

TEST(ManPages, EveryProgramsPageFormatsWithoutWarnings) {
  for (const char* program :
       {"sw", "spulwerk", "startchk", "zeilomat", "prncheck", "swcsv", "mkdataset"}) {
    const std::string page = std::string(SPULWERK_MAN_DIR) + "/" + program + ".1";
    // -ww: every warning; -k: the page's UTF-8 through preconv, as man does.
    const auto check = runShellCommand("LC_ALL=C.UTF-8 groff -k -ww -man -z '" + page + "'");
    EXPECT_EQ(check.exitCode, 0) << program << "\n" << check.text;
    EXPECT_EQ(check.text, "") << program;
    // The formatted page starts with its name and says what the program is.
    const auto text = runShellCommand("LC_ALL=C.UTF-8 groff -k -man -Tutf8 -P-cbou '" + page + "'");
    EXPECT_NE(text.text.find("NAME\n       " + std::string(program) + " - "), std::string::npos)
        << text.text.substr(0, 400);
    for (const char* section : {"SYNOPSIS", "DESCRIPTION", "EXIT STATUS", "SEE ALSO"})
      EXPECT_NE(text.text.find(std::string("\n") + section + "\n"), std::string::npos)
          << program << ": " << section;
  }
}

}  // namespace
