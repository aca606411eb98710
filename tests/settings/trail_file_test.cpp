// The trail file's text: values read back bit for bit, and damage found where it is.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "settings/trail_file.h"
#include "support/calc_fixture.h"

namespace velmor::testing {
namespace {

std::string shortest(double v) {
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, v);
  return std::string(text, result.ptr);
}

TEST(TrailFile, ValuesComeBackBitForBit) {
  constexpr double Inf = std::numeric_limits<double>::infinity();
  const std::vector<Complex> values{{1.0 / 3.0, 0.0}, {-0.0, 0.0}, {5e-324, -0.0},
                                    {Inf, -Inf},      {0.1, 2.5},  {-1e308, 1e-300}};
  std::vector<TrailFileLine> lines;
  for (const Complex& v : values) lines.push_back({"Add x+y         1", true, v});
  lines.push_back({"Degrees mode", false, {}});
  const TrailFileReading read = read_trail_file(trail_file_text(lines, shortest));
  ASSERT_FALSE(read.damaged) << read.problem;
  ASSERT_EQ(read.lines.size(), lines.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(read.lines[i].text, "Add x+y         1");
    EXPECT_TRUE(read.lines[i].has_value);
    EXPECT_EQ(bits(read.lines[i].value.re), bits(values[i].re));
    EXPECT_EQ(bits(read.lines[i].value.im), bits(values[i].im));
  }
  EXPECT_FALSE(read.lines.back().has_value);

  // A NaN keeps its sign; a file edited with CR LF line ends, or without the last one, reads.
  const TrailFileReading nan = read_trail_file("VELMOR.TRL 1\r\nSine\tnan -nan\r\nUndo\t2");
  ASSERT_FALSE(nan.damaged) << nan.problem;
  ASSERT_EQ(nan.lines.size(), 2u);
  EXPECT_TRUE(std::isnan(nan.lines[0].value.re) && !std::signbit(nan.lines[0].value.re));
  EXPECT_TRUE(std::isnan(nan.lines[0].value.im) && std::signbit(nan.lines[0].value.im));
  EXPECT_EQ(nan.lines[1].value.re, 2);
}

TEST(TrailFile, ALineOfTheLongestLengthReads) {
  const std::size_t longest = TrailFileLongestLine;
  const std::string plain(longest, 'a');
  const std::string with_value = std::string(longest - 2, 'b') + "\t5";
  // The CR of a CR LF line end is no part of the line.
  const TrailFileReading read =
      read_trail_file("VELMOR.TRL 1\n" + plain + "\n" + with_value + "\r\n" + plain);
  ASSERT_FALSE(read.damaged) << read.problem << " at line " << read.damaged_line;
  ASSERT_EQ(read.lines.size(), 3u);
  EXPECT_EQ(read.lines[0].text, plain);
  EXPECT_EQ(read.lines[1].text, std::string(longest - 2, 'b'));
  EXPECT_EQ(read.lines[1].value.re, 5);
  EXPECT_EQ(read.lines[2].text, plain);
}

TEST(TrailFile, DamageIsFoundWhereItIs) {
  const struct {
    const char* name;
    std::string text;
    int line;
    const char* problem;
    std::size_t lines_before;
  } cases[] = {
      {"empty", "", 1, "the file is empty", 0},
      {"another file", "VELMOR.STK 1\n", 1, "it does not begin with VELMOR.TRL 1", 0},
      {"a later version", "VELMOR.TRL 2\n", 1, "it does not begin with VELMOR.TRL 1", 0},
      {"not a number", "VELMOR.TRL 1\nUndo\t1\nUndo\tone\n", 3, "a value is not a number", 1},
      {"three words", "VELMOR.TRL 1\nUndo\t1 2 3\n", 2, "a value is not a number", 0},
      {"an empty value", "VELMOR.TRL 1\nUndo\t\n", 2, "a value is not a number", 0},
      {"a number cut short", "VELMOR.TRL 1\nUndo\t1e\n", 2, "a value is not a number", 0},
      {"an empty line", "VELMOR.TRL 1\nUndo\n\nUndo\n", 3, "the line is empty", 1},
      {"a control character", "VELMOR.TRL 1\nUn\x1b[2Jdo\n", 2, "a control character", 0},
      {"a DEL",
       "VELMOR.TRL 1\nUndo\nUn\x7f"
       "do\n",
       3, "a control character", 1},
      {"a line too long", "VELMOR.TRL 1\n" + std::string(513, 'a') + "\n", 2,
       "the line is too long", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TrailFileReading read = read_trail_file(c.text);
    EXPECT_TRUE(read.damaged);
    EXPECT_EQ(read.damaged_line, c.line);
    EXPECT_EQ(read.problem, c.problem);
    EXPECT_EQ(read.lines.size(), c.lines_before);
  }
}

}  // namespace
}  // namespace velmor::testing
