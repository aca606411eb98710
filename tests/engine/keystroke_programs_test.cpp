// Keystroke programs: a recording keeps every key whoever reads it, a play runs them as if typed
// and undoes as one step, a message stops it, plays nest to eight deep.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/key_reader.h"
#include "engine/keystroke_programs.h"
#include "engine/main_loop.h"
#include "platform/key_names.h"
#include "screen/click_map.h"
#include "settings/program_file.h"
#include "state/undo.h"
#include "support/calc_fixture.h"
#include "support/program_keys.h"
#include "support/scripted_platform.h"

namespace velmor::testing {
namespace {

// A calculator whose keys come through the main loop's reader, as the terminal gives them.
struct Session {
  Session() : calc(start_calculator(platform)) {}
  // Started on these files, --fresh or not.
  Session(const std::map<std::string, std::string>& files, bool fresh) {
    platform.files = files;
    calc = start_calculator(platform, StartOptions{fresh});
  }

  void queue(std::string_view text) {
    for (KeyCode k : keys_of(text)) platform.type(k);
  }
  // Runs the keys after those queued; returns the key the last input ran (Escape when the run
  // ended).
  KeyCode run(std::string_view text) {
    queue(text);
    KeyCode last = 0;
    while (platform.keys_left() > 0) last = handle_input(*calc, *read_input(*calc));
    return last;
  }
  std::string screen_text(int row, int column, int count) const {
    std::string s;
    for (int c = column; c < column + count; ++c)
      s.push_back(static_cast<char>(calc->screen.at(row, c).ch));
    return s;
  }
  std::string description() const { return screen_text(17, 46, 15); }
  ProgramKeys& slot(int n) { return calc->programs.slots[static_cast<std::size_t>(n)]; }
  Complex& X() { return calc->stacks.entry(0); }

  ScriptedPlatform platform;
  std::unique_ptr<Calculator> calc;
};

// The state, the number being typed and every cell of the screen are the same.
// The description line's cells, which say so when a recording ends.
bool in_description(int r, int c) { return r == 17 && c >= 46 && c < 61; }

void expect_same_run(Session& got, Session& want, bool but_description = false) {
  EXPECT_TRUE(CalculatorSnapshot::take(*got.calc).same_as(CalculatorSnapshot::take(*want.calc)));
  EXPECT_EQ(bits(got.calc->last_x.re), bits(want.calc->last_x.re));
  EXPECT_EQ(got.calc->entry.mantissa, want.calc->entry.mantissa);
  EXPECT_EQ(got.calc->entry.new_number, want.calc->entry.new_number);
  int differing = 0;
  for (int r = 0; r < ScreenRows; ++r)
    for (int c = 0; c < ScreenColumns; ++c)
      if (!(but_description && in_description(r, c)) &&
          !(got.calc->screen.at(r, c) == want.calc->screen.at(r, c)))
        ++differing;
  EXPECT_EQ(differing, 0) << "cells differ";
}

TEST(KeystrokePrograms, RecordingAndPlayingGiveWhatTypingTheKeysGives) {
  const struct {
    const char* name;
    const char* keys;
    double x;  // X after them, so that each case is seen to do what it says
  } cases[] = {
      {"plain keys", "2 Enter 3 * 1 + 4 y *", -28},
      {"a number left being typed", "5 Enter 6", 5},
      {"register prompts", "7 n 07 Enter C m 07 Enter 2 *", 14},
      {"the format menu and its places prompt", "1.23456 F Enter 2 Enter 3 +", 4.23456},
      {"a statistics window", "1 Enter 2 S Esc 3 +", 5},
      {"switching stacks", "5 a 6 Enter Ctrl-a a a 7 +", 12},
      {"undo and redo inside", "2 Enter 3 + Ctrl-z Ctrl-z Ctrl-y 4 *", 12},
      {"the help window and the key that closes it", "F1 Enter 9 Enter", 9},
      {"a key with no operation and a redraw", "3 q Ctrl-l Enter +", 6},
      {"the constants window", "Ctrl-k h Enter 2 *", 2 * 6.62607015e-34},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Session typed;
    typed.run(c.keys);
    EXPECT_EQ(typed.X().re, c.x);
    ASSERT_TRUE(typed.platform.tones.empty());  // a tone would stop the play

    Session recorded;
    recorded.run(std::string("Ctrl-r 3 ") + c.keys + " Ctrl-r");
    EXPECT_EQ(recorded.slot(3), keys_of(c.keys));
    EXPECT_EQ(recorded.screen_text(17, 46, 8), "P3 kept ");
    expect_same_run(recorded, typed, true);

    Session played;
    played.slot(3) = recorded.slot(3);
    played.run("Ctrl-p 3");
    expect_same_run(played, typed);
  }
}

TEST(KeystrokePrograms, APlayFirstEndsTheNumberBeingTypedAndUndoesAsOneStep) {
  Session s;
  s.slot(4) = keys_of("Enter 3 + 5 *");
  s.run("1 Enter 21");
  s.run("Ctrl-p 4");
  EXPECT_EQ(s.X().re, 120);  // (21 + 3) * 5, with the 21 stored first
  EXPECT_EQ(s.calc->stacks.entry(1).re, 1);
  const CalculatorSnapshot after = CalculatorSnapshot::take(*s.calc);

  s.run("Ctrl-z");
  EXPECT_EQ(s.X().re, 21);
  EXPECT_EQ(s.calc->stacks.entry(1).re, 1);
  s.run("Ctrl-z");  // then the 21 itself: X holds the 1 that Enter copied
  EXPECT_EQ(s.X().re, 1);
  EXPECT_EQ(s.calc->stacks.entry(1).re, 1);
  s.run("Ctrl-y Ctrl-y");
  EXPECT_TRUE(CalculatorSnapshot::take(*s.calc).same_as(after));
}

TEST(KeystrokePrograms, APlayThatPlaysAnotherAndGoesOnUndoesAsOneStep) {
  Session s;
  s.slot(1) = keys_of("2 Enter Ctrl-p 2 3 *");
  s.slot(2) = keys_of("5 +");
  s.run("4 Enter");
  const CalculatorSnapshot before = CalculatorSnapshot::take(*s.calc);
  const std::size_t levels = s.calc->history->undo_levels();
  s.run("Ctrl-p 1");
  EXPECT_EQ(s.X().re, 21);  // (2 + 5) * 3
  EXPECT_EQ(s.calc->history->undo_levels(), levels + 1);
  const CalculatorSnapshot after = CalculatorSnapshot::take(*s.calc);
  s.run("Ctrl-z");
  EXPECT_TRUE(CalculatorSnapshot::take(*s.calc).same_as(before));
  s.run("Ctrl-y");
  EXPECT_TRUE(CalculatorSnapshot::take(*s.calc).same_as(after));
}

TEST(KeystrokePrograms, AMessageOrAToneStopsThePlayAndSaysWhere) {
  const struct {
    const char* name;
    const char* program;
    const char* after;  // the keys typed after the play; the message box takes the first
    const char* description;
    double x;
    std::size_t messages;
    std::size_t tones;
  } cases[] = {
      // Division by zero: X keeps the divisor, the error box takes the typed Enter.
      {"an error box", "1 Enter 0 / 5 +", "Enter", "P2 stop at 4   ", 0, 1, 0},
      {"a refused redo", "6 Enter Ctrl-y 7", "", "P2 stop at 3   ", 6, 0, 1},
      {"an empty slot played inside", "8 Ctrl-p 9 7", "", "P2 stop at 3   ", 8, 0, 1},
      {"a message box", "4 Alt-a 5", "Esc", "P2 stop at 2   ", 4, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Session s;
    s.slot(2) = keys_of(c.program);
    EXPECT_NE(s.run(std::string("Ctrl-p 2 ") + c.after), keys::Escape);
    EXPECT_EQ(s.description(), c.description);
    EXPECT_EQ(s.X().re, c.x);
    EXPECT_EQ(s.platform.messages.size(), c.messages);
    EXPECT_EQ(s.platform.tones.size(), c.tones);
    EXPECT_TRUE(s.calc->programs.plays.empty());
  }
}

TEST(KeystrokePrograms, EscapeOrCtrlCTypedDuringAPlayStopsItAndTheOtherKeysActAfter) {
  for (const char* stop : {"Esc", "Ctrl-c"}) {
    SCOPED_TRACE(stop);
    Session s;
    std::string enters;
    for (int n = 0; n < 300; ++n) enters += "Enter ";
    s.slot(1) = keys_of(enters);
    // Every read of the clock takes a hundredth: the play looks at the keyboard before its
    // fifth key. The digits were typed meanwhile, the + after the stop.
    s.platform.hundredths_per_read = 1;
    EXPECT_NE(s.run(std::string("3 Ctrl-p 1 4 2 ") + stop + " +"), keys::Escape);
    EXPECT_EQ(s.platform.tones, std::vector<int>{RefusalTone});
    EXPECT_EQ(s.X().re, 45);
    // Four Enters ran: five copies of 3, then 42 over them, which + adds to the last.
    EXPECT_EQ(s.calc->stacks.top(), 4);
    EXPECT_TRUE(s.platform.clipboard.empty());  // the Ctrl-C that stops copies nothing
    EXPECT_TRUE(s.calc->programs.plays.empty());
    EXPECT_TRUE(s.calc->programs.typed_meanwhile.empty());
  }
}

TEST(KeystrokePrograms, APlayWaitingOnAGlimpseStillLooksForItsStopKeys) {
  Session s;
  s.slot(1) = keys_of("I I I I");  // four glimpses of two seconds
  EXPECT_NE(s.run("Ctrl-p 1 Esc"), keys::Escape);
  EXPECT_EQ(s.description(), "P1 stop at 1   ");
  EXPECT_LT(s.platform.hundredths(), 100);  // the first glimpse was cut short by the stop
}

TEST(KeystrokePrograms, AStoppedPlaySaysWhereItStopped) {
  Session s;
  s.slot(1) = keys_of("1 + 1 + 1 + 1 + 1 + 1 + 1 +");
  s.platform.hundredths_per_read = 1;
  s.run("Ctrl-p 1 Esc");
  EXPECT_EQ(s.description(), "P1 stop at 4   ");
  EXPECT_EQ(s.X().re, 2);
}

TEST(KeystrokePrograms, PlaysNestEightDeepAndNoFurther) {
  for (const std::size_t depth : {PlayDepthLimit, PlayDepthLimit + 1}) {
    SCOPED_TRACE(depth);
    Session s;
    // Slot 0 plays slot 1, which plays slot 2, ...; the last of them types 5.
    for (std::size_t n = 0; n + 1 < depth; ++n)
      s.slot(static_cast<int>(n)) = {keys::CtrlP, static_cast<KeyCode>('1' + n)};
    s.slot(static_cast<int>(depth - 1)) = keys_of("5");
    s.run("Ctrl-p 0 Enter");
    if (depth <= PlayDepthLimit) {
      EXPECT_EQ(s.X().re, 5);
      EXPECT_TRUE(s.platform.messages.empty());
    } else {
      // The ninth runs nothing; the message is shown for the eighth's key that asked for it.
      EXPECT_EQ(s.X().re, 0);
      EXPECT_EQ(s.platform.messages, std::vector<std::string>{"Programs nested too deep"});
      EXPECT_EQ(s.description(), "P7 stop at 2   ");
    }
  }
}

TEST(KeystrokePrograms, AProgramThatPlaysItselfEndsAtTheDepthLimit) {
  Session s;
  s.slot(1) = keys_of("1 + Ctrl-p 1");
  s.run("Ctrl-p 1 Enter");
  EXPECT_EQ(s.X().re, static_cast<double>(PlayDepthLimit));
  EXPECT_EQ(s.platform.messages, std::vector<std::string>{"Programs nested too deep"});
  EXPECT_EQ(s.description(), "P1 stop at 4   ");
  s.run("Ctrl-z");
  EXPECT_EQ(s.X().re, 0);
  EXPECT_EQ(s.calc->history->undo_levels(), 0u);
}

TEST(KeystrokePrograms, WindowsTakeTheKeysAfterAPlayThatLeavesThemOpen) {
  Session s;
  s.slot(5) = keys_of("n 1");               // leaves the register prompt open
  s.slot(6) = keys_of("Ctrl-p 5 2 Enter");  // whose answer the calling program gives
  s.run("9 Ctrl-p 5 3 Enter");
  EXPECT_EQ(s.calc->registers[13].re, 9);
  s.run("8 Ctrl-p 6");
  EXPECT_EQ(s.calc->registers[12].re, 8);
  EXPECT_TRUE(s.platform.tones.empty());
}

TEST(KeystrokePrograms, EscapeFromAProgramInTheMainLoopEndsTheRun) {
  Session s;
  s.slot(0) = keys_of("4 F Esc Esc 5");  // the first Escape closes the menu, the second quits
  EXPECT_EQ(s.run("Ctrl-p 0"), keys::Escape);
  EXPECT_EQ(s.X().re, 4);
}

TEST(KeystrokePrograms, TheTitleBarShowsTheRecordingAndCtrlROrEscapeEndIt) {
  Session s;
  const std::string border(10, '\xC4');
  ASSERT_EQ(s.screen_text(0, 48, 10), border);
  s.slot(3) = keys_of("1");
  s.run("Ctrl-r 3 2 Enter");
  EXPECT_EQ(s.screen_text(0, 48, 7), " REC 3 ");
  EXPECT_EQ(s.slot(3), keys_of("1"));  // kept only when the recording ends
  s.run("Ctrl-r");
  EXPECT_EQ(s.screen_text(0, 48, 10), border);
  EXPECT_EQ(s.slot(3), keys_of("2 Enter"));
  EXPECT_EQ(s.screen_text(17, 46, 15), "P3 kept 2 keys ");

  // Nothing recorded empties the slot; Escape in the main loop quits and drops the recording.
  s.run("Ctrl-r 3 Ctrl-r");
  EXPECT_TRUE(s.slot(3).empty());
  EXPECT_EQ(s.screen_text(17, 46, 15), "P3 emptied     ");
  s.slot(4) = keys_of("7");
  EXPECT_EQ(s.run("Ctrl-r 4 8 Esc"), keys::Escape);
  EXPECT_EQ(s.slot(4), keys_of("7"));
}

TEST(KeystrokePrograms, TheEndOfARecordingSaysWhatItKeptWithinTheLine) {
  struct Case {
    int slot;
    std::size_t keys;
    const char* said;
  };
  const Case cases[] = {
      {3, 6, "P3 kept 6 keys "},   {0, 1, "P0 kept 1 key  "},    {9, 99, "P9 kept 99 keys"},
      {9, 100, "P9: 100 keys   "}, {2, 4096, "P2: 4096 keys  "}, {5, 0, "P5 emptied     "},
  };
  for (const Case& c : cases) EXPECT_EQ(recording_description(c.slot, c.keys), c.said) << c.keys;
}

TEST(KeystrokePrograms, AProgramKeyFollowedByNoDigitStartsNothing) {
  for (const char* keys : {"Ctrl-r Esc", "Ctrl-r x", "Ctrl-p Esc", "Ctrl-p Ctrl-r"}) {
    SCOPED_TRACE(keys);
    Session s;
    s.run("5");
    EXPECT_NE(s.run(keys), velmor::keys::Escape);
    EXPECT_FALSE(s.calc->programs.recording());
    EXPECT_EQ(s.X().re, 5);  // stored, and nothing ran on it
    EXPECT_TRUE(s.calc->entry.new_number);
    EXPECT_EQ(s.screen_text(0, 48, 10), std::string(10, '\xC4'));
  }
}

TEST(KeystrokePrograms, ARecordingKeepsClicksAsKeysAndThePlayNotItsKeysAndRefusesWhatIsNoKey) {
  Session s;
  s.slot(4) = keys_of("2 *");
  ScreenPosition reciprocal{-1, -1};
  for (int r = 0; r < ScreenRows && reciprocal.row < 0; ++r)
    for (int c = 0; c < ScreenColumns && reciprocal.row < 0; ++c)
      if (key_at(r, c) == 'x') reciprocal = {r, c};
  ASSERT_GE(reciprocal.row, 0);

  s.queue("Ctrl-r 3 6");
  s.platform.click(reciprocal.row, reciprocal.column);  // the key map's 1/x
  s.platform.paste("9");
  s.queue("Ctrl-p 4 F");
  s.platform.wheel(1);  // in the format menu
  s.run("Esc Ctrl-r");
  EXPECT_EQ(s.slot(3), keys_of("6 x Ctrl-p 4 F Esc"));
  EXPECT_DOUBLE_EQ(s.X().re, 2.0 / 6);  // the paste did not come in
  EXPECT_EQ(s.platform.tones, (std::vector<int>{RefusalTone, RefusalTone}));
}

TEST(KeystrokePrograms, ARecordingEndsAtItsLongestAndKeepsWhatItHas) {
  Session s;
  std::string keys = "Ctrl-r 3";
  for (std::size_t n = 0; n < ProgramMaxKeys; ++n) keys += " i";
  keys += " o";  // one key more: grads mode, which still runs
  s.run(keys);
  EXPECT_FALSE(s.calc->programs.recording());
  EXPECT_EQ(s.slot(3), ProgramKeys(ProgramMaxKeys, 'i'));
  EXPECT_EQ(s.platform.tones, std::vector<int>{RefusalTone});
  EXPECT_EQ(s.calc->settings.deg_mode, 2);
  EXPECT_EQ(s.screen_text(0, 48, 10), std::string(10, '\xC4'));
  // Ended by its length, it is said and kept in the file as one Ctrl-r ends it.
  EXPECT_EQ(s.description(), "P3: 4096 keys  ");
  const ProgramFileReading file = read_program_file(s.platform.files[ProgramFileName]);
  EXPECT_FALSE(file.damaged);
  EXPECT_EQ(file.slots[3], ProgramKeys(ProgramMaxKeys, 'i'));
}

TEST(KeystrokePrograms, TheHelpListsEachSlotWithItsFirstKeys) {
  KeystrokePrograms programs;
  programs.slots[3] = keys_of("32 - 5 * 9 /");
  for (int n = 0; n < 30; ++n) programs.slots[7].push_back(keys::Enter);
  const std::vector<std::string> lines = program_help_lines(programs, 40);
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(ProgramSlots));
  EXPECT_EQ(lines[0], "  0: (empty)");
  EXPECT_EQ(lines[3], "  3: 32 - 5 * 9 /");
  EXPECT_EQ(lines[7], "  7: Enter Enter Enter Enter Enter ...");  // whole words, within 40
  for (const std::string& line : lines) EXPECT_LE(line.size(), 40u) << line;
}

TEST(ProgramsFile, ARecordingIsKeptForTheNextRunFreshOrNot) {
  Session first;
  first.run("Ctrl-r 3 32 - 5 * 9 / Ctrl-r");
  shut_down(*first.calc);
  EXPECT_EQ(first.platform.files[ProgramFileName], "VELMOR.PRG 2\n3: 32 - 5 * 9 /\n");
  for (const bool fresh : {false, true}) {
    SCOPED_TRACE(fresh ? "--fresh" : "plain");
    Session next(first.platform.files, fresh);
    next.run("212 Ctrl-p 3");
    EXPECT_EQ(next.X().re, 100);
    EXPECT_EQ(next.platform.files.count("VELMOR.PRG.old"), 0u);
  }
}

TEST(ProgramsFile, ARunWithoutProgramsMakesNoFileButOneThatEmptiedThemWritesIt) {
  Session none;
  none.run("1 Enter");
  shut_down(*none.calc);
  EXPECT_EQ(none.platform.files.count(ProgramFileName), 0u);

  Session emptied({{ProgramFileName, "VELMOR.PRG 1\n4: 2 *\n"}}, false);
  EXPECT_EQ(emptied.slot(4), keys_of("2 *"));
  emptied.run("Ctrl-r 4 Ctrl-r");
  shut_down(*emptied.calc);
  EXPECT_EQ(emptied.platform.files[ProgramFileName], "VELMOR.PRG 2\n");
}

TEST(ProgramsFile, ARecordingIsWrittenAsItEndsAndOnlyItsSlotChanges) {
  Session s({{ProgramFileName, "VELMOR.PRG 2\r\n# mine\r\n1: 2 *\r\n5: 9\r\n"}}, false);
  // Edited by hand, or by another run, while this one works.
  s.platform.files[ProgramFileName] += "7: 3 +\n";
  s.platform.file_calls.clear();
  s.run("Ctrl-r 1 4 Enter Ctrl-r");
  EXPECT_EQ(s.platform.files[ProgramFileName],
            "VELMOR.PRG 2\r\n# mine\r\n1: 4 Enter\n5: 9\r\n7: 3 +\n");
  EXPECT_EQ(s.platform.file_calls,
            (std::vector<std::string>{"lock VELMOR.PRG", "read VELMOR.PRG", "write VELMOR.PRG",
                                      "unlock VELMOR.PRG"}));
  s.run("Ctrl-r 5 Ctrl-r Ctrl-r 8 6 Ctrl-r");  // emptied, then a slot the file had not
  EXPECT_EQ(s.platform.files[ProgramFileName],
            "VELMOR.PRG 2\r\n# mine\r\n1: 4 Enter\n7: 3 +\n8: 6\n");
  EXPECT_EQ(s.platform.messages, std::vector<std::string>{});

  // The end of the run writes nothing over what was put there after the last recording.
  const std::string by_hand = "VELMOR.PRG 1\n2: 5\n";
  s.platform.files[ProgramFileName] = by_hand;
  const RunNotices notices = shut_down(*s.calc);
  EXPECT_EQ(s.platform.files[ProgramFileName], by_hand);
  EXPECT_EQ(notices.of(ProgramFileName).not_saved, "");

  Session fresh;
  fresh.run("Ctrl-r 0 1 Ctrl-r");
  EXPECT_EQ(fresh.platform.files[ProgramFileName], "VELMOR.PRG 2\n0: 1\n");
}

// A file of the older rule, where a word that names no key is typed a character at a time:
// written a slot, it becomes this version's, its comments and line ends kept and its other
// slots written again in words that keep their keys.
TEST(ProgramsFile, AnOlderFileKeepsItsLinesAndTheMeaningOfItsSlots) {
  Session s({{ProgramFileName, "VELMOR.PRG 1\r\n# mine\r\n2: -40 Enter\r\n"}}, false);
  const ProgramKeys two = s.slot(2);
  EXPECT_EQ(two, (ProgramKeys{'-', '4', '0', keys::Enter}));
  s.run("Ctrl-r 1 4 Enter Ctrl-r");
  const std::string written = s.platform.files[ProgramFileName];
  EXPECT_EQ(written.substr(0, 22), "VELMOR.PRG 2\r\n# mine\r\n") << written;
  Session again({{ProgramFileName, written}}, false);
  EXPECT_EQ(again.slot(2), two) << written;
  EXPECT_EQ(again.slot(1), keys_of("4 Enter"));
}

TEST(ProgramsFile, AFileThatCannotTakeTheSlotIsLeftAsItWasAndTheBoxSaysSo) {
  const std::string there = "VELMOR.PRG 1\n1: 2 *\n";
  const struct {
    const char* name;
    std::function<void(ScriptedPlatform&)> meanwhile;
    std::string said;
  } cases[] = {
      {"a failed write", [](ScriptedPlatform& p) { p.write_failure = "No space left on device"; },
       "No space left on device"},
      {"held by another run",
       [](ScriptedPlatform& p) { p.lock_failure = "another run of the program holds its lock"; },
       "another run of the program holds its lock"},
      {"larger than is read",
       [](ScriptedPlatform& p) {
         p.files[ProgramFileName] += std::string(ProgramFileReadLimit, '#');
       },
       "it is larger than " + std::to_string(ProgramFileReadLimit) + " bytes"},
      {"of another format",
       [](ScriptedPlatform& p) { p.files[ProgramFileName] = "VELMOR.PRG 9\n1: 2\n"; },
       "it is damaged (line 1: the first line is not \"VELMOR.PRG 2\")"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Session s({{ProgramFileName, there}}, false);
    c.meanwhile(s.platform);
    const std::string before = s.platform.files[ProgramFileName];
    s.run("Ctrl-r 3 1 Ctrl-r Enter");  // Enter closes the box
    EXPECT_EQ(s.platform.messages, std::vector<std::string>{"Program 3 not saved to VELMOR.PRG"});
    EXPECT_EQ(s.platform.files[ProgramFileName], before);
    EXPECT_EQ(s.slot(3), keys_of("1")) << "the run keeps it";
    EXPECT_EQ(shut_down(*s.calc).of(ProgramFileName).not_saved, c.said);
    EXPECT_EQ(s.platform.files[ProgramFileName], before);
  }
}

TEST(ProgramsFile, ADamagedLineIsKeptAsBadAndTheOtherSlotsLoad) {
  const std::string damaged = "VELMOR.PRG 1\n1: 2 *\n2: Ctrl-Alt-q\n3: 3 +\n";
  Session s({{ProgramFileName, damaged}}, false);
  EXPECT_EQ(s.platform.files["VELMOR.PRG.bad"], damaged);
  EXPECT_EQ(s.slot(1), keys_of("2 *"));
  EXPECT_TRUE(s.slot(2).empty());
  EXPECT_EQ(s.slot(3), keys_of("3 +"));
  // Written again at once with what was read, not at the end over what came meanwhile.
  EXPECT_EQ(s.platform.files[ProgramFileName], "VELMOR.PRG 2\n1: 2 *\n3: 3 +\n");
  const RunNotices notices = shut_down(*s.calc);
  EXPECT_EQ(notices.of(ProgramFileName).damaged,
            "VELMOR.PRG was damaged (line 3: unknown key name \"Ctrl-Alt-q\" at column 4); kept "
            "as VELMOR.PRG.bad");
  EXPECT_EQ(s.platform.files[ProgramFileName], "VELMOR.PRG 2\n1: 2 *\n3: 3 +\n");
}

}  // namespace
}  // namespace velmor::testing
