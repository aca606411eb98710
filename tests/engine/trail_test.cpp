// The trail: the lines keys leave, the play of a program, the 1000-line cap, the window's keys
// and recall, and VELMOR.TRL across runs, damaged and with --fresh.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/calculator_files.h"
#include "engine/main_loop.h"
#include "engine/trail_recording.h"
#include "platform/key_names.h"
#include "screen/screen_probe.h"
#include "screen/trail_window.h"
#include "settings/trail_file.h"
#include "state/undo.h"
#include "support/calc_fixture.h"
#include "support/program_keys.h"

namespace velmor::testing {
namespace {

class TrailTest : public ::testing::Test {
 protected:
  void SetUp() override { start(); }
  void start(const StartOptions& options = {}) {
    calc = start_calculator(platform, options);
    platform.on_wait = [this] { waits.push_back(snapshot(calc->screen)); };
  }
  // A new run in the same folder, after this one's files are written.
  RunNotices restart(const StartOptions& options = {}) {
    RunNotices said = shut_down(*calc);
    start(options);
    return said;
  }

  // Runs a key string through the main loop as typed input; the windows it opens take the keys
  // after their opener from the same string.
  void run(std::string_view key_text) {
    const ParsedKeys parsed = parse_keys(key_text);
    ASSERT_FALSE(parsed.error) << key_text;
    for (const WrittenKey& k : parsed.keys) platform.type(k.code);
    while (platform.keys_left() > 0) handle_input(*calc, platform.wait_input());
  }
  std::vector<std::string> lines() const { return trail_lines(*calc); }

  // A row of the screen as it was at the last wait, columns first to last, as glyphs.
  std::string shown(int row, int first, int last) const {
    TextScreen copy;
    const std::vector<Cell>& cells = waits.back();
    for (int c = first; c <= last; ++c) {
      const Cell& cell = cells[static_cast<std::size_t>(row * ScreenColumns + c)];
      copy.write_cell(row, c, cell.ch, cell.attrib);
    }
    return glyphs(copy, row, first, last - first + 1);
  }
  // The text of a line in the open window, trailing blanks left out.
  std::string window_line(int row) const {
    std::string text = shown(row, TrailBox.left + 2, TrailBox.right - 2);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }
  // The line highlighted at the last wait, counted from the window's first row; -1 for none.
  int highlighted_row() const {
    for (int row = TrailBox.top + 1; row < TrailBox.top + 1 + TrailRows; ++row)
      if (attrib_then(row, TrailBox.left + 1) == ButtonAttrib) return row - (TrailBox.top + 1);
    return -1;
  }
  std::uint8_t attrib_then(int row, int column) const {
    return waits.back()[static_cast<std::size_t>(row * ScreenColumns + column)].attrib;
  }
  Complex& X() { return calc->stacks.entry(0); }

  PeekingPlatform platform;
  std::unique_ptr<Calculator> calc;
  std::vector<std::vector<Cell>> waits;  // the screen each time the program waited for input
};

TEST_F(TrailTest, KeysLeaveTheLinesTheyShould) {
  struct Case {
    const char* name;
    const char* keys;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"a number ended by Enter is one line; a binary operation",
       "2 Enter 3 +",
       {"                2", "                3", "Add x+y         5.0000"}},
      {"Enter with nothing typed is New number",
       "2 Enter Enter",
       {"                2", "New number      2.0000"}},
      {"a unary operation on a number with an exponent",
       "1.5e3 z",
       {"                1.5e+3", "Square root x   38.7298"}},
      {"a failed divide shows its message (q closes the error box)",
       "5 Enter 0 / q",
       {"                5", "                0", "Divide y/x      Division by 0"}},
      {"a mode key shows its description alone",
       "i 1 s",
       {"Radians mode", "                1", "Sine            0.8415"}},
      {"another stack is named",
       "7 a 1 +",
       {"                7", "Switch stacks   stack Y", "                1  stack Y",
        "Add x+y         1.0000  stack Y"}},
      {"undo and redo add lines",
       "2 Enter 3 + Ctrl-z Ctrl-y",
       {"                2", "                3", "Add x+y         5.0000",
        "Undo            3.0000", "Redo            5.0000"}},
      {"undo of a number being typed", "4 Ctrl-z", {"Undo            0"}},
      {"a complex result",
       "3 Alt-r 4 Alt-r Z",
       {"                3", "Imaginary mode", "                4", "Real mode",
        "Square of x     -7.0000+24.0000i"}},
      {"hexadecimal",
       "F Down Down Down Down Enter ff Enter 1 +",
       {"Number format", "                ff", "                1", "Add x+y         100"}},
      {"a key without an operation stores the number and adds nothing",
       "6 q",
       {"                6"}},
      {"an operation without a description is named by its key",
       "5 Del",
       {"                5", "Del             0"}},
      {"a constant chosen in its window", "Ctrl-k h Enter", {"Planck const. h 6.626e-034"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform.files.clear();
    start();
    run(c.keys);
    EXPECT_EQ(lines(), c.lines);
  }
}

TEST_F(TrailTest, APlayIsItsProgramsLineWithItsOperationsIndentedUnderIt) {
  // Program 4 plays program 3 inside it: each play indents its lines one step further.
  calc->programs.slots[3] = keys_of("2 +");
  calc->programs.slots[4] = keys_of("Ctrl-p 3 3 *");
  run("1 Enter Ctrl-p 4 5 -");
  EXPECT_EQ(lines(),
            (std::vector<std::string>{"                1", "Program 4", "  Program 3",
                                      "                    2", "    Add x+y         3.0000",
                                      "                  3", "  Multiply x*y    9.0000",
                                      "                5", "Subtract y-x    4.0000"}));
}

TEST_F(TrailTest, APastedNumberIsANumberEntered) {
  platform.paste(" 2.5\n");
  run("Enter");
  EXPECT_EQ(lines(), (std::vector<std::string>{"                2.5", "New number      2.5000"}));
}

TEST_F(TrailTest, OnlyTheNewestThousandLinesAreKept) {
  for (int i = 0; i < 1005; ++i) {
    for (char ch : std::to_string(i)) handle_key(*calc, static_cast<KeyCode>(ch));
    handle_key(*calc, keys::Enter);
  }
  const std::vector<std::string> kept = lines();
  ASSERT_EQ(kept.size(), TrailLimit);
  EXPECT_EQ(kept.front(), "                5");
  EXPECT_EQ(kept.back(), "                1004");

  // And so many come back from the file.
  restart();
  EXPECT_EQ(lines(), kept);
}

TEST_F(TrailTest, EnterInTheWindowRecallsTheLineAsOneStepOfUndo) {
  run("2 Enter 3 x");
  const std::size_t levels = calc->history->undo_levels();
  run("Ctrl-t Up Up Enter");  // from "1/x" up to "2"
  EXPECT_EQ(X().re, 2);
  EXPECT_EQ(calc->stacks.entry(1).re, 1.0 / 3.0);  // the stack lifted
  EXPECT_EQ(calc->stacks.top(), 3);
  EXPECT_EQ(calc->history->undo_levels(), levels + 1);
  EXPECT_EQ(lines().back(), "From the trail  2.0000");
  EXPECT_EQ(bytes(calc->screen, 17, 46, 15), "From the trail ");

  run("5 +");  // X carries its value to the next key
  EXPECT_EQ(X().re, 7);
  run("Ctrl-z Ctrl-z Ctrl-z");  // the +, the 5, the recall
  EXPECT_EQ(calc->stacks.top(), 2);
  EXPECT_EQ(bits(X().re), bits(1.0 / 3.0));
}

TEST_F(TrailTest, ARecalledValueHexadecimalCannotShowKeepsItsValueAtTheNextKey) {
  // Hexadecimal, and its message closed; Ctrl-t gives the message again before the window.
  run("4294967290 Enter F Down Down Down Down Enter Enter");
  ASSERT_EQ(calc->settings.number_format, 5);
  run("Ctrl-t Enter Up Enter q Enter");  // the typed number's line; q gives the message too
  for (int i = 0; i <= 2; ++i) EXPECT_EQ(calc->stacks.entry(i).re, 4294967290.0) << i;
  EXPECT_EQ(calc->stacks.top(), 3);
}

TEST_F(TrailTest, ARecallIsExactAcrossARestartAndTheFileReadsAsTheWindowDoes) {
  run("3 x Alt-r 1 Alt-r");
  const RunNotices said = restart();
  EXPECT_EQ(said.of(TrailFileName).not_saved, "");
  EXPECT_EQ(platform.files[TrailFileName],
            "VELMOR.TRL 1\n"
            "                3\t3\n"
            "1/x             0.3333\t0.3333333333333333 -0\n"
            "Imaginary mode\n"
            "                1\t0.3333333333333333 1\n"
            "Real mode\n");

  run("X Ctrl-t Up Up Up Up Enter");  // past "Clear x", the modes and the complex line
  EXPECT_EQ(bits(X().re), bits(1.0 / 3.0));
  EXPECT_EQ(X().im, 0);
  run("Ctrl-t Up Up Up Enter");  // the complex line: both parts
  EXPECT_EQ(bits(X().re), bits(1.0 / 3.0));
  EXPECT_EQ(X().im, 1);
}

TEST_F(TrailTest, TheWindowMovesCopiesRefusesAndGivesTheScreenBack) {
  run("2 Enter i 3 *");  // "2", "Radians mode", "3", "Multiply x*y 6"
  const std::vector<Cell> before = snapshot(calc->screen);
  constexpr int Top = TrailBox.top + 1;

  run("Ctrl-t Esc");
  EXPECT_EQ(shown(TrailBox.top, 2, 12), "┌── Trail ─");
  EXPECT_EQ(shown(TrailBox.top, 66, 77), "─ 4 of 4 ──┐");
  for (int i = 0; i < 4; ++i) EXPECT_EQ(window_line(Top + i), lines()[i]);
  EXPECT_EQ(window_line(Top + 4), "");
  EXPECT_EQ(attrib_then(Top + 3, 3), ButtonAttrib);  // the newest, highlighted
  EXPECT_NE(attrib_then(Top + 2, 3), ButtonAttrib);
  EXPECT_EQ(shown(TrailBox.bottom, 2, 48), "└── Enter recalls  Ctrl-C copies  Esc closes ──");
  EXPECT_EQ(changed_cells(before, snapshot(calc->screen)), std::vector<std::string>{});

  // Up to "Radians mode": Enter and Ctrl-C give a tone and leave it open; up to "2": Ctrl-C
  // copies 2; Ctrl-T closes, having recalled nothing.
  const std::size_t levels = calc->history->undo_levels();
  run("Ctrl-t Up Up Enter Ctrl-c Up Ctrl-c Down Down Home End PgUp PgDn Ctrl-t");
  EXPECT_EQ(platform.tones, (std::vector<int>{RefusalTone, RefusalTone}));
  EXPECT_EQ(platform.clipboard, std::vector<std::string>{"2"});
  EXPECT_EQ(calc->history->undo_levels(), levels);
  EXPECT_EQ(X().re, 6);
  EXPECT_EQ(changed_cells(before, snapshot(calc->screen)), std::vector<std::string>{});
}

// The description line is under the window, so a copy there says where it went on the search
// line, at its right, until the next key.
TEST_F(TrailTest, ACopyInTheWindowSaysWhereItWent) {
  run("2 Enter");
  const struct {
    CopyOutcome outcome;
    const char* keys;
    const char* said;  // at the right of the search line
    std::size_t tones;
  } cases[] = {
      {CopyOutcome::Taken, "Ctrl-t Ctrl-c Esc", "Line copied", 0},
      {CopyOutcome::SentToTerminal, "Ctrl-t Ctrl-c Esc", "Line sent to term", 0},
      {CopyOutcome::NoClipboard, "Ctrl-t Ctrl-c Esc", "No clipboard", 1},
      {CopyOutcome::Taken, "Ctrl-t 2 Ctrl-c Ctrl-t", "Line copied", 0},  // over the search keys
      {CopyOutcome::Taken, "Ctrl-t Ctrl-c Up Esc", "", 0},               // the next key clears it
  };
  for (const auto& c : cases) {
    platform.copy_outcome = c.outcome;
    platform.tones.clear();
    waits.clear();
    run(c.keys);
    ASSERT_FALSE(waits.empty()) << c.keys;
    const std::string line = window_line(TrailSearchRow);
    const std::string said(c.said);
    EXPECT_EQ(line.size() >= said.size() ? line.substr(line.size() - said.size()) : line, said)
        << c.keys << ": " << line;
    if (said.empty()) {
      EXPECT_EQ(line, "Type digits or letters to search the trail") << c.keys;
    }
    EXPECT_EQ(platform.tones.size(), c.tones) << c.keys;
  }
}

TEST_F(TrailTest, AnEmptyTrailSaysSoAndRecallsNothing) {
  run("Ctrl-l");  // X in big digits, as after any first key; no line
  const std::vector<Cell> before = snapshot(calc->screen);
  run("Ctrl-t End Enter Ctrl-c Esc");
  EXPECT_EQ(window_line(TrailBox.top + 1), "Nothing has been done yet.");
  EXPECT_EQ(platform.tones, (std::vector<int>{RefusalTone, RefusalTone}));
  EXPECT_EQ(calc->stacks.top(), 0);
  EXPECT_EQ(changed_cells(before, snapshot(calc->screen)), std::vector<std::string>{});
}

TEST_F(TrailTest, TheHighlightMovesByLineAndPageAndScrollsIntoSight) {
  for (int i = 1; i <= 30; ++i) run(std::to_string(i) + " Enter");
  const std::vector<std::string> all = lines();
  constexpr int Top = TrailBox.top + 1;
  constexpr int Bottom = Top + TrailRows - 1;
  constexpr std::size_t Rows = TrailRows;
  const struct {
    const char* keys;
    std::size_t top_line;     // the line on the window's first row
    std::size_t highlighted;  // the line highlighted, and the row it is on
    int row;
  } cases[] = {
      {"", 30 - Rows, 29, Bottom},
      {"Up", 30 - Rows, 28, Bottom - 1},
      {"Home", 0, 0, Top},
      {"Home Down PgDn", 2, 1 + Rows, Bottom},
      {"End PgUp", 29 - Rows, 29 - Rows, Top},
      {"End PgUp PgUp", 0, 0, Top},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    run(std::string("Ctrl-t ") + c.keys + " Esc");
    EXPECT_EQ(window_line(Top), all[c.top_line]);
    EXPECT_EQ(window_line(c.row), all[c.highlighted]);
    EXPECT_EQ(attrib_then(c.row, TrailBox.left + 1), ButtonAttrib);
  }

  // A turn of the wheel up moves one line up; a click on a line highlights it, a second recalls.
  platform.type(keys::CtrlT);
  platform.wheel(-1);
  platform.wheel(-1);
  platform.type(keys::Escape);
  while (platform.keys_left() > 0) handle_input(*calc, platform.wait_input());
  EXPECT_EQ(window_line(Bottom - 2), all[27]);
  EXPECT_EQ(attrib_then(Bottom - 2, TrailBox.left + 1), ButtonAttrib);
  platform.type(keys::CtrlT);
  platform.click(Top + 1, 40);
  platform.click(Top + 1, 40);
  while (platform.keys_left() > 0) handle_input(*calc, platform.wait_input());
  EXPECT_EQ(X().re, static_cast<double>(32 - Rows));  // the second line shown
}

TEST_F(TrailTest, PastTheThousandthLineAReusedSlotShowsOnlyItsOwnLine) {
  // The oldest slots hold, in turn, a line read from the file, a stack switch, two typed numbers
  // and a failed divide made on stack Y; then the ring is filled, and the next lines take those
  // slots: a typed number, the run's line, two operations and an undo.
  platform.files[TrailFileName] = "VELMOR.TRL 1\nRead from the file\n";
  start();
  run("a 5 Enter 0 / q a a a");
  ASSERT_EQ(lines()[4], "Divide y/x      Division by 0  stack Y");
  while (calc->trail.size() < TrailLimit) run("1 Enter");
  platform.set_time(1799062404);
  run("7 Enter");
  note_run_started(*calc);
  run("Z x Ctrl-z");
  const std::vector<std::string> all = lines();
  ASSERT_EQ(all.size(), TrailLimit);
  EXPECT_EQ(std::vector<std::string>(all.end() - 5, all.end()),
            (std::vector<std::string>{"                7", "Run started Mon Jan  4 11:33:24 2027",
                                      "Square of x     49.0000", "1/x             0.0204",
                                      "Undo            49.0000"}));
}

TEST_F(TrailTest, AFailedOperationsLineRecallsAndCopiesNothing) {
  run("5 Enter 0 / q");  // q closes the error box
  const std::vector<std::string> before = lines();
  ASSERT_EQ(before.back(), "Divide y/x      Division by 0");
  const std::size_t levels = calc->history->undo_levels();
  const Complex x = X();
  const int top = calc->stacks.top();
  run("Ctrl-t Enter Ctrl-c Esc");
  EXPECT_EQ(platform.tones, (std::vector<int>{RefusalTone, RefusalTone}));
  EXPECT_EQ(platform.clipboard, std::vector<std::string>{});
  EXPECT_EQ(calc->history->undo_levels(), levels);
  EXPECT_EQ(bits(X().re), bits(x.re));
  EXPECT_EQ(calc->stacks.top(), top);
  EXPECT_EQ(lines(), before);
  // Nor from the file: it keeps no value for the line.
  restart();
  EXPECT_NE(platform.files[TrailFileName].find("\nDivide y/x      Division by 0\n"),
            std::string::npos);
}

TEST_F(TrailTest, AClickOnTheFrameTheSearchLineOrBelowTheWindowHighlightsNothing) {
  for (int i = 1; i <= 30; ++i) run(std::to_string(i) + " Enter");  // lines below the window
  const std::size_t levels = calc->history->undo_levels();
  platform.type(keys::CtrlT);
  platform.type(keys::Home);
  for (const ScreenPosition at :
       {ScreenPosition{TrailSearchRow, 40}, ScreenPosition{TrailBox.bottom, 40},
        ScreenPosition{TrailBox.bottom + 1, 40}, ScreenPosition{TrailBox.top + 1, TrailBox.left},
        ScreenPosition{TrailBox.top + 1, TrailBox.right}}) {
    SCOPED_TRACE(std::to_string(at.row) + "," + std::to_string(at.column));
    platform.click(at.row, at.column);
    platform.click(at.row, at.column);  // twice: a second click on the highlighted line recalls
  }
  platform.type(keys::Escape);
  while (platform.keys_left() > 0) handle_input(*calc, platform.wait_input());
  EXPECT_EQ(highlighted_row(), 0);
  EXPECT_EQ(calc->history->undo_levels(), levels);
  EXPECT_EQ(X().re, 30);
}

TEST_F(TrailTest, ARunStartsWithItsDateAndTimeALineWithoutAValue) {
  platform.set_time(1799062404);
  note_run_started(*calc);
  run("Ctrl-l Ctrl-t Esc");  // a run that adds nothing leaves no line
  EXPECT_EQ(lines(), std::vector<std::string>{});
  run("2 Enter i");
  const std::vector<std::string> run_lines{"Run started Mon Jan  4 11:33:24 2027",
                                           "                2", "Radians mode"};
  EXPECT_EQ(lines(), run_lines);
  restart();
  EXPECT_EQ(platform.files[TrailFileName],
            "VELMOR.TRL 1\n"
            "Run started Mon Jan  4 11:33:24 2027\n"
            "                2\t2\n"
            "Radians mode\n");
  EXPECT_EQ(lines(), run_lines);

  // Read back, Enter and Ctrl-C on it give the tone and recall nothing.
  const int top = calc->stacks.top();
  run("Ctrl-t Home Enter Ctrl-c Esc");
  EXPECT_EQ(platform.tones, (std::vector<int>{RefusalTone, RefusalTone}));
  EXPECT_EQ(platform.clipboard, std::vector<std::string>{});
  EXPECT_EQ(calc->stacks.top(), top);
  EXPECT_EQ(lines(), run_lines);
}

TEST(TrailRunLineTest, ARunWhoseDateCannotBeHadHasNoRunLine) {
  struct NoLocalTime : ScriptedPlatform {
    std::optional<std::tm> local_time() override { return std::nullopt; }
  } platform;
  const std::unique_ptr<Calculator> calc = start_calculator(platform);
  note_run_started(*calc);
  handle_key(*calc, '1');
  handle_key(*calc, keys::Enter);
  EXPECT_EQ(trail_lines(*calc), std::vector<std::string>{"                1"});
}

TEST_F(TrailTest, TypedSearchKeysFindTheNewestLineHoldingThemAndUpAndDownTheNextOnes) {
  run("12 Enter 3 + 1.5 Enter 2 * i 12 Enter");
  ASSERT_EQ(lines(), (std::vector<std::string>{"                12", "                3",
                                               "Add x+y         15.0000", "                1.5",
                                               "                2", "Multiply x*y    3.0000",
                                               "Radians mode", "                12"}));
  const std::string hint = "Type digits or letters to search the trail";
  const int top = calc->stacks.top();
  const struct {
    const char* keys;
    int highlighted;
    std::string search_line;  // its start
    int tones;
  } cases[] = {
      {"", 7, hint, 0},
      {"12", 7, "Search: 12 ", 0},
      {"12 Up", 0, "Search: 12 ", 0},
      {"12 Up Up", 0, "Search: 12 ", 1},  // none older
      {"12 Up Down", 7, "Search: 12 ", 0},
      {"12 Down", 7, "Search: 12 ", 1},  // none newer
      {"3", 5, "Search: 3 ", 0},
      {"3 Up", 1, "Search: 3 ", 0},
      {"15", 2, "Search: 15 ", 0},
      {"A D D", 2, "Search: ADD ", 0},  // in either case
      {"x + y", 2, "Search: x+y ", 0},
      {".5", 3, "Search: .5 ", 0},
      {"r a d i a n s", 6, "Search: radians ", 0},
      {"3 Up Home", 0, "Search: 3 ", 0},     // the other moves stay moves
      {"15 Backspace", 7, "Search: 1 ", 0},  // the shorter search, from the newest again
      {"15 Backspace Backspace", 7, hint, 0},
      {"Backspace", 7, hint, 0},
      {"-", 7, "Search: -  not found", 1},
      {"3 Up -", 1, "Search: 3-  not found", 1},     // the highlight stays where it was
      {"3 Up - 9", 1, "Search: 3-9  not found", 1},  // one tone as it stops finding
      {"15 Esc", 2, hint, 0},                        // Escape clears it and stays open
      {"15 Esc Up", 1, hint, 0},
      {"111111111111111111111111 1", 7, "Search: 111111111111111111111111 ", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    platform.tones.clear();
    run(std::string("Ctrl-t ") + c.keys + " Ctrl-t");
    EXPECT_EQ(highlighted_row(), c.highlighted);
    EXPECT_EQ(window_line(TrailSearchRow).substr(0, c.search_line.size()), c.search_line);
    EXPECT_EQ(static_cast<int>(platform.tones.size()), c.tones);
  }
  EXPECT_EQ(calc->stacks.top(), top);  // nothing recalled
}

TEST_F(TrailTest, EnterRecallsTheLineASearchFoundAndEscapeClosesOnlyWithoutASearch) {
  run("12 Enter 3 + 1.5 Enter 2 *");
  run("Ctrl-t 1.5 Enter");
  EXPECT_EQ(X().re, 1.5);
  EXPECT_EQ(lines().back(), "From the trail  1.5000");
  run("Ctrl-t 15 Esc Up Enter");  // cleared, then Up a line from the sum: the 3
  EXPECT_EQ(X().re, 3);
  // A search is not kept: the window opens with none.
  run("Ctrl-t add Esc Esc Ctrl-t Up Enter");
  EXPECT_EQ(X().re, 1.5);
}

TEST_F(TrailTest, ADamagedLineLosesThatLineOnlyAndTheFileIsKeptAsBad) {
  const std::string damaged =
      "VELMOR.TRL 1\n                3\t3\nAdd x+y  5\tfive\nNew number      3.0000\t3\n";
  platform.files[TrailFileName] = damaged;
  start();
  EXPECT_EQ(lines(), (std::vector<std::string>{"                3", "New number      3.0000"}));
  EXPECT_EQ(platform.files[std::string(TrailFileName) + ".bad"], damaged);
  run("1 Enter");
  const RunNotices said = restart();
  EXPECT_EQ(said.of(TrailFileName).damaged,
            "VELMOR.TRL was damaged (line 3: a value is not a number; line left out: 3); kept as "
            "VELMOR.TRL.bad");
  EXPECT_EQ(said.of(TrailFileName).not_saved, "");
  EXPECT_EQ(lines(), (std::vector<std::string>{"                3", "New number      3.0000",
                                               "                1"}));
  EXPECT_TRUE(calc->damaged_files.empty());
}

// A paste may be far longer than a trail line may be: what the trail writes it reads back.
TEST_F(TrailTest, ALongPasteReadsBackWholeAfterARestart) {
  const std::string digits = "0." + std::string(598, '7');
  platform.paste(digits);
  run("Enter");
  const std::vector<std::string> before = lines();
  ASSERT_EQ(before.size(), 2u);
  EXPECT_EQ(before[0], "                0.7777777777777778");
  const double pasted = X().re;
  const RunNotices said = restart();
  EXPECT_EQ(said.of(TrailFileName).not_saved, "");
  EXPECT_TRUE(calc->damaged_files.empty()) << calc->damaged_files.front().said;
  EXPECT_EQ(lines(), before);
  run("Ctrl-t Home Enter");
  EXPECT_EQ(X().re, pasted);
}

TEST_F(TrailTest, FreshStartsEmptyAndKeepsTheOldFileAsOld) {
  run("1 Enter");
  restart();
  const std::string saved = platform.files[TrailFileName];
  start(StartOptions{true});
  EXPECT_EQ(lines(), std::vector<std::string>{});
  EXPECT_EQ(platform.files[std::string(TrailFileName) + ".old"], saved);
  run("2 Enter");
  RunNotices said = restart();
  EXPECT_EQ(said.of(TrailFileName).kept_old,
            "--fresh: the trail lines saved before were kept as VELMOR.TRL.old");
  EXPECT_EQ(lines(), std::vector<std::string>{"                2"});

  // One that cannot be renamed is left as it was, and said so.
  const std::string kept = platform.files[TrailFileName];
  platform.rename_failure = "Permission denied";
  start(StartOptions{true});
  run("3 Enter");
  said = restart();
  EXPECT_EQ(platform.files[TrailFileName], kept);
  EXPECT_EQ(said.of(TrailFileName).kept_old,
            "--fresh: VELMOR.TRL could not be kept as VELMOR.TRL.old (Permission denied), so it "
            "was left as it was and the trail lines were not saved");
}

}  // namespace
}  // namespace velmor::testing
