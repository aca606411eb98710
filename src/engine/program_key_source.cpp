// The key source under every reader of keys: plays first, then the device, with the recording.
#include "engine/program_key_source.h"

#include "engine/key_table.h"
#include "platform/key_names.h"
#include "screen/click_map.h"

namespace velmor {

namespace {

bool ends_recording(KeyCode key) {
  const KeyRow* row = find_key(key);
  return row != nullptr && row->recorded == Recorded::Ends;
}

}  // namespace

std::optional<InputEvent> ProgramKeySource::played_key() {
  if (programs_ == nullptr || programs_->stopped) return std::nullopt;
  std::vector<Play>& plays = programs_->plays;
  for (std::size_t level = plays.size(); level-- > 0;) {
    Play& play = plays[level];
    if (!play.has_keys_left()) continue;
    if (programs_->before_played_key) {
      programs_->before_played_key();
      if (programs_->stopped) return std::nullopt;
    }
    programs_->last_key_from = level;
    return InputEvent::of_key(play.keys[play.next++]);
  }
  return std::nullopt;
}

std::optional<InputEvent> ProgramKeySource::typed_meanwhile(Reader reader) {
  if (programs_ == nullptr) return std::nullopt;
  std::deque<InputEvent>& typed = programs_->typed_meanwhile;
  while (!typed.empty()) {
    InputEvent input = std::move(typed.front());
    typed.pop_front();
    // Recorded as it is read, as if it had been typed only now.
    if (keep(input, reader)) return input;
  }
  return std::nullopt;
}

std::optional<InputEvent> ProgramKeySource::wait_input_or_tick() {
  if (std::optional<InputEvent> key = played_key()) return key;
  if (std::optional<InputEvent> typed = typed_meanwhile(Reader::MainLoop)) return typed;
  for (;;) {
    std::optional<InputEvent> input = device_.wait_input_or_tick();
    if (!input) return input;
    if (keep(*input, Reader::MainLoop)) return input;
  }
}

InputEvent ProgramKeySource::wait_input() {
  const bool stopped_before = programs_ != nullptr && programs_->stopped;
  if (std::optional<InputEvent> key = played_key()) return std::move(*key);
  // A play stopped by this very read (a stop key, the cap) leaves the window its key was for,
  // such as the slot a played Ctrl-p asks for: Escape closes it, and the play ends there.
  if (!stopped_before && programs_ != nullptr && programs_->stopped)
    return InputEvent::of_key(keys::Escape);
  if (std::optional<InputEvent> typed = typed_meanwhile(Reader::Window)) return std::move(*typed);
  for (;;) {
    InputEvent input = device_.wait_input();
    if (keep(input, Reader::Window)) return input;
  }
}

bool ProgramKeySource::has_own_input() const {
  if (programs_ == nullptr) return false;
  if (!programs_->stopped)
    for (const Play& play : programs_->plays)
      if (play.has_keys_left()) return true;
  return !programs_->typed_meanwhile.empty();
}

bool ProgramKeySource::key_waiting() { return has_own_input() || device_.key_waiting(); }

bool ProgramKeySource::input_over() { return !has_own_input() && device_.input_over(); }

void ProgramKeySource::sound(int timer_divisor) {
  stop_plays();
  device_.sound(timer_divisor);
}

void ProgramKeySource::window_opened(WindowKind kind, const std::vector<std::string>& lines) {
  // A message box stops the play; a menu, a prompt or a help page is answered by its keys.
  if (kind == WindowKind::Message || kind == WindowKind::Error) stop_plays();
  device_.window_opened(kind, lines);
}

void ProgramKeySource::stop_plays() {
  if (programs_ == nullptr || programs_->stopped || !programs_->last_key_from) return;
  // The device gave the last key only when every play had run all of its keys: none to stop.
  const Play& play = programs_->plays[*programs_->last_key_from];
  // next has already moved past the key being run, so it serves as a count from 1: the key at
  // index 11 is reported as 12.
  programs_->stopped = PlayStop{play.slot, play.next};
}

bool ProgramKeySource::keep(const InputEvent& input, Reader reader) {
  if (programs_ == nullptr) return true;
  programs_->last_key_from.reset();
  if (!programs_->recording()) return true;
  switch (input.kind) {
    case InputEvent::Kind::Key:
      if (reader == Reader::MainLoop && ends_recording(input.key)) return true;
      if (!key_name(input.key)) break;
      keep_key(input.key);
      return true;
    case InputEvent::Kind::Click: {
      if (reader == Reader::Window) break;
      const KeyCode key = key_at(input.cell.row, input.cell.column);
      if (key == 0) return true;  // a click where no key is does nothing
      if (!key_name(key)) break;
      keep_key(key);
      return true;
    }
    case InputEvent::Kind::Wheel:
      // The main loop does nothing with a wheel turn.
      if (reader == Reader::MainLoop) return true;
      break;
    case InputEvent::Kind::Paste:
    case InputEvent::Kind::MiddleClick:
      break;
  }
  device_.sound(RefusalTone);
  return false;
}

void ProgramKeySource::keep_key(KeyCode key) {
  KeystrokePrograms& p = *programs_;
  if (p.recorded.size() < ProgramMaxKeys) {
    p.recorded.push_back(key);
    return;
  }
  device_.sound(RefusalTone);
  p.slots[static_cast<std::size_t>(*p.recording_slot)] = std::move(p.recorded);
  p.recorded.clear();
  p.ended_full = p.recording_slot;
  p.recording_slot.reset();
}

}  // namespace velmor
