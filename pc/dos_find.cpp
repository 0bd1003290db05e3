// Directory search (DOS find first / find next) over a host directory.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "pc/dos.h"
#include "pc/dos_names.h"
#include "pc/dos_resolve.h"
#include "pc/faults.h"

namespace pc {

namespace {

struct DirCloser {
  void operator()(DIR* d) const { closedir(d); }
};

// DOS time stamps run from 1980 to 2107 in steps of two seconds; a host time outside that
// range shows as its nearest end.
void setTimeStamp(DirEntry& entry, std::time_t mtime) {
  std::tm local{};
  if (!localtime_r(&mtime, &local)) return;  // keeps 1980-01-01 00:00:00
  const int year = local.tm_year + 1900;
  if (year < 1980) return;
  if (year > 2107) {
    entry.year = 2107, entry.month = 12, entry.day = 31;
    entry.hour = 23, entry.minute = 59, entry.second = 58;
    return;
  }
  entry.year = year;
  entry.month = local.tm_mon + 1;
  entry.day = local.tm_mday;
  entry.hour = local.tm_hour;
  entry.minute = local.tm_min;
  entry.second = std::min(local.tm_sec, 59) & ~1;
}

// The entry as DOS would list it, or nothing for what DOS has no notion of (devices, FIFOs,
// sockets, links that lead nowhere).
std::optional<DirEntry> describe(const std::string& hostPath, const Text& name) {
  struct stat st {};
  if (::stat(hostPath.c_str(), &st) != 0) return std::nullopt;
  DirEntry entry;
  entry.name = name;
  if (S_ISDIR(st.st_mode)) {
    entry.attributes = dos::kDirectory;
  } else if (S_ISREG(st.st_mode)) {
    const auto size = static_cast<std::uint64_t>(st.st_size);
    entry.size = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(size, std::numeric_limits<std::uint32_t>::max()));
  } else {
    return std::nullopt;
  }
  if (hostEntryReadOnly(hostPath, st)) entry.attributes |= dos::kReadOnly;
  setTimeStamp(entry, st.st_mtim.tv_sec);
  return entry;
}

// Only the names DOS's find-first could return: valid 8.3 names in code page 437 (at most 8
// characters, one dot and at most 3 behind it, none of the characters DOS keeps for itself,
// no blanks, no leading dot). Any other entry would be listed only to be refused when chosen.
std::optional<Text> listableName(std::string_view hostName) {
  auto name = dosname::fromHost(hostName);
  if (!name || !dosname::acceptableNewName(*name) || dosname::shortForm(*name) != *name)
    return std::nullopt;
  return name;
}

// DOS lists a hidden, system or directory entry only when the search asks for all of them.
bool wanted(const DirEntry& entry, std::uint8_t attributes) {
  const std::uint8_t special = entry.attributes & (dos::kHidden | dos::kSystem | dos::kDirectory);
  return (special & ~attributes) == 0;
}

bool isRootDirectory(const std::string& path) {
  struct stat self {}, parent {};
  if (::stat(path.c_str(), &self) != 0 || ::stat((path + "/..").c_str(), &parent) != 0)
    return false;
  return self.st_dev == parent.st_dev && self.st_ino == parent.st_ino;
}

std::string join(const std::string& directory, const std::string& entry) {
  return directory == "/" ? "/" + entry : directory + "/" + entry;
}

}  // namespace

// "." and ".." are listed as DOS lists them in a subdirectory: first, when the search asks
// for directories and the mask matches them ("*.*" does, "*.DAT" does not). The root
// directory has neither. System and volume label entries do not exist on this disk; a
// search for the volume label alone therefore finds nothing.
// The other entries follow in the order of their DOS names (case folded, then as spelt on
// the host): the host's own directory order depends on the file system and its hash seed,
// and a key script that picks "the second file" must pick the same one on every machine.
int Dos::findAll(const Text& mask, std::uint8_t attributes, std::vector<DirEntry>& out) {
  out.clear();
  const Text pattern = dosBaseName(mask);
  if (const int fault = faults_.check(FileOp::Find, pattern)) return fault;
  const ResolvedName r = resolveDosName(mask, false);
  if (r.error) return r.error;
  if (pattern.empty() || attributes == dos::kVolumeLabel) return dos::kNoMoreFiles;

  const std::string directory = r.directoryPath();
  std::unique_ptr<DIR, DirCloser> dir(::opendir(directory.c_str()));
  if (!dir) return dos::kPathNotFound;

  if ((attributes & dos::kDirectory) && !isRootDirectory(directory)) {
    for (const char* dot : {".", ".."}) {
      if (!dosWildcardMatch(pattern, dot)) continue;
      if (auto entry = describe(join(directory, dot), dot)) out.push_back(*entry);
    }
  }
  // A read error in the middle ends the list where it happened, as a damaged directory
  // would on DOS.
  struct Found {
    Text folded;
    std::string host;
    DirEntry entry;
  };
  std::vector<Found> found;
  while (const dirent* e = ::readdir(dir.get())) {
    const std::string_view host = e->d_name;
    if (host == "." || host == "..") continue;
    const auto name = listableName(host);
    if (!name || !dosWildcardMatch(pattern, *name)) continue;
    auto entry = describe(join(directory, std::string(host)), *name);
    if (!entry || !wanted(*entry, attributes)) continue;
    Text folded = *name;
    for (char& c : folded) c = static_cast<char>(dosname::foldCase(static_cast<std::uint8_t>(c)));
    found.push_back({std::move(folded), std::string(host), std::move(*entry)});
  }
  // Byte order, code page 437 letters after Z.
  auto before = [](std::string_view a, std::string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
      return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
  };
  std::sort(found.begin(), found.end(), [&](const Found& a, const Found& b) {
    return a.folded != b.folded ? before(a.folded, b.folded) : before(a.host, b.host);
  });
  for (Found& f : found) out.push_back(std::move(f.entry));
  return out.empty() ? dos::kNoMoreFiles : dos::kOk;
}

}  // namespace pc
