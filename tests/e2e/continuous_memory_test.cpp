// The stacks kept between runs of the real program: Escape or SIGTERM writes them, the next start
// shows them, a damaged file is kept aside, --fresh starts empty, and two runs never mix.
#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/calculator_session.h"

namespace velmor {
namespace {

using ContinuousMemoryTest = CalculatorTest;

// The bottom of the stack window after 1 Enter 2 Enter 3 on an empty stack.
const std::string OneTwoThree = R"(
0▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒|
1.0000▒▒▒▒▒▒▒▒▒▒|
2.0000▒▒▒▒▒▒▒▒▒▒|
3.0000▒▒▒▒▒▒▒▒▒▒|
)";

// A session in the folder, started with the arguments given and waited for.
std::unique_ptr<TerminalSession> started_in(const TempFolder& own,
                                            std::vector<std::string> args = {},
                                            bool separate_stderr = false) {
  TerminalOptions o;
  o.argv = {VELMOR_BINARY};
  o.argv.insert(o.argv.end(), args.begin(), args.end());
  o.working_dir = own.path();
  o.separate_stderr = separate_stderr;
  auto session = std::make_unique<TerminalSession>(o);
  // The return type is not void, so ASSERT_* cannot be used here: a failed start is recorded and
  // the session is still returned, leaving the caller to go on with it.
  EXPECT_TRUE(session->started()) << session->start_error();
  // The title marks the first painted screen, so callers type, or look at the folder, only after
  // startup has got that far.
  EXPECT_TRUE(session->wait_for_text(0, 25, "Velmor 1.0"));
  return session;
}

std::vector<std::string> folder_entries(const TempFolder& own) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(own.path()))
    names.push_back(entry.path().filename().string());
  // directory_iterator gives entries in no set order; sorting lets callers compare with a literal
  // list.
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(ContinuousMemoryTest, EscapeOrTerminationKeepsTheStacksForTheNextStart) {
  // 0 is no signal here but the mark for leaving with Escape.
  for (const int sig : {0, SIGTERM}) {
    SCOPED_TRACE(sig == 0 ? "Escape" : "SIGTERM");
    // A new folder for each pass, so SIGTERM cannot pass on the stacks that the Escape pass saved.
    TempFolder own;
    {
      auto first = started_in(own);
      first->type("1" + keys::Enter + "2" + keys::Enter + "3");
      // The 3 has no Enter after it and shows as " 3", not "3.0000". Waiting for it makes sure the
      // keys were taken in before the signal, which could otherwise overtake them.
      ASSERT_TRUE(first->wait_for_text(23, 63, stack_field(" 3")));
      if (sig == 0) {
        ASSERT_TRUE(quit_with_escape(*first));
      } else {
        first->send_signal(sig);  // the 3 being typed is stored as Escape would store it
        const auto status = first->wait_for_exit();
        ASSERT_TRUE(status.has_value()) << first->dump_screen();
        EXPECT_TRUE(ended_by_signal(*status, sig));
      }
    }
    auto again = started_in(own);
    // Four rows from row 20 down, so 3.0000 is expected on row 23, the X line: the unfinished 3
    // came back as a full entry.
    EXPECT_TRUE(again->expect_screen(OneTwoThree, 20, 63));
    EXPECT_TRUE(again->wait_for_text(0, 63, "Stack X─REAL────"));
    again->type("+");  // the restored X and Y are worked on
    // 2 + 3 gives 5 in X, and the 1 drops from row 21 to row 22.
    EXPECT_TRUE(again->wait_for_text(23, 63, stack_field("5.0000")));
    EXPECT_TRUE(again->wait_for_text(22, 63, stack_field("1.0000")));
    ASSERT_TRUE(quit_with_escape(*again));
  }
}

TEST_F(ContinuousMemoryTest, ADamagedFileIsKeptAsBadWithOneLineAndWhatCameBeforeIsShown) {
  const std::string damaged =
      "VELMOR.STK 1\ncurrent 0\nimaginary 0\nlast_x 0 0\n"
      "stack 0 top 1\nentry 0 7 0\nentry 1 8 0\nstack 1 top 0\nentry 0 oops 0\n";
  folder.write("VELMOR.STK", damaged);
  folder.write("VELMOR.STK.bad", "an older damaged file");
  auto session = started_in(folder, {}, true);
  EXPECT_TRUE(session->expect_screen(R"(
8.0000▒▒▒▒▒▒▒▒▒▒|
7.0000▒▒▒▒▒▒▒▒▒▒|
)",
                                     22, 63));
  ASSERT_TRUE(session->wait_for_text_anywhere("VELMOR.STK damaged: see VELMOR.STK.bad"));
  session->type("\r");  // closes the box
  ASSERT_TRUE(quit_with_escape(*session));
  EXPECT_TRUE(terminal_restored(*session));
  EXPECT_EQ(
      session->stderr_text(),
      "velmor: VELMOR.STK was damaged (line 9: expected \"entry 0\" and two numbers); kept as "
      "VELMOR.STK.bad\n");
  EXPECT_EQ(folder.read("VELMOR.STK.bad"), std::optional<std::string>(damaged));
  EXPECT_EQ(folder_entries(folder),
            (std::vector<std::string>{"VELMOR.INI", "VELMOR.STK", "VELMOR.STK.bad", "VELMOR.TRL"}));

  // What the run had is whole again in the new file.
  auto again = started_in(folder, {}, true);
  EXPECT_TRUE(again->wait_for_text(22, 63, stack_field("8.0000")));
  ASSERT_TRUE(quit_with_escape(*again));
  EXPECT_EQ(again->stderr_text(), "");
}

TEST_F(ContinuousMemoryTest, FreshStartsEmptyKeepsTheOldFileAndStillWritesOne) {
  {
    auto first = started_in(folder);
    first->type("1" + keys::Enter + "2" + keys::Enter + "3");
    ASSERT_TRUE(first->wait_for_text(23, 63, stack_field(" 3")));
    ASSERT_TRUE(quit_with_escape(*first));
  }
  const auto saved = folder.read("VELMOR.STK");
  // Without this, two missing files would compare equal below and the test would prove nothing.
  ASSERT_TRUE(saved.has_value());
  {
    auto fresh = started_in(folder, {"--fresh"}, true);
    // Set aside at start, before the run writes anything.
    EXPECT_EQ(folder.read("VELMOR.STK.old"), saved);
    // The old name stays free while the run goes on; the file is there again only after the exit.
    EXPECT_FALSE(folder.read("VELMOR.STK").has_value());
    EXPECT_TRUE(fresh->expect_screen(R"(
▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒|
0▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒|
)",
                                     22, 63));
    fresh->type("9");
    ASSERT_TRUE(fresh->wait_for_text(23, 63, stack_field(" 9")));
    ASSERT_TRUE(quit_with_escape(*fresh));
    EXPECT_EQ(fresh->stderr_text(),
              "velmor: --fresh: the stacks saved before were kept as VELMOR.STK.old\n"
              "velmor: --fresh: the trail lines saved before were kept as VELMOR.TRL.old\n");
  }
  // Compared again after the exit, since that is when the run wrote its own stacks.
  EXPECT_EQ(folder.read("VELMOR.STK.old"), saved);
  auto again = started_in(folder);
  EXPECT_TRUE(again->expect_screen(R"(
0▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒|
9.0000▒▒▒▒▒▒▒▒▒▒|
)",
                                   22, 63));
  // Nothing above the 9 and the 0: the set-aside 1, 2 and 3 did not come back.
  EXPECT_TRUE(again->wait_for_text(21, 63, stack_field("")));
  ASSERT_TRUE(quit_with_escape(*again));
}

// The values a stacks file holds in X and Y of stack 0 and in last x, as their texts.
std::vector<std::string> x_y_and_last_x(const std::string& file) {
  std::vector<std::string> out(3);
  // Returns the rest of the line after the label. A label that is not found gives "missing", which
  // equals no expected value. If the last line has no line end, substr stops at the end of the
  // text.
  const auto value_after = [&](const std::string& label) {
    const auto at = file.find(label);
    if (at == std::string::npos) return std::string("missing");
    const auto start = at + label.size();
    return file.substr(start, file.find('\n', start) - start);
  };
  // The label spans two lines to tie entry 0 to stack 0 with three entries: "stack 0 top 2", then
  // "entry 0 12 0", gives "12 0".
  out[0] = value_after("\nstack 0 top 2\nentry 0 ");
  // find takes the first such line in the file, so this relies on stack 0 being written before the
  // other stacks.
  out[1] = value_after("\nentry 1 ");
  out[2] = value_after("\nlast_x ");
  return out;
}

TEST_F(ContinuousMemoryTest, TwoRunsInOneFolderLeaveTheLastOnesStacksNeverAMix) {
  // X, Y and last x, which the quitting Esc leaves as Enter set it.
  const std::vector<std::string> first_values{"12 0", "11 0", "11 0"};
  const std::vector<std::string> second_values{"22 0", "21 0", "21 0"};
  for (const bool together : {false, true}) {
    SCOPED_TRACE(together ? "both leave at once" : "the second leaves last");
    TempFolder own;
    auto first = started_in(own);
    auto second = started_in(own);
    first->type("11" + keys::Enter + "12");
    second->type("21" + keys::Enter + "22");
    ASSERT_TRUE(first->wait_for_text(23, 63, stack_field(" 12")));
    ASSERT_TRUE(second->wait_for_text(23, 63, stack_field(" 22")));
    if (together) {
      first->type(keys::Escape);
      second->type(keys::Escape);
      ASSERT_TRUE(first->wait_for_exit().has_value());
      ASSERT_TRUE(second->wait_for_exit().has_value());
    } else {
      ASSERT_TRUE(quit_with_escape(*first));
      ASSERT_TRUE(quit_with_escape(*second));
    }
    const std::string file = own.read("VELMOR.STK").value_or("");
    const auto kept = x_y_and_last_x(file);
    if (together) {
      EXPECT_TRUE(kept == first_values || kept == second_values) << file;
    } else {
      EXPECT_EQ(kept, second_values) << file;
    }
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 114) << "not one whole file:\n" << file;
    EXPECT_EQ(folder_entries(own),
              (std::vector<std::string>{"VELMOR.INI", "VELMOR.STK", "VELMOR.TRL"}));
  }
}

}  // namespace
}  // namespace velmor
