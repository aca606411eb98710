// The session survives what can happen around the save and the start: keys that raise signals
// while the files are written, temporaries left by a killed run, closed standard descriptors,
// too few file descriptors, a tiny stack, and an overlong command line.
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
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

long bells_in(const std::string& output) { return std::count(output.begin(), output.end(), '\a'); }

// The calculator started by a shell that first runs the given line (a ulimit, a redirection).
TerminalOptions through_shell(TerminalOptions o, const std::string& before,
                              const char* after = "") {
  o.argv = {"/bin/sh", "-c", before + "; exec \"$0\"" + after, VELMOR_BINARY};
  return o;
}

// Sets a file's last change this many seconds back.
void age(const std::string& path, int seconds) {
  timeval times[2];
  gettimeofday(&times[0], nullptr);
  times[0].tv_sec -= seconds;
  times[1] = times[0];
  ASSERT_EQ(::lutimes(path.c_str(), times), 0) << path;
}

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

// A key that raises a signal, sent over and over while the files are written at the end.
struct SignalKey {
  const char* name;
  std::string key;
  int sig;  // 0: the key stops nothing, the program ends as after Escape
};

class KeysDuringTheSave : public HostileStartAndSaveTest,
                          public ::testing::WithParamInterface<SignalKey> {};

// One test a key, so that the three run side by side.
INSTANTIATE_TEST_SUITE_P(Keys, KeysDuringTheSave,
                         ::testing::Values(SignalKey{"CtrlC", "\x03", SIGINT},
                                           SignalKey{"CtrlBackslash", "\x1c", SIGQUIT},
                                           SignalKey{"CtrlZ", "\x1a", 0}),
                         [](const auto& key) { return std::string(key.param.name); });

TEST_P(KeysDuringTheSave, KeysThatRaiseSignalsDuringTheSaveLoseNothing) {
  const std::string stacks = full_stacks_file();
  const SignalKey& c = GetParam();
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

    EXPECT_TRUE(terminal_restored(session));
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

TEST_F(HostileStartAndSaveTest, AStartRemovesOnlyTheTemporariesARunLeftBehind) {
  const struct {
    const char* name;
    const char* kind;  // "stale", "fresh", "link", "foreign", "locked"
    bool removed;
  } cases[] = {
      {".VELMOR.STK.Ab12Cd", "stale", true},
      {".VELMOR.INI.xY34zQ", "stale", true},
      {".VELMOR.STK.Fresh1", "fresh", false},  // a run may be writing it this moment
      {".VELMOR.INI.Link00", "link", false},   // to a stale file of the same naming
      {".VELMOR.STK.Nobody", "foreign", false},
      {".VELMOR.INI.Locked", "locked", false},  // held by a run writing it, however old
      {".VELMOR.STK.bad.12", "stale", false},   // not the program's naming
  };
  const passwd* nobody = ::getpwnam("nobody");
  std::vector<int> locks;
  for (const auto& c : cases) {
    const std::string path = folder.file(c.name);
    const std::string kind = c.kind;
    if (kind == "foreign" && (::geteuid() != 0 || nobody == nullptr)) continue;
    if (kind == "link") {
      folder.write(".VELMOR.INI.Target", "old\n");
      age(folder.file(".VELMOR.INI.Target"), 120);
      ASSERT_EQ(::symlink(".VELMOR.INI.Target", path.c_str()), 0);
    } else {
      folder.write(c.name, "half a file");
    }
    if (kind == "foreign") {
      ASSERT_EQ(::chown(path.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    }
    if (kind == "locked") {
      const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
      ASSERT_EQ(::flock(fd, LOCK_EX), 0);
      locks.push_back(fd);
    }
    if (kind != "fresh") age(path, 120);
  }
  // The link's target is removed at this start too, as the stale file it is; the link stays.
  launch();
  ASSERT_TRUE(wait_for_main_screen());
  for (const auto& c : cases) {
    if (std::string(c.kind) == "foreign" && (::geteuid() != 0 || nobody == nullptr)) continue;
    struct stat st {};
    EXPECT_EQ(::lstat(folder.file(c.name).c_str(), &st) != 0, c.removed) << c.name;
  }
  ASSERT_TRUE(quit());
  for (const int fd : locks) ::close(fd);
}

TEST_F(HostileStartAndSaveTest, AClosedStandardErrorIsNullAndTheCalculatorWorks) {
  // A damaged stacks file: its message is written to standard error after the exit.
  folder.write("VELMOR.STK", "VELMOR.STK 1\ncurrent 9\n");
  launch_with(through_shell(options(), ":", " 2>&-"));
  ASSERT_TRUE(term->started());
  ASSERT_TRUE(wait_for_main_screen());
  std::error_code ec;
  const auto err =
      std::filesystem::read_symlink("/proc/" + std::to_string(term->pid()) + "/fd/2", ec);
  EXPECT_EQ(err.string(), "/dev/null");
  ASSERT_TRUE(term->wait_for_text_anywhere("VELMOR.STK damaged: see VELMOR.STK.bad"));
  term->type(keys::Enter);  // closes the box
  term->type("1" + keys::Enter + "2+");
  EXPECT_TRUE(stack_line_shows(0, "3.0000"));
  ASSERT_TRUE(quit());
  EXPECT_TRUE(folder.read("VELMOR.STK.bad").has_value()) << "the damage was not noticed";
  EXPECT_EQ(term->output().find("velmor:"), std::string::npos) << "a message reached the terminal";
}

TEST_F(HostileStartAndSaveTest, ACommandThatCannotStartForWantOfDescriptorsIsTheKeysError) {
  // Standard input, output and error and one more: no pipe can be made to start the shell.
  if (Sanitized) GTEST_SKIP() << "the sanitizers' runtime needs more descriptors than four";
  launch_with(through_shell(options(), "ulimit -n 4"));
  ASSERT_TRUE(term->started());
  ASSERT_TRUE(wait_for_main_screen());
  term->type("D");
  ASSERT_TRUE(term->wait_for_text_anywhere("Enter DOS command:"));
  term->type("true" + keys::Enter);
  // At once, without a pause before it: nothing ran, so there is nothing to read.
  ASSERT_TRUE(term->wait_for_text_anywhere("Insufficient memory"));
  EXPECT_FALSE(term->find_text("Press a key...").has_value());
  term->type(keys::Enter);  // closes the box
  ASSERT_TRUE(term->wait_until([&] { return !term->find_text("Insufficient memory"); }));
  term->type("5");  // the next key acts
  EXPECT_TRUE(stack_line_shows(0, " 5"));
  ASSERT_TRUE(quit());
}

// What a start that is refused leaves: the first line on standard error and all the terminal
// got. The run must end with status 2 and that one line of the program's own (a sanitizer's
// report of what it suppressed may follow), the terminal's modes as they were.
struct StartRefusal {
  std::string line;
  std::string output;
};

StartRefusal refused_at_start(TerminalOptions o) {
  o.separate_stderr = true;
  TerminalSession session(o);
  if (!session.started()) {
    ADD_FAILURE() << session.start_error();
    return {};
  }
  const auto status = session.wait_for_exit();
  if (!status) {
    ADD_FAILURE() << session.dump_screen();
    return {};
  }
  EXPECT_TRUE(status->exited && status->code == 2)
      << "exited " << status->exited << " code " << status->code << " signal " << status->signal;
  const std::string& err = session.stderr_text();
  std::string first = err.substr(0, err.find('\n'));
  EXPECT_EQ(err.find("\nvelmor:"), std::string::npos) << err;
  if (!Sanitized) {
    EXPECT_EQ(err, first + "\n");
  }
  EXPECT_EQ(termios_difference(session.initial_termios(), session.current_termios()), "");
  return {std::move(first), session.output()};
}

// The resize pipe takes no descriptor the terminal's description or the files need.
TEST_F(HostileStartAndSaveTest, FewDescriptorsStillStartAndKeepTheStacks) {
  if (Sanitized) GTEST_SKIP() << "the sanitizers' runtime needs more descriptors than four";
  for (const char* limit : {"ulimit -n 4", "ulimit -n 5", "ulimit -n 6"}) {
    SCOPED_TRACE(limit);
    TempFolder own;
    TerminalOptions o = through_shell(options(), limit);
    o.working_dir = own.path();
    launch_with(o);
    ASSERT_TRUE(term->started()) << term->start_error();
    ASSERT_TRUE(wait_for_main_screen()) << term->dump_screen();
    term->type("1" + keys::Enter + "2+");
    EXPECT_TRUE(stack_line_shows(0, "3.0000"));
    ASSERT_TRUE(quit());
    const auto stacks = own.read("VELMOR.STK");
    ASSERT_TRUE(stacks.has_value()) << "the stacks were not saved";
    EXPECT_NE(stacks->find("entry 0 3 0"), std::string::npos) << *stacks;
  }
}

TEST_F(HostileStartAndSaveTest, StartUpRefusalsNameTheirCauseAndLeaveTheTerminalAlone) {
  const struct {
    const char* limit;
    const char* said;
  } cases[] = {
      {"ulimit -s 64", "the stack size limit is 64 KiB; the calculator needs "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.limit);
    TempFolder own;
    TerminalOptions o = through_shell(options(), c.limit);
    o.working_dir = own.path();
    const StartRefusal refusal = refused_at_start(o);
    EXPECT_EQ(refusal.line.rfind("velmor: ", 0), 0u) << refusal.line;
    EXPECT_NE(refusal.line.find(c.said), std::string::npos) << refusal.line;
    EXPECT_EQ(refusal.output.find("\x1b[?1049h"), std::string::npos) << "it drew on the terminal";
  }
}

// Curses would read past the end of a damaged description and crash: the start refuses it
// before curses is given it, with one line, and the terminal is never written to.
TEST_F(HostileStartAndSaveTest, ADamagedTerminalDescriptionIsRefusedBeforeCursesReadsIt) {
  const std::string sound = installed_xterm_description();
  ASSERT_GT(sound.size(), 1000u) << "xterm-256color (ncurses-base) is not installed";
  const struct {
    const char* shape;
    std::string bytes;
    const char* said;
  } cases[] = {
      {"header cut", sound.substr(0, 8), "its header is cut short"},
      {"tables cut", sound.substr(0, 600), "its sizes reach past the end of the file"},
      {"extended part cut", sound.substr(0, sound.size() - 30),
       "its extended part reaches past the end of the file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shape);
    TempFolder own;
    std::filesystem::create_directories(own.file(".terminfo/x"));
    own.write(".terminfo/x/xterm-256color", c.bytes);
    TerminalOptions o = options();
    o.working_dir = own.path();
    o.extra_env.push_back("TERMINFO=" + own.file(".terminfo"));
    const StartRefusal refusal = refused_at_start(o);
    EXPECT_EQ(refusal.line, "velmor: the description of the terminal type 'xterm-256color' in " +
                                own.file(".terminfo") + "/x/xterm-256color is damaged: " + c.said);
    EXPECT_EQ(refusal.output, "") << "it wrote to the terminal";
  }
}

TEST_F(HostileStartAndSaveTest, TheCommandLineKeeps39CharactersAndEachOneMoreSoundsATone) {
  launch();
  ASSERT_TRUE(wait_for_main_screen());
  term->type("D");
  ASSERT_TRUE(term->wait_for_text_anywhere("Enter DOS command:"));
  const std::string line = "echo 123456789012345678901234567890abcd";  // 39 characters
  ASSERT_EQ(line.size(), 39u);
  term->type(line);
  ASSERT_TRUE(term->wait_for_text(13, 19, line));
  ASSERT_TRUE(term->wait_for_quiet());
  const long bells = bells_in(term->output());
  term->type("EF");
  EXPECT_TRUE(term->wait_until([&] { return bells_in(term->output()) == bells + 2; }))
      << "tones: " << bells_in(term->output()) - bells;
  EXPECT_TRUE(term->wait_for_text(13, 19, line + " "));
  term->type(keys::Enter);
  EXPECT_TRUE(term->wait_for_text(0, 0, "123456789012345678901234567890abcd "));
  EXPECT_TRUE(term->wait_for_text(1, 0, "Press a key..."));
  term->type(" ");
  ASSERT_TRUE(wait_for_main_screen());
  ASSERT_TRUE(quit());
}

}  // namespace
}  // namespace velmor
