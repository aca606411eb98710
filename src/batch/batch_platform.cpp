// Key mode's platform: the keys of a list, windows and messages kept as text, nothing drawn.
#include "batch/batch_platform.h"

#include <ctime>
#include <utility>

namespace velmor {

BatchPlatform::BatchPlatform(std::vector<KeyCode> keys, FileReader read_file, MoreKeys more)
    : keys_(std::move(keys)), more_(std::move(more)), read_file_(std::move(read_file)) {}

bool BatchPlatform::keys_left() {
  while (next_ >= keys_.size()) {
    if (!more_) return false;
    run_before_ += keys_.size();
    keys_.clear();
    next_ = 0;
    if (!more_(keys_)) {
      more_ = nullptr;
      return false;
    }
  }
  return true;
}

std::optional<InputEvent> BatchPlatform::wait_input_or_tick() {
  if (!keys_left()) return std::nullopt;
  running_ = RunningKey{run_before_ + next_, keys_[next_]};
  read_last_ = running_;
  return InputEvent::of_key(keys_[next_++]);
}

void BatchPlatform::need_full_screen(KeyCode key) { throw FullScreenRefused{running_, key}; }

std::vector<std::string> BatchPlatform::open_menu() const {
  for (auto w = windows_.rbegin(); w != windows_.rend(); ++w)
    if (w->kind == WindowKind::Menu) return w->lines;
  return {};
}

InputEvent BatchPlatform::wait_input() {
  // A dialog that waits past the last key stays open: the run ends as the screen would stand.
  if (!keys_left()) throw KeysRunOut{};
  read_last_ = RunningKey{run_before_ + next_, keys_[next_]};
  return InputEvent::of_key(keys_[next_++]);
}

std::time_t BatchPlatform::now_seconds() { return std::time(nullptr); }

void BatchPlatform::sleep_until_hundredths(std::int64_t target) {
  if (target > hundredths_) hundredths_ = target;
}

void BatchPlatform::sound(int timer_divisor) {
  // The tone refuses the key just read, which may be a window's key, not the one that opened it.
  if (timer_divisor == RefusalTone) messages_.push_back({read_last_, "refused"});
}

void BatchPlatform::window_opened(WindowKind kind, const std::vector<std::string>& lines) {
  windows_.push_back({kind, lines});
  // A message box's line is the message; its title says only whether it is an error.
  const bool message = kind == WindowKind::Message || kind == WindowKind::Error;
  if (message && lines.size() >= 2) messages_.push_back({running_, lines[1]});
}

void BatchPlatform::window_closed() {
  if (!windows_.empty()) windows_.pop_back();
}

std::optional<std::string> BatchPlatform::read_file(const std::string& name,
                                                    std::size_t max_bytes) {
  return read_file_ ? read_file_(name, max_bytes) : std::nullopt;
}

bool BatchPlatform::has_file(const std::string& name) { return read_file(name, 0).has_value(); }

std::string BatchPlatform::write_file(const std::string&, const std::string&) {
  return "key mode writes no file";
}

std::string BatchPlatform::rename_file(const std::string&, const std::string&) {
  return "key mode writes no file";
}

}  // namespace velmor
