// The dispatch frame: lift for Enter/Recall/Pi, last X, duplicate and drop, the 32-bit check.
#include "support/calc_fixture.h"

#include <cmath>
#include <vector>

#include "engine/key_table.h"
#include "ops/arithmetic.h"

namespace velmor::testing {
namespace {

using DispatchTest = CalcTest;

TEST_F(DispatchTest, EnterDuplicatesAndTheNextNumberReplacesX) {
  type("123");
  press(keys::Enter);
  EXPECT_EQ(X().re, 123);
  EXPECT_EQ(Y().re, 123);
  EXPECT_EQ(entry(2).re, 0);  // the 0 that was X at start
  EXPECT_EQ(top(), 2);
  EXPECT_TRUE(calc->entry.replace_x);
  type("4");
  press('+');
  EXPECT_EQ(X().re, 127);
  EXPECT_EQ(Y().re, 0);
  EXPECT_EQ(top(), 1);
}

TEST_F(DispatchTest, EnterWithSevenPushesOldYOneHigher) {
  type("5");
  press(keys::Enter);
  type("7");
  press('q');  // stores 7 over the copy of 5
  const int before = top();
  press(keys::Enter);
  EXPECT_EQ(X().re, 7);
  EXPECT_EQ(Y().re, 7);
  EXPECT_EQ(entry(2).re, 5);
  EXPECT_EQ(top(), before + 1);
}

TEST_F(DispatchTest, AfterEnterTypedNumberReplacesCopy) {
  type("7");
  press(keys::Enter);
  type("2");
  press('+');
  EXPECT_EQ(X().re, 9);
}

TEST_F(DispatchTest, LastXHoldsXFromBeforeTheOperation) {
  type("3");
  press(keys::Enter);
  type("4");
  press('+');
  press('b');
  EXPECT_EQ(X().re, 4);
  press(keys::CtrlB);  // does not update last X, so it gives the same value
  EXPECT_EQ(X().re, 4);
}

TEST_F(DispatchTest, LastXIsNaNBeforeAnyKeyReachedTheSwitch) {
  press('b');
  EXPECT_TRUE(std::isnan(X().re));
  EXPECT_EQ(bits(X().im), 0x7FF8000000000000u);
}

TEST_F(DispatchTest, KeyWithoutOperationStoresTypedNumberAndUpdatesLastX) {
  type("42");
  press('q');
  EXPECT_EQ(X().re, 42);
  EXPECT_EQ(calc->last_x.re, 42);
  press(static_cast<KeyCode>(1060));  // F2: a code the table does not hold
  EXPECT_EQ(X().re, 42);
  EXPECT_EQ(calc->last_x.re, 42);
}

TEST_F(DispatchTest, XTravelsAsItsTwentyPlaceText) {
  // Between 1e-7 and 1e-6 the 20-place text keeps 14 significant digits.
  calc->stacks.entry(0) = {1.2345678901234567e-7, 0};
  calc->entry.mantissa = "0.00000012345678901235";
  press('q');
  EXPECT_EQ(X().re, 1.2345678901235e-7);
  EXPECT_EQ(calc->entry.mantissa, "0.00000012345678901235");
}

TEST_F(DispatchTest, PiAndRecallLiftTheStackFirst) {
  type("8");
  press('p');
  EXPECT_EQ(X().re, 3.141592653589793);
  EXPECT_EQ(Y().re, 8);
  answer("0");
  press('m');
  EXPECT_EQ(X().re, 0);
  EXPECT_NEAR(Y().re, 3.141592653589793, 1e-15);
}

TEST_F(DispatchTest, IntegerFormatRefusesResultsOf32BitsOrMore) {
  calc->settings.number_format = 5;
  type("10000");
  press(keys::Enter);
  queue(keys::Enter);  // dismisses the error box
  press('*');
  EXPECT_EQ(calc->run.error_code, 12);
  EXPECT_EQ(X().re, 65536);
  EXPECT_EQ(top(), 1);  // the Y was consumed all the same
  EXPECT_EQ(platform.keys_left(), 0u);
}

// The key after one that left an error code shows no box and leaves no code: any box would
// ask the empty key script for a key and fail the test.
TEST_F(DispatchTest, TheKeyAfterAnErrorShowsNoBoxAndLeavesNoCode) {
  struct Case {
    const char* name;
    int format;
    std::vector<KeyCode> failing;  // the last one fails
    bool box;                      // the failure was shown in a box (dismissed with Enter)
    ErrorCode code;
    bool x_is_nan;
    std::vector<KeyCode> next;
    double x_after;
  } const cases[] = {
      {"a divide by zero", 1, {'5', keys::Enter, '0', '/'}, true, 2, false, {'3', '+'}, 3},
      // Last X is still NaN, which the integer formats cannot write: the code is set while
      // the lines are redrawn after the report.
      {"a code set while redrawing after the report", 5, {keys::CtrlB}, false, 12, true, {'X'}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start();
    calc->settings.number_format = static_cast<std::int16_t>(c.format);
    if (c.box) queue(keys::Enter);
    for (KeyCode key : c.failing) press(key);
    EXPECT_EQ(calc->run.error_code, c.code);
    EXPECT_EQ(std::isnan(X().re), c.x_is_nan);
    for (KeyCode key : c.next) press(key);
    EXPECT_EQ(calc->run.error_code, 0);
    EXPECT_EQ(X().re, c.x_after);
    EXPECT_EQ(platform.keys_left(), 0u);
  }
}

TEST_F(DispatchTest, NegativeResultsOfAnySizePassTheIntegerCheck) {
  calc->settings.number_format = 5;
  type("10000");
  press(keys::Enter);
  press('y');
  press('*');
  EXPECT_EQ(calc->run.error_code, 0);
  EXPECT_EQ(X().re, -4294967296.0);
}

TEST_F(DispatchTest, SwitchingToHexadecimalMakesXAWholeNumber) {
  type("2.75");
  press(keys::Enter);
  for (int i = 0; i < 4; ++i) queue(keys::Down);
  queue(keys::Enter);  // "Hexadecimal": no places prompt
  press('F');
  EXPECT_EQ(calc->settings.number_format, 5);
  press('q');
  EXPECT_EQ(X().re, 2);
}

TEST_F(DispatchTest, AValueHexadecimalCannotShowKeepsItsValueThroughTheSwitchAndBack) {
  type("4294967290");
  press(keys::Enter);
  for (int i = 0; i < 4; ++i) queue(keys::Down);
  queue(keys::Enter);  // "Hexadecimal"
  queue(keys::Enter);  // closes "Integer is longer than 32 bits"
  press('F');
  EXPECT_EQ(calc->settings.number_format, 5);
  EXPECT_EQ(calc->run.error_code, IntegerTooLong);
  EXPECT_EQ(platform.keys_left(), 0u);
  EXPECT_EQ(X().re, 4294967290.0);
  queue(keys::Home);
  queue(keys::Enter);  // "Fixed point"
  answer("4");
  press('F');
  EXPECT_EQ(calc->settings.number_format, 1);
  press('q');
  EXPECT_EQ(X().re, 4294967290.0);
  EXPECT_EQ(Y().re, 4294967290.0);
}

TEST(KeyTable, BindsSixtyNineCodesAndKnowsTwentySevenMore) {
  int bound = 0;
  for (std::size_t i = 0; i < OperationKeyCount; ++i) bound += KeyTable[i].operation != nullptr;
  EXPECT_EQ(bound, 69);
  EXPECT_EQ(find_operation('+'), add_xy);
  EXPECT_EQ(find_operation('q'), nullptr);
  EXPECT_EQ(find_operation(keys::F1), nullptr);
}

TEST_F(DispatchTest, DescriptionIsWrittenAndKeptByKeysWithoutOne) {
  type("1");
  press(keys::Enter);
  EXPECT_EQ(screen_text(17, 46, 15), "New number     ");
  press(keys::Delete);
  EXPECT_EQ(screen_text(17, 46, 15), "New number     ");
}

}  // namespace
}  // namespace velmor::testing
