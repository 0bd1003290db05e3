// Loading SPULWERK.HLP into memory with its page table, and showing one page.
#include "tui/help.h"

#include <algorithm>
#include <vector>

#include "pc/cp437.h"
#include "tui/boxes.h"

namespace tui {

using namespace pc::literals;
using namespace colour;

namespace {

constexpr std::uint8_t kPageMarker = 0xF8;  // "°"
constexpr char kScreenBreak = '~';
constexpr std::uint8_t kEscape = 27;
constexpr std::uint8_t kAnyEntry = pc::dos::kReadOnly | pc::dos::kHidden | pc::dos::kSystem |
                                   pc::dos::kVolumeLabel | pc::dos::kDirectory |
                                   pc::dos::kArchive;

constexpr std::string_view kViewerHelp =
    " @Hilfe@  │  @ESC@ Hilfe beenden   @Taste@ Nächste Seite"_cp;
// Shown for a page number the file does not have (and in Zeilomat, which loads no file), so
// that F1 never opens an unexplained empty window.
constexpr std::string_view kNoSuchPage = "Zu dieser Seite gibt es keinen Hilfetext."_cp;

// Records the start of every page: the byte two after the CR that ends its marker line (a
// marker line without a CR starts an empty page at the end of the text). Markers beyond the
// table's 120 pages are not counted; the first of them still ends page 120 when it is shown.
int indexPages(std::string_view text, std::array<std::uint32_t, HelpViewer::kMaxPages + 1>& starts) {
  int pages = 0;
  std::size_t pos = 0;
  while (pos < text.size() && pages < HelpViewer::kMaxPages) {
    if (static_cast<std::uint8_t>(text[pos]) != kPageMarker) {
      ++pos;
      continue;
    }
    const std::size_t cr = text.find('\r', pos);
    pos = cr == std::string_view::npos ? text.size() : std::min(cr + 2, text.size());
    starts[static_cast<std::size_t>(++pages)] = static_cast<std::uint32_t>(pos);
  }
  return pages;
}

void warn(Screen& screen, std::string_view message) {
  showMessage(screen, " Achtung "_cp, message, Black, LightGrey, Black, 2, 0);
}

}  // namespace

void HelpViewer::holdBuiltInPage(std::uint8_t page, std::string_view text) {
  release();
  if (page == 0 || page > kMaxPages) return;
  const std::string marker = "\xF8\r\n";
  // One notice for the pages below, then the page itself, each closed by the next marker.
  const std::string block = marker + std::string(kNoSuchPage) + "\r\n" + marker + std::string(text) + marker;
  if (!pc::HeapBlock::tryAllocate(screen_.machine().heap, static_cast<std::uint32_t>(block.size()), text_))
    return;
  std::copy(block.begin(), block.end(), text_.data());
  size_ = static_cast<std::uint32_t>(block.size());
  const std::uint32_t noticeStart = static_cast<std::uint32_t>(marker.size());
  for (int p = 1; p < page; ++p) pageStart_[static_cast<std::size_t>(p)] = noticeStart;
  pageStart_[page] = static_cast<std::uint32_t>(block.size() - text.size() - marker.size());
  pages_ = page;
}

void HelpViewer::release() {
  text_.release();
  size_ = 0;
  pages_ = 0;
}

bool HelpViewer::loadHelpFile(std::string_view fileName) {
  release();
  pc::Machine& machine = screen_.machine();
  const Text name(fileName);

  std::vector<pc::DirEntry> found;
  if (machine.dos.findAll(name, kAnyEntry, found) != pc::dos::kOk || found.empty()) {
    warn(screen_, "Hilfe-Datei nicht gefunden"_cp);
    return false;
  }
  const pc::DirEntry& entry = found.front();
  pc::DosFile file;
  // A directory of that name is found by the search but cannot be read as a file.
  if ((entry.attributes & pc::dos::kDirectory) != 0 ||
      machine.dos.open(name, pc::OpenMode::ReadOnly, file) != pc::dos::kOk) {
    warn(screen_, "Kann Hilfe-Datei nicht öffnen"_cp);
    return false;
  }
  if (entry.size > kMaxSize) {
    file.close();
    warn(screen_, "Hilfe-Datei zu gross"_cp);
    return false;
  }
  pc::HeapBlock block;
  if (machine.heap.largestFreeBlock() < entry.size ||
      (entry.size > 0 && !pc::HeapBlock::tryAllocate(machine.heap, entry.size, block))) {
    file.close();
    warn(screen_, "Nicht mehr genug Speicher vorhanden"_cp);
    return false;
  }
  std::size_t got = 0;
  const int error = entry.size > 0 ? file.read(block.data(), entry.size, got) : pc::dos::kOk;
  if (error != pc::dos::kOk || got == 0) {
    block.release();
    file.close();
    warn(screen_, "Kann Daten nicht in Speicher einlesen"_cp);
    return false;
  }
  file.close();

  text_ = std::move(block);
  size_ = static_cast<std::uint32_t>(got);  // a file that shrank since the search: what was read
  pages_ = indexPages(
      std::string_view(reinterpret_cast<const char*>(text_.data()), size_), pageStart_);
  if (pages_ == 0) {
    release();
    warn(screen_, "Hilfe-Datei zwar gefunden, ist aber leer"_cp);
    return false;
  }
  return true;
}

void HelpViewer::showHelp(std::uint8_t page) {
  if (page == 0) return;
  Crt& crt = screen_.crt();
  const OutputWindow callerWindow = crt.window();
  const int state = screen_.saveCursorState();
  crt.wholeScreen();
  const Screen::Row row25 = screen_.copyRow(25);
  screen_.writeHelpLine(kViewerHelp);
  const int slot = screen_.openWindow(" Hilfe von Spulwerk "_cp, 6, 4, 68, 17, Black, LightGrey, 2);
  crt.setWindow(8, 5, 72, 21);
  screen_.setColors(Black, LightGrey);

  std::string_view body = kNoSuchPage;
  std::size_t start = 0;
  if (page <= pages_) {
    body = std::string_view(reinterpret_cast<const char*>(text_.data()), size_);
    start = pageStart_[page];
  }

  // The end of the loaded text ends a page as its closing marker would: the viewer waits
  // and then starts the page again.
  std::size_t pos = start;
  for (;;) {
    if (pos < body.size()) {
      const char ch = body[pos];
      if (ch != kScreenBreak && static_cast<std::uint8_t>(ch) != kPageMarker) {
        crt.write(body.substr(pos, 1));
        ++pos;
        continue;
      }
      if (ch == kScreenBreak) {
        const std::size_t cr = body.find('\r', pos);
        pos = cr == std::string_view::npos ? body.size() : cr + 2;
      } else {
        pos = start;
      }
    } else {
      pos = start;
    }
    const std::uint8_t key = screen_.machine().readKey();
    if (key == 0) screen_.machine().readKey();
    crt.clrScr();
    if (key == kEscape) break;
  }

  crt.setWindow(callerWindow);
  screen_.closeWindow(slot);
  screen_.restoreCursorState(state);
  screen_.putRow(25, row25);
}

}  // namespace tui
