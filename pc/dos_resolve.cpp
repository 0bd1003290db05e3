/*
 * Walks a DOS path through the host file system and reports the host directory and entry it leads
 * to. resolveDosName splits the path, then resolves one directory after another with lookUp, since
 * the on-disk spelling of each is needed before the next can be searched. lookUp relies on
 * findEntry for the actual search. Nothing is created or cached here, so a result describes the
 * disk only as it was during the call.
 */
#include "pc/dos_resolve.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <optional>

#include "pc/dos.h"
#include "pc/dos_names.h"

namespace pc {

namespace {

// An empty directory means the current one, so it must not gain a slash: "/" before the entry
// would point at the root.
std::string join(const std::string& directory, const std::string& entry) {
  if (directory.empty()) return entry;
  if (directory == "/") return "/" + entry;
  return directory + "/" + entry;
}

struct DirCloser {
  void operator()(DIR* d) const { closedir(d); }
};

// The on-disk spelling of the entry in directory that the CP437 name means, if there is one.
std::optional<std::string> findEntry(const std::string& directory, const Text& name) {
  const std::string spelled = dosname::toHost(name);
  struct stat st {};
  // lstat accepts a symbolic link even when its target is missing, so such a link still counts as
  // found. An exact spelling wins over entries that differ in case.
  if (::lstat(join(directory, spelled).c_str(), &st) == 0) return spelled;
  std::unique_ptr<DIR, DirCloser> dir(::opendir(directory.empty() ? "." : directory.c_str()));
  if (!dir) return std::nullopt;
  while (const dirent* e = ::readdir(dir.get())) {
    const std::string_view host = e->d_name;
    if (host == "." || host == "..") continue;
    const auto cp437 = dosname::fromHost(host);
    // When several entries differ only in case, the first that readdir delivers is taken.
    if (cp437 && dosname::equalFolded(*cp437, name)) return std::string(host);
  }
  return std::nullopt;
}

std::optional<std::string> lookUp(const std::string& directory, const Text& component) {
  // findEntry skips "." and ".." in its scan, and they have no short form, so they are settled
  // here.
  if (dosname::isDotEntry(component)) {
    struct stat st {};
    if (::lstat(join(directory, component).c_str(), &st) == 0) return component;
    return std::nullopt;
  }
  if (auto found = findEntry(directory, component)) return found;
  const Text shortName = dosname::shortForm(component);
  if (shortName != component && !shortName.empty()) return findEntry(directory, shortName);
  return std::nullopt;
}

}  // namespace

std::string ResolvedName::path() const { return join(directory, entry); }

Text dosBaseName(std::string_view dosName) {
  const std::size_t sep = dosName.find_last_of("\\/:");
  return Text(sep == std::string_view::npos ? dosName : dosName.substr(sep + 1));
}

ResolvedName resolveDosName(std::string_view dosName, bool lookUpFinal) {
  ResolvedName out;
  const dosname::ParsedPath parsed = dosname::parsePath(dosName);
  out.givenName = parsed.finalName;
  out.dosName = dosname::shortForm(parsed.finalName);
  if (!parsed.valid) {
    out.error = dos::kPathNotFound;
    return out;
  }
  std::string directory = parsed.absolute ? "/" : "";
  for (const Text& component : parsed.directories) {
    const auto entry = lookUp(directory, component);
    struct stat st {};
    // stat follows links, so a link to a directory is accepted, while a plain file in the middle
    // of the path ends the search.
    if (!entry || ::stat(join(directory, *entry).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
      out.error = dos::kPathNotFound;
      return out;
    }
    directory = join(directory, *entry);
  }
  out.directory = directory;
  // error is 0 and entry stays empty here, so callers use directoryPath() rather than path().
  if (parsed.finalName.empty() || !lookUpFinal) return out;
  if (const auto entry = lookUp(directory, parsed.finalName)) {
    out.entry = *entry;
    // A symbolic link that leads nowhere is no file yet; creating it makes its target.
    out.exists = ::stat(out.path().c_str(), &out.status) == 0;
  } else {
    // A missing file is not an error: error stays 0 and exists false, and path() names the file
    // that would be created.
    out.entry = dosname::toHost(out.dosName);
  }
  return out;
}

bool hostEntryReadOnly(const std::string& path, const struct stat& status) {
  // Write access is granted to the superuser whatever the mode bits say, so faccessat could not
  // tell; the bits decide instead.
  if (::geteuid() == 0) return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
  // A read-only file system makes the medium write-protected, not the file read-only.
  return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0 && errno != EROFS;
}

}  // namespace pc
