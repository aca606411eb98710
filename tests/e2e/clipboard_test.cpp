// Copy and paste through the desktop's own clipboard tool, with a stand-in xclip on PATH that
// records what it is given; the terminal's OSC 52 where no tool takes the copy.
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/calculator_session.h"

namespace velmor {
namespace {

// An SGR mouse report of the middle button pressed and released on a cell (counted from 1).
const std::string MiddleClick = "\x1b[<1;10;10M\x1b[<1;10;10m";

class ClipboardTest : public CalculatorTest {
 protected:
  // A stand-in xclip: records its arguments and standard input in the test folder, and for
  // "-o" prints the selection given.
  void stand_in_xclip(const std::string& then, const std::string& selection = "") {
    std::filesystem::create_directories(folder.file("tools"));
    folder.write("tools/xclip", "#!/bin/sh\nprintf '%s\\n' \"$@\" >> " + folder.file("args") +
                                    "\nif [ \"$1\" = -o ]; then printf '" + selection +
                                    "'; else cat > " + folder.file("text") + "; fi\n" + then +
                                    "\n");
    chmod(folder.file("tools/xclip").c_str(), 0700);
  }
  TerminalSession& start(std::vector<std::string> env) {
    folder.write("VELMOR.INI", "want_clock 0\n");
    TerminalOptions o = options();
    o.extra_env = std::move(env);
    launch_with(o);
    EXPECT_TRUE(wait_for_main_screen());
    return *term;
  }
  std::vector<std::string> with_tools() const {
    return {"PATH=" + folder.file("tools") + ":/usr/bin:/bin", "DISPLAY=:0"};
  }
};

TEST_F(ClipboardTest, CtrlCSaysWhereTheCopyWent) {
  const struct {
    const char* what;
    const char* tool_ends;  // the stand-in's last line, or null for no tool
    std::vector<std::string> env;
    const char* said;
    std::vector<std::string> sent_to_terminal;
    bool tool_ran;
    bool tool_took;  // the tool was given the copy and kept it
  } cases[] = {
      {"a tool takes it", "exit 0", {"DISPLAY=:0"}, "Copied x       ", {}, true, true},
      {"the tool fails (a stale DISPLAY)",
       "exit 1",
       {"DISPLAY=:0"},
       "Sent x to term ",
       {"2.5"},
       true,
       false},
      {"no DISPLAY: the tool is not tried", "exit 0", {}, "Sent x to term ", {"2.5"}, false, false},
      {"no tool and no OSC 52", nullptr, {"TERM=linux"}, "No clipboard   ", {}, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(folder.file("tools"));
    std::filesystem::remove(folder.file("text"));
    if (c.tool_ends != nullptr) stand_in_xclip(c.tool_ends);
    std::vector<std::string> env = c.env;
    env.push_back("PATH=" + folder.file("tools") + ":/usr/bin:/bin");
    TerminalSession& t = start(env);
    t.type("2.5\r");
    ASSERT_TRUE(stack_line_shows(0, "2.5000"));
    t.type("\x03");
    EXPECT_TRUE(t.wait_for_text(17, 46, c.said));
    ASSERT_TRUE(quit());
    EXPECT_EQ(clipboard_writes(t.output()), c.sent_to_terminal);
    EXPECT_EQ(folder.read("args").has_value(), c.tool_ran);
    if (c.tool_took) {
      EXPECT_EQ(folder.read("text"), "2.5");
      EXPECT_EQ(folder.read("args"), "-selection\nclipboard\n");
    }
    std::filesystem::remove(folder.file("args"));
  }
}

TEST_F(ClipboardTest, AMiddleClickPastesThePrimarySelection) {
  stand_in_xclip("exit 0", "1.5e3");
  TerminalSession& t = start(with_tools());
  t.type(MiddleClick);
  EXPECT_TRUE(stack_line_shows(0, "1500.0000"));
  EXPECT_TRUE(t.wait_for_text(17, 46, "Pasted         "));
  EXPECT_EQ(folder.read("args"), "-o\n");
  ASSERT_TRUE(quit());
}

TEST_F(ClipboardTest, AMiddleClickPasteIsRefusedAsABracketedOneIs) {
  stand_in_xclip("exit 0", "12 34");
  TerminalSession& t = start(with_tools());
  t.type("7\r");
  ASSERT_TRUE(stack_line_shows(0, "7.0000"));
  t.type(MiddleClick);
  EXPECT_TRUE(t.wait_for_text(17, 46, "Paste refused  "));
  EXPECT_TRUE(stack_line_shows(0, "7.0000"));
  ASSERT_TRUE(quit());
}

TEST_F(ClipboardTest, AMiddleClickWithoutAToolSaysHowToPaste) {
  TerminalSession& t = start({"DISPLAY=:0", "PATH=/nonexistent"});
  t.type(MiddleClick);
  EXPECT_TRUE(t.wait_for_text_anywhere("Shift+middle click pastes"));
  t.type("\r");  // closes the message
  EXPECT_TRUE(t.wait_until([&] { return !t.find_text("Shift+middle click pastes"); }));
  ASSERT_TRUE(quit());
}

}  // namespace
}  // namespace velmor
