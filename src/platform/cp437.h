// The Unicode glyph that each of the 256 CP437 screen codes is shown as.
#pragma once
#include <cstdint>

namespace velmor {

// CP437 code -> Unicode code point; codes below 32 and 127 map to their CP437 pictures.
extern const char32_t Cp437ToUnicode[256];

}  // namespace velmor
