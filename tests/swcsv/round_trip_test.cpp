// swcsv export, then import: the same NAME.DAT and NAME.STR byte for byte, for data sets as
// mkdataset makes them and as years of editing leave them (a placeholder that is no longer
// film 1, left-overs behind shortened texts, a sorted order, a header word from long ago).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/film_record.h"
#include "tests/e2e/fixtures.h"
#include "tests/support/e2e.h"

namespace {

using e2e::Sandbox;
using fixtures::words;

std::string recordBytes(const store::FilmRecord& r) {
  return std::string(reinterpret_cast<const char*>(r.bytes.data()), r.bytes.size());
}

// Exports NAME (with --all when asked), imports the table as KOPIE and compares the files.
void expectRoundTrip(const Sandbox& box, const std::string& name, bool all = false) {
  std::vector<std::string> exportArgs = {"export", name + ".DAT", "tabelle.csv"};
  if (all) exportArgs.insert(exportArgs.begin() + 1, "--all");
  const auto out = box.run("swcsv", exportArgs, "", {}, 300);
  ASSERT_EQ(out.exitCode, 0) << out.stderrText;
  const auto in = box.run("swcsv", {"import", "tabelle.csv", "KOPIE"}, "", {}, 300);
  ASSERT_EQ(in.exitCode, 0) << in.stderrText;
  EXPECT_EQ(in.stderrText, "");
  EXPECT_TRUE(box.readFile("KOPIE.DAT") == box.readFile(name + ".DAT")) << name;
  EXPECT_TRUE(box.readFile("KOPIE.STR") == box.readFile(name + ".STR")) << name;
}

TEST(RoundTrip, TheDemoCatalogue) {
  Sandbox box;
  box.copyShareFile("DEMO.DAT");
  box.copyShareFile("DEMO.STR");
  expectRoundTrip(box, "DEMO");
}

TEST(RoundTrip, TenThousandSyntheticFilmsInReverseOrder) {
  Sandbox box;
  const auto made =
      box.run("mkdataset", {"--synthetic", "10000", "--reverse", box.path("VIELE")}, "", {}, 300);
  ASSERT_EQ(made.exitCode, 0) << made.stderrText;
  expectRoundTrip(box, "VIELE");
}

TEST(RoundTrip, AnEditedDataSetWithItsLeftOversAndAnOldHeaderWord) {
  Sandbox box;
  // fixtures::film leaves "#" behind every text; the placeholder is an older film 1.
  std::string data = fixtures::film("Alter Film 1");
  for (int i = 1; i <= 4; ++i) data += fixtures::film("Film " + std::to_string(i));
  data[967 * 2 + 82] = static_cast<char>(25);  // film 2: a genre length byte above its 20
  box.writeFile("ALT.DAT", data);
  box.writeFile("ALT.STR", words({1, 3, 1, 4, 2, 4}));  // film 4 listed twice
  expectRoundTrip(box, "ALT");
}

TEST(RoundTrip, EveryByteAFieldCanHold) {
  Sandbox box;
  store::FilmRecord film;
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  for (int k = 0; k < 5; ++k)  // 5 x 55 characters: the short info, critique and first actor
    film.setField(store::kShortInfo1 + k, all.substr(static_cast<std::size_t>(k) * 55, 55));
  film.setField(store::kTitle,
                "\x20\xFF"
                "Blanks \x20 and no-break space \xFF ");
  film.setField(store::kLengthMinutes, "090");
  box.writeFile("BYTES.DAT", recordBytes(film) + recordBytes(film));
  box.writeFile("BYTES.STR", words({1, 1}));
  expectRoundTrip(box, "BYTES");
}

TEST(RoundTrip, WithAllEvenDeletedRecordsComeBackInPlace) {
  Sandbox box;
  const auto made = box.run(
      "mkdataset", {"--synthetic", "30", "--delete", "2,5,30", "--reverse", box.path("LUECKEN")},
      "", {}, 300);
  ASSERT_EQ(made.exitCode, 0) << made.stderrText;
  expectRoundTrip(box, "LUECKEN", true);
}

TEST(RoundTrip, WithoutAllTheDeletedRecordsAreLeftOutAndTheRestCloseUp) {
  Sandbox box;
  box.writeFile("LUECKE.DAT", fixtures::dataFile(4));
  box.writeFile("LUECKE.STR", words({3, 4, 1, 3}));  // film 2 deleted
  ASSERT_EQ(box.run("swcsv", {"export", "LUECKE.DAT", "t.csv"}, "").exitCode, 0);
  const auto in = box.run("swcsv", {"import", "t.csv", "NEU"}, "");
  ASSERT_EQ(in.exitCode, 0) << in.stderrText;
  const std::string base = fixtures::dataFile(4);
  auto film = [&](int p) { return base.substr(static_cast<std::size_t>(p) * 967, 967); };
  EXPECT_TRUE(box.readFile("NEU.DAT") == film(0) + film(1) + film(3) + film(4));
  EXPECT_EQ(box.readFile("NEU.STR"), words({3, 3, 1, 2}));
}

}  // namespace
