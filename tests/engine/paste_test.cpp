// Pasted numbers: the exact value of the text in every format, the lift, undo, and copy back.
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "screen/screen_probe.h"
#include "state/undo.h"
#include "support/calc_fixture.h"

namespace velmor::testing {
namespace {

using PasteTest = CalcTest;

constexpr double Inf = std::numeric_limits<double>::infinity();

// Queues the text as one event and hands the next waiting event to handle_input, so a paste takes
// the same path as a key press. Events queued earlier would be read first.
void paste(ScriptedPlatform& platform, Calculator& calc, const std::string& text) {
  platform.paste(text);
  handle_input(calc, platform.wait_input());
}

// Each case pastes one text into a new start and checks the value, the lift, the tone and the undo
// level together, so a refusal that still touched the stack or the history fails too.
TEST_F(PasteTest, TextsGiveTheValueTheyDenoteOrChangeNothing) {
  enum Outcome { Taken, Refused, TooLong };
  struct Case {
    int number_format;
    const char* text;
    Outcome outcome;
    double value;
  };
  // Formats 5, 6 and 7 read hexadecimal, octal and binary digits into 32 signed bits: 80000000
  // becomes -2147483648, and 37777777777 is 2^32 - 1, so -1. One more, 40000000000, needs a 33rd
  // bit and is TooLong. The limit is on the value and not on the digit count, since 0000000000ff
  // is still 255.
  const Case cases[] = {
      {1, "123456789012345678", Taken, 123456789012345678.0},
      {1, "1180591620717411303424", Taken, 0x1p70},  // 2^70 written out
      {1, "1.1805916207174113e+21", Taken, 0x1p70},  // 2^70 as Ctrl-C copies it
      {1, "5e-324", Taken, std::numeric_limits<double>::denorm_min()},
      {1, "-0", Taken, -0.0},
      {1, "1.7976931348623157e308", Taken, std::numeric_limits<double>::max()},
      {1, "0.1", Taken, 0.1},
      {1, "1.2345678901234567e-7", Taken, 1.2345678901234567e-7},  // finer than 20 places
      {2, "-2.5E-3", Taken, -0.0025},
      {3, "1e400", Taken, Inf},
      {4, "-1e-400", Taken, -0.0},
      {1, "-inf", Taken, -Inf},
      {1, "0x10", Refused, 0},
      {1, "0x1p3", Refused, 0},
      {1, "1,000", Refused, 0},
      {1, "1 000", Refused, 0},
      {1, "1_000", Refused, 0},
      {1, "1e5.5", Refused, 0},
      {1, "--1", Refused, 0},
      {5, "ffffffff", Taken, -1},  // the 32 bits a typed number holds
      {5, "FF", Taken, 255},
      {5, "0000000000ff", Taken, 255},
      {5, "80000000", Taken, -2147483648.0},
      {5, "100000000", TooLong, 0},
      {5, "123456789012345678", TooLong, 0},
      {5, "0xff", Refused, 0},
      {5, "-1", Refused, 0},
      {6, "37777777777", Taken, -1},
      {6, "40000000000", TooLong, 0},
      {7, "11111111111111111111111111111111", Taken, -1},
      {7, "100000000000000000000000000000000", TooLong, 0},
      {7, "12", Refused, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // top() and undo_levels() are compared with absolute counts below, so no case may inherit the
    // stack or history of the one before.
    start();
    calc->settings.number_format = static_cast<std::int16_t>(c.number_format);
    const std::size_t tones = platform.tones.size();
    platform.paste(c.text);
    // The key has to be queued before handle_input, because the box waits for it inside that call.
    // The keys_left check then proves that the box took it.
    if (c.outcome == TooLong) queue('q');  // dismisses the message box
    handle_input(*calc, platform.wait_input());
    EXPECT_EQ(platform.keys_left(), 0u);
    EXPECT_EQ(platform.tones.size() - tones, c.outcome == Taken ? 0u : 1u);
    // Bits are compared because -0.0 == 0.0 holds for doubles, so a lost sign would pass an
    // ordinary comparison. For refused texts the value is 0, what X held before.
    EXPECT_EQ(bits(X().re), bits(c.value));
    EXPECT_EQ(bits(X().im), bits(0.0));
    EXPECT_EQ(top(), c.outcome == Taken ? 1 : 0);
    EXPECT_EQ(calc->history->undo_levels(), c.outcome == Taken ? 1u : 0u);
    EXPECT_TRUE(calc->entry.new_number);
    // The next key reads X back without losing a bit.
    press(keys::Enter);
    EXPECT_EQ(bits(X().re), bits(c.value));
    EXPECT_EQ(bits(Y().re), bits(c.value));
  }
}

TEST(PasteMessageTest, ATooLongNumberIsNamedInAMessageBoxThatGivesBackTheScreen) {
  PeekingPlatform platform;
  const auto calc = start_calculator(platform);
  calc->settings.number_format = 5;
  std::string shown;
  // Runs at each wait and overwrites the text, so what remains is the last wait, when the box is
  // up and wants its key.
  platform.on_wait = [&] { shown = bytes(calc->screen, 12, 19, 36); };
  const std::vector<Cell> before = snapshot(calc->screen);
  platform.paste("123456789");
  // Nine hexadecimal digits starting with 1 need 33 bits, just past the limit, so this key is
  // there to close the box.
  platform.type('q');
  handle_input(*calc, platform.wait_input());
  EXPECT_EQ(shown, "Pasted number is longer than 32 bits");
  // All the box covered is back; only the description line says what happened.
  EXPECT_EQ(bytes(calc->screen, 17, 46, 15), "Paste refused  ");
  // A changed cell is named by row and then column, so the prefix admits changes in row 17 alone.
  for (const std::string& cell : changed_cells(before, snapshot(calc->screen)))
    EXPECT_EQ(cell.rfind("(17,", 0), 0u) << cell;
  EXPECT_EQ(calc->run.dialog_depth, 0);
  EXPECT_EQ(platform.keys_left(), 0u);
}

TEST_F(PasteTest, ItLiftsAsATypedNumberWouldAndIsOneUndoLevel) {
  // After Enter the paste replaces the copy in X.
  type("7");
  press(keys::Enter);
  paste(platform, *calc, "2");
  EXPECT_EQ(X().re, 2);
  EXPECT_EQ(Y().re, 7);
  EXPECT_EQ(top(), 2);  // the typed 7's lift and Enter's

  // A number being typed is stored first; the paste comes in above it.
  type("12");
  paste(platform, *calc, "3.5");
  EXPECT_EQ(X().re, 3.5);
  EXPECT_EQ(Y().re, 12);
  // The stack is now 3.5, 12, 2, 7 from X up: typing 12 lifted the 2, and the paste lifted the 12.
  EXPECT_EQ(entry(2).re, 2);
  press('+');
  EXPECT_EQ(X().re, 15.5);

  press(keys::CtrlZ);  // the +
  EXPECT_EQ(X().re, 3.5);
  press(keys::CtrlZ);  // the paste
  EXPECT_EQ(X().re, 12);
  EXPECT_EQ(top(), 3);
  press(keys::CtrlZ);  // the typed 12
  EXPECT_EQ(X().re, 2);
  EXPECT_EQ(top(), 2);
}

TEST_F(PasteTest, InImaginaryModeItFillsTheImaginaryPart) {
  type("5");
  press(keys::alt(19));  // Alt-R: IMAG, and the next number replaces that part of X
  paste(platform, *calc, "-4");
  EXPECT_EQ(X().re, 5);
  EXPECT_EQ(X().im, -4);
  EXPECT_EQ(top(), 1);
  // The first paste used up the replacement of X's imaginary part, so this one starts a new entry
  // with a real part of 0 and moves (5, -4) to Y.
  paste(platform, *calc, "2");  // a second number lifts: (0, 2)
  EXPECT_EQ(X().re, 0);
  EXPECT_EQ(X().im, 2);
  EXPECT_EQ(Y().im, -4);
}

TEST_F(PasteTest, CopyGivesBothPartsOfXAndAPasteOfThatFormFillsBoth) {
  // The sign between the parts must be told from an exponent's sign, as in 1.5e-07-2.5e+20i. In
  // format 5 the join is a plus even for -4, whose sign is within its 32 bits: fffffffc.
  const struct {
    int number_format;
    bool imaginary_mode;
    Complex x;
    const char* copied;
  } cases[] = {
      {1, false, {1, 4}, "1+4i"},
      {1, false, {1, -4}, "1-4i"},
      {3, false, {1.5e-7, -2.5e20}, "1.5e-07-2.5e+20i"},
      {1, false, {-0.1, 0.3}, "-0.1+0.3i"},
      {1, false, {0, 0.1}, "0+0.1i"},
      {1, false, {5, 0}, "5"},
      {1, true, {5, 0}, "5+0i"},  // so that the paste fills the real part too
      {5, false, {10, 11}, "a+bi"},
      {5, false, {1, -4}, "1+fffffffci"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.copied);
    start();
    calc->settings.number_format = static_cast<std::int16_t>(c.number_format);
    calc->run.imaginary_mode = c.imaginary_mode;
    X() = c.x;
    press(keys::CtrlC);
    ASSERT_FALSE(platform.clipboard.empty());
    EXPECT_EQ(platform.clipboard.back(), c.copied);
    // Clears the copied value away first, so the checks below see what the paste produced and
    // top() counts a single lift.
    press('C');
    paste(platform, *calc, c.copied);
    EXPECT_EQ(bits(X().re), bits(c.x.re));
    EXPECT_EQ(bits(X().im), bits(c.x.im));
    EXPECT_EQ(top(), 1);
  }
}

TEST_F(PasteTest, APairThatIsNotTwoNumbersIsRefused) {
  // Each text breaks one rule of the pair: a missing i, a missing digit before it, a missing real
  // part, an exponent without digits (1e+5i), a third part, a space, or a minus in format 5.
  const struct {
    int number_format;
    const char* text;
  } cases[] = {
      {1, "1+4"},    {1, "1+i"},   {1, "4i"},   {1, "i"},     {1, "1e+5i"},
      {1, "1+2+3i"}, {1, "1+4 i"}, {5, "1-4i"}, {5, "1+4+i"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    start();
    calc->settings.number_format = static_cast<std::int16_t>(c.number_format);
    const std::size_t tones = platform.tones.size();
    paste(platform, *calc, c.text);
    EXPECT_EQ(platform.tones.size() - tones, 1u);
    EXPECT_EQ(top(), 0);
  }
}

TEST_F(PasteTest, ARefusedPasteLeavesTheTypedNumberAlone) {
  type("12");
  paste(platform, *calc, "1,5");
  // The entry is still open, so the 3 typed next extends 12 to 123 instead of starting another
  // number.
  EXPECT_FALSE(calc->entry.new_number);
  type("3");
  press(keys::Enter);
  EXPECT_EQ(X().re, 123);
}

TEST_F(PasteTest, ShowsTheValueLikeACommittedNumber) {
  paste(platform, *calc, "123456789012345678");
  EXPECT_EQ(screen_text(23, 63, 11), "1.235e+017\xB1");
  // The screen rounds to four digits, while shown_value must keep the whole double.
  EXPECT_EQ(calc->entry.shown_value, 123456789012345678.0);
}

// Copy, then paste the copied text: the same double, whatever the value and decimal format.
TEST_F(PasteTest, CopyThenPasteGivesBackEveryFiniteDouble) {
  // A fixed seed makes a failing value come up again on the next run.
  std::mt19937_64 random(20261222);
  std::uniform_real_distribution<double> near_one(-1e6, 1e6);
  std::uniform_real_distribution<double> small(1e-7, 1e-4);  // where 20 places lose digits
  for (int format = 1; format <= 4; ++format) {
    start();
    calc->settings.number_format = static_cast<std::int16_t>(format);
    for (int i = 0; i < 1000; ++i) {
      double v = 0;
      switch (i % 3) {
        case 0:
          // Random bit patterns reach every exponent, subnormals included; infinities and NaNs are
          // drawn again.
          do v = std::bit_cast<double>(random());
          while (!std::isfinite(v));
          break;
        case 1:
          v = near_one(random);
          break;
        default:
          v = small(random);
          break;
      }
      char text[40];
      // Seventeen significant digits are enough to identify any double, so the first paste must
      // already be exact before the copy is tested.
      std::snprintf(text, sizeof text, "%.17g", v);
      paste(platform, *calc, text);
      ASSERT_EQ(bits(X().re), bits(v)) << text;
      press(keys::CtrlC);
      const std::string copied = platform.clipboard.back();
      paste(platform, *calc, copied);
      ASSERT_EQ(bits(X().re), bits(v))
          << "format " << format << ": " << text << " copied as " << copied;
      // The second paste lifted the first, so Y shows that neither copying nor lifting altered the
      // original.
      ASSERT_EQ(bits(Y().re), bits(v)) << text;
    }
  }
}

}  // namespace
}  // namespace velmor::testing
