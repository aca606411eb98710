// The help window: a framed page of text over the screen, closed by any key or a click.
#include "screen/help_window.h"

#include "core/calculator.h"
#include "screen/screen_text.h"

namespace velmor {

namespace {

constexpr int InsideRight = HelpBox.right - 1;
constexpr std::string_view Title = " Velmor help ";
constexpr int TitleColumn = HelpBox.left + 3;
static_assert(HelpBox.top + static_cast<int>(HelpLines.size()) < HelpBox.bottom,
              "every help line fits inside the frame");

}  // namespace

void show_help(Calculator& calc) {
  TextScreen& screen = calc.screen;
  ++calc.run.dialog_depth;  // the clock stays still while the window covers it
  screen.set_attrib(calc.menu_attrib());
  const std::vector<std::uint8_t> covered = screen.save(HelpBox);
  screen.fill(HelpBox, calc.menu_cell);
  screen.frame(HelpBox, calc.menu_attrib());
  write_clipped(screen, HelpBox.top, TitleColumn, Title, InsideRight);
  int row = HelpBox.top + 1;
  for (std::string_view line : HelpLines)
    write_clipped(screen, row++, HelpTextColumn, line, InsideRight - 1);

  // A wheel turn or a paste is not a key: the window stays.
  KeyCode key = 0;
  do {
    key = calc.platform.wait_key();
  } while (key == keys::Paste || key == keys::WheelUp || key == keys::WheelDown);

  screen.restore(HelpBox, covered);
  screen.set_attrib(calc.main_attrib());
  --calc.run.dialog_depth;
}

}  // namespace velmor
