// The stacks file: every kind of value read back bit for bit, and damaged files read up to the
// damage.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "settings/stack_file.h"

namespace velmor {
namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Same double: the same bits, except that any NaN matches a NaN of the same sign.
::testing::AssertionResult same_double(double a, double b) {
  // The text holds a NaN as a word with or without a minus sign, so its other bits cannot come
  // back and just the sign is compared.
  if (std::isnan(a) && std::isnan(b) && std::signbit(a) == std::signbit(b))
    return ::testing::AssertionSuccess();
  // Comparing bits keeps 0.0 and -0.0 apart, which == would treat as equal.
  if (std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << a << " (0x" << std::hex << std::bit_cast<std::uint64_t>(a) << ") is not " << b << " (0x"
         << std::bit_cast<std::uint64_t>(b) << ")";
}

void expect_same(const Complex& a, const Complex& b, const std::string& where) {
  EXPECT_TRUE(same_double(a.re, b.re)) << where << " re";
  EXPECT_TRUE(same_double(a.im, b.im)) << where << " im";
}

void expect_same(const StackFileContents& a, const StackFileContents& b) {
  for (std::size_t k = 0; k < a.stacks.size(); ++k) {
    // The sizes must agree before the loop below uses the index on both sides. A failed ASSERT
    // leaves this function only; the calling test carries on.
    ASSERT_EQ(a.stacks[k].size(), b.stacks[k].size()) << "stack " << k;
    for (std::size_t i = 0; i < a.stacks[k].size(); ++i)
      expect_same(a.stacks[k][i], b.stacks[k][i],
                  "stack " + std::to_string(k) + " entry " + std::to_string(i));
  }
  for (std::size_t r = 0; r < a.registers.size(); ++r)
    expect_same(a.registers[r], b.registers[r], "register " + std::to_string(r));
  expect_same(a.last_x, b.last_x, "last x");
  EXPECT_EQ(a.current_stack, b.current_stack);
  EXPECT_EQ(a.imaginary_mode, b.imaginary_mode);
}

// The values that are hard to write and read back as text.
const std::vector<double> HardValues = {
    0.0,
    -0.0,
    Inf,
    -Inf,
    NaN,
    -NaN,
    5e-324,
    -5e-324,                                            // the smallest subnormal
    std::numeric_limits<double>::denorm_min() * 12345,  // a subnormal with many digits
    2.2250738585072009e-308,                            // the largest subnormal
    std::numeric_limits<double>::min(),
    std::numeric_limits<double>::max(),
    -std::numeric_limits<double>::max(),
    0.1,
    1.0 / 3.0,
    123456789012345678.0,
    1e23,
    9007199254740993.0,
    std::nextafter(1.0, 2.0),
    -2.5e-300};

// A state using every field: stack 0 full at 1022 entries of random bit patterns, the hard
// values as real and imaginary parts elsewhere, registers 00 and 99 set.
StackFileContents every_kind_of_value() {
  // Default contents hold one zero entry in each stack, which is why the stacks are cleared before
  // values are appended.
  StackFileContents c;
  std::mt19937_64 random(14);
  c.stacks[0].clear();
  // Positions run from 0 to MaxStackMax inclusive, so 1022 gives 1023 entries. Random bits can
  // form NaNs, infinities and subnormals as well as ordinary numbers.
  for (int i = 0; i <= MaxStackMax; ++i)
    c.stacks[0].emplace_back(std::bit_cast<double>(random()), std::bit_cast<double>(random()));
  c.stacks[1].clear();
  // The same values go through as real parts here and as imaginary parts in stack 2, so each of
  // the two columns of an entry line meets all of them.
  for (double v : HardValues) c.stacks[1].emplace_back(v, 0.0);
  c.stacks[2].clear();
  for (double v : HardValues) c.stacks[2].emplace_back(1.5, v);
  c.stacks[3] = {Complex(-0.0, -0.0)};
  c.registers[0] = Complex(5e-324, -Inf);
  c.registers[99] = Complex(-NaN, 2.0);
  c.registers[42] = Complex(-0.0, 1e308);
  c.last_x = Complex(NaN, NaN);
  c.current_stack = 2;
  c.imaginary_mode = true;
  return c;
}

TEST(StackFile, EveryKindOfValueReadsBackAsTheSameDouble) {
  const StackFileContents original = every_kind_of_value();
  const std::string text = stack_file_text(original);
  // The largest stack_max is passed so that no entry of the full stack is dropped on reading.
  const StackFileReading reading = read_stack_file(text, MaxStackMax);
  EXPECT_FALSE(reading.damaged) << "line " << reading.damaged_line << ": " << reading.problem;
  EXPECT_EQ(reading.damaged_line, 0);
  expect_same(reading.contents, original);
  // Written again, it is the same text.
  EXPECT_EQ(stack_file_text(reading.contents), text);
}

TEST(StackFile, TheTextIsLabelledLineByLine) {
  StackFileContents c;
  c.stacks[0] = {Complex(1.5, 0.0), Complex(-0.0, 5e-324), Complex(Inf, -Inf)};
  c.stacks[3] = {Complex(0.1, NaN)};
  c.registers[7] = Complex(2.0, -3.25);
  c.last_x = Complex(1e300, 0.0);
  c.current_stack = 3;
  const std::string text = stack_file_text(c);
  // The number after "top" is the highest position, one less than the number of entries: three
  // entries give "top 2". An empty-looking stack still has its entry 0. Numbers are written with
  // just enough digits to read back as the same double, such as 0.1 and 5e-324.
  const std::string head =
      "VELMOR.STK 1\n"
      "current 3\n"
      "imaginary 0\n"
      "last_x 1e+300 0\n"
      "stack 0 top 2\n"
      "entry 0 1.5 0\n"
      "entry 1 -0 5e-324\n"
      "entry 2 inf -inf\n"
      "stack 1 top 0\n"
      "entry 0 0 0\n"
      "stack 2 top 0\n"
      "entry 0 0 0\n"
      "stack 3 top 0\n"
      "entry 0 0.1 nan\n"
      "register 00 0 0\n";
  EXPECT_EQ(text.substr(0, head.size()), head);
  // Register numbers have two digits, 00 to 99, unlike stack and entry numbers.
  EXPECT_NE(text.find("\nregister 07 2 -3.25\n"), std::string::npos);
  EXPECT_TRUE(text.ends_with("\nregister 99 0 0\n"));
  // A first run's state: last x is NaN until the first key.
  EXPECT_NE(stack_file_text(StackFileContents{}).find("\nlast_x nan nan\n"), std::string::npos);
}

TEST(StackFile, EntriesAboveStackMaxAreDropped) {
  StackFileContents c;
  c.stacks[1].clear();
  // Entry i holds i and -i, so the value of an entry tells the position it was written at.
  for (int i = 0; i <= 30; ++i) c.stacks[1].emplace_back(i, -i);
  c.stacks[2] = {Complex(7.0, 0.0), Complex(8.0, 0.0)};
  const std::string text = stack_file_text(c);
  struct Case {
    int stack_max;
    std::size_t stack1_entries;
  };
  // stack_max is brought into 1..1022 as the stacks are.
  for (const Case& k :
       {Case{22, 23}, Case{30, 31}, Case{1022, 31}, Case{1, 2}, Case{0, 2}, Case{-5, 2}}) {
    // A stack_max of 22 keeps positions 0 to 22, which is 23 entries, while 0 and -5 are raised to
    // 1 and keep two. Dropping entries this way is not reported as damage.
    const StackFileReading reading = read_stack_file(text, k.stack_max);
    EXPECT_FALSE(reading.damaged) << k.stack_max;
    ASSERT_EQ(reading.contents.stacks[1].size(), k.stack1_entries) << k.stack_max;
    // The last entry kept must have the value of its own position, which shows that the entries
    // were cut off at the top and not at the bottom.
    expect_same(reading.contents.stacks[1].back(),
                Complex(static_cast<double>(k.stack1_entries - 1),
                        -static_cast<double>(k.stack1_entries - 1)),
                "top of stack 1 with stack_max " + std::to_string(k.stack_max));
    EXPECT_EQ(reading.contents.stacks[2].size(), 2u) << k.stack_max;
  }
}

TEST(StackFile, RestoredIntoStacksAndTakenBackOut) {
  StackFileContents c;
  c.stacks[0] = {Complex(1, 0), Complex(2, 0), Complex(3, 0)};
  c.stacks[2].clear();
  // Forty entries for stacks that end at position 22: restoring has to leave out positions 23 to
  // 39.
  for (int i = 0; i < 40; ++i) c.stacks[2].emplace_back(i, 1);
  c.current_stack = 2;
  c.registers[99] = Complex(9, 9);
  c.last_x = Complex(4, 0);
  StackSet stacks(22);
  restore_stacks(c, stacks);
  EXPECT_EQ(stacks.current(), 2);
  // top_of gives a position and not a count, so three entries make 2 and a stack holding one zero
  // makes 0.
  EXPECT_EQ(stacks.top_of(0), 2);
  EXPECT_EQ(stacks.top_of(1), 0);
  EXPECT_EQ(stacks.top_of(2), 22);  // the entries past stack_max are left out
  EXPECT_EQ(stacks.entry_of(0, 2).re, 3.0);
  EXPECT_EQ(stacks.entry_of(2, 22).re, 22.0);

  // The stacks do not carry the registers, last x or the imaginary mode, so these are handed in
  // next to them. The mode passed is true although c has it false, so the result must come from
  // the argument.
  const StackFileContents back = stack_file_contents(stacks, c.registers, c.last_x, true);
  EXPECT_EQ(back.current_stack, 2);
  EXPECT_TRUE(back.imaginary_mode);
  ASSERT_EQ(back.stacks[0].size(), 3u);
  ASSERT_EQ(back.stacks[2].size(), 23u);
  expect_same(back.stacks[0][2], Complex(3, 0), "stack 0 top");
  expect_same(back.registers[99], Complex(9, 9), "register 99");
  expect_same(back.last_x, Complex(4, 0), "last x");
}

TEST(StackFile, LineEndsWithCarriageReturnsAndWiderSpacingStillRead) {
  StackFileContents c;
  c.stacks[0] = {Complex(1.25, 0), Complex(-2, 3)};
  c.registers[5] = Complex(6, 0);
  std::string edited;
  // Rewrites each line end as CR LF and each space as space, tab, space. The reader has to split
  // words at any run of these.
  for (char ch : stack_file_text(c)) {
    if (ch == '\n')
      edited += "\r\n";
    else if (ch == ' ')
      edited += " \t ";
    else
      edited += ch;
  }
  const StackFileReading reading = read_stack_file(edited, 22);
  EXPECT_FALSE(reading.damaged) << "line " << reading.damaged_line << ": " << reading.problem;
  expect_same(reading.contents, c);
}

// A small file whose damage is easy to place: stack 0 holds 1, 2, 3; register 00 is 4.
StackFileContents small_state() {
  StackFileContents c;
  c.stacks[0] = {Complex(1, 0), Complex(2, 0), Complex(3, 0)};
  c.stacks[1] = {Complex(5, 0)};
  // Register r holds r + 4, so each register line is different: register 42 reads "register 42 46
  // 0", and a replacement hits the one that is meant.
  for (int r = 0; r < RegisterCount; ++r)
    c.registers[static_cast<std::size_t>(r)] = Complex(r + 4, 0);
  c.last_x = Complex(8, 0);
  c.current_stack = 1;
  return c;
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  // Replaces the first match only and returns the text unchanged when there is none. A damage case
  // whose search text no longer fits the file format then fails, because the file reads as whole.
  const std::size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST(StackFile, DamagedFilesKeepWhatCameBeforeTheDamage) {
  const StackFileContents good = small_state();
  const std::string text = stack_file_text(good);
  struct Case {
    const char* name;
    std::string text;
    int line;  // where the damage is: lines 2 to 4 hold current, imaginary, last x
    std::size_t stack0_entries;  // what is kept of stack 0, whose lines are 5 to 8
    int registers_kept;          // registers read before the damage (register r is on line 15 + r)
  };
  std::mt19937 random(7);
  std::string noise(4096, '\0');
  for (char& ch : noise) ch = static_cast<char>(random());
  const Case cases[] = {
      {"empty", "", 1, 1, 0},
      {"wrong first line", replaced(text, "VELMOR.STK 1", "VELMOR.INI 1"), 1, 1, 0},
      {"a later version", replaced(text, "VELMOR.STK 1", "VELMOR.STK 2"), 1, 1, 0},
      {"settings instead", "stack_max 22\nnumber_format 1\n", 1, 1, 0},
      {"random bytes", noise, 1, 1, 0},
      {"random bytes after the first line", "VELMOR.STK 1\n" + noise, 2, 1, 0},
      {"current stack out of range", replaced(text, "current 1", "current 4"), 2, 1, 0},
      {"bad last x", replaced(text, "last_x 8 0", "last_x 8"), 4, 1, 0},
      {"top too high", replaced(text, "stack 0 top 2", "stack 0 top 1023"), 5, 1, 0},
      {"bad number", replaced(text, "entry 2 3 0", "entry 2 3x 0"), 8, 2, 0},
      {"hexadecimal number", replaced(text, "entry 1 2 0", "entry 1 0x2 0"), 7, 1, 0},
      {"number out of range", replaced(text, "entry 1 2 0", "entry 1 1e999 0"), 7, 1, 0},
      {"missing entry", replaced(text, "entry 1 2 0\n", ""), 7, 1, 0},
      {"entries out of order", replaced(text, "entry 1 2 0", "entry 2 2 0"), 7, 1, 0},
      {"stack missing", replaced(text, "stack 1 top 0\nentry 0 5 0\n", ""), 9, 3, 0},
      {"extra word", replaced(text, "register 42 46 0", "register 42 46 0 0"), 57, 3, 42},
      {"register out of order", replaced(text, "register 10", "register 11"), 25, 3, 10},
      {"last register missing", replaced(text, "register 99 103 0\n", ""), 114, 3, 99},
      {"cut in the last line", text.substr(0, text.size() - 3), 114, 3, 99},
      {"last line end missing", text.substr(0, text.size() - 1), 114, 3, 99},
      {"something after the end", text + "register 100 0 0\n", 115, 3, 100},
      {"huge line", "VELMOR.STK 1\n" + std::string(10'000'000, '7'), 2, 1, 0},
      {"huge tail", text + std::string(10'000'000, '\n'), 115, 3, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const StackFileReading reading = read_stack_file(c.text, 22);
    EXPECT_TRUE(reading.damaged);
    EXPECT_EQ(reading.damaged_line, c.line) << reading.problem;
    EXPECT_FALSE(reading.problem.empty());
    const StackFileContents& got = reading.contents;
    // Stops before the loop below when the size is wrong, since it indexes both stacks up to this
    // count.
    ASSERT_EQ(got.stacks[0].size(), c.stack0_entries);
    for (std::size_t i = 0; i < c.stack0_entries; ++i)
      expect_same(got.stacks[0][i], c.line <= 5 ? ZeroValue : good.stacks[0][i],
                  "stack 0 entry " + std::to_string(i));
    for (int r = 0; r < RegisterCount; ++r)
      expect_same(got.registers[static_cast<std::size_t>(r)],
                  r < c.registers_kept ? good.registers[static_cast<std::size_t>(r)] : ZeroValue,
                  "register " + std::to_string(r));
    EXPECT_EQ(got.current_stack, c.line > 2 ? 1 : 0);
    EXPECT_EQ(std::isnan(got.last_x.re), c.line <= 4);
  }
}

TEST(StackFile, EveryCutOfAFileIsDamagedAndKeepsOnlyWhatItHolds) {
  const StackFileContents good = small_state();
  const std::string text = stack_file_text(good);
  // Lengths stop one short of the full text, the one length that is whole. The longest cut lacks
  // just the final line end and must still count as damaged.
  for (std::size_t length = 0; length < text.size(); ++length) {
    const StackFileReading reading = read_stack_file(text.substr(0, length), 22);
    ASSERT_TRUE(reading.damaged) << length;
    // What was read is the start of the good state: no value is made up or half read.
    for (std::size_t k = 0; k < good.stacks.size(); ++k) {
      const auto& got = reading.contents.stacks[k];
      // A stack not reached yet has its one starting entry, so one is allowed whatever the good
      // stack holds.
      ASSERT_LE(got.size(), std::max<std::size_t>(good.stacks[k].size(), 1)) << length;
      // Each entry must equal the good one at its position. Zero is accepted only as the sole
      // entry of a stack, the starting state; a zero further up would be an invented value.
      for (std::size_t i = 0; i < got.size(); ++i)
        ASSERT_TRUE(same_double(got[i].re, good.stacks[k][i].re) ||
                    (got.size() == 1 && got[i].re == 0.0))
            << length << " stack " << k << " entry " << i;
    }
    // A register is either complete or still zero. The good values are 4 to 103, so a number cut
    // short, such as 10 from 103, matches neither.
    for (std::size_t r = 0; r < good.registers.size(); ++r)
      ASSERT_TRUE(same_double(reading.contents.registers[r].re, good.registers[r].re) ||
                  same_double(reading.contents.registers[r].re, 0.0))
          << length << " register " << r;
  }
}

}  // namespace
}  // namespace velmor
