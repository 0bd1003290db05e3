// Fuzz target: the help file and the viewer's page lookup. Input: the first byte is the page
// asked for; the rest is SPULWERK.HLP.
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_program.h"
#include "shell/app.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  fuzzing::writeFile("SPULWERK.HLP",
                     std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
  {
    auto machine = fuzzing::makeMachine("<Enter> <Space> <Enter> <Enter> <Esc> <Enter> <Esc>");
    shell::App app(*machine);
    fuzzing::runToEnd([&] {
      app.auxScreen.initScreen();
      if (!app.help.loadHelpFile("SPULWERK.HLP")) return;
      app.help.showHelp(data[0]);
      app.help.showHelp(static_cast<std::uint8_t>(app.help.pageCount()));
    });
    app.help.release();
  }
  fuzzing::clearWorkDirectory();
  return 0;
}
