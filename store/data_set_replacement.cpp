#include "store/data_set_replacement.h"

#include "store/data_set_files.h"

namespace store {

namespace {

constexpr std::size_t kWritePiece = 64 * 1024;

// "$DA" -> "$DN", "$st" -> "$sn": the last letter of the temporary's extension, in its case.
Text withLastLetterN(const Text& name) {
  Text out = name;
  if (!out.empty()) {
    const char last = out.back();
    out.back() = last >= 'a' && last <= 'z' ? 'n' : 'N';
  }
  return out;
}

}  // namespace

ReplacementNames replacementNamesOf(const DataSetNames& names) {
  return {withLastLetterN(names.dataTemp), withLastLetterN(names.controlTemp)};
}

bool finishInterruptedReplacement(pc::Dos& dos, const DataSetNames& names) {
  const ReplacementNames temps = replacementNamesOf(names);
  if (fileExists(dos, temps.newData)) {
    // The control file goes first: a NAME.$SN without its NAME.$DN would be taken as one
    // whose data file is already in place.
    const int control = dos.remove(temps.newControl);
    if (control != pc::dos::kOk && control != pc::dos::kFileNotFound) return false;
    return dos.remove(temps.newData) == pc::dos::kOk;
  }
  if (!fileExists(dos, temps.newControl)) return true;
  return dos.rename(temps.newControl, names.controlFile) == pc::dos::kOk &&
         dos.syncDirectoryOf(names.controlFile) == pc::dos::kOk;
}

void removeAbandonedReplacements(pc::Dos& dos) {
  std::vector<pc::DirEntry> found;
  if (dos.findAll("*.$DN", pc::dos::kReadOnly | pc::dos::kHidden, found) != pc::dos::kOk) return;
  for (const pc::DirEntry& entry : found) {
    pc::DosFile file;
    if (dos.open(entry.name, pc::OpenMode::ReadOnly, file) != pc::dos::kOk) continue;
    if (file.lockForThisProgram() != pc::dos::kOk) continue;
    // "KOPIE.$DN" -> "KOPIE.$SN", in the spelling of the data file's temporary; the control
    // file's temporary goes first, as in finishInterruptedReplacement.
    Text control = entry.name;
    control[control.size() - 2] = control[control.size() - 2] == 'd' ? 's' : 'S';
    const int removed = dos.remove(control);
    if (removed == pc::dos::kOk || removed == pc::dos::kFileNotFound) dos.remove(entry.name);
  }
}

DataSetReplacement::DataSetReplacement(pc::Dos& dos, const DataSetNames& target)
    : dos_(dos), target_(target), temps_(replacementNamesOf(target)) {}

DataSetReplacement::~DataSetReplacement() {
  if (!committed_) abandon();
}

int DataSetReplacement::fail(Step step, int error) {
  if (failedAt_ == Step::None) {
    failedAt_ = step;
    error_ = error;
  }
  return error;
}

void DataSetReplacement::abandon() {
  if (data_.isOpen()) data_.close();
  // NAME.$SN first, for the same reason as in finishInterruptedReplacement.
  if (controlWritten_) dos_.remove(temps_.newControl);
  dos_.remove(temps_.newData);
}

int DataSetReplacement::createData() {
  // DOS renames over no write-protected file: a target that cannot take the new pair is
  // refused before anything is written, so that no half pair and no temporary stays.
  for (const Text* name : {&target_.dataFile, &target_.controlFile})
    if (const int error = dos_.checkReplaceable(*name)) return fail(Step::CreateData, error);
  if (const int error = dos_.create(temps_.newData, data_)) return fail(Step::CreateData, error);
  // Held from the start, so that the start-up of another program does not take it for one
  // an interrupted program left (removeAbandonedReplacements).
  if (const int error = data_.lockForThisProgram()) return fail(Step::LockData, error);
  // The new files keep what the user set on the old ones (mode, owner and group).
  if (const int error = dos_.carryOverPermissions(target_.dataFile, data_))
    return fail(Step::CreateData, error);
  pending_.reserve(kWritePiece);
  return pc::dos::kOk;
}

int DataSetReplacement::flush() {
  if (pending_.empty()) return pc::dos::kOk;
  const int error = data_.write(pending_.data(), pending_.size());
  pending_.clear();
  return error ? fail(Step::WriteData, error) : pc::dos::kOk;
}

int DataSetReplacement::appendData(const void* bytes, std::size_t size) {
  const auto* from = static_cast<const std::uint8_t*>(bytes);
  pending_.insert(pending_.end(), from, from + size);
  return pending_.size() >= kWritePiece ? flush() : pc::dos::kOk;
}

int DataSetReplacement::finishData() {
  if (const int error = flush()) return error;
  if (const int error = data_.commit()) return fail(Step::WriteData, error);
  return pc::dos::kOk;
}

int DataSetReplacement::writeControl(const std::vector<std::uint8_t>& bytes) {
  pc::DosFile out;
  controlWritten_ = true;
  int error = dos_.create(temps_.newControl, out);
  if (error == pc::dos::kOk) {
    error = dos_.carryOverPermissions(target_.controlFile, out);
    if (error == pc::dos::kOk) error = out.write(bytes.data(), bytes.size());
    if (error == pc::dos::kOk) error = out.commit();
    const int closed = out.close();
    if (error == pc::dos::kOk) error = closed;
  }
  return error ? fail(Step::WriteControl, error) : pc::dos::kOk;
}

DataSetReplacement::Step DataSetReplacement::commit() {
  if (const int error = dos_.rename(temps_.newData, target_.dataFile)) {
    fail(Step::SwapData, error);
    return failedAt_;
  }
  // From here on the new pair has taken effect; what is left the next opening completes.
  committed_ = true;
  if (const int error = dos_.syncDirectoryOf(target_.dataFile)) {
    data_.close();
    fail(Step::SyncData, error);
    return failedAt_;
  }
  int error = dos_.rename(temps_.newControl, target_.controlFile);
  if (error == pc::dos::kOk) error = dos_.syncDirectoryOf(target_.controlFile);
  // The lock kept other programs away until the control file was in place. A close that
  // fails counts as a failed swap: it is never taken for one that worked.
  const int closed = data_.close();
  if (error == pc::dos::kOk) error = closed;
  if (error) fail(Step::SwapControl, error);
  return failedAt_;
}

}  // namespace store
