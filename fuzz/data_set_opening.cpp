// Fuzz target: opening a data set, with the checks and repairs of NAME.DAT and NAME.STR, then
// the table and the block view over its records (every field with whatever length byte the
// file holds). Input: two bytes (little-endian) give the length of NAME.STR, which follows;
// the rest is NAME.DAT.
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_program.h"
#include "shell/app.h"
#include "shell/data_set_opening.h"
#include "shell/main_loop.h"
#include "shell/menu_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data) + 2, size - 2);
  const std::size_t controlSize = std::min<std::size_t>(data[0] | (data[1] << 8), input.size());
  fuzzing::writeFile("FUZZ.STR", input.substr(0, controlSize));
  fuzzing::writeFile("FUZZ.DAT", input.substr(controlSize));
  {
    // Answers to the opening's questions, then a walk through the table and the block view.
    auto machine = fuzzing::makeMachine(
        "<Enter> <Esc> <Down> <End> <PgUp> <Home> <Tab> <PgDn> <Down> <Tab> <Alt-X> <Enter>");
    shell::App app(*machine);
    fuzzing::runToEnd([&] {
      app.screen.initScreen();
      app.auxScreen.initScreen();
      app.dataSet.controlIndex = machine->allocate(20000);
      app.controlIndexAllocated = true;
      shell::buildMenus(app.menuBar);
      app.dataSet.files = store::plainDataSetNames("FUZZ");
      shell::openDataSet(app);
      shell::runMainLoop(app);
    });
    app.dataSet.closeFiles();
  }
  fuzzing::clearWorkDirectory();
  return 0;
}
