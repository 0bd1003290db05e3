#include "pc/screen_handover.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>

namespace pc {

namespace {

// Runs a read or write step (given the bytes done so far) until size bytes have moved, the
// file ends or it fails; interrupted and short steps go on. Returns the bytes moved.
template <typename Step>
std::size_t moveAll(std::size_t size, Step step) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = step(done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

}  // namespace

bool saveScreenHandover(const std::string& path, const Video& video) {
  std::array<std::uint8_t, kScreenHandoverBytes> bytes{};
  const int page = video.activePage();
  for (int i = 0; i < kCellsPerPage; ++i) {
    bytes[static_cast<std::size_t>(i) * 2] = cellChar(video.cell(page, i));
    bytes[static_cast<std::size_t>(i) * 2 + 1] = cellAttr(video.cell(page, i));
  }
  const CursorPosition cursor = video.cursorPosition(page);
  const CursorShape shape = video.cursorShape();
  bytes[kCellsPerPage * 2] = static_cast<std::uint8_t>(cursor.row);
  bytes[kCellsPerPage * 2 + 1] = static_cast<std::uint8_t>(cursor.column);
  bytes[kCellsPerPage * 2 + 2] = shape.startLine;
  bytes[kCellsPerPage * 2 + 3] = shape.endLine;

  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const std::size_t written = moveAll(bytes.size(), [&](std::size_t done) {
    return ::write(fd, bytes.data() + done, bytes.size() - done);
  });
  return ::close(fd) == 0 && written == bytes.size();
}

bool takeScreenHandover(const std::string& path, Video& video) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  std::array<std::uint8_t, kScreenHandoverBytes + 1> bytes{};  // one more shows a longer file
  const std::size_t got = moveAll(bytes.size(), [&](std::size_t done) {
    return ::read(fd, bytes.data() + done, bytes.size() - done);
  });
  ::close(fd);
  // Only a hand-over is taken away: any other file the variable names is left as it is.
  if (got != kScreenHandoverBytes) return false;
  ::unlink(path.c_str());
  for (int i = 0; i < kCellsPerPage; ++i)
    video.setCell(0, i, makeCell(bytes[static_cast<std::size_t>(i) * 2],
                                 bytes[static_cast<std::size_t>(i) * 2 + 1]));
  video.setCursorShape(bytes[kCellsPerPage * 2 + 2], bytes[kCellsPerPage * 2 + 3]);
  video.setCursorPosition(0, bytes[kCellsPerPage * 2], bytes[kCellsPerPage * 2 + 1]);
  return true;
}

}  // namespace pc
