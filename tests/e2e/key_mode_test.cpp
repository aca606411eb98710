// velmor -k as a shell runs it: the same X as the screen for the same keys, keys from a pipe,
// the exit statuses, and no file written.

#include <map>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "e2e/calculator_session.h"

namespace velmor {
namespace {

const std::string Binary = VELMOR_BINARY;

// A case's shell line: VELMOR stands for the program, UTF8 for a UTF-8 locale and no other.
std::string shell_line(std::string line) {
  const std::pair<std::string, std::string> words[] = {
      {"VELMOR", Binary}, {"UTF8", "env -u LC_ALL -u LC_CTYPE LANG=C.UTF-8"}};
  for (const auto& [word, meaning] : words)
    for (std::size_t at; (at = line.find(word)) != std::string::npos;)
      line.replace(at, word.size(), meaning);
  return line;
}

// The bytes a terminal sends for the key names the cases use; any other word is its characters.
std::string terminal_bytes(const std::string& keys) {
  static const std::map<std::string, std::string> Named = {{"Enter", "\r"},
                                                           {"Down", "\x1b[B"},
                                                           {"Alt-r", "\x1br"},
                                                           {"Alt-c",
                                                            "\x1b"
                                                            "c"},
                                                           {"Del", "\x1b[3~"}};
  std::string bytes;
  std::size_t i = 0;
  while (i < keys.size()) {
    const std::size_t end = std::min(keys.find(' ', i), keys.size());
    const std::string word = keys.substr(i, end - i);
    const auto named = Named.find(word);
    bytes += named != Named.end() ? named->second : word;
    i = end + 1;
  }
  return bytes;
}

using KeyModeTest = CalculatorTest;

TEST_F(KeyModeTest, TheScreenAndKeyModeGiveTheSameXForTheSameKeys) {
  const std::string settings = "want_clock 0\n";
  folder.write("VELMOR.INI", settings);
  const char* const key_strings[] = {
      "2 Enter 3 + 4 *",
      "1.5 Enter 2 W 7 Alt-c -",
      "3 Alt-r 4 Alt-r z",  // the screen's line shows the real part
      "2 Enter 0 / 7 5 +",  // the error box takes the 7, as it does on the screen (status 1)
      "F Down Down Enter 2 Enter 1500 Enter 3 x",
      "9 Enter 8 Del 5 /",
  };
  for (const char* keys : key_strings) {
    SCOPED_TRACE(keys);
    const ShellRun mode = run_in(folder.path(), Binary + " -k '" + keys + "' 2>/dev/null");
    ASSERT_LE(mode.status, 1) << mode.out;
    ASSERT_FALSE(mode.out.empty());
    const std::string x = mode.out.substr(0, mode.out.find_first_of(" \n"));

    TerminalOptions o = options();
    o.argv.push_back("--fresh");
    launch_with(o);
    ASSERT_TRUE(wait_for_main_screen());
    term->type(terminal_bytes(keys) + terminal_bytes("Enter"));
    // X's line: the text, then background (the last column may mark a complex value).
    EXPECT_TRUE(term->wait_for_text(23, 63, x + Shade)) << "key mode printed " << mode.out;
    ASSERT_TRUE(quit());
  }
}

TEST_F(KeyModeTest, KeysFromAPipeSeveralStringsAndTheStatusesAShellSees) {
  const struct {
    const char* line;
    const char* out;
    int status;
  } cases[] = {
      {"printf '2 Enter # two\\n3 +\\n' | VELMOR -k -", "5.0000\n", 0},
      {"VELMOR -k '2 Enter' -k 3 --keys=+ --stack", "0\n5\n", 0},
      // The keys begin after the '=': a stray one would make a word of letters of "=Enter".
      {"VELMOR -k 7 --keys=Enter --stack", "0\n7\n7\n", 0},
      {"echo 4 | VELMOR -k '1 Enter' -k - -k '+' --all",
       "Stack X\n0\n5\nStack Y\n0\nStack Z\n0\nStack W\n0\nLast x: 4\n", 0},
      {"VELMOR -k '1 Enter 0 /' 2>/dev/null", "0\n", 1},
      {"VELMOR -k '1 F13' 2>/dev/null", "", 2},
      {"VELMOR -k '1 D' 2>/dev/null", "", 2},
      {"VELMOR -k '2 Ctrl-r 1 5 * Ctrl-r Ctrl-p 1'", "50.0000\n", 0},
      {"VELMOR -k 2>/dev/null", "", 2},
      {"VELMOR --stack 2>/dev/null", "", 2},
      {"VELMOR --trail -k '2 Enter 3 +'",
       "5.0000\nTrail\n                2\n                3\nAdd x+y         5.0000\n", 0},
      {"VELMOR --trail 2>/dev/null", "", 2},
      {"VELMOR -k '1 Enter 0 /' 2>&1 >/dev/null", "velmor: key 4 (/): Division by 0\n", 1},
      {"VELMOR -k 1 2>&1 >/dev/full",
       "velmor: cannot write to standard output: No space left on device\n", 1},
      {"VELMOR -k - < / 2>&1", "velmor: cannot read standard input: Is a directory\n", 2},
      {"VELMOR -k '-40 Enter 2 +'", "-38.0000\n", 0},
      {"VELMOR -k '2 Enter 3 Plus' 2>&1",
       "velmor: line 1, column 11: unknown key name \"Plus\" (+?)\n", 2},
  };
  for (const auto& c : cases) {
    const std::string line = shell_line(c.line);
    SCOPED_TRACE(line);
    const ShellRun shell = run_in(folder.path(), line);
    EXPECT_EQ(shell.out, c.out);
    EXPECT_EQ(shell.status, c.status);
  }
}

// The character set is read only when a text beyond ASCII needs it, and then it is the
// environment's: a glyph in UTF-8 or as "?", an outside byte escaped by the locale's rules.
TEST_F(KeyModeTest, TextBeyondAsciiIsInTheCharacterSetOfTheEnvironment) {
  const struct {
    const char* line;
    const char* out;
  } cases[] = {
      {"UTF8 VELMOR -k '1 Enter 3 S' | sed -n 5p", "Sum x\xC2\xB2 = 10.0000\n"},
      {"LC_ALL=C VELMOR -k '1 Enter 3 S' | sed -n 5p", "Sum x? = 10.0000\n"},
      {"printf '\\302\\205' | UTF8 VELMOR -k - 2>&1 | cut -d: -f3",
       " no key types this character \"\\xc2\\x85\"\n"},
      {"printf '\\302\\205' | LC_ALL=C VELMOR -k - 2>&1 | cut -d: -f3",
       " no key types this character \"\xC2\\x85\"\n"},
  };
  for (const auto& c : cases) {
    const std::string line = shell_line(c.line);
    SCOPED_TRACE(line);
    EXPECT_EQ(run_in(folder.path(), line).out, c.out);
  }
}

TEST_F(KeyModeTest, StandardInputRunsALineAtATimeSoMemoryDoesNotGrowWithIt) {
  if (Sanitized) GTEST_SKIP() << "the sanitizers' runtime needs more address space than the limit";
  // 20 MB of keys, a line of them with a long comment at a time, in 30 MB of address space.
  const ShellRun shell = run_in(folder.path(), "yes '1 + # " + std::string(990, 'x') +
                                                   "' | head -n 20000 | (ulimit -v 30000; exec " +
                                                   Binary + " -k -) 2>&1");
  EXPECT_EQ(shell.out, "20000.0000\n");
  EXPECT_EQ(shell.status, 0);
}

TEST_F(KeyModeTest, WritesNoFileAndLeavesTheSavedOnesAsTheyAre) {
  const std::string settings = "signif 2\n";
  const std::string stacks = "not a stacks file\n";
  const std::string trail = "not a trail file\n";
  folder.write("VELMOR.INI", settings);
  folder.write("VELMOR.STK", stacks);
  folder.write("VELMOR.TRL", trail);
  // The settings apply; the stacks are not read (a damaged file is not even set aside). A
  // program recorded and played is the run's alone: no programs file either.
  const std::string keys = "Ctrl-r 4 2 Enter 3 / Ctrl-r Ctrl-p 4 F Down Enter 5 Enter";
  const ShellRun shell = run_in(folder.path(), Binary + " -k '" + keys + "'");
  EXPECT_EQ(shell.out, "0.66667\n");
  EXPECT_EQ(shell.status, 0);
  EXPECT_EQ(folder.read("VELMOR.INI"), settings);
  EXPECT_EQ(folder.read("VELMOR.STK"), stacks);
  EXPECT_EQ(folder.read("VELMOR.TRL"), trail);
  EXPECT_EQ(run_in(folder.path(), "ls -A").out, "VELMOR.INI\nVELMOR.STK\nVELMOR.TRL\n");
}

}  // namespace
}  // namespace velmor
