// Number entry: the mantissa and exponent texts, Backspace, the sign keys, the X line.
#include "support/calc_fixture.h"

namespace velmor::testing {
namespace {

using EntryLineTest = CalcTest;

TEST_F(EntryLineTest, SixteenthMantissaCharacterReplacesTheFifteenth) {
  type("1234567890123456");
  EXPECT_EQ(calc->entry.mantissa, " 123456789012346");
  type("e12345");
  EXPECT_EQ(calc->entry.exponent, "+1235");
}

TEST_F(EntryLineTest, ExponentAndItsSignShowOnTheXLine) {
  type("1.5e3");
  press('y');
  EXPECT_EQ(screen_text(23, 63, 6), " 1.5-3");
  EXPECT_EQ(calc->screen.at(23, 69), calc->background_cell);
  press(keys::Enter);
  EXPECT_DOUBLE_EQ(X().re, 1.5e-3);
}

TEST_F(EntryLineTest, BackspaceWithNothingTypedChangesNothing) {
  type("5");
  press(keys::Enter);
  const std::string text = calc->entry.mantissa;
  const auto screen_before = calc->screen.save(Rect{0, 0, 24, 79});
  press(keys::Backspace);
  EXPECT_EQ(calc->entry.mantissa, text);
  EXPECT_EQ(top(), 2);
  EXPECT_EQ(calc->screen.save(Rect{0, 0, 24, 79}), screen_before);
}

TEST_F(EntryLineTest, BackspaceWithNothingTypedReachesNoOperation) {
  type("3");
  press(keys::Enter);
  type("4");
  press('+');
  press(keys::Backspace);  // must not pass through the dispatch, which would set last X to 7
  EXPECT_EQ(calc->last_x.re, 4);
  press('b');
  EXPECT_EQ(X().re, 4);
}

TEST_F(EntryLineTest, EscapeWhileTypingStoresTheNumber) {
  type("12");
  press(keys::Escape);
  EXPECT_EQ(X().re, 12);
  EXPECT_EQ(top(), 1);
  EXPECT_TRUE(calc->entry.new_number);
}

TEST_F(EntryLineTest, BackspaceStopsAtTheSign) {
  type("12");
  press({keys::Backspace, keys::Backspace, keys::Backspace});
  EXPECT_EQ(calc->entry.mantissa, " ");
  type("7");
  press(keys::Enter);
  EXPECT_EQ(X().re, 7);
}

TEST_F(EntryLineTest, BackspaceInTheExponentKeepsItsSign) {
  type("2e34");
  press({keys::Backspace, keys::Backspace, keys::Backspace});
  EXPECT_EQ(calc->entry.exponent, "+");
  type("1");
  press(keys::Enter);
  EXPECT_EQ(X().re, 20);
}

TEST_F(EntryLineTest, SignKeyTwiceGivesAPlusSign) {
  type("5");
  press({'y', 'y'});
  EXPECT_EQ(screen_text(23, 63, 2), "+5");
  press(keys::Enter);
  EXPECT_EQ(X().re, 5);
  press('l');  // not typing: change sign runs
  EXPECT_EQ(X().re, -5);
}

TEST_F(EntryLineTest, LeadingExponentKeyStartsFromOne) {
  type("e5");
  press(keys::Enter);
  EXPECT_EQ(X().re, 1e5);
}

TEST_F(EntryLineTest, HexadecimalDigitsAreEntryCharacters) {
  calc->settings.number_format = 5;
  type("ff");
  press(keys::Enter);
  EXPECT_EQ(X().re, 255);
  EXPECT_EQ(Y().re, 255);
}

TEST_F(EntryLineTest, OctalRefusesEightAsADigit) {
  calc->settings.number_format = 6;
  type("17");
  press('8');  // not an entry character: it dispatches (no operation) and stores 15
  EXPECT_EQ(X().re, 15);
  EXPECT_TRUE(calc->entry.new_number);
}

TEST_F(EntryLineTest, UnknownFormatCodeTypesAsFixedPoint) {
  calc->settings.number_format = 9;  // only a hand-edited settings file gives this
  type("1.5e2");
  press(keys::Enter);
  EXPECT_EQ(X().re, 150);
  EXPECT_EQ(calc->settings.number_format, 9);
}

TEST_F(EntryLineTest, NumberTypedInImaginaryModeGoesToTheImaginaryPart) {
  calc->run.imaginary_mode = true;
  type("4");
  press('q');
  EXPECT_EQ(X().re, 0);
  EXPECT_EQ(X().im, 4);
}

TEST_F(EntryLineTest, BigDigitsShowWhatIsTypedThenTheValue) {
  type("7");
  EXPECT_EQ(calc->screen.at(19, 55).ch, 0xDE);  // the glyph of 7 spans columns 55 to 59
  press(keys::Enter);
  // 7.0000 in fixed point: the point sits two cells before the first decimal glyph.
  EXPECT_EQ(calc->screen.at(23, 35).ch, 0xDE);
}

}  // namespace
}  // namespace velmor::testing
