/*
 * Renders the emulated screen as a text entry and appends text to a log file. The two functions
 * share no state: formatScreenEntry reads the adapter and returns the whole entry as one string,
 * and appendToFile writes whatever text it is given.
 */
#include "pc/screen_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "pc/cp437.h"

namespace pc {

std::string formatScreenEntry(int number, std::string_view label, const Video& video,
                              std::optional<int> exitCode) {
  const int page = video.activePage();
  const CursorPosition cursor = video.cursorPosition(page);
  // Positions count from 0 here and from 1 in the entry: a cursor at row 25, column 0 lies below
  // the picture and is logged as "cursor 1 26 off".
  const bool on = video.cursorShape().visible() && cursor.row < kRows && cursor.column < kColumns;
  std::string out = "=== screen " + std::to_string(number);
  if (!label.empty()) {
    out += ' ';
    out += label;
  }
  out += " ===\ncursor " + std::to_string(cursor.column + 1) + ' ' +
         std::to_string(cursor.row + 1) + (on ? " on" : " off") + " page " +
         std::to_string(page) + '\n';
  const auto& cells = video.page(page);
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column)
      appendUtf8(out, cp437ToUnicode(cellChar(cells[row * kColumns + column])));
    out += '\n';
  }
  out += "--- attributes\n";
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      const std::uint8_t attr = cellAttr(cells[row * kColumns + column]);
      out += kHex[attr >> 4];
      out += kHex[attr & 0x0F];
    }
    out += '\n';
  }
  if (exitCode) out += "exit " + std::to_string(*exitCode) + '\n';
  return out;
}

bool appendToFile(const std::string& path, std::string_view text, std::string& error) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  bool ok = true;
  std::size_t done = 0;
  while (ok && done < text.size()) {
    // A write may take only part of the text, so the next round goes on from done. A result of 0
    // sets no errno and is reported as EIO, which also keeps the loop from spinning.
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      error = path + ": " + std::strerror(n < 0 ? errno : EIO);
      ok = false;
    }
  }
  // A failed close counts as a failure too, but the reason of an earlier write error is kept.
  if (::close(fd) != 0 && ok) {
    error = path + ": " + std::strerror(errno);
    ok = false;
  }
  return ok;
}

}  // namespace pc
