// The help window: a framed page of text over the screen, closed by any key or a click.
#include "screen/help_window.h"

#include <algorithm>
#include <iterator>

#include "screen/screen_text.h"

namespace velmor {

namespace {

constexpr int InsideRight = HelpBox.right - 1;
constexpr std::string_view Title = " Velmor help ";
constexpr int TitleColumn = HelpBox.left + 3;
constexpr int LastHelpRow = HelpBox.bottom - 1;

constexpr std::string_view LinesBeforeKeys[] = {
    "Each key box has three labels: the top one is Shift+key, the middle one",
    "the key alone, the bottom one Alt+key. Ctrl-A, Ctrl-B, Ctrl-D, Ctrl-F",
    "and Ctrl-5 run the operations of a, b, d, f and %, also in hexadecimal,",
    "where a to f are digits. A click on a label runs its key.",
    "",
    "Numbers: type the digits and \".\", then Enter or an operation key.",
    "Exponent: e, then its digits (1.5e3 is 1500). Negative: y or l while",
    "typing turns the sign of the number, or of the exponent after e.",
    "Complex: the real part, Alt-R (IMAG), the imaginary part, Alt-R (REAL).",
    "Enter copies X into Y, and the next number typed replaces X instead of",
    "lifting the stack; so does Del, which clears X. Backspace rubs out the",
    "last character typed. A pasted number goes into X as if typed.",
    "",
};
constexpr std::string_view KeysLead = "Keys on no label:  ";
constexpr std::size_t KeysPerLine = 3;
constexpr std::size_t KeyWidth = 15;  // each key and what it does, but the last of a line
constexpr std::string_view LinesAfterKeys[] = {
    "",
    "Files, in the current directory: VELMOR.INI keeps the settings; the",
    "four stacks, registers and last x are kept in VELMOR.STK.",
    "Any key or a click closes this window.",
};

// A key's name as the key map's labels write it: the letter after Ctrl- in capitals.
std::string shown_name(std::string_view name) {
  std::string shown(name);
  constexpr std::string_view Ctrl = "Ctrl-";
  if (shown.size() == Ctrl.size() + 1 && shown.starts_with(Ctrl) && shown.back() >= 'a' &&
      shown.back() <= 'z')
    shown.back() = static_cast<char>(shown.back() - 'a' + 'A');
  return shown;
}

}  // namespace

std::vector<std::string> help_lines(std::span<const HelpKey> keys) {
  std::vector<std::string> lines(std::begin(LinesBeforeKeys), std::end(LinesBeforeKeys));
  // "F1 or ? help": keys next to each other that do the same thing share one place.
  std::vector<std::string> listed;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    std::string item = shown_name(keys[i].name);
    while (i + 1 < keys.size() && keys[i + 1].does == keys[i].does)
      item += " or " + shown_name(keys[++i].name);
    listed.push_back(item + " " + std::string(keys[i].does));
  }
  for (std::size_t first = 0; first < listed.size(); first += KeysPerLine) {
    std::string line = first == 0 ? std::string(KeysLead) : std::string(KeysLead.size(), ' ');
    const std::size_t end = std::min(listed.size(), first + KeysPerLine);
    for (std::size_t i = first; i < end; ++i) {
      std::string cell = listed[i];
      if (i + 1 < end) cell.resize(std::max(cell.size() + 1, KeyWidth), ' ');
      line += cell;
    }
    lines.push_back(line);
  }
  lines.insert(lines.end(), std::begin(LinesAfterKeys), std::end(LinesAfterKeys));
  return lines;
}

void show_help(const DialogView& view, std::span<const HelpKey> keys) {
  TextScreen& screen = view.screen;
  DialogWait wait(view, DialogWait::CountedAsWindow);  // the clock stays still meanwhile
  screen.set_attrib(view.menu_attrib);
  const std::vector<std::uint8_t> covered = screen.save(HelpBox);
  screen.fill(HelpBox, view.menu_cell);
  screen.frame(HelpBox, view.menu_attrib);
  write_clipped(screen, HelpBox.top, TitleColumn, Title, InsideRight);
  int row = HelpBox.top + 1;
  for (const std::string& line : help_lines(keys)) {
    if (row > LastHelpRow) break;
    write_clipped(screen, row++, HelpTextColumn, line, InsideRight - 1);
  }

  // A wheel turn or a paste is not a key: the window stays.
  InputEvent input;
  do {
    input = wait.next_input();
  } while (input.kind == InputEvent::Kind::Paste || input.kind == InputEvent::Kind::Wheel);

  screen.restore(HelpBox, covered);
  screen.set_attrib(view.main_attrib);
}

}  // namespace velmor
