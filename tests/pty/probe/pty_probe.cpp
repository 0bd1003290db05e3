// A tiny program on the terminal display, driven by the pseudo-terminal test: it draws a
// screen and shows every key it reads. Keys with a meaning of their own:
//   q  end with exit code 7           h  hide the cursor
//   a  abort (SIGABRT)                 s  a write to a read-only page (SIGSEGV)
//   d  a delay of 2 s, then show how many keys reached the buffer during it
//   f  end with exit code 9 while the blinking cells are in their dark phase
//   w  show WORKING, then work for 1 s without a poll point (a long computation)
//   l  the first time: LINE 00 .. LINE 14 on rows 7..21; then they scroll up by one, and the
//      next LINE comes in at the foot
//   L  rows 7..21 scroll down by two, TOP and the count come in at the head
//   o  (AddressSanitizer builds only) a heap overflow
// With PROBE_NOTE set, its exit procedure appends "exit procedures ran" to that file,
// so the test can tell the normal end from one by a signal.
#include <sys/mman.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <cstdlib>
#include <string>

#include "pc/machine.h"
#include "pc/terminal_display.h"

namespace {

std::string hex(int value) {
  char text[4];
  std::snprintf(text, sizeof text, "%02X", value & 0xFF);
  return text;
}

void line(pc::Machine& machine, int row, const std::string& text, std::uint8_t attr = 0x07) {
  std::string padded = text;
  padded.resize(40, ' ');
  machine.video.writeString(0, row, 0, padded, attr);
}

}  // namespace

int main() {
  pc::MachineSettings settings = pc::MachineSettings::fromEnvironment();
  settings.display = pc::DisplayKind::Terminal;
  pc::Machine machine(settings, {});
  if (dynamic_cast<pc::TerminalDisplay*>(&machine.display()) == nullptr) {
    std::fprintf(stderr, "probe: no terminal display\n");
    return 3;
  }
  machine.video.writeString(0, 0, 0, "PROBE READY", 0x1E);
  machine.video.writeString(0, 1, 0, "\xC9\xCD\xBB", 0x4F);
  machine.video.writeString(0, 1, 10, "BLINK", 0x8A);
  machine.video.setCursorShape(6, 7);
  machine.video.setCursorPosition(0, 2, 4);
  if (const char* note = std::getenv("PROBE_NOTE")) {
    const std::string path = note;
    machine.installExitProc([path] { std::ofstream(path, std::ios::app) << "exit procedures ran\n"; });
  }
  int count = 0;
  int nextLine = 0;
  const auto lineText = [](const char* word, int n) {
    char text[16];
    std::snprintf(text, sizeof text, "%s %02d", word, n);
    return std::string(text) + std::string(60, static_cast<char>('a' + n % 26));
  };
  for (;;) {
    const std::uint8_t c = machine.readKey();
    std::string shown = "KEY " + hex(c);
    if (c == 0) shown += " " + hex(machine.readKey());
    ++count;
    line(machine, 3, shown);
    line(machine, 4, "COUNT " + std::to_string(count));
    switch (c) {
      case 'q': machine.halt(7);
      case 'h': machine.video.setCursorShape(0x20, 0x20); break;
      case 'a': std::abort();
      case 's': {
        // A real fault, and no undefined behaviour a sanitizer would stop first.
        void* page = ::mmap(nullptr, 4096, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (page != MAP_FAILED) *static_cast<volatile char*>(page) = 1;
        break;
      }
#if defined(__SANITIZE_ADDRESS__)
      case 'o': {  // a heap overflow, for AddressSanitizer to report
        volatile char* bytes = new char[4];
        bytes[static_cast<int>(machine.nowMs() % 1) + 4] = 1;
        delete[] bytes;
        break;
      }
#endif
      case 'f':
        while (pc::TerminalDisplay::blinkVisibleAt(machine.nowMs())) machine.delay(5);
        machine.halt(9);
      case 'w': {
        line(machine, 5, "WORKING");
        machine.delay(0);  // a poll point that shows it at once
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        while (std::chrono::steady_clock::now() < until) {
        }
        line(machine, 5, "WORK DONE");
        break;
      }
      case 'l':
        if (nextLine == 0) {
          for (; nextLine < 15; ++nextLine) line(machine, 6 + nextLine, lineText("LINE", nextLine));
        } else {
          machine.video.scrollUp(6, 0, 20, 79, 1, 0x07);
          line(machine, 20, lineText("LINE", nextLine++));
        }
        break;
      case 'L':
        machine.video.scrollDown(6, 0, 20, 79, 2, 0x07);
        line(machine, 6, lineText("TOP", count));
        line(machine, 7, lineText("TOP", count + 1));
        break;
      case 'd':
        line(machine, 5, "DELAYING");
        machine.delay(2000);
        line(machine, 5, "DELAY DONE, BUFFER " + std::to_string(machine.keyboardBuffer().size()));
        break;
      default: break;
    }
  }
}
