// The message box: one line of text under a title until a key is pressed; the error box.
#include "screen/message_box.h"

#include "screen/screen_areas.h"
#include "screen/screen_text.h"
#include "state/error_codes.h"

namespace velmor {

namespace {

constexpr Rect Box = MessageBoxArea;
constexpr int InsideLeft = Box.left + 1;
constexpr int InsideRight = Box.right - 1;
constexpr std::size_t LongestWhole = 40;
constexpr std::size_t CutLength = 39;

std::string_view title_of(int kind) {
  switch (kind) {
    case MessageKind:
      return "Message";
    case ErrorKind:
      return "Error";
    default:
      return "";
  }
}

}  // namespace

void show_message(const DialogView& view, std::string_view text, int kind) {
  TextScreen& screen = view.screen;
  DialogWait wait(view, DialogWait::CountedAsWindow);
  screen.set_attrib(view.menu_attrib);
  const std::vector<std::uint8_t> covered = screen.save(Box);
  screen.fill(Box, view.menu_cell);
  screen.frame(Box, view.menu_attrib);
  write_clipped(screen, 10, InsideLeft, title_of(kind), InsideRight);
  if (text.size() > LongestWhole) text = text.substr(0, CutLength);
  write_clipped(screen, 12, InsideLeft, text, InsideRight);
  screen.set_attrib(ButtonAttrib);
  write_clipped(screen, 15, 36, "  OK  ", InsideRight);
  screen.set_attrib(view.menu_attrib);
  view.platform.window_opened(kind == ErrorKind ? WindowKind::Error : WindowKind::Message,
                              {std::string(title_of(kind)), std::string(text)});

  // Any key or a click closes the box; a wheel turn or a paste is not a key.
  InputEvent input;
  do {
    input = wait.next_input();
  } while (input.kind == InputEvent::Kind::Paste || input.kind == InputEvent::Kind::Wheel ||
           input.kind == InputEvent::Kind::MiddleClick);

  screen.set_attrib(view.main_attrib);
  screen.restore(Box, covered);
  view.platform.window_closed();
}

void report_error(const DialogView& view, int code) {
  if (code == NoError) return;
  show_message(view, error_message(static_cast<ErrorCode>(code)), ErrorKind);
}

}  // namespace velmor
