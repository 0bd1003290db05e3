// A headless PC with both toolkit instances and the help viewer, and the screen as it was
// at each key the code under test read.
//
// Keys of the script are delivered through the keyboard interrupt when the program reads
// one, so a hook on that interrupt sees the screen exactly as the waiting dialog shows it.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pc/cp437.h"
#include "pc/machine.h"
#include "tests/support/headless_machine.h"
#include "tests/support/screen_shot.h"
#include "tests/support/work_dir.h"
#include "tui/crt.h"
#include "tui/help.h"
#include "tui/screen.h"

namespace tui_test {

using Shot = testing_support::ScreenShot;

class Tui {
 public:
  explicit Tui(const std::string& keys, std::uint32_t freeMemory = 480000)
      : machinePtr(testing_support::makeHeadlessMachine(keys, {}, freeMemory)),
        machine(*machinePtr),
        crt(machine),
        screen(machine, crt),
        aux(machine, crt),
        help(aux) {
    screen.initScreen();
    aux.initScreen();
    screen.setHelpViewer(&help);
    aux.setHelpViewer(&help);
    auto bios = machine.vector(0x09);
    machine.setVector(0x09, [this, bios] {
      if (machine.currentHardwareKey()) shots.push_back(now());
      if (bios) bios();
    });
  }

  Shot now() const { return testing_support::takeScreenShot(machine, crt.textAttr()); }

  // Every cell different from its neighbours, so that a misplaced restore shows.
  static pc::Cell painted(int column, int row) {
    const int i = (row - 1) * pc::kColumns + column - 1;
    return pc::makeCell(static_cast<std::uint8_t>('a' + i % 26),
                        static_cast<std::uint8_t>(1 + i % 97));
  }
  void paintBackground() {
    for (int r = 1; r <= pc::kRows; ++r)
      for (int c = 1; c <= pc::kColumns; ++c)
        machine.video.setCell(0, (r - 1) * pc::kColumns + c - 1, painted(c, r));
  }

  std::unique_ptr<pc::Machine> machinePtr;
  pc::Machine& machine;
  tui::Crt crt;
  tui::Screen screen;  // the program's own dialogs
  tui::Screen aux;     // the help viewer's instance
  tui::HelpViewer help;
  std::vector<Shot> shots;  // one per key read, taken while the reader waited
};

// A UTF-8 text padded with blanks to a whole screen row of 80 characters.
inline std::string row80(const std::string& utf8) {
  std::size_t characters = 0;
  for (unsigned char ch : utf8) characters += (ch & 0xC0) != 0x80 ? 1 : 0;
  return utf8 + std::string(characters < 80 ? 80 - characters : 0, ' ');
}

// The same screen, cursor and attribute; names the first cell that differs.
inline ::testing::AssertionResult sameScreen(const Shot& expected, const Shot& actual) {
  for (int i = 0; i < pc::kCellsPerPage; ++i)
    if (expected.cells[static_cast<std::size_t>(i)] != actual.cells[static_cast<std::size_t>(i)])
      return ::testing::AssertionFailure()
             << "cell at column " << i % 80 + 1 << ", row " << i / 80 + 1 << " is "
             << std::hex << actual.cells[static_cast<std::size_t>(i)] << ", was "
             << expected.cells[static_cast<std::size_t>(i)];
  if (expected.cursor.row != actual.cursor.row || expected.cursor.column != actual.cursor.column)
    return ::testing::AssertionFailure() << "cursor moved";
  if (expected.shape.startLine != actual.shape.startLine ||
      expected.shape.endLine != actual.shape.endLine)
    return ::testing::AssertionFailure() << "cursor shape changed";
  if (expected.textAttr != actual.textAttr)
    return ::testing::AssertionFailure() << "text attribute changed";
  return ::testing::AssertionSuccess();
}

using testing_support::WorkDir;

}  // namespace tui_test
