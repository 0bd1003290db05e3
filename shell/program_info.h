// Datei/Programm-Info: a box that names the program, its purpose, its version and the keys.
#pragma once

namespace tui {
class Screen;
}

namespace shell {

void showProgramInfo(tui::Screen& screen);

}  // namespace shell
