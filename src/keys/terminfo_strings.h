// The string capabilities of the terminal description curses has set up, as bytes to send.
#pragma once
#include <string>

namespace velmor {

// The capability's string without its padding marks ("$<5>"), which only tputs understands;
// empty when the description has none. Reads curses' current description; blocks on nothing.
std::string terminfo_string(const char* name);
// The text of a capability as tiparm filled it in, without its padding marks.
std::string without_padding(const char* filled);
// Whether the description has the string capability at all.
bool has_terminfo_string(const char* name);

}  // namespace velmor
