// The stack and register keys on the four stacks, through the keys as typed.
#include "support/calc_fixture.h"

#include <string>
#include <vector>

#include "ops/stack_ops.h"
#include "screen/big_number.h"
#include "screen/screen_probe.h"
#include "screen/screen_view.h"
#include "state/undo.h"
#include "support/operation_fixture.h"

namespace velmor::testing {
namespace {

class StackOpsTest : public CalcTest {
 protected:
  // 1 Enter 2 Enter 3 on a fresh stack: 3, 2, 1, 0 with top 3.
  void fill_three() {
    type("1");
    press(keys::Enter);
    type("2");
    press(keys::Enter);
    type("3");
    // q runs no operation, but pressing it ends the entry, so the 3 is stored as X.
    press('q');
  }
  // Real parts from X at position 0 up to top, so a comparison checks the depth as well as the
  // values: a cleared stack gives one zero.
  std::vector<double> reals() {
    std::vector<double> v;
    for (int i = 0; i <= top(); ++i) v.push_back(entry(i).re);
    return v;
  }
};

// v takes X to the highest occupied position and moves the others one place down, 3 2 1 0 becoming
// 2 1 0 3; the second key undoes it.
TEST_F(StackOpsTest, RotationsMoveTheOccupiedEntries) {
  fill_three();
  EXPECT_EQ(reals(), (std::vector<double>{3, 2, 1, 0}));
  press('v');
  EXPECT_EQ(reals(), (std::vector<double>{2, 1, 0, 3}));
  press(keys::alt(47));
  EXPECT_EQ(reals(), (std::vector<double>{3, 2, 1, 0}));
}

TEST_F(StackOpsTest, RotateWithOnlyXChangesNothing) {
  type("9");
  press(keys::Enter);
  press('C');
  press('v');
  EXPECT_EQ(reals(), (std::vector<double>{0}));
}

TEST_F(StackOpsTest, SwapXWithPosition) {
  fill_three();
  answer("0");
  press(keys::alt(45));
  EXPECT_EQ(reals(), (std::vector<double>{3, 2, 1, 0}));
  answer("2");
  press(keys::alt(45));
  EXPECT_EQ(reals(), (std::vector<double>{1, 2, 3, 0}));
  answer("21");
  press(keys::alt(45));
  EXPECT_EQ(X().re, 0);
  EXPECT_EQ(entry(21).re, 1);
  EXPECT_EQ(top(), 3);  // a value put above top is not shown and top stays
}

// Position 21 is the highest, as the swap test above shows, so 22 is the first to be refused, and
// the refusal leaves the stack as it was.
TEST_F(StackOpsTest, SwapPositionOutOfRangeIsAnError) {
  fill_three();
  answer("22");
  queue(keys::Enter);  // the error box
  press(keys::alt(45));
  EXPECT_EQ(calc->run.error_code, 11);
  EXPECT_EQ(reals(), (std::vector<double>{3, 2, 1, 0}));
  EXPECT_EQ(platform.keys_left(), 0u);
}

TEST_F(StackOpsTest, StoreClampsTheRegisterNumber) {
  struct Case {
    const char* answer;
    int reg;
  };
  // Numbers outside 0 to 99 go to the nearest end, 150 to 99 and -4 to 0. An empty answer means
  // register 0 and is no cancel; Escape is, as the next test shows.
  const Case cases[] = {{"150", 99}, {"-4", 0}, {"", 0}, {"  7x", 7}};
  double value = 1;
  for (const Case& c : cases) {
    calc->registers.fill(ZeroValue);
    type(std::to_string(static_cast<int>(value)));
    answer(c.answer);
    press('n');
    EXPECT_EQ(calc->registers[static_cast<std::size_t>(c.reg)].re, value) << c.answer;
    value += 1;
  }
}

TEST_F(StackOpsTest, EscapeAtARegisterOrPositionPromptCancelsTheKey) {
  const KeyCode store = 'n', recall = 'm', swap = keys::alt(45);
  for (const KeyCode key : {store, recall, swap}) {
    for (const bool typing : {false, true}) {
      SCOPED_TRACE(std::to_string(key) + (typing ? " after a typed 9" : " after Enter"));
      // Called again by hand because six combinations run in one test and each needs a fresh stack
      // and history.
      SetUp();
      calc->registers.fill(Complex{7, 0});
      fill_three();
      press(keys::Enter);  // 3 3 2 1 0, the next number replacing X
      if (typing) type("9");
      const Complex last_x = calc->last_x;
      // Read while a typed 9 is still an unfinished entry, so the one level and one line expected
      // later belong to storing that number.
      const std::size_t levels = calc->history->undo_levels();
      const std::size_t lines = calc->trail.size();
      queue(keys::Escape);
      press(key);
      EXPECT_EQ(platform.keys_left(), 0u);
      // The typed number stays stored, one level and one line of its own; the key left nothing.
      EXPECT_EQ(reals(), typing ? (std::vector<double>{9, 3, 2, 1, 0})
                                : (std::vector<double>{3, 3, 2, 1, 0}));
      for (const Complex& r : calc->registers) EXPECT_EQ(r.re, 7);
      EXPECT_EQ(bits(calc->last_x.re), bits(last_x.re));
      EXPECT_EQ(calc->history->undo_levels(), levels + (typing ? 1 : 0));
      EXPECT_EQ(calc->trail.size(), lines + (typing ? 1 : 0));
      // The next number replaces X as it would have before the key, or lifts after a typed one.
      type("4");
      press('+');
      // After a typed 9 the 4 lifts it and the sum is 9 + 4 = 13. Otherwise the 4 replaces the X
      // that Enter duplicated, and 4 + 3 = 7.
      EXPECT_EQ(X().re, typing ? 13 : 7);
    }
  }
}

TEST_F(StackOpsTest, StoreAndRecallMoveBothParts) {
  type("3");
  press(keys::alt(19));
  type("4");
  answer("5");
  press('n');
  // Leaves imaginary mode, which the first press turned on, so that the recall below starts in
  // real mode.
  press(keys::alt(19));
  EXPECT_EQ(calc->registers[5].re, 3);
  EXPECT_EQ(calc->registers[5].im, 4);
  press('C');
  answer("5");
  press('m');
  EXPECT_EQ(X().re, 3);
  EXPECT_EQ(X().im, 4);
}

// The zero left by X counts as an entered value: the 5 lifts it into Y. After Delete, in the next
// test, the 5 takes the place of X and the 8 stays in Y.
TEST_F(StackOpsTest, ClearXThenTypingLifts) {
  type("8");
  press(keys::Enter);
  press('X');
  type("5");
  press('q');
  EXPECT_EQ(X().re, 5);
  EXPECT_EQ(Y().re, 0);
}

TEST_F(StackOpsTest, DelThenTypingReplaces) {
  type("8");
  press(keys::Enter);
  type("6");
  press('q');
  press(keys::Delete);
  type("5");
  press('q');
  EXPECT_EQ(X().re, 5);
  EXPECT_EQ(Y().re, 8);
}

TEST_F(StackOpsTest, FourSwitchesReturnToTheFirstStack) {
  fill_three();
  for (int i = 0; i < 4; ++i) press('a');
  EXPECT_EQ(calc->stacks.current(), 0);
  EXPECT_EQ(reals(), (std::vector<double>{3, 2, 1, 0}));
  press(keys::CtrlA);
  EXPECT_EQ(calc->stacks.current(), 1);
  EXPECT_EQ(screen_text(0, 63, 7), "Stack Y");
  EXPECT_EQ(reals(), (std::vector<double>{0}));
}

TEST_F(StackOpsTest, ClearStackTouchesOnlyTheCurrentStack) {
  fill_three();
  answer("1");
  press('n');
  press('a');
  type("9");
  press('q');
  // Three more switches go from stack 1 over 2 and 3 back to 0, so C clears the stack that was
  // filled first while the 9 waits on stack 1.
  press('a');
  press('a');
  press('a');
  press('C');
  EXPECT_EQ(reals(), (std::vector<double>{0}));
  EXPECT_EQ(calc->registers[1].re, 3);
  EXPECT_EQ(calc->stacks.entry_of(1, 0).re, 9);
}

TEST_F(StackOpsTest, SwapXAndYExchangesBothParts) {
  calc->stacks.entry(1) = {1, 2};
  calc->stacks.set_top(1);
  calc->stacks.entry(0) = {3, 4};
  calc->entry.mantissa = " 3";
  press(keys::alt(46));
  EXPECT_EQ(X().re, 1);
  EXPECT_EQ(X().im, 2);
  EXPECT_EQ(Y().re, 3);
  EXPECT_EQ(Y().im, 4);
}

TEST_F(StackOpsTest, ImaginaryModeEntersAComplexNumber) {
  type("3");
  press(keys::alt(19));
  EXPECT_TRUE(calc->run.imaginary_mode);
  EXPECT_EQ(screen_text(0, 71, 4), "IMAG");
  type("4");
  press(keys::alt(19));
  EXPECT_EQ(X().re, 3);
  EXPECT_EQ(X().im, 4);
  // The 4 went into the imaginary part of the same entry, so two typed numbers raise the top by
  // one.
  EXPECT_EQ(top(), 1);
  EXPECT_EQ(screen_text(0, 71, 4), "REAL");
  EXPECT_EQ(calc->screen.at(23, 78).ch, 'c');
}

TEST_F(StackOpsTest, ShowOtherPartWaitsTwoSecondsAndFlipsBack) {
  const auto start = platform.hundredths();
  press('I');
  EXPECT_FALSE(calc->run.imaginary_mode);
  EXPECT_GE(platform.hundredths() - start, 100);
  EXPECT_LE(platform.hundredths() - start, 200);
}

TEST_F(StackOpsTest, ShowPrefixShowsTenDigitsForTwoSeconds) {
  type("1234567891.5");
  const auto start = platform.hundredths();
  press('B');
  EXPECT_GE(platform.hundredths() - start, 100);
  EXPECT_EQ(X().re, 1234567891.5);
  EXPECT_EQ(screen_text(17, 46, 15), "Show prefix    ");
}

// The question each prompting key asks, as the box shows it while the answer is typed.
TEST(StackOpsPromptTest, PromptsNameTheirRange) {
  struct Case {
    const char* settings;
    KeyCode key;
    const char* prompt;
  };
  // The highest position offered is stack_max less one, so 5 gives 4, and without a setting it is
  // 21.
  const Case cases[] = {
      {"", keys::alt(45), "Which position(00-21)?"},
      {"stack_max 5\n", keys::alt(45), "Which position(00-4)?"},
      {"", 'n', "Which register(00-99)? "},
      {"", 'm', "Which register(00-99)? "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prompt);
    PeekingPlatform platform;
    // The settings file has to be in place before start_calculator runs, so this test builds its
    // own calculator instead of using the fixture.
    if (*c.settings != '\0') platform.files["VELMOR.INI"] = c.settings;
    auto calc = start_calculator(platform);
    const std::size_t length = std::string_view(c.prompt).size();
    std::string shown;
    platform.on_wait = [&] {
      // Keeps the first wait, when the question is up and no digit has been typed yet; the extra
      // cell must be blank, so a longer question would be noticed.
      if (shown.empty()) shown = bytes(calc->screen, 11, 19, static_cast<int>(length) + 1);
    };
    platform.type('1');
    platform.type(keys::Enter);
    handle_key(*calc, c.key);
    EXPECT_EQ(shown, std::string(c.prompt) + " ");
    EXPECT_EQ(platform.keys_left(), 0u);
  }
}

using ShowPrefixTest = OperationTest;

// The big digits left on the screen by the key are those of the digit text alone.
TEST_F(ShowPrefixTest, BigDigitsShowTheFirstTenDigitsOfTheTenPlaceText) {
  struct Case {
    int number_format;
    double value;
    const char* digits;
  };
  // The value -0.75 is written as -0.7500000000; without sign and point that is 07500000000, cut
  // to ten digits.
  const Case cases[] = {
      {1, 2.5, "2500000000"},    // 2.5000000000: eleven digits, cut after the tenth
      {1, -0.75, "0750000000"},  // the sign and the point are left out
      {5, 255, ""},              // integer formats show no digits
      {7, 5, ""},
      {9, 2.5, "2500000000"},  // an unknown format code is written as fixed point
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.number_format) + " " + std::to_string(c.value));
    calc->settings.number_format = static_cast<std::int16_t>(c.number_format);
    run(show_prefix, {c.value, 0});
    const auto shown = calc->screen.save(Rect{0, 0, 24, 79});
    // Draws the expected digits over what the key left. If the same digits already stood there the
    // screen does not change, and other digits would show as a difference.
    draw_big_number(screen_view(*calc), c.digits, "");
    EXPECT_EQ(calc->screen.save(Rect{0, 0, 24, 79}), shown);
  }
}

TEST_F(StackOpsTest, BurpSoundsAndShowsItsBox) {
  queue(keys::Enter);
  press(keys::AltShiftA);
  ASSERT_EQ(platform.tones.size(), 1u);
  EXPECT_EQ(platform.tones[0], 6000);
  EXPECT_EQ(platform.keys_left(), 0u);
}

// The value lies just below 2^32 = 4294967296 and is refused all the same. The lift for the recall
// stands, so 5 is in Y, and X keeps 5 instead of the register's value.
TEST_F(StackOpsTest, RecallOfAHugeValueIsRefusedInHexadecimal) {
  calc->registers[3] = {4294967290.0, 0};
  calc->settings.number_format = 5;
  type("5");
  answer("3");
  queue(keys::Enter);  // the error box
  press('m');
  EXPECT_EQ(calc->run.error_code, 12);
  EXPECT_EQ(X().re, 5);
  EXPECT_EQ(Y().re, 5);
}

TEST_F(StackOpsTest, SwitchOntoAStackWithAHugeXIsRefused) {
  calc->stacks.entry_of(1, 0) = {5e9, 0};
  calc->settings.number_format = 5;
  type("7");
  queue(keys::Enter);
  press(keys::CtrlA);  // in hexadecimal the plain a is a digit
  EXPECT_EQ(calc->run.error_code, 12);
  // The refusal concerns the value and not the switch, which has already taken place.
  EXPECT_EQ(calc->stacks.current(), 1);
  EXPECT_EQ(X().re, 7);  // the new stack's X receives the previous stack's X
}

}  // namespace
}  // namespace velmor::testing
