// Job control from the user's shell: the calculator stopped and continued, and a command run
// with D stopped, continued and ended with Ctrl-C or Ctrl-D as a shell's own job would be.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "e2e/calculator_session.h"

namespace velmor {
namespace {

// A file of /proc read whole; empty once the process is gone, even between open and read (a
// stream would throw there).
std::string read_proc(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  std::string text;
  char buffer[4096];
  ssize_t n;
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
    text.append(buffer, static_cast<std::size_t>(n));
  ::close(fd);
  return n < 0 ? std::string() : text;
}

// The first process id in a /proc children list, or -1.
pid_t first_child(const std::string& path) {
  std::istringstream in(read_proc(path));
  pid_t pid = -1;
  in >> pid;
  return pid;
}

// An interactive shell with job control in the terminal; the calculator is started from it.
class JobControlTest : public CalculatorTest {
 protected:
  void SetUp() override {
    if (::access("/usr/bin/bash", X_OK) != 0)
      GTEST_SKIP() << "no interactive shell to run jobs from";
    TerminalOptions o = options();
    o.argv = {"/usr/bin/bash", "--norc", "--noprofile", "-i"};
    o.extra_env = {"PS1=$ ", "PROMPT_COMMAND=", "HISTFILE=/dev/null"};
    launch_with(o);
    ASSERT_TRUE(term->started());
    ASSERT_TRUE(term->wait_for_text(0, 0, "$ "));
    term->type(std::string(VELMOR_BINARY) + keys::Enter);
    ASSERT_TRUE(wait_for_main_screen());
  }

  void TearDown() override {
    if (term) term->type("exit" + keys::Enter);
  }

  // The shell's children; the calculator is the one it started.
  pid_t calculator_pid() const {
    return first_child("/proc/" + std::to_string(term->pid()) + "/task/" +
                       std::to_string(term->pid()) + "/children");
  }

  // The process's state letter from the kernel: R, S, T (stopped), ...
  static char state_of(pid_t pid) {
    const std::string all = read_proc("/proc/" + std::to_string(pid) + "/stat");
    const auto close = all.rfind(')');
    return close == std::string::npos || close + 2 >= all.size() ? '?' : all[close + 2];
  }
  testing::AssertionResult becomes(pid_t pid, char state) {
    if (term->wait_until([&] { return state_of(pid) == state; }))
      return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "process " << pid << " is in state " << state_of(pid) << ", not " << state;
  }

  static std::string name_of(pid_t pid) {
    std::istringstream in(read_proc("/proc/" + std::to_string(pid) + "/comm"));
    std::string name;
    in >> name;
    return name;
  }

  // The calculator's first child: the shell running a D command.
  static pid_t child_of(pid_t pid) {
    return first_child("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) +
                       "/children");
  }
};

// Whether each switch ends on (true) or off (false) in what was written from `from` up to
// `to`.
testing::AssertionResult modes_end(const std::string& output, std::size_t from, bool on,
                                   std::size_t to = std::string::npos) {
  // Alt and Meta as Escape are not switched off but put back as the terminal had them.
  const struct {
    const char* mode;
    char off;
  } modes[] = {
      {"\x1b[?1000", 'l'}, {"\x1b[?1006", 'l'}, {"\x1b[?2004", 'l'}, {"\x1b[?1036;1039", 'r'}};
  for (const auto& [mode, off] : modes) {
    const std::string tail = output.substr(from, to == std::string::npos ? to : to - from);
    const auto set = tail.rfind(std::string(mode) + "h");
    const auto reset = tail.rfind(std::string(mode) + off);
    const bool ends_on = set != std::string::npos && (reset == std::string::npos || set > reset);
    const bool ends_off = reset != std::string::npos && (set == std::string::npos || reset > set);
    if (on ? !ends_on : !ends_off)
      return testing::AssertionFailure() << (mode + 1) << " is not " << (on ? "on" : "off");
  }
  return testing::AssertionSuccess();
}

TEST_F(JobControlTest, StoppedTheCalculatorGivesTheTerminalBackAndTakesItWhollyAgainAfterFg) {
  const pid_t calculator = calculator_pid();
  ASSERT_GT(calculator, 0);
  term->type("12");
  ASSERT_TRUE(stack_line_shows(0, " 12"));

  ASSERT_TRUE(term->wait_for_quiet());
  const ScreenSnapshot drawn = term->snapshot();
  const std::size_t before_stop = term->output().size();
  ASSERT_EQ(::kill(calculator, SIGTSTP), 0);
  EXPECT_TRUE(becomes(calculator, 'T'));
  EXPECT_TRUE(term->wait_for_text_anywhere("Stopped"));
  EXPECT_FALSE(term->alt_screen());
  EXPECT_TRUE(term->cursor_visible());
  // What the calculator wrote before the shell's report (the shell sets its own modes after).
  const std::size_t report = term->output().find("Stopped", before_stop);
  EXPECT_TRUE(modes_end(term->output(), before_stop, false, report));

  const std::size_t before_fg = term->output().size();
  term->type("fg" + keys::Enter);
  ASSERT_TRUE(wait_for_main_screen());
  EXPECT_TRUE(term->alt_screen());
  EXPECT_TRUE(term->wait_until([&] { return !term->cursor_visible(); }));
  // The whole screen is drawn again, the clock aside.
  EXPECT_TRUE(term->wait_for_snapshot(drawn, {CellRect{16, 37, 16, 60}}));
  EXPECT_TRUE(term->wait_until([&] { return modes_end(term->output(), before_fg, true); }));
  EXPECT_EQ(term->current_termios().c_lflag & (ECHO | ICANON), 0u) << "raw again";
  term->type(keys::Enter);
  EXPECT_TRUE(stack_line_shows(1, "12.0000"));

  term->type(keys::Escape);
  EXPECT_TRUE(term->wait_until([&] { return !term->alt_screen() && state_of(calculator) == '?'; }));
}

TEST_F(JobControlTest, ACommandStoppedWithCtrlZGoesOnAfterFgWithCtrlCAndCtrlDAlive) {
  const pid_t calculator = calculator_pid();
  ASSERT_GT(calculator, 0);
  for (const bool interrupt : {true, false}) {
    SCOPED_TRACE(interrupt ? "ended with Ctrl-C" : "ended with Ctrl-D");
    term->type("D");
    ASSERT_TRUE(term->wait_for_text_anywhere("Enter DOS command:"));
    term->type("exec cat" + keys::Enter);
    pid_t command = -1;
    ASSERT_TRUE(term->wait_until([&] {
      command = child_of(calculator);
      return command > 0 && name_of(command) == "cat" && state_of(command) == 'S';
    }));
    term->type("one" + keys::Enter);
    ASSERT_TRUE(term->expect_screen("one|\none|", 0, 0));  // echoed by the terminal, then by cat

    term->type("\x1a");  // Ctrl-Z: the command stops, then the calculator with it
    EXPECT_TRUE(becomes(command, 'T'));
    EXPECT_TRUE(becomes(calculator, 'T'));
    EXPECT_TRUE(term->wait_until([&] { return !term->alt_screen(); })) << term->dump_screen();
    EXPECT_TRUE(term->wait_for_text_anywhere("Stopped"));

    term->type("fg" + keys::Enter);
    EXPECT_TRUE(term->wait_until([&] { return term->alt_screen(); }));
    EXPECT_TRUE(becomes(command, 'S'));
    term->type("two" + keys::Enter);
    EXPECT_TRUE(term->expect_screen("two|\ntwo|", 0, 0)) << "the command reads its terminal again";

    term->type(interrupt ? "\x03" : "\x04");
    EXPECT_TRUE(term->wait_for_text_anywhere("Press a key..."));
    EXPECT_EQ(term->find_text("Exit status 130").has_value(), interrupt);
    term->type(" ");
    ASSERT_TRUE(wait_for_main_screen());
    EXPECT_TRUE(term->wait_until([&] { return !term->cursor_visible(); }));
  }
  term->type(keys::Escape);
  EXPECT_TRUE(term->wait_until([&] { return !term->alt_screen() && state_of(calculator) == '?'; }));
}

}  // namespace
}  // namespace velmor
