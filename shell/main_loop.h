// The main loop: one key at a time, turned into a command by the menu bar or the current
// view, then dispatched.
#pragma once

namespace shell {

class App;

[[noreturn]] void runMainLoop(App& app);
// Gives the key in app.key to the current view's handler, then maps the direct command keys.
void handleCommandKey(App& app);
// Executes (selectedMenu, selectedItem).
void dispatchCommand(App& app);

}  // namespace shell
