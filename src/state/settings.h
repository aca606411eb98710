// Settings: the thirteen values kept in VELMOR.INI, with their start values.
#pragma once
#include <cstdint>

namespace velmor {

struct Settings {
  std::int16_t stack_max = 22;
  std::int16_t number_format = 1;
  std::int16_t signif = 4;
  std::int16_t plussign = 0;
  std::int16_t main_attrib = 15;
  std::int16_t shift_attrib = 14;
  std::int16_t alt_attrib = 7;
  std::int16_t stack_max_attrib = 15;
  std::int16_t menu_attrib = 31;
  std::int16_t back_attrib = 15;
  std::uint8_t back_char = 177;
  std::int16_t want_clock = 1;
  std::int16_t deg_mode = 0;
};

// An attribute setting as the screen uses it: its low eight bits.
inline std::uint8_t attrib_byte(std::int16_t setting) {
  return static_cast<std::uint8_t>(setting & 0xFF);
}

}  // namespace velmor
