// Start-up and the two normal ways out of SPULWERK.
#pragma once

namespace shell {

class App;

// The launch word SPULWERK needs as its first argument (compared after upper-casing).
inline constexpr const char* kLaunchWord = "CGUCUYV_BPRXSIKBI";

// Runs the start-up sequence and then the main loop; ends only through Machine::halt.
[[noreturn]] void startUp(App& app);
// Shows SPULWERK.ITR with its wipe and waits for a key; nothing when the file is missing/short.
void showIntro(App& app);
// Asks whether to end; on yes releases memory, draws the farewell screen and returns true.
bool confirmExit(App& app);
// Gives back the ControlIndex, the FoundList and the OptionTable (each only if held).
void releaseLongLivedBlocks(App& app);
// Releases what start-up allocated and ends with exit code 1.
[[noreturn]] void abortProgram(App& app);

}  // namespace shell
