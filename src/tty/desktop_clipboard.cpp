// The desktop's own clipboard tools (wl-copy, xclip, xsel): found once on PATH, run directly.
#include "tty/desktop_clipboard.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <utility>

#include "tty/terminal_clock.h"

extern char** environ;

namespace velmor {

namespace {

int left_ms(std::int64_t deadline) {
  return static_cast<int>(std::max<std::int64_t>(0, deadline - monotonic_milliseconds()));
}

std::optional<std::string> environment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

bool named(const std::optional<std::string>& value) { return value && !value->empty(); }

// A tool started, with our end of the pipe to it (its standard input) or from it (its output).
struct Started {
  pid_t pid = -1;
  int fd = -1;
};

// Runs the tool directly, in a process group of its own so that the terminal's keys and hang-up
// do not reach a tool left to own the selection.
Started start_tool(const ClipboardTool& tool, bool text_to_tool) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return {};
  const int tool_end = text_to_tool ? ends[0] : ends[1];
  const int our_end = text_to_tool ? ends[1] : ends[0];

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, tool_end, text_to_tool ? 0 : 1);
  posix_spawn_file_actions_addopen(&actions, text_to_tool ? 1 : 0, "/dev/null",
                                   text_to_tool ? O_WRONLY : O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
#endif
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, every;
  sigemptyset(&none);
  sigfillset(&every);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &every);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

  const std::string name = tool.program.substr(tool.program.rfind('/') + 1);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(name.c_str()));
  for (const std::string& argument : tool.arguments)
    argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int failed =
      posix_spawn(&pid, tool.program.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  close(tool_end);
  if (failed != 0) {
    close(our_end);
    return {};
  }
  return {pid, our_end};
}

enum class Ended : std::uint8_t { Succeeded, Failed, Running };

// Waits until the tool's process ends or the deadline passes, whichever is first.
Ended wait_for_end(pid_t pid, std::int64_t deadline) {
  const int watch = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  for (;;) {
    int status = 0;
    const pid_t waited = waitpid(pid, &status, WNOHANG);
    if (waited == pid) {
      if (watch >= 0) close(watch);
      return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? Ended::Succeeded : Ended::Failed;
    }
    if (waited < 0 && errno != EINTR) {
      if (watch >= 0) close(watch);
      return Ended::Failed;
    }
    const int wait_ms = left_ms(deadline);
    if (wait_ms == 0) break;
    if (watch >= 0) {
      pollfd p{watch, POLLIN, 0};
      poll(&p, 1, wait_ms);
    } else {
      poll(nullptr, 0, std::min(wait_ms, 10));  // a kernel without process descriptors
    }
  }
  if (watch >= 0) close(watch);
  return Ended::Running;
}

// Writes all the text to the tool within the deadline; false when it took less.
bool write_all(int fd, std::string_view text, std::int64_t deadline) {
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  // A tool that has gone gives EPIPE here, not a signal that would end the calculator.
  struct sigaction ignore {
  }, before{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, &before);
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) break;
    const int wait_ms = left_ms(deadline);
    if (wait_ms == 0) break;
    pollfd p{fd, POLLOUT, 0};
    poll(&p, 1, wait_ms);
  }
  sigaction(SIGPIPE, &before, nullptr);
  return done == text.size();
}

// Reads what the tool writes until it closes its end, up to one byte past the limit.
bool read_all(int fd, std::size_t max_bytes, std::int64_t deadline, std::string* text) {
  char buffer[4096];
  for (;;) {
    const int wait_ms = left_ms(deadline);
    pollfd p{fd, POLLIN, 0};
    const int ready = poll(&p, 1, wait_ms);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;  // the deadline
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    text->append(buffer, static_cast<std::size_t>(std::min<ssize_t>(
                             n, static_cast<ssize_t>(max_bytes + 1 - text->size()))));
    if (text->size() > max_bytes) return true;
  }
}

}  // namespace

std::vector<std::string> absolute_path_folders(std::string_view path) {
  std::vector<std::string> folders;
  std::size_t start = 0;
  for (;;) {
    const std::size_t colon = path.find(':', start);
    const std::string_view entry = path.substr(start, colon - start);
    if (!entry.empty() && entry.front() == '/') folders.emplace_back(entry);
    if (colon == std::string_view::npos) return folders;
    start = colon + 1;
  }
}

std::string find_program(std::string_view name, const std::vector<std::string>& folders) {
  for (const std::string& folder : folders) {
    std::string path = folder + "/" + std::string(name);
    struct stat st {};
    if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0)
      return path;
  }
  return {};
}

DesktopEnvironment DesktopEnvironment::of_process() {
  return DesktopEnvironment{environment("PATH"), environment("WAYLAND_DISPLAY"),
                            environment("DISPLAY")};
}

DesktopClipboard::~DesktopClipboard() { reap(); }

void DesktopClipboard::find_tools() {
  if (found_) return;
  found_ = true;
  // Without PATH, the folders a program is looked for in by default.
  const std::vector<std::string> folders =
      absolute_path_folders(environment_.path ? *environment_.path : "/bin:/usr/bin");
  const auto add = [&](const char* copier, std::vector<std::string> copy_arguments,
                       const char* reader, std::vector<std::string> read_arguments) {
    if (std::string found = find_program(copier, folders); !found.empty())
      copiers_.push_back({std::move(found), std::move(copy_arguments)});
    if (std::string found = find_program(reader, folders); !found.empty())
      readers_.push_back({std::move(found), std::move(read_arguments)});
  };
  if (named(environment_.wayland_display))
    add("wl-copy", {}, "wl-paste", {"--primary", "--no-newline"});
  if (named(environment_.display)) {
    add("xclip", {"-selection", "clipboard"}, "xclip", {"-o"});
    add("xsel", {"--clipboard", "--input"}, "xsel", {"-o"});
  }
}

bool DesktopClipboard::has_tools() {
  find_tools();
  return !copiers_.empty() || !readers_.empty();
}

bool DesktopClipboard::copy(std::string_view utf8) {
  find_tools();
  reap();
  for (const ClipboardTool& tool : copiers_) {
    const Started started = start_tool(tool, true);
    if (started.pid < 0) continue;
    const std::int64_t deadline = monotonic_milliseconds() + DeadlineMs;
    const bool written = write_all(started.fd, utf8, deadline);
    close(started.fd);  // the end of the text
    // The tool's first process ends once it holds the selection, leaving its owner behind; one
    // still running at the deadline has the text and is left to own it.
    const Ended ended = wait_for_end(started.pid, deadline);
    if (ended == Ended::Running) running_.push_back(started.pid);
    if (written && ended != Ended::Failed) return true;
    if (ended == Ended::Running) kill(started.pid, SIGTERM);  // it has not the whole text
  }
  return false;
}

PrimarySelection DesktopClipboard::read_primary(std::size_t max_bytes) {
  find_tools();
  reap();
  for (const ClipboardTool& tool : readers_) {
    const Started started = start_tool(tool, false);
    if (started.pid < 0) continue;
    const std::int64_t deadline = monotonic_milliseconds() + DeadlineMs;
    std::string text;
    const bool whole = read_all(started.fd, max_bytes, deadline, &text);
    close(started.fd);
    if (whole && text.size() > max_bytes) {
      kill(started.pid, SIGTERM);
      running_.push_back(started.pid);
      return {PrimarySelection::Kind::TooLong, {}};
    }
    const Ended ended = whole ? wait_for_end(started.pid, deadline) : Ended::Running;
    if (ended == Ended::Running) {
      kill(started.pid, SIGTERM);  // nothing more is read from it
      running_.push_back(started.pid);
    }
    if (ended == Ended::Succeeded) return {PrimarySelection::Kind::Text, std::move(text)};
  }
  return {};
}

void DesktopClipboard::reap() {
  std::erase_if(running_, [](pid_t pid) {
    int status = 0;
    const pid_t waited = waitpid(pid, &status, WNOHANG);
    return waited == pid || (waited < 0 && errno == ECHILD);
  });
}

}  // namespace velmor
