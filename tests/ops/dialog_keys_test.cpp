// The command key, the About box and the number format key.
#include <gtest/gtest.h>

#include <clocale>

#include "engine/dispatch.h"
#include "ops/dialog_keys.h"
#include "screen/layout.h"
#include "screen/screen_probe.h"
#include "screen/screen_view.h"
#include "screen/stack_window.h"
#include "state/error_codes.h"
#include "support/calc_fixture.h"
#include "support/operation_fixture.h"

namespace velmor::testing {
namespace {

// An operation run directly, outside the dispatcher, on a drawn screen.
class DialogKeyTest : public ::testing::Test {
 protected:
  DialogKeyTest() : calc(platform, Settings{}) {
    draw_screen(screen_view(calc));
    calc.screen.hide_cursor();
  }
  // Carries x, y and description into the operation and its results back to the fixture, so a
  // later run in the same test starts from what the earlier one left.
  void run(OperationFn fn) {
    Operation op = operation_on(calc, 0, x, y);
    op.description = description;
    run_case(calc, op, fn);
    x = op.x;
    y = op.y;
    description = op.description;
    move = op.move;
    replace_x = op.replace_x;
  }

  // Declared ahead of calc, which is constructed from it; members are built in declaration order
  // and destroyed in reverse.
  PeekingPlatform platform;
  Calculator calc;
  Complex x{0.0, 0.0}, y{0.0, 0.0};
  std::string description;
  StackMove move = StackMove::Keep;
  bool replace_x = false;
};

// A status above zero is written before the pause, so 3 gives two lines and 0 just the prompt for
// a key. A status of -1 stands for a shell that did not start and must end in InsufficientMemory
// instead.
TEST_F(DialogKeyTest, CommandRunsTheTypedLineEvenAnEmptyOneAndGivesTheScreenBack) {
  struct Case {
    const char* typed;
    int status;
    std::vector<std::string> ran, lines;
    int error;
  };
  const Case cases[] = {
      {"", 0, {""}, {"Press a key..."}, 0},  // Enter alone runs the empty line like any other
      {"ls -l", 0, {"ls -l"}, {"Press a key..."}, 0},
      {"false", 3, {"false"}, {"Exit status 3", "Press a key..."}, 0},
      {"exit 255", 255, {"exit 255"}, {"Exit status 255", "Press a key..."}, 0},
      // The shell could not be started: nothing to read, so no pause before the error.
      {"true", -1, {"true"}, {}, InsufficientMemory},
  };
  for (const Case& c : cases) {
    platform.commands_run.clear();
    platform.lines_written.clear();
    platform.shell_sessions = 0;
    platform.shell_status = c.status;
    description.clear();
    calc.run.error_code = 0;
    platform.type_text(c.typed);
    platform.type(keys::Enter);
    const bool runs = c.status >= 0;
    // Queued just for a command that ran: without a pause this key would stay unread and fail the
    // keys_left check below.
    if (runs) platform.type('k');  // the pause after the command

    std::vector<Cell> during;
    bool cursor_during = false;
    // The copy is replaced at each call, so after the run it shows the last wait, the pause behind
    // the command, and not the prompt. The lambda refers to locals of this pass, so the next pass
    // has to install its own before the platform waits again.
    platform.on_wait = [&] {
      during = snapshot(calc.screen);
      cursor_during = calc.screen.cursor_visible();
    };
    const std::vector<Cell> before = snapshot(calc.screen);
    // The cells say nothing about the cursor, so its level is saved too and has to be back at the
    // same value after the run.
    const int cursor_level = calc.screen.cursor_level();
    run(run_command);

    EXPECT_EQ(platform.commands_run, c.ran) << c.typed;
    EXPECT_EQ(platform.lines_written, c.lines) << c.typed;
    EXPECT_EQ(platform.shell_sessions, 1) << c.typed;
    EXPECT_EQ(calc.run.error_code, c.error) << c.typed;
    EXPECT_EQ(description, "DOS command:   ");
    EXPECT_EQ(platform.keys_left(), 0u) << c.typed;
    EXPECT_EQ(changed_cells(before, snapshot(calc.screen)), std::vector<std::string>{}) << c.typed;
    EXPECT_EQ(calc.screen.cursor_level(), cursor_level) << c.typed;
    EXPECT_EQ(calc.screen.attrib(), calc.main_attrib()) << c.typed;
    if (runs) {
      // While the command's output is up, the model is blank in main_attrib with the cursor on.
      EXPECT_TRUE(cursor_during) << c.typed;
      for (const Cell& cell : during) {
        ASSERT_EQ(cell, (Cell{0x20, calc.main_attrib()})) << c.typed;
      }
    }
  }
}

TEST_F(DialogKeyTest, CommandLineGoesToTheShellInTheLocaleCharacterSetOrIsRefused) {
  // CP437 0x9B and 0x82 are the cent sign and e acute.
  const std::string typed = "printf %s \x9B\x82";
  // Copied into a string, because a later setlocale call may overwrite the storage that the
  // returned pointer refers to.
  const std::string kept = std::setlocale(LC_CTYPE, nullptr);
  struct Case {
    const char* locale;
    std::vector<std::string> ran;  // empty: refused
  };
  // In UTF-8 the bytes 9B and 82 reach the shell as C2 A2 and C3 A9. Where the characters have no
  // encoding the line is refused whole: no session, nothing run and one 1000 tone.
  const Case cases[] = {
      {"C.UTF-8", {"printf %s \xC2\xA2\xC3\xA9"}}, {"C", {}},  // ASCII only: no encoding for either
  };
  for (const Case& c : cases) {
    ASSERT_NE(std::setlocale(LC_CTYPE, c.locale), nullptr) << c.locale;
    platform.commands_run.clear();
    platform.tones.clear();
    platform.shell_sessions = 0;
    platform.type_text(typed);
    platform.type(keys::Enter);
    if (!c.ran.empty()) platform.type('k');
    const std::vector<Cell> before = snapshot(calc.screen);
    run(run_command);
    EXPECT_EQ(platform.commands_run, c.ran) << c.locale;
    EXPECT_EQ(platform.shell_sessions, c.ran.empty() ? 0 : 1) << c.locale;
    EXPECT_EQ(platform.tones, c.ran.empty() ? std::vector<int>{1000} : std::vector<int>{})
        << c.locale;
    EXPECT_EQ(platform.keys_left(), 0u) << c.locale;
    EXPECT_EQ(changed_cells(before, snapshot(calc.screen)), std::vector<std::string>{}) << c.locale;
  }
  std::setlocale(LC_CTYPE, kept.c_str());
}

// Differs from Enter on an empty line, which does start a session: Escape drops the typed ls and
// the shell is not entered.
TEST_F(DialogKeyTest, EscapeAtTheCommandPromptRunsNothing) {
  platform.type_text("ls");
  platform.type(keys::Escape);
  const std::vector<Cell> before = snapshot(calc.screen);
  run(run_command);
  EXPECT_EQ(platform.commands_run, std::vector<std::string>{});
  EXPECT_EQ(platform.shell_sessions, 0);
  EXPECT_EQ(platform.keys_left(), 0u);
  EXPECT_EQ(changed_cells(before, snapshot(calc.screen)), std::vector<std::string>{});
}

TEST_F(DialogKeyTest, AboutShowsTheTitleAndCreditWhole) {
  EXPECT_LE(AboutText.size(), 40u);
  EXPECT_EQ(AboutText.substr(0, 10), "Velmor 1.0");
  EXPECT_GT(AboutText.size(), 10u);
  std::string title, text;
  // The box is gone when show_about returns, so its title and text have to be read while it waits
  // for the Enter. One cell more than the text is taken, and the blank expected there shows that
  // the text ends where it should.
  platform.on_wait = [&] {
    title = bytes(calc.screen, 10, 19, 7);
    text = bytes(calc.screen, 12, 19, static_cast<int>(AboutText.size()) + 1);
  };
  platform.type(keys::Enter);
  const std::vector<Cell> before = snapshot(calc.screen);
  run(show_about);
  EXPECT_EQ(title, "Message");
  EXPECT_EQ(text, std::string(AboutText) + " ");
  EXPECT_EQ(description, "");
  EXPECT_EQ(changed_cells(before, snapshot(calc.screen)), std::vector<std::string>{});
}

class NumberFormatKeyTest : public CalcTest {};

TEST_F(NumberFormatKeyTest, MenuChoiceAndPlacesAreStored) {
  using namespace keys;
  struct Case {
    std::vector<KeyCode> menu_keys;
    const char* places;  // nullptr: no prompt expected
    int format, signif;
  };
  // The format code is the menu place counted from one: two Downs and Enter give 3, and End then
  // Up gives 6 of 7. Places are held to 0 through 20, so 25 becomes 20 and -3 becomes 0; digits
  // ahead of other text count, so 12abc is 12. Formats 5 to 7 ask for no places.
  const Case cases[] = {
      {{Down, Down, Enter}, "25", 3, 20},
      {{Enter}, "-3", 1, 0},
      {{Down, Down, Down, Enter}, "12abc", 4, 12},
      {{Enter}, "abc", 1, 4},  // an answer with no number keeps the places
      {{Enter}, " -x7", 1, 4},
      {{Enter}, " +7", 1, 7},
      {{Down, Down, Down, Down, Enter}, nullptr, 5, 4},
      {{End, Up, Enter}, nullptr, 6, 4},
      {{PageDown, Enter}, nullptr, 7, 4},
  };
  for (const Case& c : cases) {
    calc->settings.number_format = 1;
    calc->settings.signif = 4;
    for (KeyCode k : c.menu_keys) queue(k);
    if (c.places != nullptr) answer(c.places);
    press('F');
    EXPECT_EQ(calc->settings.number_format, c.format)
        << c.format << " " << (c.places ? c.places : "-");
    EXPECT_EQ(calc->settings.signif, c.signif) << c.format << " " << (c.places ? c.places : "-");
    EXPECT_EQ(platform.keys_left(), 0u);
    EXPECT_EQ(screen_text(17, 46, 15), "Number format  ");
  }
}

// Leaving with Escape, or answering nothing, changes no setting it was not asked to change.
TEST_F(NumberFormatKeyTest, EscapeAndAnEmptyAnswerKeepTheFormatAndThePlaces) {
  using namespace keys;
  struct Case {
    const char* name;
    int format_before;
    std::vector<KeyCode> keys;  // for the menu, then for the places prompt if one opens
    int format, signif;
  };
  // The menu opens on its first entry whatever format is set: with 5 set, Down, Down, Enter
  // chooses 3. The menu choice takes effect on its own, so Escape at the places prompt still
  // changes the format and keeps the 6 places.
  const Case cases[] = {
      {"Escape in the menu", 3, {Escape}, 3, 6},
      {"Escape after moving in the menu", 5, {Down, Down, Escape}, 5, 6},
      {"Escape at the places prompt", 3, {Enter, '1', '2', Escape}, 1, 6},
      {"Escape at once at the prompt", 5, {Down, Down, Enter, Escape}, 3, 6},
      {"empty answer", 3, {Down, Enter, Enter}, 2, 6},
      {"blanks only", 5, {Enter, ' ', ' ', Enter}, 1, 6},
      {"a sign alone", 5, {Enter, '-', Enter}, 1, 6},
      {"zero is an answer", 3, {Enter, '0', Enter}, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    calc->settings.number_format = static_cast<std::int16_t>(c.format_before);
    calc->settings.signif = 6;
    // The settings were written directly, so the window still shows the previous case. It is
    // redrawn before the copy is taken, or old numbers would count as changes made by the key.
    draw_stack_window(screen_view(*calc), calc->stacks.current());
    press('q');  // a key without an operation: X is drawn in block digits as after any key
    const std::vector<Cell> before = snapshot(calc->screen);
    for (KeyCode k : c.keys) queue(k);
    press('F');
    EXPECT_EQ(platform.keys_left(), 0u);
    EXPECT_EQ(calc->settings.number_format, c.format);
    EXPECT_EQ(calc->settings.signif, c.signif);
    EXPECT_EQ(screen_text(17, 46, 15), "Number format  ");
    // True of the two cases that leave the menu with Escape.
    if (c.format == c.format_before && c.signif == 6) {
      // Nothing changed, so nothing but the description is drawn differently.
      for (const std::string& cell : changed_cells(before, snapshot(calc->screen)))
        EXPECT_EQ(cell.substr(0, 4), "(17,") << cell;
    }
  }
}

TEST_F(NumberFormatKeyTest, WholeStackWindowIsRedrawnInTheNewFormat) {
  type("1500");
  press(keys::Enter);
  press(keys::Enter);
  // The number and two Enters leave 1500 in positions 0 to 2 and the initial zero in position 3,
  // which stand in rows 23 up to 20.
  ASSERT_EQ(top(), 3);
  calc->screen.write_cell(5, 70, '*', 0x4F);  // anything in the window is redrawn away
  queue(keys::Down);
  queue(keys::Down);
  queue(keys::Enter);
  answer("3");
  press('F');
  EXPECT_EQ(screen_text(5, 70, 1), std::string(1, static_cast<char>(calc->background_cell.ch)));
  for (int position = 0; position <= 2; ++position)
    EXPECT_EQ(screen_text(23 - position, 63, 10), "1.500e+003") << position;
  EXPECT_EQ(screen_text(20, 63, 1), "0");
}

TEST_F(NumberFormatKeyTest, AShellThatCannotStartIsReportedAtOnceAndTakesOneKey) {
  platform.shell_status = -1;
  answer("true");
  queue(keys::Enter);  // closes the error box; no pause comes before it
  // Guards the order of reading. A pause ahead of the error box would take the Enter, and the box
  // would then take this 5, leaving no key where one is expected.
  queue('5');
  X() = Complex(7.0, 0.0);
  press('D');
  EXPECT_EQ(platform.keys_left(), 1u) << "the error box took more than its key";
  EXPECT_EQ(screen_text(17, 46, 15), "DOS command:   ");
  EXPECT_EQ(platform.commands_run, std::vector<std::string>{"true"});
}

}  // namespace
}  // namespace velmor::testing
