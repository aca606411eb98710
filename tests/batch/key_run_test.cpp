// Key mode's run: key strings with the settings file they run under, and the exact output,
// messages and status each gives.
#include "batch/key_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "support/fanning_programs.h"

namespace velmor {
namespace {

// Feeds key strings to run_keys and compares the printed text, the messages and the status
// exactly. Settings and programs come from strings: the readers here are lambdas that answer from
// memory, answer nothing, or throw. The helper run builds the usual reader and returns a RunSeen,
// which pairs the result with the file names asked for, so a test can also check what was not
// read. Tests with many inputs keep them in a table and print the row's text when a check fails.
// ScriptLines plays standard input and counts the lines taken, which shows how far reading went.
struct RunSeen {
  KeyRunResult result;
  std::vector<std::string> files_read;
};

// Empty settings or programs mean that the file is missing, not that it is an empty file: the
// reader then returns nullopt. A test that needs a present but empty file has to bring its own
// reader.
RunSeen run(const std::vector<KeySource>& sources, KeyOutput output = KeyOutput::X,
            const std::string& settings = "", const std::string& programs = "") {
  RunSeen r;
  // The lambda holds references to r, settings and programs. That is sound because run_keys is
  // called and finished before this function returns.
  const FileReader reader = [&](const std::string& name,
                                std::size_t) -> std::optional<std::string> {
    // Noted before the answer is chosen, so a name counts as asked for even when the answer is
    // that there is no such file.
    r.files_read.push_back(name);
    if (name == "VELMOR.INI" && !settings.empty()) return settings;
    if (name == "VELMOR.PRG" && !programs.empty()) return programs;
    return std::nullopt;
  };
  r.result = run_keys(sources, output, reader);
  return r;
}

// One row of the table below. Its rows keep a pattern: status 0 goes with an empty err, status 1
// with a message while X is still printed, and status 2 with an empty out, because the run was
// refused as a whole.
struct Case {
  const char* what;
  const char* keys;
  const char* settings;  // VELMOR.INI, empty for none
  KeyOutput output;
  const char* out;
  const char* err;
  // Compared exactly, so a row that gains or loses a message usually needs this changed with err.
  int status;
};

// One row a case; the tests run with the C locale, so glyphs beyond ASCII print as "?".
const Case Cases[] = {
    {"digits", "2 Enter 3 +", "", KeyOutput::X, "5.0000\n", "", 0},
    {"a number typed last is X", "2 Enter 1234.5", "", KeyOutput::X, "1234.5000\n", "", 0},
    {"names in any case", "2 ENTER 3 enter *", "", KeyOutput::X, "9.0000\n", "", 0},
    {"fixed precision", "2 Enter 3 /", "number_format 2\nsignif 3\n", KeyOutput::X, "0.667\n", "",
     0},
    {"scientific chosen in the menu", "F Down Down Enter 2 Enter 1500", "", KeyOutput::X,
     "1.50e+003\n", "", 0},
    {"never cut to the window", "3 x", "signif 20\n", KeyOutput::X, "0.33333333333333331483\n", "",
     0},
    {"hexadecimal digits", "ff Enter 1 +", "number_format 5\n", KeyOutput::X, "100\n", "", 0},
    {"octal", "17 Enter 1 +", "number_format 6\n", KeyOutput::X, "20\n", "", 0},
    {"32 binary digits", "1 Enter y", "number_format 7\n", KeyOutput::X,
     "11111111111111111111111111111111\n", "", 0},
    {"complex typed", "4 Alt-r 3 y", "", KeyOutput::X, "4.0000 -3.0000i\n", "", 0},
    {"complex result", "4 y z", "", KeyOutput::X, "0 2.0000i\n", "", 0},
    {"an error; its box takes the next key, the rest still run", "2 Enter 0 / 7 5", "",
     KeyOutput::X, "5.0000\n", "velmor: key 4 (/): Division by 0\n", 1},
    {"a notice is a message too", "Y 3", "", KeyOutput::X, "0\n",
     "velmor: key 1 (Y): Matrix functions not yet implemented\n", 1},
    {"a value of the stack window that the integer format refuses, though none is drawn",
     "5000000000 Enter 1 F Down Down Down Down Enter", "", KeyOutput::X, "1\n",
     "velmor: key 13 (F): Integer is longer than 32 bits\n", 1},
    {"a refusal", "Ctrl-z 4", "", KeyOutput::X, "4.0000\n", "velmor: key 1 (Ctrl-z): refused\n", 1},
    {"a refusal inside a window names the refused key", "i Ctrl-t Enter Esc 2", "", KeyOutput::X,
     "2.0000\n", "velmor: key 3 (Enter): refused\n", 1},
    {"an unknown name runs nothing", "1 Enter 2 F13 +", "", KeyOutput::X, "",
     "velmor: line 1, column 11: unknown key name \"F13\" (F1?)\n", 2},
    {"the other names of keys", "2 Return 3 + Escape", "", KeyOutput::X, "5.0000\n", "", 0},
    {"a word that is no key name, with the nearest", "2 Enter 3 Plus", "", KeyOutput::X, "",
     "velmor: line 1, column 11: unknown key name \"Plus\" (+?)\n", 2},
    {"a word of letters is not typed letter by letter", "sqrt", "", KeyOutput::X, "",
     "velmor: line 1, column 1: unknown key name \"sqrt\"\n", 2},
    {"a sum written without blanks", "12.5*3+4", "", KeyOutput::X, "",
     "velmor: line 1, column 1: unknown key name \"12.5*3+4\" (12.5 * 3 + 4?)\n", 2},
    {"a misspelt name", "2 Entr", "", KeyOutput::X, "",
     "velmor: line 1, column 3: unknown key name \"Entr\" (Enter?)\n", 2},
    {"a negative number is that number", "-40 Enter 2 +", "", KeyOutput::X, "-38.0000\n", "", 0},
    {"a negative exponent", "1.5e-3", "", KeyOutput::X, "0.0015\n", "", 0},
    {"numbers with exponents multiplied", "4.7e3 Enter 100E-9 *", "signif 3\nnumber_format 3\n",
     KeyOutput::X, "4.700e-004\n", "", 0},
    {"hexadecimal digits in either case", "FF Enter 1 +", "number_format 5\n", KeyOutput::X,
     "100\n", "", 0},
    {"outside text in a message is escaped", "1\n\x1b[2J", "", KeyOutput::X, "",
     "velmor: line 2, column 1: no key types this character \"\\e\"\n", 2},
    {"the command key runs nothing", "2 Enter 0 / 1 D", "", KeyOutput::X, "",
     "velmor: key 6 (D): the command key needs the full screen; it cannot run with -k\n", 2},
    {"D that closes a box is no command", "2 Enter 0 / D 5", "", KeyOutput::X, "5.0000\n",
     "velmor: key 4 (/): Division by 0\n", 1},
    {"a program recorded and played within the run", "2 Ctrl-r 1 5 * Ctrl-r Ctrl-p 1", "",
     KeyOutput::X, "50.0000\n", "", 0},
    {"Esc ends the run", "5 Esc 6", "", KeyOutput::X, "5.0000\n",
     "velmor: key 2 (Esc): Esc ends the run; the keys after it did not run\n", 1},
    {"a prompt left open changes nothing", "7 n 4", "", KeyOutput::X, "7.0000\n", "", 0},
    {"results window still open", "1.5 '", "", KeyOutput::X,
     "Results\nTot.Hours:1.5000\nHours:    1.0000\nMinutes:  30.0000\nSeconds:  0\n1.5000\n", "",
     0},
    {"a closed results window prints nothing", "1.5 ' Esc 2", "", KeyOutput::X, "2.0000\n", "", 0},
    {"the stack, oldest first, as copying gives it", "1 Enter 2.5 Enter 3 x", "", KeyOutput::Stack,
     "0\n1\n2.5\n0.3333333333333333\n", "", 0},
    {"a constant from its window, to the last digit", "Ctrl-k h Enter", "", KeyOutput::Stack,
     "0\n6.62607015e-34\n", "", 0},
    {"a letter picks the constant whose symbol it is: h times c", "Ctrl-k h Enter Ctrl-k c Enter *",
     "", KeyOutput::Stack, "0\n1.9864458571489286e-25\n", "", 0},
    {"Esc at a register prompt stores and recalls nothing", "5 n 00 Enter 9 n Esc m Esc m 00 Enter",
     "", KeyOutput::Stack, "0\n5\n9\n5\n", "", 0},
    {"the constants window closed with Esc or left open changes nothing",
     "5 Ctrl-k Esc 1 + Ctrl-k h", "", KeyOutput::X, "51.0000\n", "", 0},
    {"everything", "1 Enter 2 n 42 Enter a 7 Alt-r 1", "", KeyOutput::All,
     "Stack X\n0\n1\n2\nStack Y\n0\n7 1i\nStack Z\n0\nStack W\n0\nRegister 42: 2\nLast x: 7\n", "",
     0},
};

// Each row is a run of its own, so nothing carries over from one to the next. In the recording
// row, "2 Ctrl-r 1 5 * Ctrl-r Ctrl-p 1", the 1 names the slot and "5 *" is recorded while it also
// runs, giving 10; the play multiplies by 5 again and X is 50.
TEST(KeyRun, KeyStringsGiveTheirOutputMessagesAndStatus) {
  for (const Case& c : Cases) {
    const KeyRunResult r = run({{"", c.keys}}, c.output, c.settings).result;
    EXPECT_EQ(r.out, c.out) << c.what;
    EXPECT_EQ(r.err, c.err) << c.what;
    EXPECT_EQ(r.status, c.status) << c.what;
  }
}

// The trail is asked for with the last argument of run_keys, which the helper run does not pass,
// so this test calls run_keys itself.
TEST(KeyRun, TheTrailFollowsXWhenAsked) {
  const auto trail_of = [](const std::string& keys, KeyOutput output = KeyOutput::X) {
    // No file exists for these runs, so the expected lines depend on the default number format and
    // angle mode.
    const FileReader none = [](const std::string&, std::size_t) -> std::optional<std::string> {
      return std::nullopt;
    };
    return run_keys({{"", keys}}, output, none, true).out;
  };
  // X comes first, then the trail in the order things happened. The sum 5 is undone, so X is 3
  // again, yet its line stays in the trail and the undo adds one of its own with the value it
  // brought back. The change of angle mode is a line without a number.
  EXPECT_EQ(trail_of("2 Enter 3 + Ctrl-z i"),
            "3.0000\nTrail\n                2\n                3\nAdd x+y         5.0000\n"
            "Undo            3.0000\nRadians mode\n");
  // A number left typed is its line too; after the stack, the trail still comes last.
  EXPECT_EQ(trail_of("1 Enter 7", KeyOutput::Stack),
            "0\n1\n7\nTrail\n                1\n"
            "                7\n");
  // Recalled in the window, as on the screen.
  EXPECT_EQ(trail_of("4 Enter 5 * Ctrl-t Up Enter"),
            "5.0000\nTrail\n                4\n                5\nMultiply x*y    20.0000\n"
            "From the trail  5.0000\n");
}

// The empty stack's 0 counts as a value: with 1 and 3 there are n = 3 values, their sum is 4 and
// the sum of their squares is 0 + 1 + 9 = 10.
TEST(KeyRun, StatisticsResultsArePrintedBeforeX) {
  const KeyRunResult r = run({{"", "1 Enter 3 S"}}).result;
  // The 46 characters are 19 for the title line, 16 for the n line and 11 for "Sum x  = 4.",
  // newlines included. A longer expected text needs a new count.
  EXPECT_EQ(r.out.substr(0, 46), "Statistics Results\nn      = 3.0000\nSum x  = 4.");
  EXPECT_NE(r.out.find("\nSum x? = 10.0000\n"), std::string::npos) << r.out;
  // The last 21 characters are the 14 of the intercept line and the 7 of "3.0000" with its
  // newline, which proves that X follows the window's text directly.
  EXPECT_EQ(r.out.substr(r.out.size() - 21), "Intercept  =0\n3.0000\n") << r.out;
  EXPECT_EQ(r.status, 0);
}

TEST(KeyRun, SeveralStringsRunInTurnOnTheSameStacks) {
  // The 2, the 3 and the + each come from a different source, so 5 can appear only if the stacks
  // and the number being typed survive the change of source. The rest of the last line from # on
  // is a remark and gives no keys.
  EXPECT_EQ(run({{"-k 1", "2 Enter"}, {"-k 2", "3"}, {"standard input", "+ # sum\n"}}).result.out,
            "5.0000\n");
  // The first string is valid but must not run or print, since the second holds an unknown name.
  // The message names the source it came from, and the column counts within that string: "Enter "
  // takes six, so the name starts at column 7.
  const KeyRunResult bad = run({{"-k 1", "2"}, {"-k 2", "Enter Ctrl-Alt-q"}}).result;
  EXPECT_EQ(bad.err, "velmor: -k 2, line 1, column 7: unknown key name \"Ctrl-Alt-q\"\n");
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.out, "");
  // Keys are numbered across the whole run.
  EXPECT_EQ(run({{"", "1 Enter"}, {"", "0 /"}}).result.err, "velmor: key 4 (/): Division by 0\n");
}

// Lines given one at a time, each seen to be asked for only once the keys before it ran.
struct ScriptLines final : KeyLines {
  // Handed out in this order, without line endings.
  std::vector<std::string> lines;
  Read last = Read::End;  // after the lines
  // Both the index of the next line and the number already taken; it stays 0 when nothing was
  // read.
  std::size_t given = 0;
  // Once the lines are used up, each further call gives last again and leaves line as it was, so
  // asking once too often does no harm.
  Read next(std::string& line) override {
    if (given >= lines.size()) return last;
    line = lines[given++];
    return Read::Line;
  }
  // The reason that the read error row expects after "cannot read standard input: ".
  std::string failure() const override { return "Input/output error"; }
};

TEST(KeyRun, StandardInputIsCheckedAndRunALineAtATime) {
  const struct {
    const char* what;
    std::vector<std::string> lines;
    KeyLines::Read last;
    const char* out;
    const char* err;
    int status;
  } cases[] = {
      {"lines in turn, a dialog taking keys from the next",
       {"2 Enter 0 /", "Enter 3 +"},
       KeyLines::Read::End,
       "3.0000\n",
       "velmor: key 4 (/): Division by 0\n",
       1},
      // The refusal on line 1 was said: that line ran before line 3 was read.
      {"an unknown name stops the run at its line",
       {"Ctrl-z 1", "# nothing", "2 Plus", "3"},
       KeyLines::Read::End,
       "",
       "velmor: key 1 (Ctrl-z): refused\nvelmor: standard input, line 3, column 3: unknown key "
       "name \"Plus\" (+?); the 2 lines before it ran\n",
       2},
      {"a line too long",
       {"1", "2"},
       KeyLines::Read::TooLong,
       "",
       "velmor: standard input, line 3: longer than 65536 bytes; the 2 lines before it ran\n",
       2},
      {"a read error",
       {},
       KeyLines::Read::Failed,
       "",
       "velmor: cannot read standard input: Input/output error\n",
       2},
  };
  for (const auto& c : cases) {
    // Made anew for each row, because given only moves forward.
    ScriptLines input;
    input.lines = c.lines;
    input.last = c.last;
    // The source keeps the address of input, so input must live until run has returned.
    KeySource source{"standard input", "", &input};
    const KeyRunResult r = run({source}).result;
    EXPECT_EQ(r.out, c.out) << c.what;
    EXPECT_EQ(r.err, c.err) << c.what;
    EXPECT_EQ(r.status, c.status) << c.what;
  }
  // A key string of the command line is still read whole: after standard input, its unknown
  // name stops the run before any line is read.
  ScriptLines input;
  input.lines = {"1"};
  const KeyRunResult r = run({{"-k 1", "", &input}, {"-k 2", "Plus"}}).result;
  EXPECT_EQ(input.given, 0u);
  EXPECT_EQ(r.status, 2);
}

// The failure is raised by the reader, so no memory has to be used up. run_keys must turn the
// exception into a result; if it escaped, the test would fail before the checks.
TEST(KeyRun, RunningOutOfMemoryIsSaidWithStatusTwo) {
  const FileReader exhausted = [](const std::string&, std::size_t) -> std::optional<std::string> {
    throw std::bad_alloc();
  };
  const KeyRunResult r = run_keys({{"", "1 Enter 2 +"}}, KeyOutput::X, exhausted);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "velmor: out of memory; the keys could not all run\n");
  EXPECT_EQ(r.status, 2);
}

// Program 3 turns Fahrenheit into Celsius: 21 gives (21 - 32) * 5 / 9 = -6.1111 and 212 gives 180
// * 5 / 9 = 100. What goes wrong inside a program is reported under the Ctrl-p that played it,
// with that key's number in the typed string, as in key 2 for "4 Ctrl-p 5".
TEST(KeyRun, RunsTheProgramsOfTheProgramsFile) {
  const std::string programs =
      "VELMOR.PRG 1\n3: 32 - 5 * 9 /\n4: 1 Esc\n5: 0 / 9\n6: 7 Ctrl-Alt-q\n7: 1 D 2 Enter\n";
  const struct {
    const char* keys;
    const char* out;
    const char* err;
    int status;
  } cases[] = {
      {"21 Ctrl-p 3", "-6.1111\n", "", 0},
      {"212 Ctrl-p 3", "100.0000\n", "", 0},
      // The error stops the play; its box takes the next key typed, and the keys after it run.
      {"4 Ctrl-p 5 Enter 2 +", "2.0000\n", "velmor: key 2 (Ctrl-p): Division by 0\n", 1},
      {"Ctrl-p 4 5", "1.0000\n",
       "velmor: key 1 (Ctrl-p): Esc ends the run; the keys after it did not run\n", 1},
      // The command key is refused wherever it comes from, and nothing is printed.
      {"4 Enter Ctrl-p 7 5", "",
       "velmor: key 3 (Ctrl-p): the command key needs the full screen; it cannot run with -k\n", 2},
  };
  const std::string damaged =
      "velmor: VELMOR.PRG was damaged (line 5: unknown key name \"Ctrl-Alt-q\" at column 6); it "
      "could not be kept as VELMOR.PRG.bad: key mode writes no file\n";
  for (const auto& c : cases) {
    const KeyRunResult r = run({{"", c.keys}}, KeyOutput::X, "", programs).result;
    EXPECT_EQ(r.out, c.out) << c.keys;
    EXPECT_EQ(r.err, damaged + c.err) << c.keys;
    EXPECT_EQ(r.status, c.status) << c.keys;
  }
}

TEST(KeyRun, AProgramFanningOutIntoOthersStopsAtTheCap) {
  // The text comes from a shared helper, and the count below depends on it together with the cap
  // on keys; a change to either moves the number.
  const std::string programs = fanning_out_programs();
  const KeyRunResult r = run({{"", "Ctrl-p 0 Enter"}}, KeyOutput::X, "", programs).result;
  // Of the million keys that ran, 236840 were the + of slot 7; the box took the Enter.
  EXPECT_EQ(r.out, "236840.0000\n");
  // One message for the whole play, under the key that started it, however deep the programs had
  // gone.
  EXPECT_EQ(r.err, "velmor: key 1 (Ctrl-p): Program ran too long\n");
  EXPECT_EQ(r.status, 1);
}

TEST(KeyRun, ReadsOnlyTheSettingsAndTheProgramsAndStartsFromEmptyStacks) {
  // VELMOR.STK is never read, whatever it holds; nothing is written (the platform refuses).
  const RunSeen r = run({{"", "+"}});
  // These two finds also show that names are being noted, without which the missing VELMOR.STK
  // below would prove nothing.
  EXPECT_NE(std::find(r.files_read.begin(), r.files_read.end(), "VELMOR.INI"), r.files_read.end());
  EXPECT_NE(std::find(r.files_read.begin(), r.files_read.end(), "VELMOR.PRG"), r.files_read.end());
  EXPECT_EQ(std::find(r.files_read.begin(), r.files_read.end(), "VELMOR.STK"), r.files_read.end());
  // Adding on empty stacks gives 0 and no error.
  EXPECT_EQ(r.result.out, "0\n");
  // A recording ends within the run: the file is neither read again nor written.
  const RunSeen recorded =
      run({{"", "Ctrl-r 4 5 Enter Ctrl-r"}}, KeyOutput::X, "", "VELMOR.PRG 1\n1: 2\n");
  // The first Ctrl-r takes 4 as the slot, so "5 Enter" is recorded. That the recording is not
  // saved must pass without a message.
  EXPECT_EQ(recorded.result.err, "");
  EXPECT_EQ(recorded.result.status, 0);
  EXPECT_EQ(std::count(recorded.files_read.begin(), recorded.files_read.end(), "VELMOR.PRG"), 1);
  // No keys and no reader are needed, since just the two writing calls are tried.
  BatchPlatform platform({}, nullptr);
  // A returned text that is not empty is the refusal.
  EXPECT_FALSE(platform.write_file("VELMOR.INI", "x").empty());
  EXPECT_FALSE(platform.rename_file("VELMOR.STK", "VELMOR.STK.bad").empty());
}

}  // namespace
}  // namespace velmor
