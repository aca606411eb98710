// The constants window: Ctrl-K opens it over the screen; the keys, the wheel and clicks that
// move its highlight; what Enter pushes and what Escape leaves.
#include "screen/constants_window.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/main_loop.h"
#include "ops/constants.h"
#include "screen/message_box.h"
#include "screen/screen_probe.h"
#include "state/undo.h"
#include "support/calc_fixture.h"

namespace velmor::testing {
namespace {

// Runs the constants window through the calculator's own input handling and checks the screen, the
// stacks and the undo history. A test queues keys, wheel turns, clicks and pastes on a scripted
// platform before Ctrl-K opens the window, which then reads them until Escape, Enter or a second
// click closes it. A hook copies the screen at each wait for input, so waits[n] shows the window
// after n queued inputs and before the next. The static helpers read those copies, while X and Y
// read the live stack. The choice of a constant by letter is also tested alone, without a screen.
constexpr int FirstListRow = ConstantsBox.top + 1;
// The borders stand on rows 1 and 22, as the Escape test expects, so the list has rows 2 to 21.
constexpr int LastListRow = ConstantsBox.bottom - 1;

class ConstantsWindowTest : public ::testing::Test {
 protected:
  // Also called by hand to start afresh within a test. The hook is set only after the calculator
  // has started, so waits holds nothing from before the window.
  void SetUp() override {
    platform = std::make_unique<PeekingPlatform>();
    calc = start_calculator(*platform);
    waits.clear();
    platform->on_wait = [this] { waits.push_back(snapshot(calc->screen)); };
  }

  // Hands the key straight to the calculator and leaves the platform's queue alone; input meant
  // for the open window has to be queued on the platform instead.
  void press(KeyCode key) { handle_key(*calc, key); }
  void type(std::string_view text) {
    // Going through unsigned char keeps bytes from 0x80 up from turning into negative key codes.
    for (char c : text) press(static_cast<KeyCode>(static_cast<unsigned char>(c)));
  }
  // Ctrl-K with the window's keys queued behind it.
  void open_window() { handle_input(*calc, InputEvent::of_key(keys::CtrlK)); }
  // A reference into the stack, so it should be asked for again after each operation.
  Complex& X() { return calc->stacks.entry(0); }
  Complex& Y() { return calc->stacks.entry(1); }

  // Cells of a row of a snapshot as glyphs, columns first to last.
  static std::string row_of(const std::vector<Cell>& cells, int row, int first, int last) {
    // glyphs() reads a TextScreen, so the wanted cells are first copied into a scratch one at
    // their own row and columns.
    TextScreen copy;
    for (int c = first; c <= last; ++c) {
      // Snapshots are stored row by row: row 3, column 2 is cell 3 * 80 + 2 = 242.
      const Cell& cell = cells[static_cast<std::size_t>(row * ScreenColumns + c)];
      copy.write_cell(row, c, cell.ch, cell.attrib);
    }
    return glyphs(copy, row, first, last - first + 1);
  }
  static std::uint8_t attrib_of(const std::vector<Cell>& cells, int row, int column) {
    return cells[static_cast<std::size_t>(row * ScreenColumns + column)].attrib;
  }
  // The symbol on the highlighted line of a snapshot as CP437 text, or "" when no line is
  // highlighted.
  static std::string highlighted(const std::vector<Cell>& cells) {
    for (int row = FirstListRow; row <= LastListRow; ++row) {
      // The highlight is known by its attribute alone, looked up in the symbol column; the first
      // such line from the top is taken.
      if (attrib_of(cells, row, ConstantSymbolColumn) != ButtonAttrib) continue;
      std::string symbol;
      for (int c = ConstantSymbolColumn; c < ConstantNameColumn - 1; ++c)
        symbol.push_back(
            static_cast<char>(cells[static_cast<std::size_t>(row * ScreenColumns + c)].ch));
      // For a symbol of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the
      // result is empty.
      return symbol.substr(0, symbol.find_last_not_of(' ') + 1);
    }
    return "";
  }

  static const NamedConstant& named(std::string_view name) {
    for (const NamedConstant& c : constant_table())
      if (c.name == name) return c;
    // ASSERT and FAIL return without a value and cannot be used in a function that returns one.
    // The failure is recorded here, and the first constant is returned so that the reference
    // refers to something.
    ADD_FAILURE() << "no constant " << name;
    return constant_table()[0];
  }

  // Declared before calc, so that when the fixture is destroyed the calculator goes first and the
  // platform it was started on after it.
  std::unique_ptr<PeekingPlatform> platform;
  std::unique_ptr<Calculator> calc;
  std::vector<std::vector<Cell>> waits;  // the screen each time the program waited for input
};

TEST_F(ConstantsWindowTest, EscapeGivesBackTheScreenAndChangesNothing) {
  type("4.5");
  press(keys::Enter);
  // Left without Enter on purpose: the digit typed after the window closes must join this 7.
  type("7");  // a number being typed stays typed
  const std::vector<Cell> before = snapshot(calc->screen);
  const std::size_t levels = calc->history->undo_levels();
  const Complex last_x = calc->last_x;
  const int top = calc->stacks.top();

  platform->type(keys::Escape);
  open_window();

  // One wait only: the window was drawn once, and the Escape it then read closed it.
  ASSERT_EQ(waits.size(), 1u);
  const std::vector<Cell>& open = waits[0];
  EXPECT_EQ(row_of(open, 1, 0, 15), "┌── Constants ──");
  EXPECT_EQ(row_of(open, 2, 0, 16), "│ ── Universal ──");
  EXPECT_EQ(row_of(open, 3, 0, 64),
            "│ c      speed of light in vacuum  299792458               m s^-1");
  EXPECT_EQ(row_of(open, 3, 74, 79), "exact│");
  EXPECT_EQ(row_of(open, 4, 0, 79),
            "│ µ0     vacuum permeability       1.25663706212(19)e-6    N A^-2              │");
  EXPECT_EQ(row_of(open, 9, 0, 61),
            "│ hbar   reduced Planck constant   1.054571817...e-34      J s");
  EXPECT_EQ(highlighted(open), "c");  // from the first constant on, every time
  EXPECT_EQ(row_of(open, LastListRow, 79, 79), "↓");
  EXPECT_EQ(row_of(open, 22, 0, 0), "└");
  EXPECT_EQ(row_of(open, 22, 79, 79), "┘");
  // Rows 23 and 24 stay as they were: an 80 x 24 terminal shows the whole window.
  EXPECT_EQ(row_of(open, 23, 0, 79), row_of(before, 23, 0, 79));
  EXPECT_EQ(row_of(open, 24, 0, 79), row_of(before, 24, 0, 79));

  // Comparing a list of changed cells with an empty one makes a failure print which cells differ.
  EXPECT_EQ(changed_cells(before, snapshot(calc->screen)), std::vector<std::string>{});
  EXPECT_EQ(calc->screen.attrib(), calc->main_attrib());
  EXPECT_EQ(calc->run.dialog_depth, 0);
  EXPECT_EQ(calc->history->undo_levels(), levels);
  EXPECT_EQ(bits(calc->last_x.re), bits(last_x.re));
  EXPECT_EQ(calc->stacks.top(), top);
  // The 3 joins the 7 to make 73, and Enter copies it to Y. The 4.5 moves up to the third level,
  // since the first Enter had left a copy of it in Y.
  type("3");
  press(keys::Enter);
  EXPECT_EQ(X().re, 73);
  EXPECT_EQ(Y().re, 73);
  EXPECT_EQ(calc->stacks.entry(2).re, 4.5);
}

TEST_F(ConstantsWindowTest, KeysAndTheWheelMoveTheHighlightAndEnterTakesIt) {
  // One list holds keys and wheel turns in the order they are made; the flag says which queueing
  // call a step needs.
  struct Move {
    bool wheel;
    int code;  // a key code, or the wheel's turn
  };
  const Move Up{false, keys::Up}, Down{false, keys::Down}, Home{false, keys::Home},
      End{false, keys::End}, PageUp{false, keys::PageUp}, PageDown{false, keys::PageDown},
      WheelUp{true, -1}, WheelDown{true, 1};
  const auto key = [](char c) { return Move{false, c}; };
  // The expected constants are named outright, not worked out from the table's order. The Escape
  // test has c on row 3 and hbar on row 9, the first and seventh constants, so seven Downs from c
  // step over the next group's title to the eighth, the elementary charge.
  const struct {
    const char* name;
    std::vector<Move> moves;
    const char* chosen;  // its name
  } cases[] = {
      {"Enter at once", {}, "speed of light in vacuum"},
      {"Down", {Down}, "vacuum permeability"},
      {"Up at the top stays", {Up}, "speed of light in vacuum"},
      {"Down past a group title",
       {End, Home, Down, Down, Down, Down, Down, Down, Down},
       "elementary charge"},
      {"Up past a group title", {key('e'), Up}, "reduced Planck constant"},
      {"End", {End}, "natural logarithm of 10"},
      {"End, Up", {End, Up}, "natural logarithm of 2"},
      {"Down at the end stays", {End, Down}, "natural logarithm of 10"},
      {"PgDn goes a window down", {PageDown}, "Bohr radius"},
      {"PgDn, PgUp", {PageDown, PageUp}, "speed of light in vacuum"},
      {"PgDn at the end", {End, PageDown}, "natural logarithm of 10"},
      {"the wheel", {WheelDown, WheelDown, WheelUp}, "vacuum permeability"},
      {"a symbol's letter", {key('h')}, "Planck constant"},
      {"the same letter again goes on", {key('h'), key('h')}, "reduced Planck constant"},
      {"either case", {key('H')}, "Planck constant"},
      {"a name's letter", {key('p')}, "Planck constant"},
      {"a symbol before a name",
       {key('v')},
       "molar volume, 0\xF8"
       "C, 1 atm"},
      {"the symbol that is the letter, though the highlight is on it",
       {key('c')},
       "speed of light in vacuum"},
      {"k is Boltzmann's", {key('k')}, "Boltzmann constant"},
      {"the case typed: K", {key('K')}, "Josephson constant"},
      {"G", {key('G')}, "gravitational constant"},
      {"R", {key('R')}, "molar gas constant"},
      {"the second e", {key('e'), key('e')}, "Euler's number"},
      {"a letter afresh after another", {key('e'), key('h'), key('e')}, "elementary charge"},
      {"round the end", {End, key('c')}, "speed of light in vacuum"},
      {"a letter nothing starts with", {Down, key('q')}, "vacuum permeability"},
      {"not a letter", {Down, key('5'), key('?')}, "vacuum permeability"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new calculator for each case, so that no stack entry or snapshot carries over from the
    // case before.
    SetUp();
    for (const Move& m : c.moves) {
      if (m.wheel)
        platform->wheel(m.code);
      else
        platform->type(static_cast<KeyCode>(m.code));
    }
    // Queued last, so the window takes whatever the moves have left highlighted.
    platform->type(keys::Enter);
    open_window();
    const NamedConstant& want = named(c.chosen);
    EXPECT_EQ(bits(X().re), bits(constant_value(want)));
    EXPECT_EQ(glyphs(calc->screen, 17, 46, 15), want.description);
    // Nothing may be left in the queue: a window that closed early would leave moves unread.
    EXPECT_EQ(platform->keys_left(), 0u);
    // What the window last showed highlighted is what was taken.
    ASSERT_FALSE(waits.empty());
    // The last snapshot was made while the window waited for the Enter, so it shows the highlight
    // that was taken.
    EXPECT_EQ(highlighted(waits.back()), want.symbol);
  }
}

TEST(ConstantForLetterTest, ALetterCyclesThroughExactSymbolsThenSymbolsThenNames) {
  std::vector<ListedConstant> listed;
  for (const NamedConstant& c : constant_table())
    listed.push_back({group_title(c.group), c.symbol, c.name, c.value, c.unit, c.exact});
  // The letter's case decides between symbols that differ only in it: k starts at Boltzmann's
  // constant and K at Josephson's, and each comes to the other next.
  const struct {
    char letter;
    std::vector<std::string_view> names;  // the cycle from the letter typed afresh
  } cases[] = {
      {'e',
       {"elementary charge", "Euler's number", "Hartree energy", "electron volt", "electron mass",
        "Euler-Mascheroni constant"}},
      {'c',
       {"speed of light in vacuum", "first radiation constant", "second radiation constant",
        "conductance quantum", "classical electron radius"}},
      {'k', {"Boltzmann constant", "Josephson constant", "Josephson constant, 1990"}},
      {'K', {"Josephson constant", "Boltzmann constant", "Josephson constant, 1990"}},
      {'q', {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(1, c.letter));
    std::vector<std::string_view> got;
    std::optional<std::size_t> at = constant_for_letter(listed, c.letter, std::nullopt);
    // The round after the last expected name checks that the cycle returns to its start. The bound
    // also ends the loop when the cycle is longer than expected or never closes.
    for (std::size_t n = 0; at && n <= c.names.size(); ++n) {
      if (n == c.names.size()) {
        EXPECT_EQ(listed[*at].name, c.names.front()) << "round the end";
        break;
      }
      got.push_back(listed[*at].name);
      at = constant_for_letter(listed, c.letter, at);
    }
    // For q the first lookup finds nothing, so the loop does not run and both lists are empty.
    EXPECT_EQ(got, c.names);
  }
  // From a constant outside the letter's cycle it starts afresh.
  EXPECT_EQ(constant_for_letter(listed, 'h', 0), constant_for_letter(listed, 'h', std::nullopt));
}

TEST_F(ConstantsWindowTest, TheListScrollsWithTheHighlightAndShowsWhereMoreIs) {
  platform->type(keys::End);
  platform->type(keys::Home);
  platform->type(keys::Escape);
  open_window();
  // The three waits are the window as opened, after End and after Home.
  ASSERT_EQ(waits.size(), 3u);
  const std::vector<Cell>& at_end = waits[1];
  EXPECT_EQ(highlighted(at_end), "ln 10");
  EXPECT_EQ(attrib_of(at_end, LastListRow, ConstantSymbolColumn), ButtonAttrib);
  // An arrow takes the place of the border where more of the list lies that way: at the end there
  // is one on the first row and none on the last.
  EXPECT_EQ(row_of(at_end, FirstListRow, 79, 79), "↑");
  EXPECT_EQ(row_of(at_end, LastListRow, 79, 79), "│");
  // Back at the top, the first group's title shows above its first constant.
  const std::vector<Cell>& at_top = waits[2];
  EXPECT_EQ(row_of(at_top, FirstListRow, 2, 13), "── Universal");
  EXPECT_EQ(highlighted(at_top), "c");
  EXPECT_EQ(row_of(at_top, FirstListRow, 79, 79), "│");
}

TEST_F(ConstantsWindowTest, AClickHighlightsAndASecondClickTakes) {
  platform->click(1, 30);                        // the top border: nothing
  platform->click(ConstantsBox.bottom, 30);      // the bottom border: nothing
  platform->click(ConstantsBox.bottom + 1, 30);  // below the window: nothing
  platform->click(FirstListRow, 10);             // the group title: nothing
  platform->click(FirstListRow + 2, 40);         // the second constant
  platform->paste("12");                         // a paste is no choice
  // Another column of the same row still counts as the second click, and the paste in between has
  // not undone the first.
  platform->click(FirstListRow + 2, 70);
  open_window();
  // Seven inputs, one wait before each: waits[3] follows the three clicks on the borders and
  // below, waits[4] the click on the title, and waits[5] the click that moved the highlight.
  ASSERT_EQ(waits.size(), 7u);
  EXPECT_EQ(highlighted(waits[3]), "c") << "the clicks outside the list moved nothing";
  EXPECT_EQ(highlighted(waits[4]), "c");
  // 0xE6 is the micro sign in CP437. The literal is split because the 0 after it would otherwise
  // be read as part of the hex escape.
  EXPECT_EQ(highlighted(waits[5]),
            "\xE6"
            "0");
  EXPECT_EQ(bits(X().re), bits(constant_value(named("vacuum permeability"))));
}

TEST_F(ConstantsWindowTest, EnterPushesAsPiDoesInOneStepOfUndo) {
  // Not ended with Enter: taking the constant must finish this number and lift it to Y.
  type("5");
  platform->type('h');
  platform->type(keys::Enter);
  open_window();
  EXPECT_EQ(bits(X().re), bits(6.62607015e-34));
  EXPECT_EQ(X().im, 0);
  EXPECT_EQ(Y().re, 5);
  EXPECT_EQ(calc->stacks.top(), 2);
  // Last X holds what was in X before the constant was pushed.
  EXPECT_EQ(calc->last_x.re, 5);
  EXPECT_EQ(glyphs(calc->screen, 17, 46, 15), "Planck const. h");
  EXPECT_TRUE(calc->entry.new_number);

  // One undo removes the constant and nothing else; the typed 5 is a step of its own, so it takes
  // a second undo to get back to 0.
  press(keys::CtrlZ);  // the constant
  EXPECT_EQ(X().re, 5);
  EXPECT_EQ(calc->stacks.top(), 1);
  press(keys::CtrlZ);  // the typed number
  EXPECT_EQ(X().re, 0);
  press(keys::CtrlY);
  press(keys::CtrlY);
  EXPECT_EQ(bits(X().re), bits(6.62607015e-34));

  // As pi does, the constant lifts the stack even after Enter.
  press(keys::Enter);
  // With only Enter queued the window takes the speed of light, so it opens at the first constant
  // again and not at the one taken last.
  platform->type(keys::Enter);
  open_window();
  // A number typed after Enter replaces the copy in X. The constant does not, so both copies of
  // Planck's constant are still there, one level higher.
  EXPECT_EQ(X().re, 299792458);
  EXPECT_EQ(bits(Y().re), bits(6.62607015e-34));
  EXPECT_EQ(bits(calc->stacks.entry(2).re), bits(6.62607015e-34));
}

}  // namespace
}  // namespace velmor::testing
