// The screen one program hands to the next: what the ending machine writes is what the
// starting one has in video memory, once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "pc/screen_handover.h"
#include "tests/pc/temp_dir.h"
#include "tests/pc/test_machine.h"

namespace {

using pc_test::ProgramEnd;
using pc_test::TempDir;
using pc_test::TestMachine;
using pc_test::testSettings;

TEST(ScreenHandover, TheEndingProgramsScreenIsTheNextOnesFirst) {
  TempDir dir;
  const std::string file = dir.path() + "/screen";
  {
    pc::MachineSettings settings = testSettings();
    settings.screenToPath = file;
    TestMachine ending(settings);
    for (int i = 0; i < pc::kCellsPerPage; ++i)
      ending.machine.video.setCell(0, i, pc::makeCell(static_cast<std::uint8_t>(i), 0x70));
    ending.machine.video.setCursorShape(0x20, 0x20);
    ending.machine.video.setCursorPosition(0, 11, 24);
    EXPECT_THROW(ending.machine.halt(0), ProgramEnd);
  }
  pc::MachineSettings settings = testSettings();
  settings.screenFromPath = file;
  TestMachine starting(settings);
  const pc::Video& video = starting.machine.video;
  for (int i : {0, 1, 255, 256, 1999})
    EXPECT_EQ(video.cell(0, i), pc::makeCell(static_cast<std::uint8_t>(i), 0x70)) << i;
  EXPECT_FALSE(video.cursorShape().visible());
  EXPECT_EQ(video.cursorPosition(0).row, 11);
  EXPECT_EQ(video.cursorPosition(0).column, 24);
  // Taken once: the file is gone.
  EXPECT_NE(::access(file.c_str(), F_OK), 0);
}

// Whatever else the variable names is no hand-over and stays as it is.
TEST(ScreenHandover, AFileOfAnotherSizeHandsNothingOverAndStays) {
  TempDir dir;
  for (std::size_t size : {std::size_t{0}, pc::kScreenHandoverBytes - 1, pc::kScreenHandoverBytes + 1}) {
    const std::string file = dir.path() + "/screen";
    std::ofstream(file, std::ios::binary) << std::string(size, '\x41');
    pc::Video video;
    const pc::Cell before = video.cell(0, 0);
    EXPECT_FALSE(pc::takeScreenHandover(file, video)) << size;
    EXPECT_EQ(video.cell(0, 0), before);
    EXPECT_EQ(::access(file.c_str(), F_OK), 0) << size;
  }
  pc::Video video;
  EXPECT_FALSE(pc::takeScreenHandover(dir.path() + "/missing", video));
}

}  // namespace
