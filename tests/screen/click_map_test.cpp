// Clicks on the key map: each label row runs its layer's key; blank labels do nothing.
#include <gtest/gtest.h>

#include <string_view>

#include "engine/key_table.h"
#include "screen/click_map.h"
#include "screen/layout.h"

namespace velmor {
namespace {

bool blank(std::string_view label) {
  return label.find_first_not_of(' ') == std::string_view::npos;
}

TEST(ClickMap, EveryLabelRowRunsItsLayer) {
  for (int i = 0; i < static_cast<int>(KeyMap.size()); ++i) {
    const KeyBox& key = KeyMap[static_cast<std::size_t>(i)];
    const int r = key_box_row(i);
    const int c = key_box_column(i);
    for (int dc = 0; dc < KeyBoxColumns; ++dc) {
      EXPECT_EQ(key_at(r, c + dc), key.plain_code) << key.cap << " cap row";
      EXPECT_EQ(key_at(r + 1, c + dc), key.shift_code) << key.cap << " Shift row";
      EXPECT_EQ(key_at(r + 2, c + dc), key.plain_code) << key.cap << " plain row";
      EXPECT_EQ(key_at(r + 3, c + dc), key.alt_code) << key.cap << " Alt row";
      EXPECT_EQ(key_at(r + 4, c + dc), key.plain_code) << key.cap << " bottom border";
    }
  }
}

TEST(ClickMap, ALayerHasAKeyExactlyWhenItHasALabel) {
  for (const KeyBox& key : KeyMap) {
    EXPECT_EQ(blank(key.plain), key.plain_code == 0) << key.cap;
    EXPECT_EQ(blank(key.shift), key.shift_code == 0) << key.cap;
    EXPECT_EQ(blank(key.alt), key.alt_code == 0) << key.cap;
    // Every code a label stands for is a key the calculator knows: bound in the table, the
    // exponent key of number entry, or help, which the main loop takes before the table.
    for (KeyCode code : {key.shift_code, key.plain_code, key.alt_code}) {
      if (code != 0 && code != 'e' && code != '?') {
        EXPECT_NE(find_operation(code), nullptr) << key.cap << code;
      }
    }
  }
}

// Where a label stands on the key map: the row and column of its first cell.
struct LabelPlace {
  int row = -1, column = -1, found = 0;
};
LabelPlace place_of(std::string_view label) {
  LabelPlace at;
  for (int i = 0; i < static_cast<int>(KeyMap.size()); ++i) {
    const KeyBox& key = KeyMap[static_cast<std::size_t>(i)];
    const std::string_view layers[] = {key.shift, key.plain, key.alt};
    for (int layer = 0; layer < 3; ++layer) {
      std::string_view text = layers[layer];
      while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
      if (text != label) continue;
      at = {key_box_row(i) + 1 + layer, key_box_column(i) + 1, at.found + 1};
    }
  }
  return at;
}

TEST(ClickMap, EachLabelRunsTheKeyItNames) {
  // The codes written out here, not taken from the key map: a key map that gave a label
  // another key's code would run the wrong operation on a click.
  struct Case {
    std::string_view label;
    KeyCode key;
  };
  const Case cases[] = {
      {"R\x19", 'v'},
      {"R\x18", keys::AltV},
      {"x\x1Dy", keys::AltC},
      {"x\x1D?", keys::AltX},
      {"CLX", 'X'},
      {"1/x", 'x'},
      {"sin", 's'},
      {"sin-1", keys::AltS},
      {"STO", 'n'},
      {"RCL", 'm'},
      {"LSTx", 'b'},
      {"ReIm", keys::AltR},
      {"y^x", 'W'},
      {"\xFBx", 'z'},
      {"x\xFD", 'Z'},
      {"ln", 'L'},
      {"log", keys::AltL},
      {"Fact", '!'},
      {"\x10HMS", keys::Alt1},
      {"\x10H", keys::Alt5},
      {"Help", '?'},
  };
  for (const Case& c : cases) {
    const LabelPlace at = place_of(c.label);
    ASSERT_EQ(at.found, 1) << c.label;
    EXPECT_EQ(key_at(at.row, at.column), c.key) << c.label;
  }
}

TEST(ClickMap, LandmarksAndSmallKeys) {
  struct Case {
    int row, column;
    KeyCode key;
  };
  const Case cases[] = {
      {8, 8, 's'},            // "sin " on the S key
      {9, 8, keys::alt(31)},  // "sin-1"
      {7, 8, 'S'},            // "STAT"
      {2, 2, 0},              // the Q key is blank
      {3, 14, 'e'},           // "EEX" types the exponent key
      {13, 50, 0},            // the "!'" key's plain layer is blank
      {13, 45, '?'},          // "Help"
      {12, 45, 0},            // the "?" key's Shift layer is blank
      {14, 50, keys::Alt1},   // "►HMS"
      {17, 2, keys::Escape},  // "Quit"
      {17, 8, 0},             // the Mode key does nothing
      {17, 14, keys::Delete},
      {16, 20, '<'},
      {18, 26, '>'},
      {19, 10, 0},  // the block digits
      {5, 70, 0},   // the stack window
      {0, 0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(key_at(c.row, c.column), c.key) << c.row << "," << c.column;
}

}  // namespace
}  // namespace velmor
