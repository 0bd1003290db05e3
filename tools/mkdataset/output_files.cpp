/*
 * Puts a finished data set on disk under a DOS name. The name and directory are checked first,
 * then existing files under any spelling DOS would treat as equal, then whether another program
 * holds the data file. Only after that are both temporary files written, and only when both are
 * complete does the first rename touch the old data set. The order of these steps is what keeps a
 * refusal or a failed write from changing existing files.
 */
#include "tools/mkdataset/output_files.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "pc/dos_names.h"
#include "pc/file_lock.h"
#include "tools/hostfiles/host_files.h"

namespace mkdataset {

namespace {

namespace fs = std::filesystem;

// Reads errno, so it must be called directly after the system call that failed.
std::string systemError(const std::string& what, const fs::path& path) {
  return what + " " + path.string() + ": " + std::strerror(errno);
}

// A view, not a copy: bytes must outlive it.
std::string_view asText(const std::vector<std::uint8_t>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Entries of dir that DOS would take for name (names are compared as DOS compares them).
std::vector<fs::path> spellingsOf(const fs::path& dir, const std::string& cp437Name) {
  std::vector<fs::path> found;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    const auto name = pc::dosname::fromHost(entry.path().filename().string());
    if (name && pc::dosname::equalFolded(*name, cp437Name)) found.push_back(entry.path());
  }
  return found;
}

// One file to be put in place or, with null bytes, to be removed. bytes points into the caller's
// DataSetBytes.
struct Target {
  fs::path path;       // as written
  std::string cp437;   // its DOS name
  fs::path temp;
  const std::vector<std::uint8_t>* bytes = nullptr;  // null: the file must not exist
};

}  // namespace

bool writeDataSet(const std::string& name, const DataSetBytes& bytes, bool force,
                  std::string& error) {
  const fs::path given(name);
  const std::string base = given.filename().string();
  const auto cp437Base = pc::dosname::fromHost(base);
  if (!cp437Base || cp437Base->empty() || cp437Base->size() > 8 ||
      cp437Base->find('.') != std::string::npos ||
      !pc::dosname::acceptableNewName(*cp437Base)) {
    error = "\"" + base + "\" is no data set name: 1 to 8 characters of a DOS file name, no "
            "extension";
    return false;
  }
  // A bare name such as FILMS has no parent path and means the current directory.
  const fs::path dir = given.has_parent_path() ? given.parent_path() : fs::path(".");
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    error = "no such directory: " + dir.string();
    return false;
  }

  std::vector<Target> targets;
  // The temporary file lies in the target's own directory because rename cannot cross file
  // systems.
  targets.push_back({dir / (base + ".DAT"), *cp437Base + ".DAT", dir / ("." + base + ".DAT.mkdataset"),
                     &bytes.dataFile});
  targets.push_back({dir / (base + ".STR"), *cp437Base + ".STR", dir / ("." + base + ".STR.mkdataset"),
                     bytes.controlFile ? &*bytes.controlFile : nullptr});

  if (!force) {
    // Both names are checked even with --no-control, since an existing NAME.STR would then be
    // removed.
    for (const Target& t : targets) {
      const auto existing = spellingsOf(dir, t.cp437);
      if (!existing.empty()) {
        error = existing.front().string() + " exists; --force replaces it";
        return false;
      }
    }
  }

  // A data set that a program has open (pc/file_lock.h) is left alone; the locks are held
  // until the new files are in place.
  std::vector<pc::HostFileLock> held;
  // The first target is the .DAT file; its lock stands for the whole data set.
  for (const fs::path& existing : spellingsOf(dir, targets.front().cp437)) {
    pc::HostFileLock lock;
    if (lock.acquire(existing.string()) == pc::LockResult::InUse) {
      error = existing.string() + " is in use by another program (a data set open in Spulwerk)";
      return false;
    }
    held.push_back(std::move(lock));
  }

  // Also fits a half-finished run: removing a file that is not there, or was already renamed, is
  // no error.
  auto removeTemps = [&] {
    for (const Target& t : targets) fs::remove(t.temp, ec);
  };
  for (const Target& t : targets) {
    if (t.bytes && !hostfiles::writeWholeFile(t.temp.string(), asText(*t.bytes), error)) {
      removeTemps();
      return false;
    }
  }
  for (const Target& t : targets) {
    // Another spelling of the same DOS name would leave two candidates for one file.
    for (const fs::path& other : spellingsOf(dir, t.cp437))
      if (other.filename() != t.path.filename()) fs::remove(other, ec);
    if (t.bytes) {
      if (::rename(t.temp.c_str(), t.path.c_str()) != 0) {
        error = systemError("cannot rename into", t.path);
        removeTemps();
        return false;
      }
    } else if (!fs::remove(t.path, ec) && ec) {
      // fs::remove also returns false when there was no file; only a set ec means failure.
      error = "cannot remove " + t.path.string() + ": " + ec.message();
      return false;
    }
  }
  // The new files are already in place here, so false means only that the directory could not be
  // synced.
  return hostfiles::syncDirectory(dir.string(), error);
}

}  // namespace mkdataset
