// Error messages for every code, the position form, and the error box that shows them.
#include <gtest/gtest.h>

#include "screen/dialog_view.h"
#include "screen/layout.h"
#include "screen/message_box.h"
#include "screen/screen_view.h"
#include "screen_probe.h"
#include "state/error_codes.h"

namespace velmor::testing {
namespace {

// Checks the text that belongs to an error code, and then the error box that shows it. Codes 1 to
// 12 have fixed texts and 0 has an empty one; the other codes tried here give a position, the code
// minus 1000, so 1005 becomes 5 and -1 becomes -1001. The box tests read the screen from a hook
// during the wait, because report_error returns only after the box has closed.
TEST(ErrorMessageTest, EveryCodeHasItsText) {
  struct Case {
    int code;
    const char* text;
  };
  const Case cases[] = {
      {0, ""},
      {1, "Square root of negative number"},
      {2, "Division by 0"},
      {3, "Overflow"},
      {4, "Log of negative number"},
      {5, "Domain error"},
      {6, "Bad value "},
      {7, "Not enough numbers for operation"},
      {8, "Insufficient memory "},
      {9, "File error"},
      {10, "Bad argument in trigonometric function"},
      {11, "Number does not exist"},
      {12, "Integer is longer than 32 bits"},
      {13, "Error at position -987"},
      {1000, "Error at position 0"},
      {1005, "Error at position 5"},
      {-1, "Error at position -1001"},
      {32767, "Error at position 31767"},
      {-32768, "Error at position -33768"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(error_message(static_cast<ErrorCode>(c.code)), c.text) << c.code;
}

class ReportErrorTest : public ::testing::Test {
 protected:
  ReportErrorTest() : calc(platform, Settings{}) { draw_screen(screen_view(calc)); }
  PeekingPlatform platform;
  Calculator calc;
};

TEST_F(ReportErrorTest, BoxShowsEachMessageWholeUnderTheErrorTitle) {
  // 0 is left out because it opens no box; it has its own test below.
  for (int code : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1005, -1}) {
    std::string title, text;
    platform.on_wait = [&] {
      title = bytes(calc.screen, 10, 19, 5);
      text = bytes(calc.screen, 12, 19, 41);
    };
    const std::vector<Cell> before = snapshot(calc.screen);
    platform.type(keys::Enter);
    report_error(dialog_view(calc), code);
    const std::string message = error_message(static_cast<ErrorCode>(code));
    EXPECT_EQ(title, "Error") << code;
    // The inside is 41 cells wide, and the subtraction is unsigned, so a message must not be
    // longer than that. The longest here has 38 characters and is followed by three blanks.
    EXPECT_EQ(text, message + std::string(41 - message.size(), ' ')) << code;
    EXPECT_EQ(changed_cells(before, snapshot(calc.screen)), std::vector<std::string>{}) << code;
    EXPECT_EQ(platform.keys_left(), 0u) << code;
  }
}

TEST_F(ReportErrorTest, NoErrorShowsNothingAndTakesNoKey) {
  const std::vector<Cell> before = snapshot(calc.screen);
  platform.type('k');
  report_error(dialog_view(calc), NoError);
  // The k is still queued, so report_error returned without waiting for input.
  EXPECT_EQ(platform.keys_left(), 1u);
  EXPECT_EQ(changed_cells(before, snapshot(calc.screen)), std::vector<std::string>{});
}

}  // namespace
}  // namespace velmor::testing
