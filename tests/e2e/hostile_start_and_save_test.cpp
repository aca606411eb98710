// The session survives what can happen around the save and the start: keys that raise signals
// while the files are written, temporaries left by a killed run, closed standard descriptors,
// too few file descriptors, a tiny stack, and an overlong command line.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/calculator_session.h"

namespace velmor {
namespace {

using HostileStartAndSaveTest = CalculatorTest;

// Names in the folder that the program's temporary files have (".VELMOR.INI.Ab12Cd").
std::vector<std::string> temporaries_in(const TempFolder& own) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(own.path())) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(".VELMOR.", 0) == 0) names.push_back(name);
  }
  return names;
}

// Four full stacks of long numbers: about 200 KB to write at exit, so the save takes a while.
std::string full_stacks_file() {
  std::string text = "VELMOR.STK 1\ncurrent 0\nimaginary 0\nlast_x 0 0\n";
  for (int stack = 0; stack < 4; ++stack) {
    text += "stack " + std::to_string(stack) + " top 1022\n";
    for (int i = 0; i <= 1022; ++i)
      text += "entry " + std::to_string(i) + " 0.12345678901234566 -9.876543210987654e-123\n";
  }
  for (int r = 0; r < 100; ++r)
    text += std::string("register ") + (r < 10 ? "0" : "") + std::to_string(r) + " 0 0\n";
  return text;
}

TEST_F(HostileStartAndSaveTest, KeysThatRaiseSignalsDuringTheSaveLoseNothing) {
  const std::string stacks = full_stacks_file();
  const struct {
    const char* name;
    std::string key;
    int sig;  // 0: the key stops nothing, the program ends as after Escape
  } cases[] = {{"Ctrl-C", "\x03", SIGINT}, {"Ctrl-\\", "\x1c", SIGQUIT}, {"Ctrl-Z", "\x1a", 0}};
  for (const auto& c : cases) {
    int ended_by_the_key = 0;
    for (int run = 0; run < 20; ++run) {
      SCOPED_TRACE(std::string(c.name) + " run " + std::to_string(run));
      TempFolder own;
      own.write("VELMOR.INI", "stack_max 1022\n");
      own.write("VELMOR.STK", stacks);
      TerminalOptions o = options();
      o.working_dir = own.path();
      TerminalSession session(o);
      ASSERT_TRUE(session.started()) << session.start_error();
      ASSERT_TRUE(session.wait_for_text(0, 25, "Velmor 1.0"));
      // Radians (a setting) and a 7 pushed onto the full stack (the stacks file).
      session.type("i7");
      ASSERT_TRUE(session.wait_for_text(23, 63, stack_field(" 7")));
      session.type(keys::Escape);
      // Once the full screen is left the terminal is the user's again, and its keys raise
      // signals: from then on the key is sent every quarter of a millisecond until the end.
      ASSERT_TRUE(session.wait_until([&] { return !session.alt_screen(); }));
      std::optional<ExitStatus> status;
      const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      while (!status && std::chrono::steady_clock::now() < end) {
        session.type(c.key);
        ::usleep(250);
        status = session.wait_for_exit_unread(Millis{0});
      }
      ASSERT_TRUE(status.has_value()) << "still running";
      // The key's signal ends the program once the files are written, or the program was done
      // before the key came.
      if (c.sig != 0 && ended_by_signal(*status, c.sig))
        ++ended_by_the_key;
      else
        EXPECT_TRUE(status->exited && status->code == 0)
            << "exited " << status->exited << " code " << status->code << " signal "
            << status->signal;

      const auto settings = own.read("VELMOR.INI");
      ASSERT_TRUE(settings.has_value());
      EXPECT_NE(settings->find("\ndeg_mode 1"), std::string::npos) << *settings;
      const auto saved = own.read("VELMOR.STK");
      ASSERT_TRUE(saved.has_value());
      EXPECT_NE(saved->find("stack 0 top 1022\nentry 0 7 0\nentry 1 0.12345678901234566 "),
                std::string::npos)
          << "the session's stacks were not saved";
      EXPECT_EQ(temporaries_in(own), std::vector<std::string>{});
    }
    if (c.sig != 0) {
      EXPECT_GT(ended_by_the_key, 0) << "the key never came while the files were written";
    }
  }
}

}  // namespace
}  // namespace velmor
