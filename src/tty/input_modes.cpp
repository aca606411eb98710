// The input-safety modes of the terminal description: bracketed paste and the Alt mode.
#include "tty/input_modes.h"

#include <string_view>

#ifndef _XOPEN_SOURCE_EXTENDED
#define _XOPEN_SOURCE_EXTENDED 1
#endif
#include <curses.h>

#include "keys/terminfo_strings.h"

namespace velmor {

namespace {

// The Linux console and DEC's own terminals, and their variants (linux2.6, vt100-am, vt220-8bit,
// but not vt520), know nothing of bracketed paste.
bool lacks_bracketed_paste(std::string_view term) {
  for (const std::string_view base : {"linux", "vt52", "vt100", "vt102", "vt220"}) {
    if (term.substr(0, base.size()) != base) continue;
    const std::string_view rest = term.substr(base.size());
    if (rest.empty() || base == "linux" || rest[0] < '0' || rest[0] > '9') return true;
  }
  return false;
}

}  // namespace

InputModes input_safety_modes(std::string_view term) {
  InputModes modes;
  // Bracketed paste: asked of every terminal that may know it, not only where the description
  // names it (rxvt-unicode's does not); one that does not simply ignores the request.
  modes.on = terminfo_string("BE");
  modes.off = terminfo_string("BD");
  if (modes.on.empty() && !lacks_bracketed_paste(term)) {
    modes.on = "\033[?2004h";
    modes.off = "\033[?2004l";
  }
  // Alt and Meta keys sent as Escape and the key, not with the eighth bit set, which is
  // xterm's own default; the terminal's own settings are saved first and put back after.
  if (tigetflag("km") > 0 || tigetflag("XT") > 0) {
    modes.on += "\033[?1036;1039s\033[?1036;1039h";
    modes.off = "\033[?1036;1039r" + modes.off;
  }
  return modes;
}

}  // namespace velmor
