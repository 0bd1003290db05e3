// Fuzz target: the intro picture SPULWERK.ITR, whatever its size and bytes.
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_program.h"
#include "shell/app.h"
#include "shell/startup.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::writeFile("SPULWERK.ITR", std::string_view(reinterpret_cast<const char*>(data), size));
  {
    auto machine = fuzzing::makeMachine("<Enter>");
    shell::App app(*machine);
    fuzzing::runToEnd([&] {
      app.screen.initScreen();
      shell::showIntro(app);
    });
  }
  fuzzing::clearWorkDirectory();
  return 0;
}
