// Undo and redo of whole keys: arithmetic, rotation, registers, stacks, format, typing.
#include "support/calc_fixture.h"

#include "state/undo.h"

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
