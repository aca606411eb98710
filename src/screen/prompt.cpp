// The prompt: one line typed into a box, with echo, Backspace and a visible cursor.
#include <limits>
#include <optional>

#include "core/calculator.h"
#include "screen/dialogs.h"
#include "screen/screen_text.h"

namespace velmor {

namespace {

constexpr Rect Box{10, 18, 15, 60};
constexpr int InsideLeft = Box.left + 1;
constexpr int InsideRight = Box.right - 1;
constexpr int EchoRow = 13;
constexpr std::size_t LongestAnswer = 39;
constexpr int RefusalTone = 1000;

bool takes(KeyCode key) { return (key >= 32 && key <= 126) || (key >= 128 && key <= 255); }

}  // namespace

std::string prompt_line(Calculator& calc, std::string_view prompt) {
  return prompt_answer(calc, prompt).value_or(std::string());
}

std::optional<std::string> prompt_answer(Calculator& calc, std::string_view prompt) {
  TextScreen& screen = calc.screen;
  screen.set_attrib(calc.menu_attrib());
  const std::vector<std::uint8_t> covered = screen.save(Box);
  screen.fill(Box, calc.menu_cell);
  screen.frame(Box, calc.menu_attrib());
  write_clipped(screen, 11, InsideLeft, prompt, InsideRight);

  std::optional<std::string> answer;
  std::string line;
  screen.move_cursor(EchoRow, InsideLeft);
  screen.show_cursor();
  for (;;) {
    const KeyCode key = calc.platform.wait_key();
    if (key == keys::Enter) {
      answer = line;
      break;
    }
    if (key == keys::Escape) break;
    if (key == keys::Backspace) {
      if (!line.empty()) {
        line.pop_back();
        screen.write_cell(EchoRow, InsideLeft + static_cast<int>(line.size()), 0x20,
                          calc.menu_attrib());
      }
    } else if (key == keys::Paste) {
      // Pasted text goes into the line as text, never as keys; control characters are dropped.
      for (char c : calc.platform.take_paste()) {
        const auto ch = static_cast<unsigned char>(c);
        if (!takes(static_cast<KeyCode>(ch))) continue;
        if (line.size() >= LongestAnswer) {
          calc.platform.sound(RefusalTone);
          break;
        }
        screen.write_cell(EchoRow, InsideLeft + static_cast<int>(line.size()), ch,
                          calc.menu_attrib());
        line.push_back(c);
      }
    } else if (takes(key)) {
      // The answer is refused past its length rather than kept for a later prompt.
      if (line.size() >= LongestAnswer) {
        calc.platform.sound(RefusalTone);
        continue;
      }
      screen.write_cell(EchoRow, InsideLeft + static_cast<int>(line.size()),
                        static_cast<std::uint8_t>(key), calc.menu_attrib());
      line.push_back(static_cast<char>(static_cast<unsigned char>(key)));
    }
    screen.move_cursor(EchoRow, InsideLeft + static_cast<int>(line.size()));
  }

  screen.hide_cursor();
  screen.restore(Box, covered);
  screen.set_attrib(calc.main_attrib());
  return answer;
}

long leading_integer(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  // Accumulated on the negative side, which holds one more value than the positive side.
  constexpr long Lowest = std::numeric_limits<long>::min();
  long value = 0;
  bool saturated = false;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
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

}  // namespace velmor
