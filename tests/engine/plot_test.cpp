// The plot window through the main loop: the statistics plot and program plots as cells, the
// plays on a copy that leave the calculator as it was, the window's keys, key mode's refusal.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "batch/key_run.h"
#include "engine/main_loop.h"
#include "engine/plot_keys.h"
#include "engine/plot_play.h"
#include "engine/trail_recording.h"
#include "screen/screen_probe.h"
#include "state/undo.h"
#include "support/program_keys.h"

namespace velmor::testing {
namespace {

// The screen's rows each time the calculator waits for a key: what a window shows meanwhile.
class SeeingPlatform : public ScriptedPlatform {
 public:
  std::vector<std::vector<std::string>> seen;
  // Keys given one at a time once the script is done: typed after the window opened, so that
  // the play of a program plot sees none of them waiting.
  std::vector<KeyCode> later;
  InputEvent wait_input() override {
    if (keys_left() == 0 && !later.empty()) {
      type(later.front());
      later.erase(later.begin());
    }
    std::vector<std::string> rows;
    for (int r = 0; r < ScreenRows; ++r) rows.push_back(glyphs(screen(), r, 0, ScreenColumns));
    seen.push_back(std::move(rows));
    return ScriptedPlatform::wait_input();
  }
};

std::string bits_of(const Complex& v) {
  return std::to_string(std::bit_cast<std::uint64_t>(v.re)) + "," +
         std::to_string(std::bit_cast<std::uint64_t>(v.im)) + " ";
}

// Everything of the calculator a plot must leave as it was, and what reached the platform.
std::string whole_state(Calculator& calc, const ScriptedPlatform& platform) {
  std::string text = "current " + std::to_string(calc.stacks.current()) + "\n";
  for (int s = 0; s < StackCount; ++s) {
    text += "stack " + std::to_string(s) + " top " + std::to_string(calc.stacks.top_of(s)) + ": ";
    for (int i = 0; i <= calc.stacks.stack_max(); ++i) text += bits_of(calc.stacks.entry_of(s, i));
    text += "\n";
  }
  text += "registers: ";
  for (const Complex& r : calc.registers) text += bits_of(r);
  text += "\nlast x " + bits_of(calc.last_x) + "\n";
  text += "undo levels " + std::to_string(calc.history->undo_levels()) + "\n";
  for (const std::string& line : trail_lines(calc)) text += "trail: " + line + "\n";
  for (const auto& [name, contents] : platform.files)
    text += "file " + name + ": " + contents + "\n";
  text += "clipboard " + std::to_string(platform.clipboard.size()) + ", tones " +
          std::to_string(platform.tones.size()) + ", shell " +
          std::to_string(platform.shell_sessions) + "\n";
  text += "entry " + calc.entry.mantissa + " " + std::to_string(calc.entry.new_number) + "\n";
  text += "format " + std::to_string(calc.settings.number_format) + " imaginary " +
          std::to_string(calc.run.imaginary_mode) + " random " + std::to_string(calc.random_state) +
          "\n";
  return text;
}

class PlotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform.files["VELMOR.INI"] = "want_clock 0\n";
    calc = start_calculator(platform);
  }
  void press(KeyCode key) { handle_key(*calc, key); }
  Complex& X() { return calc->stacks.entry(0); }
  Complex& Y() { return calc->stacks.entry(1); }
  Complex& entry(int i) { return calc->stacks.entry(i); }
  std::string screen_text(int row, int column, int count) const {
    return bytes(calc->screen, row, column, count);
  }
  void queue(std::initializer_list<KeyCode> ks) {
    for (KeyCode k : ks) platform.type(k);
  }
  // A stack's entries, X first.
  void fill_stack(int stack, std::vector<double> values) {
    calc->stacks.set_current(stack);
    calc->stacks.set_top(static_cast<int>(values.size()) - 1);
    for (std::size_t i = 0; i < values.size(); ++i)
      calc->stacks.entry_of(stack, static_cast<int>(i)) = Complex(values[i], 0);
    calc->stacks.set_current(0);
    calc->entry.mantissa.clear();  // X as set here, not the text the last key left
  }
  // The plot window's rows, from its top border to its bottom border.
  std::string window_rows(const std::vector<std::string>& rows) const {
    std::string text;
    for (int r = PlotBox.top; r <= PlotBox.bottom; ++r) {
      const std::string& row = rows[static_cast<std::size_t>(r)];
      // The window's columns alone: every glyph before them is one byte or three.
      std::size_t from = 0;
      for (int c = 0; c < PlotBox.left; ++c)
        from += utf8_length_of_lead(static_cast<unsigned char>(row[from]));
      std::size_t to = from;
      for (int c = PlotBox.left; c <= PlotBox.right; ++c)
        to += utf8_length_of_lead(static_cast<unsigned char>(row[to]));
      text += row.substr(from, to - from) + "\n";
    }
    return text;
  }
  // A row of a snapshot as glyphs.
  static std::string glyphs_of(const std::vector<Cell>& cells, int row) {
    std::string out;
    for (int c = 0; c < ScreenColumns; ++c)
      append_utf8(out, Cp437ToUnicode[cells[static_cast<std::size_t>(row * ScreenColumns + c)].ch]);
    return out;
  }

  SeeingPlatform platform;
  std::unique_ptr<Calculator> calc;
};

// Three points on a line: the line drawn first, the points over it, the axes' ticks at nice
// values, the figures under the plot; the window covers rows 1 to 22 only (it fits 80 x 24), and
// Escape gives back every cell.
const char* const ThreePointsOnALine = R"(
┌── Plot: statistics ──────────────────────────────────────────────────────┐
│        7 ┤                                                        ▄▄▀•   │
│          │                                                    ▄▄▀▀       │
│          │                                               ▄▄▄▀▀           │
│        6 ┤                                           ▄▄▀▀                │
│          │                                       ▄▄▀▀                    │
│          │                                  ▄▄▄▀▀                        │
│          │                              ▄▄▀▀                             │
│        5 ┤                          ▄▄▀▀•                                │
│          │                     ▄▄▀▀▀                                     │
│          │                 ▄▄▀▀                                          │
│        4 ┤             ▄▄▀▀                                              │
│          │        ▄▄▀▀▀                                                  │
│          │    ▄▄▀▀                                                       │
│        3 ┤•▄▀▀                                                           │
│          └┬──────────────┬──────────────┬─────────────┬──────────────┬   │
│          1.0            1.5            2.0           2.5            3.0  │
│ x: 1.0000 to 3.0000   y: 3.0000 to 7.0000                                │
│ n = 3   slope = 2.0000   intercept = 1.0000   r = 1.0000                 │
│                                                                          │
│                                                                          │
└── Esc: close  Tab: program plot  + -: y range ───────────────────────────┘
)";

// A parabola program, y = x squared over [-2, 2]: the cursor's column written under the plot.
const char* const Parabola = R"(
┌── Plot: P1 ──────────────────────────────────────────────────────────────┐
│        4 ┤█                                                         ▄▀   │
│          │ █                                                       ▄▀    │
│          │  ▀▄                                                    ▄▀     │
│        3 ┤   ▀▄                                                  █       │
│          │     █                                               ▄▀        │
│          │      ▀▄                                            ▄▀         │
│          │       ▀▄                                          █           │
│        2 ┤         ▀▄                                      ▄▀            │
│          │           ▀▄                                  ▄▀              │
│          │            ▀▄                                █                │
│        1 ┤              ▀▀▄                          ▄▀▀                 │
│          │                 ▀▄                      ▄▀                    │
│          │                   ▀▀▄▄              ▄▄▀▀                      │
│        0 ┤                       ▀▀▀▄▄▄▄▄▄▄▄▀▀▀                          │
│          └┬──────────────┬──────────────▲─────────────┬──────────────┬   │
│          -2             -1              0             1              2   │
│ x: -2.0000 to 2.0000   y: 0 to 4.0000                                    │
│ x = 0.0339   f(x) = 0.0011                                               │
│                                                                          │
│                                                                          │
└── Esc: close  Tab: statistics  + -: y range  ←→: move  Enter: into X ────┘
)";

// A program dividing by x plotted across 0: the line is not joined across the asymptote.
const char* const ReciprocalAcrossZero = R"(
┌── Plot: P2 ──────────────────────────────────────────────────────────────┐
│      100 ┤                                                               │
│          │                                                               │
│          │                                                               │
│       50 ┤                              █                                │
│          │                              ▀▄                               │
│          │                               █                               │
│          │                                ▀▀▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄   │
│        0 ┤▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▄▄                                   │
│          │                            █                                  │
│          │                            ▀▄                                 │
│      -50 ┤                             █                                 │
│          │                                                               │
│          │                                                               │
│     -100 ┤                                                               │
│          └┬──────────────┬──────────────▲─────────────┬──────────────┬   │
│         -1.0           -0.5             0            0.5            1.0  │
│ x: -1.0000 to 1.0000   y: -100.0000 to 100.0000                          │
│ x = 0.0169   f(x) = 59.0000                                              │
│                                                                          │
│                                                                          │
└── Esc: close  Tab: statistics  + -: y range  ←→: move  Enter: into X ────┘
)";

TEST_F(PlotTest, StatisticsPlotOfThreePointsOnALineAndEscapeGivesBackTheScreen) {
  fill_stack(0, {3, 2, 1});
  fill_stack(1, {7, 5, 3});
  // A key that names no plot opens nothing; it shows the stacks as they were set.
  queue({'q'});
  press(keys::CtrlG);
  ASSERT_EQ(platform.seen.size(), 1u);
  const std::vector<Cell> before = snapshot(calc->screen);
  queue({'s', keys::Escape});
  press(keys::CtrlG);
  ASSERT_EQ(platform.seen.size(), 3u);  // the plot's slot asked for, then the window
  const std::vector<std::string>& shown = platform.seen[2];
  EXPECT_EQ("\n" + window_rows(shown), ThreePointsOnALine);
  // Rows 0, 23 and 24 are the main screen's: an 80 x 24 terminal shows the whole window.
  for (int r : {0, 23, 24}) EXPECT_EQ(shown[static_cast<std::size_t>(r)], glyphs_of(before, r));
  EXPECT_EQ(changed_cells(before, snapshot(calc->screen)), std::vector<std::string>{});
  EXPECT_TRUE(platform.tones.empty());
}

TEST_F(PlotTest, ProgramPlotsOfAParabolaAndOfOneOverXAcrossZero) {
  calc->programs.slots[1] = keys_of("Z");
  calc->programs.slots[2] = keys_of("x");
  fill_stack(0, {2, -2});
  queue({'1'});
  platform.later = {keys::Escape};
  press(keys::CtrlG);
  ASSERT_EQ(platform.seen.size(), 2u);
  EXPECT_EQ("\n" + window_rows(platform.seen[1]), Parabola);

  platform.seen.clear();
  fill_stack(0, {1, -1});
  queue({'2'});
  platform.later = {keys::Escape};
  press(keys::CtrlG);
  ASSERT_EQ(platform.seen.size(), 2u);
  EXPECT_EQ("\n" + window_rows(platform.seen[1]), ReciprocalAcrossZero);
}

// The slot's values on a copy of calc, for each x.
ProgramSamples played(Calculator& calc, int slot, std::vector<double> xs) {
  return sample_program(calc, slot, xs, [] { return false; });
}

TEST_F(PlotTest, ProgramPlotLeavesTheCalculatorExactlyAsItWas) {
  // A program that stores, switches stacks, opens and closes windows, undoes and redoes.
  calc->programs.slots[3] =
      keys_of("Enter n 12 Enter 3 * a 7 Enter a F Esc S Esc Ctrl-z Ctrl-y a a m 12 Enter +");
  for (KeyCode k : keys_of("5 Enter 2")) press(k);
  for (KeyCode k : keys_of("40 Enter")) queue({k});
  press('n');  // X into register 40, the prompt answered from the script
  for (KeyCode k : keys_of("a 9 Enter a a a 1 Enter 3 +")) press(k);
  ASSERT_EQ(calc->registers[40].re, 2.0);
  platform.seen.clear();
  const std::string before = whole_state(*calc, platform);
  queue({'3'});
  platform.later = {keys::Right, keys::Right, '+', '-', keys::Tab, keys::Tab, keys::Escape};
  press(keys::CtrlG);
  EXPECT_EQ(platform.seen.size(), 8u);  // the slot, then the window before each of its keys
  EXPECT_EQ(whole_state(*calc, platform), before);
  // And each column played without failing, the state of the copy its own.
  const ProgramSamples samples = played(*calc, 3, {1, 2, 3});
  EXPECT_EQ(samples.failures, 0);
  EXPECT_EQ(whole_state(*calc, platform), before);
}

// Everything that would reach beyond the copy fails its column, and only that column.
TEST_F(PlotTest, PlaysRefuseWhatReachesOutsideTheCopy) {
  struct Case {
    const char* program;
    bool fails;
  };
  const Case cases[] = {
      {"2 *", false},
      {"F Esc S Esc 1 +", false},   // windows opened and closed by the program
      {"D", true},                  // the command key
      {"Ctrl-c", true},             // copying X
      {"Ctrl-r 4 1 Ctrl-r", true},  // recording
      {"Ctrl-y", true},             // a tone (nothing to redo)
      {"0 /", true},                // a message box
      {"F", true},                  // a window left open
      {"n 1", true},                // a prompt left open
      {"Ctrl-g s Esc", true},       // the plot window itself
      {"Esc", true},                // quitting
      {"Ctrl-p 1", true},           // a play of itself, nested too deep
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    calc->programs.slots[1] = keys_of(c.program);
    const std::string before = whole_state(*calc, platform);
    const ProgramSamples samples = played(*calc, 1, {2, 3});
    EXPECT_EQ(samples.failures, c.fails ? 2 : 0);
    ASSERT_EQ(samples.failed.size(), 2u);
    EXPECT_EQ(samples.failed[0], c.fails);
    EXPECT_EQ(std::isnan(samples.y[0]), c.fails);
    EXPECT_EQ(whole_state(*calc, platform), before);
    EXPECT_TRUE(platform.messages.empty());
  }
  EXPECT_EQ(played(*calc, 1, {2}).y.size(), 1u);
}

TEST_F(PlotTest, AColumnFailsPastItsKeysAndTheNextStillPlays) {
  // 4000 keys playing 4000 keys each: far past the column's cap however it is nested.
  ProgramKeys outer;
  for (int i = 0; i < 2000; ++i) outer.insert(outer.end(), {keys::CtrlP, '2'});
  calc->programs.slots[1] = outer;
  calc->programs.slots[2] = ProgramKeys(4000, 'y');
  const ProgramSamples capped = played(*calc, 1, {1});
  EXPECT_EQ(capped.failures, 1);
  EXPECT_FALSE(capped.stopped);
  // The cap itself, counted across nested plays: 25 plays of 3998 keys and the 50 calling them.
  ProgramKeys under;
  for (int i = 0; i < 25; ++i) under.insert(under.end(), {keys::CtrlP, '4'});
  calc->programs.slots[4] = ProgramKeys(3998, 'y');
  calc->programs.slots[5] = under;
  const ProgramSamples fits = played(*calc, 5, {1, 2});
  EXPECT_EQ(fits.failures, 0);
  EXPECT_EQ(fits.y, (std::vector<double>{1, 2}));
}

TEST_F(PlotTest, EscapeTypedWhileTheProgramPlaysStopsThePlot) {
  calc->programs.slots[1] = keys_of("Z");
  fill_stack(0, {2, -2});
  queue({'q'});
  press(keys::CtrlG);  // opens nothing: the screen and X's text as the stack now stands
  const std::string before = whole_state(*calc, platform);
  const std::vector<Cell> screen_before = snapshot(calc->screen);
  platform.seen.clear();
  queue({'1', keys::Escape});
  press(keys::CtrlG);
  EXPECT_EQ(platform.seen.size(), 2u);  // the slot asked for, the Escape read
  EXPECT_FALSE(calc->plotted_slot);     // no plot was made
  EXPECT_EQ(platform.keys_left(), 0u);
  EXPECT_EQ(whole_state(*calc, platform), before);
  EXPECT_EQ(changed_cells(screen_before, snapshot(calc->screen)), std::vector<std::string>{});
  // Stopped within a column too, at the next check of its keys.
  calc->programs.slots[2] = ProgramKeys(2 * PlotStopCheckKeys, 'y');
  int asked = 0;
  const ProgramSamples stopped =
      sample_program(*calc, 2, {1, 2, 3}, [&asked] { return ++asked == 3; });
  EXPECT_TRUE(stopped.stopped);
  EXPECT_EQ(stopped.y.size(), 0u);
}

// The documents' example: Fahrenheit to Celsius over [-40, 100], its zero crossing marked.
TEST_F(PlotTest, FahrenheitToCelsiusOverMinus40To100) {
  calc->programs.slots[3] = keys_of("32 - 5 * 9 /");
  fill_stack(0, {100, -40});
  queue({'3'});
  platform.later = {keys::Right, keys::Escape};  // the cursor off the crossing's column
  press(keys::CtrlG);
  ASSERT_EQ(platform.seen.size(), 3u);
  const std::vector<std::string>& shown = platform.seen[2];
  EXPECT_NE(shown[PlotNoteRow].find("x: -40.0000 to 100.0000   y: -40.0000 to 40.0000"),
            std::string::npos)
      << shown[PlotNoteRow];
  // Column 30 is x = 31.19, the sample nearest to the crossing at 32.
  const std::string axis = shown[PlotAxisRow];
  EXPECT_NE(axis.find("\u2500\u25CB\u25B2"), std::string::npos) << axis;
  const ProgramSamples ends = played(*calc, 3, {-40, 100});
  EXPECT_EQ(ends.y[0], -40.0);
  EXPECT_DOUBLE_EQ(ends.y[1], (100.0 - 32) * 5 / 9);
}

TEST_F(PlotTest, EnterPutsTheCursorsXAndFOfXOnTheStackAsOneUndoStep) {
  calc->programs.slots[3] = keys_of("Z");
  fill_stack(0, {29, -30});  // the columns' x: -30, -29, ... 29
  queue({'3'});
  platform.later = {keys::Right, keys::Right, keys::Enter, keys::Escape};
  press(keys::CtrlG);
  EXPECT_EQ(calc->stacks.top(), 3);
  EXPECT_EQ(X().re, 4.0);  // the cursor at column 32: x = 2
  EXPECT_EQ(Y().re, 2.0);
  EXPECT_EQ(entry(2).re, 29.0);
  EXPECT_EQ(entry(3).re, -30.0);
  ASSERT_FALSE(trail_lines(*calc).empty());
  EXPECT_EQ(trail_lines(*calc).back().substr(0, 7), "Plot P3");
  EXPECT_NE(trail_lines(*calc).back().find('4'), std::string::npos);
  // The window showed the change underneath it after Enter, then gave back the new screen:
  // Enter's description, and nothing of the window drawn into it.
  for (int row = PlotBox.top; row <= PlotBox.bottom; ++row)
    EXPECT_EQ(screen_text(row, 0, ScreenColumns).find("Plot:"), std::string::npos) << row;
  EXPECT_EQ(screen_text(17, 46, 7), "Plot P3");
  press(keys::CtrlZ);
  EXPECT_EQ(calc->stacks.top(), 1);
  EXPECT_EQ(X().re, 29.0);
  EXPECT_EQ(Y().re, -30.0);
}

TEST_F(PlotTest, EnterInTheStatisticsPlotAndAFailedColumnGiveTheTone) {
  calc->programs.slots[2] = keys_of("x");  // 1/x fails at x = 0, column 30
  fill_stack(0, {29, -30});
  queue({'2'});
  platform.later = {keys::Enter, keys::Tab, keys::Enter, keys::Escape};
  press(keys::CtrlG);
  ASSERT_EQ(platform.seen.size(), 5u);
  const std::vector<std::string>& program = platform.seen[1];
  EXPECT_NE(program[PlotNoteRow + 1].find("1 of 60 columns failed"), std::string::npos);
  EXPECT_NE(program[PlotNoteRow + 2].find("x = 0   the program failed here"), std::string::npos);
  EXPECT_NE(platform.seen[3][PlotBox.top].find("Plot: statistics"), std::string::npos);
  EXPECT_EQ(platform.tones, (std::vector<int>{RefusalTone, RefusalTone}));
  EXPECT_EQ(calc->stacks.top(), 1);
}

TEST_F(PlotTest, TabGoesBackToTheSlotPlottedLastAndPlusNarrowsTheYRange) {
  calc->programs.slots[4] = keys_of("Z");
  fill_stack(0, {2, -2});
  queue({'s'});
  platform.later = {keys::Tab, keys::Escape};
  press(keys::CtrlG);
  EXPECT_EQ(platform.tones, std::vector<int>{RefusalTone});  // no program plotted yet

  platform.seen.clear();
  queue({'4'});
  platform.later = {keys::Escape};
  press(keys::CtrlG);
  platform.seen.clear();
  queue({'s'});
  platform.later = {keys::Tab, '+', '-', '-', keys::Escape};
  press(keys::CtrlG);
  ASSERT_EQ(platform.seen.size(), 6u);
  const auto y_range = [this](std::size_t seen) {
    const std::string& row = platform.seen[seen][PlotNoteRow];
    return row.substr(row.find("y: "), 30);
  };
  EXPECT_NE(platform.seen[2][PlotBox.top].find("Plot: P4"), std::string::npos);
  EXPECT_EQ(y_range(2).substr(0, 17), "y: 0 to 4.0000   ");
  EXPECT_EQ(y_range(3).substr(0, 22), "y: 1.0000 to 3.5000   ");
  EXPECT_EQ(y_range(5).substr(0, 23), "y: -2.0000 to 6.0000   ");
}

// Narrowed or widened past what doubles tell apart, the range stays and the key gives the tone.
TEST_F(PlotTest, TheYRangeStopsWhereDoublesEnd) {
  calc->programs.slots[4] = keys_of("Z");
  fill_stack(0, {2, -2});
  queue({'4'});
  platform.later = std::vector<KeyCode>(60, '+');
  platform.later.insert(platform.later.end(), 1100, '-');
  platform.later.push_back(keys::Escape);
  press(keys::CtrlG);
  ASSERT_EQ(platform.seen.size(), 1162u);
  // The narrowing stopped before the 60th '+', the widening before the 1100th '-': tones, and
  // the range as it was.
  EXPECT_GT(platform.tones.size(), 2u);
  EXPECT_LT(platform.tones.size(), 100u);
  EXPECT_EQ(platform.seen[60][PlotNoteRow], platform.seen[61][PlotNoteRow]);
  EXPECT_EQ(platform.seen[1160][PlotNoteRow], platform.seen[1161][PlotNoteRow]);
  EXPECT_NE(platform.seen[1][PlotNoteRow], platform.seen[2][PlotNoteRow]);
  const std::string& last = platform.seen.back()[PlotNoteRow];
  EXPECT_EQ(last.find("inf"), std::string::npos) << last;
  EXPECT_EQ(last.find("nan"), std::string::npos) << last;
}

// A y label that would be longer than the room left of the axis is written in a form that
// fits and still reads the tick's value, or left out beside its tick: never cut short.
TEST_F(PlotTest, YLabelsTooLongForTheirRoomAreWrittenShorterOrLeftOut) {
  struct Case {
    const char* what;
    std::vector<double> ys;
    std::vector<std::string> labels;  // at each tick from the top; empty: left out
  };
  const Case cases[] = {
      {"past the fixed labels, too long with an exponent",
       {1e7, 1e7 + 100},
       {"10000100", "10000080", "10000060", "10000040", "10000020", "10000000"}},
      {"decimals too many for the room", {1000000, 1000000.1}, {"1000000.1", "", "1000000"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fill_stack(0, {2, 1});
    fill_stack(1, c.ys);
    platform.seen.clear();
    queue({'s', keys::Escape});
    press(keys::CtrlG);
    ASSERT_EQ(platform.seen.size(), 2u);
    std::vector<std::string> labels;
    std::istringstream rows(window_rows(platform.seen[1]));
    for (std::string row; std::getline(rows, row);) {
      // After the left border (three bytes) the labels' cells, then the axis.
      const std::string_view cells = std::string_view(row).substr(3);
      if (!cells.substr(PlotLeft - PlotBox.left - 2).starts_with("\u2524")) continue;
      std::string label(cells.substr(0, PlotLeft - PlotBox.left - 2));
      label.erase(0, std::min(label.find_first_not_of(' '), label.size()));
      label.erase(label.find_last_not_of(' ') + 1);
      labels.push_back(label);
    }
    EXPECT_EQ(labels, c.labels) << window_rows(platform.seen[1]);
  }
}

TEST_F(PlotTest, OnePointOrEqualXsArePlottedWithoutTheLineAndSayWhy) {
  fill_stack(0, {4});
  fill_stack(1, {5});
  PlotFigure one = statistics_figure(*calc);
  EXPECT_TRUE(one.curve.empty());
  ASSERT_EQ(one.notes.size(), 2u);
  EXPECT_EQ(one.notes[1], "One point: no line through it");
  EXPECT_EQ(one.x_axis.low, 3);
  EXPECT_EQ(one.x_axis.high, 5);

  fill_stack(0, {2, 2, 2});
  fill_stack(1, {1, 2, 3});
  PlotFigure equal = statistics_figure(*calc);
  EXPECT_TRUE(equal.curve.empty());
  ASSERT_EQ(equal.notes.size(), 2u);
  EXPECT_EQ(equal.notes[1], "All x values are equal: no line");
  EXPECT_EQ(equal.points.size(), 3u);
}

// Values that are not finite are left out of the plot's ranges wherever they stand, the first
// pair too; with none finite in y, the range is the one for no values.
TEST_F(PlotTest, StatisticsRangesLeaveOutValuesThatAreNotFinite) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    std::vector<double> xs, ys;
    double x_low, x_high, y_low, y_high;  // the finite values' ranges
  };
  const Case cases[] = {
      {"not a number first", {nan, 1, 3}, {nan, 2, 8}, 1, 3, 2, 8},
      {"infinities", {1, inf, 3}, {-inf, 2, 8}, 1, 3, 2, 8},
      {"minus infinity in x", {-inf, 1, 3}, {2, inf, 8}, 1, 3, 2, 8},
      {"no finite y", {1, 2, 3}, {nan, inf, -inf}, 1, 3, -1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fill_stack(0, c.xs);
    fill_stack(1, c.ys);
    const PlotFigure f = statistics_figure(*calc);
    const PlotAxis x_axis = nice_axis(c.x_low, c.x_high);
    EXPECT_EQ(f.x_axis.low, x_axis.low);
    EXPECT_EQ(f.x_axis.high, x_axis.high);
    EXPECT_EQ(f.y_data.low, c.y_low);
    EXPECT_EQ(f.y_data.high, c.y_high);
    EXPECT_EQ(f.points.size(), c.xs.size());
  }
}

TEST(PlotKeyMode, CtrlGNeedsTheFullScreenAndNothingRuns) {
  const KeyRunResult r = run_keys({{"", "2 Enter 3 Ctrl-g s Esc"}}, KeyOutput::X, nullptr);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("the plot window needs the full screen"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace velmor::testing
