// Giving the terminal back when the program dies: signals, uncaught exceptions, exit().
#include "tty/terminal_restore.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <stdexcept>

#include "support/pty_support.h"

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
  int signal = 0;          // the signal the child died of, or 0
  int exit_status = -1;    // its exit status when it exited
  std::string sent;        // what it wrote to the terminal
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
    for (int sig = 1; sig < NSIG; ++sig) signal(sig, SIG_DFL);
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

TEST(TerminalRestore, EverySignalThatEndsTheProgramGivesTheTerminalBackFirst) {
  for (int sig : {SIGINT,  SIGQUIT, SIGSEGV, SIGABRT,   SIGBUS,   SIGFPE,    SIGILL,  SIGPIPE,
                  SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU,   SIGXFSZ,  SIGVTALRM, SIGPROF, SIGSYS,
                  SIGTRAP, SIGIO,   SIGPWR,  SIGSTKFLT, SIGRTMIN, SIGRTMAX}) {
    const Outcome o = end_on_pty([sig] { raise(sig); });
    EXPECT_EQ(o.signal, sig) << strsignal(sig);
    EXPECT_EQ(o.sent, "<given back>") << strsignal(sig);
    EXPECT_TRUE(o.canonical) << strsignal(sig);
  }
}

TEST(TerminalRestore, TerminationAndHangupAreNotedForTheNormalExitWithADeadline) {
  for (int sig : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(sig));
    // The program ends on its own: the signal was only noted, nothing was sent meanwhile.
    const Outcome normal = end_on_pty([sig] {
      raise(sig);
      if (ending_signal() != sig) _exit(1);
      cancel_ending_deadline();
      disarm_terminal_restore();
      _exit(5);
    });
    EXPECT_EQ(normal.exit_status, 5);
    EXPECT_EQ(normal.sent, "");

    // The program does not get to its end: the deadline gives the terminal back and ends it
    // as the signal would have, well within a second and a half.
    const auto started = std::chrono::steady_clock::now();
    const Outcome stuck = end_on_pty([sig] {
      raise(sig);
      for (;;) pause();
    });
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(stuck.signal, sig);
    EXPECT_EQ(stuck.sent, "<given back>");
    EXPECT_TRUE(stuck.canonical);
    EXPECT_LT(took, std::chrono::milliseconds(1500));
  }
}

TEST(TerminalRestore, ATerminalThatReadsNothingDoesNotHoldTheRestoreUp) {
  Pty pty(25, 80);
  // Fill the terminal's output queue until it takes no more.
  const int flags = fcntl(pty.slave, F_GETFL);
  fcntl(pty.slave, F_SETFL, flags | O_NONBLOCK);
  const std::string frame(4096, 'x');
  while (write(pty.slave, frame.data(), frame.size()) > 0) {
  }
  fcntl(pty.slave, F_SETFL, flags);

  const auto started = std::chrono::steady_clock::now();
  const std::string restore = "<given back>";
  EXPECT_TRUE(write_with_deadline(pty.slave, restore.data(), restore.size(), 100));
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(500));
  EXPECT_EQ(fcntl(pty.slave, F_GETFL), flags) << "the descriptor is left blocking as it was";
  // The unread frames were dropped to make room: the restore is what the terminal reads last.
  const std::string read_back = pty.drain(50);
  ASSERT_GE(read_back.size(), restore.size());
  EXPECT_EQ(read_back.substr(read_back.size() - restore.size()), restore);
}

TEST(TerminalRestore, StoppingSelfStopsUnderJobControlAndGoesOnAtOnceWhenOrphaned) {
  struct Case {
    const char* name;
    bool own_session;  // nobody in the session could continue it
    bool stops;
  };
  for (const Case c : {Case{"job of a shell", false, true}, Case{"orphaned", true, false}}) {
    SCOPED_TRACE(c.name);
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
      if (c.own_session)
        setsid();
      else
        setpgid(0, 0);  // a job: its parent is in another group of the same session
      signal(SIGTSTP, SIG_DFL);
      stop_self();
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
    EXPECT_EQ(WIFSTOPPED(status), c.stops);
    if (WIFSTOPPED(status)) {
      EXPECT_EQ(WSTOPSIG(status), SIGTSTP);
      kill(child, SIGCONT);
      ASSERT_EQ(waitpid(child, &status, 0), child);
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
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
    raise(SIGUSR1);
  });
  EXPECT_EQ(o.signal, SIGUSR1);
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
