#include "store/control_file.h"

namespace store {

std::vector<std::uint8_t> controlFileBytes(std::uint16_t header, const pc::HeapBlock& index,
                                           std::uint16_t count) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(2u * (count + 1u));
  auto put = [&bytes](std::uint16_t w) {
    bytes.push_back(static_cast<std::uint8_t>(w & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(w >> 8));
  };
  put(header);
  for (std::uint16_t i = 1; i <= count; ++i) put(index.word(i - 1u));
  return bytes;
}

int readControlHeader(pc::RecordFile& controlFile, std::uint16_t& header) {
  header = 0;
  std::uint8_t word[2] = {0, 0};
  if (const int error = controlFile.seekRecord(0)) return error;
  if (const int error = controlFile.readRecord(word)) return error;
  header = static_cast<std::uint16_t>(word[0] | (word[1] << 8));
  return pc::dos::kOk;
}

ReplaceResult replaceControlFile(pc::Dos& dos, const DataSetNames& names,
                                 pc::RecordFile& controlFile,
                                 const std::vector<std::uint8_t>& bytes) {
  const Text& target = names.controlFile;
  const Text& temp = names.controlTemp;
  auto failed = [&](int error, ReplaceStep step, bool removeTemp) {
    if (removeTemp) dos.remove(temp);  // best effort: opening removes a leftover anyway
    return ReplaceResult{error, step};
  };

  pc::DosFile out;
  if (const int error = dos.create(temp, out)) return failed(error, ReplaceStep::Create, false);
  if (const int error = dos.carryOverPermissions(target, out)) {
    out.close();
    return failed(error, ReplaceStep::Create, true);
  }
  if (const int error = out.write(bytes.data(), bytes.size())) {
    out.close();
    return failed(error, ReplaceStep::Write, true);
  }
  if (const int error = out.commit()) {
    out.close();
    return failed(error, ReplaceStep::Commit, true);
  }
  if (const int error = out.close()) return failed(error, ReplaceStep::Close, true);
  if (const int error = dos.rename(temp, target))
    return failed(error, ReplaceStep::Rename, true);
  // The rename is only durable once the directory entry is on disk.
  if (const int error = dos.syncDirectoryOf(target))
    return failed(error, ReplaceStep::SyncDirectory, false);

  // The old handle still reads the replaced file. Nothing was ever written through it (every
  // change goes through a temporary), yet a close that fails says the file system is in
  // trouble: it fails the replacement like a write, and the handle is gone all the same.
  if (controlFile.isOpen()) {
    if (const int error = controlFile.file().close())
      return failed(error, ReplaceStep::CloseReplaced, false);
  }
  if (const int error = dos.open(target, pc::OpenMode::ReadWrite, controlFile.file()))
    return failed(error, ReplaceStep::Reopen, false);
  return {};
}

}  // namespace store
