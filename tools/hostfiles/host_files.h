// Whole-file reads and crash-safe writes on the host file system, for the tools that run
// outside the emulated PC (generators, mkdataset, the starter). Errors come back as a message
// naming the file.
#pragma once

#include <string>
#include <string_view>

namespace hostfiles {

bool readFile(const std::string& path, std::string& bytes, std::string& error);

// The step of a write that failed (errno tells why), for callers that word the message
// themselves; None when all went well.
enum class WriteStep { None, Create, Write, Sync, Close };
enum class DirectoryStep { None, Open, Sync };

// Creates path (truncating a file that is there, or refusing one when mustBeNew), writes all
// bytes (looping on short writes and EINTR), fsyncs and closes it.
WriteStep writeAndSync(const std::string& path, std::string_view bytes, bool mustBeNew);
// Fsyncs a directory; a file system that cannot sync one counts as done.
DirectoryStep syncDirectoryEntries(const std::string& dir);

// Creates or truncates path, writes all bytes (looping on short writes and EINTR), fsyncs and
// closes it; any failure is reported.
bool writeWholeFile(const std::string& path, std::string_view bytes, std::string& error);

// Fsyncs a directory so that a rename into it survives a crash.
bool syncDirectory(const std::string& dir, std::string& error);

// Writes a complete copy under a temporary name beside path, syncs it and renames it over path,
// so that path never holds half a file; the temporary is removed on failure.
bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace hostfiles
