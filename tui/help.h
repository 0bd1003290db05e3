// The help file viewer: SPULWERK.HLP in memory, its page table, and showHelp.
// Runs on the second toolkit instance so that it opens over any dialog of the first.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "pc/heap.h"
#include "tui/screen.h"

namespace tui {

class HelpViewer {
 public:
  static constexpr int kMaxPages = 120;
  static constexpr std::uint32_t kMaxSize = 65534;

  explicit HelpViewer(Screen& instance) : screen_(instance) {}

  // True when the file was read and has at least one page; otherwise false after a message.
  // Markers beyond the 120th are not indexed. Loading again replaces the text held before.
  bool loadHelpFile(std::string_view fileName);
  // Page 0 returns at once. A page the file does not have (every page when no file is
  // loaded) shows the notice "Zu dieser Seite gibt es keinen Hilfetext." until ESC. The end
  // of the loaded text ends a page like a marker: the viewer waits, then starts it again.
  void showHelp(std::uint8_t page);
  // Holds a text of the program's own as help page `page` instead of a help file (Zeilomat
  // loads none): the text is written like a page of the file (CR LF lines, "~" ends a
  // screen), and every lower page shows the notice for a missing page. Replaces what was
  // held before; when the heap cannot take the text, nothing is held.
  void holdBuiltInPage(std::uint8_t page, std::string_view text);
  // Gives the text block back (program end).
  void release();

  int pageCount() const { return pages_; }
  bool loaded() const { return text_.allocated(); }

 private:
  Screen& screen_;
  pc::HeapBlock text_;
  std::uint32_t size_ = 0;
  int pages_ = 0;
  std::array<std::uint32_t, kMaxPages + 1> pageStart_{};  // index 1..120
};

}  // namespace tui
