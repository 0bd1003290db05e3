/*
 * Collects lines in a buffer that goes to DOS once it holds 16384 bytes or more, with the
 * remainder at close; the first write error stays in error_ and blocks further writes until create
 * starts anew.
 */
#include "print/print_file.h"

namespace print {

namespace {
constexpr std::size_t kBlockSize = 16384;
}

int PrintFile::create(const pc::Text& name) {
  error_ = 0;
  buffer_.clear();
  buffer_.reserve(kBlockSize + 256);
  return dos_.create(name, file_);
}

bool PrintFile::flush() {
  if (error_ == 0 && !buffer_.empty()) error_ = file_.write(buffer_.data(), buffer_.size());
  buffer_.clear();
  return error_ == 0;
}

bool PrintFile::writeLine(std::string_view text) {
  if (error_ != 0 || !file_.isOpen()) return false;
  buffer_.append(text);
  buffer_.append("\r\n");
  return buffer_.size() < kBlockSize || flush();
}

int PrintFile::close() {
  if (!file_.isOpen()) return error_;
  flush();
  if (error_ == 0) error_ = file_.commit();
  // Closed even after a failed write or commit, but an earlier error is the one reported.
  const int closed = file_.close();
  if (error_ == 0) error_ = closed;
  return error_;
}

}  // namespace print
