// Fuzz target: the headless display's key script (PC_KEYS).
#include <cstdlib>
#include <string_view>

#include "pc/key_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const pc::KeyScript script =
      pc::parseKeyScript(std::string_view(reinterpret_cast<const char*>(data), size));
  // Whatever the input bytes, a parsed Poll token must ask for at least one test; abort turns a
  // violation into a crash.
  for (const auto& token : script.tokens)
    if (const auto* poll = std::get_if<pc::script::Poll>(&token); poll && poll->tests < 1) std::abort();
  return 0;
}
