// The desktop's clipboard tools: found on PATH's absolute folders only, tried where their desktop
// is named, run with the text on a pipe and nothing else of the calculator's.
#include "tty/desktop_clipboard.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace velmor {
namespace {

namespace fs = std::filesystem;

TEST(DesktopClipboard, OnlyAbsoluteFoldersOfPathAreSearched) {
  const struct {
    const char* path;
    std::vector<std::string> folders;
  } cases[] = {
      {"/usr/local/bin:/usr/bin", {"/usr/local/bin", "/usr/bin"}},
      // The program runs in the user's data folder: ".", "" and "bin" would name it.
      {".:/usr/bin::bin:/opt/tools/", {"/usr/bin", "/opt/tools/"}},
      {"", {}},
      {":", {}},
      {"./bin", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(absolute_path_folders(c.path), c.folders) << c.path;
}

class ClipboardTools : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "velmor-clip-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    fs::create_directories(dir / "bin");
  }
  void TearDown() override { fs::remove_all(dir); }

  // A stand-in tool: a shell script of the given body in bin/.
  void tool(const std::string& name, const std::string& body, bool executable = true) const {
    const fs::path path = dir / "bin" / name;
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(path, executable ? fs::perms::owner_all : fs::perms::owner_read);
  }
  std::string file(const std::string& name) const { return (dir / name).string(); }
  std::string contents(const std::string& name) const {
    std::ifstream in(file(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  DesktopEnvironment x_desktop() const {
    return DesktopEnvironment{(dir / "bin").string(), std::nullopt, ":0"};
  }
  // Records its arguments and standard input, as xclip would take them.
  std::string recorder() const {
    return "printf '%s\\n' \"$@\" > " + file("args") + "; cat > " + file("text");
  }

  fs::path dir;
};

TEST_F(ClipboardTools, FindProgramTakesTheFirstExecutableFile) {
  fs::create_directories(dir / "other" / "xsel");  // a folder of the name is no program
  tool("xsel", "exit 0", false);                   // nor a file that cannot be run
  fs::create_directories(dir / "later");
  std::ofstream(dir / "later" / "xsel") << "#!/bin/sh\n";
  fs::permissions(dir / "later" / "xsel", fs::perms::owner_all);
  const std::vector<std::string> folders{(dir / "other").string(), (dir / "bin").string(),
                                         (dir / "later").string()};
  EXPECT_EQ(find_program("xsel", folders), (dir / "later" / "xsel").string());
  EXPECT_EQ(find_program("xclip", folders), "");
}

TEST_F(ClipboardTools, ACopyGoesToTheFirstToolOfANamedDesktop) {
  tool("xclip", recorder());
  DesktopClipboard clipboard(x_desktop());
  EXPECT_TRUE(clipboard.copy("2.5"));
  EXPECT_EQ(contents("text"), "2.5");
  EXPECT_EQ(contents("args"), "-selection\nclipboard\n");

  // Without DISPLAY no X tool is tried; a relative PATH entry is never searched.
  DesktopEnvironment none = x_desktop();
  none.display.reset();
  DesktopClipboard unnamed(none);
  EXPECT_FALSE(unnamed.has_tools());
  EXPECT_FALSE(unnamed.copy("3"));
  ASSERT_EQ(chdir(dir.c_str()), 0);
  DesktopEnvironment relative = x_desktop();
  relative.path = "bin:.";
  DesktopClipboard in_data_folder(relative);
  EXPECT_FALSE(in_data_folder.copy("4"));
  EXPECT_EQ(contents("text"), "2.5");
  ASSERT_EQ(chdir("/"), 0);
}

TEST_F(ClipboardTools, AFailingToolGivesWayToTheNext) {
  tool("xclip", "cat > /dev/null; exit 1");  // a stale DISPLAY
  tool("xsel", recorder());
  DesktopClipboard clipboard(x_desktop());
  EXPECT_TRUE(clipboard.copy("7"));
  EXPECT_EQ(contents("args"), "--clipboard\n--input\n");
  fs::remove(dir / "bin" / "xsel");
  // Found once: the tool that is gone now fails as a failing one does.
  EXPECT_FALSE(clipboard.copy("8"));
}

// The tool gets the text and three descriptors, the default signal mask and dispositions.
TEST_F(ClipboardTools, AToolGetsNothingOfTheCalculatorButTheText) {
  // Built-ins only: the shell blocks every signal for a moment while it starts a command.
  tool("xclip", "for fd in 3 4 5 6 7 8 9; do [ -e /proc/$$/fd/$fd ] && echo fd $fd; done > " +
                    file("seen") +
                    "; while read -r name value; do case $name in Sig*) echo $name $value;; "
                    "esac; done < /proc/$$/status >> " +
                    file("seen") + "; cat > /dev/null");
  const int open_fd = open("/dev/null", O_RDONLY);  // inherited by anything started carelessly
  ASSERT_GE(open_fd, 3);
  sigset_t usr1, before;
  sigemptyset(&usr1);
  sigaddset(&usr1, SIGUSR1);
  sigprocmask(SIG_BLOCK, &usr1, &before);
  struct sigaction ignore {
  }, old_hup{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGHUP, &ignore, &old_hup);
  DesktopClipboard clipboard(x_desktop());
  EXPECT_TRUE(clipboard.copy("1"));
  sigaction(SIGHUP, &old_hup, nullptr);
  sigprocmask(SIG_SETMASK, &before, nullptr);
  close(open_fd);
  const std::string seen = contents("seen");
  EXPECT_EQ(seen.find("fd "), std::string::npos) << seen;
  EXPECT_NE(seen.find("SigBlk: 0000000000000000\n"), std::string::npos) << seen;
  const std::size_t ignored = seen.find("SigIgn: ");
  ASSERT_NE(ignored, std::string::npos) << seen;
  const unsigned long long mask = std::stoull(seen.substr(ignored + 8, 16), nullptr, 16);
  EXPECT_EQ(mask & (1ULL << (SIGHUP - 1)), 0u) << seen;
}

TEST_F(ClipboardTools, TheStandInThatStaysBehindDoesNotHoldTheCopyUp) {
  // An owner that keeps running: the copy is taken once the text is written.
  tool("xclip", "echo $$ > " + file("pid") + "; cat > " + file("text") + "; exec sleep 30");
  DesktopClipboard clipboard(x_desktop());
  EXPECT_TRUE(clipboard.copy("9"));
  EXPECT_EQ(contents("text"), "9");
  const pid_t owner = static_cast<pid_t>(std::stol(contents("pid")));
  EXPECT_EQ(kill(owner, 0), 0) << "the copy waited for the owner to end";
  kill(owner, SIGKILL);
  clipboard.reap();
}

TEST_F(ClipboardTools, ThePrimarySelectionIsReadWithinTheLimit) {
  const struct {
    const char* body;
    PrimarySelection::Kind kind;
    std::string text;
  } cases[] = {
      {"printf 42.5", PrimarySelection::Kind::Text, "42.5"},
      {"head -c 65 /dev/zero | tr '\\0' 7", PrimarySelection::Kind::TooLong, ""},
      {"head -c 64 /dev/zero | tr '\\0' 7", PrimarySelection::Kind::Text, std::string(64, '7')},
      {"echo no selection >&2; exit 1", PrimarySelection::Kind::Unavailable, ""},
      {"exec yes", PrimarySelection::Kind::TooLong, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    tool("xclip", c.body);
    DesktopClipboard clipboard(x_desktop());
    const PrimarySelection read = clipboard.read_primary(64);
    EXPECT_EQ(read.kind, c.kind);
    EXPECT_EQ(read.text, c.text);
  }
}

}  // namespace
}  // namespace velmor
