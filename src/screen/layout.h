// The fixed screen: frames, title, the key map with its three label layers, the small keys.
#pragma once
#include <array>
#include <string_view>

namespace velmor {

struct Calculator;

struct KeyBox {
  std::string_view cap, shift, plain, alt;  // CP437 text
};
struct SmallKey {
  std::string_view name, label;
};

extern const std::array<KeyBox, 30> KeyMap;
extern const std::array<SmallKey, 5> SmallKeys;

// Draws everything that does not change; sets calc.mode_indicator.
void draw_screen(Calculator& calc);

}  // namespace velmor
