// What the dialogs work with: the platform for keys and tones, the screen model, their colours,
// and the count of windows open; and the one way a dialog waits for a key.
#pragma once
#include <cstdint>

#include "platform/platform.h"
#include "platform/text_screen.h"

namespace velmor {

struct Calculator;

struct DialogView {
  Platform& platform;
  TextScreen& screen;
  std::int16_t& dialog_depth;  // windows open now; the main loop's clock stands still meanwhile
  std::uint8_t main_attrib = 0;
  std::uint8_t menu_attrib = 0;
  Cell menu_cell{};
};

// The dialogs' view of the calculator.
DialogView dialog_view(Calculator& calc);

// A dialog waiting for its keys, for as long as it is open. The clock is not drawn while a
// dialog waits; a window (the message box, the menu) counts in dialog_depth meanwhile, and the
// prompt, which has never counted, does not.
class DialogWait {
 public:
  enum Counting : bool { NotCounted = false, CountedAsWindow = true };
  DialogWait(const DialogView& view, Counting counting);
  ~DialogWait();
  DialogWait(const DialogWait&) = delete;
  DialogWait& operator=(const DialogWait&) = delete;

  // Presents the screen and blocks until a key or another input arrives.
  InputEvent next_input();

 private:
  const DialogView& view_;
  Counting counting_;
};

}  // namespace velmor
