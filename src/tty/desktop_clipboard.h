// The desktop's own clipboard tools (wl-copy, xclip, xsel): found once on PATH, run directly.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmor {

// The absolute folders of a PATH value, in order. An empty or relative entry (".") is left
// out: the program runs in the user's data folder, whose files must never be run.
std::vector<std::string> absolute_path_folders(std::string_view path);

// The first regular, executable file of that name in the folders; empty when there is none.
// Looks at the file system only.
std::string find_program(std::string_view name, const std::vector<std::string>& folders);

// What the desktop's environment names: its search path and its displays.
struct DesktopEnvironment {
  std::optional<std::string> path;
  std::optional<std::string> wayland_display;
  std::optional<std::string> display;

  static DesktopEnvironment of_process();
};

// One way of running a tool: the program found and its arguments.
struct ClipboardTool {
  std::string program;
  std::vector<std::string> arguments;  // after the program's name
};

// The primary selection as read: its text, more than the limit (refused whole, as a paste that
// long is), or none to be had (no tool, or every tool failed).
struct PrimarySelection {
  enum class Kind : std::uint8_t { Text, TooLong, Unavailable };
  Kind kind = Kind::Unavailable;
  std::string text;  // UTF-8, as the tool gave it
};

// The tools for the desktops the environment names, looked for at the first copy or paste and
// kept. Each runs directly (no shell) in a process group of its own, with the default signal
// mask and dispositions, standard error on /dev/null and no descriptor but its three. A copier
// that keeps the selection stays behind as its owner and is reaped later without blocking; no
// SIGCHLD handler is set, so a command's own wait is never disturbed.
class DesktopClipboard {
 public:
  static constexpr int DeadlineMs = 1000;

  explicit DesktopClipboard(DesktopEnvironment environment = DesktopEnvironment::of_process())
      : environment_(std::move(environment)) {}
  ~DesktopClipboard();
  DesktopClipboard(const DesktopClipboard&) = delete;
  DesktopClipboard& operator=(const DesktopClipboard&) = delete;

  // Gives the UTF-8 text to the first tool that takes it: true once one has read it all and
  // has not failed. Blocks for at most DeadlineMs for each tool tried; never for a tool that
  // stays to own the selection. The caller keeps the text.
  bool copy(std::string_view utf8);
  // Reads the primary selection through the first tool that gives it, at most max_bytes
  // within DeadlineMs for each tool tried.
  PrimarySelection read_primary(std::size_t max_bytes);
  // Whether any tool for a named desktop was found; finds them on the first call.
  bool has_tools();
  // Takes the exit of the tools that stayed behind and have ended since. Does not block.
  void reap();

 private:
  void find_tools();

  DesktopEnvironment environment_;
  bool found_ = false;
  std::vector<ClipboardTool> copiers_;
  std::vector<ClipboardTool> readers_;
  std::vector<pid_t> running_;  // started, not yet waited for
};

}  // namespace velmor
