// Running command lines through the shell: exit statuses, signals, and a shell that is missing.
#include "tty/terminal_shell.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

namespace velmor {
namespace {

TEST(TerminalShell, ReturnsTheCommandsExitStatus) {
  struct Case {
    const char* line;
    int status;
  };
  const Case cases[] = {
      {"true", 0},
      {"exit 3", 3},
      {"false", 1},
      {"exit 255", 255},
      {"test \"$0\" = sh", 0},
      {"no-such-command-here 2>/dev/null", 127},
      {"kill -TERM $$", 128 + SIGTERM},
  };
  for (const Case& c : cases) EXPECT_EQ(run_command_line("/bin/sh", c.line), c.status) << c.line;
}

TEST(TerminalShell, AMissingShellIsMinusOneNotAnExitStatus) {
  EXPECT_EQ(run_command_line("/no/such/shell", "true"), -1);
  EXPECT_EQ(run_command_line("/dev/null", "true"), -1);
}

TEST(TerminalShell, InterruptIsIgnoredWhileTheCommandRunsAndRestoredAfter) {
  // In a process group of its own, so the command's interrupt reaches nothing else.
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    setpgid(0, 0);
    signal(SIGINT, SIG_DFL);
    // The command interrupts its whole process group, calculator included.
    const int status = run_command_line("/bin/sh", "trap '' INT; kill -INT 0; exit 4");
    struct sigaction after {};
    sigaction(SIGINT, nullptr, &after);
    _exit(status == 4 && after.sa_handler == SIG_DFL ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_FALSE(WIFSIGNALED(status)) << "killed by " << strsignal(WTERMSIG(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace velmor
