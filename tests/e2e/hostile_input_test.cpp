// Input a terminal or a link can send that is no keystroke: replies, crashing sequences, stalled
// pastes and floods. None of it may crash the calculator, act as keys or run a command.
#include <algorithm>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "e2e/calculator_session.h"

namespace velmor {
namespace {

const std::string NoClock = "want_clock 0\n";
// How long a paste may go without bytes before it counts as stalled (a second).
constexpr Millis QuietSpell{1000};

long bells_in(const std::string& output) { return std::count(output.begin(), output.end(), '\a'); }

// The peak resident memory of a running process, in kB, from /proc.
long peak_resident_kb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

using HostileInputTest = CalculatorTest;

TEST_F(HostileInputTest, TerminalStringsAndOverlongSequencesAreDroppedWhole) {
  // Each holds digits, operation keys and the D key: as keys they would change the stack.
  const struct {
    const char* kind;
    std::string bytes;
  } cases[] = {
      {"late colour reply ended by ST", "\x1b]11;rgb:1111/2222/3333\x1b\\"},
      {"colour reply ended by BEL", "\x1b]10;rgb:4444/5555/6666\x07"},
      {"capability reply (DCS)", "\x1bP1+r436f=323536\x1b\\"},
      {"application program command", "\x1b_Gi=31;1+2D\x1b\\"},
      {"privacy message", "\x1b^1+2Dq\x1b\\"},
      {"start of string", "\x1bX1+2=D\x1b\\"},
      {"overflowing control sequence parameter", "\x1b[66666666666666666665u"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    folder.write("VELMOR.INI", NoClock);
    launch();
    ASSERT_TRUE(wait_for_main_screen());
    term->type("3" + keys::Enter);
    ASSERT_TRUE(stack_line_shows(0, "3.0000"));

    term->type(c.bytes + "5");
    EXPECT_TRUE(stack_line_shows(0, " 5"));
    EXPECT_TRUE(stack_line_shows(1, "3.0000"));
    EXPECT_TRUE(quit());
  }
}

TEST_F(HostileInputTest, APasteThatStallsIsStillTextAndRunsNothing) {
  launch(25, 80, &NoClock);
  ASSERT_TRUE(wait_for_main_screen());
  term->type("3" + keys::Enter);
  ASSERT_TRUE(stack_line_shows(0, "3.0000"));
  ASSERT_TRUE(term->wait_for_quiet());
  const ScreenSnapshot before = term->snapshot();
  const long bells = bells_in(term->output());

  term->type("\x1b[200~12");
  // Longer than a paste was once given to finish; its first bytes showed nothing meanwhile.
  ASSERT_TRUE(term->wait_for_quiet(QuietSpell + Millis{300}));
  EXPECT_TRUE(term->wait_for_snapshot(before, {}, Millis{0})) << term->dump_screen();
  term->type("34 Dtouch RAN\r\x1b[201~");
  // The whole paste is no number: it is refused with a tone and changes nothing but the
  // description line, which says so.
  EXPECT_TRUE(term->wait_until([&] { return bells_in(term->output()) > bells; }))
      << "no refusal tone";
  EXPECT_TRUE(term->wait_for_text(17, 46, "Paste refused  "));
  ASSERT_TRUE(term->wait_for_quiet());
  EXPECT_TRUE(term->wait_for_snapshot(before, {CellRect{17, 46, 17, 60}})) << term->dump_screen();
  EXPECT_FALSE(folder.read("RAN").has_value()) << "the pasted command ran";

  term->type("5");
  EXPECT_TRUE(stack_line_shows(0, " 5"));
  EXPECT_TRUE(stack_line_shows(1, "3.0000"));
  ASSERT_TRUE(quit());
  EXPECT_FALSE(folder.read("RAN").has_value()) << "the pasted command ran";
}

TEST_F(HostileInputTest, AKeyTypedAloneAfterAStalledPasteIsAKey) {
  launch(25, 80, &NoClock);
  ASSERT_TRUE(wait_for_main_screen());
  term->type("\x1b[200~12");
  ASSERT_TRUE(term->wait_for_quiet(QuietSpell + Millis{300}));
  const long bells = bells_in(term->output());

  term->type("5");
  EXPECT_TRUE(stack_line_shows(0, " 5"));
  EXPECT_TRUE(term->wait_until([&] { return bells_in(term->output()) > bells; }))
      << "the broken paste was not refused with a tone";
  term->type(keys::Enter + "+");
  EXPECT_TRUE(stack_line_shows(0, "10.0000"));
  ASSERT_TRUE(quit());
}

TEST_F(HostileInputTest, AFloodOfTypeAheadIsRefusedAndMemoryStaysSmall) {
  // The sanitizers' runtime grows its own memory (shadow, quarantine) with every allocation, so
  // the calculator's share of it cannot be told apart.
  if (Sanitized) GTEST_SKIP() << "the sanitizers' own memory grows with the flood";
  launch(25, 80, &NoClock);
  ASSERT_TRUE(wait_for_main_screen());
  ASSERT_TRUE(term->wait_for_quiet());
  const long bells = bells_in(term->output());
  const long start_kb = peak_resident_kb(term->pid());
  ASSERT_GT(start_kb, 0);

  // Show the other part waits two seconds without reading keys; a megabyte comes meanwhile.
  // q has no operation, so the keys that are kept change nothing when they run.
  term->type("I" + std::string(1 << 20, 'q'));
  EXPECT_TRUE(term->wait_until([&] { return bells_in(term->output()) > bells; }, Millis{10000}))
      << "the excess was not refused with a tone";
  term->type("5");
  EXPECT_TRUE(stack_line_shows(0, " 5"));
  // Measured against the start. Without the bound the flood took some fifty megabytes.
  const long grown_kb = peak_resident_kb(term->pid()) - start_kb;
  EXPECT_LT(grown_kb, 8 * 1024) << "type-ahead took " << grown_kb << " kB";
  ASSERT_TRUE(quit());
}

}  // namespace
}  // namespace velmor
