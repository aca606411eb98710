// Giving the terminal back when the program dies: signals, uncaught exceptions, exit().
#include "terminal/terminal_restore.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <stdexcept>

#include "terminal/pty_support.h"

namespace velmor {
namespace {

using testing::Pty;

TEST(TerminalRestore, RawModeTurnsOffEchoLinesSignalsFlowControlAndCrMapping) {
  termios cooked{};
  cooked.c_iflag = ICRNL | IXON | BRKINT | ISTRIP | INLCR | IGNCR;
  cooked.c_oflag = OPOST | ONLCR;
  cooked.c_lflag = ECHO | ICANON | ISIG | IEXTEN | ECHOE;
  cooked.c_cflag = CS7 | PARENB | CREAD;
  const termios raw = raw_mode_of(cooked);
  EXPECT_EQ(raw.c_iflag & (ICRNL | IXON | BRKINT | ISTRIP | INLCR | IGNCR), 0u);
  EXPECT_EQ(raw.c_lflag & (ECHO | ICANON | ISIG | IEXTEN), 0u);
  EXPECT_EQ(raw.c_oflag, cooked.c_oflag);  // output is left as the terminal had it
  EXPECT_EQ(raw.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_EQ(raw.c_cflag & PARENB, 0u);
  EXPECT_NE(raw.c_cflag & CREAD, 0u);
  EXPECT_EQ(raw.c_cc[VMIN], 1);
  EXPECT_EQ(raw.c_cc[VTIME], 0);
}

struct Outcome {
  int signal = 0;       // the signal the child died of, or 0
  int exit_status = -1;  // its exit status when it exited
  std::string sent;     // what it wrote to the terminal
  bool canonical = false;  // the terminal's line mode afterwards
};

// A child takes the terminal into raw mode with the restore armed, then meets its end.
Outcome end_on_pty(const std::function<void()>& ending) {
  Pty pty(25, 80);
  termios cooked{};
  tcgetattr(pty.slave, &cooked);
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    const rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) signal(sig, SIG_DFL);
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, STDERR_FILENO);  // the runtime's "terminate called" report
    arm_terminal_restore(pty.slave, pty.slave, cooked);
    set_terminal_restore_bytes("<given back>");
    const termios raw = raw_mode_of(cooked);
    tcsetattr(pty.slave, TCSANOW, &raw);
    ending();
    _exit(99);
  }
  int status = 0;
  waitpid(child, &status, 0);
  Outcome o;
  if (WIFSIGNALED(status)) o.signal = WTERMSIG(status);
  if (WIFEXITED(status)) o.exit_status = WEXITSTATUS(status);
  o.sent = pty.drain(50);
  termios after{};
  tcgetattr(pty.slave, &after);
  o.canonical = (after.c_lflag & ICANON) != 0;
  return o;
}

TEST(TerminalRestore, FatalSignalsGiveTheTerminalBackAndStillEndTheProgram) {
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) {
    const Outcome o = end_on_pty([sig] { raise(sig); });
    EXPECT_EQ(o.signal, sig) << strsignal(sig);
    EXPECT_EQ(o.sent, "<given back>") << strsignal(sig);
    EXPECT_TRUE(o.canonical) << strsignal(sig);
  }
}

void throw_lost() { throw std::runtime_error("lost"); }
// Nothing above may catch it: the test framework would.
void escape_uncaught() noexcept { throw_lost(); }

TEST(TerminalRestore, AnUncaughtExceptionGivesTheTerminalBackOnce) {
  const Outcome o = end_on_pty([] { escape_uncaught(); });
  EXPECT_EQ(o.signal, SIGABRT);
  EXPECT_EQ(o.sent, "<given back>");
  EXPECT_TRUE(o.canonical);
}

TEST(TerminalRestore, ExitWithoutClosingGivesTheTerminalBack) {
  const Outcome o = end_on_pty([] { std::exit(3); });
  EXPECT_EQ(o.exit_status, 3);
  EXPECT_EQ(o.sent, "<given back>");
  EXPECT_TRUE(o.canonical);
}

TEST(TerminalRestore, AfterDisarmingNothingIsWritten) {
  const Outcome o = end_on_pty([] {
    disarm_terminal_restore();
    raise(SIGTERM);
  });
  EXPECT_EQ(o.signal, SIGTERM);
  EXPECT_EQ(o.sent, "");
  EXPECT_FALSE(o.canonical);
}

TEST(TerminalRestore, ASignalIgnoredAtStartStaysIgnored) {
  Pty pty(25, 80);
  termios cooked{};
  tcgetattr(pty.slave, &cooked);
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    signal(SIGHUP, SIG_IGN);
    arm_terminal_restore(pty.slave, pty.slave, cooked);
    set_terminal_restore_bytes("<given back>");
    raise(SIGHUP);
    disarm_terminal_restore();
    _exit(7);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 7);
  EXPECT_EQ(pty.drain(50), "");
}

}  // namespace
}  // namespace velmor
