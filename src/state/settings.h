// Settings: the thirteen values kept in VELMOR.INI, with their start values.
#pragma once
#include <cstdint>

namespace velmor {

// The deg_mode codes. The setting keeps whatever the file held; an unknown code works as radians
// and shows no mode.
enum class AngleMode : std::int16_t { Degrees = 0, Radians = 1, Grads = 2 };
inline constexpr std::int16_t angle_code(AngleMode mode) { return static_cast<std::int16_t>(mode); }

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
  std::int16_t deg_mode = angle_code(AngleMode::Degrees);
};

// An attribute setting as the screen uses it: its low eight bits.
inline std::uint8_t attrib_byte(std::int16_t setting) {
  return static_cast<std::uint8_t>(setting & 0xFF);
}

}  // namespace velmor
