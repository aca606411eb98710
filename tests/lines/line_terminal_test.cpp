// The line terminal reading key-language lines (as Emacs' shell buffer sends them), in a child
// whose standard input and output are pipes.
#include "lines/line_terminal.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/key_names.h"
#include "support/pty_support.h"

namespace velmor {
namespace {

// What the line terminal writes while the keys of the lines typed are read, one line a key
// read: its written name.
std::string read_lines(const std::string& typed, int keys) {
  int in[2], out[2];
  EXPECT_EQ(pipe(in), 0);
  EXPECT_EQ(pipe(out), 0);
  EXPECT_EQ(write(in[1], typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
  close(in[1]);
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    dup2(in[0], STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    unsetenv("TERM");  // no description: nothing but the lines is written
    std::string error;
    std::unique_ptr<Platform> terminal = open_line_terminal({true}, &error);
    if (!terminal) _exit(1);
    for (int i = 0; i < keys; ++i) {
      const InputEvent input = terminal->wait_input();
      const std::string said = key_name(input.key).value_or("?") + "\n";
      [[maybe_unused]] const ssize_t n = write(STDOUT_FILENO, said.data(), said.size());
    }
    terminal.reset();
    _exit(0);
  }
  close(in[0]);
  close(out[1]);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const std::string said = testing::Pty::drain_fd(out[0], 50);
  close(out[0]);
  return said;
}

// A line that names no key runs none of its keys and says why; each such line is said, though
// several come in one read, and the lines around them run.
TEST(LineTerminal, EachLineThatNamesNoKeyIsSaid) {
  EXPECT_EQ(read_lines("bogus1\n2 Enter\nbogus2\n3\n", 3),
            "Error: unknown key name \"bogus1\"\nError: unknown key name \"bogus2\"\n"
            "2\nEnter\n3\n");
}

}  // namespace
}  // namespace velmor
