// SPULWERK on a pseudo-terminal with a data set of the sandbox: started with its launch
// argument, and led to the table view of a data set the way a user gets there.
#pragma once

#include <string>

#include "tests/e2e/fixtures.h"
#include "tests/pty/pty_session.h"
#include "tests/support/e2e.h"

namespace ptytest {

// FILME.DAT with the placeholder and "Film 1" .. "Film 3", shown in the order 3, 1, 2; and
// what SPULWERK needs to start.
inline void writeFilme(const e2e::Sandbox& box) {
  box.installRuntimeFiles();
  box.writeFile("FILME.DAT", fixtures::dataFile(3));
  box.writeFile("FILME.STR", fixtures::words({3, 3, 1, 2}));
}

class SpulwerkOnPty {
 public:
  // stateName: the PC_STATE file in the sandbox; faults: PC_FAULTS.
  explicit SpulwerkOnPty(const e2e::Sandbox& box, const std::string& stateName,
                         const std::string& faults = "")
      : session_(Launch{std::string(SPULWERK_BIN_DIR) + "/spulwerk",
                        {e2e::kLaunchArgument},
                        box.dir(),
                        {"PC_STATE=" + box.path(stateName), "PC_ESC_DELAY=25",
                         "PC_FAULTS=" + faults}}) {}

  // Whether text stands somewhere in the 0-based row.
  bool inRow(int row, const std::string& text) const {
    return session_.vt.text(row, 0, 80).find(text) != std::string::npos;
  }
  bool waitInRow(int row, const std::string& text) {
    return session_.waitFor([&] { return inRow(row, text); },
                            "\"" + text + "\" in row " + std::to_string(row + 1));
  }

  // Past the intro (where there is SPULWERK.ITR) and the help to Datei/Laden, which opens
  // FILME: its table view.
  bool openFilme() {
    if (!session_.waitFor([&] { return inRow(3, kHelpTitle) || inRow(24, "Taste dr"); },
                          "the intro or the help"))
      return false;
    if (!inRow(3, kHelpTitle)) {
      session_.send("\r");  // past the intro
      if (!waitInRow(3, kHelpTitle)) return false;
    }
    session_.send("\x1b");
    if (!waitInRow(24, "Kein Datensatz aktiv")) return false;
    session_.send("\x1b" "d");
    if (!waitInRow(24, "Ein bestehender Datensatz wird geladen")) return false;
    session_.send("l");
    if (!waitInRow(4, "FILME.DAT")) return false;
    session_.send("\r");
    if (!waitInRow(3, kHelpTitle)) return false;
    session_.send("\x1b");
    return waitInRow(24, "Lesen 1/3");
  }

  PtySession& session() { return session_; }

 private:
  static constexpr const char* kHelpTitle = "Hilfe von Spulwerk";
  PtySession session_;
};

}  // namespace ptytest
