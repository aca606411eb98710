// The command line key and the About box.
#include <charconv>
#include <optional>
#include <string>

#include "ops/dialog_keys.h"
#include "platform/command_line_text.h"
#include "screen/dialogs.h"
#include "state/error_codes.h"

namespace velmor {

namespace {

constexpr int ShellNotStarted = -1;

std::string decimal(int value) {
  char digits[16];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  return std::string(digits, result.ptr);
}

}  // namespace

void run_command(Operation& op) {
  const DialogView& dialogs = op.dialogs;
  const std::optional<std::string> typed = prompt_answer(dialogs, "Enter DOS command:");
  if (!typed) return;  // Escape: nothing runs
  // The shell reads the line in the user's character set; a character it cannot have there
  // would reach it as some other byte, so the line is refused instead.
  const std::optional<std::string> line = command_line_bytes(*typed);
  if (!line) {
    dialogs.platform.sound(RefusalTone);
    return;
  }

  TextScreen& screen = dialogs.screen;
  const std::vector<std::uint8_t> saved = screen.save(WholeScreen);
  screen.set_attrib(dialogs.main_attrib);
  screen.move_cursor(0, 0);
  screen.clear_to_end();
  screen.show_cursor();

  Platform& platform = dialogs.platform;
  platform.begin_shell();
  const int status = platform.run_shell(*line);
  // Only a shell that could not be started is a failure; a command's own non-zero exit is
  // its business, so it is shown and not reported as an error.
  if (status == ShellNotStarted) {
    // Nothing ran, so there is nothing to read: the error box follows at once, and the key
    // that closes it is the only one it takes.
    op.fail(InsufficientMemory);
  } else {
    if (status != 0) platform.write_line("Exit status " + decimal(status));
    platform.write_line("Press a key...");
    platform.wait_input();
  }
  platform.end_shell();

  screen.hide_cursor();
  screen.restore(WholeScreen, saved);
  screen.set_attrib(dialogs.main_attrib);
}

void show_about(Operation& op) { show_message(op.dialogs, AboutText, MessageKind); }

}  // namespace velmor
