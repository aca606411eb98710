// Clicks on the key map: the label row clicked picks the layer, so a label and its key agree.
#include "screen/click_map.h"

#include "screen/layout.h"

namespace velmor {

namespace {

// The layer a row of a key box belongs to: 1 Shift, 2 plain, 3 Alt; the cap row and the
// bottom border count as the plain layer.
KeyCode key_of_box(const KeyBox& key, int row_in_box) {
  switch (row_in_box) {
    case 1:
      return key.shift_code;
    case 3:
      return key.alt_code;
    default:
      return key.plain_code;
  }
}

}  // namespace

KeyCode key_at(int row, int column) {
  for (int i = 0; i < static_cast<int>(KeyMap.size()); ++i) {
    const int r = row - key_box_row(i);
    const int c = column - key_box_column(i);
    if (r >= 0 && r < KeyBoxRows && c >= 0 && c < KeyBoxColumns) return key_of_box(KeyMap[i], r);
  }
  for (int i = 0; i < static_cast<int>(SmallKeys.size()); ++i) {
    const int r = row - small_key_row(i);
    const int c = column - small_key_column(i);
    if (r >= 0 && r < SmallKeyRows && c >= 0 && c < KeyBoxColumns) return SmallKeys[i].code;
  }
  return 0;
}

}  // namespace velmor
