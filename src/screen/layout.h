// The fixed screen: frames, title, the key map with its three label layers, the small keys.
#pragma once
#include "screen/key_map.h"
#include "screen/screen_view.h"

namespace velmor {

// Key boxes are 5 rows by 6 columns, ten to a row from (1, 1); the small keys are 3 rows by
// 6 columns on row 16 below them. The top-left cell of key i and of small key i:
inline constexpr int KeyBoxRows = 5;
inline constexpr int KeyBoxColumns = 6;
inline constexpr int SmallKeyRows = 3;
inline constexpr int KeysPerRow = 10;
inline constexpr int key_box_row(int i) { return 1 + KeyBoxRows * (i / KeysPerRow); }
inline constexpr int key_box_column(int i) { return 1 + KeyBoxColumns * (i % KeysPerRow); }
inline constexpr int small_key_row(int) { return 16; }
inline constexpr int small_key_column(int i) { return 1 + KeyBoxColumns * i; }

// Draws everything that does not change; returns where the angle mode is shown.
ScreenPosition draw_screen(const ScreenView& view);
// One 5 x 6 key box with its three labels at cursor, then advances cursor.
void draw_key(const ScreenView& view, ScreenPosition& cursor, const KeyBox& key);
// One 3 x 6 small key at cursor, its bottom on the separator row, then advances cursor.
void draw_small_key(const ScreenView& view, ScreenPosition& cursor, const SmallKey& key);

}  // namespace velmor
