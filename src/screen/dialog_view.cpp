// The dialogs' view of the calculator and their one way of waiting for a key.
#include "screen/dialog_view.h"

#include "state/calculator.h"

namespace velmor {

DialogView dialog_view(Calculator& calc) {
  return DialogView{calc.platform,      calc.screen,        calc.run.dialog_depth,
                    calc.main_attrib(), calc.menu_attrib(), calc.menu_cell};
}

DialogWait::DialogWait(const DialogView& view, Counting counting)
    : view_(view), counting_(counting) {
  if (counting_ == CountedAsWindow) ++view_.dialog_depth;
}

DialogWait::~DialogWait() {
  if (counting_ == CountedAsWindow) --view_.dialog_depth;
}

InputEvent DialogWait::next_input() { return view_.platform.wait_input(); }

}  // namespace velmor
