// A scripted platform fed from fuzz input: keys, ticks and prompt answers all come from the bytes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/key_table.h"
#include "support/scripted_platform.h"

namespace velmor::fuzzing {

// When the bytes run out every wait gets Escape, which closes any dialog and ends the run.
class FuzzPlatform : public ScriptedPlatform {
 public:
  std::optional<InputEvent> wait_input_or_tick() override {
    if (keys_left() == 0) return InputEvent::of_key(keys::Escape);
    return ScriptedPlatform::wait_input_or_tick();
  }
  // Nothing is recorded, so a long run keeps no history of its own.
  void sound(int) override {}
  int run_shell(const std::string&) override { return shell_status; }
  void write_line(const std::string&) override {}
  // Kept by the scripted platform for the tests to read; a soak of a million keys would grow them.
  CopyOutcome copy_to_clipboard(const std::string&) override { return CopyOutcome::Taken; }
  void window_opened(WindowKind, const std::vector<std::string>&) override {}
  void present() override {}
};

// Keys a user can type into numbers, besides the table's codes.
inline constexpr char EntryKeys[] = "0123456789.eabcdefyl\b";

// Turns fuzz bytes into key events: table codes, entry keys, clock ticks and raw codes.
// Returns the events in order by calling emit(is_tick, code).
template <typename Emit>
void decode_events(const std::uint8_t* data, std::size_t size, Emit emit) {
  for (std::size_t i = 0; i < size; ++i) {
    const std::uint8_t b = data[i];
    if (b < 128) {
      emit(false, KeyTable[b % OperationKeyCount].key);
    } else if (b < 192) {
      emit(false, static_cast<KeyCode>(EntryKeys[(b - 128) % (sizeof EntryKeys - 1)]));
    } else if (b < 200) {
      emit(true, 0);
    } else if (i + 2 < size) {
      emit(false, static_cast<KeyCode>(data[i + 1] | (data[i + 2] << 8)));
      i += 2;
    }
  }
}

}  // namespace velmor::fuzzing
