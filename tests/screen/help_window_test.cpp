// The help window: the keys and the click that open it, what it shows, what it gives back.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/key_table.h"
#include "engine/keystroke_programs.h"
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

  // The inside of the window as shown: one text of screen codes per row, each 72 long.
  std::vector<std::string> page_shown(const std::vector<Cell>& cells) const {
    std::vector<std::string> rows;
    for (int row = HelpBox.top + 1; row < HelpBox.bottom; ++row) {
      std::string text;
      for (int c = HelpTextColumn; c < HelpTextColumn + HelpTextWidth; ++c)
        text.push_back(
            static_cast<char>(cells[static_cast<std::size_t>(row * ScreenColumns + c)].ch));
      rows.push_back(text);
    }
    return rows;
  }
  // The frame's bottom row up to the page number: "└── Page 2 of 3".
  std::string page_named(const std::vector<Cell>& cells) const {
    const std::string row = row_of(cells, HelpBox.bottom, HelpBox.left, HelpBox.right);
    return row.substr(0, row.find(" \xC2\xB7"));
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

TEST_F(HelpWindowTest, WheelTurnsAndPastesLeaveItOpenAndTheStackAlone) {
  type("4.5");
  press(keys::Enter);
  const std::vector<Cell> before = snapshot(calc->screen);
  waits.clear();
  platform.type(keys::F1);
  platform.wheel(1);
  platform.paste("123");
  platform.wheel(-1);
  platform.type(keys::Escape);
  handle_input(*calc, platform.wait_input());
  EXPECT_EQ(platform.keys_left(), 0u) << "the window took every input up to the key";
  ASSERT_FALSE(waits.empty());
  EXPECT_EQ(row_of(waits.back(), 1, 2, 19), "┌── Velmor help ──") << "open until the key";
  EXPECT_EQ(changed_cells(before, snapshot(calc->screen)), std::vector<std::string>{});
  EXPECT_EQ(X().re, 4.5);
  EXPECT_EQ(calc->stacks.top(), 2);
}

TEST_F(HelpWindowTest, EveryPageShowsWholeInsideTheFrameAndSaysWhichItIs) {
  const std::vector<HelpPage> pages =
      help_pages(help_paragraphs(), help_keys(), program_help_lines(calc->programs, HelpTextWidth));
  ASSERT_GE(pages.size(), 2u);
  platform.type(keys::F1);
  for (std::size_t i = 1; i < pages.size(); ++i) platform.type(keys::PageDown);
  platform.type(keys::Escape);
  handle_input(*calc, platform.wait_input());
  ASSERT_EQ(waits.size(), pages.size() + 1);  // the opening key, then one wait per page

  std::string all;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    SCOPED_TRACE("page " + std::to_string(p + 1));
    const std::vector<Cell>& open = waits[p + 1];
    ASSERT_LE(pages[p].size(), static_cast<std::size_t>(HelpPageRows));
    const std::vector<std::string> shown = page_shown(open);
    for (std::size_t r = 0; r < shown.size(); ++r) {
      std::string expected = r < pages[p].size() ? pages[p][r] : "";
      EXPECT_LE(expected.size(), static_cast<std::size_t>(HelpTextWidth)) << expected;
      expected.resize(HelpTextWidth, ' ');
      EXPECT_EQ(shown[r], expected) << "row " << r;
      const int row = HelpBox.top + 1 + static_cast<int>(r);
      EXPECT_EQ(row_of(open, row, HelpBox.left, HelpBox.left), "│");
      EXPECT_EQ(row_of(open, row, HelpBox.right, HelpBox.right), "│");
      all += shown[r] + "\n";
    }
    EXPECT_EQ(page_named(open),
              "└── Page " + std::to_string(p + 1) + " of " + std::to_string(pages.size()));
    EXPECT_EQ(row_of(open, HelpBox.bottom, HelpBox.right - 2, HelpBox.right), "──┘");
  }
  // What a new user needs and cannot see on the key map.
  for (const char* needed :
       {"Shift+key", "Alt+key", "Ctrl-a", "e, then its digits", "Negative", "Complex", "Enter",
        "replaces X", "Del", "Backspace", "VELMOR.INI",
        "registers and last x are kept in VELMOR.STK", "VELMOR.STK.old", "1,234.5 is refused",
        "VELMOR.PRG", "  0: (empty)", "The trail (Ctrl-t)", "VELMOR.TRL.old"}) {
    EXPECT_NE(all.find(needed), std::string::npos) << needed;
  }
  // Every key the key table lists for help, Esc last, on a line of the list with what it does.
  for (const HelpKey& key : help_keys()) {
    std::string name = "  " + std::string(key.name);
    if (key.name == "?") name = " or ?";
    bool listed = false;
    for (std::size_t at = all.find(name); at != std::string::npos; at = all.find(name, at + 1)) {
      const std::size_t line_end = all.find('\n', at);
      listed = listed || all.substr(at, line_end - at).find(key.does) != std::string::npos;
    }
    EXPECT_TRUE(listed) << key.name << " " << key.does;
  }
}

TEST_F(HelpWindowTest, PagesTurnWithinTheirEndsAndAnyOtherKeyCloses) {
  const std::size_t count =
      help_pages(help_paragraphs(), help_keys(), program_help_lines(calc->programs, HelpTextWidth))
          .size();
  type("2");
  press(keys::Enter);
  const std::vector<Cell> before = snapshot(calc->screen);
  // PgUp on the first page and PgDn on the last stay; the wheel turns as PgDn and PgUp do.
  platform.type(keys::F1);
  platform.type(keys::PageUp);
  for (std::size_t i = 0; i < count; ++i) platform.type(keys::PageDown);
  platform.wheel(-1);
  platform.wheel(1);
  platform.paste("7");
  platform.type('7');
  handle_input(*calc, platform.wait_input());
  auto page = [&](std::size_t p) {
    return "└── Page " + std::to_string(p) + " of " + std::to_string(count);
  };
  std::vector<std::string> expected{page(1), page(1)};  // opened, then PgUp
  for (std::size_t p = 2; p <= count; ++p) expected.push_back(page(p));
  expected.push_back(page(count));      // PgDn on the last page
  expected.push_back(page(count - 1));  // wheel up
  expected.push_back(page(count));      // wheel down
  expected.push_back(page(count));      // the paste changes nothing
  std::vector<std::string> seen;
  for (std::size_t w = 1; w < waits.size(); ++w) seen.push_back(page_named(waits[w]));
  EXPECT_EQ(seen, expected);
  // The 7 closed the window and ran nothing.
  EXPECT_EQ(changed_cells(before, snapshot(calc->screen)), std::vector<std::string>{});
  EXPECT_EQ(platform.keys_left(), 0u);
  EXPECT_EQ(X().re, 2);
  EXPECT_EQ(calc->stacks.top(), 2);
}

TEST(HelpPages, ParagraphsStayWholeAndKeysGoInColumns) {
  const std::string twelve = "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12";
  const std::string seven = "a\nb\nc\nd\ne\nf\ng";
  const std::string fifteen = twelve + "\n13\n14\n15";
  const HelpParagraph paragraphs[] = {
      {twelve},
      {seven},  // 12 + a blank + 7 fills the page exactly
      {"next"},
      {"own page", HelpParagraph::Text, HelpParagraph::OnANewPage},
      {"Keys:", HelpParagraph::KeyList},
      {fifteen},  // does not fit after the keys: on the next page
  };
  // Keys next to each other that do the same share a place; each is shown by its name in the
  // key language.
  const HelpKey keys[] = {{"F1", "help"},       {"?", "help"},      {"Ctrl-l", "redraw"},
                          {"Ctrl-z", "undo"},   {"Ctrl-y", "redo"}, {"Ctrl-c", "copy X"},
                          {"Alt-q", "one more"}};
  const std::vector<HelpPage> pages = help_pages(paragraphs, keys);
  ASSERT_EQ(pages.size(), 4u);
  EXPECT_EQ(pages[0].size(), 20u);
  EXPECT_EQ(pages[0][12], "");
  EXPECT_EQ(pages[0][19], "g");
  EXPECT_EQ(pages[1], (HelpPage{"next"}));
  // Six places in cells 19 wide, 3 apart: four would take 85 of the 72 columns, so three, read
  // down each column.
  EXPECT_EQ(pages[2],
            (HelpPage{"own page", "",
                      "Keys:", "  F1 or ?  help         Ctrl-z   undo         Ctrl-c   copy X",
                      "  Ctrl-l   redraw       Ctrl-y   redo         Alt-q    one more"}));
  EXPECT_EQ(pages[3].size(), 15u);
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
