// The print file of a job printed into a file: code page 437 lines, each ending with CR LF,
// no end-of-file character. Lines are collected in a buffer and written in blocks; the file
// is committed when it is closed, so a full disk shows up at the latest there.
#pragma once

#include <string_view>

#include "pc/dos.h"

namespace print {

class PrintFile {
 public:
  explicit PrintFile(pc::Dos& dos) : dos_(dos) {}
  ~PrintFile() { close(); }
  PrintFile(const PrintFile&) = delete;
  PrintFile& operator=(const PrintFile&) = delete;

  // Creates the file (an existing one is emptied); a DOS error code.
  int create(const pc::Text& name);
  // False once a write has failed; later lines are not written.
  bool writeLine(std::string_view text);
  // Writes what is left, commits and closes: 0 or the first DOS error of the whole file.
  int close();
  bool failed() const { return error_ != 0; }

 private:
  bool flush();

  pc::Dos& dos_;
  pc::DosFile file_;
  pc::Text buffer_;
  int error_ = 0;
};

}  // namespace print
