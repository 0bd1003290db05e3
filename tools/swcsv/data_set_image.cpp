#include "tools/swcsv/data_set_image.h"

#include <filesystem>

#include "pc/dos_names.h"
#include "store/data_set.h"
#include "tools/hostfiles/host_files.h"

namespace swcsv {

namespace {

namespace fs = std::filesystem;

bool endsWithFolded(const std::string& name, std::string_view suffix) {
  if (name.size() < suffix.size()) return false;
  return pc::dosname::equalFolded(name.substr(name.size() - suffix.size()), suffix);
}

// Entries of dir whose DOS name is name, compared as DOS compares names.
std::vector<std::string> spellingsOf(const fs::path& dir, const std::string& name) {
  std::vector<std::string> found;
  const auto wanted = pc::dosname::fromHost(name);
  if (!wanted) return found;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    const std::string host = entry.path().filename().string();
    const auto dos = pc::dosname::fromHost(host);
    if (dos && pc::dosname::equalFolded(*dos, *wanted)) found.push_back(host);
  }
  return found;
}

bool readWords(const std::string& path, DataSetImage& image, std::string& error) {
  std::string bytes;
  if (!hostfiles::readFile(path, bytes, error)) return false;
  image.controlOddByte = bytes.size() % 2 != 0;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
    image.controlWords.push_back(static_cast<std::uint16_t>(
        static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8)));
  return true;
}

}  // namespace

bool readDataSet(const std::string& dataFile, DataSetImage& image, std::string& error) {
  fs::path given(dataFile);
  std::error_code ec;
  if (!fs::exists(given, ec) && !endsWithFolded(given.filename().string(), ".DAT")) {
    given += ".DAT";
    const fs::path dir = given.has_parent_path() ? given.parent_path() : fs::path(".");
    const auto found = spellingsOf(dir, given.filename().string());
    if (found.size() == 1) given = dir / found.front();
  }
  if (!fs::is_regular_file(given, ec)) {
    error = "Die Datendatei " + given.string() + " gibt es nicht.";
    return false;
  }
  const std::string file = given.filename().string();
  if (!endsWithFolded(file, ".DAT")) {
    error = given.string() + " ist keine Datendatei (NAME.DAT).";
    return false;
  }
  image.dataPath = given.string();
  std::string bytes;
  if (!hostfiles::readFile(image.dataPath, bytes, error)) {
    error = "Die Datendatei läßt sich nicht lesen: " + error;
    return false;
  }
  image.dataBytes = bytes.size();
  for (std::size_t at = 0; at + store::kRecordSize <= bytes.size(); at += store::kRecordSize) {
    store::FilmRecord r;
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), store::kRecordSize,
                r.bytes.begin());
    image.records.push_back(r);
  }

  const fs::path dir = given.has_parent_path() ? given.parent_path() : fs::path(".");
  const std::string base = file.substr(0, file.size() - 4);
  const std::string ext = file.substr(file.size() - 3);
  const std::string controlName = base + "." + (ext == "dat" ? "str" : "STR");
  const auto candidates = spellingsOf(dir, controlName);
  std::vector<std::string> sameBase;
  for (const std::string& c : candidates)
    if (c.substr(0, c.size() - 4) == base) sameBase.push_back(c);
  std::optional<std::string> control;
  if (sameBase.size() == 1) {
    control = sameBase.front();
  } else if (sameBase.size() > 1) {
    for (const std::string& c : sameBase)
      if (c == controlName) control = c;
    if (!control) control = sameBase.front();
  } else if (candidates.size() == 1) {
    control = candidates.front();
  } else if (candidates.size() > 1) {
    error = "Zu " + file +
            " gibt es mehrere Kontrolldateien, die sich nur in der Schreibung "
            "unterscheiden (" +
            candidates[0] + ", " + candidates[1] + ").";
    return false;
  }
  if (control) {
    image.controlPath = (dir / *control).string();
    if (!readWords(*image.controlPath, image, error)) {
      error = "Die Kontrolldatei läßt sich nicht lesen: " + error;
      return false;
    }
  }
  for (const std::string& t : spellingsOf(dir, base + ".$ST")) image.strayTemporaries.push_back(t);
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
  const bool tooManyToList = n - 1 > store::kMaxEntries;
  shown = {};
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
    for (std::size_t p = 1; p < n; ++p) shown.order.push_back(static_cast<std::uint16_t>(p));
  }
  return true;
}

store::FilmRecord canonicalRecord(const store::FilmRecord& record) {
  store::FilmRecord out;
  for (int line = 1; line <= 26; ++line) out.setField(line, record.field(line));
  return out;
}

}  // namespace swcsv
