// Outside text and outside files: a hostile terminal type or argument is printed harmlessly, and
// a settings file that must not be replaced is kept with one warning line after the exit.
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "e2e/calculator_session.h"

namespace velmor {
namespace {

using FileSafetyTest = CalculatorTest;

TEST_F(FileSafetyTest, OutsideTextIsShownWithItsControlsEscaped) {
  const struct {
    const char* name;
    std::vector<std::string> argv;
    const char* shown;  // row 0 of the terminal, standard error written to it
  } cases[] = {
      // env puts the terminal type in place of the one the harness gives.
      {"a terminal type that sets the window title",
       {"/usr/bin/env", "TERM=\x1b]0;owned\a", VELMOR_BINARY},
       R"(velmor: cannot use the terminal type '\e]0;owned\x07'|)"},
      {"an argument that sets the window title",
       {VELMOR_BINARY, "\x1b]0;x\a"},
       R"(velmor: unknown argument '\e]0;x\x07'; usage: velmor [--fresh] [--lines] [--help | --version]|)"},
      {"an argument with an 8-bit control sequence",
       {VELMOR_BINARY,
        "\x9b"
        "2J\xc2\x9b\\"},
       R"(velmor: unknown argument '\x9b2J\xc2\x9b\\'; usage: velmor [--fresh] [--lines] [--help | --version]|)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TerminalOptions o = options(25, 120);  // wide enough that each message stays on one row
    o.argv = c.argv;
    TerminalSession session(o);
    ASSERT_TRUE(session.started()) << session.start_error();
    EXPECT_TRUE(session.expect_screen(c.shown, 0, 0)) << session.dump_screen();
    const auto status = session.wait_for_exit();
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(status->exited);
    EXPECT_EQ(status->code, 2);
    for (const char control : {'\x1b', '\a', '\x9b'})
      EXPECT_EQ(session.output().find(control), std::string::npos)
          << "a control byte reached the terminal";
  }
}

// The one line that says why the settings were kept.
std::string warning(const std::string& reason) {
  return "velmor: settings not saved to VELMOR.INI: " + reason + "\n";
}

// How an entry of the folder looks, links not followed: its kind and mode, a file's contents.
std::string state_of(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return std::string("missing: ") + std::strerror(errno);
  std::string seen = "mode " + std::to_string(st.st_mode) + " owner " + std::to_string(st.st_uid);
  if (S_ISREG(st.st_mode)) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return seen + " unreadable";
    char buffer[256];
    const std::size_t n = std::fread(buffer, 1, sizeof buffer, f);
    std::fclose(f);
    seen += " holding " + std::string(buffer, n);
  }
  return seen;
}

TEST_F(FileSafetyTest, SettingsFilesThatMustNotBeReplacedAreKept) {
  const struct {
    const char* name;
    // Makes VELMOR.INI (and what it leads to) in the folder; returns why the row cannot run here.
    std::function<std::string(TempFolder&)> prepare;
    bool unprivileged;        // run as an ordinary user, where the mode bits count anyway
    const char* three_shown;  // the X line after 1 Enter 2 +: whether the file was read
    const char* kept;         // the entry that must stay as it was
    const char* reason;       // in the warning line
  } cases[] = {
      {"a link to a device node",
       [](TempFolder& f) {
         if (::mknod(f.file("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
           return std::string("making a device node is not permitted here: ") +
                  std::strerror(errno);
         return ::symlink("null", f.file("VELMOR.INI").c_str()) == 0
                    ? ""
                    : std::string("symlink failed");
       },
       false, "3.0000", "null", "it is not a regular file"},
      {"a link to a FIFO",
       [](TempFolder& f) {
         if (::mkfifo(f.file("fifo").c_str(), 0600) != 0) return std::string("mkfifo failed");
         return ::symlink("fifo", f.file("VELMOR.INI").c_str()) == 0
                    ? ""
                    : std::string("symlink failed");
       },
       false, "3.0000", "fifo", "it is not a regular file"},
      // Root could write it: it is held to the mode bits all the same.
      {"a file of mode 0444",
       [](TempFolder& f) {
         f.write("VELMOR.INI", "signif 2\n");
         return ::chmod(f.file("VELMOR.INI").c_str(), 0444) == 0 ? "" : std::string("chmod failed");
       },
       false, "3.00", "VELMOR.INI", "the file is write-protected"},
      // The user's own write-protected file, in a folder the user may write.
      {"a file of mode 0444 of an ordinary user",
       [](TempFolder& f) {
         f.write("VELMOR.INI", "signif 2\n");
         const uid_t owner = ::geteuid() == 0 ? 65534 : ::geteuid();
         if (::chown(f.file("VELMOR.INI").c_str(), owner, owner) != 0 ||
             ::chmod(f.file("VELMOR.INI").c_str(), 0444) != 0 ||
             ::chmod(f.path().c_str(), 0777) != 0)
           return std::string("cannot hand the file to the ordinary user");
         return std::string();
       },
       true, "3.00", "VELMOR.INI", "the file is write-protected"},
  };
  std::string skipped;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder own;
    if (const std::string why = c.prepare(own); !why.empty()) {
      skipped += std::string(c.name) + ": " + why + "; ";
      continue;
    }
    const std::string before = state_of(own.file(c.kept));
    const std::string link_before = state_of(own.file("VELMOR.INI"));
    TerminalOptions o = options();
    o.working_dir = own.path();
    o.separate_stderr = true;
    if (const std::string why = c.unprivileged ? run_unprivileged(o) : ""; !why.empty()) {
      skipped += std::string(c.name) + ": " + why + "; ";
      continue;
    }
    TerminalSession session(o);
    ASSERT_TRUE(session.started()) << session.start_error();
    ASSERT_TRUE(session.wait_for_text(0, 25, "Velmor 1.0"));
    session.type("1" + keys::Enter + "2+");
    EXPECT_TRUE(session.wait_for_text(23, 63, stack_field(c.three_shown)));

    ASSERT_TRUE(quit_with_escape(session));
    EXPECT_TRUE(terminal_restored(session));
    EXPECT_EQ(session.stderr_text(), warning(c.reason));
    EXPECT_EQ(state_of(own.file(c.kept)), before) << "it was replaced";
    EXPECT_EQ(state_of(own.file("VELMOR.INI")), link_before);
  }
  if (!skipped.empty()) GTEST_SKIP() << skipped;
}

}  // namespace
}  // namespace velmor
