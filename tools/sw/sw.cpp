// sw: the starter. Prepares the working directory and runs SPULWERK with its launch word,
// as SW.COM did on the PC.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "tools/sw/run_time_files.h"

namespace {

constexpr const char* kLaunchWord = "CGUCUYV_BPRXSIKBI";

void printUsage() {
  std::puts(
      "Aufruf: sw [--dir VERZEICHNIS]\n"
      "\n"
      "Startet Spulwerk, die Videofilm- und Cassettenverwaltung, im aktuellen Verzeichnis\n"
      "(oder in VERZEICHNIS). Der Starter legt vorher die Hilfe-Datei SPULWERK.HLP und das\n"
      "Titelbild SPULWERK.ITR dort ab und beim ersten Start den Beispiel-Datensatz DEMO.\n"
      "Ihre eigenen Datensätze (NAME.DAT, NAME.STR) werden nie überschrieben.\n"
      "\n"
      "  --dir VERZEICHNIS   in diesem Verzeichnis arbeiten\n"
      "  --help              diese Hilfe\n"
      "\n"
      "Umgebung: SPULWERK_SHARE (Verzeichnis der mitgelieferten Dateien) und die\n"
      "Maschinen-Einstellungen PC_* (siehe README).");
}

// Runs a program of the bin directory with the launch word; returns its exit code.
int runProgram(const std::string& path) {
  const pid_t pid = ::fork();
  if (pid < 0) {
    std::perror("sw: fork");
    return 1;
  }
  if (pid == 0) {
    ::execl(path.c_str(), path.c_str(), kLaunchWord, static_cast<char*>(nullptr));
    std::fprintf(stderr, "sw: %s: %s\n", path.c_str(), std::strerror(errno));
    ::_exit(127);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return 1;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

std::string binDirectory(const char* argv0) {
  char resolved[4096];
  const ssize_t n = ::readlink("/proc/self/exe", resolved, sizeof resolved - 1);
  std::string exe = n > 0 ? std::string(resolved, static_cast<std::size_t>(n)) : argv0;
  const auto slash = exe.rfind('/');
  return slash == std::string::npos ? "." : exe.substr(0, slash);
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir = ".";
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      printUsage();
      return 0;
    }
    if (arg == "--dir" && i + 1 < argc) {
      dir = argv[++i];
      continue;
    }
    std::fprintf(stderr, "sw: unbekannte Angabe '%s' (sw --help zeigt die Aufrufe)\n", arg.c_str());
    return 2;
  }
  if (::chdir(dir.c_str()) != 0) {
    std::fprintf(stderr, "sw: Verzeichnis %s: %s\n", dir.c_str(), std::strerror(errno));
    return 1;
  }
  std::string error;
  if (!sw::prepareWorkingDirectory(sw::findShareDirectory(argv[0]), ".", error)) {
    std::fprintf(stderr, "sw: %s\n", error.c_str());
    return 1;
  }
  const std::string bin = binDirectory(argv[0]);
  if (::access((bin + "/startchk").c_str(), X_OK) == 0) {
    const int check = runProgram(bin + "/startchk");
    if (check != 0) return check;
  }
  return runProgram(bin + "/spulwerk");
}
