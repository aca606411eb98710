// The help window: the keys and the click that open it, what it shows, what it gives back.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/control_keys.h"
#include "engine/main_loop.h"
#include "screen/help_window.h"
#include "screen/screen_probe.h"
#include "state/undo.h"
#include "support/calc_fixture.h"

namespace velmor::testing {
namespace {

class HelpWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    calc = start_calculator(platform);
    platform.on_wait = [this] { waits.push_back(snapshot(calc->screen)); };
  }

  void press(KeyCode key) { handle_key(*calc, key); }
  void type(std::string_view text) {
    for (char c : text) press(static_cast<KeyCode>(static_cast<unsigned char>(c)));
  }
  Complex& X() { return calc->stacks.entry(0); }

  // The text of a row of a snapshot, columns first to last, as glyphs.
  std::string row_of(const std::vector<Cell>& cells, int row, int first, int last) const {
    TextScreen copy;
    for (int c = first; c <= last; ++c) {
      const Cell& cell = cells[static_cast<std::size_t>(row * ScreenColumns + c)];
      copy.write_cell(row, c, cell.ch, cell.attrib);
    }
    return glyphs(copy, row, first, last - first + 1);
  }

  PeekingPlatform platform;
  std::unique_ptr<Calculator> calc;
  std::vector<std::vector<Cell>> waits;  // the screen each time the program waited for a key
};

TEST_F(HelpWindowTest, EachWayInOpensItAndEachWayOutGivesBackTheScreen) {
  struct Case {
    const char* name;
    bool open_by_click;
    KeyCode opener;
    bool close_by_click;
    KeyCode closer;
  };
  const Case cases[] = {
      {"F1, Escape", false, keys::F1, false, keys::Escape},
      {"?, a digit", false, '?', false, '7'},
      {"click on Help, click", true, 0, true, 0},
      {"F1, Enter", false, keys::F1, false, keys::Enter},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    type("4.5");
    press(keys::Enter);
    const std::vector<Cell> before = snapshot(calc->screen);
    const std::size_t levels = calc->history->undo_levels();
    const Complex last_x = calc->last_x;
    const std::string description = row_of(before, 17, 46, 60);

    waits.clear();
    if (c.open_by_click)
      platform.click(13, 45);  // the "Help" label of the "?" key
    else
      platform.type(c.opener);
    if (c.close_by_click)
      platform.click(5, 5);
    else
      platform.type(c.closer);
    const KeyCode ran = handle_input(*calc, platform.wait_input());
    EXPECT_NE(ran, keys::Escape);  // Escape closed the window; it did not end the program

    ASSERT_EQ(waits.size(), 2u);  // the key that opened it, then the window's own wait
    const std::vector<Cell>& open = waits[1];
    EXPECT_EQ(row_of(open, 1, 2, 19), "┌── Velmor help ──");
    EXPECT_EQ(row_of(open, 22, 74, 77), "───┘");
    // Rows 23 and 24 stay as they were: an 80 x 24 terminal shows the whole window.
    EXPECT_EQ(row_of(open, 23, 0, 79), row_of(before, 23, 0, 79));
    EXPECT_EQ(row_of(open, 24, 0, 79), row_of(before, 24, 0, 79));

    EXPECT_EQ(changed_cells(before, snapshot(calc->screen)), std::vector<std::string>{});
    EXPECT_EQ(calc->screen.attrib(), calc->main_attrib());
    EXPECT_EQ(calc->run.dialog_depth, 0);
    EXPECT_EQ(calc->history->undo_levels(), levels);
    EXPECT_EQ(bits(calc->last_x.re), bits(last_x.re));
    EXPECT_EQ(glyphs(calc->screen, 17, 46, 15), description);
    EXPECT_EQ(X().re, 4.5);
    EXPECT_EQ(calc->stacks.top(), 2);  // the typed number's lift and Enter's
    EXPECT_EQ(platform.keys_left(), 0u);
  }
}

TEST_F(HelpWindowTest, EveryLineShowsWholeInsideTheFrame) {
  platform.type(keys::F1);
  platform.type(keys::Escape);
  handle_input(*calc, platform.wait_input());
  ASSERT_EQ(waits.size(), 2u);
  const std::vector<Cell>& open = waits[1];
  const std::vector<std::string> lines = help_lines(help_keys());
  ASSERT_LE(lines.size(), 20u) << "more lines than the frame holds";
  std::string all;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int row = HelpBox.top + 1 + static_cast<int>(i);
    const std::string shown = row_of(open, row, HelpTextColumn, HelpTextColumn + 71);
    EXPECT_LE(lines[i].size(), 72u) << "cut at the frame: " << lines[i];
    std::string expected(lines[i]);
    expected.resize(72, ' ');
    EXPECT_EQ(shown, expected) << "row " << row;
    EXPECT_EQ(row_of(open, row, HelpBox.left, HelpBox.left), "│");
    EXPECT_EQ(row_of(open, row, HelpBox.right, HelpBox.right), "│");
    all += shown + "\n";
  }
  // What a new user needs and cannot see on the key map.
  for (const char* needed :
       {"Shift", "Alt+key", "Ctrl-A", "e, then its digits", "Negative", "Complex", "Enter",
        "replaces X", "Del", "Backspace", "Ctrl-Z undo", "Ctrl-Y redo", "Ctrl-C copy",
        "Ctrl-L redraw", "Ctrl-T trail", "F1", "Escape quits and saves", "VELMOR.INI",
        "four stacks, registers and last x are kept in VELMOR.STK"}) {
    EXPECT_NE(all.find(needed), std::string::npos) << needed;
  }
}

TEST(HelpKeys, TheKeysOnNoLabelAreListedFromTheirTable) {
  const std::vector<std::string> lines = help_lines(help_keys());
  const auto at = std::find(lines.begin(), lines.end(),
                            "Keys on no label:  Ctrl-Z undo    Ctrl-Y redo    Ctrl-C copy X");
  ASSERT_NE(at, lines.end());
  ASSERT_GE(lines.end() - at, 3);
  EXPECT_EQ(at[1], "                   Ctrl-L redraw  F1 or ? help   Ctrl-T trail");
  EXPECT_EQ(at[2], "                   Escape quits and saves");

  // A new row shows in the list with no other change; keys next to each other that do the
  // same share a place; Ctrl letters are shown in capitals as on the key map.
  const HelpKey more[] = {
      {"Ctrl-r", "record"}, {"Ctrl-p", "play"}, {"Alt-p", "play"}, {"Ctrl-t", "trail"}};
  const std::vector<std::string> grown = help_lines(more);
  EXPECT_NE(std::find(grown.begin(), grown.end(),
                      "Keys on no label:  Ctrl-R record  Ctrl-P or Alt-p play Ctrl-T trail"),
            grown.end());
}

TEST_F(HelpWindowTest, HelpAndRedrawWhileTypingKeepTheNumber) {
  type("12");
  platform.type(keys::F1);
  platform.type('x');  // closes the window; it is not the 1/x key here
  handle_input(*calc, platform.wait_input());
  press(keys::CtrlL);
  EXPECT_EQ(platform.repaints, 1);
  EXPECT_FALSE(calc->entry.new_number);
  type("3");
  press(keys::Enter);
  EXPECT_EQ(X().re, 123);
  EXPECT_EQ(calc->entry.shown_value, 123);
}

}  // namespace
}  // namespace velmor::testing
