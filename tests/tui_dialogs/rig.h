// A toolkit instance over a headless machine, and a recorder that keeps the screen as it was
// each time a scripted key arrived, so that tests can look at a dialog while it runs.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "pc/machine.h"
#include "tests/support/headless_machine.h"
#include "tests/support/screen_shot.h"
#include "tui/crt.h"
#include "tui/screen.h"

namespace dialogs_test {

using testing_support::ProgramEnded;

// The screen (page 0) and the heap as they were when one key of the script arrived, before
// the program read it.
using Moment = testing_support::ScreenShot;

struct Rig {
  explicit Rig(const std::string& keys)
      : machine(testing_support::makeHeadlessMachine(keys)), crt(*machine),
        screen(*machine, crt) {
    screen.initScreen();
    // The keyboard interrupt sees every scripted key first: record the screen then.
    auto previous = machine->vector(0x09);
    machine->setVector(0x09, [this, previous] {
      if (machine->currentHardwareKey()) moments.push_back(testing_support::takeScreenShot(*machine));
      if (previous) previous();
    });
  }

  std::string text(int column, int row, int length) const {
    return testing_support::screenText(*machine, column, row, length);
  }
  std::uint8_t attr(int column, int row) const {
    return testing_support::screenAttr(*machine, column, row);
  }
  // Fills the screen with a recognisable pattern, so that tests can see what a dialog
  // covers and what it gives back.
  void paintBackground() {
    for (int i = 0; i < pc::kCellsPerPage; ++i)
      machine->video.setCell(0, i, pc::makeCell(static_cast<std::uint8_t>('a' + i % 26),
                                                static_cast<std::uint8_t>(0x07 + (i % 3) * 16)));
  }
  std::array<pc::Cell, pc::kCellsPerPage> cells() const { return machine->video.page(0); }

  std::unique_ptr<pc::Machine> machine;
  tui::Crt crt;
  tui::Screen screen;
  std::vector<Moment> moments;  // one per scripted key, in order
};

}  // namespace dialogs_test
