// Settings files that are damaged, huge, odd or not files at all: the calculator starts with sane
// values, works, and writes a whole file again at the end where it can.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/calculator_session.h"

namespace velmor {
namespace {

const std::string NoClock = "want_clock 0\n";

std::vector<std::string> with_line(std::vector<std::string> lines, const std::string& line) {
  const std::string key = line.substr(0, line.find(' ') + 1);
  for (auto& l : lines)
    if (l.rfind(key, 0) == 0) l = line;
  return lines;
}

std::string random_bytes(std::size_t count) {
  std::mt19937 generator(20260101);
  std::uniform_int_distribution<int> byte(0, 255);
  std::string out;
  for (std::size_t i = 0; i < count; ++i) out.push_back(static_cast<char>(byte(generator)));
  return out;
}

// Lines of an unknown key up to about the size given, after one line that does count.
std::string huge_file(const std::string& first_line, std::size_t size) {
  std::string out = first_line;
  out.reserve(size + 16);
  while (out.size() < size) out += "filler 1\n";
  return out;
}

// Every entry of the folder but the settings and stacks files: leftovers of a failed save would
// show here.
std::vector<std::string> other_entries(const TempFolder& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    const std::string name = entry.path().filename().string();
    if (name != "VELMOR.INI" && name != "VELMOR.STK" && name != "VELMOR.TRL") names.push_back(name);
  }
  return names;
}

// The kind, mode and (for a file) contents of a folder entry, links not followed.
std::string entry_state(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return "missing";
  std::string seen = "mode " + std::to_string(st.st_mode);
  if (S_ISREG(st.st_mode)) {
    std::ifstream in(path, std::ios::binary);
    seen += " holding " + std::string(std::istreambuf_iterator<char>(in), {});
  }
  return seen;
}

// Whether every Escape the program sent starts one of the sequences a full-screen program
// sends: a control sequence, an operating-system command ended by BEL or ST, a character set
// choice, or one of the one-letter commands (save/restore cursor, keypad modes). The reason
// and place of the first one that does not.
testing::AssertionResult only_wellformed_escapes(const std::string& out) {
  const auto bad = [&](std::size_t at, const char* why) {
    const std::size_t from = at < 8 ? 0 : at - 8;
    std::string context;
    for (char c : out.substr(from, 24)) {
      const auto u = static_cast<unsigned char>(c);
      context += (u < 0x20 || u == 0x7F) ? "\\x" + std::string(1, "0123456789abcdef"[u >> 4]) +
                                               std::string(1, "0123456789abcdef"[u & 15])
                                         : std::string(1, c);
    }
    return testing::AssertionFailure() << why << " at byte " << at << ": ..." << context << "...";
  };
  for (std::size_t i = out.find('\x1b'); i != std::string::npos; i = out.find('\x1b', i)) {
    if (i + 1 >= out.size()) return bad(i, "an Escape at the very end");
    const auto next = static_cast<unsigned char>(out[i + 1]);
    std::size_t j = i + 2;
    if (next == '[') {
      while (j < out.size() && out[j] >= 0x30 && out[j] <= 0x3F) ++j;
      while (j < out.size() && out[j] >= 0x20 && out[j] <= 0x2F) ++j;
      if (j >= out.size() || out[j] < 0x40 || out[j] > 0x7E)
        return bad(i, "an unfinished control sequence");
      i = j + 1;
    } else if (next == ']') {
      while (j < out.size() && out[j] != '\x07' && out[j] != '\x1b') ++j;
      if (j >= out.size()) return bad(i, "an unfinished operating-system command");
      if (out[j] == '\x1b' && (j + 1 >= out.size() || out[j + 1] != '\\'))
        return bad(i, "an operating-system command cut by an Escape");
      i = j + (out[j] == '\x07' ? 1 : 2);
    } else if (next == '(' || next == ')' || next == '*' || next == '+') {
      if (j >= out.size() || out[j] < 0x20 || out[j] > 0x7E)
        return bad(i, "a bad character set choice");
      i = j + 1;
    } else if (next == '7' || next == '8' || next == '=' || next == '>') {
      i = j;
    } else {
      return bad(i, "a stray Escape");
    }
  }
  return testing::AssertionSuccess();
}

using SettingsRobustnessTest = CalculatorTest;

TEST_F(SettingsRobustnessTest, DamagedOrStrangeFilesStillGiveAWorkingCalculator) {
  const std::vector<std::string> defaults = default_settings_lines();
  const std::vector<std::string> two_places = with_line(defaults, "signif 2");
  const struct {
    const char* name;
    std::function<void(TempFolder&)> prepare;
    bool unprivileged;               // run as an ordinary user, where mode bits count
    const char* three_shown;         // the X line after 1 Enter 2 +
    std::vector<std::string> saved;  // the file's lines after Escape; empty: it cannot be saved
    std::string damaged = {};        // why it was set aside as VELMOR.INI.bad; empty: it was not
  } cases[] = {
      {"random bytes", [](TempFolder& f) { f.write("VELMOR.INI", random_bytes(65536)); }, false,
       "3.0000", defaults},
      // NUL bytes are token characters like any other: two such tokens, then a pair that counts.
      {"NUL bytes",
       [](TempFolder& f) {
         f.write("VELMOR.INI",
                 std::string(1000, '\0') + " " + std::string(3, '\0') + "\nsignif 2\n");
       },
       false, "3.00", two_places},
      // Larger than is read: the whole lines within the limit count, and the file is set aside.
      {"one token of 10 MB",
       [](TempFolder& f) { f.write("VELMOR.INI", "signif 2\n" + std::string(10u << 20, 'x')); },
       false, "3.00", two_places, "line 2: the file is larger than 1048576 bytes"},
      {"a file of 50 MB",
       [](TempFolder& f) { f.write("VELMOR.INI", huge_file("signif 2\n", 50u << 20)); }, false,
       "3.00", two_places,
       "line " + std::to_string((1u << 20) / 9 + 1) + ": the file is larger than 1048576 bytes"},
      {"a directory",
       [](TempFolder& f) { ASSERT_EQ(::mkdir(f.file("VELMOR.INI").c_str(), 0755), 0); },
       false,
       "3.0000",
       {}},
      // Its settings were never read, so writing the defaults over them would lose them.
      {"an unreadable file",
       [](TempFolder& f) {
         f.write("VELMOR.INI", "signif 2\n");
         ASSERT_EQ(::chmod(f.file("VELMOR.INI").c_str(), 0), 0);
         ASSERT_EQ(::chmod(f.path().c_str(), 0777), 0);  // a new file could be put in its place
       },
       true,
       "3.0000",
       {}},
      {"a dangling symbolic link",
       [](TempFolder& f) { ASSERT_EQ(::symlink("nowhere.ini", f.file("VELMOR.INI").c_str()), 0); },
       false, "3.0000", defaults},
  };
  std::string skipped;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder own;
    c.prepare(own);
    if (testing::Test::HasFatalFailure()) return;
    TerminalOptions o = options();
    o.working_dir = own.path();
    o.separate_stderr = true;
    if (const std::string why = c.unprivileged ? run_unprivileged(o) : ""; !why.empty()) {
      skipped += std::string(c.name) + ": " + why + "; ";
      continue;
    }
    const std::string before = entry_state(own.file("VELMOR.INI"));
    TerminalSession session(o);
    ASSERT_TRUE(session.started()) << session.start_error();
    ASSERT_TRUE(session.wait_for_text(0, 25, "Velmor 1.0"));
    if (!c.damaged.empty()) {
      ASSERT_TRUE(session.wait_for_text_anywhere("VELMOR.INI damaged: see VELMOR.INI.bad"));
      session.type(keys::Enter);  // closes the box
      ASSERT_TRUE(session.wait_until([&] { return !session.find_text("VELMOR.INI damaged"); }));
    }
    session.type("1" + keys::Enter + "2+");
    EXPECT_TRUE(session.wait_for_text(23, 63, stack_field(c.three_shown)));

    ASSERT_TRUE(quit_with_escape(session));
    EXPECT_TRUE(terminal_restored(session));
    const std::string& err = session.stderr_text();
    if (c.saved.empty()) {
      EXPECT_EQ(entry_state(own.file("VELMOR.INI")), before) << "it was replaced";
      EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
      EXPECT_NE(err.find("not saved"), std::string::npos) << err;
    } else {
      EXPECT_EQ(err, c.damaged.empty() ? ""
                                       : "velmor: VELMOR.INI was damaged (" + c.damaged +
                                             "); kept as VELMOR.INI.bad\n");
      EXPECT_EQ(settings_lines(own.read("VELMOR.INI").value_or("")), c.saved);
    }
    EXPECT_EQ(other_entries(own), c.damaged.empty() ? std::vector<std::string>{}
                                                    : std::vector<std::string>{"VELMOR.INI.bad"})
        << "something else was left in the folder";
  }
  if (!skipped.empty()) GTEST_SKIP() << skipped;
}

TEST_F(SettingsRobustnessTest, OddValuesStartASaneCalculator) {
  struct Colour {
    int row, col, attribute;
  };
  const struct {
    std::string settings;
    const char* three_shown;         // the X line after 1 Enter 2 +
    std::vector<std::string> saved;  // lines the file holds again after Escape (carried as read)
    std::vector<Colour> colours;
  } cases[] = {
      {"stack_max -5", "3.0000", {}, {}},
      {"stack_max 0", "3.0000", {}, {}},
      {"stack_max 1", "3.0000", {"stack_max 1"}, {}},
      {"stack_max 1023", "3.0000", {}, {}},
      {"stack_max 40000", "3.0000", {}, {}},  // wraps round to -25536
      // Places below 0 count as none, above 20 as 20 (cut to the 16 columns of the line).
      {"signif -3", "3", {"signif -3"}, {}},
      {"signif 99", "3.00000000000000", {"signif 99"}, {}},
      // A format code without a format shows and reads numbers as fixed point.
      {"number_format 0", "3.0000", {"number_format 0"}, {}},
      {"number_format 8", "3.0000", {"number_format 8"}, {}},
      {"number_format -1", "3.0000", {"number_format -1"}, {}},
      {"deg_mode 7", "3.0000", {"deg_mode 7"}, {}},
      // Attributes use their low eight bits: 287 is 0x1F, 270 is 0x0E.
      {"main_attrib 287\nback_attrib 270",
       "3.0000",
       {"main_attrib 287", "back_attrib 270"},
       {{0, 0, 0x1F}, {19, 1, 0x0E}, {1, 63, 0x0E}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.settings);
    TempFolder own;
    own.write("VELMOR.INI", NoClock + c.settings + "\n");
    TerminalOptions o = options();
    o.working_dir = own.path();
    TerminalSession session(o);
    ASSERT_TRUE(session.started()) << session.start_error();
    ASSERT_TRUE(session.wait_for_text(0, 25, "Velmor 1.0"));
    for (const auto& colour : c.colours) {
      const auto shown = [&] {
        return shows_attribute(session, colour.row, colour.col, colour.attribute);
      };
      EXPECT_TRUE(session.wait_until([&] { return bool(shown()); })) << shown().message();
    }
    session.type("1" + keys::Enter + "2+");
    EXPECT_TRUE(session.wait_for_text(23, 63, stack_field(c.three_shown)));

    ASSERT_TRUE(quit_with_escape(session));
    const auto lines = settings_lines(own.read("VELMOR.INI").value_or(""));
    EXPECT_EQ(settings_keys(lines), settings_keys(default_settings_lines()));
    for (const auto& line : c.saved)
      EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
  }
}

TEST_F(SettingsRobustnessTest, EscapeAsTheBackgroundCharacterIsDrawnAsItsGlyph) {
  const std::string settings = NoClock + "back_char \x1b\n";
  launch(25, 80, &settings);
  ASSERT_TRUE(wait_for_main_screen());
  // Code 27 of the PC character set is a left arrow.
  EXPECT_TRUE(term->wait_for_text(19, 1, repeated("←", 60)));
  EXPECT_TRUE(term->wait_for_text(1, 63, repeated("←", 16)));
  EXPECT_TRUE(shows_attribute(*term, 19, 1, 15));
  term->type("1" + keys::Enter + "2+");
  EXPECT_TRUE(term->wait_for_text(23, 63, "3.0000" + repeated("←", 10)));
  ASSERT_TRUE(quit());
  EXPECT_TRUE(terminal_restored(*term));
  EXPECT_TRUE(only_wellformed_escapes(term->output()));
  const auto lines = settings_lines(folder.read("VELMOR.INI").value_or(""));
  EXPECT_EQ(lines,
            with_line(with_line(default_settings_lines(), "back_char \x1b"), "want_clock 0"));
}

}  // namespace
}  // namespace velmor
