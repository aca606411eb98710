// UTF-8: the one reader and writer of it in the program, strict the same everywhere.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace velmor {

// How many bytes a character that starts with this byte has (1 to 4), or 0 when no
// well-formed character starts with it (a continuation byte, C0, C1, F5 and up).
std::size_t utf8_length_of_lead(unsigned char lead);

// The well-formed character at text[at]: its length, with its code point in *code_point; 0 when
// none starts there (a stray continuation byte, a character cut short, an overlong form, a
// surrogate, a value beyond U+10FFFF).
std::size_t read_utf8(std::string_view text, std::size_t at, char32_t* code_point);

// Appends the code point (a valid one: not a surrogate, at most U+10FFFF) as UTF-8.
void append_utf8(std::string& out, char32_t code_point);

}  // namespace velmor
