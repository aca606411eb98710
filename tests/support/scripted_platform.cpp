// The scripted platform's clock, key script, in-memory files and recorded shell runs.
#include "support/scripted_platform.h"

#include <utility>

namespace velmor {

// Plays a queue of scripted events to the calculator in place of a terminal, and keeps the clock,
// shell runs and files in memory. Inputs and ticks share the one queue, so their order decides
// when time passes: a tick reached by a wait moves the clock on a second, and a wait on an empty
// queue throws ScriptExhausted. File and shell calls answer from values a test sets beforehand.
ScriptedPlatform::ScriptedPlatform() = default;

void ScriptedPlatform::type_text(const std::string& text) {
  for (char c : text) type(static_cast<KeyCode>(static_cast<unsigned char>(c)));
}

void ScriptedPlatform::click(int row, int column) {
  script_.push_back(Event{false, InputEvent::click(ScreenPosition{row, column})});
}

void ScriptedPlatform::paste(const std::string& text) {
  script_.push_back(Event{false, InputEvent::paste(text)});
}

void ScriptedPlatform::advance_one_second() {
  ++wall_;
  hundredths_ += 100;
}

std::optional<InputEvent> ScriptedPlatform::wait_input_or_tick() {
  if (script_.empty()) throw ScriptExhausted();
  Event e = std::move(script_.front());
  script_.pop_front();
  if (e.tick) {
    advance_one_second();
    // An empty result means a tick, not the end of the script; wait_input loops over these until
    // an input comes.
    return std::nullopt;
  }
  return std::move(e.input);
}

InputEvent ScriptedPlatform::wait_input() {
  for (;;) {
    if (auto input = wait_input_or_tick()) return std::move(*input);
  }
}

bool ScriptedPlatform::key_waiting() {
  // Looks past ticks, unlike take_typed_input: with a tick queued before a key, this returns true
  // while take_typed_input returns nothing.
  for (const Event& e : script_)
    if (!e.tick) return true;
  return false;
}

std::optional<InputEvent> ScriptedPlatform::take_typed_input() {
  if (script_.empty() || script_.front().tick) return std::nullopt;
  InputEvent input = std::move(script_.front().input);
  script_.pop_front();
  return input;
}

std::optional<std::tm> ScriptedPlatform::local_time() {
  // The fake clock runs in UTC so tests read the same text on every machine.
  std::tm parts{};
  gmtime_r(&wall_, &parts);
  return parts;
}

void ScriptedPlatform::sleep_until_hundredths(std::int64_t target) {
  while (hundredths_ < target) {
    const std::int64_t step = std::min<std::int64_t>(100, target - hundredths_);
    hundredths_ += step;
    if (hundredths_ % 100 == 0) ++wall_;
  }
}

int ScriptedPlatform::run_shell(const std::string& command_line) {
  commands_run.push_back(command_line);
  return shell_status;
}

// With max_bytes 10, a 50-byte file gives 11 bytes. npos is passed on as it is, because adding one
// would wrap it to zero.
std::optional<std::string> ScriptedPlatform::read_file(const std::string& name,
                                                       std::size_t max_bytes) {
  file_calls.push_back("read " + name);
  auto it = files.find(name);
  if (it == files.end()) return std::nullopt;
  // As the real one: a byte past the limit says the file is larger.
  return it->second.substr(0, max_bytes == std::string::npos ? max_bytes : max_bytes + 1);
}

std::string ScriptedPlatform::write_file(const std::string& name, const std::string& contents) {
  file_calls.push_back("write " + name);
  if (!write_failure.empty()) return write_failure;
  files[name] = contents;
  return {};
}

std::string ScriptedPlatform::rename_file(const std::string& from, const std::string& to) {
  if (!rename_failure.empty()) return rename_failure;
  auto it = files.find(from);
  if (it == files.end()) return "No such file or directory";
  // The contents are moved out first because erase invalidates the iterator.
  std::string contents = std::move(it->second);
  files.erase(it);
  files[to] = std::move(contents);
  return {};
}

}  // namespace velmor
