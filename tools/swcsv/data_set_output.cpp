#include "tools/swcsv/data_set_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "pc/dos_names.h"
#include "pc/file_lock.h"

namespace swcsv {

namespace {

namespace fs = std::filesystem;

std::string because(const std::string& what) { return what + ": " + std::strerror(errno); }

bool writeWhole(const fs::path& path, std::string_view bytes, std::string& error) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = because("Die Datei " + path.string() + " läßt sich nicht anlegen");
    return false;
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = because("Schreiben in " + path.string() + " mißlang");
      ::close(fd);
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) {
    error = because("Die Datei " + path.string() + " läßt sich nicht sichern (fsync)");
    ::close(fd);
    return false;
  }
  if (::close(fd) != 0) {
    error = because("Die Datei " + path.string() + " läßt sich nicht schließen");
    return false;
  }
  return true;
}

bool syncDirectory(const fs::path& dir, std::string& error) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    error = because("Das Verzeichnis " + dir.string() + " läßt sich nicht öffnen");
    return false;
  }
  // Some file systems cannot sync a directory; their renames are as durable as they get.
  const bool ok = ::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP;
  if (!ok) error = because("Das Verzeichnis " + dir.string() + " läßt sich nicht sichern");
  ::close(fd);
  return ok;
}

fs::path directoryOf(const fs::path& path) {
  return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

fs::path temporaryFor(const fs::path& target) {
  return directoryOf(target) / ("." + target.filename().string() + ".swcsv");
}

// Entries of dir that DOS takes for the same name as cp437Name.
std::vector<fs::path> spellingsOf(const fs::path& dir, const std::string& cp437Name) {
  std::vector<fs::path> found;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    const auto name = pc::dosname::fromHost(entry.path().filename().string());
    if (name && pc::dosname::equalFolded(*name, cp437Name)) found.push_back(entry.path());
  }
  return found;
}

// Writes the temporary of target; a stale one of an earlier interrupted run goes first.
bool writeTemporary(const fs::path& target, std::string_view bytes, std::string& error) {
  std::error_code ec;
  fs::remove(temporaryFor(target), ec);
  if (writeWhole(temporaryFor(target), bytes, error)) return true;
  fs::remove(temporaryFor(target), ec);
  return false;
}

bool renameIntoPlace(const fs::path& target, std::string& error) {
  if (::rename(temporaryFor(target).c_str(), target.c_str()) == 0) return true;
  error = because("Die Datei " + target.string() + " läßt sich nicht ersetzen");
  return false;
}

}  // namespace

bool writeFileSafely(const std::string& path, std::string_view bytes, bool force,
                     std::string& error) {
  const fs::path target(path);
  std::error_code ec;
  if (!force && fs::exists(target, ec)) {
    error = "Die Datei " + path + " gibt es schon; --force ersetzt sie.";
    return false;
  }
  if (!writeTemporary(target, bytes, error)) return false;
  if (!renameIntoPlace(target, error)) {
    fs::remove(temporaryFor(target), ec);
    return false;
  }
  return syncDirectory(directoryOf(target), error);
}

bool writeDataSet(const std::string& name, std::string_view dataFile, std::string_view controlFile,
                  bool force, std::string& error) {
  const fs::path given(name);
  const std::string base = given.filename().string();
  const auto cp437Base = pc::dosname::fromHost(base);
  if (!cp437Base || cp437Base->empty() || cp437Base->size() > 8 ||
      cp437Base->find('.') != std::string::npos || !pc::dosname::acceptableNewName(*cp437Base)) {
    error = "\"" + base +
            "\" ist kein Name für einen Datensatz: 1 bis 8 Zeichen eines "
            "DOS-Dateinamens, ohne Endung.";
    return false;
  }
  const fs::path dir = directoryOf(given);
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    error = "Das Verzeichnis " + dir.string() + " gibt es nicht.";
    return false;
  }
  const fs::path data = dir / (base + ".DAT"), control = dir / (base + ".STR");
  const auto oldData = spellingsOf(dir, *cp437Base + ".DAT");
  const auto oldControl = spellingsOf(dir, *cp437Base + ".STR");
  if (!force && (!oldData.empty() || !oldControl.empty())) {
    error = "Den Datensatz " + (oldData.empty() ? oldControl : oldData).front().string() +
            " gibt es schon; --force ersetzt ihn.";
    return false;
  }
  // The data set being replaced must not be open in SPULWERK; the lock is held until the new
  // files are in place.
  std::vector<pc::HostFileLock> locks(oldData.size());
  for (std::size_t i = 0; i < oldData.size(); ++i)
    if (locks[i].acquire(oldData[i].string()) == pc::LockResult::InUse) {
      error = "Der Datensatz " + oldData[i].string() +
              " wird gerade von einem anderen Programm benutzt.";
      return false;
    }
  if (!writeTemporary(data, dataFile, error)) return false;
  if (!writeTemporary(control, controlFile, error)) {
    fs::remove(temporaryFor(data), ec);
    return false;
  }
  auto fail = [&] {
    fs::remove(temporaryFor(data), ec);
    fs::remove(temporaryFor(control), ec);
    return false;
  };
  // The old control file goes first: from here on a crash leaves a data file whose control
  // file is its own or missing.
  for (const fs::path& old : oldControl) {
    if (::unlink(old.c_str()) != 0) {
      error = because("Die alte Kontrolldatei " + old.string() + " läßt sich nicht entfernen");
      return fail();
    }
  }
  if (!syncDirectory(dir, error)) return fail();
  if (!renameIntoPlace(data, error)) return fail();
  // Another spelling of the data file's name would leave two data sets for one name.
  for (const fs::path& old : oldData)
    if (old.filename() != data.filename() && ::unlink(old.c_str()) != 0) {
      error = because("Die alte Datendatei " + old.string() + " läßt sich nicht entfernen");
      return fail();
    }
  if (!syncDirectory(dir, error)) return fail();
  if (!renameIntoPlace(control, error)) return fail();
  return syncDirectory(dir, error);
}

}  // namespace swcsv
