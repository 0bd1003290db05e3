// The starter sw: it prepares the working directory and runs SPULWERK with its launch word.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/fixtures.h"
#include "tests/support/e2e.h"

namespace {

using e2e::Sandbox;

TEST(Starter, PreparesTheWorkingDirectoryAndStartsSpulwerk) {
  Sandbox box;
  const auto r = box.run("sw", {}, "<Enter> <Esc> <Alt-X> j");
  ASSERT_EQ(r.exitCode, 0) << r.stderrText << r.last().dump();
  EXPECT_EQ(SCREEN_AT(r.last(), 16, 3, "Vielen Dank für die Benutzung von SPULWERK"),
            "Vielen Dank für die Benutzung von SPULWERK");
  for (const char* name : {"SPULWERK.HLP", "SPULWERK.ITR", "DEMO.DAT", "DEMO.STR"})
    EXPECT_TRUE(box.exists(name)) << name;
  EXPECT_EQ(box.readFile("SPULWERK.ITR").size(), 4000u);
}

TEST(Starter, NeverOverwritesTheUsersCatalogueButRenewsItsOwnFiles) {
  Sandbox box;
  box.writeFile("DEMO.DAT", fixtures::dataFile(1));
  box.writeFile("SPULWERK.HLP", "alt");
  const auto r = box.run("sw", {}, "<Enter> <Esc> <Alt-X> j");
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(box.readFile("DEMO.DAT"), fixtures::dataFile(1));
  EXPECT_FALSE(box.exists("DEMO.STR"));
  EXPECT_NE(box.readFile("SPULWERK.HLP"), "alt");
}

TEST(Starter, HelpAndUnknownOptions) {
  Sandbox box;
  const auto help = box.run("sw", {"--help"}, "");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.stdoutText.find("Aufruf: sw"), std::string::npos) << help.stdoutText;
  EXPECT_FALSE(box.exists("SPULWERK.HLP"));
  const auto wrong = box.run("sw", {"--falsch"}, "");
  EXPECT_EQ(wrong.exitCode, 2);
  EXPECT_NE(wrong.stderrText.find("--falsch"), std::string::npos);
  const auto missing = box.run("sw", {"--dir", box.path("fehlt")}, "");
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.stderrText.find("Das Verzeichnis " + box.path("fehlt") + " gibt es nicht"),
            std::string::npos)
      << missing.stderrText;
}

}  // namespace
