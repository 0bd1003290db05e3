// NAME.STR on disk: building its bytes and replacing it as a whole.
//
// The control file is never cut and rewritten in place: a crash in the middle of that would
// leave a file that names only part of the records. Instead every change writes the complete
// new content to NAME.$ST in the same directory, syncs it, renames it over NAME.STR and syncs
// the directory. A crash before the rename leaves the old NAME.STR and a stray NAME.$ST
// (removed when the data set is next opened); after it, the new NAME.STR.
#pragma once

#include <cstdint>
#include <vector>

#include "pc/dos.h"
#include "pc/heap.h"
#include "store/data_set_names.h"

namespace store {

using pc::Text;

// The temporary is NAME.$ST (DataSetNames::controlTemp). No catalogue, driver or print file
// carries an extension that starts with "$", so the name cannot meet a file the user keeps.

// Header word, then entries 1..count of the ControlIndex, all 16-bit little-endian.
std::vector<std::uint8_t> controlFileBytes(std::uint16_t header, const pc::HeapBlock& index,
                                           std::uint16_t count);

// Reads word 0 of an open control file.
int readControlHeader(pc::RecordFile& controlFile, std::uint16_t& header);

// Which step of a replacement failed; Create and Rename mean that no new NAME.STR came into
// being, the later ones that it did but could not be made durable or reopened
// (CloseReplaced: the handle on the file it replaced failed to close).
enum class ReplaceStep { None, Create, Write, Commit, Close, Rename, SyncDirectory, CloseReplaced,
                         Reopen };

struct ReplaceResult {
  int error = 0;  // DOS error number, 0 on success
  ReplaceStep failedAt = ReplaceStep::None;
  explicit operator bool() const { return error == 0; }
};

// Makes bytes the complete content of NAME.STR through NAME.$ST, then opens controlFile
// (closing what it held; a close that fails fails the replacement) on the new file for
// reading and writing. The new file keeps the permission bits (and owner and group, where
// the process may set them) of the one it replaces. A temporary that did not make it to the rename is removed again.
ReplaceResult replaceControlFile(pc::Dos& dos, const DataSetNames& names,
                                 pc::RecordFile& controlFile,
                                 const std::vector<std::uint8_t>& bytes);

}  // namespace store
