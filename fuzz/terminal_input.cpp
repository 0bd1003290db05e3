// Fuzz target: the terminal input parser. The first bytes choose the configuration: the
// backspace and erase bytes and up to four terminfo key strings (each a length byte and its
// bytes); the rest arrives in chunks (a length byte and a time step each), then the escape
// delay passes.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "pc/terminal_input.h"

namespace {
struct Reader {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t pos = 0;
  bool more() const { return pos < size; }
  std::uint8_t byte() { return more() ? data[pos++] : 0; }
  std::string_view bytes(std::size_t count) {
    if (count > size - pos) count = size - pos;
    std::string_view out(reinterpret_cast<const char*>(data + pos), count);
    pos += count;
    return out;
  }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pc::term;
  Reader in{data, size};
  InputConfig config;
  config.backspaceByte = in.byte();
  config.eraseByte = in.byte();
  const int keyStrings = in.byte() % 5;
  for (int i = 0; i < keyStrings; ++i) {
    const std::string_view bytes = in.bytes(in.byte() % 8);
    if (bytes.empty()) continue;
    TermKey key;
    key.id = KeyId::Function;
    key.fn = 1 + i;
    config.terminfoKeys.push_back({std::string(bytes), key});
  }
  InputParser parser(config);
  std::vector<InputEvent> events;
  std::uint64_t now = 0;
  while (in.more()) {
    const std::size_t chunk = 1 + in.byte() % 16;
    now += in.byte() % 40;
    if (parser.deadline() && *parser.deadline() <= now) parser.expire(now, events);
    parser.feed(in.bytes(chunk), now, events);
  }
  now += 1000;
  parser.expire(now, events);
  if (parser.deadline()) std::abort();  // nothing may stay pending once the delay has passed
  return 0;
}
