// Without a controlling terminal the terminal display declines, with a message, and the
// machine falls back to the headless display.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "pc/headless_display.h"
#include "pc/machine.h"

namespace {

TEST(TerminalDisplay, DeclinesWithoutAControllingTerminal) {
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::setsid();  // a new session has no controlling terminal
    ::dup2(pipeFds[1], 2);
    pc::MachineSettings settings;
    settings.display = pc::DisplayKind::Terminal;
    settings.statePath = "/nonexistent-dir/pc-state";
    const bool declined = pc::makeTerminalDisplay(settings) == nullptr;
    pc::Machine machine(settings, {});
    const bool headless = dynamic_cast<pc::HeadlessDisplay*>(&machine.display()) != nullptr;
    ::_exit(declined && headless ? 0 : 1);
  }
  ::close(pipeFds[1]);
  std::string message;
  char buffer[512];
  for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
    message.append(buffer, static_cast<std::size_t>(n));
  ::close(pipeFds[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_NE(message.find("No terminal for the display (/dev/tty"), std::string::npos) << message;
  EXPECT_NE(message.find("headless"), std::string::npos) << message;
}

}  // namespace
