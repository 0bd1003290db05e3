// scripts/run, the README's command for a fresh clone: it says what it builds, shows the build
// tool's progress and then starts the starter. A stand-in cmake on PATH plays the build, so
// the test builds nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/support/shell_command.h"
#include "tests/support/work_dir.h"

namespace {

using testing_support::WorkDir;

// Configuring prints a line that the script keeps to itself; building prints one line of
// progress and one of a target already up to date, makes the starter and exits with
// BUILD_EXIT (0 unless set).
const char* const kFakeCmake = R"(#!/bin/sh
case "$1" in
  --build)
    echo "[ 50%] Building CXX object pc/CMakeFiles/pc.dir/video.cpp.o"
    echo "[100%] Built target pc"
    mkdir -p "$2/bin"
    printf '#!/bin/sh\necho "sw startet in $(pwd) mit $*"\n' > "$2/bin/sw"
    chmod +x "$2/bin/sw"
    exit "${BUILD_EXIT:-0}" ;;
  *) echo "-- Configuring done"; echo "-- Generating done" ;;
esac
)";

void writeExecutable(const WorkDir& dir, const std::string& name, const std::string& text) {
  dir.write(name, text);
  ::chmod((dir.path() + "/" + name).c_str(), 0755);
}

// A copy of the project's scripts/run in a clone of its own, with install-deps satisfied.
testing_support::CommandOutput runScript(const WorkDir& dir, const std::string& environment) {
  dir.makeDirectory("clone");
  dir.makeDirectory("clone/scripts");
  dir.makeDirectory("fake");
  std::filesystem::copy_file(std::string(SPULWERK_SOURCE_DIR) + "/scripts/run",
                             dir.path() + "/clone/scripts/run",
                             std::filesystem::copy_options::overwrite_existing);
  writeExecutable(dir, "clone/scripts/install-deps", "#!/bin/sh\nexit 0\n");
  writeExecutable(dir, "fake/cmake", kFakeCmake);
  const std::string command = "PATH='" + dir.path() + "/fake':\"$PATH\" SPULWERK_WORKDIR='" +
                              dir.path() + "/work' " + environment + " bash '" + dir.path() +
                              "/clone/scripts/run' --dir x";
  return testing_support::runShellCommand(command);
}

TEST(RunScript, SaysWhatItBuildsShowsTheProgressAndThenStartsTheStarter) {
  WorkDir dir;
  const auto run = runScript(dir, "");
  ASSERT_EQ(run.exitCode, 0) << run.text;
  const std::string expected =
      "scripts/run: building Spulwerk in " + dir.path() + "/clone/build (cmake, ";
  EXPECT_EQ(run.text.rfind(expected, 0), 0u) << run.text;
  const auto progress =
      run.text.find("\n[ 50%] Building CXX object pc/CMakeFiles/pc.dir/video.cpp.o\n");
  const auto started = run.text.find("sw startet in " + dir.path() + "/work mit --dir x\n");
  EXPECT_NE(progress, std::string::npos) << run.text;
  EXPECT_NE(started, std::string::npos) << run.text;
  EXPECT_LT(progress, started) << run.text;
  // Neither the configure chatter nor the targets that are up to date.
  EXPECT_EQ(run.text.find("-- Configuring done"), std::string::npos) << run.text;
  EXPECT_EQ(run.text.find("Built target"), std::string::npos) << run.text;
}

TEST(RunScript, AFailedBuildStartsNothingAndFails) {
  WorkDir dir;
  const auto run = runScript(dir, "BUILD_EXIT=2");
  EXPECT_NE(run.exitCode, 0) << run.text;
  EXPECT_NE(run.text.find("[ 50%] Building CXX object"), std::string::npos) << run.text;
  EXPECT_EQ(run.text.find("sw startet"), std::string::npos) << run.text;
}

}  // namespace
