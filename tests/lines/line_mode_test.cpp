// Line mode: key strings typed against the exact lines they give, on the scripted platform's
// keys and fake clock; and the braille line's 40 cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/asking_keys.h"
#include "engine/key_table.h"
#include "lines/line_run.h"
#include "platform/key_names.h"
#include "support/scripted_platform.h"

namespace velmor {
namespace {

// What line mode writes for the keys (the key language) typed one after the other, Escape
// added at the end; the first line left out.
std::string said_for(ScriptedPlatform& device, const std::string& keys,
                     RunNotices* notices = nullptr) {
  const ParsedKeys parsed = parse_keys(keys);
  EXPECT_FALSE(parsed.error) << keys;
  for (const WrittenKey& k : parsed.keys) device.type(k.code);
  // The Escape that ends the run comes a second later, not typed ahead into a play it would stop.
  device.tick();
  device.type(keys::Escape);
  std::string out;
  run_lines(
      device, [&out](const std::string& bytes) { out += bytes; }, LineOptions{}, "first", notices);
  EXPECT_EQ(out.substr(0, 6), "first\n");
  EXPECT_EQ(device.keys_left(), 0u) << keys;
  return out.substr(6);
}

std::string said_for(const std::string& keys) {
  ScriptedPlatform device;
  return said_for(device, keys);
}

struct Said {
  const char* keys;
  std::string lines;
};

const char* const FormatMenu =
    "Number format\n1. Fixed point\n2. Fixed precision\n3. Scientific notation\n"
    "4. Engineering notation\n5. Hexadecimal\n6. Octal\n7. Binary\n";

TEST(LineMode, KeysSayTheirLines) {
  const std::string menu = FormatMenu;
  const Said table[] = {
      // Typing echoes; the key that ends the number ends its line.
      {"2 Enter 3 +", "2\nNew number: 2.0000\n3\nAdd x+y: 5.0000\n"},
      {"12 Backspace 3 Enter", "12\b \b3\nNew number: 13.0000\n"},
      {"12 y Enter", "12\b \b\b \b-12\nNew number: -12.0000\n"},
      {"1.5e3 Enter", "1.5e3\nNew number: 1500.0000\n"},
      {"2 z", "2\nSquare root x: 1.4142\n"},
      // The same line again: a reader hears each result. A key that shows no description says X.
      {"q Alt-z", "0\n0\n"},
      {"2 Enter 2 Enter", "2\nNew number: 2.0000\n2\nNew number: 2.0000\n"},
      {"i", "Radians mode\n"},
      // I shows the part not shown for two seconds.
      {"3 Alt-r 4 Alt-r I", "3\nImaginary mode\n4\nReal mode\nIMAG: 4.0000 c\n3.0000 c\n"},
      {"2 Enter a", "2\nNew number: 2.0000\nStack Y: 1 entry, x 0\n"},
      {"1 Enter 0 /", "1\nNew number: 1.0000\n0\nError: Division by 0\n"},
      {"5 n 07 Enter", "5\nWhich register(00-99)?\n07\nStore x in reg.: 5.0000\n"},
      {"5 n 0 Backspace 1 Enter", "5\nWhich register(00-99)?\n0\b \b1\nStore x in reg.: 5.0000\n"},
      {"5 n Esc", "5\nWhich register(00-99)?\n\nCancelled\n"},
      {"2 Enter 3 + Ctrl-z", "2\nNew number: 2.0000\n3\nAdd x+y: 5.0000\nUndo: 3.0000\n"},
      {"Ctrl-r 1 2 * Ctrl-r 3 Ctrl-p 1",
       "REC 1: 0\n2\nMultiply x*y: 0\nP1 kept 2 keys: 0\n3\nMultiply x*y: 6.0000\n"},
      // The plot key says the statistics fit: line mode has no cells to plot in.
      {"Ctrl-g", "n = 1   slope = 0   intercept = 0   r = 0\nOne point: no line through it\n"},
      // A key that leaves a number being typed as it was is said, the number echoed again after.
      {"Ctrl-r 1 4 2 Ctrl-r Enter 7", "REC 1: 0\n42\nP1 kept 2 keys: 42\nNew number: 42.0000\n7\n"},
      // A play that takes two seconds (I shows the other part that long) says it works.
      {"Ctrl-r 1 2 * I Ctrl-r 3 Ctrl-p 1",
       "REC 1: 0\n2\nMultiply x*y: 0\nIMAG: 0\nREC 1: 0\nP1 kept 3 keys: 0\n3\nWorking\n"
       "Multiply x*y: 6.0000\n"},
      {"2 Enter 7.5 Enter 41.5 Ctrl-x Ctrl-w Ctrl-o +",
       "2\nNew number: 2.0000\n7.5\nNew number: 7.5000\n41.5\nX: 41.5\n41.5\n"
       "Stack X, 4 entries: 0, 2.0000, 7.5000, 41.5\n41.5\n"
       "Degrees, Fixed point 4 places, Stack X, REAL\n41.5\nAdd x+y: 49.0000\n"},
      // A play's windows answer themselves unsaid.
      {"Ctrl-r 1 F 2 Enter 3 Enter Ctrl-r Ctrl-p 1",
       "REC 1: 0\n" + std::string(FormatMenu) +
           "2\nHow many decimal places (0-20)?\n3\n"
           "Number format\nP1 kept 6 keys: 0\nNumber format: 0\n"},
      {"Ctrl-e s", "Which key?\ns: Sine. S: Statistics. Alt-s: Arc Sine x.\n"},
      {"Ctrl-e Ctrl-z", "Which key?\nCtrl-z: undo.\n"},
      {"1 Enter 2 + Ctrl-t 2 Enter",
       "1\nNew number: 1.0000\n2\nAdd x+y: 3.0000\nTrail, 4 lines\n"
       "1. Run started Thu Jan 1 00:00:00 2026\n2. 1\n3. 2\n4. Add x+y 3.0000\n2\n"
       "From the trail: 1.0000\n"},
      {"1 Enter 2 + Ctrl-t Up Up Enter",
       "1\nNew number: 1.0000\n2\nAdd x+y: 3.0000\nTrail, 4 lines\n"
       "1. Run started Thu Jan 1 00:00:00 2026\n2. 1\n3. 2\n4. Add x+y 3.0000\n3. 2\n2. 1\n"
       "From the trail: 1.0000\n"},
      {"D e c h o Space h i Enter", "Enter DOS command:\necho hi\nExit status 0\nDOS command:\n"},
  };
  for (const Said& s : table) EXPECT_EQ(said_for(s.keys), s.lines) << s.keys;

  // A menu takes its entry's number, or the arrows, each move saying the entry.
  EXPECT_EQ(said_for("F 3 Enter 2 Enter"),
            menu + "3\nHow many decimal places (0-20)?\n2\nNumber format\n");
  EXPECT_EQ(said_for("F Down Down Enter 2 Enter"),
            menu +
                "2. Fixed precision\n3. Scientific notation\nHow many decimal places (0-20)?\n"
                "2\nNumber format\n");
  EXPECT_EQ(said_for("F 9 Enter Esc"), menu + "9\nNumber format\n");
}

TEST(LineMode, ResultsConstantsAndHelpAreTheirLines) {
  {
    ScriptedPlatform device;
    const std::string said = said_for(device, "C Del 3 Enter 5 S Enter");
    EXPECT_EQ(said.substr(0, said.find("3. ")),
              "Clear stack: 0\n0\n3\nNew number: 3.0000\n5\nStatistics Results\n1. n = 2.0000\n"
              "2. Sum x = 8.0000\n");
    EXPECT_NE(said.find("\n7. Mean x = 4.0000\n"), std::string::npos) << said;
    EXPECT_EQ(said.substr(said.rfind("\n", said.size() - 2)), "\nStatistics\n");
  }
  {
    // By group, chosen by a letter and the arrows or by number.
    const auto ends_with = [](const std::string& text, const std::string& end) {
      return text.size() >= end.size() &&
             text.compare(text.size() - end.size(), end.size(), end) == 0;
    };
    const std::string said = said_for("Ctrl-k c Down Enter");
    EXPECT_EQ(said.substr(0, said.find("2. ")),
              "Universal\n1. c, speed of light in vacuum: 299792458 m s^-1\n");
    EXPECT_NE(said.find("\nElectromagnetic\n8. e, elementary charge: 1.602176634e-19 C\n"),
              std::string::npos);
    EXPECT_TRUE(ends_with(said,
                          "\n1. c, speed of light in vacuum: 299792458 m s^-1\n"
                          "2. ?0, vacuum permeability: 1.25663706212(19)e-6 N A^-2\n"
                          "Vacuum permeab.: 1.257e-006\n"))
        << said;
    EXPECT_TRUE(ends_with(said_for("Ctrl-k 3 Enter"), "\n3\nVacuum permitt.: 8.854e-012\n"));
  }
  {
    // Help is a page at a time; PgDn turns it, another key closes it.
    const std::string said = said_for("F1 PgDn x");
    const std::size_t first = said.find("\nPage 1 of ");
    const std::size_t second = said.find("\nPage 2 of ");
    ASSERT_NE(first, std::string::npos) << said;
    ASSERT_NE(second, std::string::npos) << said;
    EXPECT_LT(first, second);
    EXPECT_EQ(said.find("\nPage 3 of "), std::string::npos);
    EXPECT_EQ(said.substr(said.rfind("any other key closes\n")), "any other key closes\n0\n");
  }
}

// A recording ended in line mode is saved under the file's lock, so that two runs never write
// over each other's change; a lock another run holds keeps the file as it was.
TEST(LineMode, ARecordingIsSavedUnderTheProgramFilesLock) {
  {
    ScriptedPlatform device;
    said_for(device, "Ctrl-r 1 2 * Ctrl-r");
    const std::vector<std::string>& calls = device.file_calls;
    const auto lock = std::find(calls.begin(), calls.end(), "lock VELMOR.PRG");
    ASSERT_NE(lock, calls.end());
    EXPECT_EQ(std::vector<std::string>(lock, std::min(lock + 4, calls.end())),
              (std::vector<std::string>{"lock VELMOR.PRG", "read VELMOR.PRG", "write VELMOR.PRG",
                                        "unlock VELMOR.PRG"}));
  }
  {
    ScriptedPlatform device;
    device.lock_failure = "another run of the program holds its lock";
    RunNotices notices;
    said_for(device, "Ctrl-r 1 2 * Ctrl-r", &notices);
    EXPECT_EQ(device.files.count("VELMOR.PRG"), 0u);
    EXPECT_EQ(notices.of("VELMOR.PRG").not_saved, device.lock_failure);
  }
}

// A key typed on reading a command's status goes to the calculator: the terminal is the
// calculator's again before the status is said (the shell's end flushes what came before).
TEST(LineMode, ACommandsStatusIsSaidOnceTheTerminalIsTheCalculatorsAgain) {
  ScriptedPlatform device;
  device.shell_status = 3;
  std::string out;
  device.on_end_shell = [&out] { out += "(terminal handed back)\n"; };
  for (const WrittenKey& k : parse_keys("D e x i t Space 3 Enter").keys) device.type(k.code);
  device.tick();
  device.type(keys::Escape);
  run_lines(
      device, [&out](const std::string& bytes) { out += bytes; }, LineOptions{}, "first", nullptr);
  EXPECT_NE(out.find("exit 3\n(terminal handed back)\nExit status 3\n"), std::string::npos) << out;
}

// A braille display shows 40 cells: every operation key's line fits them, with X of 16
// characters (the stack window's width).
TEST(LineMode, EveryOperationKeysLineFitsABrailleLine) {
  const std::string x(16, '8');
  for (std::size_t i = 0; i < OperationKeyCount; ++i) {
    const KeyRow& row = KeyTable[i];
    std::string description(row.description);
    while (!description.empty() && description.back() == ' ') description.pop_back();
    const std::string line = said_change(description, x, row.trail == TrailValue::None);
    EXPECT_LE(line.size(), 40u) << key_name(row.key).value_or("?") << ": " << line;
  }
  EXPECT_EQ(said_change("Add x+y", "41.5000", false), "Add x+y: 41.5000");
  EXPECT_EQ(said_change("Radians mode", "0", true), "Radians mode");
  EXPECT_EQ(said_change("", "0", false), "0");
}

}  // namespace
}  // namespace velmor
