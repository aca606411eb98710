// The prompt: one line typed into a box, with echo, Backspace and a visible cursor.
#include "screen/prompt.h"

#include <limits>
#include <optional>

#include "numtext/character_classes.h"
#include "screen/screen_areas.h"
#include "screen/screen_text.h"

namespace velmor {

namespace {

constexpr Rect Box = PromptBox;
constexpr int InsideLeft = Box.left + 1;
constexpr int InsideRight = Box.right - 1;
constexpr int EchoRow = 13;
constexpr std::size_t LongestAnswer = 39;

bool takes(KeyCode key) { return (key >= 32 && key <= 126) || (key >= 128 && key <= 255); }

}  // namespace

std::string prompt_line(const DialogView& view, std::string_view prompt) {
  return prompt_answer(view, prompt).value_or(std::string());
}

std::optional<std::string> prompt_answer(const DialogView& view, std::string_view prompt) {
  TextScreen& screen = view.screen;
  screen.set_attrib(view.menu_attrib);
  const std::vector<std::uint8_t> covered = screen.save(Box);
  screen.fill(Box, view.menu_cell);
  screen.frame(Box, view.menu_attrib);
  write_clipped(screen, 11, InsideLeft, prompt, InsideRight);

  view.platform.window_opened(WindowKind::Prompt, {std::string(prompt)});
  DialogWait wait(view, DialogWait::NotCounted);
  std::optional<std::string> answer;
  std::string line;
  screen.move_cursor(EchoRow, InsideLeft);
  screen.show_cursor();
  for (;;) {
    const InputEvent input = wait.next_input();
    // A click or a wheel is nothing here; a character outside ASCII is itself, even where the
    // terminal's Meta form makes it an Alt key elsewhere.
    const KeyCode key = !input.is_key() ? KeyCode{0} : input.typed != 0 ? input.typed : input.key;
    if (key == keys::Enter) {
      answer = line;
      break;
    }
    if (key == keys::Escape) break;
    if (key == keys::Backspace) {
      if (!line.empty()) {
        line.pop_back();
        screen.write_cell(EchoRow, InsideLeft + static_cast<int>(line.size()), 0x20,
                          view.menu_attrib);
      }
    } else if (input.kind == InputEvent::Kind::Paste) {
      // Pasted text goes into the line as text, never as keys; control characters are dropped.
      for (char c : input.text) {
        const auto ch = static_cast<unsigned char>(c);
        if (!takes(static_cast<KeyCode>(ch))) continue;
        if (line.size() >= LongestAnswer) {
          view.platform.sound(RefusalTone);
          break;
        }
        screen.write_cell(EchoRow, InsideLeft + static_cast<int>(line.size()), ch,
                          view.menu_attrib);
        line.push_back(c);
      }
    } else if (takes(key)) {
      // The answer is refused past its length rather than kept for a later prompt.
      if (line.size() >= LongestAnswer) {
        view.platform.sound(RefusalTone);
        continue;
      }
      screen.write_cell(EchoRow, InsideLeft + static_cast<int>(line.size()),
                        static_cast<std::uint8_t>(key), view.menu_attrib);
      line.push_back(static_cast<char>(static_cast<unsigned char>(key)));
    }
    screen.move_cursor(EchoRow, InsideLeft + static_cast<int>(line.size()));
  }

  screen.hide_cursor();
  screen.restore(Box, covered);
  screen.set_attrib(view.main_attrib);
  view.platform.window_closed();
  return answer;
}

long leading_integer_saturating(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  const bool negative = take_sign(text, i);
  // Accumulated on the negative side, which holds one more value than the positive side.
  constexpr long Lowest = std::numeric_limits<long>::min();
  long value = 0;
  bool saturated = false;
  for (; i < text.size() && is_digit(text[i]); ++i) {
    const int digit = text[i] - '0';
    if (saturated) continue;
    if (value < (Lowest + digit) / 10) {
      saturated = true;
      value = Lowest;
    } else {
      value = value * 10 - digit;
    }
  }
  if (negative) return value;
  if (value == Lowest) return std::numeric_limits<long>::max();
  return -value;
}

bool has_leading_integer(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  take_sign(text, i);
  return i < text.size() && is_digit(text[i]);
}

}  // namespace velmor
