// VELMOR.PRG as text: every key written reads back as itself, and a damaged line is named while
// the other slots load.
#include <gtest/gtest.h>

#include <string>

#include "platform/key_names.h"
#include "settings/program_file.h"
#include "support/program_keys.h"

namespace velmor {
namespace {

// Turns program slots into text and back, and feeds hand-written texts to the reader. The written
// text must give the same keys again, even where key names and single characters look alike. For
// damaged input the reader has to report the first bad line and its problem while still filling
// the slots whose lines are sound. The last test reads the same words under both format versions,
// since the first line decides what they mean.
TEST(ProgramFile, WhatIsWrittenReadsBackAsTheSameKeys) {
  ProgramSlotKeys slots;
  slots[0] = keys_of("32 - 5 * 9 /");
  // Keys whose written forms are easily confused: "#" starts a comment, Shift letters are
  // capitals, digits, points and e run together, and the named keys with modifiers.
  slots[3] = {'#',          'E',          'e',         '1',         '.',
              '5',          'e',          '3',         keys::Enter, ' ',
              keys::Escape, keys::F1,     keys::CtrlP, '3',         keys::AltShiftA,
              keys::Ctrl5,  keys::Delete, 'y'};
  // A slot filled to its limit must pass, so the bound is inclusive.
  slots[9] = ProgramKeys(ProgramMaxKeys, 'Z');
  const std::string text = program_file_text(slots);
  // The first line takes 13 characters with its newline, so searching from index 13 finds the end
  // of the second line.
  EXPECT_EQ(text.substr(0, text.find('\n', 13) + 1), "VELMOR.PRG 2\n0: 32 - 5 * 9 /\n");

  const ProgramFileReading read = read_program_file(text);
  EXPECT_FALSE(read.damaged) << read.problem;
  EXPECT_EQ(read.slots, slots);
  // Empty slots get no line of their own, so all that is left is the first line.
  EXPECT_EQ(program_file_text(ProgramSlotKeys{}), "VELMOR.PRG 2\n");
}

TEST(ProgramFile, ADamagedLineIsNamedAndTheOtherSlotsLoad) {
  // One key more or less decides the case: ProgramMaxKeys keys load, and one more makes the line
  // damaged.
  const std::string longest = "5: " + std::string(ProgramMaxKeys, 'Z') + "\n";
  const std::string too_long = "5: " + std::string(ProgramMaxKeys + 1, 'Z') + "\n";
  const struct {
    const char* name;
    std::string text;
    int line;  // 0: whole
    std::string problem;
    bool slot_5;  // slot 5 loads
  } cases[] = {
      {"CR LF lines, blanks, comments and an empty slot",
       "VELMOR.PRG 1\r\n\r\n# Fahrenheit to Celsius\r\n  1: 2 *  # double\r\n7:\r\n" + longest, 0,
       "", true},
      {"an empty file holds no programs", "", 0, "", false},
      {"a key name that names no key", "VELMOR.PRG 1\n1: 2 *\n2: 3 Ctrl-Alt-q +\n" + longest, 3,
       "unknown key name \"Ctrl-Alt-q\" at column 6", true},
      {"no slot number", "VELMOR.PRG 1\n1: 2 *\n" + longest + "x: 4\n12: 4\n", 4,
       "not a line of the form \"N: keys\" with N from 0 to 9; 1 more line could not be read",
       true},
      {"a slot given twice keeps the first", "VELMOR.PRG 1\n" + longest + "1: 2 *\n5: 6\n", 4,
       "program 5 is given twice", true},
      {"more keys than a slot holds", "VELMOR.PRG 1\n1: 2 *\n" + too_long, 3, "more than 4096 keys",
       false},
      {"another format loads nothing", "VELMOR.PRG 3\n1: 2 *\n" + longest, 1,
       "the first line is not \"VELMOR.PRG 2\"", false},
      {"a word that is no key name nor a number", "VELMOR.PRG 2\n1: 2 *\n5: 1 Plus\n", 3,
       "unknown key name \"Plus\" (+?) at column 6", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ProgramFileReading read = read_program_file(c.text);
    EXPECT_EQ(read.damaged, c.line != 0);
    EXPECT_EQ(read.damaged_line, c.line);
    EXPECT_EQ(read.problem, c.problem);
    // A slot loads whole or stays empty; a line with too many keys is not cut to the limit.
    EXPECT_EQ(read.slots[5].size(), c.slot_5 ? ProgramMaxKeys : 0u);
    // Slot 1 is sound in every case that has it, so it is missing only when the first line is
    // refused or the text is empty.
    const bool other_slots = c.line != 1 && !c.text.empty();
    EXPECT_EQ(read.slots[1], other_slots ? keys_of("2 *") : ProgramKeys{});
  }
}

TEST(ProgramFile, AFileOfTheFirstVersionKeepsTheMeaningOfItsWords) {
  const std::string keys = "-40 Return 1.5e-3 ff\n";
  const ProgramFileReading first = read_program_file("VELMOR.PRG 1\n1: " + keys);
  EXPECT_FALSE(first.damaged) << first.problem;
  // In version 1 a word that is not a key name stands for its characters, so Return is six letters
  // and each minus is the - key.
  EXPECT_EQ(first.slots[1], (ProgramKeys{'-', '4', '0', 'R', 'e', 't', 'u', 'r', 'n', '1', '.', '5',
                                         'e', '-', '3', 'f', 'f'}));
  const ProgramFileReading second = read_program_file("VELMOR.PRG 2\n1: " + keys);
  EXPECT_FALSE(second.damaged) << second.problem;
  // In version 2 Return is the Enter key and a signed number is typed as digits followed by y: -40
  // becomes 4 0 y, and the exponent -3 becomes 3 y.
  EXPECT_EQ(second.slots[1],
            (ProgramKeys{'4', '0', 'y', keys::Enter, '1', '.', '5', 'e', '3', 'y', 'f', 'f'}));
  // What was read is written in the version of today, and reads back the same.
  const std::string text = program_file_text(first.slots);
  // The hard part is the run of letters R e t u r n: written as one word in version 2, it would
  // come back as Enter.
  EXPECT_EQ(read_program_file(text).slots, first.slots) << text;
}

}  // namespace
}  // namespace velmor
