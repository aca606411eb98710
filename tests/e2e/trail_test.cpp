// The trail through a real terminal at 80 x 24: Ctrl-T shows what was done over the key map,
// Enter recalls a line into X, Escape gives the screen back, and the next run shows it again.
#include <string>

#include <gtest/gtest.h>

#include "e2e/calculator_session.h"

namespace velmor {
namespace {

// Keeps the screen still: a running clock could change cells between the snapshot taken below and
// the later comparison with it.
const std::string NoClock = "want_clock 0\n";
// Ctrl with a letter sends the letter's place in the alphabet: T is the 20th, 0x14.
const std::string CtrlT = "\x14";

using TrailTest = CalculatorTest;

TEST_F(TrailTest, CtrlTShowsWhatWasDoneRecallsALineAndTheNextRunShowsItToo) {
  launch(24, 80, &NoClock);
  ASSERT_TRUE(term->wait_for_text(0, 25, "Velmor 1.0"));
  // Leaves three trail lines: the 2 stored by Enter, the 3 stored by +, and the sum 5.
  term->type("2" + keys::Enter + "3+");
  ASSERT_TRUE(stack_line_shows(0, "5.0000"));
  // Output still arriving would leave the snapshot half drawn, and the comparison after Escape
  // would then fail.
  ASSERT_TRUE(term->wait_for_quiet());
  const ScreenSnapshot before = term->snapshot();

  term->type(CtrlT);
  EXPECT_TRUE(term->expect_screen(R"(
┌── Trail ─────────────────────────────────────────────────────── 3 of 3 ──┐|
│                 2                                                        │|
│                 3                                                        │|
│ Add x+y         5.0000                                                   │|
│                                                                          │|
)",
                                  1, 2))
      << term->dump_screen();
  EXPECT_TRUE(term->wait_for_text(22, 2, "└── Enter recalls  Ctrl-C copies  Esc closes ──"))
      << term->dump_screen();
  term->type(keys::Escape);
  EXPECT_TRUE(term->wait_for_snapshot(before)) << term->dump_screen();

  // Up to the 3, Enter: it goes into X and the stack lifts.
  term->type(CtrlT + keys::Up + keys::Enter);
  // The trail opens on its newest line, 3 of 3, so one Up reaches the 3; recalling it pushes the
  // sum 5 to Y.
  EXPECT_TRUE(stack_line_shows(0, "3.0000")) << term->dump_screen();
  EXPECT_TRUE(stack_line_shows(1, "5.0000"));
  ASSERT_TRUE(quit());
  // Read only once the program has ended. After the header, each line has a label padded to 16
  // characters, the number as shown, a tab and the plain value. The recall has added a fourth line
  // of its own.
  EXPECT_EQ(folder.read("VELMOR.TRL"), std::optional<std::string>("VELMOR.TRL 1\n"
                                                                  "                2\t2\n"
                                                                  "                3\t3\n"
                                                                  "Add x+y         5.0000\t5\n"
                                                                  "From the trail  3.0000\t3\n"));

  launch(24, 80, &NoClock);
  ASSERT_TRUE(term->wait_for_text(0, 25, "Velmor 1.0"));
  ASSERT_TRUE(stack_line_shows(0, "3.0000"));
  term->type(CtrlT);
  // Still four lines: neither quitting nor restoring the stack added one.
  EXPECT_TRUE(term->expect_screen(R"(
┌── Trail ─────────────────────────────────────────────────────── 4 of 4 ──┐|
│                 2                                                        │|
│                 3                                                        │|
│ Add x+y         5.0000                                                   │|
│ From the trail  3.0000                                                   │|
)",
                                  1, 2))
      << term->dump_screen();
  term->type(CtrlT);  // closes it too
  // The key map's top row is back where the window's upper border was.
  EXPECT_TRUE(term->wait_for_text(1, 0, "│┌──Q─┐┌──W─┐")) << term->dump_screen();
  ASSERT_TRUE(quit());
}

}  // namespace
}  // namespace velmor
