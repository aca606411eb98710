// The CP437 glyph table, taken from the project's code page table.
#include "platform/cp437.h"

namespace velmor {

const char32_t Cp437ToUnicode[256] = {
#include "platform/cp437_glyphs.inc"
};

}  // namespace velmor
