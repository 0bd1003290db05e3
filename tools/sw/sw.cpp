// sw: the starter. Prepares the working directory, runs STARTCHK and then SPULWERK, both with
// the launch word, as SW.COM did on the PC. SPULWERK starts only when STARTCHK ended with 0;
// nothing is written to the terminal in between, so STARTCHK's loading screen stays until
// SPULWERK draws over it.
#include <cerrno>
#include <cstdio>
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

// Runs a program of the bin directory with the launch word; returns its exit code.
// handOverScreen: the program leaves its screen to the next one (PC_HANDOVER).
int runProgram(const std::string& path, bool handOverScreen) {
  const pid_t pid = ::fork();
  if (pid < 0) {
    std::perror("sw: fork");
    return 1;
  }
  if (pid == 0) {
    if (handOverScreen)
      ::setenv("PC_HANDOVER", "1", 1);
    else
      ::unsetenv("PC_HANDOVER");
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
    if (arg == "--dir" && i + 1 < argc) {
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
  const int check = runProgram(bin + "/startchk", true);
  if (check != 0) return check;
  return runProgram(bin + "/spulwerk", false);
}
