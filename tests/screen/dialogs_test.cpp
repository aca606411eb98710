// The message box, the prompt and the menu: what they show, what they return, what they restore.
#include <gtest/gtest.h>

#include <climits>

#include "engine/key_reader.h"
#include "screen/dialog_view.h"
#include "screen/layout.h"
#include "screen/menu.h"
#include "screen/message_box.h"
#include "screen/prompt.h"
#include "screen/screen_view.h"
#include "screen_probe.h"

namespace velmor::testing {
namespace {

// Input is queued on the platform first, because a dialog call returns only once it has its
// closing key. The dialog then runs inside expect_restored, which compares the screen before and
// after. By that time the box is gone, so an on_wait hook copies the screen into seen while the
// dialog is still waiting, and the seen_text and seen_attrib checks read that copy.
class DialogTest : public ::testing::Test {
 protected:
  DialogTest() : calc(platform, Settings{}) {
    draw_screen(screen_view(calc));
    // expect_restored compares the attribute with main_attrib, so it has to be set before a dialog
    // runs.
    calc.screen.set_attrib(calc.main_attrib());
  }

  // Runs body and checks that the screen, the attribute and the dialog depth come back.
  template <typename Body>
  void expect_restored(Body body) {
    const std::vector<Cell> before = snapshot(calc.screen);
    body();
    // Comparing lists of changed cells, not whole snapshots, makes a failure print just the cells
    // that differ.
    EXPECT_EQ(changed_cells(before, snapshot(calc.screen)), std::vector<std::string>{});
    EXPECT_EQ(calc.screen.attrib(), calc.main_attrib());
    EXPECT_EQ(calc.run.dialog_depth, 0);
    // Input left in the queue would mean the dialog closed early, and it would also feed the next
    // case of a loop.
    EXPECT_EQ(platform.keys_left(), 0u);
  }

  // Remembers the screen and the dialog depth the first time the program waits for a key.
  void peek_at_first_wait() {
    platform.on_wait = [this] {
      // The empty check is what makes this the first wait, so a loop over cases must clear seen
      // before each one or it keeps checking the first box.
      if (seen.empty()) {
        seen = snapshot(calc.screen);
        depth_seen = calc.run.dialog_depth;
        cursor_seen = calc.screen.cursor_visible();
        cursor_column_seen = calc.screen.cursor_column();
      }
    };
  }
  // Remembers the screen at every wait; the last one is what the final key saw.
  void peek_at_every_wait() {
    platform.on_wait = [this] {
      seen = snapshot(calc.screen);
      depth_seen = calc.run.dialog_depth;
      cursor_seen = calc.screen.cursor_visible();
      cursor_column_seen = calc.screen.cursor_column();
    };
  }
  // Returns raw screen codes, one byte per cell, which is why borders are compared with values
  // such as "\xDA". The hook must have filled seen, as the index is not checked.
  std::string seen_text(int row, int column, int count) const {
    std::string s;
    for (int c = column; c < column + count; ++c)
      s.push_back(static_cast<char>(seen[static_cast<std::size_t>(row * ScreenColumns + c)].ch));
    return s;
  }
  std::uint8_t seen_attrib(int row, int column) const {
    return seen[static_cast<std::size_t>(row * ScreenColumns + column)].attrib;
  }

  // Must stay declared before calc: members are built in order of declaration, and calc is
  // constructed from platform.
  PeekingPlatform platform;
  Calculator calc;
  std::vector<Cell> seen;
  // -1 is no real depth, so a hook that never ran cannot pass for a depth of 0.
  int depth_seen = -1;
  bool cursor_seen = false;
  int cursor_column_seen = -1;
};

TEST_F(DialogTest, MessageBoxShowsTitleTextAndButtonThenRestores) {
  struct Case {
    int kind;
    const char* title;  // 7 cells from (10, 19)
  };
  // Titles are padded to 7 cells so that the comparison also covers the blanks after a shorter
  // one. A kind of 4 leaves the title place blank.
  const Case cases[] = {{MessageKind, "Message"}, {ErrorKind, "Error  "}, {4, "       "}};
  for (const Case& c : cases) {
    peek_at_first_wait();
    seen.clear();
    platform.type('k');
    expect_restored([&] { show_message(dialog_view(calc), "Division by 0", c.kind); });
    // Stops the test here, because the checks below index into seen.
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen_text(10, 19, 7), c.title);
    EXPECT_EQ(seen_text(12, 19, 14), "Division by 0 ");
    EXPECT_EQ(seen_text(15, 36, 6), "  OK  ");
    // Columns 36 and 41 are the two ends of the six-cell button, so the highlight covers its
    // blanks too.
    EXPECT_EQ(seen_attrib(15, 36), 0x70);
    EXPECT_EQ(seen_attrib(15, 41), 0x70);
    EXPECT_EQ(seen_attrib(12, 19), 31);
    EXPECT_EQ(seen_text(9, 18, 1), "\xDA");
    EXPECT_EQ(seen_text(16, 60, 1), "\xD9");
    EXPECT_EQ(seen_attrib(16, 60), 31);
    EXPECT_EQ(seen_text(13, 30, 1), " ");  // inside cleared with menu_cell
    EXPECT_EQ(depth_seen, 1);
  }
}

TEST_F(DialogTest, MessageOfFortyCharactersIsWholeLongerOnesAreCutTo39) {
  const std::string forty(40, 'a');
  struct Case {
    std::string text;
    std::string shown;  // 41 cells from (12, 19): the whole inside of the box
  };
  // Each expected text is padded to the 41 inside cells: 40 letters and 1 blank, or 39 letters and
  // 2 blanks. A text of 41 characters therefore shows fewer letters than one of 40.
  const Case cases[] = {
      {forty, forty + " "},
      {forty + "b", std::string(39, 'a') + "  "},
      {std::string(200, 'z'), std::string(39, 'z') + "  "},
  };
  for (const Case& c : cases) {
    peek_at_first_wait();
    seen.clear();
    platform.type(keys::Escape);
    expect_restored([&] { show_message(dialog_view(calc), c.text, MessageKind); });
    EXPECT_EQ(seen_text(12, 19, 41), c.shown) << c.text.size();
    // The right border follows the inside directly, so an overlong text would overwrite it first.
    EXPECT_EQ(seen_text(12, 60, 1), "\xB3") << c.text.size();
  }
}

TEST_F(DialogTest, MessageBoxWaitsWithoutTheClock) {
  peek_at_first_wait();
  platform.tick();
  platform.tick();
  platform.type(keys::Enter);
  // These 24 cells are where read_input draws the clock, as MenuDoesNotDrawTheClock shows.
  const std::string clock_before = bytes(calc.screen, 16, 37, 24);
  expect_restored([&] { show_message(dialog_view(calc), "Burp!", MessageKind); });
  EXPECT_EQ(bytes(calc.screen, 16, 37, 24), clock_before);
}

TEST_F(DialogTest, MenuReturnsTheChosenEntry) {
  const std::vector<std::string> menu{
      "Number format",        "Fixed point", "Fixed precision", "Scientific notation",
      "Engineering notation", "Hexadecimal", "Octal",           "Binary"};
  struct Case {
    std::vector<KeyCode> keys;
    int chosen;
  };
  using namespace keys;
  // Seven entries follow the title, and the selection starts at 1. Down, Down gives 3; End, Up
  // goes 7 to 6; moves past either end stay there. In the PageUp case the selection runs 1, 2, 3,
  // 1, 2. Keys such as 'x' and Left change nothing, and Escape returns 1 wherever the selection
  // stands.
  const Case cases[] = {
      {{Escape}, 1},
      {{Enter}, 1},
      {{Down, Down, Enter}, 3},
      {{End, Up, Enter}, 6},
      {{Up, Up, Enter}, 1},
      {{PageDown, Enter}, 7},
      {{End, Down, Enter}, 7},
      {{End, Home, Enter}, 1},
      {{Down, Down, PageUp, Down, Enter}, 2},
      {{Down, 'x', Left, Enter}, 2},
      {{Down, Down, Escape}, 1},
  };
  for (const Case& c : cases) {
    for (KeyCode k : c.keys) platform.type(k);
    int chosen = 0;
    expect_restored([&] { chosen = choose_from_menu(dialog_view(calc), menu); });
    EXPECT_EQ(chosen, c.chosen) << ::testing::PrintToString(c.keys);
  }
}

TEST_F(DialogTest, MenuTakesClicksOnItsEntriesOnlyAndAcceptsOnlyTheHighlightedOne) {
  // Three entries on rows 4 to 6, inside columns 21 to 49; the bottom border on row 7.
  const std::vector<std::string> menu{"Title", "One", "Two", "Three"};
  // Entry 1 is selected from the start but not yet highlighted, so a first click on it must not
  // accept: Down and Enter after it give 2. Clicks on a border are used up without effect, and the
  // Enter that follows returns 1.
  const struct {
    const char* name;
    std::vector<ScreenPosition> clicks;
    std::vector<KeyCode> keys;
    int chosen;
  } cases[] = {
      {"the first click on the first entry only shows the bar",
       {{4, 25}},
       {keys::Down, keys::Enter},
       2},
      {"a second click accepts", {{4, 25}, {4, 25}}, {}, 1},
      {"a click on another entry moves the bar", {{6, 30}, {6, 30}}, {}, 3},
      {"the bottom border", {{7, 25}, {7, 25}}, {keys::Enter}, 1},
      {"the side borders", {{5, 20}, {5, 20}, {5, 50}, {5, 50}}, {keys::Enter}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const ScreenPosition at : c.clicks) platform.click(at.row, at.column);
    for (KeyCode k : c.keys) platform.type(k);
    int chosen = 0;
    expect_restored([&] { chosen = choose_from_menu(dialog_view(calc), menu); });
    EXPECT_EQ(chosen, c.chosen);
  }
}

TEST_F(DialogTest, MenuHighlightsTheSelectionOnlyAfterTheFirstKey) {
  const std::vector<std::string> menu{"Title", "One", "Two", "Three"};
  std::vector<std::vector<Cell>> waits;
  std::vector<int> depths;
  // Keeps a separate snapshot for each wait, since the test compares the menu before and after the
  // first key.
  platform.on_wait = [&] {
    waits.push_back(snapshot(calc.screen));
    depths.push_back(calc.run.dialog_depth);
  };
  platform.type(keys::Down);
  platform.type(keys::Enter);
  expect_restored([&] { choose_from_menu(dialog_view(calc), menu); });
  // One wait for Down and one for Enter; the lookups below index both.
  ASSERT_EQ(waits.size(), 2u);
  // Column 21 is the first one inside the box, so its attribute tells whether that row is
  // highlighted.
  const auto attrib = [&](std::size_t wait, int row) {
    return waits[wait][static_cast<std::size_t>(row * ScreenColumns + 21)].attrib;
  };
  EXPECT_EQ(attrib(0, 4), 31);    // nothing highlighted before the first key
  EXPECT_EQ(attrib(1, 4), 31);    // "One" back to normal
  EXPECT_EQ(attrib(1, 5), 0x70);  // "Two" highlighted
  EXPECT_EQ(depths, (std::vector<int>{1, 1}));
  // The box covers rows 3 to 4 + n and columns 20-50, the title in its top border.
  const auto ch = [&](int row, int column) {
    return waits[0][static_cast<std::size_t>(row * ScreenColumns + column)].ch;
  };
  EXPECT_EQ(ch(3, 20), 0xDA);
  EXPECT_EQ(ch(3, 25), 'T');
  EXPECT_EQ(ch(6, 21), 'T');  // "Three"
  EXPECT_EQ(ch(7, 50), 0xD9);
  // Around the box nothing changes while it is open.
  for (int c = 19; c <= 51; ++c) EXPECT_EQ(ch(8, c), calc.screen.at(8, c).ch) << c;
  // The menu has closed and calc.screen is restored, so it serves here as the picture from before
  // the box opened.
  for (int r = 3; r <= 7; ++r) {
    EXPECT_EQ(ch(r, 19), calc.screen.at(r, 19).ch) << r;
    EXPECT_EQ(ch(r, 51), calc.screen.at(r, 51).ch) << r;
  }
}

TEST_F(DialogTest, MenuTextsAreCutAtTheInsideOfTheBox) {
  const std::vector<std::string> menu{std::string(40, 'T'), std::string(40, 'e')};
  peek_at_first_wait();
  platform.type(keys::Enter);
  expect_restored([&] { choose_from_menu(dialog_view(calc), menu); });
  // The title starts at column 25 and may run to column 49, which leaves 25 letters before the
  // corner at column 50.
  EXPECT_EQ(seen_text(3, 25, 26), std::string(25, 'T') + "\xBF");
  // Entries start at column 21, so 29 letters fit before the border at column 50.
  EXPECT_EQ(seen_text(4, 21, 30), std::string(29, 'e') + "\xB3");
}

TEST_F(DialogTest, MenuOfManyEntriesStaysOnTheScreen) {
  std::vector<std::string> menu{"Long"};
  for (int i = 1; i <= 30; ++i) menu.push_back("Entry " + std::to_string(i));
  peek_at_first_wait();
  platform.type(keys::End);
  platform.type(keys::Enter);
  int chosen = 0;
  expect_restored([&] { chosen = choose_from_menu(dialog_view(calc), menu); });
  // The box ends on row 4 + n, and the last screen row is 24, so 20 of the 30 entries fit and End
  // stops at the 20th.
  EXPECT_EQ(chosen, 20);
  EXPECT_EQ(seen_text(24, 20, 1), "\xC0");
}

TEST_F(DialogTest, MenuDoesNotDrawTheClock) {
  const std::vector<std::string> menu{"T", "a", "b"};
  platform.tick();
  platform.tick();
  platform.type(keys::Escape);
  const std::string clock_before = bytes(calc.screen, 16, 37, 24);
  expect_restored([&] { choose_from_menu(dialog_view(calc), menu); });
  EXPECT_EQ(bytes(calc.screen, 16, 37, 24), clock_before);
  // The same reader draws it once no box is open.
  platform.type('q');
  // Shows that the compared cells do change when the clock is drawn, without which the equality
  // above would prove little.
  read_input(calc);
  EXPECT_NE(bytes(calc.screen, 16, 37, 24), clock_before);
}

TEST_F(DialogTest, PromptEchoesTheLineWithAVisibleCursor) {
  peek_at_every_wait();
  platform.type_text("ab");
  platform.type(keys::Backspace);
  platform.type_text("c 9");
  platform.type(keys::Enter);
  std::string line;
  const bool cursor_before = calc.screen.cursor_visible();
  expect_restored([&] { line = prompt_line(dialog_view(calc), "Which register(00-99)? "); });
  // Backspace takes the b from "ab", and "c 9" is added to the remaining "a".
  EXPECT_EQ(line, "ac 9");
  EXPECT_EQ(seen_text(11, 19, 23), "Which register(00-99)? ");
  EXPECT_EQ(seen_text(13, 19, 6), "ac 9  ");
  EXPECT_EQ(seen_attrib(13, 19), 31);
  EXPECT_TRUE(cursor_seen);
  // The line starts at column 19 and holds 4 characters when Enter is awaited, which puts the
  // cursor at 23.
  EXPECT_EQ(cursor_column_seen, 23);
  // Unlike the message box and the menu, the prompt leaves the dialog depth at 0 while it waits.
  EXPECT_EQ(depth_seen, 0);
  EXPECT_EQ(seen_text(10, 18, 1), "\xDA");
  EXPECT_EQ(seen_text(15, 60, 1), "\xD9");
  EXPECT_EQ(calc.screen.cursor_visible(), cursor_before);
}

TEST_F(DialogTest, PromptKeepsCharactersThatATerminalSendsForMetaAsText) {
  // The terminal set the eighth bit: elsewhere these are Alt-r and Alt-Shift-e.
  platform.type(keys::AltR, 0x95);           // ò
  platform.type(keys::alt_shift(18), 0x90);  // É
  platform.type('x');
  platform.type(keys::Enter);
  std::string line;
  expect_restored([&] { line = prompt_line(dialog_view(calc), "?"); });
  EXPECT_EQ(line, "\x95\x90x");
}

TEST_F(DialogTest, PromptDoesNotDrawTheClock) {
  platform.tick();
  platform.type('4');
  platform.tick();
  platform.type(keys::Enter);
  const std::string clock_before = bytes(calc.screen, 16, 37, 24);
  std::string line;
  expect_restored([&] { line = prompt_line(dialog_view(calc), "?"); });
  EXPECT_EQ(line, "4");
  EXPECT_EQ(bytes(calc.screen, 16, 37, 24), clock_before);
}

TEST_F(DialogTest, PromptTakesPrintableKeysUpTo39AndRefusesTheRest) {
  struct Case {
    std::vector<KeyCode> keys;  // Enter follows
    std::string line;
    std::size_t tones;
  };
  std::vector<KeyCode> many;
  for (int i = 0; i < 45; ++i) many.push_back(static_cast<KeyCode>('0' + i % 10));
  std::string first39;
  for (int i = 0; i < 39; ++i) first39.push_back(static_cast<char>('0' + i % 10));
  // A full line of 39, less one by Backspace, takes 'x' as its 39th character again, so only 'y'
  // is refused.
  std::vector<KeyCode> full_then_edit(many.begin(), many.begin() + 39);
  full_then_edit.push_back(keys::Backspace);
  full_then_edit.push_back('x');
  full_then_edit.push_back('y');
  using namespace keys;
  // A tone marks a printable key refused by a full line: 45 keys give 39 characters and 6 tones.
  // Control and function keys, and Backspace on an empty line, are ignored silently. Codes 200 and
  // 255 count as printable. Escape returns an empty line whatever was typed. The literal is split
  // after "\xC8" because the following a would otherwise be read as another hex digit.
  const Case cases[] = {
      {{}, "", 0},
      {many, first39, 6},
      {full_then_edit, first39.substr(0, 38) + "x", 1},
      {{'1', Up, Tab, 127, 1, F1, '2'}, "12", 0},
      {{200, 'a', 255},
       "\xC8"
       "a\xFF",
       0},
      {{Backspace, Backspace, 'z', Backspace}, "", 0},
      {{'a', 'b', Escape}, "", 0},
  };
  for (const Case& c : cases) {
    platform.tones.clear();
    for (KeyCode k : c.keys) platform.type(k);
    // Escape already closes the prompt, so an Enter after it would stay queued and fail the
    // keys_left check.
    if (c.keys.empty() || c.keys.back() != Escape) platform.type(Enter);
    std::string line;
    expect_restored([&] { line = prompt_line(dialog_view(calc), "?"); });
    EXPECT_EQ(line, c.line);
    // The parentheses ask for c.tones copies of 1000; the list is empty when no key was refused.
    EXPECT_EQ(platform.tones, std::vector<int>(c.tones, 1000));
  }
}

TEST_F(DialogTest, LongestAnswerStaysInsideThePromptBox) {
  peek_at_every_wait();
  for (int i = 0; i < 50; ++i) platform.type('w');
  platform.type(keys::Enter);
  expect_restored([&] { prompt_line(dialog_view(calc), std::string(60, 'p')); });
  // The 43 cells are a border, 39 letters, 2 blanks and a border. The question above may use all
  // 41 inside cells, but the answer stops at 39.
  EXPECT_EQ(seen_text(13, 18, 43), "\xB3" + std::string(39, 'w') + "  \xB3");
  EXPECT_EQ(seen_text(11, 18, 43), "\xB3" + std::string(41, 'p') + "\xB3");
  // 19 + 39 = 58, so even after the longest answer the cursor is still inside the border at column
  // 60.
  EXPECT_EQ(cursor_column_seen, 58);
}

TEST(LeadingIntegerTest, ReadsBlanksSignAndDigits) {
  struct Case {
    const char* text;
    long value;
  };
  // Reading stops at the first character that does not fit: "12abc" gives 12, and "- 5" gives 0
  // because a digit must follow the sign directly. Text without a leading number gives 0, and
  // values out of range stop at the nearest limit.
  const Case cases[] = {
      {"", 0},
      {"abc", 0},
      {"42", 42},
      {"   42", 42},
      {"-3", -3},
      {"+7", 7},
      {"12abc", 12},
      {"007", 7},
      {"- 5", 0},
      {" -0", 0},
      {"3 4", 3},
      {"25", 25},
      {"99999999999999999999999", LONG_MAX},
      {"-99999999999999999999999", LONG_MIN},
  };
  for (const Case& c : cases) EXPECT_EQ(leading_integer_saturating(c.text), c.value) << c.text;
  // The extremes themselves, and one past the largest.
  const std::string most = std::to_string(LONG_MAX);
  // LONG_MIN is one further from zero than LONG_MAX, so reading its digits as a positive long
  // first would overflow.
  const std::string least = std::to_string(LONG_MIN);
  std::string past_most = most;
  // LONG_MAX ends in 7 for both 32 and 64 bits, so raising the last digit adds exactly one without
  // a carry.
  ++past_most.back();
  EXPECT_EQ(leading_integer_saturating(most), LONG_MAX);
  EXPECT_EQ(leading_integer_saturating(least), LONG_MIN);
  EXPECT_EQ(leading_integer_saturating(past_most), LONG_MAX);
}

}  // namespace
}  // namespace velmor::testing
