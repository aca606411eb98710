// The plot window through the main loop: the statistics plot and program plots as cells, the
// plays on a copy that leave the calculator as it was, the window's keys, key mode's refusal.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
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

class PlotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform.files["VELMOR.INI"] = "want_clock 0\n";
    calc = start_calculator(platform);
  }
  void press(KeyCode key) { handle_key(*calc, key); }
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
│ n = 3.0000   slope = 2.0000   intercept = 1.0000   r = 1.0000            │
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

}  // namespace
}  // namespace velmor::testing
