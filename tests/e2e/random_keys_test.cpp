// SPULWERK under pseudo-random key scripts: whatever is pressed, the program ends normally or
// when the script runs out, reports nothing on stderr (where the sanitizers write), and leaves
// every data set in a state that opens again. The scripts come from fixed seeds, so every run
// presses the same keys.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/fixtures.h"
#include "tests/support/e2e.h"
#include "tests/support/seeded_random.h"

namespace {

using e2e::kLaunchArgument;
using e2e::Sandbox;
using fixtures::kRecordSize;
using fixtures::words;
using fixtures::wordsOf;

const std::string kToTable = "<Enter> <Esc> <Alt-D> l <Enter> <Esc> ";

using Random = testing_support::SeededRandom;

std::vector<std::string> keyNames() {
  std::vector<std::string> keys = {"Enter", "Esc",  "Tab",  "Space", "BS",    "CtrlBS",
                                   "CtrlEnter", "CtrlPrtSc", "Up", "Down", "Left", "Right",
                                   "Home", "End", "PgUp", "PgDn", "Ins", "Del"};
  for (int i = 1; i <= 10; ++i) keys.push_back("F" + std::to_string(i));
  for (char c = 'A'; c <= 'Z'; ++c) {
    keys.push_back(std::string("Alt-") + c);
    keys.push_back(std::string("Ctrl-") + c);
  }
  for (std::string& k : keys) k = "<" + k + ">";
  return keys;
}

// Typed characters: letters (j and n answer the questions), digits and umlauts.
const std::vector<std::string> kTyped = {"a", "e", "j", "j", "n", "n", "J", "N", "x", "z",
                                         "0", "1", "5", "9", "ä", "ö", "ü", "Ä", "ß", "\"@\""};

std::string quotedText(Random& rng) {
  static const std::string alphabet = "abcdefghijklmnopqrstuvwxyz ABCXYZ0123456789@-.,";
  const int lengths[] = {1, 6, 20, 45, 90};
  const int n = lengths[rng.below(5)];
  std::string text = "\"";
  for (int i = 0; i < n; ++i) text += alphabet[rng.below(static_cast<int>(alphabet.size()))];
  return text + "\"";
}

// A few keys that make a command run to its end: editing a form and saving it, deleting,
// choosing by number, creating or loading a data set.
std::string command(Random& rng) {
  static const std::vector<std::string> formKeys = {"<Enter>", "<Enter>", "<Down>", "<Up>",
                                                    "<Tab>",   "<BS>",    "<CtrlBS>", "<Del>",
                                                    "<Ins>",   "<F2>",    "<F3>",   "<End>"};
  auto form = [&] {
    std::string keys;
    for (int i = rng.below(8); i >= 0; --i)
      keys += (rng.below(2) ? quotedText(rng) : rng.pick(formKeys)) + " ";
    return keys;
  };
  switch (rng.below(8)) {
    case 0:
    case 1:
      return rng.pick<std::string>({"<F7> ", "<Ins> ", "<F3> "}) + form() + "<Esc> j";
    case 2: return "<Del> " + rng.pick<std::string>({"j", "n"});
    case 3: return "<F4> " + rng.pick<std::string>({"1", "3", "12", "10000", "65535"}) + " <Enter>";
    case 4:
      return "<Alt-D> n " + rng.pick<std::string>({"NEU", "FILME", "A.B"}) + " <Enter> " + form() +
             "<Esc> " + rng.pick<std::string>({"j", "n"});
    case 5: return "<Alt-D> l <Enter> <Esc>";
    case 6: return "<Alt-Z> <Alt-Z>";
    default: return "<wait 70000> <Right>";
  }
}

std::string script(Random& rng) {
  static const std::vector<std::string> keys = keyNames();
  std::string text = kToTable;
  const int tokens = 50 + rng.below(100);
  for (int i = 0; i < tokens; ++i) {
    const int r = rng.below(100);
    if (r < 20) text += command(rng);
    else if (r < 65) text += rng.pick(keys);
    else text += rng.pick(kTyped);
    text += " ";
  }
  return text;
}

void runMkdataset(const Sandbox& box, const std::string& arguments) {
  const std::string line = std::string(SPULWERK_BIN_DIR) + "/mkdataset " + arguments + " " +
                           box.path("FILME") + " > /dev/null";
  ASSERT_EQ(std::system(line.c_str()), 0) << line;
}

// The data set of a seed: films in an odd order with records left out, films in reverse,
// a single film, the demo catalogue, and a data file of 10000 films of which 11 are shown.
void installDataSet(const Sandbox& box, int kind) {
  switch (kind) {
    case 0:
      box.writeFile("FILME.DAT", fixtures::dataFile(30));
      box.writeFile("FILME.STR", words({21, 30, 1, 15, 2, 29, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14,
                                        16, 17, 18, 19, 21, 22}));
      break;
    case 1: runMkdataset(box, "--synthetic 25 --reverse --delete 1,2,25"); break;
    case 2:
      box.writeFile("FILME.DAT", fixtures::dataFile(1));
      box.writeFile("FILME.STR", words({1, 1}));
      break;
    case 3:
      box.copyShareFile("DEMO.DAT");
      box.copyShareFile("DEMO.STR");
      break;
    default: runMkdataset(box, "--synthetic 10000 --delete 2-9990"); break;
  }
}

bool isDosDataFileName(const std::string& name) {
  if (name.size() < 5 || name.size() > 12 || name.substr(name.size() - 4) != ".DAT") return false;
  for (char c : name.substr(0, name.size() - 4))
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-')) return false;
  return true;
}

// The files of the data set NAME after a run: a whole number of records, a control file whose
// entries all name films of the data file, and a program that opens it again on its own.
void expectOpensAgain(const Sandbox& box, const std::string& name, const std::string& context) {
  const std::string dat = box.readFile(name + ".DAT");
  ASSERT_EQ(dat.size() % kRecordSize, 0u) << context << name;
  const std::size_t n = dat.size() / kRecordSize;
  if (n < 2) return;  // only the placeholder: opening removes it
  std::string str;
  if (box.exists(name + ".STR")) {
    str = box.readFile(name + ".STR");
    EXPECT_EQ(str.size() % 2, 0u) << context << name;
    const auto entries = wordsOf(str);
    EXPECT_LE(entries.size(), 10001u) << context << name;
    for (std::size_t i = 1; i < entries.size(); ++i)
      EXPECT_TRUE(entries[i] >= 1 && entries[i] < n)
          << context << name << ".STR entry " << i << " is " << entries[i] << " of " << n;
  }

  Sandbox again;
  again.installRuntimeFiles();
  again.writeFile(name + ".DAT", dat);
  if (box.exists(name + ".STR")) again.writeFile(name + ".STR", str);
  const auto r = again.run("spulwerk", {kLaunchArgument}, kToTable + "<snap opened>");
  EXPECT_EQ(r.exitCode, 250) << context << name;
  EXPECT_EQ(r.stderrText, "") << context << name;
  const auto& s = r.snap("opened");
  EXPECT_TRUE(s.rowContains(25, " Lesen ")) << context << name << "\n" << s.dump();
  EXPECT_EQ(s.find("Fehler in Kontroll-Datei").first, 0) << context << name << "\n" << s.dump();
}

TEST(RandomKeys, TheProgramEndsCleanlyAndEveryDataSetOpensAgain) {
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    Random rng(seed * 1000003u);
    const std::string keys = script(rng);
    const std::string context = "seed " + std::to_string(seed) + ": ";
    Sandbox box;
    box.installRuntimeFiles();
    installDataSet(box, static_cast<int>(seed % 5));
    const auto r = box.run("spulwerk", {kLaunchArgument}, keys);
    EXPECT_TRUE(r.exitCode == 0 || r.exitCode == 250)
        << context << "exit " << r.exitCode << "\nkeys: " << keys << "\n"
        << (r.screens.empty() ? std::string() : r.last().dump());
    EXPECT_EQ(r.stderrText, "") << context << "keys: " << keys;

    for (const auto& file : std::filesystem::directory_iterator(box.dir())) {
      const std::string name = file.path().filename().string();
      const std::string ext = file.path().extension().string();
      EXPECT_TRUE(ext != ".$ST" && ext != ".$DA") << context << "left behind: " << name;
      if (file.is_regular_file() && isDosDataFileName(name))
        expectOpensAgain(box, name.substr(0, name.size() - 4), context);
    }
  }
}

}  // namespace
