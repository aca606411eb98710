// The trail through a real terminal at 80 x 24: Ctrl-T shows what was done over the key map,
// each run from a line with its date and time, Enter recalls a line into X, typing searches,
// Escape gives the screen back, and the next run shows it again.
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/calculator_session.h"

namespace velmor {
namespace {

// Keeps the screen still: a running clock could change cells between the snapshot taken below and
// the later comparison with it.
const std::string NoClock = "want_clock 0\n";
// Ctrl with a letter sends the letter's place in the alphabet: T is the 20th, 0x14.
const std::string CtrlT = "\x14";

// The line a run starts with: "Run started" and the date and time as the clock shows them.
bool is_run_line(const std::string& text) {
  static const std::regex form(
      "Run started [A-Z][a-z][a-z] [A-Z][a-z][a-z] [ 1-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-6][0-9] "
      "[0-9]{4}");
  return std::regex_match(text, form);
}

std::vector<std::string> file_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class TrailTest : public CalculatorTest {
 protected:
  // The text of a line of the open window, trailing blanks left out.
  std::string window_line(int row) const {
    std::string text = term->text(row, 4, 72);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }
  bool run_line_shows(int row) const {
    return term->wait_until([&] { return is_run_line(window_line(row)); });
  }
  testing::AssertionResult shows_place(const std::string& place) const {
    return term->wait_for_text(1, 75 - static_cast<int>(place.size()), place + "──┐");
  }
  // The open window: the place in its frame, a run's line first, then the block of lines.
  testing::AssertionResult shows_run_and_lines(const std::string& place,
                                               const std::string& block) const {
    if (testing::AssertionResult placed = shows_place(place); !placed) return placed;
    if (!run_line_shows(2)) return testing::AssertionFailure() << "no run line on row 2";
    return term->expect_screen(block, 3, 2);
  }
};

TEST_F(TrailTest, CtrlTShowsWhatWasDoneRecallsALineAndTheNextRunShowsItToo) {
  launch(24, 80, &NoClock);
  ASSERT_TRUE(term->wait_for_text(0, 25, "Velmor 1.0"));
  term->type("2" + keys::Enter + "3+");
  ASSERT_TRUE(stack_line_shows(0, "5.0000"));
  ASSERT_TRUE(term->wait_for_quiet());
  const ScreenSnapshot before = term->snapshot();

  term->type(CtrlT);
  EXPECT_TRUE(shows_run_and_lines(" 4 of 4 ", R"(
│                 2                                                        │|
│                 3                                                        │|
│ Add x+y         5.0000                                                   │|
│                                                                          │|
)")) << term->dump_screen();
  EXPECT_TRUE(term->wait_for_text(22, 2, "└── Enter recalls  Ctrl-C copies  Esc closes ──"))
      << term->dump_screen();
  term->type(keys::Escape);
  EXPECT_TRUE(term->wait_for_snapshot(before)) << term->dump_screen();

  // Up to the 3, Enter: it goes into X and the stack lifts.
  term->type(CtrlT + keys::Up + keys::Enter);
  EXPECT_TRUE(stack_line_shows(0, "3.0000")) << term->dump_screen();
  EXPECT_TRUE(stack_line_shows(1, "5.0000"));
  ASSERT_TRUE(quit());
  const std::vector<std::string> saved = file_lines(folder.read("VELMOR.TRL").value_or(""));
  ASSERT_EQ(saved.size(), 6u);
  EXPECT_EQ(saved[0], "VELMOR.TRL 1");
  EXPECT_TRUE(is_run_line(saved[1])) << saved[1];  // with no tab: it has no value
  EXPECT_EQ(std::vector<std::string>(saved.begin() + 2, saved.end()),
            (std::vector<std::string>{"                2\t2", "                3\t3",
                                      "Add x+y         5.0000\t5", "From the trail  3.0000\t3"}));

  launch(24, 80, &NoClock);
  ASSERT_TRUE(term->wait_for_text(0, 25, "Velmor 1.0"));
  ASSERT_TRUE(stack_line_shows(0, "3.0000"));
  term->type(CtrlT);
  EXPECT_TRUE(shows_run_and_lines(" 5 of 5 ", R"(
│                 2                                                        │|
│                 3                                                        │|
│ Add x+y         5.0000                                                   │|
│ From the trail  3.0000                                                   │|
│                                                                          │|
)")) << term->dump_screen();
  term->type(CtrlT);  // closes it too
  EXPECT_TRUE(term->wait_for_text(1, 0, "│┌──Q─┐┌──W─┐")) << term->dump_screen();
  ASSERT_TRUE(quit());
}

TEST_F(TrailTest, EachRunStartsWithItsDateAndTypingSearchesTheLines) {
  launch(24, 80, &NoClock);
  ASSERT_TRUE(term->wait_for_text(0, 25, "Velmor 1.0"));
  term->type("2" + keys::Enter + "3+");
  ASSERT_TRUE(stack_line_shows(0, "5.0000"));
  ASSERT_TRUE(quit());

  launch(24, 80, &NoClock);
  ASSERT_TRUE(term->wait_for_text(0, 25, "Velmor 1.0"));
  term->type("7" + keys::Enter);
  ASSERT_TRUE(stack_line_shows(1, "7.0000"));
  ASSERT_TRUE(term->wait_for_quiet());
  const ScreenSnapshot before = term->snapshot();
  constexpr int SearchRow = 21;

  // Each run's lines under its own dated line; the foot says that typing searches.
  term->type(CtrlT);
  EXPECT_TRUE(shows_place(" 6 of 6 ")) << term->dump_screen();
  EXPECT_TRUE(run_line_shows(2)) << term->dump_screen();
  EXPECT_TRUE(run_line_shows(6)) << term->dump_screen();
  EXPECT_EQ(window_line(5), "Add x+y         5.0000");
  EXPECT_EQ(window_line(7), "                7");
  EXPECT_TRUE(term->wait_for_text(SearchRow, 4, "Type digits or letters to search the trail"))
      << term->dump_screen();

  // "5." finds the sum; Backspace empties the search; "run" finds the newest run's line and Up
  // the one before it, where Enter gives a tone and recalls nothing.
  term->type("5.");
  EXPECT_TRUE(term->wait_for_text(SearchRow, 4, "Search: 5.  ")) << term->dump_screen();
  EXPECT_TRUE(shows_place(" 4 of 6 ")) << term->dump_screen();
  EXPECT_TRUE(shows_attribute(*term, 5, 4, 0x70));
  term->type("\x7f\x7f");
  EXPECT_TRUE(term->wait_for_text(SearchRow, 4, "Type digits")) << term->dump_screen();
  term->type("run");
  EXPECT_TRUE(shows_place(" 5 of 6 ")) << term->dump_screen();
  term->type(keys::Up);
  EXPECT_TRUE(shows_place(" 1 of 6 ")) << term->dump_screen();
  term->type(keys::Enter);
  ASSERT_TRUE(term->wait_for_quiet());
  EXPECT_TRUE(shows_place(" 1 of 6 ")) << term->dump_screen();
  EXPECT_TRUE(term->wait_for_text(SearchRow, 4, "Search: run  ")) << term->dump_screen();

  // Escape clears the search first, then closes; X is as it was.
  term->type(keys::Escape);
  EXPECT_TRUE(term->wait_for_text(SearchRow, 4, "Type digits")) << term->dump_screen();
  term->type(keys::Escape);
  EXPECT_TRUE(term->wait_for_snapshot(before)) << term->dump_screen();
  ASSERT_TRUE(quit());
}

}  // namespace
}  // namespace velmor
