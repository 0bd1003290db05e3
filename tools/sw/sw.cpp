// sw: the starter. Prepares the working directory, runs STARTCHK and then SPULWERK, both with
// the launch word, as SW.COM did on the PC. SPULWERK starts only when STARTCHK ended with 0;
// nothing is written to the terminal in between, so STARTCHK's loading screen stays until
// SPULWERK draws over it.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>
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
      "Titelbild SPULWERK.ITR dort ab, beim ersten Start den Beispiel-Datensatz DEMO, und\n"
      "SPULWERK.EXE als Verweis auf das Programm spulwerk. Ihre eigenen Datensätze\n"
      "(NAME.DAT, NAME.STR) werden nie überschrieben.\n"
      "\n"
      "Dann prüft startchk (mit dem Startwort), ob Spulwerk starten kann: DOS-Version,\n"
      "SPULWERK.EXE und SPULWERK.ITR im Verzeichnis, freier Speicher. Schlägt eine Prüfung\n"
      "fehl, bleibt ihre Meldung stehen und sw endet mit 1. Sonst bleibt die Anzeige\n"
      "\"Lade <SPULWERK> - Bitte warten\" stehen, bis spulwerk (ebenfalls mit dem Startwort)\n"
      "sein Titelbild zeigt; sw endet mit dem Exit-Code von spulwerk.\n"
      "\n"
      "  --dir VERZEICHNIS   in diesem Verzeichnis arbeiten\n"
      "  --help              diese Hilfe\n"
      "  --version           die Version\n"
      "\n"
      "Umgebung: SPULWERK_SHARE (Verzeichnis der mitgelieferten Dateien) und die\n"
      "Maschinen-Einstellungen PC_* (siehe README).");
}

// How a program's screen passes on (pc/screen_handover.h): the file it leaves its screen in
// at its end, and the file it finds the previous program's screen in; empty: none.
struct ScreenPassing {
  std::string to, from;
};

void setOrClear(const char* variable, const std::string& value) {
  if (value.empty())
    ::unsetenv(variable);
  else
    ::setenv(variable, value.c_str(), 1);
}

// A private file for STARTCHK's screen on its way to SPULWERK; empty when none can be made
// (STARTCHK's screen then simply stays on the terminal until SPULWERK's first frame).
std::string makeScreenFile() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") +
                        "/spulwerk-screen-XXXXXX";
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) return {};
  ::close(fd);
  return pattern;
}

// Runs a program of the bin directory with the launch word; returns its exit code.
int runProgram(const std::string& path, const ScreenPassing& screen) {
  const pid_t pid = ::fork();
  if (pid < 0) {
    std::perror("sw: fork");
    return 1;
  }
  if (pid == 0) {
    setOrClear("PC_SCREEN_TO", screen.to);
    setOrClear("PC_SCREEN_FROM", screen.from);
    ::execl(path.c_str(), path.c_str(), kLaunchWord, static_cast<char*>(nullptr));
    std::fprintf(stderr, "sw: %s kann nicht gestartet werden: %s\n", path.c_str(),
                 sw::reasonOf(errno).c_str());
    ::_exit(127);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return 1;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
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
    if (arg == "--version") {
      std::puts("sw (Spulwerk) " SPULWERK_VERSION);
      return 0;
    }
    if (arg == "--dir") {
      if (i + 1 == argc) {
        std::fprintf(stderr, "sw: --dir braucht ein Verzeichnis (sw --dir VERZEICHNIS)\n");
        return 2;
      }
      dir = argv[++i];
      continue;
    }
    std::fprintf(stderr, "sw: unbekannte Angabe '%s' (sw --help zeigt die Aufrufe)\n", arg.c_str());
    return 2;
  }
  struct stat st{};
  if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    std::fprintf(stderr, "sw: Das Verzeichnis %s gibt es nicht.\n", dir.c_str());
    return 1;
  }
  const std::string bin = sw::executableDirectory();
  std::string error;
  if (!sw::prepareWorkingDirectory(sw::findShareDirectory(bin), dir, error) ||
      !sw::linkProgramFile(bin, dir, error)) {
    std::fprintf(stderr, "sw: %s\n", error.c_str());
    return 1;
  }
  if (::chdir(dir.c_str()) != 0) {
    std::fprintf(stderr, "sw: Verzeichnis %s: %s\n", dir.c_str(), sw::reasonOf(errno).c_str());
    return 1;
  }
  // STARTCHK's loading screen is SPULWERK's first screen, as the PC's video memory would
  // hold it.
  const std::string screenFile = makeScreenFile();
  const int check = runProgram(bin + "/startchk", {screenFile, ""});
  if (check != 0) {
    if (!screenFile.empty()) ::unlink(screenFile.c_str());
    return check;
  }
  const int code = runProgram(bin + "/spulwerk", {"", screenFile});
  if (!screenFile.empty()) ::unlink(screenFile.c_str());  // taken by SPULWERK, or left over
  return code;
}
