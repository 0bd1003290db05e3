/*
 * Reads a data set from disk into a DataSetImage and works out which films opening it would list.
 * readDataSet resolves the names, takes the lock and then reads the records, followed by the
 * control words in effect, which may still lie in the temporary of an unfinished replacement.
 * filmsShownOnOpening works on that image alone: it takes over the order in the control words or,
 * if they are unusable, the physical order. Nothing on disk is written, renamed or removed;
 * leftovers are just noted in the image.
 */
#include "tools/swcsv/data_set_image.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "pc/dos.h"
#include "pc/dos_names.h"
#include "pc/dos_resolve.h"
#include "store/data_set.h"
#include "store/data_set_names.h"
#include "store/data_set_replacement.h"
#include "tools/hostfiles/host_files.h"

namespace swcsv {

namespace {

namespace fs = std::filesystem;

// The length test comes first because the subtraction would wrap around for a name shorter than
// the suffix.
bool endsWithFolded(const std::string& name, std::string_view suffix) {
  if (name.size() < suffix.size()) return false;
  return pc::dosname::equalFolded(name.substr(name.size() - suffix.size()), suffix);
}

// NAME.DAT straight into the records (a part record at the end only counts in dataBytes).
bool readRecords(const std::string& path, DataSetImage& image, std::string& error) {
  // The bytes are read straight over the array of records, which works only without padding.
  static_assert(sizeof(store::FilmRecord) == store::kRecordSize);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0) {
    // Taken before close, which may change errno.
    error = std::strerror(errno);
    if (fd >= 0) ::close(fd);
    return false;
  }
  image.dataBytes = static_cast<std::uint64_t>(st.st_size);
  // Rounds down: 2000 bytes give 2 records, of which 1934 bytes are read. dataBytes keeps the
  // 2000, by which filmsShownOnOpening recognises the part record.
  image.records.resize(image.dataBytes / store::kRecordSize);
  auto* target = reinterpret_cast<char*>(image.records.data());
  const std::size_t wanted = image.records.size() * store::kRecordSize;
  std::size_t got = 0;
  // read may deliver less than asked for, so it is repeated until all records are filled; a signal
  // is no error, but an end before that means that the file shrank.
  while (got < wanted) {
    const ssize_t n = ::read(fd, target + got, wanted - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? std::strerror(errno) : "die Datei wurde beim Lesen kürzer";
      ::close(fd);
      return false;
    }
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  return true;
}

bool readWords(const std::string& path, DataSetImage& image, std::string& error) {
  std::string bytes;
  if (!hostfiles::readFile(path, bytes, error)) return false;
  // Five bytes give two words, low byte first, and set this flag; the fifth byte is in neither
  // word.
  image.controlOddByte = bytes.size() % 2 != 0;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
    image.controlWords.push_back(static_cast<std::uint16_t>(
        static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8)));
  return true;
}

}  // namespace

// Expects a fresh image, as words and leftovers are appended to what it holds. After a failure it
// may be partly filled.
bool readDataSet(const std::string& dataFile, DataSetImage& image, std::string& error) {
  fs::path given(dataFile);
  std::error_code ec;
  // ".DAT" is added only if nothing of the given name exists; an existing file with another ending
  // is refused below instead of being swapped for its neighbour.
  if (!fs::exists(given, ec) && !endsWithFolded(given.filename().string(), ".DAT")) given += ".DAT";
  const auto dosName = pc::dosname::fromHost(given.string());
  if (!dosName) {
    error = "Der Name " + given.string() + " läßt sich in Codepage 437 nicht schreiben.";
    return false;
  }
  if (!endsWithFolded(given.filename().string(), ".DAT")) {
    error = given.string() + " ist keine Datendatei (NAME.DAT).";
    return false;
  }
  pc::FaultPlan noFaults;
  pc::Dos dos(noFaults);
  store::DataSetNames names;
  switch (store::resolveDataSetNames(dos, *dosName, names)) {
    case store::NamesResult::Resolved:
      break;
    case store::NamesResult::DataFileMissing:
      error = "Die Datendatei " + given.string() + " gibt es nicht.";
      return false;
    case store::NamesResult::Ambiguous:
      error = "Die Dateien des Datensatzes " + given.string() +
              " sind nicht eindeutig: es gibt "
              "mehrere, die sich nur in der Schreibung unterscheiden.";
      return false;
  }
  image.dataPath = pc::resolveDosName(names.dataFile).path();
  // Locked before the first read, so that records and control words belong together; the lock is
  // part of the image and outlasts this function.
  if (image.lock.acquire(image.dataPath) == pc::LockResult::InUse) {
    error = "Der Datensatz " + image.dataPath + " wird gerade von einem anderen Programm benutzt.";
    return false;
  }
  if (!readRecords(image.dataPath, image, error)) {
    error = "Die Datendatei läßt sich nicht lesen: " + error;
    return false;
  }
  // As store::finishInterruptedReplacement sorts it out: a NAME.$DN means the new pair never
  // took effect and both temporaries go; a NAME.$SN alone is the control file in effect.
  const store::ReplacementNames replacement = store::replacementNamesOf(names);
  const pc::ResolvedName newData = pc::resolveDosName(replacement.newData);
  const pc::ResolvedName newControl = pc::resolveDosName(replacement.newControl);
  if (newData.exists) {
    image.strayTemporaries.push_back(newData.entry);
    if (newControl.exists) image.strayTemporaries.push_back(newControl.entry);
  } else if (newControl.exists) {
    image.pendingControl = newControl.entry;
  }
  // A missing control file is no error: controlPath and controlWords stay empty, and
  // filmsShownOnOpening then lists the records in physical order.
  const pc::ResolvedName control =
      image.pendingControl ? newControl : pc::resolveDosName(names.controlFile);
  if (control.exists) {
    image.controlPath = control.path();
    if (!readWords(*image.controlPath, image, error)) {
      error = "Die Kontrolldatei läßt sich nicht lesen: " + error;
      return false;
    }
  }
  const pc::ResolvedName temp = pc::resolveDosName(names.controlTemp);
  if (temp.exists) image.strayTemporaries.push_back(temp.entry);
  return true;
}

bool filmsShownOnOpening(const DataSetImage& image, ShownFilms& shown, std::string& error) {
  if (image.dataBytes == 0 || image.dataBytes % store::kRecordSize != 0) {
    error = "Datei besitzt falsches Format: " + std::to_string(image.dataBytes) +
            " Bytes sind keine ganze Zahl von Sätzen zu 967 Bytes.";
    return false;
  }
  const std::size_t n = image.records.size();
  if (n < 2) {
    error = "Der Datensatz enthält keinen Film (nur den Platzhalter-Satz).";
    return false;
  }
  const std::size_t entries = image.controlWords.empty() ? 0 : image.controlWords.size() - 1;
  // Matters only if the order must be rebuilt: a data file of 12000 films with a valid list of 500
  // is accepted.
  const bool tooManyToList = n - 1 > store::kMaxEntries;
  shown = {};
  // One bad entry discards the whole list. With 4 records, the entries 1, 4 fail because 4 is not
  // below 4, and the order becomes 1, 2, 3. The header word isn't checked, and repeated entries
  // are allowed.
  bool valid = entries > 0 && entries <= store::kMaxEntries;
  for (std::size_t i = 1; valid && i <= entries; ++i)
    valid = image.controlWords[i] >= 1 && image.controlWords[i] < n;
  if (entries > store::kMaxEntries || (!valid && tooManyToList)) {
    error = "Datensatz hat mehr als 10000 Einträge - SPULWERK öffnet ihn nicht.";
    return false;
  }
  if (valid) {
    shown.order.assign(image.controlWords.begin() + 1, image.controlWords.end());
  } else {
    shown.controlRebuilt = true;
    // At most 10000 films get here, so the number fits 16 bits.
    for (std::size_t p = 1; p < n; ++p) shown.order.push_back(static_cast<std::uint16_t>(p));
  }
  return true;
}

// Builds a new record instead of clearing the old one, so bytes behind a text or outside the
// fields don't carry over.
store::FilmRecord canonicalRecord(const store::FilmRecord& record) {
  store::FilmRecord out;
  for (int line = 1; line <= 26; ++line) out.setField(line, record.field(line));
  return out;
}

}  // namespace swcsv
