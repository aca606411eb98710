// Starting and ending the calculator: the settings file, the terminal given back, refusals.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>

#include <gtest/gtest.h>

#include "e2e/calculator_session.h"

namespace velmor {
namespace {

using LifecycleTest = CalculatorTest;

// Works on its own copy of the lines. The space after the key keeps "signif" from matching a
// longer key that begins the same way; a key that is not found leaves the lines as they were.
std::vector<std::string> with_line(std::vector<std::string> lines, const std::string& key,
                                   const std::string& line) {
  for (auto& l : lines)
    if (l.rfind(key + " ", 0) == 0) l = line;
  return lines;
}

TEST_F(LifecycleTest, EscapeRestoresTheTerminalAndWritesEverySetting) {
  // With nullopt no file is written, so that case starts in an empty folder.
  const struct {
    const char* name;
    std::optional<std::string> settings;
    const char* one_shown;    // 1 Enter in the places the file asks for
    const char* signif_line;  // what the file then holds
  } cases[] = {
      {"no settings file", std::nullopt, "1.0000", "signif 4"},
      {"two places", "signif 2\n", "1.00", "signif 2"},
      // Pairs may cross lines; keys are case-sensitive; unknown keys are skipped with their value.
      {"pairs over CR LF lines", "NUMBER_FORMAT 5\r\nsignif\r\n3\r\nbogus 9\r\n", "1.000",
       "signif 3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh folder for each case keeps the settings and stacks saved by the one before out of
    // this one.
    TempFolder own;
    if (c.settings) own.write("VELMOR.INI", *c.settings);
    TerminalOptions o = options();
    o.working_dir = own.path();
    TerminalSession session(o);
    ASSERT_TRUE(session.started()) << session.start_error();
    ASSERT_TRUE(session.wait_for_text(0, 25, "Velmor 1.0"));
    EXPECT_TRUE(session.alt_screen());
    session.type("1" + keys::Enter);
    EXPECT_TRUE(session.wait_for_text(23, 63, stack_field(c.one_shown)));
    // Enter copies X into Y, so both lines must follow the places asked for.
    EXPECT_TRUE(session.wait_for_text(22, 63, stack_field(c.one_shown)));

    ASSERT_TRUE(quit_with_escape(session));
    EXPECT_TRUE(terminal_restored(session));
    const auto written = own.read("VELMOR.INI");
    ASSERT_TRUE(written.has_value());
    // The whole file is compared, not just signif: the unknown key must not be carried over, and
    // NUMBER_FORMAT in capitals must not have changed a setting.
    EXPECT_EQ(settings_lines(*written),
              with_line(default_settings_lines(), "signif", c.signif_line));
  }
}

TEST_F(LifecycleTest, UnwritableFolderKeepsTheOldSettingsAndSaysSo) {
  folder.write("VELMOR.INI", "signif 6\n");
  // Without write permission on the folder no file can be created in it or renamed into it, though
  // the old settings can still be read.
  ASSERT_EQ(::chmod(folder.path().c_str(), 0555), 0);
  TerminalOptions o = options();
  o.separate_stderr = true;
  // Root is not held back by permission bits, so the program has to run as another user; where
  // that cannot be arranged the test is skipped with the reason.
  if (const std::string why = run_unprivileged(o); !why.empty()) GTEST_SKIP() << why;
  launch_with(o);
  ASSERT_TRUE(term->started());
  ASSERT_TRUE(wait_for_main_screen());
  term->type("1" + keys::Enter);
  EXPECT_TRUE(stack_line_shows(0, "1.000000"));  // the file was read
  ASSERT_TRUE(quit());
  EXPECT_TRUE(terminal_restored(*term));

  EXPECT_EQ(folder.read("VELMOR.INI"), std::optional<std::string>("signif 6\n"));
  const std::string& err = term->stderr_text();
  // One line each for the settings, the stacks and the trail: a failure to save one must not keep
  // the others from being tried and reported.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 3) << err;
  EXPECT_EQ(err.rfind("velmor: settings not saved to VELMOR.INI: ", 0), 0u) << err;
  // The leading newline ties the match to the start of a line.
  EXPECT_NE(err.find("\nvelmor: stacks not saved to VELMOR.STK: "), std::string::npos) << err;
  EXPECT_NE(err.find("\nvelmor: trail lines not saved to VELMOR.TRL: "), std::string::npos) << err;
}

TEST_F(LifecycleTest, StandardInputThatIsNoTerminalIsRefused) {
  {
    SCOPED_TRACE("standard input a pipe, standard output the terminal");
    TerminalOptions o = options();
    o.stdin_from_pipe = true;
    o.separate_stderr = true;
    launch_with(o);
    ASSERT_TRUE(term->started());
    const auto status = term->wait_for_exit();
    ASSERT_TRUE(status.has_value()) << term->dump_screen();
    // Tells an ordinary exit from an end by a signal, which would have no exit code to compare.
    EXPECT_TRUE(status->exited);
    EXPECT_EQ(status->code, 2);
    const std::string& err = term->stderr_text();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_GT(err.size(), 1u);
    // This sequence switches to the alternate screen. Searching all the output also catches a
    // program that entered it and left again, which the check of the final state below would miss.
    EXPECT_EQ(term->output().find("\x1b[?1049h"), std::string::npos) << "it drew on the terminal";
    EXPECT_FALSE(term->alt_screen());
    EXPECT_TRUE(termios_difference(term->initial_termios(), term->current_termios()).empty());
  }
  {
    SCOPED_TRACE("standard input a pipe, standard output a file");
    TerminalOptions o = options();
    // The argument after the script becomes $0, here the calculator. The command ":" writes
    // nothing, so the pipe is empty, and the shell prints the status on the terminal because the
    // program's own output goes to files.
    o.argv = {"/bin/sh", "-c", ": | \"$0\" >out.txt 2>err.txt; echo \"status $?\"", VELMOR_BINARY};
    TerminalSession session(o);
    ASSERT_TRUE(session.started()) << session.start_error();
    EXPECT_TRUE(session.wait_for_text(0, 0, "status 2"));
    ASSERT_TRUE(session.wait_for_exit().has_value());
    // An empty string means the file exists with nothing in it; a missing file would give nullopt.
    EXPECT_EQ(folder.read("out.txt"), std::optional<std::string>(""));
    const std::string err = folder.read("err.txt").value_or("");
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  }
}

}  // namespace
}  // namespace velmor
