// A headless PC with an open data set of n films in a temporary working directory and the
// workspace of the record views over it, as the application object wires it.
//
// Film p (its physical record number) carries p in every field, so a drawn line or block
// tells which record it shows. NAME.STR lists the films in the order given (1..n unless
// said otherwise). SPULWERK.HLP holds 120 pages "Hilfeseite k", so a help page on the screen
// names its number.
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "browse/view_keys.h"
#include "browse/views.h"
#include "browse/workspace.h"
#include "pc/cp437.h"
#include "pc/machine.h"
#include "store/data_set.h"
#include "store/data_set_files.h"
#include "store/film_record.h"
#include "tests/support/headless_machine.h"
#include "tests/support/work_dir.h"
#include "tui/crt.h"
#include "tui/form_tables.h"
#include "tui/help.h"
#include "tui/screen.h"

namespace browse_test {

// The text fields of film p, in form-line order (index 1..26).
inline std::array<std::string, 27> filmFields(int p) {
  const std::string n = std::to_string(p);
  std::array<std::string, 27> f{};
  f[store::kTitle] = "Titel " + n;
  f[store::kOriginalTitle] = "Original " + n;
  f[store::kGenre] = "Genre " + n;
  f[store::kShortInfo1] = "Kurzinfo " + n;
  f[store::kShortInfo2] = "Kurzinfo zwei " + n;
  f[store::kCritique1] = "Kritik " + n;
  f[store::kCritique2] = "Kritik zwei " + n;
  f[store::kCountryYear] = "Land " + n;
  f[store::kDirector] = "Regie " + n;
  for (int a = 0; a < 10; ++a) f[static_cast<std::size_t>(store::kActors1 + a)] = "Darsteller " + std::to_string(a + 1) + " von " + n;
  f[store::kSource] = "Q" + n;
  f[store::kLengthMinutes] = std::to_string(60 + p % 100);
  f[store::kRecordingMode] = "SP";
  f[store::kAgeRating] = std::to_string(p % 19);
  f[store::kCassette] = std::to_string(p % 10000);
  f[store::kStartAt] = std::to_string(p % 1000);
  f[store::kFreeMinutes] = std::to_string(p % 240);
  return f;
}

inline store::FilmRecord filmRecord(int p) {
  store::FilmRecord record;
  const auto fields = filmFields(p);
  for (int line = 1; line <= 26; ++line) record.setField(line, fields[static_cast<std::size_t>(line)]);
  return record;
}

inline std::string word(std::uint16_t w) {
  return std::string{static_cast<char>(w & 0xFF), static_cast<char>(w >> 8)};
}

// NAME.DAT with the placeholder and films 1..films; NAME.STR with the header and the order.
inline void writeDataSet(const std::string& name, int films, const std::vector<std::uint16_t>& order) {
  std::string dat;
  dat.reserve(static_cast<std::size_t>(films + 1) * store::kRecordSize);
  for (int p = 0; p <= films; ++p) {
    const store::FilmRecord record = filmRecord(p == 0 ? 1 : p);
    dat.append(reinterpret_cast<const char*>(record.bytes.data()), record.bytes.size());
  }
  std::string str = word(static_cast<std::uint16_t>(order.size()));
  for (std::uint16_t p : order) str += word(p);
  for (const auto& [file, bytes] : {std::pair{name + ".DAT", &dat}, std::pair{name + ".STR", &str}}) {
    std::FILE* f = std::fopen(file.c_str(), "wb");
    ASSERT_NE(f, nullptr) << file;
    std::fwrite(bytes->data(), 1, bytes->size(), f);
    std::fclose(f);
  }
}

inline std::vector<std::uint16_t> identityOrder(int n) {
  std::vector<std::uint16_t> order;
  for (int p = 1; p <= n; ++p) order.push_back(static_cast<std::uint16_t>(p));
  return order;
}

inline std::string helpFileText() {
  std::string text = "Testhilfe\r\n";
  for (int page = 1; page <= 120; ++page)
    text += "\xF8 " + std::to_string(page) + "\r\nHilfeseite " + std::to_string(page) + "\r\n";
  return text + "\xF8 Ende\r\n";
}

using testing_support::WorkDir;

using Cells = std::array<pc::Cell, pc::kCellsPerPage>;

// The text of a screen copy, 1-based, as UTF-8.
inline std::string cellsText(const Cells& cells, int column, int row, int length) {
  std::string cp;
  for (int i = 0; i < length; ++i)
    cp += static_cast<char>(pc::cellChar(cells[static_cast<std::size_t>((row - 1) * 80 + column - 1 + i)]));
  return pc::cp437ToUtf8(cp);
}
inline bool cellsContain(const Cells& cells, const std::string& utf8) {
  for (int row = 1; row <= 25; ++row)
    if (cellsText(cells, 1, row, 80).find(utf8) != std::string::npos) return true;
  return false;
}

struct Options {
  int films = 7;
  std::string keys;                    // the key script the dialogs read
  std::vector<std::uint16_t> order;    // NAME.STR entries; empty: 1..films
};

class Browser {
 public:
  explicit Browser(const Options& options)
      : machinePtr(testing_support::makeHeadlessMachine(options.keys)),
        machine(*machinePtr),
        crt(machine),
        screen(machine, crt),
        aux(machine, crt),
        help(aux),
        dataSet(machine),
        ws{machine, screen, form, dataSet, found, modes, view, key, lastSearch, commands} {
    screen.initScreen();
    aux.initScreen();
    screen.setHelpViewer(&help);
    aux.setHelpViewer(&help);
    if (std::FILE* f = std::fopen("SPULWERK.HLP", "wb")) {
      const std::string text = helpFileText();
      std::fwrite(text.data(), 1, text.size(), f);
      std::fclose(f);
    }
    EXPECT_TRUE(help.loadHelpFile("SPULWERK.HLP"));
    const auto order = options.order.empty() ? identityOrder(options.films) : options.order;
    writeDataSet("FILME", options.films, order);
    dataSet.files = store::plainDataSetNames("FILME");
    dataSet.controlIndex = machine.allocate(20000);
    dataSet.foundMode = &modes.foundMode;
    dataSet.found = &found;
    EXPECT_TRUE(store::openDataFile(dataSet));
    EXPECT_TRUE(store::openControlFile(dataSet));
    dataSet.recordCount = static_cast<std::uint16_t>(order.size());
    store::readControlIndex(dataSet);
    dataSet.currentPosition = 1;
    crt.setTextAttr(0x0F);
    // A screen per key the dialogs read, taken while they wait for it.
    auto bios = machine.vector(0x09);
    machine.setVector(0x09, [this, bios] {
      if (machine.currentHardwareKey()) shots.push_back(machine.video.page(0));
      if (bios) bios();
    });
  }

  // The key as the main loop hands it to the handler of the current mode and view.
  void press(std::uint8_t scanCode) { run(0, scanCode); }
  void pressChar(std::uint8_t character) { run(character, 0); }
  void run(std::uint8_t character, std::uint8_t scanCode) {
    key.keyChar = character;
    key.keyScan = scanCode;
    if (modes.readingMode)
      modes.blockView ? browse::handleReadingBlockKey(ws) : browse::handleReadingTableKey(ws);
    else
      modes.blockView ? browse::handleFoundBlockKey(ws) : browse::handleFoundTableKey(ws);
  }

  // A FoundList of these positions, as a search leaves it; found mode is not entered.
  void holdFoundList(const std::vector<std::uint16_t>& positions, std::uint8_t field = 3,
                     const std::string& searchText = "GENRE") {
    found.entries = machine.allocate(20000);
    for (std::size_t k = 0; k < positions.size(); ++k)
      found.set(static_cast<std::uint16_t>(k + 1), positions[k]);
    found.count = static_cast<std::uint16_t>(positions.size());
    found.index = 0;
    found.held = true;
    lastSearch.field = field;
    lastSearch.text = searchText;
  }
  std::vector<std::uint16_t> foundEntries() const {
    std::vector<std::uint16_t> out;
    for (std::uint16_t k = 1; k <= found.count; ++k) out.push_back(found.at(k));
    return out;
  }
  std::vector<std::uint16_t> controlEntries() const {
    std::vector<std::uint16_t> out;
    for (std::uint16_t i = 1; i <= dataSet.recordCount; ++i) out.push_back(dataSet.entry(i));
    return out;
  }

  // Screen text as UTF-8, 1-based; a row without its trailing blanks.
  std::string text(int column, int row, int length) const {
    return testing_support::screenText(machine, column, row, length);
  }
  std::string row(int r) const {
    std::string s = text(1, r, 80);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
  std::uint8_t attr(int column, int row) const { return testing_support::screenAttr(machine, column, row); }
  // The attribute every cell of the row has, or -1 when they differ.
  int rowAttr(int r) const {
    const int first = attr(1, r);
    for (int c = 2; c <= 80; ++c)
      if (attr(c, r) != first) return -1;
    return first;
  }
  // The page line that carries the bar (white on cyan), 0 when none, -1 when several.
  int barLine() const {
    int line = 0;
    for (int k = 1; k <= 20; ++k)
      if (rowAttr(k + 3) == 0x3F) line = line == 0 ? k : -1;
    return line;
  }
  Cells cells() const { return machine.video.page(0); }

  static std::string fileBytes(const std::string& name) {
    std::string out;
    if (std::FILE* f = std::fopen(name.c_str(), "rb")) {
      char buffer[65536];
      std::size_t n;
      while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
      std::fclose(f);
    }
    return out;
  }
  std::string dataFile() const { return fileBytes("FILME.DAT"); }
  std::string controlFile() const { return fileBytes("FILME.STR"); }
  // A field of physical record p as NAME.DAT holds it.
  std::string storedField(int p, int formLine) const {
    const std::string dat = dataFile();
    store::FilmRecord record;
    const auto offset = static_cast<std::size_t>(p) * store::kRecordSize;
    if (dat.size() < offset + store::kRecordSize) return "<missing>";
    std::copy_n(dat.begin() + static_cast<std::ptrdiff_t>(offset), store::kRecordSize, record.bytes.begin());
    return record.field(formLine);
  }

  std::unique_ptr<pc::Machine> machinePtr;
  pc::Machine& machine;
  tui::Crt crt;
  tui::Screen screen;
  tui::Screen aux;
  tui::HelpViewer help;
  tui::FormTables form;
  store::DataSet dataSet;
  store::FoundList found;
  browse::Modes modes;
  browse::ViewState view;
  browse::LastKey key;
  browse::LastSearch lastSearch;
  browse::ViewCommands commands;
  browse::Workspace ws;
  std::vector<Cells> shots;
};

// Each test runs in its own directory with its own data set.
class BrowseTest : public ::testing::Test {
 protected:
  Browser& open(Options options) {
    browser_ = std::make_unique<Browser>(options);
    return *browser_;
  }
  Browser& open(int films, const std::string& keys = "") { return open(Options{films, keys, {}}); }

 private:
  WorkDir dir_;
  std::unique_ptr<Browser> browser_;
};

// What page line k of the table shows for film p in layout 1 with titles.
inline std::string titleOf(int p) { return "Titel " + std::to_string(p); }

}  // namespace browse_test
