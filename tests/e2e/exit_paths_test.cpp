// Every way the program ends from outside: fatal signals, command-line arguments, and standard
// output that is no terminal. The terminal always comes back as it was.
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <regex>

#include <gtest/gtest.h>

#include "e2e/calculator_session.h"
#include "support/fanning_programs.h"

namespace velmor {
namespace {

int lines_in(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

using ExitPathsTest = CalculatorTest;

// The calculator in a folder of its own with 5 typed, waiting for keys.
std::unique_ptr<TerminalSession> started_with_five(const TerminalOptions& base,
                                                   const TempFolder& own) {
  TerminalOptions o = base;
  o.working_dir = own.path();
  auto session = std::make_unique<TerminalSession>(o);
  if (!session->started()) {
    ADD_FAILURE() << session->start_error();
    return nullptr;
  }
  EXPECT_TRUE(session->wait_for_text(0, 25, "Velmor 1.0"));
  EXPECT_TRUE(session->alt_screen());
  session->type("5");
  EXPECT_TRUE(session->wait_for_text(23, 63, stack_field(" 5")));
  return session;
}

TEST_F(ExitPathsTest, SignalsThatEndTheProgramGiveTheTerminalBackWithoutSaving) {
  // Everything whose default action ends a process, crashes included; none of them saves.
  for (const int sig : {SIGINT, SIGQUIT, SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGPIPE, SIGUSR1,
                        SIGUSR2, SIGALRM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGSYS, SIGTRAP}) {
    SCOPED_TRACE(strsignal(sig));
    TempFolder own;
    auto session = started_with_five(options(), own);
    ASSERT_TRUE(session);

    session->send_signal(sig);
    const auto status = session->wait_for_exit();
    ASSERT_TRUE(status.has_value()) << "still running after the signal:\n"
                                    << session->dump_screen();
    EXPECT_TRUE(ended_by_signal(*status, sig));
    EXPECT_TRUE(terminal_restored(*session));
    // xterm's own Alt and Meta settings were saved before they were set.
    EXPECT_NE(session->output().find("\x1b[?1036;1039s\x1b[?1036;1039h"), std::string::npos);
    EXPECT_TRUE(modes_off_at_end(session->output()));
    EXPECT_FALSE(own.read("VELMOR.INI").has_value()) << "a signal of this kind saves nothing";
  }
}

TEST_F(ExitPathsTest, TerminationAndHangupSaveAsEscapeDoesEvenFromAnOpenDialog) {
  const struct {
    const char* name;
    int sig;            // 0: the terminal is closed instead
    std::string keys;   // what is open when the end comes
    std::string shown;  // and what it shows
  } cases[] = {
      {"SIGTERM", SIGTERM, "", ""},
      {"SIGHUP", SIGHUP, "", ""},
      {"SIGTERM while a command's pause waits", SIGTERM, "Dtrue\r", "Press a key..."},
      {"SIGTERM at a prompt", SIGTERM, "D", "Enter DOS command:"},
      {"SIGHUP in a message box", SIGHUP,
       "\x1b"
       "a",
       "Velmor 1.0"},
      {"terminal closed", 0, "", ""},
      // A program that plays others, over forty million keys: the play notices the end.
      {"SIGTERM during a play", SIGTERM,
       "\x10"
       "0",
       " PLAY 0 "},
      {"SIGHUP during a play", SIGHUP,
       "\x10"
       "0",
       " PLAY 0 "},
  };
  const std::string programs = fanning_out_programs();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder own;
    own.write("VELMOR.INI", "signif 2\n");
    own.write("VELMOR.PRG", programs);
    auto session = started_with_five(options(), own);
    ASSERT_TRUE(session);
    if (!c.keys.empty()) {
      session->type(c.keys);
      ASSERT_TRUE(session->wait_for_text_anywhere(c.shown));
    }
    if (c.sig != 0)
      session->send_signal(c.sig);
    else
      session->hang_up();

    const auto status = c.sig != 0 ? session->wait_for_exit(Millis{2000})
                                   : session->wait_for_exit_unread(Millis{2000});
    ASSERT_TRUE(status.has_value()) << "still running:\n" << session->dump_screen();
    EXPECT_TRUE(ended_by_signal(*status, c.sig != 0 ? c.sig : SIGHUP));
    if (c.sig != 0) {
      EXPECT_TRUE(terminal_restored(*session));
      EXPECT_TRUE(modes_off_at_end(session->output()));
    }
    EXPECT_TRUE(own.read("VELMOR.STK").has_value());
    EXPECT_TRUE(own.read("VELMOR.TRL").has_value());
    const auto written = own.read("VELMOR.INI");
    ASSERT_TRUE(written.has_value());
    // The whole file, rewritten; a shorter one fails here rather than being read past its end.
    const auto lines = settings_lines(*written);
    ASSERT_EQ(lines.size(), default_settings_lines().size()) << *written;
    EXPECT_EQ(lines[2], "signif 2") << *written;
  }
}

TEST_F(ExitPathsTest, TerminationWhileACommandRunsEndsTheCommandAndSaves) {
  TempFolder own;
  auto session = started_with_five(options(), own);
  ASSERT_TRUE(session);
  session->type("D");
  ASSERT_TRUE(session->wait_for_text_anywhere("Enter DOS command:"));
  session->type("exec sleep 60" + keys::Enter);
  const std::string children = "/proc/" + std::to_string(session->pid()) + "/task/" +
                               std::to_string(session->pid()) + "/children";
  pid_t command = -1;
  ASSERT_TRUE(session->wait_until([&] {
    std::ifstream in(children);
    return static_cast<bool>(in >> command);
  }));

  session->send_signal(SIGTERM);
  const auto status = session->wait_for_exit(Millis{2000});
  ASSERT_TRUE(status.has_value()) << "still running:\n" << session->dump_screen();
  EXPECT_TRUE(ended_by_signal(*status, SIGTERM));
  EXPECT_TRUE(terminal_restored(*session));
  EXPECT_TRUE(own.read("VELMOR.INI").has_value());
  EXPECT_TRUE(session->wait_until([&] { return ::kill(command, 0) != 0; }))
      << "the command lives on";
}

// What the process is blocked in: the number of its system call, from the kernel's view.
std::optional<long> system_call_of(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
  long number = -1;
  if (!(in >> number)) return std::nullopt;
  return number;
}

TEST_F(ExitPathsTest, TerminationEndsWithinASecondWhenTheTerminalReadsNothing) {
  TempFolder own;
  auto session = started_with_five(options(), own);
  ASSERT_TRUE(session);
  // Full repaints, one per size change, until the terminal's queue is full and a write blocks.
  bool blocked = false;
  for (int i = 0; i < 400 && !blocked; ++i) {
    session->resize(i % 2 == 0 ? 26 : 25, i % 2 == 0 ? 81 : 80);
    for (int look = 0; look < 5 && !blocked; ++look) {
      ::poll(nullptr, 0, 2);
      blocked = system_call_of(session->pid()) == SYS_write;
    }
  }
  ASSERT_TRUE(blocked) << "the program never blocked writing to the terminal";

  const auto sent = std::chrono::steady_clock::now();
  session->send_signal(SIGTERM);
  const auto status = session->wait_for_exit_unread(Millis{3000});
  const auto took = std::chrono::steady_clock::now() - sent;
  ASSERT_TRUE(status.has_value()) << "still running with the terminal unread";
  EXPECT_TRUE(ended_by_signal(*status, SIGTERM));
  EXPECT_LT(took, std::chrono::milliseconds(1000));
  // Once read again, the terminal is given back: the old frames were dropped for it.
  EXPECT_TRUE(terminal_restored(*session));
}

TEST_F(ExitPathsTest, AFileSizeLimitOfNothingGivesTheTerminalBackAndAWarningForEachFile) {
  TerminalOptions o = options();
  o.argv = {"/bin/sh", "-c", "ulimit -f 0; exec \"$0\"", VELMOR_BINARY};
  o.separate_stderr = true;
  launch_with(o);
  ASSERT_TRUE(term->started());
  ASSERT_TRUE(wait_for_main_screen());
  ASSERT_TRUE(quit());
  EXPECT_TRUE(terminal_restored(*term));
  const std::string& err = term->stderr_text();
  EXPECT_EQ(lines_in(err), 3) << err;
  EXPECT_EQ(err.rfind("velmor: settings not saved to VELMOR.INI: ", 0), 0u) << err;
  EXPECT_NE(err.find("\nvelmor: stacks not saved to VELMOR.STK: "), std::string::npos) << err;
  EXPECT_NE(err.find("\nvelmor: trail lines not saved to VELMOR.TRL: "), std::string::npos) << err;
  // No settings or stacks file and no temporary file left behind.
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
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
  o.argv = {"/bin/sh", "-c",
            "{ \"$0\" 2>err.txt; echo \"status $?\" >status.txt; } | cat >out.txt; echo done",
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
