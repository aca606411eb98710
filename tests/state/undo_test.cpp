// Undo and redo of whole keys: arithmetic, rotation, registers, stacks, format, typing.
#include "support/calc_fixture.h"

#include "state/undo.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace velmor::testing {
namespace {

using UndoTest = CalcTest;

TEST_F(UndoTest, UndoAfterAddBringsBackBothOperands) {
  type("3");
  press(keys::Enter);
  type("4");
  press('+');
  EXPECT_EQ(X().re, 7);
  press(keys::CtrlZ);
  EXPECT_EQ(X().re, 4);
  EXPECT_EQ(Y().re, 3);
  EXPECT_EQ(screen_text(17, 46, 15), "Undo           ");
  press(keys::CtrlZ);  // before the 4 was typed
  EXPECT_EQ(X().re, 3);
  EXPECT_EQ(Y().re, 3);
  press(keys::CtrlY);
  press(keys::CtrlY);
  EXPECT_EQ(X().re, 7);
  EXPECT_EQ(top(), 1);
  EXPECT_EQ(screen_text(17, 46, 15), "Redo           ");
}

TEST_F(UndoTest, UndoBringsBackLastXAndRedoIsRefusedWhileTyping) {
  type("3");
  press(keys::Enter);
  type("4");
  press('+');
  press(keys::CtrlZ);
  EXPECT_EQ(calc->last_x.re, 3);  // as it was after Enter, not the 4 that + saved
  press('b');
  EXPECT_EQ(X().re, 3);

  // Redo while typing would throw away the number: a tone, and the 5 stays.
  press(keys::CtrlZ);  // b undone: there is a level to redo
  type("5");
  press(keys::CtrlY);
  EXPECT_EQ(platform.tones.size(), 1u);
  EXPECT_FALSE(calc->entry.new_number);
  EXPECT_EQ(screen_text(23, 63, 2), " 5");
  press(keys::Enter);
  EXPECT_EQ(X().re, 5);
}

TEST_F(UndoTest, AGroupOfKeysUndoesAndRedoesAsOneLevel) {
  type("2");
  press(keys::Enter);
  const std::size_t levels = calc->history->undo_levels();
  UndoHistory& history = *calc->history;
  history.begin_group(*calc);
  type("3");
  press('+');
  history.begin_group(*calc);  // an inner group is part of the outer one
  press('Z');
  press(keys::CtrlZ);  // undo inside the group works key by key
  EXPECT_EQ(X().re, 5);
  press('Z');
  history.end_group(*calc);
  EXPECT_TRUE(history.in_group());
  history.end_group(*calc);
  EXPECT_FALSE(history.in_group());
  EXPECT_EQ(X().re, 25);
  EXPECT_EQ(history.undo_levels(), levels + 1);

  press(keys::CtrlZ);
  EXPECT_EQ(X().re, 2);
  EXPECT_EQ(Y().re, 2);
  EXPECT_EQ(top(), 2);
  press(keys::CtrlY);
  EXPECT_EQ(X().re, 25);
  EXPECT_EQ(top(), 1);

  // A group that changes nothing adds no level and keeps what could be redone.
  press(keys::CtrlZ);
  history.begin_group(*calc);
  press('q');
  history.end_group(*calc);
  EXPECT_EQ(history.undo_levels(), levels);
  press(keys::CtrlY);
  EXPECT_EQ(X().re, 25);
  EXPECT_TRUE(platform.tones.empty());
}

TEST_F(UndoTest, ANumberAGroupLeavesBeingTypedIsOneLevelWithIt) {
  type("7");
  press(keys::Enter);
  UndoHistory& history = *calc->history;
  const std::size_t levels = history.undo_levels();
  history.begin_group(*calc);
  press('Z');
  type("12");
  history.end_group(*calc);
  EXPECT_EQ(history.undo_levels(), levels);
  press(keys::CtrlZ);  // abandons the number and the group's square with it
  EXPECT_EQ(X().re, 7);
  EXPECT_EQ(top(), 2);
  EXPECT_TRUE(calc->entry.new_number);

  history.begin_group(*calc);
  press('Z');
  type("12");
  history.end_group(*calc);
  press('+');  // the number commits with the group: one level, then the add
  EXPECT_EQ(X().re, 61);
  EXPECT_EQ(history.undo_levels(), levels + 2);
  press(keys::CtrlZ);
  press(keys::CtrlZ);
  EXPECT_EQ(X().re, 7);
  EXPECT_EQ(top(), 2);
}

TEST_F(UndoTest, UndoRotationStoreSwitchAndFormat) {
  type("1");
  press(keys::Enter);
  type("2");
  press('q');
  press('v');
  EXPECT_EQ(X().re, 1);
  press(keys::CtrlZ);
  EXPECT_EQ(X().re, 2);

  answer("7");
  press('n');
  EXPECT_EQ(calc->registers[7].re, 2);
  press(keys::CtrlZ);
  EXPECT_EQ(calc->registers[7].re, 0);

  press('a');
  EXPECT_EQ(calc->stacks.current(), 1);
  press(keys::CtrlZ);
  EXPECT_EQ(calc->stacks.current(), 0);
  EXPECT_EQ(X().re, 2);

  queue(keys::Down);
  queue(keys::Enter);
  answer("2");
  press('F');
  EXPECT_EQ(calc->settings.number_format, 2);
  EXPECT_EQ(calc->settings.signif, 2);
  press(keys::CtrlZ);
  EXPECT_EQ(calc->settings.number_format, 1);
  EXPECT_EQ(calc->settings.signif, 4);
}

TEST_F(UndoTest, UndoWhileTypingAbandonsTheNumber) {
  type("5");
  press(keys::Enter);
  type("123");
  EXPECT_EQ(top(), 2);
  press(keys::CtrlZ);
  EXPECT_EQ(X().re, 5);
  EXPECT_EQ(top(), 2);
  EXPECT_TRUE(calc->entry.new_number);
  type("8");  // starts afresh: lifts, as after any finished key
  press('q');
  EXPECT_EQ(X().re, 8);
  EXPECT_EQ(Y().re, 5);

  press('X');
  type("6");
  press(keys::CtrlZ);  // the lift of the abandoned number is undone too
  EXPECT_EQ(X().re, 0);
  EXPECT_EQ(Y().re, 5);
}

TEST_F(UndoTest, KeysThatChangeNothingAddNoLevel) {
  type("0");
  press(keys::Enter);
  const std::size_t levels = calc->history->undo_levels();
  queue(keys::Enter);  // the error box
  press('x');          // 1/0 fails and leaves the stack alone
  press('q');
  press('R');
  EXPECT_EQ(calc->history->undo_levels(), levels);
}

// A snapshot taken with nothing changed since the last one is that one again: every part a key
// can change, written outside a key, must still make the next snapshot new.
TEST_F(UndoTest, ASnapshotSeesEachPartChangedSinceTheLastOne) {
  const struct {
    const char* part;
    void (*change)(Calculator&);
  } parts[] = {
      {"last X",
       [](Calculator& c) {
         c.last_x = {7, 0};
       }},
      {"a register",
       [](Calculator& c) {
         c.registers[42] = {7, 0};
       }},
      {"X in place",
       [](Calculator& c) {
         c.stacks.entry(0) = {7, 0};
       }},
      {"another stack",
       [](Calculator& c) {
         c.stacks.entry_of(2, 3) = {7, 0};
       }},
      {"the top", [](Calculator& c) { c.stacks.set_top(2); }},
      {"the current stack", [](Calculator& c) { c.stacks.set_current(1); }},
      {"imaginary mode", [](Calculator& c) { c.run.imaginary_mode = !c.run.imaginary_mode; }},
      {"the format", [](Calculator& c) { c.settings.number_format = 3; }},
      {"the places", [](Calculator& c) { c.settings.signif = 9; }},
      {"the angle mode", [](Calculator& c) { c.settings.deg_mode = 2; }},
  };
  for (const auto& p : parts) {
    start();
    UndoHistory& history = *calc->history;
    const CalculatorSnapshot before = history.snapshot(*calc);
    p.change(*calc);
    const CalculatorSnapshot after = history.snapshot(*calc);
    EXPECT_TRUE(after.describes(*calc)) << p.part;
    EXPECT_FALSE(before.describes(*calc)) << p.part;
    before.restore(*calc);
    EXPECT_TRUE(history.snapshot(*calc).describes(*calc)) << p.part;
    EXPECT_TRUE(CalculatorSnapshot::take(*calc).same_as(before)) << p.part;
    EXPECT_EQ(std::memcmp(&calc->last_x, &before.last_x, sizeof(Complex)), 0) << p.part;
  }
}

TEST_F(UndoTest, HistoryKeepsAHundredLevels) {
  for (int i = 0; i < 150; ++i) press('r');
  EXPECT_EQ(calc->history->undo_levels(), UndoLevels);
  for (int i = 0; i < 100; ++i) press(keys::CtrlZ);
  EXPECT_TRUE(platform.tones.empty());
  press(keys::CtrlZ);  // nothing left: a tone, nothing changes
  EXPECT_EQ(platform.tones.size(), 1u);
}

TEST_F(UndoTest, LevelsShareWhatTheyDidNotChange) {
  // Four full stacks of 1023 entries: a level that kept its own copy of each would need
  // 100 * 4 * 1023 * 16 bytes, about 6.5 MB.
  platform.files["VELMOR.INI"] = "stack_max 1022";
  start();
  for (int k = 0; k < 4; ++k) {
    for (int i = 0; i < 1023; ++i) {
      calc->stacks.entry_of(k, i) = {1.0 + i, 0};
    }
  }
  calc->stacks.set_current(0);
  for (int k = 0; k < 4; ++k) {
    calc->stacks.set_current(k);
    calc->stacks.set_top(1022);
  }
  calc->stacks.set_current(0);
  for (int i = 0; i < 150; ++i) press('r');
  EXPECT_EQ(calc->history->undo_levels(), UndoLevels);
  EXPECT_LT(calc->history->stored_bytes(), 2u * 1024 * 1024);
  press(keys::CtrlZ);
  EXPECT_EQ(entry(1022).re, 1023);  // what the levels share is still whole
}

std::vector<Complex> stack_entries(Calculator& calc) {
  std::vector<Complex> out;
  for (int i = 0; i <= calc.stacks.stack_max(); ++i) out.push_back(calc.stacks.entry(i));
  return out;
}

bool same_entries(const std::vector<Complex>& a, const std::vector<Complex>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Complex)) == 0;
}

TEST_F(UndoTest, LevelsOfPushesRotationsAndFullStacksKeepOnlyWhatChanged) {
  // A level that copied its whole changed stack would keep 100 * 1000 * 16 bytes, 1.6 MB.
  constexpr KeyCode AltV = 1047;  // rotate up
  constexpr KeyCode AltC = 1046;  // swap X and Y
  struct Case {
    const char* what;
    int typed;                  // digit-Enter rounds before the keys under test
    std::vector<KeyCode> keys;  // pressed in turn for 100 levels
  };
  const Case cases[] = {
      {"pushes", 950, {keys::Enter}},
      {"rotations both ways", 1000, {'v', 'v', AltV}},
      {"pushes onto a full stack", 1030, {keys::Enter}},
      {"swaps and adds", 1000, {'+', AltC}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform.files["VELMOR.INI"] = "stack_max 1022";
    start();
    for (int i = 0; i < c.typed; ++i) {
      type(std::to_string(i % 9 + 1));
      press(keys::Enter);
    }
    // The states before each key, to come back through undo.
    std::vector<std::vector<Complex>> before;
    std::vector<int> tops;
    for (int i = 0; i < static_cast<int>(UndoLevels); ++i) {
      before.push_back(stack_entries(*calc));
      tops.push_back(top());
      press(c.keys[static_cast<std::size_t>(i) % c.keys.size()]);
    }
    const std::vector<Complex> last = stack_entries(*calc);
    EXPECT_LT(calc->history->stored_bytes(), 256u * 1024);
    for (int i = static_cast<int>(UndoLevels) - 1; i >= 0; --i) {
      press(keys::CtrlZ);
      ASSERT_TRUE(same_entries(stack_entries(*calc), before[static_cast<std::size_t>(i)]))
          << "level " << i;
      ASSERT_EQ(top(), tops[static_cast<std::size_t>(i)]) << "level " << i;
    }
    for (std::size_t i = 0; i < UndoLevels; ++i) press(keys::CtrlY);
    EXPECT_TRUE(same_entries(stack_entries(*calc), last));
    EXPECT_TRUE(platform.tones.empty());
  }
}

// Everything a level keeps of the stacks and registers, as plain values.
struct WholeState {
  std::vector<Complex> entries;  // the four stacks one after another, every entry
  std::vector<int> tops;
  int current = 0;
  Registers registers{};
};

WholeState whole_state(const Calculator& calc) {
  WholeState s;
  const StackSet& stacks = calc.stacks;
  for (int k = 0; k < StackCount; ++k) {
    for (int i = 0; i <= stacks.stack_max(); ++i) s.entries.push_back(stacks.entry_of(k, i));
    s.tops.push_back(stacks.top_of(k));
  }
  s.current = stacks.current();
  s.registers = calc.registers;
  return s;
}

::testing::AssertionResult same_state(const WholeState& got, const WholeState& want) {
  if (got.tops != want.tops || got.current != want.current)
    return ::testing::AssertionFailure() << "tops or current stack differ";
  if (!same_entries(got.entries, want.entries))
    return ::testing::AssertionFailure() << "stack entries differ";
  if (std::memcmp(got.registers.data(), want.registers.data(), sizeof want.registers) != 0)
    return ::testing::AssertionFailure() << "registers differ";
  return ::testing::AssertionSuccess();
}

TEST_F(UndoTest, FourFullStacksComeBackExactlyThroughEveryLevel) {
  // Changes deep in full stacks (a swap with position 900), rotations, drops and lifts of full
  // stacks, a cleared stack, stores into a register, on all four stacks: each level undone
  // and redone gives every entry back bit for bit (-0 and a NaN among them).
  platform.files["VELMOR.INI"] = "stack_max 1022";
  start();
  StackSet& stacks = calc->stacks;
  for (int k = 0; k < StackCount; ++k) {
    stacks.set_current(k);
    for (int i = 0; i <= 1022; ++i)
      stacks.entry(i) = {1.0 + i + 2000.0 * k, i % 5 == 0 ? -0.0 : 0.25};
    stacks.set_top(1022);
  }
  stacks.entry_of(2, 500) = {std::nan(""), 1};
  stacks.set_current(0);
  constexpr KeyCode AltX = 1045;  // swap X with a stack position
  constexpr KeyCode AltC = 1046;  // swap X and Y
  constexpr KeyCode AltV = 1047;  // rotate up
  struct Step {
    KeyCode key;
    const char* answer;  // for the key's prompt, or null
  };
  const Step round[] = {
      {AltX, "900"},  {'v', nullptr},         {AltC, nullptr}, {AltV, nullptr},
      {'+', nullptr}, {keys::Enter, nullptr}, {'a', nullptr},  {AltX, "1000"},
      {'+', nullptr}, {'v', nullptr},         {'n', "42"},     {'a', nullptr},
      {'C', nullptr}, {'p', nullptr},         {AltX, "700"},   {'p', nullptr},
      {'a', nullptr}, {keys::Enter, nullptr}, {'Z', nullptr},  {'a', nullptr},
  };
  std::vector<WholeState> states{whole_state(*calc)};  // before each level, then the last
  for (int r = 0; r < 4; ++r) {
    for (const Step& step : round) {
      if (step.answer != nullptr) answer(step.answer);
      press(step.key);
      states.push_back(whole_state(*calc));
      ASSERT_EQ(calc->history->undo_levels(), states.size() - 1) << "a key that changed nothing";
    }
  }
  for (std::size_t level = states.size() - 1; level-- > 0;) {
    press(keys::CtrlZ);
    ASSERT_TRUE(same_state(whole_state(*calc), states[level])) << "undone to level " << level;
  }
  for (std::size_t level = 1; level < states.size(); ++level) {
    press(keys::CtrlY);
    ASSERT_TRUE(same_state(whole_state(*calc), states[level])) << "redone to level " << level;
  }
  EXPECT_TRUE(platform.tones.empty());
}

TEST_F(UndoTest, NewChangeClearsRedo) {
  type("2");
  press('q');
  press('Z');
  press(keys::CtrlZ);
  press('y');
  press(keys::CtrlY);
  EXPECT_EQ(platform.tones.size(), 1u);
  EXPECT_EQ(X().re, -2);
}

}  // namespace
}  // namespace velmor::testing
