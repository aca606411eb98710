// Clicks, pastes and the clipboard copy: what they run, what they refuse, what they copy.
#include "support/calc_fixture.h"

namespace velmor::testing {
namespace {

using InputEventsTest = CalcTest;

TEST_F(InputEventsTest, ClickOnALabelRunsItsKey) {
  type("30");
  platform.click(8, 8);  // "sin "
  handle_input(*calc, platform.wait_input());
  EXPECT_NEAR(X().re, 0.5, 1e-15);
  EXPECT_EQ(screen_text(17, 46, 15), "Sine           ");
  platform.click(2, 2);  // blank Q key: nothing happens
  EXPECT_EQ(handle_input(*calc, platform.wait_input()), 0);
  platform.click(17, 2);  // the ESC small key
  EXPECT_EQ(handle_input(*calc, platform.wait_input()), keys::Escape);
}

TEST_F(InputEventsTest, PastedTextClassification) {
  struct Case {
    int number_format;
    const char* text;
    bool taken;
    double value;
  };
  const Case cases[] = {
      {1, "1.5e3", true, 1500},   {1, "  -42.25  ", true, -42.25},
      {1, "+7", true, 7},         {1, "2.5E-2", true, 0.025},
      {1, ".5", true, 0.5},       {1, "1.2.3", false, 0},
      {1, "Dq", false, 0},        {1, "12 34", false, 0},
      {1, "1e", false, 0},        {1, "-", false, 0},
      {1, "", false, 0},          {1, "1e+", false, 0},
      {5, "ff", true, 255},       {5, "FF", true, 255},
      {5, "fg", false, 0},        {5, "-1", false, 0},
      {6, "17", true, 15},        {6, "18", false, 0},
      {7, "101", true, 5},        {7, "2", false, 0},
      {3, "-1e-3", true, -0.001},
  };
  for (const Case& c : cases) {
    start();
    calc->settings.number_format = static_cast<std::int16_t>(c.number_format);
    const std::size_t tones = platform.tones.size();
    platform.paste(c.text);
    handle_input(*calc, platform.wait_input());
    EXPECT_EQ(platform.tones.size() == tones, c.taken) << c.text;
    EXPECT_EQ(screen_text(17, 46, 15), c.taken ? "Pasted         " : "Paste refused  ") << c.text;
    // A taken paste is in X at once, lifted as a typed number; the next key reads it back.
    EXPECT_EQ(top(), c.taken ? 1 : 0) << c.text;
    EXPECT_DOUBLE_EQ(X().re, c.value) << c.text;
    press(keys::Enter);
    EXPECT_DOUBLE_EQ(X().re, c.value) << c.text;
    EXPECT_EQ(top(), c.taken ? 2 : 1) << c.text;
  }
}

TEST_F(InputEventsTest, PasteNeverRunsKeys) {
  platform.paste("D");
  handle_input(*calc, platform.wait_input());
  EXPECT_TRUE(platform.commands_run.empty());
  EXPECT_EQ(platform.keys_left(), 0u);  // no prompt was opened
}

TEST_F(InputEventsTest, PasteIntoAPromptDropsControlCharacters) {
  platform.paste(
      "1\x1b"
      "2\t3");
  platform.type(keys::Enter);
  type("9");
  press('n');                            // store into the register the prompt was answered with
  EXPECT_EQ(calc->registers[99].re, 9);  // "123" is above 99
}

TEST_F(InputEventsTest, CtrlCCopiesTheShortestTextOfX) {
  type("0.1");
  press(keys::Enter);
  press(keys::CtrlC);
  ASSERT_EQ(platform.clipboard.size(), 1u);
  EXPECT_EQ(platform.clipboard[0], "0.1");
  EXPECT_EQ(screen_text(17, 46, 15), "Copied x       ");
  press('p');
  press(keys::CtrlC);
  EXPECT_EQ(platform.clipboard[1], "3.141592653589793");
  calc->settings.number_format = 5;
  type("ff");
  press(keys::CtrlC);
  EXPECT_EQ(platform.clipboard[2], "ff");
  EXPECT_EQ(X().re, 255);  // the key still went through the whole frame
}

// Only a copy a tool took is said to be copied; with no way at all, a tone too.
TEST_F(InputEventsTest, CtrlCSaysWhereTheCopyWent) {
  const struct {
    CopyOutcome outcome;
    const char* said;
    std::vector<int> tones;
  } cases[] = {
      {CopyOutcome::Taken, "Copied x       ", {}},
      {CopyOutcome::SentToTerminal, "Sent x to term ", {}},
      {CopyOutcome::NoClipboard, "No clipboard   ", {RefusalTone}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.said);
    start();
    platform.tones.clear();
    platform.copy_outcome = c.outcome;
    type("2");
    press(keys::CtrlC);
    EXPECT_EQ(platform.tones, c.tones);
    EXPECT_EQ(screen_text(17, 46, 15), c.said);
    EXPECT_EQ(X().re, 2);  // the typed number is stored all the same
  }
}

// A middle click the platform could not turn into a paste says how the terminal pastes.
TEST_F(InputEventsTest, AMiddleClickWithNoWayToTheSelectionSaysHowToPaste) {
  type("2");
  platform.middle_click();
  queue(keys::Enter);  // closes the message
  EXPECT_EQ(handle_input(*calc, platform.wait_input()), 0);
  EXPECT_EQ(platform.messages, std::vector<std::string>{"Shift+middle click pastes"});
  EXPECT_EQ(platform.keys_left(), 0u);
  press(keys::Enter);  // the number typed before goes on
  EXPECT_EQ(X().re, 2);
}

TEST_F(InputEventsTest, MenuTakesClicksAndTheWheel) {
  // F opens the format menu at rows 4..10: a click highlights, a second click accepts.
  platform.click(6, 25);  // "Scientific notation"
  platform.click(6, 25);
  answer("2");
  press('F');
  EXPECT_EQ(calc->settings.number_format, 3);
  EXPECT_EQ(calc->settings.signif, 2);
  platform.wheel(1);
  platform.wheel(1);
  platform.wheel(1);
  platform.wheel(-1);
  platform.type(keys::Enter);
  answer("1");
  press('F');
  EXPECT_EQ(calc->settings.number_format, 3);
  EXPECT_EQ(calc->settings.signif, 1);
}

TEST_F(InputEventsTest, ClickClosesAMessageBoxButTheWheelDoesNot) {
  platform.wheel(1);
  platform.click(0, 0);
  press('Y');
  EXPECT_EQ(platform.keys_left(), 0u);
}

}  // namespace
}  // namespace velmor::testing
