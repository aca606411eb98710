// The terminal description's string capabilities, read one way for the key strings and the terminal
// modes.
#include "keys/terminfo_strings.h"

#ifndef _XOPEN_SOURCE_EXTENDED
#define _XOPEN_SOURCE_EXTENDED 1
#endif
#include <curses.h>

namespace velmor {

namespace {

// tigetstr's answer for a name that is no string capability is (char*)-1.
const char* raw_string(const char* name) {
  const char* value = tigetstr(name);
  return value == reinterpret_cast<const char*>(-1) ? nullptr : value;
}

}  // namespace

std::string terminfo_string(const char* name) {
  const char* value = raw_string(name);
  return value == nullptr ? std::string() : without_padding(value);
}

std::string without_padding(const char* filled) {
  std::string text;
  if (filled == nullptr) return text;
  for (const char* p = filled; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      while (*p != '\0' && *p != '>') ++p;
      if (*p == '\0') break;
      continue;
    }
    text += *p;
  }
  return text;
}

bool has_terminfo_string(const char* name) { return raw_string(name) != nullptr; }

}  // namespace velmor
