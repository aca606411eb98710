// The help window: a framed page of text over the screen, closed by any key or a click.
#include "screen/help_window.h"

#include "screen/screen_text.h"

namespace velmor {

namespace {

constexpr int InsideRight = HelpBox.right - 1;
constexpr std::string_view Title = " Velmor help ";
constexpr int TitleColumn = HelpBox.left + 3;
static_assert(HelpBox.top + static_cast<int>(HelpLines.size()) < HelpBox.bottom,
              "every help line fits inside the frame");

}  // namespace

void show_help(const DialogView& view) {
  TextScreen& screen = view.screen;
  DialogWait wait(view, DialogWait::CountedAsWindow);  // the clock stays still meanwhile
  screen.set_attrib(view.menu_attrib);
  const std::vector<std::uint8_t> covered = screen.save(HelpBox);
  screen.fill(HelpBox, view.menu_cell);
  screen.frame(HelpBox, view.menu_attrib);
  write_clipped(screen, HelpBox.top, TitleColumn, Title, InsideRight);
  int row = HelpBox.top + 1;
  for (std::string_view line : HelpLines)
    write_clipped(screen, row++, HelpTextColumn, line, InsideRight - 1);

  // A wheel turn or a paste is not a key: the window stays.
  InputEvent input;
  do {
    input = wait.next_input();
  } while (input.kind == InputEvent::Kind::Paste || input.kind == InputEvent::Kind::Wheel);

  screen.restore(HelpBox, covered);
  screen.set_attrib(view.main_attrib);
}

}  // namespace velmor
