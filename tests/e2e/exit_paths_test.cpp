// Every way the program ends from outside: fatal signals, command-line arguments, and standard
// output that is no terminal. The terminal always comes back as it was.
#include <signal.h>

#include <algorithm>
#include <cstring>
#include <regex>

#include <gtest/gtest.h>

#include "e2e/calculator_session.h"

namespace velmor {
namespace {

int lines_in(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

using ExitPathsTest = CalculatorTest;

TEST_F(ExitPathsTest, SignalsFromOutsideGiveTheTerminalBackWithoutSaving) {
  // Every signal the program catches: termination, hangup, interrupts sent by kill, crashes.
  for (const int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) {
    SCOPED_TRACE(strsignal(sig));
    TempFolder own;
    TerminalOptions o = options();
    o.working_dir = own.path();
    TerminalSession session(o);
    ASSERT_TRUE(session.started()) << session.start_error();
    ASSERT_TRUE(session.wait_for_text(0, 25, "Velmor 1.0"));
    EXPECT_TRUE(session.alt_screen());
    session.type("5");
    ASSERT_TRUE(session.wait_for_text(23, 63, stack_field(" 5")));

    session.send_signal(sig);
    const auto status = session.wait_for_exit();
    ASSERT_TRUE(status.has_value()) << "still running after the signal:\n" << session.dump_screen();
    EXPECT_TRUE(ended_by_signal(*status, sig));
    EXPECT_TRUE(terminal_restored(session));
    EXPECT_FALSE(own.read("VELMOR.INI").has_value()) << "settings are saved only after Escape";
  }
}

TEST_F(ExitPathsTest, ArgumentsAreAnsweredWithoutTakingTheTerminal) {
  const struct {
    const char* argument;
    int status;
    const char* stdout_pattern;  // what the terminal shows, line ends as the pty gives them
    bool error_line;             // one line on standard error instead
  } cases[] = {
      {"--help", 0, "usage: velmor [^\r\n]*--help[^\r\n]*--version[\\s\\S]*", false},
      {"--version", 0, "velmor [0-9]+\\.[0-9]+[^\r\n]*\r\n", false},
      {"--bogus", 2, "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argument);
    TempFolder own;
    TerminalOptions o = options();
    o.working_dir = own.path();
    o.argv.push_back(c.argument);
    o.separate_stderr = true;
    TerminalSession session(o);
    ASSERT_TRUE(session.started()) << session.start_error();
    const auto status = session.wait_for_exit();
    ASSERT_TRUE(status.has_value()) << session.dump_screen();
    EXPECT_TRUE(status->exited);
    EXPECT_EQ(status->code, c.status);

    const std::string& out = session.output();
    EXPECT_TRUE(std::regex_match(out, std::regex(c.stdout_pattern))) << "standard output: " << out;
    EXPECT_EQ(out.find('\x1b'), std::string::npos) << "terminal control sequences were sent";
    const std::string& err = session.stderr_text();
    if (c.error_line) {
      EXPECT_EQ(lines_in(err), 1) << err;
      EXPECT_NE(err.find(c.argument), std::string::npos) << err;
      EXPECT_NE(err.find("usage"), std::string::npos) << err;
    } else {
      EXPECT_EQ(err, "");
    }
    EXPECT_FALSE(session.alt_screen());
    EXPECT_EQ(termios_difference(session.initial_termios(), session.current_termios()), "");
    EXPECT_FALSE(own.read("VELMOR.INI").has_value());
  }
}

TEST_F(ExitPathsTest, StandardOutputThatIsNoTerminalIsRefused) {
  // Standard input stays the terminal; standard output goes through a pipe into a file.
  TerminalOptions o = options();
  o.argv = {"/bin/sh", "-c", "{ \"$0\" 2>err.txt; echo \"status $?\" >status.txt; } | cat >out.txt; echo done",
            VELMOR_BINARY};
  launch_with(o);
  ASSERT_TRUE(term->started());
  EXPECT_TRUE(term->wait_for_text(0, 0, "done"));
  ASSERT_TRUE(term->wait_for_exit().has_value());

  EXPECT_EQ(folder.read("status.txt"), std::optional<std::string>("status 2\n"));
  EXPECT_EQ(folder.read("out.txt"), std::optional<std::string>("")) << "something was drawn";
  const std::string err = folder.read("err.txt").value_or("");
  EXPECT_EQ(lines_in(err), 1) << err;
  EXPECT_NE(err.find("standard output"), std::string::npos) << err;
  EXPECT_FALSE(folder.read("VELMOR.INI").has_value());
  EXPECT_EQ(term->output().find("\x1b[?1049h"), std::string::npos) << "it drew on the terminal";
  EXPECT_EQ(termios_difference(term->initial_termios(), term->current_termios()), "");
}

}  // namespace
}  // namespace velmor
