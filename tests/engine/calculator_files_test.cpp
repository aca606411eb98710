// The stacks kept between runs: written at exit, brought back and drawn at start, a damaged file
// set aside with what came before the damage, --fresh, and undo from the restored state.
#include <fnmatch.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/calculator_files.h"
#include "engine/main_loop.h"
#include "engine/trail_recording.h"
#include "numtext/number_format.h"
#include "platform/key_names.h"
#include "screen/screen_probe.h"
#include "settings/program_file.h"
#include "settings/settings_file.h"
#include "settings/stack_file.h"
#include "settings/trail_file.h"
#include "state/trail.h"
#include "support/calc_fixture.h"
#include "support/scripted_platform.h"

namespace velmor::testing {
namespace {

// Bit for bit, except that any NaN matches a NaN of the same sign.
bool same_double(double a, double b) {
  if (std::isnan(a) || std::isnan(b))
    return std::isnan(a) && std::isnan(b) && std::signbit(a) == std::signbit(b);
  return bits(a) == bits(b);
}
bool same(const Complex& a, const Complex& b) {
  return same_double(a.re, b.re) && same_double(a.im, b.im);
}

// Everything the file keeps, compared between two calculators.
void expect_same_memory(const Calculator& got, const Calculator& want) {
  EXPECT_EQ(got.stacks.current(), want.stacks.current());
  EXPECT_EQ(got.run.imaginary_mode, want.run.imaginary_mode);
  EXPECT_TRUE(same(got.last_x, want.last_x)) << got.last_x.re << " " << got.last_x.im;
  for (int k = 0; k < StackCount; ++k) {
    ASSERT_EQ(got.stacks.top_of(k), want.stacks.top_of(k)) << "stack " << k;
    for (int i = 0; i <= got.stacks.stack_max(); ++i)
      EXPECT_TRUE(same(got.stacks.entry_of(k, i), want.stacks.entry_of(k, i)))
          << "stack " << k << " entry " << i;
  }
  for (std::size_t r = 0; r < got.registers.size(); ++r)
    EXPECT_TRUE(same(got.registers[r], want.registers[r])) << "register " << r;
}

bool in_description(int row, int column) { return row == 17 && column >= 46 && column <= 60; }

// The cells that differ between two screens, the description line left out.
std::vector<std::string> differences_outside_description(const TextScreen& a, const TextScreen& b) {
  std::vector<std::string> out;
  for (int r = 0; r < ScreenRows; ++r)
    for (int c = 0; c < ScreenColumns; ++c)
      if (!in_description(r, c) && !(a.at(r, c) == b.at(r, c)))
        out.push_back("(" + std::to_string(r) + "," + std::to_string(c) + ")");
  return out;
}

// Stack 0 holds 3, 2, 1 (X first), stack 1 holds 5, 4; register 7 holds (8, 9); last x is 6.
StackFileContents known_contents() {
  StackFileContents contents;
  contents.stacks[0] = {{3, 0}, {2, 0}, {1, 0}};
  contents.stacks[1] = {{5, 0}, {4, 0}};
  contents.registers[7] = {8, 9};
  contents.last_x = {6, 0};
  return contents;
}

class ContinuousMemoryTest : public CalcTest {
 protected:
  void SetUp() override {}  // each test puts its files in place, then starts
};

TEST_F(ContinuousMemoryTest, WhatARunLeavesComesBackAndIsDrawnAsItWasShown) {
  start();
  // Stack 0: 1 Enter 2 Enter 3 +, then (4, 5) typed as a complex number and stored in 99; then
  // stack 1 gets 7, the run ends on stack 1 in imaginary mode.
  type("1");
  press(keys::Enter);
  type("2");
  press(keys::Enter);
  type("3");
  press('+');
  type("4");
  press(keys::alt(19));
  type("5");
  answer("99");
  press('n');
  press(keys::alt(19));
  press(keys::CtrlA);
  type("7");
  press(keys::Enter);
  press(keys::alt(19));
  const RunNotices notices = shut_down(*calc);
  EXPECT_EQ(notices.of(StackFileName).not_saved, "");
  EXPECT_EQ(notices.of(StackFileName).damaged, "");
  ASSERT_EQ(platform.files.count(StackFileName), 1u);

  ScriptedPlatform next;
  next.files[StackFileName] = platform.files[StackFileName];
  auto again = start_calculator(next);
  expect_same_memory(*again, *calc);
  EXPECT_EQ(again->stacks.current(), 1);
  EXPECT_TRUE(again->run.imaginary_mode);
  EXPECT_TRUE(same(again->registers[99], Complex{4, 5}));
  EXPECT_EQ(again->stacks.top_of(0), 3);  // (4, 5), 5, 1, 0
  // Stack window, header, mode and X in big digits as the last key left them.
  EXPECT_EQ(differences_outside_description(again->screen, calc->screen),
            std::vector<std::string>{});
}

TEST_F(ContinuousMemoryTest, TheNextKeyWorksOnTheRestoredX) {
  platform.files[StackFileName] = stack_file_text(known_contents());
  start();
  press('+');  // 3 + 2
  EXPECT_EQ(X().re, 5);
  EXPECT_EQ(Y().re, 1);
  type("4");  // a new number lifts the stack as after any key
  press('q');
  EXPECT_EQ(X().re, 4);
  EXPECT_EQ(Y().re, 5);
}

TEST_F(ContinuousMemoryTest, EntriesAboveStackMaxAreDroppedAndTheFileWrittenShorter) {
  StackFileContents contents = known_contents();
  contents.stacks[2].clear();
  for (int i = 0; i < 10; ++i) contents.stacks[2].push_back({static_cast<double>(i), 0});
  platform.files["VELMOR.INI"] = "stack_max 4";
  platform.files[StackFileName] = stack_file_text(contents);
  start();
  EXPECT_EQ(calc->stacks.top_of(0), 2);
  ASSERT_EQ(calc->stacks.top_of(2), 4);
  for (int i = 0; i <= 4; ++i) EXPECT_EQ(calc->stacks.entry_of(2, i).re, i);
  EXPECT_TRUE(calc->damaged_files.empty());

  EXPECT_EQ(write_calculator_file(*calc, StacksFile), "");
  const StackFileReading written = read_stack_file(platform.files[StackFileName], MaxStackMax);
  EXPECT_FALSE(written.damaged);
  EXPECT_EQ(written.contents.stacks[2].size(), 5u);
}

// The text of what a calculator holds, for comparing whole states.
std::string memory_text(const Calculator& calc) {
  return stack_file_text(
      stack_file_contents(calc.stacks, calc.registers, calc.last_x, calc.run.imaginary_mode));
}

TEST_F(ContinuousMemoryTest, ADamagedFileIsKeptAsBadAndTheRunStartsWithWhatCameBefore) {
  const std::string whole = stack_file_text(known_contents());
  const auto line_after = [](const std::string& text) {
    return std::to_string(std::count(text.begin(), text.end(), '\n') + 1);
  };
  // Cut just after the X of stack 1: stack 0 is whole, stack 1 keeps its X only.
  const std::string x_of_stack_1 = "stack 1 top 1\nentry 0 5 0\n";
  const std::string cut = whole.substr(0, whole.find(x_of_stack_1) + x_of_stack_1.size());
  StackFileContents before_cut = known_contents();
  before_cut.stacks[1] = {{5, 0}};
  before_cut.registers[7] = ZeroValue;
  std::mt19937 generator(14);
  std::string random_bytes;
  for (int i = 0; i < 4000; ++i) random_bytes.push_back(static_cast<char>(generator()));

  struct Case {
    const char* name;
    std::string text;
    std::string damage;  // between "damaged (" and ")"; only its start when it ends in ": "
    std::string started_with;
  };
  const std::string empty = stack_file_text(StackFileContents{});
  const Case cases[] = {
      {"cut off inside a stack", cut,
       "line " + line_after(cut) + ": the file ends before every entry of the stack",
       stack_file_text(before_cut)},
      {"a wrong first line", "VELMOR.STK 9\n" + whole.substr(whole.find('\n') + 1),
       "line 1: the first line is not \"VELMOR.STK 1\"", empty},
      {"random bytes", random_bytes, "line 1: ", empty},
      // Its whole lines within the limit are read; the file is larger than that.
      {"a whole file, then more than its limit", whole + std::string(StackFileReadLimit, '#'),
       "line " + line_after(whole) + ": the file is larger than " +
           std::to_string(StackFileReadLimit) + " bytes",
       whole},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedPlatform own;
    own.files[StackFileName] = c.text;
    own.files["VELMOR.STK.bad"] = "an older damaged file";
    const auto started = start_calculator(own);
    EXPECT_EQ(memory_text(*started), c.started_with);
    EXPECT_EQ(own.files["VELMOR.STK.bad"], c.text) << "not kept whole";
    EXPECT_EQ(own.files.count(StackFileName), 0u);

    const RunNotices notices = shut_down(*started);
    const std::string prefix = "VELMOR.STK was damaged (";
    const std::string suffix = "); kept as VELMOR.STK.bad";
    if (c.damage.ends_with(": ")) {
      EXPECT_EQ(notices.of(StackFileName).damaged.rfind(prefix + c.damage, 0), 0u)
          << notices.of(StackFileName).damaged;
      EXPECT_TRUE(notices.of(StackFileName).damaged.ends_with(suffix))
          << notices.of(StackFileName).damaged;
    } else {
      EXPECT_EQ(notices.of(StackFileName).damaged, prefix + c.damage + suffix);
    }
    EXPECT_EQ(notices.of(StackFileName).not_saved, "");
    EXPECT_EQ(own.files[StackFileName], c.started_with) << "the new file holds what the run had";
  }
}

// The limit falls inside a value: the whole lines before it are read, the cut one is not, and
// the file is kept whole as NAME.bad.
TEST(CalculatorFileLimits, AFileLargerThanItsLimitIsDamagedWhereTheLimitFalls) {
  // Lines of filler up to exactly `size` bytes, the last padded with blanks.
  const auto filler = [](std::string text, std::size_t size, const std::string& line) {
    while (text.size() + line.size() + 16 < size) text += line;
    text += std::string(size - text.size() - 1, ' ') + "\n";
    return text;
  };
  const auto lines_in = [](const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  };
  struct Case {
    const CalculatorFile* file;
    std::string before;  // whole lines up to where the cut line begins
    std::string cut;     // the line the limit falls inside, then more
    std::function<void(const Calculator&)> check;
  };
  const std::size_t ini = SettingsFile.read_limit, trl = TrailFile.read_limit;
  const std::size_t prg = ProgramsFile.read_limit;
  const Case cases[] = {
      // "signif 1" is within the limit, its "2" past it.
      {&SettingsFile, filler("stack_max 5\n", ini - 8, "filler 1\n"), "signif 12\nx 1\n",
       [](const Calculator& c) {
         EXPECT_EQ(c.settings.signif, 4);
         EXPECT_EQ(c.settings.stack_max, 5);
       }},
      // "165534" cut after "16".
      {&TrailFile, filler("VELMOR.TRL 1\nUndo\t7\n", trl - 14, "Undo\n"),
       "From the trail 165534\t165534\n",
       [](const Calculator& c) {
         ASSERT_EQ(c.trail.size(), TrailLimit);
         for (std::size_t i = 0; i < c.trail.size(); ++i)
           EXPECT_EQ(c.trail[i].text.find("From the trail"), std::string::npos) << i;
       }},
      // Slot 0, comments, and slot 1 past the limit.
      {&ProgramsFile, filler("VELMOR.PRG 1\n0: 1 Enter\n", prg - 3, "# a comment line\n"),
       "1: 2 Enter\n",
       [](const Calculator& c) {
         EXPECT_EQ(c.programs.slots[0].size(), 2u);
         EXPECT_TRUE(c.programs.slots[1].empty());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file->name);
    const std::string text = c.before + c.cut;
    ASSERT_GT(text.size(), c.file->read_limit);
    ScriptedPlatform own;
    own.files[c.file->name] = text;
    const auto started = start_calculator(own);
    c.check(*started);
    EXPECT_EQ(own.files[std::string(c.file->name) + ".bad"], text) << "not kept whole";
    const RunNotices notices = shut_down(*started);
    EXPECT_EQ(notices.of(c.file->name).damaged,
              std::string(c.file->name) + " was damaged (line " +
                  std::to_string(lines_in(c.before) + 1) + ": the file is larger than " +
                  std::to_string(c.file->read_limit) + " bytes); kept as " + c.file->name + ".bad");
    EXPECT_EQ(own.files[std::string(c.file->name) + ".bad"], text) << "written over";
  }

  // Damage before the limit is said first, and the limit after it.
  ScriptedPlatform own;
  const std::string damaged_early =
      filler("VELMOR.PRG 1\n0: Ctrl-Alt-q\n", prg - 3, "# a comment line\n") + "1: 2 Enter\n";
  own.files[ProgramFileName] = damaged_early;
  const RunNotices notices = shut_down(*start_calculator(own));
  EXPECT_EQ(notices.of(ProgramFileName).damaged,
            "VELMOR.PRG was damaged (line 2: unknown key name \"Ctrl-Alt-q\" at column 4; the file "
            "is larger than 2097152 bytes, from line " +
                std::to_string(lines_in(damaged_early)) + " on); kept as VELMOR.PRG.bad");
}

// Every writer's largest file takes at most half its read limit and reads back whole: full
// stacks at the largest stack_max, ten programs of the most keys of the longest name, a thousand
// trail lines of the longest kind.
TEST(CalculatorFileLimits, TheLargestFileEachWriterMakesReadsBackWithRoomToSpare) {
  ScriptedPlatform platform;
  platform.files[SettingsFileName] = "stack_max " + std::to_string(MaxStackMax);
  auto calc = start_calculator(platform);
  ASSERT_EQ(calc->stacks.stack_max(), MaxStackMax);

  // The doubles whose shortest exact text is longest.
  const Complex longest{-2.2250738585072014e-308, -1.7976931348623157e308};
  StackFileContents full;
  for (auto& stack : full.stacks) stack.assign(MaxStackMax + 1, longest);
  full.registers.fill(longest);
  full.last_x = longest;
  platform.files[StackFileName] = stack_file_text(full);

  KeyCode longest_key = 0;
  for (int k = 0; k < 0x10000; ++k) {
    const auto code = static_cast<KeyCode>(k);
    if (key_name(code) && key_name(code)->size() > key_name(longest_key).value_or("").size())
      longest_key = code;
  }
  for (ProgramKeys& slot : calc->programs.slots) slot.assign(ProgramMaxKeys, longest_key);
  platform.files[ProgramFileName] = ProgramsFile.text(*calc);

  // The longest line a trail shows: the deepest play, the longest what (a pasted number's),
  // the value in the format and places whose text is longest, named stack W.
  TrailEntry deepest;
  deepest.what = std::string(TrailLongestPastedText, '8');
  deepest.has_value = true;
  deepest.stack = 3;
  std::size_t longest_line = 0;
  for (const double v : {longest.re, longest.im, -4294967289.0, -0.12345678901234568})
    for (int format = 0; format <= Binary + 1; ++format)
      for (int places = 0; places <= 20; ++places) {
        TrailEntry e = deepest;
        e.value = {v, v};
        e.number_format = static_cast<std::int16_t>(format);
        e.places = static_cast<std::int16_t>(places);
        calc->trail.clear();
        calc->trail.add(e);
        const std::size_t size = TrailFile.text(*calc).size();
        if (size > longest_line) longest_line = size, deepest = e;
      }
  calc->trail.clear();
  for (std::size_t depth = 0; depth < PlayDepthLimit; ++depth) calc->trail.begin_play(0);
  while (calc->trail.size() < TrailLimit) calc->trail.add(deepest);
  platform.files[TrailFileName] = TrailFile.text(*calc);
  EXPECT_LE(trail_line_text(calc->trail[TrailLimit - 1]).size() + 2 * 25, TrailFileLongestLine / 2);
  const std::vector<std::string> trail_written = trail_lines(*calc);
  platform.files[SettingsFileName] = SettingsFile.text(*calc);

  for (const CalculatorFile* file : CalculatorFiles) {
    SCOPED_TRACE(file->name);
    EXPECT_LE(platform.files[file->name].size(), file->read_limit / 2);
  }
  const std::map<std::string, std::string> written = platform.files;
  auto again = start_calculator(platform);
  EXPECT_TRUE(again->damaged_files.empty()) << again->damaged_files.front().said;
  EXPECT_EQ(memory_text(*again), stack_file_text(full));
  EXPECT_EQ(again->programs.slots, calc->programs.slots);
  EXPECT_EQ(trail_lines(*again), trail_written);
  for (const CalculatorFile* file : CalculatorFiles)
    EXPECT_EQ(file->text(*again), written.at(file->name)) << file->name;
}

TEST_F(ContinuousMemoryTest, ADamagedFileThatCannotBeSetAsideIsNeverWrittenOver) {
  platform.files[StackFileName] = "not a stacks file\n";
  platform.rename_failure = "VELMOR.STK.bad is there and is not a regular file";
  platform.type_text("12");
  platform.type(keys::Escape);
  RunNotices notices;
  EXPECT_EQ(run_calculator(platform, &notices), 0);
  // Said at start too, in a box the first key closes.
  EXPECT_EQ(platform.messages, std::vector<std::string>{"VELMOR.STK damaged: left as it was"});
  EXPECT_EQ(
      notices.of(StackFileName).damaged,
      "VELMOR.STK was damaged (line 1: the first line is not \"VELMOR.STK 1\"); it could not be "
      "kept as VELMOR.STK.bad: VELMOR.STK.bad is there and is not a regular file");
  EXPECT_EQ(notices.of(StackFileName).not_saved, "the damaged file there was left as it was");
  EXPECT_EQ(platform.files[StackFileName], "not a stacks file\n");
  EXPECT_EQ(platform.files.count("VELMOR.STK.bad"), 0u);
  EXPECT_EQ(notices.of(SettingsFileName).not_saved, "");
}

TEST_F(ContinuousMemoryTest, AStacksFileThatCannotBeWrittenIsReported) {
  start();
  type("5");
  press(keys::Enter);
  platform.write_failure = "No space left on device";
  EXPECT_EQ(shut_down(*calc).of(StackFileName).not_saved, "No space left on device");
  EXPECT_EQ(platform.files.count(StackFileName), 0u);
}

TEST_F(ContinuousMemoryTest, FreshStartsAsAFirstRunAndStillWritesTheFile) {
  ScriptedPlatform first_run;
  const auto empty = start_calculator(first_run);

  platform.files[StackFileName] = stack_file_text(known_contents());
  calc = start_calculator(platform, StartOptions{true});
  expect_same_memory(*calc, *empty);
  EXPECT_TRUE(std::isnan(calc->last_x.re));
  EXPECT_EQ(snapshot(calc->screen), snapshot(empty->screen));

  // The saved stacks are kept whole under the old name before anything else happens.
  EXPECT_EQ(platform.files["VELMOR.STK.old"], stack_file_text(known_contents()));
  EXPECT_EQ(platform.files.count(StackFileName), 0u);

  type("42");
  press(keys::Enter);
  const FileNotice stacks = shut_down(*calc).of(StackFileName);
  EXPECT_EQ(stacks.not_saved, "");
  EXPECT_EQ(stacks.kept_old, "--fresh: the stacks saved before were kept as VELMOR.STK.old");
  const StackFileReading written = read_stack_file(platform.files[StackFileName], MaxStackMax);
  ASSERT_FALSE(written.damaged);
  ASSERT_EQ(written.contents.stacks[0].size(), 3u);  // 42 typed over X lifts, Enter lifts again
  EXPECT_EQ(written.contents.stacks[0][0].re, 42);
  EXPECT_EQ(written.contents.stacks[1].size(), 1u);
  EXPECT_TRUE(same(written.contents.registers[7], ZeroValue));
}

TEST_F(ContinuousMemoryTest, FreshKeepsAFileItCannotSetAsideAndSaysNothingWithoutOne) {
  // Nothing to keep: nothing is said, and the run's file is written.
  calc = start_calculator(platform, StartOptions{true});
  FileNotice stacks = shut_down(*calc).of(StackFileName);
  EXPECT_EQ(stacks.kept_old, "");
  EXPECT_EQ(platform.files.count("VELMOR.STK.old"), 0u);
  EXPECT_EQ(platform.files.count(StackFileName), 1u);

  // One that cannot be renamed is never written over by the fresh run.
  const std::string saved = stack_file_text(known_contents());
  platform.files[StackFileName] = saved;
  platform.rename_failure = "it is a symbolic link";
  calc = start_calculator(platform, StartOptions{true});
  type("42");
  press(keys::Enter);
  stacks = shut_down(*calc).of(StackFileName);
  EXPECT_EQ(platform.files[StackFileName], saved);
  EXPECT_EQ(stacks.not_saved, "");
  EXPECT_EQ(stacks.kept_old,
            "--fresh: VELMOR.STK could not be kept as VELMOR.STK.old (it is a symbolic link), so "
            "it was left as it was and the stacks were not saved");
}

TEST_F(ContinuousMemoryTest, UndoStartsFromTheRestoredState) {
  platform.files[StackFileName] = stack_file_text(known_contents());
  start();
  const auto before = snapshot(calc->screen);
  press(keys::CtrlZ);
  EXPECT_EQ(platform.tones.size(), 1u) << "nothing to undo right after start";
  EXPECT_EQ(top(), 2);
  EXPECT_EQ(X().re, 3);
  EXPECT_EQ(snapshot(calc->screen), before);

  press('+');
  press(keys::CtrlZ);
  EXPECT_EQ(top(), 2);
  EXPECT_EQ(X().re, 3);
  EXPECT_EQ(Y().re, 2);
  press(keys::CtrlZ);
  EXPECT_EQ(platform.tones.size(), 2u);
  EXPECT_EQ(X().re, 3);
}

// A run in a checkout leaves no file that git would offer to add: every file of the table, its
// .old and .bad copies and the temporary file it is written through.
TEST(CalculatorFileNames, TheCheckoutIgnoresEveryFileARunLeaves) {
  std::ifstream file(std::string(VELMOR_SOURCE_DIR) + "/.gitignore");
  ASSERT_TRUE(file);
  std::vector<std::string> patterns;
  for (std::string line; std::getline(file, line);)
    if (!line.empty() && line[0] != '#') patterns.push_back(line);
  const auto ignored = [&](const std::string& name) {
    return std::any_of(patterns.begin(), patterns.end(), [&](const std::string& p) {
      return fnmatch(p.c_str(), name.c_str(), FNM_PERIOD) == 0;
    });
  };
  for (const CalculatorFile* f : CalculatorFiles) {
    const std::string name = f->name;
    for (const std::string& left : {name, name + ".old", name + ".bad", "." + name + ".a1B2c3"})
      EXPECT_TRUE(ignored(left)) << left;
  }
  EXPECT_FALSE(ignored("README.md"));
}

}  // namespace
}  // namespace velmor::testing
