// Keystroke programs in the real program: a recording shows in the title bar, is kept in
// VELMOR.PRG as it ends, and plays in the next run and in another one meanwhile; a damaged
// line is said once on standard error.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/calculator_session.h"
#include "support/fanning_programs.h"

namespace velmor {
namespace {

using KeystrokeProgramsTest = CalculatorTest;

// A control key arrives as its letter's code with the upper bits cleared: P is 0x50, so Ctrl-P is
// 0x10; likewise R gives 0x12 and Z gives 0x1a.
const std::string CtrlP = "\x10";
const std::string CtrlR = "\x12";
const std::string CtrlZ = "\x1a";
// Ten border characters reach past the seven columns of " REC 3 ", so finding them at column 48
// proves the mark is gone.
const std::string TitleBorder = repeated("─", 10);

// Returns its own session instead of using the fixture's term, so a test can run the calculator
// twice in one folder. The checks are EXPECT because ASSERT cannot be used in a function that
// returns a value.
std::unique_ptr<TerminalSession> started_in(const TempFolder& own) {
  TerminalOptions o;
  o.argv = {VELMOR_BINARY};
  o.working_dir = own.path();
  o.separate_stderr = true;
  auto session = std::make_unique<TerminalSession>(o);
  EXPECT_TRUE(session->started()) << session->start_error();
  EXPECT_TRUE(session->wait_for_text(0, 25, "Velmor 1.0"));
  return session;
}

TEST_F(KeystrokeProgramsTest, ARecordingIsKeptAndPlaysInTheNextRunAsOneUndoStep) {
  {
    auto first = started_in(folder);
    first->type(CtrlR + "3");
    ASSERT_TRUE(first->wait_for_text(0, 48, " REC 3 ")) << first->dump_screen();
    first->type("212" + CtrlZ + "32-5*9/");  // Ctrl-Z gives up the 212: not in X when played
    EXPECT_TRUE(first->wait_for_text(23, 63, stack_field("-17.7778")));
    first->type(CtrlR);
    EXPECT_TRUE(first->wait_for_text(0, 48, TitleBorder));
    EXPECT_TRUE(first->wait_for_text(17, 46, "P3 kept 11 keys")) << first->dump_screen();
    ASSERT_TRUE(quit_with_escape(*first));
    EXPECT_EQ(first->stderr_text(), "");
  }
  EXPECT_EQ(folder.read("VELMOR.PRG"),
            std::optional<std::string>("VELMOR.PRG 2\n3: 212 Ctrl-z 32 - 5 * 9 /\n"));

  // The stacks come back with -17.7778 in X; the play works on the 50 typed over it.
  auto again = started_in(folder);
  again->type("50" + CtrlP + "3");
  EXPECT_TRUE(again->wait_for_text(23, 63, stack_field("10.0000")));
  EXPECT_TRUE(again->wait_for_text(22, 63, stack_field("-17.7778")));
  again->type(CtrlZ);
  EXPECT_TRUE(again->wait_for_text(23, 63, stack_field("50.0000")));
  ASSERT_TRUE(quit_with_escape(*again));
}

TEST_F(KeystrokeProgramsTest, ADamagedLineIsSaidOnceAndTheOtherProgramsPlay) {
  const std::string damaged = "VELMOR.PRG 1\n1: 2 *\n2: 3 Ctrl-Alt-q\n";
  folder.write("VELMOR.PRG", damaged);
  auto session = started_in(folder);
  ASSERT_TRUE(session->wait_for_text_anywhere("VELMOR.PRG damaged: see VELMOR.PRG.bad"));
  session->type("\r");  // closes the box
  session->type("21" + CtrlP + "1");
  EXPECT_TRUE(session->wait_for_text(23, 63, stack_field("42.0000")));
  ASSERT_TRUE(quit_with_escape(*session));
  EXPECT_TRUE(terminal_restored(*session));
  EXPECT_EQ(session->stderr_text(),
            "velmor: VELMOR.PRG was damaged (line 3: unknown key name \"Ctrl-Alt-q\" at column 6); "
            "kept as VELMOR.PRG.bad\n");
  EXPECT_EQ(folder.read("VELMOR.PRG.bad"), std::optional<std::string>(damaged));
  EXPECT_EQ(folder.read("VELMOR.PRG"), std::optional<std::string>("VELMOR.PRG 2\n1: 2 *\n"));
}

TEST_F(KeystrokeProgramsTest, FilesSetAsideAtStartAreToldInABoxEachBeforeTheFirstKey) {
  folder.write("VELMOR.PRG", "VELMOR.PRG 1\n1: 2 Ctrl-Alt-q\n");
  // Cut at the read limit, a trail is set aside as one damaged is.
  folder.write("VELMOR.TRL", "VELMOR.TRL 1\n" + std::string(2 << 20, 'a'));
  auto session = started_in(folder);
  ASSERT_TRUE(session->wait_for_text_anywhere("VELMOR.PRG damaged: see VELMOR.PRG.bad"))
      << session->dump_screen();
  session->type("5");  // closes the box and is no number
  ASSERT_TRUE(session->wait_for_text_anywhere("VELMOR.TRL damaged: see VELMOR.TRL.bad"))
      << session->dump_screen();
  EXPECT_FALSE(session->find_text("VELMOR.PRG damaged").has_value());
  session->type("\r");
  ASSERT_TRUE(session->wait_until([&] { return !session->find_text("damaged:"); }));
  session->type("7\r");
  EXPECT_TRUE(session->wait_for_text(23, 63, stack_field("7.0000")));
  ASSERT_TRUE(quit_with_escape(*session));
  // Standard error says both again once the terminal is back.
  const std::string err = session->stderr_text();
  EXPECT_NE(err.find("VELMOR.PRG was damaged"), std::string::npos) << err;
  EXPECT_NE(err.find("VELMOR.TRL was damaged"), std::string::npos) << err;
}

TEST_F(KeystrokeProgramsTest, ALongPlayShowsInTheTitleAndEscapeOrCtrlCStopsIt) {
  folder.write("VELMOR.PRG", fanning_out_programs());
  auto session = started_in(folder);
  const struct {
    const char* name;
    std::string stop;   // the stop key as the terminal sends it
    std::string after;  // typed with it, before the stop is seen, or after a lone Escape
    std::string x;
  } cases[] = {// The play may stop with a number typed: Enter first ends it.
               {"Ctrl-C, keys typed meanwhile acting after it", "\x03", "\r9\r", "9.0000"},
               {"Escape", keys::Escape, "", "4.0000"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    session->type(CtrlP + "0");
    ASSERT_TRUE(session->wait_for_text(0, 48, " PLAY 0 ")) << session->dump_screen();
    session->type(c.stop + c.after);
    EXPECT_TRUE(session->wait_for_text(0, 48, TitleBorder));
    if (c.after.empty()) {
      ASSERT_TRUE(session->wait_for_text(17, 48, " stop at ")) << session->dump_screen();
      // Stopped by the key, long before the cap's million keys would have added 236840.
      EXPECT_LT(std::stod(session->text(23, 63, 10)), 236840) << session->dump_screen();
      session->type("\r4\r");
    }
    EXPECT_TRUE(session->wait_for_text(23, 63, stack_field(c.x))) << session->dump_screen();
  }
  ASSERT_TRUE(quit_with_escape(*session));
}

// Written as the recording ends: another run plays it while the screen still runs, and a slot
// put in the file by hand meanwhile is still there after the screen quits.
TEST_F(KeystrokeProgramsTest, KeyModePlaysAProgramRecordedOnTheScreenWhileItRuns) {
  auto session = started_in(folder);
  session->type(CtrlR + "3");
  ASSERT_TRUE(session->wait_for_text(0, 48, " REC 3 "));
  session->type("32-5*9/" + CtrlR);
  EXPECT_TRUE(session->wait_for_text(0, 48, TitleBorder));
  ASSERT_TRUE(session->wait_for_text(17, 46, "P3 kept 7 keys"));
  const std::optional<std::string> programs = folder.read("VELMOR.PRG");
  EXPECT_EQ(programs, std::optional<std::string>("VELMOR.PRG 2\n3: 32 - 5 * 9 /\n"));

  const ShellRun run =
      run_in(folder.path(), std::string(VELMOR_BINARY) + " -k '212 Ctrl-p 3' 2>&1");
  EXPECT_EQ(run.out, "100.0000\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(folder.read("VELMOR.PRG"), programs);  // key mode writes no file

  folder.write("VELMOR.PRG", *programs + "# by hand\n7: 1 +\n");
  session->type(CtrlR + "4" + "2*" + CtrlR);
  ASSERT_TRUE(session->wait_for_text(17, 46, "P4 kept 2 keys"));
  ASSERT_TRUE(quit_with_escape(*session));
  EXPECT_EQ(session->stderr_text(), "");
  EXPECT_EQ(folder.read("VELMOR.PRG"),
            std::optional<std::string>(*programs + "# by hand\n7: 1 +\n4: 2 *\n"));
}

}  // namespace
}  // namespace velmor
