// The key map's labels: each key box's three layers and the small keys, with the code a click
// on each label runs. Visible when compiling, so that the key table can be checked against it.
#pragma once
#include <array>
#include <string_view>

#include "platform/key_code.h"

namespace velmor {

// A key box's labels and the key each layer's label stands for (0: the layer is blank).
struct KeyBox {
  std::string_view cap, shift, plain, alt;  // CP437 text
  KeyCode shift_code = 0, plain_code = 0, alt_code = 0;
};
struct SmallKey {
  std::string_view name, label;
  KeyCode code = 0;
};

// Each layer's code is the key a click on its label runs; the ";" key's integral sign spans
// its Shift and plain rows. Labels are CP437 text: 0x10 is the right triangle, 0x18/0x19 the
// up/down arrows, 0x1D the double arrow, 0xE3 pi, 0xF4 the upper integral half, 0xFB the root
// sign, 0xFD the square.
inline constexpr std::array<KeyBox, 30> KeyMap{{
    {"Q", "    ", "    ", "    ", 0, 0, 0},
    {"W", "y^x ", "    ", "    ", 'W', 0, 0},
    {"E", "e^x ", "EEX ", "10^x", 'E', 'e', keys::AltE},
    {"R", "RND ", "RAN#", "ReIm", 'R', 'r', keys::AltR},
    {"T", "    ", "tan ", "tan-1", 0, 't', keys::AltT},
    {"Y", "MATX", "CHS ", "ABS ", 'Y', 'y', keys::AltY},
    {"U", "    ", "DEG ", "    ", 0, 'u', 0},
    {"I", "(i) ", "RAD ", "    ", 'I', 'i', 0},
    {"O", "    ", "GRD ", "    ", 0, 'o', 0},
    {"P", "Perm", "PI \xE3", "    ", 'P', 'p', 0},
    {"A", "    ", "Stac", "Abou", 0, 'a', keys::AltA},
    {"S", "STAT", "sin ", "sin-1", 'S', 's', keys::AltS},
    {"D", "DOS ", "%dif", "    ", 'D', 'd', 0},
    {"F", "Form", "cos ", "cos-1", 'F', 'f', keys::AltF},
    {"G", "    ", "    ", "    ", 0, 0, 0},
    {"H", "    ", "hyp ", "hyp-1", 0, 'h', keys::AltH},
    {"J", "    ", "    ", "    ", 0, 0, 0},
    {"K", "    ", "    ", "    ", 0, 0, 0},
    {"L", "ln  ", "CHS ", "log ", 'L', 'l', keys::AltL},
    {";", "\xF4x  ", "x   ", "    ", ';', ';', 0},
    {"Z", "x\xFD  ", "\xFBx  ", "    ", 'Z', 'z', 0},
    {"X", "CLX ", "1/x ", "x\x1D? ", 'X', 'x', keys::AltX},
    {"C", "ClrR", "Comb", "x\x1Dy ", 'C', 'c', keys::AltC},
    {"V", "    ", "R\x19  ", "R\x18  ", 0, 'v', keys::AltV},
    {"B", "Pref", "LSTx", "    ", 'B', 'b', 0},
    {"N", "    ", "STO ", "    ", 0, 'n', 0},
    {"M", "\x10R  ", "RCL ", "\x10P  ", 'M', 'm', keys::AltM},
    {"?", "    ", "Help", "    ", 0, '?', 0},
    {"!'", "Fact", "    ", "\x10HMS", '!', 0, keys::Alt1},
    {"%:", "%   ", "    ", "\x10H  ", '%', 0, keys::Alt5},
}};

inline constexpr std::array<SmallKey, 5> SmallKeys{{
    {"ESC", "Quit", keys::Escape},
    {"Mode", "DEG", 0},  // overwritten by the angle mode
    {"Del ", "CLX", keys::Delete},
    {"\xC4<", "\x10Rad", '<'},
    {"\xC4>",
     "\x10"
     "DEG",
     '>'},
}};

}  // namespace velmor
