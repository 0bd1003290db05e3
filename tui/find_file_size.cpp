#include <vector>

#include "tui/filedialog.h"

namespace tui {

bool findFileSize(pc::Dos& dos, std::string_view name, std::uint32_t& size) {
  // Every kind of file, but no directory or volume label: neither can be opened as a file.
  constexpr std::uint8_t kFiles =
      pc::dos::kReadOnly | pc::dos::kHidden | pc::dos::kSystem | pc::dos::kArchive;
  std::vector<pc::DirEntry> found;
  if (dos.findAll(Text(name), kFiles, found) != pc::dos::kOk || found.empty()) return false;
  pc::DosFile file;
  std::uint64_t bytes = 0;
  if (dos.open(Text(name), pc::OpenMode::ReadOnly, file) != pc::dos::kOk ||
      file.size(bytes) != pc::dos::kOk) {
    size = 0;
    return false;
  }
  file.close();
  size = static_cast<std::uint32_t>(bytes);
  return true;
}

}  // namespace tui
