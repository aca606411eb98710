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

// Writes trail lines as text, reads them back and compares the values by their bits, then gives
// the reader texts at and past its limits. The number formatter is passed in to trail_file_text,
// so the tests supply this one. A damaged line is dropped alone and its number reported, whereas a
// wrong first line leaves nothing to keep.
std::string shortest(double v) {
  char text[64];
  // Without a precision to_chars writes the shortest text that reads back as the same double. It
  // adds no terminating zero, so the string has to be built up to result.ptr.
  const auto result = std::to_chars(text, text + sizeof text, v);
  return std::string(text, result.ptr);
}

TEST(TrailFile, ValuesComeBackBitForBit) {
  constexpr double Inf = std::numeric_limits<double>::infinity();
  // Values that a careless text form would lose: a third has no finite decimal, -0.0 has only its
  // sign, and 5e-324 is the smallest positive double.
  const std::vector<Complex> values{{1.0 / 3.0, 0.0}, {-0.0, 0.0}, {5e-324, -0.0},
                                    {Inf, -Inf},      {0.1, 2.5},  {-1e308, 1e-300}};
  std::vector<TrailFileLine> lines;
  // The run of blanks inside the text must survive, so the reader may not split the line at
  // spaces; a tab comes before the value.
  for (const Complex& v : values) lines.push_back({"Add x+y         1", true, v});
  lines.push_back({"Degrees mode", false, {}});
  const TrailFileReading read = read_trail_file(trail_file_text(lines, shortest));
  // Fatal checks, because the loop below indexes read.lines by the positions in values.
  ASSERT_FALSE(read.damaged) << read.problem;
  ASSERT_EQ(read.lines.size(), lines.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(read.lines[i].text, "Add x+y         1");
    EXPECT_TRUE(read.lines[i].has_value);
    // Compared as bits, since == takes -0.0 and 0.0 for equal.
    EXPECT_EQ(bits(read.lines[i].value.re), bits(values[i].re));
    EXPECT_EQ(bits(read.lines[i].value.im), bits(values[i].im));
  }
  EXPECT_FALSE(read.lines.back().has_value);

  // A NaN keeps its sign; a file edited with CR LF line ends, or without the last one, reads.
  const TrailFileReading nan = read_trail_file("VELMOR.TRL 1\r\nSine\tnan -nan\r\nUndo\t2");
  ASSERT_FALSE(nan.damaged) << nan.problem;
  ASSERT_EQ(nan.lines.size(), 2u);
  // A NaN equals nothing, itself included, so its kind and its sign are tested separately.
  EXPECT_TRUE(std::isnan(nan.lines[0].value.re) && !std::signbit(nan.lines[0].value.re));
  EXPECT_TRUE(std::isnan(nan.lines[0].value.im) && std::signbit(nan.lines[0].value.im));
  // One number after the tab is enough and fills the real part.
  EXPECT_EQ(nan.lines[1].value.re, 2);
}

TEST(TrailFile, ALineOfTheLongestLengthReads) {
  const std::size_t longest = TrailFileLongestLine;
  const std::string plain(longest, 'a');
  // The tab and the value count toward the length: longest - 2 letters, one tab and one digit make
  // exactly the longest line.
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

TEST(TrailFile, ADamagedLineIsLeftOutAndTheOthersKept) {
  std::string seven_bad = "VELMOR.TRL 1\n";
  for (int i = 0; i < 7; ++i) seven_bad += "Undo\nbad\tvalue\n";
  const struct {
    const char* name;
    std::string text;
    int line;
    std::string problem;
    std::vector<std::string> kept;
  } cases[] = {
      {"empty", "", 1, "the file is empty", {}},
      {"another file", "VELMOR.STK 1\nUndo\n", 1, "it does not begin with VELMOR.TRL 1", {}},
      {"a later version", "VELMOR.TRL 2\nUndo\n", 1, "it does not begin with VELMOR.TRL 1", {}},
      {"not a number",
       "VELMOR.TRL 1\nUndo\t1\nUndo\tone\nRedo\n",
       3,
       "a value is not a number; line left out: 3",
       {"Undo", "Redo"}},
      {"three words",
       "VELMOR.TRL 1\nUndo\t1 2 3\n",
       2,
       "a value is not a number; line left out: 2",
       {}},
      {"an empty value",
       "VELMOR.TRL 1\nUndo\t\n",
       2,
       "a value is not a number; line left out: 2",
       {}},
      {"a number cut short",
       "VELMOR.TRL 1\nUndo\t1e\n",
       2,
       "a value is not a number; line left out: 2",
       {}},
      {"an empty line",
       "VELMOR.TRL 1\nUndo\n\nUndo\n",
       3,
       "the line is empty; line left out: 3",
       {"Undo", "Undo"}},
      {"a control character",
       "VELMOR.TRL 1\nUn\x1b[2Jdo\n",
       2,
       "a control character; line left out: 2",
       {}},
      {"a DEL",
       "VELMOR.TRL 1\nUndo\nUn\x7f"
       "do\n",
       3,
       "a control character; line left out: 3",
       {"Undo"}},
      {"a line too long, then a good one",
       "VELMOR.TRL 1\n" + std::string(513, 'a') + "\nRedo\n",
       2,
       "the line is too long; line left out: 2",
       {"Redo"}},
      {"two",
       "VELMOR.TRL 1\n\nUndo\n\x01\n",
       2,
       "the line is empty; lines left out: 2, 4",
       {"Undo"}},
      {"seven", seven_bad, 3, "a value is not a number; lines left out: 3, 5, 7, 9, 11 and 2 more",
       std::vector<std::string>(7, "Undo")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TrailFileReading read = read_trail_file(c.text);
    EXPECT_TRUE(read.damaged);
    EXPECT_EQ(read.damaged_line, c.line);
    EXPECT_EQ(read.problem, c.problem);
    std::vector<std::string> kept;
    for (const TrailFileLine& line : read.lines) kept.push_back(line.text);
    // Sound lines keep their order, and those after a bad line are read as well. After a refused
    // header nothing is kept, though Undo would be a good line.
    EXPECT_EQ(kept, c.kept);
  }
}

}  // namespace
}  // namespace velmor::testing
